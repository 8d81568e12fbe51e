/*
 * Uploads SDL surfaces and PNG files through Texture, reads the texels back from GL and compares
 * them with the source image. Hand-made surfaces take their pixels from one colour formula or from
 * a PngImage, while the PNG kinds are checked against libpng's own decoding. The constructor
 * leaves the new texture bound on the requested unit, and the read-back helpers work on that
 * binding, so the pixels have to be fetched while the Texture is alive. Other tests cover failed
 * loads, unbinding and deletion.
 */
#include "GlTest.h"
#include "PngImage.h"
#include "PngKind.h"
#include "PngWriter.h"
#include "StdCapture.h"
#include "TempDir.h"
#include "Texture.h"
#include "UploadCase.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Odd width: 5 RGB pixels make 15 bytes, so rows carry padding in memory.
const int kWidth = 5;
const int kHeight = 3;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A distinct colour per pixel.
Rgba sourceColour(int x, int y)
{
    // Within 5x3 pixels no channel wraps around: the far corner (4, 2) gives 170, 145, 40 and
    // alpha 55. Alpha thus stays above 0, and the colour of each pixel gets compared.
    return Rgba{std::uint8_t(40 * x + 10), std::uint8_t(70 * y + 5), std::uint8_t(200 - 30 * x - 20 * y),
                std::uint8_t(255 - 50 * x)};
}

// The value expected from a texture without alpha: GL returns alpha as 1, here 255, when such a
// texture is read as RGBA.
Rgba opaque(Rgba c) { return Rgba{c.r, c.g, c.b, 255}; }

// An 8-bit RGB file of sourceColour.
void writeRgbImage(const std::string& path)
{
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba c = sourceColour(x, y);
            samples.insert(samples.end(), {c.r, c.g, c.b});
        }
    PngWriter(kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8).samples(samples).write(path);
}

class TextureTest : public GlTest {
protected:
    std::string path(const std::string& name) const { return m_dir.path(name); }

    // Level 0 of the bound texture as tightly packed RGBA, rows from t = 0.
    static Bytes boundPixels(int width, int height)
    {
        Bytes pixels(static_cast<size_t>(width) * height * 4);
        // Rows of 5 RGBA pixels take 20 bytes. A pack alignment of 8 would pad them to 24 and make
        // GL write past the end of the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Expects at least kWidth * kHeight RGBA pixels. Row y of the texture is compared with row y
    // of the source, so an upload that flipped the image would fail.
    static void expectPixels(const Bytes& pixels, const std::function<Rgba(int, int)>& expected, const char* name)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = &pixels[(y * kWidth + x) * 4];
                const Rgba e = expected(x, y);
                const std::string where = std::string(name) + " at " + std::to_string(x) + "," + std::to_string(y);
                EXPECT_EQ(p[3], e.a) << where;
                if (e.a == 0)
                    continue;
                EXPECT_EQ(p[0], e.r) << where;
                EXPECT_EQ(p[1], e.g) << where;
                EXPECT_EQ(p[2], e.b) << where;
            }
        }
    }

    TempDir m_dir;
};

