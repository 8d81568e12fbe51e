#ifndef CORVALE_MESHVIEW_VIEWER_VIEWEROPTIONS_H
#define CORVALE_MESHVIEW_VIEWER_VIEWEROPTIONS_H

#include "UpAxis.h"

#include <string>
#include <vector>

// The model viewer's command line:
//   meshview [OPTIONS] MODEL [MODEL...] [IMAGE]
// A last argument ending in .png, .jpg or .jpeg that follows a model is the
// IMAGE. Options may come anywhere before "--", values as the next argument
// or after "=".
struct ViewerOptions {
    std::vector<std::string> models;
    std::string image;  // empty: the bundled texture
    float creaseDegrees = 40.0f;
    UpAxis up;
    bool help = false;

    // The arguments after the program's name. Throws std::invalid_argument
    // with a message for the user on an unknown option, a missing or bad
    // value, or no model (unless help was asked for).
    static ViewerOptions Parse(const std::vector<std::string>& arguments);
    // The usage with every option, ended by a line feed.
    static const char* Usage();
};

#endif
