#ifndef CORVALE_MESHVIEW_VIEWER_COLORMAP_H
#define CORVALE_MESHVIEW_VIEWER_COLORMAP_H

#include <string>

// Colours for a scalar between 0 and 1: viridis and magma, perceptually
// uniform maps that stay readable in grey and to colour-blind eyes, or a
// plain grey ramp from black to white.
class ColorMap {
public:
    enum class Kind { Viridis, Magma, Grey };

    // The colour drawn where a vertex has no value (NaN): a neutral grey.
    static const float kNoValue[3];

    // "viridis", "magma", "grey" or "gray"; false for anything else,
    // leaving kind unchanged.
    static bool Parse(const std::string& name, Kind& kind);
    static const char* Name(Kind kind);

    // The sRGB colour at t, clamped to [0, 1], interpolated between the
    // map's entries; kNoValue for NaN.
    static void Colour(Kind kind, float t, float rgb[3]);
};

#endif