TEST_F(TextureTest, MissingFileLogsBothLinesAndThrows)
{
    const std::string file = path("missing.png");
    // Has to exist before the constructor runs, since both log lines are printed during
    // construction.
    StdCapture capture;
    // Catching by hand gives access to the message, which EXPECT_THROW would leave unchecked.
    try {
        Texture texture(file, 0);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture::Load - loading error");
    }
    EXPECT_EQ(capture.outLines(), (std::vector<std::string>{"Texture: _ID:0 - unit:0", "Texture: Loading " + file}));
    // The name made for the failed image is not leaked.
    for (GLuint name = 1; name < 8; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;
}

TEST_F(TextureTest, UnreadableImageDataThrowsTheSameError)
{
    const std::string file = path("broken.png");
    // The content starts with the PNG signature, so the file passes for a PNG at first and fails
    // on what follows.
    m_dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    StdCapture capture;
    EXPECT_THROW(Texture(file, 1), std::invalid_argument);
    EXPECT_EQ(capture.outLines().at(0), "Texture: _ID:0 - unit:1");
}

// The masks are passed to SDL as they stand. An amask of 0 means a surface without alpha, which
// also decides the texture format expected later.
struct SurfaceCase {
    const char* name;
    int bitsPerPixel;
    Uint32 rmask, gmask, bmask, amask;
    int extraPitch;  // bytes beyond the packed row
};

// Writes every pixel through SDL_MapRGBA, so any format holds the same image.
SDL_Surface* makeSurface(const SurfaceCase& c, Bytes& storage)
{
    // Rounds the row up to a multiple of 4 bytes, then adds the extra: 24-bit rows go from 15 to
    // 16, or to 24 with 8 extra bytes; 32-bit rows stay at 20.
    const int pitch = (kWidth * c.bitsPerPixel / 8 + 3) / 4 * 4 + c.extraPitch;
    // Filling with 0xee makes row padding differ from image data, so padding taken for pixels
    // shows up as wrong colours. SDL does not copy this buffer, so the storage must outlive the
    // surface and must not be resized meanwhile.
    storage.assign(static_cast<size_t>(pitch) * kHeight, 0xee);
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(storage.data(), kWidth, kHeight, c.bitsPerPixel, pitch, c.rmask,
                                                    c.gmask, c.bmask, c.amask);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba s = sourceColour(x, y);
            const Uint32 value = SDL_MapRGBA(surface->format, s.r, s.g, s.b, s.a);
            std::uint8_t* p =
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
            // The low byte goes first, so a red mask of 0x0000ff puts red in byte 0 and 0xff0000
            // puts it in byte 2.
            for (int b = 0; b < surface->format->BytesPerPixel; ++b)
                p[b] = std::uint8_t(value >> (8 * b));  // little-endian pixel storage
        }
    }
    return surface;
}

TEST_F(TextureTest, SurfacesOfOtherLayoutsAreConvertedBeforeUpload)
{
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
            // The inner scope destroys the texture before its surface is freed.
            Texture texture(surface, 2);
            EXPECT_EQ(GlWindow::getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2) << c.name;
            EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), texture.showID(0)) << c.name;
            EXPECT_EQ(GlWindow::boundTextureFormat(), c.amask ? GL_RGBA8 : GL_RGB8) << c.name;
            expectPixels(
                boundPixels(kWidth, kHeight),
                [&c](int x, int y) { return c.amask ? sourceColour(x, y) : opaque(sourceColour(x, y)); }, c.name);
        }
        SDL_FreeSurface(surface);
    }
}

// A surface of the image in byte order, allocated by SDL to its last row.
SDL_Surface* byteOrderSurface(const PngImage& image, int channels)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, image.width(), image.height(), 8 * channels, 0x0000ff,
                                                0x00ff00, 0xff0000, channels == 4 ? 0xff000000 : 0);
    // If SDL could not allocate the surface, the copying is skipped and the caller's assertion
    // sees the null pointer.
    for (int y = 0; surface && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            std::copy_n(image.pixel(x, y).begin(), channels,
                        static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * channels);
    return surface;
}

// Whatever unpack alignment the caller left set, the rows arrive unskewed,
// the upload reads nothing past the surface's pixels, and the alignment is
// the caller's again afterwards.
TEST_F(TextureTest, UploadsDoNotDependOnTheCallersUnpackAlignment)
{
    for (const UploadCase& c : UploadCase::all()) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const PngImage image = c.image();
        SDL_Surface* surface = byteOrderSurface(image, c.channels);
        ASSERT_NE(surface, nullptr);
        // Set just before the upload. With the wrong alignment GL would look for the next row at a
        // different offset than the surface's pitch, which skews the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        {
            Texture texture(surface, 0);
            EXPECT_EQ(GlWindow::boundTextureFormat(), c.channels == 4 ? GL_RGBA8 : GL_RGB8);
            EXPECT_TRUE(TexelsMatch(GlWindow::boundTexture(), image,
                                    [](const PngImage::Rgba& got, const PngImage::Rgba& want) { return got == want; }));
        }
        // Checked after the texture is gone, so neither its construction nor its destruction may
        // leave the setting changed.
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ALIGNMENT), c.alignment);
        EXPECT_TRUE(GlWindow::errors().empty());
        SDL_FreeSurface(surface);
    }
}

