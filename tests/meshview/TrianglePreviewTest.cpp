/*
 * Checks that TrianglePreview::Reorder moves an evenly spaced sample of the triangles to the
 * front, returns its size and keeps the rest behind it. Meshes are built with consecutive indices,
 * so a triangle's number can be read back from its first index after the reordering.
 */
#include "TrianglePreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Triangle t holds the indices 3t, 3t+1, 3t+2, so each can be told apart.
std::vector<std::uint32_t> numbered(std::uint32_t count)
{
    std::vector<std::uint32_t> triangles(3 * count);
    for (std::uint32_t i = 0; i < triangles.size(); ++i)
        triangles[i] = i;
    return triangles;
}

std::vector<std::uint32_t> order(const std::vector<std::uint32_t>& triangles)
{
    std::vector<std::uint32_t> firsts;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // A triangle must move as a whole with its corners in order, so its three indices still
        // run consecutively.
        EXPECT_EQ(triangles[i + 1], triangles[i] + 1);
        EXPECT_EQ(triangles[i + 2], triangles[i] + 2);
        firsts.push_back(triangles[i] / 3);
    }
    return firsts;
}

TEST(TrianglePreview, EveryKthTriangleComesFirstAndNoneIsLost)
{
    // The step is the count divided by the budget, rounded up: 10 / 4 gives 3, which picks 0, 3, 6
    // and 9. The triangles passed over follow in their old order.
    const struct {
        std::uint32_t count;
        std::size_t budget;
        std::size_t preview;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {10, 4, 4, {0, 3, 6, 9, 1, 2, 4, 5, 7, 8}},  // step 3
        {10, 5, 5, {0, 2, 4, 6, 8, 1, 3, 5, 7, 9}},  // step 2
        {7, 1, 1, {0, 1, 2, 3, 4, 5, 6}},            // step 7: only the first
        {6, 6, 6, {0, 1, 2, 3, 4, 5}},               // within budget: untouched
        {6, 100, 6, {0, 1, 2, 3, 4, 5}},
        {0, 10, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " triangles, budget " << c.budget);
        std::vector<std::uint32_t> triangles = numbered(c.count);
        EXPECT_EQ(TrianglePreview::Reorder(triangles, c.budget), c.preview);
        EXPECT_EQ(order(triangles), c.order);
    }
}

TEST(TrianglePreview, LargeMeshStaysWithinTheBudgetAndSpreadsOverAllOfIt)
{
    std::vector<std::uint32_t> triangles = numbered(1000003);
    // The step is 11, as a step of 10 would pick 100001 triangles, one too many. That makes 90910
    // triangles, the last being number 999999.
    const std::size_t preview = TrianglePreview::Reorder(triangles, 100000);
    EXPECT_LE(preview, 100000u);
    EXPECT_GT(preview, 90000u);
    std::vector<std::uint32_t> firsts = order(triangles);
    // The preview reaches the end of the mesh, not only its beginning.
    EXPECT_GT(*std::max_element(firsts.begin(), firsts.begin() + preview), 990000u);
    // Sorting destroys the preview order, so it comes after the check above. The sorted numbers
    // must then be 0, 1, 2 and so on, without gaps or repeats.
    std::sort(firsts.begin(), firsts.end());
    for (std::uint32_t t = 0; t < firsts.size(); ++t)
        ASSERT_EQ(firsts[t], t);
}

}  // namespace
