#ifndef CORVALE_CORE_RESOURCEFOLDER_H
#define CORVALE_CORE_RESOURCEFOLDER_H

#include <ostream>
#include <string>

// Where a program reads its resources from. Their paths are relative to the
// working folder, which comes first; a program started from another folder
// finds them beside its executable instead.
class ResourceFolder {
public:
    // Makes the folder that holds the folder `probe` (as "shader") the working
    // folder: the working folder itself when it holds it, else the
    // executable's folder when that does, with one line on info saying so.
    // When neither does, writes one line on error naming both places and
    // returns false, leaving the working folder as it is.
    static bool Enter(const std::string& probe, std::ostream& info, std::ostream& error);

    // The folder of the running executable; empty when it cannot be found.
    static std::string ExecutableFolder();
};

#endif
