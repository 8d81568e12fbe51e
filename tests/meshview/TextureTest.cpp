/*
 * Checks Texture by uploading images whose pixels are known and reading the result back through
 * GL. Formulas of x and y supply a pixel's colour both to the code that builds the image and to
 * the comparison, so the two cannot drift apart. PNG kinds are held in a table that pairs a file
 * recipe with the expected colours and internal format, while SDL surfaces vary in masks and
 * pitch. The query helpers look at whatever texture is bound on the active unit, so a test must
 * have its texture bound before calling them. The remaining tests cover failed loads, binding by
 * unit and the lifetime of the GL name.
 */
#include "GlTest.h"
#include "PngWriter.h"
#include "StdCapture.h"
#include "TempDir.h"
#include "Texture.h"

#include <png.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Odd width: 5 RGB pixels make 15 bytes, so rows carry padding in memory.
const int kWidth = 5;
// Three rows are enough to show a vertical flip or a wrong stride, because green rises by 70 from
// one row to the next.
const int kHeight = 3;

// One 8-bit pixel in the byte order that boundPixels reads back.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// A distinct colour per pixel.
Rgba sourceColour(int x, int y)
{
    // The formulas stay within a byte only for this image size: red ends at 170, green at 145, and
    // blue falls to 200 - 120 - 40 = 40. Alpha runs from 255 down to 55 and never reaches 0, the
    // value at which expectPixels skips the colour. At x = 6 alpha would already wrap.
    return Rgba{std::uint8_t(40 * x + 10), std::uint8_t(70 * y + 5), std::uint8_t(200 - 30 * x - 20 * y),
                std::uint8_t(255 - 50 * x)};
}

// The largest value is 17 * 4 + 60 * 2 + 3 = 191, so nothing wraps, and the fifteen pixels all
// have different greys.
std::uint8_t sourceGrey(int x, int y) { return std::uint8_t(17 * x + 60 * y + 3); }
// Row 0 gives 0 1 2 3 0 and row 1 gives 2 3 0 1 2, so each palette entry is used and neighbouring
// rows differ.
int paletteIndex(int x, int y) { return (x + 2 * y) % 4; }

// The number of entries must equal the modulus in paletteIndex, and the paletteAlpha lists below
// hold one alpha per entry in this same order.
const std::vector<PngWriter::PaletteEntry> kPalette = {{255, 0, 0}, {0, 200, 0}, {10, 20, 250}, {250, 250, 250}};

// One kind of PNG together with what Texture must make of it.
struct ImageCase {
    const char* name;
    // Builds a fresh writer on each call, so several tests can use the same case.
    std::function<PngWriter()> file;
    std::function<Rgba(int, int)> expected;  // alpha 0: colour not compared
    // GL_RGBA8 where the image carries transparency in any form, be it a channel, a palette alpha
    // or a colour key, and GL_RGB8 otherwise.
    GLint internalFormat;
};

// Each sample generator is one writer filled pixel by pixel.
PngWriter fill(int colourType, int bitDepth, const std::function<std::vector<std::uint16_t>(int, int)>& pixel)
{
    PngWriter writer(kWidth, kHeight, colourType, bitDepth);
    // Samples lie row by row from y = 0, with a pixel's channels side by side. They are 16 bits
    // wide for each depth, so the same code serves 1-bit and 16-bit images.
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (std::uint16_t s : pixel(x, y))
                samples.push_back(s);
    writer.samples(samples);
    return writer;
}

// Expected value for images without alpha: GL returns alpha as 255 when an RGB texture is read as
// RGBA.
Rgba opaque(Rgba c) { return Rgba{c.r, c.g, c.b, 255}; }
Rgba paletteColour(int x, int y)
{
    // The expected colour goes through the same index the file stores, so a wrong palette lookup
    // shows as a wrong colour.
    const auto& e = kPalette[paletteIndex(x, y)];
    return Rgba{e.red, e.green, e.blue, 255};
}
Rgba greyColour(int x, int y) { return Rgba{sourceGrey(x, y), sourceGrey(x, y), sourceGrey(x, y), 255}; }

