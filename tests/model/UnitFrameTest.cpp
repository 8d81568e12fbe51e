#include "UnitFrame.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One triangle with legs of this length along x and y, its right angle at
// the corner given.
std::vector<float> Triangle(float leg, float x = 0.0f, float y = 0.0f, float z = 0.0f)
{
    return {x, y, z, x + leg, y, z, x, y + leg, z};
}

double Distance(const float* p) { return std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]); }

struct ScaleCase {
    const char* name;
    std::vector<float> positions;
};

class UnitFrameScale : public testing::TestWithParam<ScaleCase> {};

// Whatever the scale, the fitted model lies in the unit sphere, its
// farthest point on it, and its shape is kept: the right angle and the two
// equal legs of the triangle.
TEST_P(UnitFrameScale, FitsTheModelIntoTheUnitSphereKeepingItsShape)
{
    std::vector<float> positions = GetParam().positions;
    const std::vector<float> original = positions;
    const UnitFrame frame = UnitFrame::Fit(positions);
    ASSERT_TRUE(std::isfinite(frame.Radius()));
    ASSERT_GT(frame.Radius(), 0.0);

    double farthest = 0.0;
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        ASSERT_TRUE(std::isfinite(positions[i]) && std::isfinite(positions[i + 1]) && std::isfinite(positions[i + 2]));
        farthest = std::max(farthest, Distance(&positions[i]));
    }
    EXPECT_NEAR(farthest, 1.0, 1e-6);

    const float legX[3] = {positions[3] - positions[0], positions[4] - positions[1], positions[5] - positions[2]};
    const float legY[3] = {positions[6] - positions[0], positions[7] - positions[1], positions[8] - positions[2]};
    EXPECT_NEAR(Distance(legX), Distance(legY), 1e-6);
    EXPECT_NEAR(legX[0] * legY[0] + legX[1] * legY[1] + legX[2] * legY[2], 0.0, 1e-6);
    EXPECT_NEAR(Distance(legX), std::sqrt(2.0), 1e-6);  // the hypotenuse is the sphere's diameter

    // Back in the model's own coordinates through the frame.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double back = positions[i] * frame.Radius() + frame.Centre()[i % 3];
        EXPECT_NEAR(back, original[i], std::abs(double(original[i])) * 1e-6 + frame.Radius() * 1e-6) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, UnitFrameScale,
                         testing::Values(ScaleCase{"Unit", Triangle(1.0f)}, ScaleCase{"Legs1e19", Triangle(1e19f)},
                                         ScaleCase{"Legs1e30", Triangle(1e30f)},
                                         // Half of the largest float each way: the box is as wide as floats go.
                                         ScaleCase{"UpToTheFloatLimits",
                                                   Triangle(FLT_MAX, -FLT_MAX / 2, -FLT_MAX / 2, FLT_MAX)},
                                         ScaleCase{"Legs1eMinus23", Triangle(1e-23f)},
                                         ScaleCase{"LegsOfTheSmallestNormal", Triangle(FLT_MIN)},
                                         ScaleCase{"SmallFarFromTheOrigin", Triangle(1.0f, 5e6f, -5e6f, 5e6f)},
                                         ScaleCase{"HugeFarFromTheOrigin", Triangle(1e36f, 1e37f, 1e37f, -1e37f)}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A model millions of units from the origin keeps the precision of its own
// small extent: points an eighth of a unit apart a million units out come
// out exactly a quarter apart, from -1 to 1.
TEST(UnitFrame, AModelFarFromTheOriginIsCentredWithoutFaceting)
{
    std::vector<float> positions;
    for (int k = 0; k <= 8; ++k)
        positions.insert(positions.end(), {1048576.0f + 0.125f * float(k), -2097152.0f, 3145728.0f});
    UnitFrame::Fit(positions);
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(positions[3 * k], -1.0f + 0.25f * float(k)) << k;
        EXPECT_EQ(positions[3 * k + 1], 0.0f);
        EXPECT_EQ(positions[3 * k + 2], 0.0f);
    }
}

// Positions relative to a model's origin are framed the same way, and the
// centre is given in the model's own coordinates.
TEST(UnitFrame, AModelsOriginJoinsTheCentre)
{
    Model model;
    model.origin[0] = 1e7;
    model.origin[1] = -1e7;
    model.positions = {0.0f, 0.0f, 0.0f, 0.002f, 0.004f, 0.0f};
    const UnitFrame frame = UnitFrame::Fit(model);
    EXPECT_DOUBLE_EQ(frame.Centre()[0], 1e7 + 0.001);
    EXPECT_DOUBLE_EQ(frame.Centre()[1], -1e7 + 0.002);
    EXPECT_EQ(frame.Centre()[2], 0.0);
    EXPECT_NEAR(frame.Radius(), std::sqrt(0.001 * 0.001 + 0.002 * 0.002), 1e-9);
    EXPECT_EQ(std::vector<double>(model.origin, model.origin + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_NEAR(model.positions[3] * model.positions[3] + model.positions[4] * model.positions[4], 1.0, 1e-6);
}

TEST(UnitFrame, InfiniteCoordinatesAreRefusedNamingTheVertex)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> positions;
        const char* message;
    } cases[] = {
        {{0, 0, 0, inf, 0, 0, 0, 1, 0}, "Vertex 1 has an infinite x coordinate"},
        {{0, 0, 0, 1, 0, 0, 0, 1, -inf}, "Vertex 2 has an infinite z coordinate"},
        {{NAN, 0, 0, 0, NAN, 0}, "No vertex has a position that is a number"},
    };
    for (Case& c : cases) {
        try {
            UnitFrame::Fit(c.positions);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Points that are not numbers play no part in the frame and stay NaN; a
// single point or none at all is only moved, never scaled by zero.
TEST(UnitFrame, NaNPointsAndDegenerateModels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> withNaN = {nan, 0, 0, 2, 2, 2, 4, 2, 2};
    const UnitFrame frame = UnitFrame::Fit(withNaN);
    EXPECT_DOUBLE_EQ(frame.Radius(), 1.0);
    EXPECT_DOUBLE_EQ(frame.Centre()[0], 3.0);
    EXPECT_TRUE(std::isnan(withNaN[0]));
    EXPECT_FLOAT_EQ(withNaN[3], -1.0f);

    std::vector<float> single = {7, 8, 9};
    const UnitFrame point = UnitFrame::Fit(single);
    EXPECT_DOUBLE_EQ(point.Radius(), 1.0);
    EXPECT_EQ(single, (std::vector<float>{0, 0, 0}));

    std::vector<float> none;
    EXPECT_DOUBLE_EQ(UnitFrame::Fit(none).Radius(), 1.0);
}

}  // namespace
