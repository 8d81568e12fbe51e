#ifndef CORVALE_CORE_IMAGELOADER_H
#define CORVALE_CORE_IMAGELOADER_H

#include <SDL.h>

#include <string>

// Reads image files with SDL_image into software surfaces.
class ImageLoader {
public:
    // IMG_Load of the file; null when it cannot be read. SDL_image 1.2 hands
    // back a grey PNG with a transparent grey value (tRNS) as 16-bit pixels
    // of a grey and an alpha byte, described by RGB masks that do not fit in
    // two bytes; such a surface is replaced by the same image in 32-bit RGBA.
    static SDL_Surface* Load(const std::string& file);

    // Whether the surface has that two-byte grey and alpha layout.
    static bool IsGreyAlphaPair(const SDL_Surface* surface);
    // A 32-bit surface whose bytes run R, G, B, A, built from a surface of
    // grey and alpha byte pairs; null when it cannot be made.
    static SDL_Surface* ExpandGreyAlpha(SDL_Surface* surface);
};

#endif
