/*
 * Checks the sphere that BoundingSphere::Of puts around a flat list of x, y, z coordinates against
 * centres and radii worked out by hand. Each row of the table runs as a test of its own and shares
 * no state with the others. The rows also settle the degenerate inputs: a single point, or no
 * usable point, gives radius 1 and not 0.
 */
#include "BoundingSphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <limits>
#include <vector>

namespace {

struct SphereCase {
    const char* name;
    std::vector<float> positions;
    float centre[3];
    float radius;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SphereCase& c, std::ostream* os) { *os << c.name; }

class BoundingSphereCases : public ::testing::TestWithParam<SphereCase> {};

TEST_P(BoundingSphereCases, CentreIsTheBoxMiddleAndRadiusReachesTheFarthestPoint)
{
    const SphereCase& c = GetParam();
    const BoundingSphere sphere = BoundingSphere::Of(c.positions);
    EXPECT_FLOAT_EQ(sphere.Centre().X(), c.centre[0]);
    EXPECT_FLOAT_EQ(sphere.Centre().Y(), c.centre[1]);
    EXPECT_FLOAT_EQ(sphere.Centre().Z(), c.centre[2]);
    EXPECT_FLOAT_EQ(sphere.Radius(), c.radius);
}

// The box row reaches 1, 2 and 3 from the origin along the axes, so its corners lie sqrt(1 + 4 +
// 9) = sqrt(14) away. In the lopsided row the mean x is 2.5, while the box middle is 5.
INSTANTIATE_TEST_SUITE_P(
    Points, BoundingSphereCases,
    ::testing::Values(SphereCase{"box", {-1, -2, -3, 1, 2, 3}, {0, 0, 0}, std::sqrt(14.0f)},
                      // The box middle is not the mean: many points on one side do not pull it.
                      SphereCase{"lopsided", {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0}, {5, 0, 0}, 5},
                      SphereCase{"far from the origin", {1000, 1000, 1000, 1002, 1000, 1000}, {1001, 1000, 1000}, 1},
                      SphereCase{"one point", {3, 4, 5}, {3, 4, 5}, 1}, SphereCase{"no points", {}, {0, 0, 0}, 1},
                      SphereCase{
                          "non-finite points left out", {kNaN, 0, 0, 0, 0, 0, 2, 0, 0, 0, kInf, 0}, {1, 0, 0}, 1},
                      SphereCase{"only non-finite points", {kNaN, kNaN, kNaN, -kInf, 0, 0}, {0, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<SphereCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, so "one point" becomes
        // one_point.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace
