/*
 * Writes PNG files of named kinds to a temporary directory, loads them through ImageLoader and
 * compares the surface with PngImage::decode's reading of the same file. That makes the expected
 * pixels come from a separate decoding path instead of stored pictures. A maximum difference of 0
 * demands equality in every channel, alpha included.
 */
#include "ImageLoader.h"
#include "PngImage.h"
#include "PngKind.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Each pixel of a 32-bit surface with bytes R, G, B, A, as PngImage pixels.
PngImage surfacePixels(const SDL_Surface* surface)
{
    PngImage image(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // Rows are stepped by pitch, because SDL may pad them beyond w * 4 bytes.
            const std::uint8_t* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            image.setPixel(x, y, {p[0], p[1], p[2], p[3]});
        }
    return image;
}

const PngKind& kindNamed(const std::string& name)
{
    for (const PngKind& kind : PngKind::all())
        if (kind.name == name)
            return kind;
    // A misspelt kind fails the test here instead of silently testing nothing.
    throw std::invalid_argument(name);
}

TEST(ImageLoaderTest, GreyWithATransparentValueBecomesRgbaWithThatValueClear)
{
    for (const char* name : {"Grey2TransparentValue", "Grey8TransparentValue", "Grey16TransparentValue"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string file = dir.path("grey.png");
        kindNamed(name).writer().write(file);
        SDL_Surface* surface = ImageLoader::Load(file);
        // ASSERT leaves the test at once, so the lines below never dereference a null surface.
        ASSERT_NE(surface, nullptr);
        EXPECT_FALSE(ImageLoader::IsGreyAlphaPair(surface));
        EXPECT_EQ(surface->format->BytesPerPixel, 4);
        EXPECT_EQ(surfacePixels(surface).maxDifference(PngImage::decode(file)), 0);
        SDL_FreeSurface(surface);
    }
}

TEST(ImageLoaderTest, OtherImagesComeAsSdlImageReadsThem)
{
    TempDir dir;
    const std::string file = dir.path("rgba.png");
    kindNamed("Rgba8").writer().write(file);
    SDL_Surface* surface = ImageLoader::Load(file);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->BytesPerPixel, 4);
    EXPECT_EQ(surfacePixels(surface).maxDifference(PngImage::decode(file)), 0);
    SDL_FreeSurface(surface);
    // A file that does not exist gives a null surface, not an exception.
    EXPECT_EQ(ImageLoader::Load(dir.path("missing.png")), nullptr);
}

}  // namespace