// The first entry must stay a valid image, since the binding tests further down take it as their
// sample file.
const ImageCase kImageCases[] = {
    {"rgb8",
     [] { return fill(PNG_COLOR_TYPE_RGB, 8, [](int x, int y) {
              const Rgba c = sourceColour(x, y);
              return std::vector<std::uint16_t>{c.r, c.g, c.b};
          }); },
     [](int x, int y) { return opaque(sourceColour(x, y)); }, GL_RGB8},
    {"rgba8",
     [] { return fill(PNG_COLOR_TYPE_RGBA, 8, [](int x, int y) {
              const Rgba c = sourceColour(x, y);
              return std::vector<std::uint16_t>{c.r, c.g, c.b, c.a};
          }); },
     sourceColour, GL_RGBA8},
    {"rgb16",
     [] { return fill(PNG_COLOR_TYPE_RGB, 16, [](int x, int y) {
              const Rgba c = sourceColour(x, y);
              // Multiplying by 257 repeats the byte in both halves, for example 170 = 0xAA becomes
              // 43690 = 0xAAAA. Reducing to 8 bits therefore gives the exact source value, whether
              // the low byte is dropped or the value is scaled.
              return std::vector<std::uint16_t>{std::uint16_t(c.r * 257), std::uint16_t(c.g * 257),
                                                std::uint16_t(c.b * 257)};
          }); },
     [](int x, int y) { return opaque(sourceColour(x, y)); }, GL_RGB8},
    {"rgb8 with a transparent colour",
     [] {
         PngWriter w = fill(PNG_COLOR_TYPE_RGB, 8, [](int x, int y) {
             // Column 2 gets the key colour. The other columns cannot match it by chance, because
             // their red is 10, 50, 130 or 170 and never 1.
             const Rgba c = x == 2 ? Rgba{1, 2, 3, 0} : sourceColour(x, y);
             return std::vector<std::uint16_t>{c.r, c.g, c.b};
         });
         // Must name the same colour as column 2 above, or no pixel would become transparent.
         w.transparentColour(1, 2, 3);
         return w;
     },
     [](int x, int y) { return x == 2 ? Rgba{0, 0, 0, 0} : opaque(sourceColour(x, y)); }, GL_RGBA8},
    {"palette 8-bit",
     [] {
         PngWriter w = fill(PNG_COLOR_TYPE_PALETTE, 8, [](int x, int y) {
             return std::vector<std::uint16_t>{std::uint16_t(paletteIndex(x, y))};
         });
         w.palette(kPalette);
         return w;
     },
     paletteColour, GL_RGB8},
    {"palette 4-bit",
     [] {
         PngWriter w = fill(PNG_COLOR_TYPE_PALETTE, 4, [](int x, int y) {
             // Four indices fit in 4 bits easily, but a row of five takes 20 bits and so ends in
             // the middle of a byte.
             return std::vector<std::uint16_t>{std::uint16_t(paletteIndex(x, y))};
         });
         w.palette(kPalette);
         return w;
     },
     paletteColour, GL_RGB8},
    {"palette with one transparent index",
     [] {
         PngWriter w = fill(PNG_COLOR_TYPE_PALETTE, 8, [](int x, int y) {
             return std::vector<std::uint16_t>{std::uint16_t(paletteIndex(x, y))};
         });
         // Only index 1 is see-through, so in row 0 just the pixel at x = 1 must come back with
         // alpha 0.
         w.palette(kPalette).paletteAlpha({255, 0, 255, 255});
         return w;
     },
     [](int x, int y) { return paletteIndex(x, y) == 1 ? Rgba{0, 0, 0, 0} : paletteColour(x, y); }, GL_RGBA8},
    {"palette with partial alpha",
     [] {
         PngWriter w = fill(PNG_COLOR_TYPE_PALETTE, 8, [](int x, int y) {
             return std::vector<std::uint16_t>{std::uint16_t(paletteIndex(x, y))};
         });
         w.palette(kPalette).paletteAlpha({255, 128, 64, 255});
         return w;
     },
     [](int x, int y) {
         // Repeats the list given to paletteAlpha above; the two must be changed together.
         const std::uint8_t alpha[] = {255, 128, 64, 255};
         Rgba c = paletteColour(x, y);
         c.a = alpha[paletteIndex(x, y)];
         return c;
     },
     GL_RGBA8},
    {"grey 8-bit",
     [] { return fill(PNG_COLOR_TYPE_GRAY, 8, [](int x, int y) {
              return std::vector<std::uint16_t>{sourceGrey(x, y)};
          }); },
     greyColour, GL_RGB8},
    {"grey 16-bit",
     [] { return fill(PNG_COLOR_TYPE_GRAY, 16, [](int x, int y) {
              return std::vector<std::uint16_t>{std::uint16_t(sourceGrey(x, y) * 257)};
          }); },
     greyColour, GL_RGB8},
    {"grey 1-bit",
     [] { return fill(PNG_COLOR_TYPE_GRAY, 1, [](int x, int y) {
              // A checkerboard of the raw samples 0 and 1, which have to be stretched to 0 and 255
              // rather than uploaded as they are.
              return std::vector<std::uint16_t>{std::uint16_t((x + y) % 2)};
          }); },
     [](int x, int y) {
         const std::uint8_t v = (x + y) % 2 ? 255 : 0;
         return Rgba{v, v, v, 255};
     },
     GL_RGB8},
    {"grey with alpha",
     [] { return fill(PNG_COLOR_TYPE_GRAY_ALPHA, 8, [](int x, int y) {
              // Two samples per pixel, grey first and alpha second; the grey has to be spread over
              // red, green and blue while alpha stays apart.
              return std::vector<std::uint16_t>{sourceGrey(x, y), sourceColour(x, y).a};
          }); },
     [](int x, int y) {
         const std::uint8_t v = sourceGrey(x, y);
         return Rgba{v, v, v, sourceColour(x, y).a};
     },
     GL_RGBA8},
};

