#ifndef CORVALE_MESHVIEW_VIEWER_FILEIDENTITY_H
#define CORVALE_MESHVIEW_VIEWER_FILEIDENTITY_H

#include <string>

// Tells files apart however their paths are spelled (./a.png, sub/../a.png,
// a link to a.png): equal for two paths that lead to one file.
class FileIdentity {
public:
    // The device and inode of the file the path leads to (through symbolic
    // links); where the file cannot be looked at, its canonical path, or the
    // path itself when even that cannot be made.
    static std::string Of(const std::string& path);
};

#endif