TEST_F(TextureTest, SixteenBitSurfaceKeepsItsColoursAtReducedPrecision)
{
    Bytes storage;
    SDL_Surface* surface = makeSurface({"RGB565", 16, 0xf800, 0x07e0, 0x001f, 0, 0}, storage);
    Texture texture(surface, 0);
    // The surface can go before the read-back, because glTexImage-style uploads copy the pixels
    // into GL.
    SDL_FreeSurface(surface);
    const Bytes pixels = boundPixels(kWidth, kHeight);
    EXPECT_EQ(GlWindow::boundTextureFormat(), GL_RGB8);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba e = sourceColour(x, y);
            const std::uint8_t* p = &pixels[(y * kWidth + x) * 4];
            // Five bits store red and blue in steps of about 8, six bits store green in steps of
            // about 4. Red 10 is kept as 1 and comes back as roughly 8, within the tolerance.
            EXPECT_NEAR(p[0], e.r, 8) << x << "," << y;
            EXPECT_NEAR(p[1], e.g, 4) << x << "," << y;
            EXPECT_NEAR(p[2], e.b, 8) << x << "," << y;
        }
    }
}

TEST_F(TextureTest, FileTextureIsBoundOnItsUnitAndDeletedWithTheObject)
{
    const std::string file = path("rgb.png");
    writeRgbImage(file);
    // Declared outside the block so that the name can still be queried once the object has been
    // destroyed.
    GLuint name = 0;
    {
        StdCapture capture;
        Texture texture(file, 3);
        // The argument makes no difference to the result here: 5 and 0 return the same name.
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
    writeRgbImage(file);
    StdCapture capture;
    Texture texture(file, 2);
    ASSERT_NE(GlWindow::getInteger(GL_TEXTURE_BINDING_2D), 0);
    // Moves away from unit 2 first, so Unbind has to select that unit itself; otherwise the
    // queries below would look at unit 0.
    glActiveTexture(GL_TEXTURE0);
    Texture::Unbind(2);
    EXPECT_EQ(GlWindow::getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(GlWindow::getInteger(GL_TEXTURE_BINDING_2D), 0);
    texture.Bind(2);
    EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), texture.showID(0));
}

// GL reserves 0 for "no texture object", so a default-constructed Texture owns nothing in GL.
TEST_F(TextureTest, DefaultTextureHoldsNoName)
{
    Texture texture;
    EXPECT_EQ(texture.showID(0), 0u);
}

// Every kind of PNG file, read back from GL and compared with the file as
// libpng decodes it: 8-bit RGB without alpha, RGBA with; where alpha is 0
// the colour is free.
class TextureKindTest : public GlTest, public ::testing::WithParamInterface<PngKind> {};

TEST_P(TextureKindTest, UploadsTheDecodedPixels)
{
    TempDir dir;
    const std::string file = dir.path("image.png");
    const PngWriter writer = GetParam().writer();
    writer.write(file);
    // Decoding the same file separately gives a reference that does not depend on how Texture
    // loads it.
    const PngImage decoded = PngImage::decode(file);

    StdCapture capture;
    Texture texture(file, 0);
    EXPECT_EQ(capture.outLines().size(), 2u);
    glBindTexture(GL_TEXTURE_2D, texture.showID(0));
    EXPECT_EQ(GlWindow::boundTextureFormat(), writer.hasAlpha() ? GL_RGBA8 : GL_RGB8);
    const PngImage texels = GlWindow::boundTexture();
    // Where alpha is 0 the colour is free.
    EXPECT_TRUE(TexelsMatch(texels, decoded, [](const PngImage::Rgba& got, const PngImage::Rgba& want) {
        // A fully transparent pixel needs just a matching alpha; any other pixel must match in all
        // four channels.
        return want[3] == 0 ? got[3] == 0 : got == want;
    }));
    EXPECT_TRUE(GlWindow::errors().empty());
}

// The kind's name becomes part of the test name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Png, TextureKindTest, ::testing::ValuesIn(PngKind::all()),
                         [](const ::testing::TestParamInfo<PngKind>& info) { return info.param.name; });

}  // namespace