class TextureTest : public GlTest {
protected:
    // Turns a bare name into a path inside this test's own temporary directory.
    std::string path(const std::string& name) const { return m_dir.path(name); }

    static GLint boundInternalFormat()
    {
        // Starts at 0, which is no valid format, so a query that fails does not pass for a match.
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        return format;
    }

    static GLint textureSize(GLenum which)
    {
        GLint size = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &size);
        return size;
    }

    // Level 0 of the bound texture as tightly packed RGBA, rows from t = 0.
    static Bytes boundPixels(int width, int height)
    {
        // Four bytes per pixel whatever the texture's own format, since GL converts to RGBA on
        // reading.
        Bytes pixels(static_cast<size_t>(width) * height * 4);
        // Rows of 20 bytes would be padded to 24 under an alignment of 8. Alignment 1 rules out
        // gaps, which the index arithmetic in expectPixels relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void expectPixels(const Bytes& pixels, const std::function<Rgba(int, int)>& expected, const char* name)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The pixel at x = 2, y = 1 starts at byte (1 * 5 + 2) * 4 = 28. Image row 0 is
                // compared with the row at t = 0, so a flipped upload fails.
                const std::uint8_t* p = &pixels[(y * kWidth + x) * 4];
                const Rgba e = expected(x, y);
                const std::string where = std::string(name) + " at " + std::to_string(x) + "," + std::to_string(y);
                EXPECT_EQ(p[3], e.a) << where;
                // The colour under a fully transparent pixel is left open, so only its alpha
                // counts.
                if (e.a == 0)
                    continue;
                EXPECT_EQ(p[0], e.r) << where;
                EXPECT_EQ(p[1], e.g) << where;
                EXPECT_EQ(p[2], e.b) << where;
            }
        }
    }

    // A member of the fixture, so each test gets a new directory and files of the same name do not
    // meet.
    TempDir m_dir;
};

