#ifndef CORVALE_MESHVIEW_TEXTURE_H
#define CORVALE_MESHVIEW_TEXTURE_H

#include <GL/gl.h>
#include <SDL.h>

#include <string>

// One OpenGL 2D texture loaded from an image file or an SDL surface. The
// object owns its texture name and deletes it when destroyed.
class Texture {
public:
    Texture();
    Texture(std::string file, int unit);
    Texture(SDL_Surface* surface, int unit);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Create(std::string file, int unit);
    // Throws std::invalid_argument when the image cannot be read.
    void Load(std::string file);
    // Surfaces that are not 8-bit RGB or RGBA in byte order are converted
    // first; the image's first row becomes texture row 0.
    void Load(SDL_Surface* surface);
    void Bind(int unit);
    static void Unbind(int unit);
    GLuint showID(int);

private:
    GLuint _ID;
};

#endif
