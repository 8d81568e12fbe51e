// Generates the images under data/: tools/make_textures <data folder>.
// Everything is procedural and seeded, so every run writes the same files.
//
// Sphere textures are painted by direction: texel (s, t) of a latitude-longitude
// sphere with its poles on z is the direction (cos a sin b, sin a sin b, cos b)
// with a = 2 pi (1 - s) and b = pi t, and 3D noise over that direction gives
// images without a seam at s = 0/1 and without pinching at the poles.
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct Colour {
    float r, g, b;
};

// The weight is not limited here: 0 gives a, 1 gives b, and anything outside extrapolates, so
// callers pass weights that already lie in [0, 1].
Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// The argument order matters for a NaN: std::max(0.0f, v) keeps its first argument when the
// comparison is false, so a NaN becomes 0.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float smoothstep(float e0, float e1, float x)
{
    // The edges must differ, since their distance is the divisor. With edges 0.8 and 2.2, x = 1.5
    // gives t = 0.5 and a result of 0.5; values beyond either edge settle at exactly 0 or 1.
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// ---- noise ----------------------------------------------------------------

uint32_t hash3(int x, int y, int z, uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative cell coordinates hash as well as positive ones. The
    // rotations between the steps make the order of x, y and z count, and the closing shifts carry
    // high bits down into the low ones that lattice() keeps.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float lattice(int x, int y, int z, uint32_t seed)
{
    // 24 bits fit a float exactly, and the divisor is the largest 24-bit value, so the result
    // covers [0, 1] with both ends included.
    return static_cast<float>(hash3(x, y, z, seed) & 0xFFFFFF) / 16777215.0f;
}

// Slope and curvature are zero at t = 0 and t = 1, which keeps the cell borders of noise3() from
// showing as creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Smooth value noise in [0, 1].
float noise3(float x, float y, float z, uint32_t seed)
{
    // Directions have negative components, so floor is needed: x = -0.3 lies in cell -1 at
    // fraction 0.7, whereas a plain cast would give cell 0 and fraction -0.3.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
        iz = static_cast<int>(std::floor(z));
    float fx = fade(x - ix), fy = fade(y - iy), fz = fade(z - iz);
    // Blends two neighbouring corners along x for one choice of y and z corner; the lines below
    // blend four such results along y and then z, so all eight corners of the cell contribute.
    auto edge = [&](int dy, int dz) {
        return lattice(ix, iy + dy, iz + dz, seed)
               + (lattice(ix + 1, iy + dy, iz + dz, seed) - lattice(ix, iy + dy, iz + dz, seed)) * fx;
    };
    float y0 = edge(0, 0) + (edge(1, 0) - edge(0, 0)) * fy;
    float y1 = edge(0, 1) + (edge(1, 1) - edge(0, 1)) * fy;
    return y0 + (y1 - y0) * fz;
}

// Fractal sum of octaves, normalised to [0, 1].
float fbm(float x, float y, float z, int octaves, uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise3(x, y, z, seed + i * 101u);
        total += amplitude;
        // Scaling alone would leave the origin fixed in every octave, and a factor of exactly 2
        // would line up the lattices; the offsets and the odd factor keep the octaves from sharing
        // grid points.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 3.7f;
        z = z * 2.03f + 9.3f;
        amplitude *= 0.5f;
    }
    // Five octaves add up to a total of 0.96875, so the division restores the full range. At least
    // one octave is required, or this is 0 / 0.
    return sum / total;
}

// Tileable 2D fbm: the noise is taken on a torus so that the image repeats.
float tileFbm(float u, float v, float period, int octaves, uint32_t seed)
{
    // One step of 1 in u or v is a full turn, so both ends sample the same point. The radius makes
    // the u circle's circumference equal to period, which therefore sets how many noise cells one
    // image width crosses.
    float a = u * 2.0f * kPi, b = v * 2.0f * kPi, r = period / (2.0f * kPi);
    return fbm(r * std::cos(a) + 50.0f, r * std::sin(a) + 50.0f, r * std::cos(b) + r * 2.0f * std::sin(b) + 50.0f,
               octaves, seed);
}

// ---- image ----------------------------------------------------------------

struct Image {
    int width, height, channels;
    std::vector<uint8_t> bytes;

    // Widening the first factor makes the whole product size_t, so it cannot overflow int. The
    // pixels start at zero.
    Image(int w, int h, int c) : width(w), height(h), channels(c), bytes(static_cast<size_t>(w) * h * c) {}

    // Coordinates are not checked, and the image needs at least three channels. Alpha is dropped
    // unless there are four.
    void set(int x, int y, Colour c, float alpha = 1.0f)
    {
        uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * channels];
        p[0] = toByte(c.r);
        p[1] = toByte(c.g);
        p[2] = toByte(c.b);
        if (channels == 4)
            p[3] = toByte(alpha);
    }

    // Clamping here lets the painters brighten colours past 1 without wrapping round to dark
    // bytes; 0.5 becomes 127.5 and rounds to 128.
    static uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }
};

