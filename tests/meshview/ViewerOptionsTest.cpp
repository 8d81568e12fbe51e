/*
 * Checks how a vector of command-line arguments becomes a ViewerOptions, and with what words a bad
 * one is turned down. Parse is called afresh for each table row, so rows share no state and can be
 * added or moved freely. One table covers file names, crease, up axis and help, another the
 * picture, camera and colour options, and a third expects std::invalid_argument with an exact
 * message. A failed expectation is reported and the loop goes on, except where a check guards the
 * reading of an optional range.
 */
#include "ViewerOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Rows are filled by position, so a field put in the middle shifts the values of every row. A row
// states all the fields even when its arguments touch none of them, which is how the defaults are
// pinned down: {"a.ply"} alone must give crease 40, up "+y" and no help.
struct ParseCase {
    const char* name;
    Args args;
    // The names left once options, their values and the image are taken out, in command-line
    // order. In "a.ply --up -z b.ply" the -z belongs to --up, so the models are a.ply and b.ply.
    Args models;
    // Set only when an image name comes last and a model stands before it: t.png alone is a model,
    // and so is t.jpg followed by a.ply. The ending counts in any letter case, as t.JPEG shows,
    // and the name is kept as typed.
    std::string image;
    // Compared without a tolerance, which works because whole degrees are exact in a float. Both
    // ends of the range, 0 and 180, are accepted here, while -1 and 181 stand in the table of
    // refusals.
    float crease;
    const char* up;
    // Help lifts the need for a model: --help alone parses with an empty list, whereas no
    // arguments at all are refused. Models given beside it are still collected.
    bool help;
};

// After "--" nothing is an option any more: {"--", "-odd.ply", "--up"} gives two models, and --up
// asks for no value. A single "-" is a file name even without that separator.
TEST(ViewerOptions, CommandLinesThatParse)
{
    const ParseCase cases[] = {
        {"one model", {"a.ply"}, {"a.ply"}, "", 40, "+y", false},
        {"model and image", {"a.ply", "t.png"}, {"a.ply"}, "t.png", 40, "+y", false},
        {"several models and a jpeg",
         {"a.ply", "b.stl", "c.obj", "t.JPEG"},
         {"a.ply", "b.stl", "c.obj"},
         "t.JPEG",
         40,
         "+y",
         false},
        {"an image alone is a model", {"t.png"}, {"t.png"}, "", 40, "+y", false},
        {"an image not last is a model", {"t.jpg", "a.ply"}, {"t.jpg", "a.ply"}, "", 40, "+y", false},
        {"options before and between",
         {"--crease", "25", "a.ply", "--up", "-z", "b.ply"},
         {"a.ply", "b.ply"},
         "",
         25,
         "-z",
         false},
        {"values after =", {"--crease=180", "--up=+x", "a.ply"}, {"a.ply"}, "", 180, "+x", false},
        {"crease bounds", {"--crease", "0", "a.ply"}, {"a.ply"}, "", 0, "+y", false},
        {"files after --", {"--", "-odd.ply", "--up"}, {"-odd.ply", "--up"}, "", 40, "+y", false},
        {"a lone dash is a file", {"-"}, {"-"}, "", 40, "+y", false},
        {"help alone", {"--help"}, {}, "", 40, "+y", true},
        {"short help with models", {"a.ply", "-h"}, {"a.ply"}, "", 40, "+y", true},
    };
    for (const ParseCase& c : cases) {
        // Nothing catches an exception here, so a row that Parse wrongly refuses ends the whole
        // test instead of failing one expectation.
        const ViewerOptions options = ViewerOptions::Parse(c.args);
        EXPECT_EQ(options.models, c.models) << c.name;
        EXPECT_EQ(options.image, c.image) << c.name;
        EXPECT_EQ(options.creaseDegrees, c.crease) << c.name;
        EXPECT_EQ(options.up.Name(), c.up) << c.name;
        EXPECT_EQ(options.help, c.help) << c.name;
    }
}

