#include "ViewerOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

struct ParseCase {
    const char* name;
    Args args;
    Args models;
    std::string image;
    float crease;
    const char* up;
    bool help;
};

TEST(ViewerOptions, CommandLinesThatParse)
{
    const ParseCase cases[] = {
        {"one model", {"a.ply"}, {"a.ply"}, "", 40, "+y", false},
        {"model and image", {"a.ply", "t.png"}, {"a.ply"}, "t.png", 40, "+y", false},
        {"several models and a jpeg", {"a.ply", "b.stl", "c.obj", "t.JPEG"}, {"a.ply", "b.stl", "c.obj"}, "t.JPEG",
         40, "+y", false},
        {"an image alone is a model", {"t.png"}, {"t.png"}, "", 40, "+y", false},
        {"an image not last is a model", {"t.jpg", "a.ply"}, {"t.jpg", "a.ply"}, "", 40, "+y", false},
        {"options before and between", {"--crease", "25", "a.ply", "--up", "-z", "b.ply"}, {"a.ply", "b.ply"}, "",
         25, "-z", false},
        {"values after =", {"--crease=180", "--up=+x", "a.ply"}, {"a.ply"}, "", 180, "+x", false},
        {"crease bounds", {"--crease", "0", "a.ply"}, {"a.ply"}, "", 0, "+y", false},
        {"files after --", {"--", "-odd.ply", "--up"}, {"-odd.ply", "--up"}, "", 40, "+y", false},
        {"a lone dash is a file", {"-"}, {"-"}, "", 40, "+y", false},
        {"help alone", {"--help"}, {}, "", 40, "+y", true},
        {"short help with models", {"a.ply", "-h"}, {"a.ply"}, "", 40, "+y", true},
    };
    for (const ParseCase& c : cases) {
        const ViewerOptions options = ViewerOptions::Parse(c.args);
        EXPECT_EQ(options.models, c.models) << c.name;
        EXPECT_EQ(options.image, c.image) << c.name;
        EXPECT_EQ(options.creaseDegrees, c.crease) << c.name;
        EXPECT_EQ(options.up.Name(), c.up) << c.name;
        EXPECT_EQ(options.help, c.help) << c.name;
    }
}

TEST(ViewerOptions, CommandLinesThatAreRefusedSayWhy)
{
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{}, "no model to show"},
        {{"--up", "+z"}, "no model to show"},
        {{"--wireframe", "a.ply"}, "unknown option --wireframe"},
        {{"-x", "a.ply"}, "unknown option -x"},
        {{"a.ply", "--crease"}, "--crease needs a value"},
        {{"a.ply", "--up"}, "--up needs a value"},
        {{"--crease", "sharp", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"sharp\""},
        {{"--crease", "181", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"181\""},
        {{"--crease", "-1", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"-1\""},
        {{"--crease", "40deg", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"40deg\""},
        {{"--crease", "nan", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"nan\""},
        {{"--crease=", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"\""},
        {{"--up", "up", "a.ply"}, "--up takes +x, -x, +y, -y, +z or -z, not \"up\""},
    };
    for (const auto& c : cases) {
        try {
            ViewerOptions::Parse(c.args);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ViewerOptions, UsageNamesTheGrammarAndEveryOption)
{
    const std::string usage = ViewerOptions::Usage();
    for (const char* text : {"meshview [OPTIONS] MODEL [MODEL...] [IMAGE]", "--crease DEGREES", "--up AXIS",
                             "-h, --help", "--"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace
