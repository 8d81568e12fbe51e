#include "PropertyColours.h"

#include "Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();

std::vector<float> mapped(ColorMap::Kind kind, float t)
{
    float rgb[3];
    ColorMap::Colour(kind, t, rgb);
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

Model modelWith(std::vector<double> scalars)
{
    Model model;
    model.vertexCount = scalars.size();
    model.positions.assign(3 * scalars.size(), 0.0f);
    model.scalars = std::move(scalars);
    return model;
}

TEST(PropertyColours, DataRangeLeavesOutWhatIsNotANumber)
{
    const struct {
        const char* name;
        std::vector<double> values;
        bool any;
        double low, high;
    } cases[] = {
        {"plain", {3, -2, 7, 0}, true, -2, 7},
        {"NaN first and last", {NAN, 5, 1, NAN}, true, 1, 5},
        {"infinities", {-kInf, 2, kInf, 4}, true, 2, 4},
        {"one value", {NAN, 6}, true, 6, 6},
        {"far from zero", {1700000000.06, 1700000000.03}, true, 1700000000.03, 1700000000.06},
        {"beyond floats", {1e300, -1e300}, true, -1e300, 1e300},
        {"only NaN", {NAN, NAN}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto range = PropertyColours::DataRange(c.values);
        ASSERT_EQ(range.has_value(), c.any) << c.name;
        if (!range)
            continue;
        EXPECT_EQ(range->low, c.low) << c.name;
        EXPECT_EQ(range->high, c.high) << c.name;
    }
}

TEST(PropertyColours, EachVertexTakesTheColourOfItsValueOverTheRange)
{
    using Range = PropertyColours::Range;
    const struct {
        const char* name;
        std::vector<double> values;
        std::optional<Range> given;
        std::vector<float> expectedT;  // NaN: grey
        std::size_t withoutValue;
    } cases[] = {
        {"data range", {10, 20, 15}, std::nullopt, {0.0f, 1.0f, 0.5f}, 0},
        {"NaN is grey and not in the range", {NAN, 0, 4, 1}, std::nullopt, {NAN, 0.0f, 1.0f, 0.25f}, 1},
        {"infinity is grey", {kInf, 0, 2}, std::nullopt, {NAN, 0.0f, 1.0f}, 1},
        {"given range clamps", {-5, 0, 5, 10, 15}, Range{0, 10}, {0.0f, 0.0f, 0.5f, 1.0f, 1.0f}, 0},
        {"constant data: the middle", {3, 3}, std::nullopt, {0.5f, 0.5f}, 0},
        {"GPS times keep their steps", {1700000000.0, 1700000000.03, 1700000000.06}, std::nullopt,
         {0.0f, 0.5f, 1.0f}, 0},
        {"doubles beyond floats", {-1e300, 0, 1e300}, std::nullopt, {0.0f, 0.5f, 1.0f}, 0},
    };
    for (const auto& c : cases) {
        Model model = modelWith(c.values);
        model.texCoords.assign(2 * c.values.size(), 0.5f);
        model.colors.assign(4 * c.values.size(), 0.25f);
        model.hasAlpha = true;
        const PropertyColours::Result result = PropertyColours::Apply(model, ColorMap::Kind::Magma, c.given);
        ASSERT_EQ(model.colors.size(), 4 * c.values.size()) << c.name;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::vector<float> expected = mapped(ColorMap::Kind::Magma, c.expectedT[i]);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(model.colors[4 * i + k], expected[k], 1e-4) << c.name << " vertex " << i;
        }
        EXPECT_EQ(result.withoutValue, c.withoutValue) << c.name;
        EXPECT_FALSE(model.hasAlpha) << c.name;
        EXPECT_TRUE(model.texCoords.empty()) << c.name << ": an image would tint the map";
        EXPECT_TRUE(model.scalars.empty()) << c.name;
    }
}

TEST(PropertyColours, AModelWithoutValuesIsAllGreyAndAMismatchIsRefused)
{
    Model none = modelWith({NAN, NAN});
    const PropertyColours::Result result = PropertyColours::Apply(none, ColorMap::Kind::Viridis, std::nullopt);
    EXPECT_FALSE(result.range.has_value());
    EXPECT_EQ(result.withoutValue, 2u);
    EXPECT_EQ(none.colors, std::vector<float>({0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f}));

    Model shortOfValues = modelWith({1, 2});
    shortOfValues.vertexCount = 3;
    EXPECT_THROW(PropertyColours::Apply(shortOfValues, ColorMap::Kind::Viridis, std::nullopt), std::invalid_argument);
}

TEST(PropertyColours, MaterialImagesAreDroppedForTheMap)
{
    Model model = modelWith({1, 2, 3});
    model.triangles = {0, 1, 2};
    MaterialGroup group;
    group.triangleCount = 1;
    group.texture = "wood.png";
    model.groups.push_back(group);
    PropertyColours::Apply(model, ColorMap::Kind::Viridis, std::nullopt);
    EXPECT_EQ(model.groups[0].texture, "");
}

}  // namespace
