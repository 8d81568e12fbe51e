/*
 * Turns images into OpenGL 2D textures and manages the texture name that each object owns. Create
 * makes the name, binds it and calls the file Load, which decodes the image into an SDL surface
 * and passes that to the surface Load. Pixels whose bytes already run R, G, B(, A) are uploaded
 * directly; others are uploaded from a converted copy. A name must exist before Load is called,
 * since both overloads fill whatever _ID names.
 */
#include "Texture.h"

#include "ImageLoader.h"
#include "PixelUnpack.h"

#include <GL/glext.h>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Channel masks of surfaces whose bytes run R, G, B(, A) in memory.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
const Uint32 kRed24 = 0xff0000, kGreen24 = 0x00ff00, kBlue24 = 0x0000ff;
const Uint32 kRed32 = 0xff000000, kGreen32 = 0x00ff0000, kBlue32 = 0x0000ff00, kAlpha32 = 0x000000ff;
#else
// Masks apply to the pixel read as a number: on a little-endian machine the bytes 11 22 33 (hex)
// read as 0x332211, so red, the first byte, lies under 0x0000ff.
const Uint32 kRed24 = 0x0000ff, kGreen24 = 0x00ff00, kBlue24 = 0xff0000;
const Uint32 kRed32 = 0x000000ff, kGreen32 = 0x0000ff00, kBlue32 = 0x00ff0000, kAlpha32 = 0xff000000;
#endif

bool rowsFit(const SDL_Surface* surface)
{
    return PixelUnpack::For(surface->w, surface->format->BytesPerPixel, surface->pitch).fits;
}

bool hasKeyOrPalette(const SDL_Surface* surface)
{
    // A colour key is not visible in the masks: a keyed 24-bit surface can match them exactly and
    // would lose its transparency if uploaded directly.
    return surface->format->palette != nullptr || (surface->flags & SDL_SRCCOLORKEY) != 0;
}

bool isByteOrderRGB(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 3 && f->Rmask == kRed24 && f->Gmask == kGreen24 && f->Bmask == kBlue24 && f->Amask == 0
           && !hasKeyOrPalette(surface) && rowsFit(surface);
}

bool isByteOrderRGBA(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == kRed32 && f->Gmask == kGreen32 && f->Bmask == kBlue32
           && f->Amask == kAlpha32 && !hasKeyOrPalette(surface) && rowsFit(surface);
}

// A colour key or an alpha channel becomes an alpha channel; everything
// else becomes plain RGB.
bool needsAlpha(const SDL_Surface* surface)
{
    return surface->format->Amask != 0 || (surface->flags & SDL_SRCCOLORKEY) != 0;
}

SurfacePtr convertToByteOrder(SDL_Surface* surface)
{
    const bool alpha = needsAlpha(surface);
    // The 1x1 surface serves only to make SDL build the wanted pixel format. SDL_ConvertSurface
    // returns a separate surface, which passes to the caller, while this one is freed on return.
    SurfacePtr target(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, alpha ? 32 : 24, alpha ? kRed32 : kRed24,
                                           alpha ? kGreen32 : kGreen24, alpha ? kBlue32 : kBlue24,
                                           alpha ? kAlpha32 : 0),
                      SDL_FreeSurface);
    if (!target)
        throw std::invalid_argument("Texture::Load - loading error");
    SurfacePtr converted(SDL_ConvertSurface(surface, target->format, SDL_SWSURFACE), SDL_FreeSurface);
    if (!converted)
        throw std::invalid_argument("Texture::Load - loading error");
    return converted;
}

void upload(SDL_Surface* surface)
{
    const bool alpha = surface->format->Amask != 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    // Named so that it lives past glTexImage2D; an unnamed temporary would be destroyed at the end
    // of its own statement.
    const PixelUnpack rows(PixelUnpack::For(surface->w, surface->format->BytesPerPixel, surface->pitch));
    // GL copies the pixels during this call, so the surface may be freed once upload returns.
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, surface->w, surface->h, 0, alpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, surface->pixels);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

}  // namespace

Texture::Texture() : _ID(0) {}

// A constructor that throws gets no destructor call, so it releases the
// texture name itself.
Texture::Texture(std::string file, int unit) : _ID(0)
{
    try {
        Create(std::move(file), unit);
    } catch (...) {
        // _ID is still 0 if the failure came before glGenTextures, and GL ignores name 0.
        glDeleteTextures(1, &_ID);
        throw;
    }
}

Texture::Texture(SDL_Surface* surface, int unit) : _ID(0)
{
    glGenTextures(1, &_ID);
    try {
        Bind(unit);
        Load(surface);
    } catch (...) {
        glDeleteTextures(1, &_ID);
        throw;
    }
}

Texture::~Texture() { glDeleteTextures(1, &_ID); }

void Texture::Create(std::string file, int unit)
{
    std::cout << "Texture: _ID:" << _ID << " - unit:" << unit << std::endl;
    glGenTextures(1, &_ID);
    Bind(unit);
    Load(std::move(file));
}

void Texture::Load(std::string file)
{
    std::cout << "Texture: Loading " << file << std::endl;
    SurfacePtr surface(ImageLoader::Load(file), SDL_FreeSurface);
    if (!surface)
        throw std::invalid_argument("Texture::Load - loading error");
    Load(surface.get());
}

void Texture::Load(SDL_Surface* surface)
{
    // Load can be called on its own, so it binds the texture again, on whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, _ID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (isByteOrderRGB(surface) || isByteOrderRGBA(surface)) {
        upload(surface);
        return;
    }
    SurfacePtr converted = convertToByteOrder(surface);
    upload(converted.get());
}

void Texture::Bind(int unit)
{
    // The unit stays active afterwards, so later texture calls act on it.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _ID);
}

void Texture::Unbind(int unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GLuint Texture::showID(int) { return _ID; }
