#ifndef CORVALE_MESHVIEW_VIEWER_COLORMAPTEXTURE_H
#define CORVALE_MESHVIEW_VIEWER_COLORMAPTEXTURE_H

#include "ColorMap.h"

#include <GL/gl.h>

// A colour map as a texture one texel high, for looking it up per pixel:
// kEntries colours from the map's low end to its high end, filtered
// linearly between them as ColorMap::Colour interpolates, and clamped at
// both ends. The texel of value t (0 to 1) is centred at
// (t * (kEntries - 1) + 0.5) / kEntries.
class ColorMapTexture {
public:
    static const int kEntries = 256;

    // Needs the GL context; leaves the texture bound on the active unit.
    explicit ColorMapTexture(ColorMap::Kind kind);
    ~ColorMapTexture();
    ColorMapTexture(const ColorMapTexture&) = delete;
    ColorMapTexture& operator=(const ColorMapTexture&) = delete;

    // Binds the texture on that texture unit and makes unit 0 active again.
    void Bind(int unit) const;

private:
    GLuint m_texture = 0;
};

#endif
