/*
 * Checks the point size chosen for a cloud in a window and the limits that hold when the size is
 * stepped.
 */
#include "PointSize.h"

#include <gtest/gtest.h>

namespace {

TEST(PointSize, AFewPointsAreLargeADenseCloudSmall)
{
    // Points and pixels count together: 2000 points in 800x600 and 8000 in 1600x1200 both have 240
    // pixels each and get size 5.
    const struct {
        std::size_t count;
        int width, height;
        int size;
    } cases[] = {{0, 800, 600, 10},   {1, 800, 600, 10},     {4, 800, 600, 10},      {500, 800, 600, 10},
                 {5000, 800, 600, 3}, {15710, 800, 600, 2},  {1000000, 800, 600, 2}, {4, 0, 0, 2},
                 {2000, 800, 600, 5}, {8000, 1600, 1200, 5}, {8000, 1600, 300, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(PointSize::ForCloud(c.count, c.width, c.height), c.size)
            << c.count << " points in " << c.width << "x" << c.height;
}

TEST(PointSize, StepsStayWithinTheLimitsAndTheDriversLargest)
{
    EXPECT_EQ(PointSize::Step(5, 1, 255), 6);
    EXPECT_EQ(PointSize::Step(5, -3, 255), 2);
    EXPECT_EQ(PointSize::Step(1, -1, 255), PointSize::kSmallest);
    EXPECT_EQ(PointSize::Step(PointSize::kLargest, 1, 255), PointSize::kLargest);
    // 15 is cut to the driver's 12; below, a driver limit of 0 still yields the smallest size.
    EXPECT_EQ(PointSize::Step(10, 5, 12), 12);
    EXPECT_EQ(PointSize::Step(10, 0, 0), PointSize::kSmallest);
}

}  // namespace
