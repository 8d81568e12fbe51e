#include "RgbTexture.h"

#include "ImageLoader.h"
#include "PixelUnpack.h"

#include <SDL.h>

#include <iostream>

namespace {

// Copies the image's colours onto a 24-bit RGB surface (three bytes R, G, B
// per pixel, rows padded to four bytes). Alpha and colour keys are switched
// off first, so that the blit copies every pixel's colour instead of
// blending it onto the empty target or skipping keyed pixels.
SDL_Surface* toRgb(SDL_Surface* image)
{
    SDL_Surface* rgb = SDL_CreateRGBSurface(0, image->w, image->h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (!rgb)
        return nullptr;
    SDL_SetAlpha(image, 0, SDL_ALPHA_OPAQUE);
    SDL_SetColorKey(image, 0, 0);
    SDL_UpperBlit(image, nullptr, rgb, nullptr);
    return rgb;
}

// The rows of a surface made by SDL are padded to four bytes, a layout that
// always fits.
void uploadRgb(SDL_Surface* rgb)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, rgb->w, rgb->h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    SDL_LockSurface(rgb);
    {
        const PixelUnpack rows(PixelUnpack::For(rgb->w, 3, rgb->pitch));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rgb->w, rgb->h, GL_RGB, GL_UNSIGNED_BYTE, rgb->pixels);
    }
    SDL_UnlockSurface(rgb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

GLuint RgbTexture::Load(const std::string& file)
{
    SDL_Surface* surface = ImageLoader::Load(file);
    if (!surface)
        return 0;
    SDL_Surface* converted = toRgb(surface);
    if (!converted) {
        SDL_FreeSurface(surface);
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::cout << "Texture: RGB" << std::endl;
    uploadRgb(converted);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(converted);
    return texture;
}
