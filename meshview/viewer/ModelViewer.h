#ifndef CORVALE_MESHVIEW_VIEWER_MODELVIEWER_H
#define CORVALE_MESHVIEW_VIEWER_MODELVIEWER_H

#include <string>

struct Model;

// meshview MODEL.ply [IMAGE]: reads the model before any window opens, so a
// file that cannot be read ends the program with its message and status 1
// and leaves no window behind; then shows it until the user quits.
class ModelViewer {
public:
    // argv[1] is the model, argv[2] the optional image. Returns the exit
    // status: 0 after a normal quit, 1 on any failure.
    static int Run(int argc, char* argv[]);

    // Reads the model, logs the file, its format, counts, attributes and the
    // loading time, and moves it into a unit-sized frame around its centre.
    // Throws std::runtime_error when it cannot be read or has no finite
    // extent.
    static Model Load(const std::string& path);
};

#endif