// An option that comes last "needs a value", but "--crease=" has one, the empty text, and is
// refused as a bad angle quoting "". For --output= and --color-by= the empty value has a message
// of its own, because a name is wanted there.
TEST(ViewerOptions, CommandLinesThatAreRefusedSayWhy)
{
    // A new row should break one rule only, since Parse reports a single message and the row would
    // otherwise depend on the order of its checks. That is why the bad sizes come with --output
    // o.png and the bad ranges with --color-by z. The size 2147483648x1 is one beyond the largest
    // 32-bit int and must be refused, not wrapped.
    const struct {
        // A leading dash does not stop an argument from being a value: {"--crease", "-1", "a.ply"}
        // is refused for the angle -1, not for an unknown option or a missing value.
        Args args;
        // Compared as a whole, with the offending value quoted just as it was given, spaces
        // included. A message reworded in the parser has to be reworded here too.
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
        {{"a.ply", "--output"}, "--output needs a value"},
        {{"a.ply", "--output="}, "--output needs a file name"},
        {{"a.ply", "b.ply", "--output", "o.png"}, "--output draws one model, not 2"},
        {{"a.ply", "--size", "800x600"}, "--size goes with --output"},
        {{"a.ply", "--output", "o.png", "--size", "800"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"800\""},
        {{"a.ply", "--output", "o.png", "--size", "0x600"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"0x600\""},
        {{"a.ply", "--output", "o.png", "--size", "-8x6"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"-8x6\""},
        {{"a.ply", "--output", "o.png", "--size", "8x"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"8x\""},
        {{"a.ply", "--output", "o.png", "--size", "8 x6"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"8 x6\""},
        {{"a.ply", "--output", "o.png", "--size", "2147483648x1"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"2147483648x1\""},
        {{"a.ply", "--azimuth", "east"}, "--azimuth takes an angle in degrees, not \"east\""},
        {{"a.ply", "--azimuth", "inf"}, "--azimuth takes an angle in degrees, not \"inf\""},
        {{"a.ply", "--elevation", "1e9"}, "--elevation takes an angle in degrees, not \"1e9\""},
        {{"a.ply", "--elevation", " 5"}, "--elevation takes an angle in degrees, not \" 5\""},
        {{"a.ply", "--zoom", "0"}, "--zoom takes a factor from 0.001 to 1000, not \"0\""},
        {{"a.ply", "--zoom", "-2"}, "--zoom takes a factor from 0.001 to 1000, not \"-2\""},
        {{"a.ply", "--zoom", "nan"}, "--zoom takes a factor from 0.001 to 1000, not \"nan\""},
        {{"a.ply", "--color-by="}, "--color-by needs a property name"},
        {{"a.ply", "--colormap", "magma"}, "--colormap goes with --color-by"},
        {{"a.ply", "--range", "0,1"}, "--range goes with --color-by"},
        {{"a.ply", "--color-by", "z", "--colormap", "jet"}, "--colormap takes viridis, magma or grey, not \"jet\""},
        {{"a.ply", "--color-by", "z", "--range", "1,1"}, "--range takes MIN,MAX with MIN below MAX, not \"1,1\""},
        {{"a.ply", "--color-by", "z", "--range", "5,1"}, "--range takes MIN,MAX with MIN below MAX, not \"5,1\""},
        {{"a.ply", "--color-by", "z", "--range", "1"}, "--range takes MIN,MAX with MIN below MAX, not \"1\""},
        {{"a.ply", "--color-by", "z", "--range", "0,nan"}, "--range takes MIN,MAX with MIN below MAX, not \"0,nan\""},
        {{"a.ply", "--color-by", "z", "--range", "0,1,2"}, "--range takes MIN,MAX with MIN below MAX, not \"0,1,2\""},
        // Decimal numbers only: none of strtod's other forms.
        {{"a.ply", "--zoom", "0x10"}, "--zoom takes a factor from 0.001 to 1000, not \"0x10\""},
        {{"a.ply", "--zoom", "0x1p3"}, "--zoom takes a factor from 0.001 to 1000, not \"0x1p3\""},
        {{"a.ply", "--zoom", "infinity"}, "--zoom takes a factor from 0.001 to 1000, not \"infinity\""},
        {{"a.ply", "--zoom", "."}, "--zoom takes a factor from 0.001 to 1000, not \".\""},
        {{"a.ply", "--zoom", "2e"}, "--zoom takes a factor from 0.001 to 1000, not \"2e\""},
        {{"a.ply", "--zoom", "2e+"}, "--zoom takes a factor from 0.001 to 1000, not \"2e+\""},
        {{"a.ply", "--zoom", "2 "}, "--zoom takes a factor from 0.001 to 1000, not \"2 \""},
        {{"a.ply", "--zoom", "+-2"}, "--zoom takes a factor from 0.001 to 1000, not \"+-2\""},
        {{"a.ply", "--azimuth", "0x5A"}, "--azimuth takes an angle in degrees, not \"0x5A\""},
        {{"a.ply", "--azimuth", "-nan"}, "--azimuth takes an angle in degrees, not \"-nan\""},
        {{"a.ply", "--elevation", "1e999"}, "--elevation takes an angle in degrees, not \"1e999\""},
        {{"a.ply", "--elevation", "-1e999"}, "--elevation takes an angle in degrees, not \"-1e999\""},
        {{"--crease", "0x20", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"0x20\""},
        {{"--crease", " 20", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \" 20\""},
        {{"--crease", "inf", "a.ply"}, "--crease takes an angle from 0 to 180 degrees, not \"inf\""},
        {{"a.ply", "--color-by", "z", "--range", "0x0,0x1"},
         "--range takes MIN,MAX with MIN below MAX, not \"0x0,0x1\""},
        {{"a.ply", "--color-by", "z", "--range", "0,1e999"},
         "--range takes MIN,MAX with MIN below MAX, not \"0,1e999\""},
        {{"a.ply", "--color-by", "z", "--range", "-inf,0"}, "--range takes MIN,MAX with MIN below MAX, not \"-inf,0\""},
        {{"a.ply", "--output", "o.png", "--size", "0x10x0x10"},
         "--size takes WIDTHxHEIGHT in pixels, such as 800x600, not \"0x10x0x10\""},
        {{"a.ply", "--output", "o.jpg"}, "--output writes PNG pictures; the name must end in .png, not \"o.jpg\""},
        {{"a.ply", "--output=picture"}, "--output writes PNG pictures; the name must end in .png, not \"picture\""},
        {{"a.ply", "--output", ".png"}, "--output writes PNG pictures; the name must end in .png, not \".png\""},
        {{"a.ply", "--output", "o.png.tmp"},
         "--output writes PNG pictures; the name must end in .png, not \"o.png.tmp\""},
    };
    for (const auto& c : cases) {
        try {
            ViewerOptions::Parse(c.args);
            // Reached only when Parse returns normally. The rows have no name, so the arguments
            // themselves are printed to tell which one was let through.
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
        } catch (const std::invalid_argument& e) {
            // Both what() and the message are C strings, and comparing them directly would compare
            // addresses. Making one a std::string compares the characters.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ViewerOptions, UsageNamesTheGrammarAndEveryOption)
{
    const std::string usage = ViewerOptions::Usage();
    // Looks for pieces of the text, so the layout and the explanations may change freely while
    // these spellings may not.
    for (const char* text :
         {"meshview [OPTIONS] MODEL [MODEL...] [IMAGE]", "--crease DEGREES", "--up AXIS", "-h, --help", "--"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

// The large picture row also proves that a texture is not counted as a model: with "a.ply t.png"
// --output is accepted, although it refuses two models.
TEST(ViewerOptions, PictureCameraAndColourOptions)
{
    const struct {
        const char* name;
        Args args;
        // Empty when no picture is asked for. The ending is judged without regard to case, so
        // O.PNG passes and keeps its capitals, while o.png.tmp is refused because .png must come
        // last.
        std::string output;
        // These are 800 by 600 whenever --size is absent, even in rows with no --output. One pixel
        // each way is accepted, and a zero is not.
        int width, height;
        // Compared exactly, so the rows use values that a float holds without rounding: "25E-1" is
        // 2.5, "+.5" is 0.5 and "-7." is -7.
        float azimuth, elevation, zoom;
        std::string colorBy;
        // Rows without --color-by expect Viridis as well, so the map alone does not show that
        // colouring was asked for.
        ColorMap::Kind map;
        // Tells whether --range was given. When false, low and high are not looked at and their
        // zeros are mere fillers.
        bool ranged;
        // The value is split at its comma and each half read as a decimal number: "-1.5,2e3" gives
        // -1.5 and 2000. Low must lie strictly below high, so "1,1" is refused.
        double low, high;
    } cases[] = {
        {"defaults", {"a.ply"}, "", 800, 600, 0, 0, 1, "", ColorMap::Kind::Viridis, false, 0, 0},
        {"picture",
         {"a.ply", "--output", "o.png"},
         "o.png",
         800,
         600,
         0,
         0,
         1,
         "",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"picture of a size",
         {"--output=o.png", "--size=1x1", "a.ply"},
         "o.png",
         1,
         1,
         0,
         0,
         1,
         "",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"picture named in capitals",
         {"a.ply", "--output", "O.PNG"},
         "O.PNG",
         800,
         600,
         0,
         0,
         1,
         "",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"large picture with a texture",
         {"a.ply", "t.png", "--output", "o.png", "--size", "16384x20"},
         "o.png",
         16384,
         20,
         0,
         0,
         1,
         "",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"camera",
         {"--azimuth", "-45.5", "--elevation=30", "--zoom", "2.5", "a.ply"},
         "",
         800,
         600,
         -45.5f,
         30,
         2.5f,
         "",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"colour by",
         {"a.ply", "--color-by", "intensity"},
         "",
         800,
         600,
         0,
         0,
         1,
         "intensity",
         ColorMap::Kind::Viridis,
         false,
         0,
         0},
        {"colour map and range",
         {"a.ply", "--color-by=z", "--colormap", "grey", "--range", "-1.5,2e3"},
         "",
         800,
         600,
         0,
         0,
         1,
         "z",
         ColorMap::Kind::Grey,
         true,
         -1.5,
         2000},
        {"decimal forms",
         {"a.ply", "--azimuth", "+.5", "--elevation", "-7.", "--zoom", "25E-1", "--color-by", "z", "--range",
          "-1e+2,1E2"},
         "",
         800,
         600,
         0.5f,
         -7,
         2.5f,
         "z",
         ColorMap::Kind::Viridis,
         true,
         -100,
         100},
    };
    for (const auto& c : cases) {
        const ViewerOptions options = ViewerOptions::Parse(c.args);
        EXPECT_EQ(options.output, c.output) << c.name;
        EXPECT_EQ(options.width, c.width) << c.name;
        EXPECT_EQ(options.height, c.height) << c.name;
        EXPECT_EQ(options.azimuthDegrees, c.azimuth) << c.name;
        EXPECT_EQ(options.elevationDegrees, c.elevation) << c.name;
        EXPECT_EQ(options.zoom, c.zoom) << c.name;
        EXPECT_EQ(options.colorBy, c.colorBy) << c.name;
        EXPECT_EQ(options.colorMap, c.map) << c.name;
        // ASSERT leaves the test on a mismatch, because the lines below would otherwise read
        // through an empty optional.
        ASSERT_EQ(options.range.has_value(), c.ranged) << c.name;
        if (c.ranged) {
            EXPECT_EQ(options.range->first, c.low) << c.name;
            EXPECT_EQ(options.range->second, c.high) << c.name;
        }
    }
}

}  // namespace
