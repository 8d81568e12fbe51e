/*
 * Checks the colour maps by value, by look and by name. Known entries are compared channel by
 * channel, then each map is walked in 255 steps to see that its lightness climbs steadily, and
 * last the names are parsed and printed back. The colour tests go through colourAt, which turns
 * the output array into a value that lightness can reduce to one number.
 */
#include "ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Kind = ColorMap::Kind;

struct Rgb {
    float r, g, b;
};

Rgb colourAt(Kind kind, float t)
{
    float rgb[3];
    ColorMap::Colour(kind, t, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// CIE L* of an sRGB colour: how light it looks.
double lightness(const Rgb& c)
{
    // Undoes the sRGB transfer curve, because the luminance weights below hold for linear light
    // only. Near black the curve is a straight line, hence the two branches.
    auto linear = [](double u) { return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4); };
    const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    // The weights add up to 1, so white has y = 1 and lightness 100. The branches meet at y =
    // 216/24389, where both give 8.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

TEST(ColorMap, EntriesOfThePublishedMapsAndTheGreyRamp)
{
    // A t of k/255 falls on entry k, so 64/255 needs no mixing, while 0.5 * 255 = 127.5 mixes two
    // entries equally. NaN lies beyond neither end and gives mid grey.
    const struct {
        Kind kind;
        float t;
        Rgb expected;
    } cases[] = {
        {Kind::Viridis, 0.0f, {0.267004f, 0.004874f, 0.329415f}},
        {Kind::Viridis, 1.0f, {0.993248f, 0.906157f, 0.143936f}},
        // Halfway between entries 127 and 128.
        {Kind::Viridis, 0.5f, {(0.128729f + 0.127568f) / 2, (0.563265f + 0.566949f) / 2, (0.551229f + 0.550556f) / 2}},
        {Kind::Viridis, 64.0f / 255.0f, {0.229739f, 0.322361f, 0.545706f}},
        {Kind::Magma, 0.0f, {0.001462f, 0.000466f, 0.013866f}},
        {Kind::Magma, 1.0f, {0.987053f, 0.991438f, 0.749504f}},
        {Kind::Magma, 203.0f / 255.0f, {0.994309f, 0.616999f, 0.422950f}},
        {Kind::Grey, 0.25f, {0.25f, 0.25f, 0.25f}},
        // Beyond the ends: the end colours.
        {Kind::Viridis, -3.0f, {0.267004f, 0.004874f, 0.329415f}},
        {Kind::Magma, 7.0f, {0.987053f, 0.991438f, 0.749504f}},
        {Kind::Grey, 1.5f, {1.0f, 1.0f, 1.0f}},
        {Kind::Viridis, NAN, {0.5f, 0.5f, 0.5f}},
        {Kind::Grey, NAN, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        const Rgb got = colourAt(c.kind, c.t);
        const std::string name = std::string(ColorMap::Name(c.kind)) + " at " + std::to_string(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6) << name;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6) << name;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << name;
    }
}

TEST(ColorMap, LightnessRisesEvenlyAlongTheMaps)
{
    for (Kind kind : {Kind::Viridis, Kind::Magma, Kind::Grey}) {
        double previous = lightness(colourAt(kind, 0.0f));
        // The grey ramp rises from 0 to 100, so its mean step is about 0.39 and each step has to
        // lie between about 0.06 and 1.18.
        const double span = lightness(colourAt(kind, 1.0f)) - previous;
        for (int i = 1; i <= 255; ++i) {
            const double now = lightness(colourAt(kind, float(i) / 255.0f));
            // Each of the 255 steps lifts the lightness by a share of the
            // whole rise: never flat, never a jump.
            EXPECT_GT(now - previous, 0.15 * span / 255.0) << ColorMap::Name(kind) << " step " << i;
            EXPECT_LT(now - previous, 3.0 * span / 255.0) << ColorMap::Name(kind) << " step " << i;
            previous = now;
        }
    }
}

TEST(ColorMap, NamesParseAndPrint)
{
    const struct {
        const char* text;
        bool known;
        Kind kind;
        const char* name;
    } cases[] = {
        {"viridis", true, Kind::Viridis, "viridis"},
        {"magma", true, Kind::Magma, "magma"},
        {"grey", true, Kind::Grey, "grey"},
        {"gray", true, Kind::Grey, "grey"},
        {"Viridis", false, Kind::Magma, ""},
        {"jet", false, Kind::Magma, ""},
        {"", false, Kind::Magma, ""},
    };
    for (const auto& c : cases) {
        // Starts at the kind that the refused texts expect back: Parse must leave its output alone
        // when it returns false.
        Kind kind = Kind::Magma;
        EXPECT_EQ(ColorMap::Parse(c.text, kind), c.known) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        if (c.known) {
            EXPECT_STREQ(ColorMap::Name(kind), c.name);
        }
    }
}

}  // namespace
