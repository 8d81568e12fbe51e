#include "PictureFile.h"

#include "PngImage.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PictureFile, WritesTheWholePictureUnderItsNameAndNothingElse)
{
    TempDir dir;
    const std::string path = dir.path("picture.png");
    // Two rows of three: the first row is the top one.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    dir.write("picture.png", "an older picture");
    PictureFile::Write(path, 3, 2, rgb);
    const PngImage image = PngImage::read(path);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixel(0, 0), (PngImage::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(2, 0), (PngImage::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(image.pixel(2, 1), (PngImage::Rgba{70, 80, 90, 255}));
    EXPECT_EQ(namesIn(dir.path("")), std::vector<std::string>{"picture.png"});
}

TEST(PictureFile, AFailureLeavesWhatWasThereAndNoTemporaryFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path("folder.png"));
    dir.write("keep.png", "the picture before");
    const std::vector<std::uint8_t> pixel = {1, 2, 3};
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.path("missing/picture.png"), "cannot write " + dir.path("missing/picture.png")
                                              + ": No such file or directory"},
        {dir.path("folder.png"), "cannot write " + dir.path("folder.png") + ": Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            PictureFile::Write(c.path, 1, 1, pixel);
            ADD_FAILURE() << c.path << " was written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(namesIn(dir.path("")), (std::vector<std::string>{"folder.png", "keep.png"})) << c.path;
    }
    EXPECT_THROW(PictureFile::Write(dir.path("keep.png"), 2, 1, pixel), std::invalid_argument);
    EXPECT_EQ(contents(dir.path("keep.png")), "the picture before");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder.png")));
}

}  // namespace
