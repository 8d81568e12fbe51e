#ifndef CORVALE_DOFDEMO_RGBTEXTURE_H
#define CORVALE_DOFDEMO_RGBTEXTURE_H

#include <GL/glew.h>

#include <string>

// Image files as plain RGB textures: every image, whatever its pixel format,
// is converted to three bytes R, G, B per pixel; an alpha channel or a colour
// key is dropped. The first row of the file is the texture's row t = 0.
class RgbTexture {
public:
    // Name of a new 2D texture holding the image, left bound, linearly
    // filtered without mipmaps; 0 when the file cannot be read or converted.
    static GLuint Load(const std::string& file);
};

#endif
