#ifndef CORVALE_MESHVIEW_VIEWER_VIEWEROPTIONS_H
#define CORVALE_MESHVIEW_VIEWER_VIEWEROPTIONS_H

#include "ColorMap.h"
#include "UpAxis.h"

#include <optional>
#include <string>
#include <utility>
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
    // Where one frame is written as PNG instead of opening the viewer;
    // empty: the interactive viewer.
    std::string output;
    int width = 800;  // of the output picture
    int height = 600;
    // The start view, relative to the framed three-quarter view: turned
    // around the up axis, raised, and magnified.
    float azimuthDegrees = 0.0f;
    float elevationDegrees = 0.0f;
    float zoom = 1.0f;
    // The per-vertex scalar that colours the model; empty: the model's own
    // colours.
    std::string colorBy;
    ColorMap::Kind colorMap = ColorMap::Kind::Viridis;
    // Given: the values drawn at the two ends of the colour map; otherwise
    // the data's own minimum and maximum.
    std::optional<std::pair<double, double>> range;

    // The arguments after the program's name. Throws std::invalid_argument
    // with a message for the user on an unknown option, a missing or bad
    // value, an option without the one it refines, or no model (unless help
    // was asked for).
    static ViewerOptions Parse(const std::vector<std::string>& arguments);
    // The usage with every option, ended by a line feed.
    static const char* Usage();
};

#endif
