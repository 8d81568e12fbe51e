#ifndef CORVALE_MESHVIEW_RESOURCEROOT_H
#define CORVALE_MESHVIEW_RESOURCEROOT_H

#include <string>

// The folder the mesh viewer reads its shaders, bundled model and texture
// from. It is fixed when the program is built, in ResourceRoot.cpp alone,
// so that a build with another folder recompiles that one file.
class ResourceRoot {
public:
    static const char* Folder();
    // Folder() + "/" + relative. Safe during static initialisation: it
    // builds the string from literals on each call.
    static std::string Path(const char* relative) { return std::string(Folder()) + "/" + relative; }
};

#endif