TEST_F(TextureTest, MissingFileLogsBothLinesAndThrows)
{
    const std::string file = path("missing.png");
    StdCapture capture;
    try {
        Texture texture(file, 0);
        // FAIL returns from the test, so the log checks below run only after the expected
        // exception.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture::Load - loading error");
    }
    // Both lines must be out before the load fails, which is why they are checked after the catch.
    EXPECT_EQ(capture.outLines(), (std::vector<std::string>{"Texture: _ID:0 - unit:0", "Texture: Loading " + file}));
    // The name made for the failed image is not leaked.
    for (GLuint name = 1; name < 8; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;
}

TEST_F(TextureTest, UnreadableImageDataThrowsTheSameError)
{
    const std::string file = path("broken.png");
    // The content starts with the eight-byte PNG signature and then turns to plain text. It can be
    // told for a PNG by its first bytes but cannot be decoded, which is a different failure from a
    // missing file.
    m_dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    StdCapture capture;
    EXPECT_THROW(Texture(file, 1), std::invalid_argument);
    EXPECT_EQ(capture.outLines().at(0), "Texture: _ID:0 - unit:1");
}

TEST_F(TextureTest, EveryPngKindUploadsAsEightBitRgbOrRgba)
{
    for (const ImageCase& c : kImageCases) {
        // The same name is written again for each case, so the texture must be built after the
        // write.
        const std::string file = path("image.png");
        c.file().write(file);
        StdCapture capture;
        Texture texture(file, 0);
        EXPECT_EQ(capture.outLines().size(), 2u) << c.name;
        // Binding here makes the queries below read this texture, whichever unit the constructor
        // left active.
        glBindTexture(GL_TEXTURE_2D, texture.showID(0));
        EXPECT_EQ(boundInternalFormat(), c.internalFormat) << c.name;
        EXPECT_EQ(textureSize(GL_TEXTURE_WIDTH), kWidth) << c.name;
        EXPECT_EQ(textureSize(GL_TEXTURE_HEIGHT), kHeight) << c.name;
        expectPixels(boundPixels(kWidth, kHeight), c.expected, c.name);
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

// A pixel layout given by its SDL masks; an amask of 0 means the surface has no alpha.
struct SurfaceCase {
    const char* name;
    int bitsPerPixel;
    Uint32 rmask, gmask, bmask, amask;
    int extraPitch;  // bytes beyond the packed row
};

// Writes every pixel through SDL_MapRGBA, so any format holds the same image.
SDL_Surface* makeSurface(const SurfaceCase& c, Bytes& storage)
{
    // Rounds the row up to a multiple of 4 and adds the extra. At 24 bits that is 15 bytes,
    // rounded to 16, or 24 with 8 extra; at 16 bits it is 10 rounded to 12.
    const int pitch = (kWidth * c.bitsPerPixel / 8 + 3) / 4 * 4 + c.extraPitch;
    // SDL does not copy this memory, so storage must outlive the surface and must not be resized
    // after this. The 0xee filling stays in the padding and shows up as a wrong colour if the
    // pitch is ignored.
    storage.assign(static_cast<size_t>(pitch) * kHeight, 0xee);
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(storage.data(), kWidth, kHeight, c.bitsPerPixel, pitch, c.rmask,
                                                    c.gmask, c.bmask, c.amask);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba s = sourceColour(x, y);
            // For a format without an alpha mask SDL ignores the alpha, and for narrower channels
            // it drops the low bits.
            const Uint32 value = SDL_MapRGBA(surface->format, s.r, s.g, s.b, s.a);
            std::uint8_t* p = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch
                + x * surface->format->BytesPerPixel;
            for (int b = 0; b < surface->format->BytesPerPixel; ++b)
                p[b] = std::uint8_t(value >> (8 * b));  // little-endian pixel storage
        }
    }
    return surface;
}

TEST_F(TextureTest, SurfacesOfOtherLayoutsAreConvertedBeforeUpload)
{
    // The masks apply to the pixel read as a little-endian number, so red at 0x0000ff is the first
    // byte in memory. The ARGB word therefore lies as blue, green, red, alpha.
    const SurfaceCase cases[] = {
        {"RGB bytes", 24, 0x0000ff, 0x00ff00, 0xff0000, 0, 0},
        {"RGB bytes, wide pitch", 24, 0x0000ff, 0x00ff00, 0xff0000, 0, 8},
        {"BGR bytes", 24, 0xff0000, 0x00ff00, 0x0000ff, 0, 0},
        {"RGBA bytes", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, 0},
        {"ARGB word", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, 0},
        {"RGBA bytes, wide pitch", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, 4},
    };
    for (const SurfaceCase& c : cases) {
        Bytes storage;
        SDL_Surface* surface = makeSurface(c, storage);
        ASSERT_NE(surface, nullptr) << c.name;
        {
            Texture texture(surface, 2);
            EXPECT_EQ(GlWindow::getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2) << c.name;
            // Nothing is bound by the test itself: the constructor must leave its texture bound on
            // the unit it was given.
            EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), texture.showID(0)) << c.name;
            EXPECT_EQ(boundInternalFormat(), c.amask ? GL_RGBA8 : GL_RGB8) << c.name;
            expectPixels(boundPixels(kWidth, kHeight),
                         [&c](int x, int y) { return c.amask ? sourceColour(x, y) : opaque(sourceColour(x, y)); },
                         c.name);
        }
        SDL_FreeSurface(surface);
    }
}

