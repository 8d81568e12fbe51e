/*
 * Loads an image through SDL_image and passes it on as it came unless it holds grey and alpha byte
 * pairs, which are rewritten as 32-bit pixels. The caller owns the surface it gets.
 */
#include "ImageLoader.h"

#include <SDL_image.h>

#include <cstdint>

namespace {

#if SDL_BYTEORDER == SDL_BIG_ENDIAN
const Uint32 kRed = 0xff000000, kGreen = 0x00ff0000, kBlue = 0x0000ff00, kAlpha = 0x000000ff;
#else
const Uint32 kRed = 0x000000ff, kGreen = 0x0000ff00, kBlue = 0x00ff0000, kAlpha = 0xff000000;
#endif

}  // namespace

SDL_Surface* ImageLoader::Load(const std::string& file)
{
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface || !IsGreyAlphaPair(surface))
        return surface;
    SDL_Surface* expanded = ExpandGreyAlpha(surface);
    // The source is freed even when the expansion failed, so the caller then gets null and nothing
    // leaks.
    SDL_FreeSurface(surface);
    return expanded;
}

bool ImageLoader::IsGreyAlphaPair(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    const Uint32 masks = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    // Masks of a true 16-bit format end at bit 15: 5-6-5 masks combine to 0xffff, and shifting by
    // 16 leaves 0.
    return f->BytesPerPixel == 2 && f->palette == nullptr && (masks >> 16) != 0;
}

SDL_Surface* ImageLoader::ExpandGreyAlpha(SDL_Surface* surface)
{
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, 32, kRed, kGreen, kBlue, kAlpha);
    if (!rgba)
        return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found through the pitch because they may be padded.
        const std::uint8_t* source = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint8_t* target = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < surface->w; ++x, source += 2, target += 4) {
            target[0] = target[1] = target[2] = source[0];
            target[3] = source[1];
        }
    }
    SDL_UnlockSurface(surface);
    return rgba;
}
