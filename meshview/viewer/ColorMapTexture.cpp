/*
 * Samples a colour map into a row of RGB bytes, uploads it once as a texture and binds it to a
 * chosen unit for drawing.
 */
#include "ColorMapTexture.h"

#include <GL/glext.h>

#include <cstdint>
#include <vector>

ColorMapTexture::ColorMapTexture(ColorMap::Kind kind)
{
    std::vector<std::uint8_t> texels(3 * kEntries);
    for (int i = 0; i < kEntries; ++i) {
        float rgb[3];
        // Dividing by kEntries - 1 puts the first texel at exactly 0 and the last at exactly 1.
        ColorMap::Colour(kind, float(i) / float(kEntries - 1), rgb);
        for (int c = 0; c < 3; ++c)
            texels[std::size_t(3 * i + c)] = std::uint8_t(rgb[c] * 255.0f + 0.5f);
    }
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The unpack alignment is global GL state, so the previous value is restored after the upload.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kEntries, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating would blend the two ends of the map together at the borders.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

ColorMapTexture::~ColorMapTexture()
{
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
}

void ColorMapTexture::Bind(int unit) const
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glActiveTexture(GL_TEXTURE0);
}