TEST_F(TextureTest, SixteenBitSurfaceKeepsItsColoursAtReducedPrecision)
{
    Bytes storage;
    // Five bits are left for red and blue and six for green, and a row has 10 bytes of pixels plus
    // 2 of padding.
    SDL_Surface* surface = makeSurface({"RGB565", 16, 0xf800, 0x07e0, 0x001f, 0, 0}, storage);
    Texture texture(surface, 0);
    // The pixels are read back only after the surface is gone, so the texture must hold its own
    // copy by the end of the constructor.
    SDL_FreeSurface(surface);
    const Bytes pixels = boundPixels(kWidth, kHeight);
    EXPECT_EQ(boundInternalFormat(), GL_RGB8);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba e = sourceColour(x, y);
            const std::uint8_t* p = &pixels[(y * kWidth + x) * 4];
            // Dropping three bits loses up to 7 and dropping two loses up to 3. Red 170 is stored
            // as 21 and comes back as 168 or 173, depending on how it is widened; both are within
            // 8.
            EXPECT_NEAR(p[0], e.r, 8) << x << "," << y;
            EXPECT_NEAR(p[1], e.g, 4) << x << "," << y;
            EXPECT_NEAR(p[2], e.b, 8) << x << "," << y;
        }
    }
}

TEST_F(TextureTest, FileTextureIsBoundOnItsUnitAndDeletedWithTheObject)
{
    const std::string file = path("rgb.png");
    kImageCases[0].file().write(file);
    // Kept outside the block so that the name can still be queried once the texture object is
    // gone.
    GLuint name = 0;
    {
        StdCapture capture;
        Texture texture(file, 3);
        // The argument does not choose a different name: 5 and 0 must give the same one.
        name = texture.showID(5);
        EXPECT_NE(name, 0u);
        EXPECT_EQ(texture.showID(0), name);
        EXPECT_EQ(GlWindow::getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
        EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), name);
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, UnbindLeavesTheUnitActiveWithNothingBound)
{
    const std::string file = path("rgb.png");
    kImageCases[0].file().write(file);
    StdCapture capture;
    Texture texture(file, 2);
    // Without a bound texture at this point the check after Unbind would prove nothing.
    ASSERT_NE(GlWindow::getInteger(GL_TEXTURE_BINDING_2D), 0);
    // Moves away from unit 2, so Unbind has to select that unit itself before it clears the
    // binding.
    glActiveTexture(GL_TEXTURE0);
    Texture::Unbind(2);
    EXPECT_EQ(GlWindow::getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(GlWindow::getInteger(GL_TEXTURE_BINDING_2D), 0);
    texture.Bind(2);
    EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), texture.showID(0));
}

TEST_F(TextureTest, DefaultTextureHoldsNoName)
{
    Texture texture;
    // Name 0 is GL's value for no texture.
    EXPECT_EQ(texture.showID(0), 0u);
}

}  // namespace
