/*
 * Checks how scalar values per vertex become positions on a colour map. DataRange finds the lowest
 * and highest finite value, and Apply uses that range, or one it is given, to write two map
 * coordinates for each vertex: the position and a weight. Apply also clears the scalars and
 * whatever else would colour the model, and counts the vertices with no value apart from the
 * infinite ones.
 */
#include "PropertyColours.h"

#include "Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The positions are all zero, as only the values matter here; they are there so that the arrays
// fit the vertex count.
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
    // Floats near 1.7e9 lie 128 apart, so the two times would fall together if the range were kept
    // in floats. Where any is false, low and high are not compared.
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
        // Exact equality holds because the ends are values taken from the data, not computed.
        EXPECT_EQ(range->low, c.low) << c.name;
        EXPECT_EQ(range->high, c.high) << c.name;
    }
}

// Where each vertex lies on the map: 0 and 1 at the range's ends, beyond
// them outside (the viewer clamps per pixel, after interpolating), and a
// weight of 0 without a value.
TEST(PropertyColours, EachVertexLiesOnTheMapByItsValue)
{
    using Range = PropertyColours::Range;
    // A position is (value - low) / (high - low): in 0 to 10 the value -5 gives -0.5. Three cases
    // strain that formula. The width of -1.5e308 to 1.5e308 overflows a double, halving 4.9e-324
    // to avoid this would round to zero, and 1e300 in a range of 0 to 1 has to be held at 1e9 to
    // fit a float.
    const struct {
        const char* name;
        std::vector<double> values;
        std::optional<Range> given;
        std::vector<float> expectedT;  // NaN: drawn grey
        std::size_t withoutValue;
        std::size_t infinite;
    } cases[] = {
        {"data range", {10, 20, 15}, std::nullopt, {0.0f, 1.0f, 0.5f}, 0, 0},
        {"NaN has no value and is not in the range", {NAN, 0, 4, 1}, std::nullopt, {NAN, 0.0f, 1.0f, 0.25f}, 1, 0},
        {"infinities are grey, counted apart",
         {kInf, 0, 2, -kInf, kInf},
         std::nullopt,
         {NAN, 0.0f, 1.0f, NAN, NAN},
         0,
         3},
        {"infinities in a given range", {kInf, 5, NAN}, Range{0, 10}, {NAN, 0.5f, NAN}, 1, 1},
        {"only infinities", {kInf, -kInf}, std::nullopt, {NAN, NAN}, 0, 2},
        {"beyond a given range", {-5, 0, 5, 10, 15}, Range{0, 10}, {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f}, 0, 0},
        {"constant data: the middle", {3, 3}, std::nullopt, {0.5f, 0.5f}, 0, 0},
        {"GPS times keep their steps",
         {1700000000.0, 1700000000.03, 1700000000.06},
         std::nullopt,
         {0.0f, 0.5f, 1.0f},
         0,
         0},
        {"doubles beyond floats", {-1e300, 0, 1e300}, std::nullopt, {0.0f, 0.5f, 1.0f}, 0, 0},
        {"a range as wide as all doubles", {-1.5e308, 1.5e308}, std::nullopt, {0.0f, 1.0f}, 0, 0},
        {"far beyond a narrow range stays finite", {1e300, 0.5}, Range{0, 1}, {1e9f, 0.5f}, 0, 0},
        {"a range of the tiniest numbers", {-4.9e-324, 4.9e-324, 0}, std::nullopt, {0.0f, 1.0f, 0.5f}, 0, 0},
    };
    for (const auto& c : cases) {
        Model model = modelWith(c.values);
        // Filled beforehand, so that finding them empty afterwards shows that Apply cleared them.
        model.texCoords.assign(2 * c.values.size(), 0.5f);
        model.colors.assign(4 * c.values.size(), 0.25f);
        model.hasAlpha = true;
        const PropertyColours::Result result = PropertyColours::Apply(model, c.given);
        ASSERT_EQ(model.mapCoordinates.size(), 2 * c.values.size()) << c.name;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // A vertex drawn grey must have position 0 and weight 0, not NaN, which would spread
            // to its neighbours when interpolated.
            const bool value = !std::isnan(c.expectedT[i]);
            EXPECT_NEAR(model.mapCoordinates[2 * i], value ? c.expectedT[i] : 0.0f, 1e-4) << c.name << " vertex " << i;
            EXPECT_EQ(model.mapCoordinates[2 * i + 1], value ? 1.0f : 0.0f) << c.name << " vertex " << i;
        }
        EXPECT_EQ(result.withoutValue, c.withoutValue) << c.name;
        EXPECT_EQ(result.infinite, c.infinite) << c.name;
        EXPECT_TRUE(model.colors.empty()) << c.name << ": the map is the colour";
        EXPECT_FALSE(model.hasAlpha) << c.name;
        EXPECT_TRUE(model.texCoords.empty()) << c.name << ": an image would tint the map";
        EXPECT_TRUE(model.scalars.empty()) << c.name;
    }
}

TEST(PropertyColours, AModelWithoutValuesHasNoneAndAMismatchIsRefused)
{
    Model none = modelWith({NAN, NAN});
    // With nothing but NaN there is no range, yet the coordinates are still written, two zeros for
    // each vertex.
    const PropertyColours::Result result = PropertyColours::Apply(none, std::nullopt);
    EXPECT_FALSE(result.range.has_value());
    EXPECT_EQ(result.withoutValue, 2u);
    EXPECT_EQ(none.mapCoordinates, std::vector<float>({0, 0, 0, 0}));

    Model shortOfValues = modelWith({1, 2});
    // Two values for three vertices cannot be matched up, so Apply must throw.
    shortOfValues.vertexCount = 3;
    EXPECT_THROW(PropertyColours::Apply(shortOfValues, std::nullopt), std::invalid_argument);
}

TEST(PropertyColours, MaterialImagesAreDroppedForTheMap)
{
    Model model = modelWith({1, 2, 3});
    model.triangles = {0, 1, 2};
    MaterialGroup group;
    group.triangleCount = 1;
    group.texture = "wood.png";
    model.groups.push_back(group);
    PropertyColours::Apply(model, std::nullopt);
    // The group stays and only its image name is emptied.
    EXPECT_EQ(model.groups[0].texture, "");
}

}  // namespace
