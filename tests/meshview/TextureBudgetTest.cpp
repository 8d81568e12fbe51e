/*
 * Runs a table of image lists through a TextureBudget and compares which images it admits and what
 * it reports about the rest. A fresh budget serves each case, and its images go in by list order,
 * because every admitted image shrinks what remains for the later ones. The message and the count
 * are read after the last image.
 */
#include "TextureBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Image {
    const char* file;
    int width, height;
};

// One flag in admitted per image, in the same order. leftOut is the exact text of the report,
// empty when nothing was refused.
struct BudgetCase {
    const char* name;
    std::uint64_t pixels;
    std::vector<Image> images;
    std::vector<bool> admitted;
    const char* leftOut;
};

TEST(TextureBudgetTest, ImagesAreAdmittedInTurnWhileTheyFitAndTheRestListed)
{
    // A Mpixel here is 2^20 pixels, so 8192x8192 is exactly 64 of them. Budgets of 100 or 2 pixels
    // are reported in plain pixels instead.
    const std::uint64_t mpixel = std::uint64_t(1) << 20;
    const BudgetCase cases[] = {
        {"all fit, to the last pixel",
         64 * mpixel,
         {{"a.png", 4096, 4096}, {"b.png", 8192, 4096}, {"c.png", 4096, 4096}},
         {true, true, true},
         ""},
        {"one image over the whole budget",
         64 * mpixel,
         {{"big.png", 16000, 16000}},
         {false},
         "the texture budget of 64 Mpixel per model leaves out 1 image: big.png (16000x16000)"},
        {"one pixel over",
         64 * mpixel,
         {{"a.png", 8192, 8192}, {"b.png", 1, 1}},
         {true, false},
         "the texture budget of 64 Mpixel per model leaves out 1 image: b.png (1x1)"},
        {"a smaller image after one left out",
         100,
         {{"a.png", 8, 8}, {"b.png", 8, 8}, {"c.png", 6, 6}},
         {true, false, true},
         "the texture budget of 100 pixels per model leaves out 1 image: b.png (8x8)"},
        {"more left out than are named",
         2,
         {{"1.png", 1, 1},
          {"2.png", 2, 2},
          {"3.png", 3, 3},
          {"4.png", 4, 4},
          {"5.png", 5, 5},
          {"6.png", 6, 6},
          {"7.png", 7, 7},
          {"8.png", 8, 8}},
         {true, false, false, false, false, false, false, false},
         "the texture budget of 2 pixels per model leaves out 7 images: 2.png (2x2), 3.png (3x3), 4.png (4x4), "
         "5.png (5x5), 6.png (6x6) and 2 more"},
    };
    for (const BudgetCase& c : cases) {
        TextureBudget budget(c.pixels);
        std::vector<bool> admitted;
        // A refused image uses up nothing: with 100 pixels, the first 8x8 leaves 36, the second is
        // refused, and the 6x6 still fits exactly.
        for (const Image& image : c.images)
            admitted.push_back(budget.admit(image.file, ImageHeader{image.width, image.height}));
        EXPECT_EQ(admitted, c.admitted) << c.name;
        EXPECT_EQ(budget.leftOut(), c.leftOut) << c.name;
        EXPECT_EQ(budget.leftOutCount(), std::size_t(std::count(admitted.begin(), admitted.end(), false))) << c.name;
    }
}

}  // namespace
