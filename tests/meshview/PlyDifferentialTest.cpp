/*
 * Runs PLY texts, sound and broken, through pairs of readers and expects them to agree. The
 * comparisons in PlyDifferential return an empty string for agreement, so a test never states what
 * a text should read as, only that both sides treat it alike. Whole files, the arrays of the
 * general reader and the splitting into lines are compared separately, on short handwritten texts,
 * on generated grids and on stored files.
 */
#include "PlyDifferential.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Promises three vertices of eight numbers and one face, so a complete file needs three such lines
// and a face line after it.
const std::string kHeader8 =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\nproperty float s\nproperty float t\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n";

// Ends with a line feed, so that a face line can be appended directly.
const std::string kTriangle8 = "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n";

// A grid written the way gen_ply writes its files, with the first 3, 6 or
// 8 of x y z nx ny nz s t.
std::string Grid(int columns, int rows, int properties = 8)
{
    static const char* const kNames[] = {"x", "y", "z", "nx", "ny", "nz", "s", "t"};
    std::ostringstream text;
    text << "ply\nformat ascii 1.0\nelement vertex " << columns * rows << "\n";
    for (int p = 0; p < properties; ++p)
        text << "property float " << kNames[p] << "\n";
    // Two triangles for each cell: a grid of 7 by 5 has 35 vertices and 2 * 6 * 4 = 48 triangles.
    text << "element face " << 2 * (columns - 1) * (rows - 1)
         << "\nproperty list uchar int vertex_indices\nend_header\n";
    char line[160];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // All eight values are printed and then taken apart again into words, of which the
            // first few are kept. A grid with 3 properties thus has the very same text for x, y
            // and z as one with 8.
            std::snprintf(line, sizeof line, "%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f", c * 0.37 - 5.0, r * -1.3e-3,
                          c * r * 1e4, -0.5, 0.25, 1.0, c / 7.0, r / 3.0);
            std::istringstream values(line);
            for (int p = 0; p < properties; ++p) {
                std::string value;
                values >> value;
                text << (p ? " " : "") << value;
            }
            text << "\n";
        }
    // The loops stop one short of the last row and column, so a single row or column gives no
    // faces.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // The vertex at the cell's first corner. With 7 columns, row 1 and column 2 give 9,
            // and the cell becomes the triangles 9 16 10 and 10 16 17.
            const int a = r * columns + c;
            text << "3 " << a << " " << a + columns << " " << a + 1 << "\n3 " << a + 1 << " " << a + columns << " "
                 << a + columns + 1 << "\n";
        }
    return text.str();
}

TEST(PlyDifferential, WholeFilesReadTheSameAsWithTheStreamReader)
{
    // The texts vary line ends, a missing last line feed, numbers beyond a float or not numbers at
    // all, indices outside the three vertices, data that ends too soon and headers that break off
    // or come in an unusual order.
    const std::string files[] = {
        kHeader8 + kTriangle8 + "3 0 1 2\n",
        kHeader8 + kTriangle8 + "3 0 1 2",
        kHeader8 + "0 0 0 0 0 1 0 0\r\n1 0 0 0 0 1 1 0\r\n0 1 0 0 0 1 0 1\r\n3 0 1 2\r\n",
        kHeader8 + "+1 -1 1e39 2 3 4 5 6\n1e 1 1 1 1 1 1 1\ninf nan 0x10 1,5 .5 5. -0 1e-50\n3 2 1 0\n",
        kHeader8 + kTriangle8 + "3 0 1 3\n",
        kHeader8 + kTriangle8 + "3 -1 1 2\n",
        kHeader8 + kTriangle8 + "4 0 1 2 0\n",
        kHeader8 + kTriangle8 + "+3 00 1.9 2\n",
        kHeader8 + kTriangle8,
        kHeader8 + "0 0 0\n",
        kHeader8,
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n1 2 3\n",
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x",
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y",
        "ply\nformat ascii 1.0\nelement face 1\nelement vertex 3\nproperty x\nend_header\n0\n0\n0\n3 0 1 2\n",
        "ply\nformat ascii 1.0\nelement vertex -1\nproperty x\nelement face 0\nend_header\n1\n",
        "ply\nformat ascii 1.0\nelement vertex 1e3\nelement face 0x1\nend_header\n1\n2\n",
        "ply\nformat ascii 1.0\nelement vertex  +2\r\nelement face  1\r\nend_header\r\n1\r\n2\r\n3 0 1 1\r\n",
        "ply\r\nformat ascii 1.0\r\n",
        "ply\nformat ascii 1.0 \n",
        "ply",
        "",
        Grid(7, 5),
        Grid(40, 30),
    };
    for (const std::string& text : files)
        EXPECT_EQ(PlyDifferential::CompareFiles(text), "") << "\"" << Escaped(text.substr(0, 400)) << "\"";
}

// Inside the subset that Mesh reads, the general reader gives the same
// arrays, whatever the numbers look like.
TEST(PlyDifferential, GeneralReaderGivesTheMeshReadersArrays)
{
    // Every text here is complete and its numbers fit a float: 1e38 lies below the largest, about
    // 3.4e38, where the list above has 1e39.
    const std::string files[] = {
        kHeader8 + kTriangle8 + "3 0 1 2\n",
        kHeader8 + kTriangle8 + "3 0 1 2",
        kHeader8 + "+1 -1 1e38 2 3 4 5 6\n.5 5. -0 1e-50 00012 1E-3 -7e+2 0.1\n0 0 0 0 0 0 0 0\n3 2 1 0\n",
        Grid(7, 5, 3),
        Grid(7, 5, 6),
        Grid(40, 30, 8),
    };
    for (const std::string& text : files)
        EXPECT_EQ(PlyDifferential::CompareWithGeneralReader(text), "") << "\"" << Escaped(text.substr(0, 400)) << "\"";
}

// Block boundaries anywhere: inside lines, at line feeds, with lines longer
// than a block.
TEST(PlyDifferential, LineSplittingMatchesGetlineForEveryBlockSize)
{
    // The text with zero bytes is given its length of 16, since otherwise the string would end at
    // the first zero.
    const std::string texts[] = {
        "",
        "\n",
        "\n\n",
        "a",
        "a\n",
        "a\nb",
        "a\r\nb\r\n",
        "\r",
        "abc\n\ndef\n\n\nlast without feed",
        std::string(100, 'x') + "\n" + std::string(3, 'y'),
        std::string("with\0zero\nbytes\0", 16),
        Grid(3, 2),
    };
    // Size 1 puts a boundary after every byte, while 1 << 20 takes each text in one block. At size
    // 7 the line of 100 letters spans 15 blocks.
    for (const std::string& text : texts)
        for (std::size_t blockSize : {1, 2, 3, 4, 5, 7, 8, 16, 64, 1 << 20})
            EXPECT_EQ(PlyDifferential::CompareLineSplitting(text, blockSize), "");
}

// Files that once read differently or crashed, kept as found.
TEST(PlyDifferential, FoundCasesReadTheSame)
{
    const std::filesystem::path folder = std::filesystem::path(CORVALE_TEST_DATA) / "ply_regressions";
    // Iterating over a missing folder would throw, so that is caught here with a plain failure.
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(PlyDifferential::CompareFiles(text), "") << entry.path();
        for (std::size_t blockSize : {1, 3, 64})
            EXPECT_EQ(PlyDifferential::CompareLineSplitting(text, blockSize), "") << entry.path();
    }
}

}  // namespace