bool writePng(const Image& image, const std::string& path)
{
    if (PngWriter::Bytes(image.width, image.height, image.channels, image.bytes.data()).compression(9).tryWrite(path))
        return true;
    std::fprintf(stderr, "make_textures: cannot write %s\n", path.c_str());
    return false;
}

struct Direction {
    float x, y, z;
};

// Direction of texel (s, t) on the latitude-longitude spheres of the scene.
Direction sphereDirection(float s, float t)
{
    float a = 2.0f * kPi * (1.0f - s), b = kPi * t;
    return {std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b)};
}

Image paintSphere(int width, int height, const std::function<Colour(Direction)>& shade)
{
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampling texel centres means no row falls exactly on a pole and no column is painted
            // twice at s = 0 and s = 1.
            float s = (x + 0.5f) / width, t = (y + 0.5f) / height;
            image.set(x, y, shade(sphereDirection(s, t)));
        }
    }
    return image;
}

// ---- ground: polished two-tone stone chessboard -------------------------

Image makeGround()
{
    const int size = 512, squares = 8;
    const Colour light{0.86f, 0.80f, 0.68f}, dark{0.30f, 0.20f, 0.14f}, grout{0.16f, 0.14f, 0.12f};
    Image image(size, size, 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Integer division picks the square: each is 64 texels wide, so x = 130 gives 1040 /
            // 512 = 2.
            int cx = x * squares / size, cy = y * squares / size;
            bool isLight = ((cx + cy) & 1) == 0;
            float veins = tileFbm(u, v, 6.0f, 5, isLight ? 11u : 23u);
            float swirl = std::sin((u * 7.0f + v * 3.0f + veins * 4.0f) * kPi);
            // Veins lie where the sine crosses zero. The high power narrows them to thin lines: at
            // swirl = 0.1 the strength is already down to 0.9^12, about 0.28, before the 0.35
            // scale.
            float vein = std::pow(1.0f - std::fabs(swirl), 12.0f) * 0.35f;
            Colour base = isLight ? light : dark;
            Colour c = scaled(base, 0.88f + 0.24f * veins);
            c = mix(c, isLight ? Colour{0.62f, 0.55f, 0.47f} : Colour{0.52f, 0.40f, 0.30f}, vein);
            float fx = std::fmod(u * squares, 1.0f), fy = std::fmod(v * squares, 1.0f);
            // Distance to the nearest square border, converted to texels so that the grout width
            // below is in texels too. At x = 64 it is 0 and the texel is pure grout; from 2.2 on
            // it is pure stone.
            float edge = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy)) * size / squares;
            c = mix(grout, c, smoothstep(0.8f, 2.2f, edge));
            image.set(x, y, c);
        }
    }
    return image;
}

// ---- backdrop: sky above the horizon, hazy land below --------------------

Colour skyColour(Direction d)
{
    // The scene's up is +y; the lat-long poles are on z.
    float up = d.y;
    const Colour horizon{0.86f, 0.88f, 0.90f}, zenith{0.20f, 0.42f, 0.78f};
    if (up < 0.0f) {
        const Colour haze{0.62f, 0.66f, 0.62f}, land{0.30f, 0.38f, 0.28f};
        float hills = fbm(d.x * 3.0f, d.y * 3.0f, d.z * 3.0f, 5, 71u);
        Colour c = mix(haze, land, smoothstep(0.0f, 0.45f, -up));
        return scaled(c, 0.85f + 0.3f * hills);
    }
    // An exponent below 1 brings the blue in sooner: halfway up, 0.5 becomes about 0.66.
    Colour sky = mix(horizon, zenith, std::pow(smoothstep(0.0f, 1.0f, up), 0.6f));
    // Clouds: flattened towards the horizon like a cloud layer seen from below.
    float k = 1.0f / (0.25f + up);
    float density = fbm(d.x * k * 1.6f, d.z * k * 1.6f, 3.0f, 6, 5u);
    // The second factor fades clouds out towards up = 0, where the stretched noise would otherwise
    // run straight into the land.
    float cover = smoothstep(0.48f, 0.72f, density) * smoothstep(0.0f, 0.12f, up);
    float shadow = smoothstep(0.55f, 0.85f, density);
    Colour cloud = mix(Colour{0.98f, 0.98f, 0.97f}, Colour{0.70f, 0.72f, 0.78f}, shadow * 0.8f);
    return mix(sky, cloud, cover * 0.92f);
}

// ---- small spheres: veined marble and a planet ----------------------------

Colour marbleColour(Direction d)
{
    float turbulence = fbm(d.x * 1.5f, d.y * 1.5f, d.z * 1.5f, 6, 31u);
    // Turbulence shifts the phase by up to three half-turns, bending what would otherwise be flat
    // parallel bands.
    float band = std::sin((d.x * 1.2f + d.y * 0.7f + d.z * 0.4f + turbulence * 3.0f) * kPi);
    float vein = std::pow(1.0f - std::fabs(band), 3.0f);
    float cloud = fbm(d.x * 4.0f, d.y * 4.0f, d.z * 4.0f, 5, 37u);
    Colour base = mix(Colour{0.95f, 0.94f, 0.92f}, Colour{0.80f, 0.83f, 0.86f}, smoothstep(0.35f, 0.7f, cloud));
    base = mix(base, Colour{0.78f, 0.66f, 0.48f}, smoothstep(0.5f, 1.0f, vein) * 0.5f);
    // Cubing vein again confines the dark colour to the core of each vein, leaving the ochre from
    // the step above as a wider halo.
    return mix(base, Colour{0.30f, 0.34f, 0.40f}, std::pow(vein, 3.0f) * 0.75f);
}

Colour planetColour(Direction d)
{
    float height = fbm(d.x * 2.2f, d.y * 2.2f, d.z * 2.2f, 7, 47u);
    float latitude = std::fabs(d.z);
    Colour c;
    // Height 0.50 is the shoreline. Water lightens from 0.35 up to it; above it sand gives way to
    // vegetation by 0.53, and rock takes over between 0.62 and 0.72.
    if (height < 0.50f) {
        c = mix(Colour{0.03f, 0.10f, 0.30f}, Colour{0.10f, 0.34f, 0.55f}, smoothstep(0.35f, 0.50f, height));
    } else {
        float dry = fbm(d.x * 4.0f + 9.0f, d.y * 4.0f, d.z * 4.0f, 4, 53u);
        Colour green = mix(Colour{0.18f, 0.38f, 0.14f}, Colour{0.62f, 0.52f, 0.32f}, smoothstep(0.4f, 0.65f, dry));
        c = mix(Colour{0.80f, 0.74f, 0.52f}, green, smoothstep(0.50f, 0.53f, height));
        c = mix(c, Colour{0.42f, 0.36f, 0.30f}, smoothstep(0.62f, 0.72f, height));
    }
    // Terrain moves the edge of the ice: a height of 0.6 adds 0.02 to the latitude, so high ground
    // freezes slightly nearer the equator.
    float ice = smoothstep(0.88f, 0.93f, latitude + 0.2f * (height - 0.5f));
    c = mix(c, Colour{0.94f, 0.96f, 0.98f}, ice);
    // Clouds stretched along the latitude circles, as winds would draw them.
    float warp = fbm(d.x * 2.0f, d.y * 2.0f, d.z * 2.0f, 3, 67u);
    // The much larger factor on z makes features short from pole to pole and long around the axis.
    float swirl = fbm(d.x * 2.5f + warp, d.y * 2.5f + warp, d.z * 9.0f, 6, 61u);
    float clouds = smoothstep(0.55f, 0.72f, swirl);
    return mix(c, Colour{1.0f, 1.0f, 1.0f}, clouds * 0.8f);
}

// ---- crate: planks inside a frame with a diagonal brace -------------------

Colour woodColour(float u, float v, float plank, uint32_t seed)
{
    // Noise varies far faster in v than in u, so the grain runs along u. Callers swap the
    // coordinates to turn it.
    float grainNoise = fbm(u * 2.0f, v * 30.0f, plank * 7.0f, 4, seed);
    float rings = std::sin((v * 60.0f + grainNoise * 10.0f + plank * 13.0f) * 1.0f);
    float grain = 0.5f + 0.5f * rings;
    Colour base = mix(Colour{0.58f, 0.38f, 0.20f}, Colour{0.74f, 0.52f, 0.30f}, grain);
    // One lattice value per plank number gives the whole plank a single tone between 0.85 and
    // 1.15.
    float tone = 0.85f + 0.3f * lattice(static_cast<int>(plank), 0, 0, seed + 7u);
    return scaled(base, tone * (0.9f + 0.2f * grainNoise));
}

Image makeCrate()
{
    const int size = 256;
    const float frame = 0.11f, seam = 0.006f;
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float border = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            // Perpendicular distance to the diagonal u = v: u = 0.6, v = 0.5 gives about 0.071,
            // just inside the brace.
            float braceDistance = std::fabs(u - v) / std::sqrt(2.0f);
            Colour c;
            float gloss;
            // The frame is tested first, so it covers the ends of the brace, and the brace in turn
            // covers the planks.
            if (border < frame) {
                // Comparing the distances to the side and the top or bottom edges splits each
                // corner along its diagonal, like a mitre joint.
                bool vertical = std::min(u, 1.0f - u) < std::min(v, 1.0f - v);
                c = vertical ? woodColour(v, u, u < 0.5f ? 1.0f : 2.0f, 7u)
                             : woodColour(u, v, v < 0.5f ? 3.0f : 4.0f, 7u);
                c = scaled(c, 0.82f);
                gloss = 0.6f;
                float inner = frame - border;
                // Using the smaller of the two distances darkens both the outer and the inner edge
                // of the frame.
                c = scaled(c, 0.75f + 0.25f * smoothstep(0.0f, seam * 3.0f, std::min(border, inner)));
            } else if (braceDistance < 0.075f) {
                float along = (u + v) * 0.5f;
                c = scaled(woodColour(braceDistance * 3.0f, along, 9.0f, 13u), 0.9f);
                c = scaled(c, 0.7f + 0.3f * smoothstep(0.0f, 0.012f, 0.075f - braceDistance));
                gloss = 0.7f;
            } else {
                float plankWidth = (1.0f - 2.0f * frame) / 5.0f;
                // Five planks of 0.156 fill the space between the frame: v = 0.5 gives 0.39 /
                // 0.156 = 2.5, so plank 2, with within = 0.078 at its middle. The frame test above
                // keeps the index between 0 and 4.
                float plank = std::floor((v - frame) / plankWidth);
                float within = (v - frame) - plank * plankWidth;
                c = woodColour(u, v, plank + 5.0f, 3u);
                c = scaled(c, 0.7f + 0.3f * smoothstep(0.0f, seam, std::min(within, plankWidth - within)));
                gloss = 0.4f;
            }
            bool nail = false;
            // One nail sits in the middle of each frame corner. This runs after the wood is
            // chosen, so it replaces both colour and gloss.
            for (float cx : {frame * 0.5f, 1.0f - frame * 0.5f}) {
                for (float cy : {frame * 0.5f, 1.0f - frame * 0.5f}) {
                    nail = nail || std::hypot(u - cx, v - cy) < 0.014f;
                }
            }
            if (nail) {
                c = {0.32f, 0.32f, 0.34f};
                gloss = 1.0f;
            }
            image.set(x, y, c, gloss);
        }
    }
    return image;
}

// ---- mesh viewer: soft tabby fur ------------------------------------------

Image makeFur()
{
    const int size = 256;
    Image image(size, size, 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float warp = tileFbm(u, v, 4.0f, 4, 83u);
            // The whole number of stripes, 6, lets the sine close up at the image's sides; warp
            // shifts each stripe by up to 2.5 periods.
            float stripes = 0.5f + 0.5f * std::sin((u * 6.0f + warp * 2.5f) * 2.0f * kPi);
            float hair = tileFbm(u * 0.25f, v, 40.0f, 2, 89u);
            Colour c = mix(Colour{0.93f, 0.68f, 0.38f}, Colour{0.55f, 0.30f, 0.12f}, smoothstep(0.55f, 0.9f, stripes));
            image.set(x, y, scaled(c, 0.85f + 0.3f * hair));
        }
    }
    return image;
}

}  // namespace

// Each image is painted completely in memory, then written and released before the next. Since &=
// does not short-circuit, one failed write leaves the remaining images to be attempted and only
// turns the exit status to 1.
int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : "data";
    bool ok = true;
    ok &= writePng(makeGround(), folder + "/ground.png");
    ok &= writePng(paintSphere(1024, 512, skyColour), folder + "/backtex.png");
    ok &= writePng(paintSphere(512, 256, marbleColour), folder + "/sphere2.png");
    // 510 * 3 bytes is not a multiple of four: the loader must cope with padded rows.
    ok &= writePng(paintSphere(510, 255, planetColour), folder + "/sphere3.png");
    // Carries a gloss mask in alpha; the scene uploads RGB only.
    ok &= writePng(makeCrate(), folder + "/texturebox.png");
    ok &= writePng(makeFur(), folder + "/texture1.png");
    return ok ? 0 : 1;
}
