/*
 * Checks what reading an OBJ file gives: an error naming the line, a model with warnings, or a
 * model without any. Texts are put together in memory, written by ObjFiles into a folder of their
 * own together with any material libraries and images, and read back through ObjReader::Read.
 * Tables of cases cover broken and merely faulty files; the later tests look at welding, colours,
 * points, lines, polygon cutting and material groups in detail. Since material names are resolved
 * to files, libraries and images must be written before the OBJ that names them is read.
 */
#include "ObjMaterialFiles.h"
#include "ObjReader.h"
#include "BlockLineReader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<float>;
using Indices = std::vector<std::uint32_t>;

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Files of one test in a folder of their own; names may hold subfolders.
class ObjFiles {
public:
    // Returns the path written to. A second write to the same name replaces the first, which the
    // case loops use to reuse one file name.
    std::string write(const std::string& name, const std::string& text) const
    {
        // Creates the missing folders of a name such as "lib/images/grain.png"; folders that exist
        // already are no error.
        std::filesystem::create_directories(std::filesystem::path(m_dir.path(name)).parent_path());
        return m_dir.write(name, text);
    }
    std::string path(const std::string& name) const { return m_dir.path(name); }
    // The text becomes model.obj at the top of the folder, so the library names in it are looked
    // up from there.
    Model read(const std::string& text) const { return ObjReader::Read(write("model.obj", text)); }

private:
    TempDir m_dir;
};

// ASCII text as UTF-16, little-endian, after its byte order mark.
std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    // Each ASCII letter is followed by a zero byte: "v" becomes 76 00. Dropping the first two
    // bytes of the result gives the same text without its mark.
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

// An empty result means the file was read without a runtime_error. The tables expect non-empty
// parts of messages, so a file wrongly accepted fails its case.
std::string ReadError(const std::string& path)
{
    try {
        ObjReader::Read(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// True if one warning contains part. An empty part is contained in every warning, so it cannot
// stand for "no warnings"; callers check that separately.
bool AnyWarningHas(const Model& model, const std::string& part)
{
    return std::any_of(model.warnings.begin(), model.warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

// A text that must be refused. Two tests share this type, one for structure and one for numbers.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* message;  // a part of the error's message
};

TEST(ObjReader, MalformedFilesFailWithAMessageThatNamesTheProblem)
{
    std::string garbage;
    // Because 251 is prime, 251 consecutive steps give all the values 0 to 250, so the garbage
    // holds NULs, line breaks, letters and high bytes. It is the same on each run.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 251);
    const BrokenCase cases[] = {
        {"empty", "", "no vertices"},
        {"faces without vertices", "f 1 2 3\n", "Line 1: the face corner '1' refers to vertex 1, but 0 come before"},
        {"index 0", kTriangle + "f 0 1 2\n", "Line 4: the face corner '0' has index 0"},
        {"index beyond the vertices", kTriangle + "f 1 2 9\n", "refers to vertex 9, but 3 come before this line"},
        {"quad beyond the vertices", kTriangle + "f 1 2 3 9\n", "vertex 9, but 3"},
        {"pentagon beyond the vertices", kTriangle + "v 1 1 0\nf 1 2 3 4 -9\n", "before the first"},
        {"relative index before the first vertex", kTriangle + "f -1 -2 -4\n", "before the first"},
        {"normal beyond the normals", kTriangle + "vn 0 0 1\nf 1//1 2//1 3//2\n", "normal 2, but 1 come before"},
        {"relative texture coordinate before the first", kTriangle + "vt 0 0\nf 1/1 2/1 3/-3\n", "before the first"},
        {"relative texture coordinate one too far back", kTriangle + "vt 0 0\nf 1/-2 2/-2 3/-2\n",
         "refers to a texture coordinate before the first"},
        {"relative normal one too far back", kTriangle + "vn 0 0 1\nf 1//-2 2//-2 3//-2\n",
         "refers to a normal before the first"},
        {"texture coordinate beyond", kTriangle + "vt 0 0\nf 1/2 2/1 3/1\n", "texture coordinate 2, but 1 come"},
        {"point beyond the vertices", kTriangle + "p 1 5\n", "Line 4: the point corner '5' refers to vertex 5"},
        {"point index 0", kTriangle + "p 0\n", "Line 4"},
        {"line beyond the vertices", kTriangle + "l 1 4\n", "the line corner '4' refers to vertex 4"},
        {"indices of 2^32 and more do not wrap", kTriangle + "f 4294967297 4294967298 4294967299\n",
         "refers to vertex 4294967297"},
        {"index of many digits", kTriangle + "f 1 2 " + std::string(400, '9') + "\n", "refers to vertex 999"},
        {"fractional indices", kTriangle + "f 1.9 2.5 3e0\n", "'1.9' is not a corner of a face"},
        {"indices with letters", kTriangle + "f 1abc 2xyz 3\n", "'1abc' is not a corner"},
        {"three slashes", kTriangle + "vt 0 0\nvn 0 0 1\nf 1/1/1/1 2 3\n", "'1/1/1/1' is not a corner"},
        {"overlong line", kTriangle + "# " + std::string(BlockLineReader::kMaxLineBytes, 'x') + "\n" + "f 1 2 3\n",
         "Line 4: Line longer than"},
        {"a vertex of two numbers (a truncated file)", kTriangle + "f 1 2 3\nv 1 1",
         "Line 5: a vertex (v) has 2 numbers"},
        {"a vertex of five numbers", "v 1 2 3 4 5\n", "has 5 numbers"},
        {"a vertex of seven numbers", "v 1 2 3 4 5 6 7\n", "more than 6 numbers"},
        {"a normal of two numbers", kTriangle + "vn 0 1\n", "a normal (vn) has 2 numbers"},
        {"a texture coordinate without numbers", kTriangle + "vt\n", "has no numbers"},
        {"a face spread over a continued line, wrong", kTriangle + "f 1 2 \\\n3 x\n", "Line 4: 'x' is not a corner"},
        {"an error after a continued line names its line", kTriangle + "f 1 2 \\\n3\nv 1 a 0\n", "Line 6:"},
        {"UTF-16 text", Utf16("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"),
         "The file is UTF-16 text; an OBJ file must be ASCII or UTF-8"},
        {"UTF-16 text without a byte order mark", Utf16("v 0 0 0\n").substr(2),
         "The file is UTF-16 text; an OBJ file must be ASCII or UTF-8"},
    };
    ObjFiles files;
    for (const BrokenCase& c : cases) {
        const std::string error = ReadError(files.write("broken.obj", c.text));
        // Looks for the part anywhere in the message, so the path or other detail around it may
        // change without breaking the case.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": \"" << error << "\"";
    }
    // Which error the garbage gives is left open; it must be a runtime_error and not a crash or an
    // accepted model.
    EXPECT_NE(ReadError(files.write("garbage.obj", garbage)), "");
    EXPECT_NE(ReadError(files.path("missing.obj")).find("cannot open"), std::string::npos);
    // Writing a file inside creates the folder, whose own path is then read as if it were an OBJ
    // file.
    files.write("folder/inside.obj", kTriangle);
    EXPECT_NE(ReadError(files.path("folder")).find("folder"), std::string::npos);
}

// Numbers are read as the PLY reader reads them: a word that is no number,
// or one beyond the float range, is an error naming its line and word, never
// a value made up.
TEST(ObjReader, NumbersThatAreNoFloatAreErrorsNamingTheLine)
{
    // The largest float is about 3.4e38, so 1e39 is just beyond it. The exponent 2147483648 is one
    // more than a 32-bit int holds and must be reported as out of range too, not wrap to a small
    // or negative exponent.
    const BrokenCase cases[] = {
        {"letters", "v abc 0 0\n", "Line 1: 'abc' is not a number"},
        {"hexadecimal", "v 0 0 0\nv 0x10 0 0\n", "Line 2: '0x10' is not a number"},
        {"decimal comma", "v 1,5 0 0\n", "'1,5' is not a number"},
        {"dangling exponent", "v 0 1 1e\n", "'1e' is not a number"},
        {"beyond the float range", "v 0 0 1e39\n", "the value '1e39' is beyond the range of a float"},
        {"an exponent beyond int", "v 0 0 1e2147483648\n", "'1e2147483648' is beyond the range of a float"},
        {"a normal beyond the float range", kTriangle + "vn 0 -1e39 0\n", "Line 4: the value '-1e39' is beyond"},
        {"a texture coordinate that is no number", kTriangle + "vt 0.5 half\n", "'half' is not a number"},
        {"a colour that is no number", "v 0 0 0 1 0 zero\n", "'zero' is not a number"},
    };
    ObjFiles files;
    for (const BrokenCase& c : cases) {
        const std::string error = ReadError(files.write("numbers.obj", c.text));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": \"" << error << "\"";
    }
    // What printf writes for values that are no finite number is read as
    // such; an underflow is zero.
    const Model model = files.read("v nan -inf 0e999\nv 1 INF 1e-50\nv 0 1 NaN\nf 1 2 3\n");
    // Coordinate a of vertex v is positions[3 * v + a], so index 4 is the second vertex's y and
    // index 8 the third one's z. 0e999 is zero whatever its exponent, and 1e-50 lies below the
    // smallest float, so both give 0.
    EXPECT_TRUE(std::isnan(model.positions[0]));
    EXPECT_EQ(model.positions[1], -INFINITY);
    EXPECT_EQ(model.positions[2], 0.0f);
    EXPECT_EQ(model.positions[4], INFINITY);
    EXPECT_EQ(model.positions[5], 0.0f);
    EXPECT_TRUE(std::isnan(model.positions[8]));
}

// A text that must load, with the counts expected after passing over what cannot be used.
struct LenientCase {
    const char* name;
    std::string text;
    std::size_t vertices;
    std::size_t triangles;
    const char* warning;  // a part of one warning; empty: none at all
};

// Files that real programs write, with their small faults, read as far as
// they go.
TEST(ObjReader, FaultyButReadableFilesLoadWithAWarning)
{
    ObjFiles files;
    // Exists so that the "empty material library" case finds a file: one without content gives no
    // warning, whereas a missing one does.
    files.write("empty.mtl", "");
    // Passed-over parts leave the rest intact: "f 1 2" is dropped and the face after it kept.
    // Leading zeros do not change an index, so "0000000000001 002 -0001" is 1 2 3. /dev/zero has
    // no end and must be turned down before it is read; /proc/self/mem looks like a regular file,
    // but reading it from its start fails.
    const LenientCase cases[] = {
        {"a face of two corners", kTriangle + "f 1 2\nf 1 2 3\n", 3, 1,
         "1 face has fewer than three corners and is passed over"},
        {"only faces of one and two corners", kTriangle + "f 1\nf 1 2\nf 2 3\n", 3, 0,
         "3 faces have fewer than three corners"},
        {"line elements", kTriangle + "l 1 2 3\nf 1 2 3\n", 3, 1, ""},
        {"a line of one point", kTriangle + "l 1\nf 1 2 3\n", 3, 1, "1 line element has a single point"},
        {"statements of no OBJ keyword", kTriangle + "t crease 8192/8192/8192 1 2\nf 1 2 3\nzz\n", 3, 1,
         "2 statements of no OBJ keyword passed over (the first: 't' on line 4)"},
        {"curves and surfaces", kTriangle + "cstype bspline\ndeg 3\ncurv 0 1 1 2 3\nend\nf 1 2 3\n", 3, 1,
         "4 curve and surface statements are not read"},
        {"groups, objects, smoothing", "o thing\ng a b\ns 1\n" + kTriangle + "s off\nmg 1\nf 1 2 3\n", 3, 1, ""},
        {"material library missing", "mtllib nowhere.mtl\nusemtl red\n" + kTriangle + "f 1 2 3\n", 3, 1,
         "nowhere.mtl: cannot open"},
        {"repeated unknown materials", Repeat("usemtl red\n", 3) + kTriangle + "f 1 2 3\n", 3, 1,
         "no material library declares the material red; its faces have no material"},
        {"material library is a device", "mtllib /dev/zero\n" + kTriangle + "f 1 2 3\n", 3, 1, "not a regular file"},
        {"material library that cannot be read", "mtllib /proc/self/mem\n" + kTriangle + "f 1 2 3\n", 3, 1,
         "/proc/self/mem: cannot be read"},
        {"empty material library line", "mtllib\nmtllib   \n" + kTriangle + "f 1 2 3\n", 3, 1,
         "an mtllib line names no material library"},
        {"empty material library", "mtllib empty.mtl\n" + kTriangle + "f 1 2 3\n", 3, 1, ""},
        {"material library escaping upwards", "mtllib ../../../../../../../../etc/hostname\n" + kTriangle + "f 1 2 3\n",
         3, 1, ""},
        {"some corners without normal", kTriangle + "vn 0 0 1\nf 1//1 2//1 3\n", 3, 1, "1 of 3 corners have no normal"},
        {"windows line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, 1, ""},
        {"old mac line ends", "v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r", 3, 1, ""},
        {"byte order mark", "\xEF\xBB\xBF" + kTriangle + "f 1 2 3\n", 3, 1, ""},
        {"byte order mark before a library", "\xEF\xBB\xBFmtllib nowhere.mtl\n" + kTriangle + "f 1 2 3\n", 3, 1,
         "nowhere.mtl: cannot open"},
        {"continued lines", "v 0 0 \\\n0\nv 1 0 0\nv 0 1 0\nf 1 \\\n 2 \\\r\n3\n", 3, 1, ""},
        {"a continued last line", kTriangle + "f 1 2 3 \\", 3, 1, ""},
        {"comments after statements", "v 0 0 0 # origin\nv 1 0 0\t#x\nv 0 1 0\nf 1 2 3 # the face\n# f 3 2 1\n", 3, 1,
         ""},
        {"a polygon whose edges cross", "v 0 0 0\nv 2 2 0\nv 2 0 0\nv 0 1 0\nf 1 2 3 4\n", 4, 2,
         "1 polygon is not simple (edges cross) and cut as fans"},
        {"comments against numbers", "v 0 0 0#origin\nv 1 0 0\nv 0 1 0\nf 1 2 3#face\n", 3, 1, ""},
        {"a comment line ending in a backslash", "# C:\\models\\\n" + kTriangle + "f 1 2 3\n", 3, 1, ""},
        {"a backslash with blanks after it", kTriangle + "f 1 2 \\  \t\n3\n", 3, 1, ""},
        {"indices with leading zeros", kTriangle + "f 0000000000001 002 -0001\n", 3, 1, ""},
        {"a polygon of more corners than ears are searched in",
         [] {
             std::string text;
             const int corners = 70000;
             // Neighbouring corners are about 2 * pi / 70000 = 0.00009 apart, well above the six
             // decimals that to_string writes, so no two of them fall together.
             for (int i = 0; i < corners; ++i)
                 text += "v " + std::to_string(std::cos(2 * M_PI * i / corners)) + " "
                         + std::to_string(std::sin(2 * M_PI * i / corners)) + " 0\n";
             text += "f";
             // All the corners stand on one line of about 409,000 bytes, which must stay within
             // BlockLineReader::kMaxLineBytes. The polygon still gives corners - 2 = 69998
             // triangles.
             for (int i = 1; i <= corners; ++i)
                 text += " " + std::to_string(i);
             return text + "\n";
         }(),
         70000, 69998, "1 polygon has too many corners to cut exactly"},
        {"a material that no face uses", kTriangle + "usemtl red\np 1\n", 1, 0, "declares the material red"},
        {"w and texture w", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nvt 0.5 0.5 0\nvt 1\nf 1/1 2/2 3/1\n", 3, 1, ""},
    };
    for (const LenientCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        // The model is declared outside the macro because its statement has a scope of its own. An
        // exception ends the test here, as the counts below would mean nothing.
        ASSERT_NO_THROW(model = ObjReader::Read(files.write("lenient.obj", c.text)));
        EXPECT_EQ(model.vertexCount, c.vertices);
        EXPECT_EQ(model.TriangleCount(), c.triangles);
        // An empty expectation is strict, so an additional harmless warning fails the case.
        // Otherwise one matching warning is enough and others may stand beside it.
        if (std::string(c.warning).empty())
            EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
        else
            EXPECT_TRUE(AnyWarningHas(model, c.warning)) << ::testing::PrintToString(model.warnings);
    }
}

// A file of lone carriage returns has no line feed at all: it is read
// however far it runs past the bound of one line.
TEST(ObjReader, OldMacLineEndsBeyondTheLineBound)
{
    // "v 0 0 0\r" is 8 bytes, so this many lines take more than kMaxLineBytes together. A reader
    // that waited for a line feed would see one overlong line.
    const std::size_t lines = BlockLineReader::kMaxLineBytes / 8 + 1;
    // The second ending turns the last carriage return into a CR LF, the file's single line feed,
    // at its very end.
    for (const char* end : {"", "\n"}) {
        SCOPED_TRACE(std::string("ending in ") + (*end ? "a line feed" : "a carriage return"));
        const Model model = ObjFiles().read(Repeat("v 0 0 0\r", lines - 1) + "v 1 2 3\r" + end);
        // Without faces each vertex becomes a point, and points at the same place are not merged,
        // so the count equals the lines.
        EXPECT_EQ(model.vertexCount, lines);
        // The last vertex differs from the others, which shows that the end of the file was read
        // whole. The outer parentheses keep the commas within the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(Floats(model.positions.end() - 3, model.positions.end()), (Floats{1, 2, 3}));
    }
}

// A library is looked for once: a file naming missing ones over and over
// gets a warning for each of the first few, not one per name.
TEST(ObjReader, MaterialLibrariesAreTriedOnceAndOnlySoMany)
{
    ObjFiles files;
    files.write("found.mtl", "newmtl red\nKd 1 0 0\n");
    std::string names;
    // These 5000 different names all go on one mtllib line, so the limit has to count libraries
    // and not lines.
    for (int i = 0; i < 5000; ++i)
        names += " missing" + std::to_string(i) + ".mtl";
    const std::string text = Repeat("mtllib found.mtl\n", 3) + Repeat("mtllib gone.mtl\n", 5000) + "mtllib" + names
                             + "\nusemtl red\n" + kTriangle + "f 1 2 3\n";
    const Model model = files.read(text);
    ASSERT_EQ(model.groups.size(), 1u);
    // Index 1 is green, which is 0 in found.mtl's "Kd 1 0 0". The library named first is therefore
    // used in spite of the missing ones after it.
    EXPECT_EQ(model.groups[0].diffuse[1], 0.0f);
    // At most one warning for each library tried, and one more saying that the rest are not
    // opened.
    EXPECT_LE(model.warnings.size(), ObjMaterialFiles::kMaxLibraries + 1) << model.warnings.size();
    EXPECT_TRUE(AnyWarningHas(model, "gone.mtl: cannot open"));
    EXPECT_TRUE(AnyWarningHas(model, "more than 100 material libraries; the others are not opened"));
}

// A new unknown material on every line is one warning that names a few.
TEST(ObjReader, UnknownMaterialsAreOneWarningThatNamesAFew)
{
    // Only the last of these materials is in force at the face, yet all 20000 are counted: five
    // are named and 20000 - 5 = 19995 make up the rest.
    std::string uses;
    for (int i = 0; i < 20000; ++i)
        uses += "usemtl m" + std::to_string(i) + "\n";
    const Model model = ObjFiles().read(uses + kTriangle + "f 1 2 3\n");
    EXPECT_EQ(model.TriangleCount(), 1u);
    EXPECT_EQ(model.warnings, std::vector<std::string>{"no material library declares the materials m0, m1, m2, m3, "
                                                       "m4 and 19995 more; their faces have no material"});
}

// Names as exporters write them: several per line, with spaces, with
// Windows folder separators; the first declaration of a name is the one.
TEST(ObjReader, MaterialLibraryNamesAndMaterialsAsExportersWriteThem)
{
    ObjFiles files;
    // Both the library's name and the material's contain a space, so the rest of the line after
    // the keyword has to be tried as a single name.
    files.write("my parts.mtl", "newmtl dark red\nKd 0.5 0 0\nnewmtl blue\nKd 0 0 1\n");
    // Its lines mix CR LF and LF. The second blue is white and would show up in the expected
    // colours if it replaced the one from my parts.mtl.
    files.write("more.mtl", "newmtl green\r\nKd 0 1 0\r\nnewmtl blue\nKd 1 1 1\n");
    // A comment may follow a name or touch a number. One Kd number stands for all three parts: 0.5
    // gives 0.5 0.5 0.5. Options before an image name take differing numbers of values, and in the
    // last material none at all, so the name "my image.png" begins at the first word that belongs
    // to no option.
    files.write(
        "lib/sub.mtl",
        "\xEF\xBB\xBFnewmtl grey # shade\nKd 0.5# grey\n\tmap_Kd   -o 0.1 0.2 -bm 1 -clamp on   my image.png  \n"
        "newmtl bare options\nmap_Kd -clamp -o my image.png\n");
    // One byte that is no image will do: the reader looks for the file but does not decode it.
    files.write("lib/my image.png", "x");
    const std::string faces = "usemtl dark red\nf 1 2 3\nusemtl blue\nf 1 2 3\nusemtl green\nf 1 2 3\n"
                              "usemtl grey\nf 1 2 3\nusemtl bare options\nf 1 2 3\n";
    const Model model = files.read("mtllib my parts.mtl\nmtllib more.mtl lib\\sub.mtl\n" + kTriangle + faces);
    EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
    ASSERT_EQ(model.groups.size(), 5u);
    // The image is found from the folder of the library that names it, lib, and not from the
    // folder of the OBJ file.
    EXPECT_EQ(model.groups[4].texture, files.path("lib") + "/my image.png");
    // Colours for the first four groups. The fifth material sets no Kd, so only its texture is
    // compared.
    const float expected[4][3] = {{0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.5f, 0.5f, 0.5f}};
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(model.groups[g].hasMaterial);
        EXPECT_EQ((Floats(model.groups[g].diffuse, model.groups[g].diffuse + 3)),
                  (Floats(expected[g], expected[g] + 3)));
    }
    EXPECT_EQ(model.groups[3].texture, files.path("lib") + "/my image.png");
}

TEST(ObjReader, BadColoursAndImagesOfMaterialsAreWarnings)
{
    ObjFiles files;
    // Unlike a bad number in the OBJ itself, none of these faults stops the reading; the material
    // falls back to a usable colour or to no image.
    files.write("m.mtl",
                "newmtl huge\nKd 1e39 0.5 -2\nnewmtl nan\nKd nan 0 0\nnewmtl words\nKd red\nnewmtl two\nKd 0.5 0.2\n"
                "newmtl device\nmap_Kd /dev/zero\nnewmtl gone\nmap_Kd nowhere.png\n");
    const Model model = files.read("mtllib m.mtl\n" + kTriangle
                                   + "usemtl huge\nf 1 2 3\nusemtl nan\nf 1 2 3\nusemtl words\nf 1 2 3\n"
                                     "usemtl device\nf 1 2 3\nusemtl gone\nf 1 2 3\nusemtl two\nf 1 2 3\n");
    ASSERT_EQ(model.groups.size(), 6u);
    // Each part is brought into 0 to 1 by itself: 1e39 becomes 1, 0.5 stays and -2 becomes 0. NaN
    // has no nearest bound and becomes 0 in the next group.
    EXPECT_EQ((Floats(model.groups[0].diffuse, model.groups[0].diffuse + 3)), (Floats{1, 0.5f, 0}));
    EXPECT_EQ((Floats(model.groups[1].diffuse, model.groups[1].diffuse + 3)), (Floats{0, 0, 0}));
    // Words in place of numbers leave nothing to clamp, so the whole colour is white.
    EXPECT_EQ((Floats(model.groups[2].diffuse, model.groups[2].diffuse + 3)), (Floats{1, 1, 1}));
    EXPECT_TRUE(model.groups[3].texture.empty());
    // The whole list is compared, so order counts: the missing images come first, then the
    // colours, both in the order the library declares the materials.
    EXPECT_EQ(model.warnings,
              (std::vector<std::string>{
                  "material device: the image /dev/zero is not a regular file; the material is untextured",
                  "material gone: no image file " + files.path("nowhere.png") + "; the material is untextured",
                  "material huge: a Kd colour lies outside 0 to 1 or is no number; clamped",
                  "material nan: a Kd colour lies outside 0 to 1 or is no number; clamped",
                  "material words: Kd is not one or three numbers; white is used",
                  "material two: Kd is not one or three numbers; white is used"}));
}

// Point elements repeated at every change of material once cost gigabytes;
// now they are what the file says and no more.
TEST(ObjReader, PointsAndMaterialChangesStayTheSizeOfTheFile)
{
    ObjFiles files;
    files.write("ab.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n");
    std::string text = "mtllib ab.mtl\n";
    for (int i = 0; i < 20000; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    text += "p";
    // All 20000 points belong to one element on one line, before the first usemtl.
    for (int i = 1; i <= 20000; ++i)
        text += " " + std::to_string(i);
    text += "\n";
    // Repeating the element at each of these changes would give 20000 * 4000 = 80 million points.
    for (int i = 0; i < 4000; ++i)
        text += std::string("usemtl ") + (i % 2 ? "a" : "b") + "\n";
    const Model model = files.read(text);
    EXPECT_TRUE(model.IsPointCloud());
    EXPECT_EQ(model.vertexCount, 20000u);
    // Groups divide triangles, so materials without a face leave none behind.
    EXPECT_TRUE(model.groups.empty());
}

// The eight corners of a unit cube, its six face normals and quads.
const std::string kCubeCorners = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";
// In the same order as kCubeQuads, so quad i uses normal i + 1. The first, "1 4 3 2", lies at z =
// 0 and has the normal 0 0 -1.
const std::string kCubeNormals = "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n";
// Corners count from 1 and turn counter-clockwise seen from outside, so the winding agrees with
// the normals.
const char* const kCubeQuads[6] = {"1 4 3 2", "5 6 7 8", "1 2 6 5", "4 8 7 3", "1 5 8 4", "2 3 7 6"};

std::string CubeWithNormals()
{
    std::string text = kCubeCorners + kCubeNormals;
    for (int face = 0; face < 6; ++face) {
        text += "f";
        std::string corner;
        // The added space ends the last corner as the others are ended; without it the fourth
        // corner would be lost. "1 4 3 2" becomes "f 1//1 4//1 3//1 2//1".
        for (char c : std::string(kCubeQuads[face]) + " ")
            if (c == ' ') {
                text += " " + corner + "//" + std::to_string(face + 1);
                corner.clear();
            } else
                corner += c;
        text += "\n";
    }
    return text;
}

TEST(ObjReader, CornersAreWeldedByTheirPositionNormalAndTextureCoordinate)
{
    ObjFiles files;
    const Model withNormals = files.read(CubeWithNormals());
    EXPECT_EQ(withNormals.TriangleCount(), 12u);
    // Three faces with different normals meet at each of the 8 corners, so 8 * 3 = 24 vertices
    // stay apart, though the positions repeat.
    EXPECT_EQ(withNormals.vertexCount, 24u) << "each corner once per face normal";
    ASSERT_EQ(withNormals.normals.size(), 3 * withNormals.vertexCount);
    ASSERT_EQ(withNormals.positions.size(), 3 * withNormals.vertexCount);
    // Every triangle's corners carry its face's normal.
    for (std::size_t t = 0; t < withNormals.TriangleCount(); ++t) {
        // Points at the three vertex indices of triangle t. The other two corners are compared
        // with the first, which shows that no vertex was shared across an edge of the cube.
        const std::uint32_t* corner = &withNormals.triangles[3 * t];
        for (int k = 1; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(withNormals.normals[3 * corner[k] + axis], withNormals.normals[3 * corner[0] + axis]);
    }

    // The same cube without normals: nothing distinguishes its faces at a corner any more, so the
    // vertices fall back to 8.
    std::string positionsOnly = kCubeCorners;
    for (const char* quad : kCubeQuads)
        positionsOnly += std::string("f ") + quad + "\n";
    const Model shared = files.read(positionsOnly);
    EXPECT_EQ(shared.vertexCount, 8u) << "shared corners stay shared";
    EXPECT_EQ(shared.TriangleCount(), 12u);
    EXPECT_FALSE(shared.HasNormals());
    EXPECT_TRUE(shared.groups.empty());
    EXPECT_STREQ(shared.FormatName(), "obj");
}

TEST(ObjReader, RelativeIndicesTextureCoordinatesAndPolygons)
{
    ObjFiles files;
    // A pentagon after a triangle, by relative indices, with texture
    // coordinates on some corners only.
    const Model model = files.read(kTriangle + "vt 0.25 0.75\nf -3/1 -2/1 -1\n"
                                   + "v 2 0 0\nv 3 0 0\nv 3 1 0\nv 2.5 2 0\nv 2 1 0\nf -5 -4 -3 -2 -1\n");
    // Relative indices count back from the vertices read so far. -3 -2 -1 in the first face are 1
    // 2 3; after five more vertices, -5 to -1 are 4 to 8. The pentagon gives 5 - 2 = 3 triangles.
    EXPECT_EQ(model.TriangleCount(), 1u + 3u);
    EXPECT_EQ(model.vertexCount, 8u);
    ASSERT_EQ(model.texCoords.size(), 2 * model.vertexCount);
    // The third corner names no texture coordinate and gets 0 0, which keeps two floats for every
    // vertex.
    EXPECT_EQ(Floats(model.texCoords.begin(), model.texCoords.begin() + 6), (Floats{0.25f, 0.75f, 0.25f, 0.75f, 0, 0}));
    EXPECT_EQ(model.AttributeList(), "positions texcoords");
    for (std::uint32_t index : model.triangles)
        EXPECT_LT(index, model.vertexCount);
}

TEST(ObjReader, VertexColoursWhenEveryVertexHasOne)
{
    ObjFiles files;
    const Model coloured = files.read("v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 0.5\nf 1 2 3\n");
    // The file gives three colour parts and the model keeps four; the added alpha of 1 does not
    // count as the file having alpha.
    EXPECT_EQ(coloured.colors, (Floats{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0.5f, 1}));
    EXPECT_FALSE(coloured.hasAlpha);

    // The second vertex has no colour, so the colours of the other two are dropped as well instead
    // of one being made up.
    const Model partly = files.read("v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0 0 0 0.5\nf 1 2 3\n");
    EXPECT_FALSE(partly.HasColors());
}

TEST(ObjReader, PointElementsOrBareVerticesMakeAPointCloud)
{
    ObjFiles files;
    // With no face, line or point element in the file, all four vertices become points.
    const Model bare = files.read("v 0 0 0 1 1 0\nv 1 0 0 1 1 0\nv 0 1 0 1 1 0\nv 5 5 5 1 1 0\n");
    EXPECT_TRUE(bare.IsPointCloud());
    EXPECT_EQ(bare.vertexCount, 4u);
    EXPECT_EQ(bare.positions[9], 5.0f);
    // Four vertices with four floats of colour.
    EXPECT_EQ(bare.colors.size(), 16u);

    // Once point elements name vertices, the others are left out. Here -1 is vertex 4 again, which
    // the line before has already named, so two points remain and not three.
    const Model points = files.read(kTriangle + "v 7 7 7\np 2 4\np -1\n");
    EXPECT_TRUE(points.IsPointCloud());
    EXPECT_EQ(points.positions, (Floats{1, 0, 0, 7, 7, 7}));
}

// Half the length of the cross product of two edges, so it does not depend on the winding and is 0
// for a triangle whose corners lie on a line.
double TriangleArea(const Model& model, std::size_t t)
{
    // Doubles, so that the float positions are subtracted and multiplied without further rounding
    // to float.
    double p[3][3];
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis)
            p[k][axis] = model.positions[3 * model.triangles[3 * t + k] + axis];
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

// Concave polygons are cut into corners - 2 triangles that have the
// polygon's area, whichever way they turn and wherever they lie.
TEST(ObjReader, ConcavePolygonsAreTriangulatedExactly)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t triangles;
        double area;
    };
    // A square of 3 by 3 with a notch 1 wide and 2 high cut from its top: 9 - 2 = 7. Cutting it as
    // a fan from one corner would cover part of the notch.
    const std::string u = "v 0 0 0\nv 3 0 0\nv 3 3 0\nv 2 3 0\nv 2 1 0\nv 1 1 0\nv 1 3 0\nv 0 3 0\n";
    std::string star;
    // Sixteen corners, alternately at radius 1 and 0.4, in the plane y = 7 around x = 100, z =
    // -50. The polygon thus has to be cut in a plane other than xy.
    for (int i = 0; i < 16; ++i) {
        const double r = i % 2 ? 0.4 : 1.0, a = M_PI * i / 8;
        star += "v " + std::to_string(100 + r * std::cos(a)) + " 7 " + std::to_string(-50 + r * std::sin(a)) + "\n";
    }
    // The clockwise U runs through the same corners backwards, -1 being the eighth vertex. The
    // star is 16 triangles about its centre, each 0.5 * 1 * 0.4 * sin(pi / 8), about 1.22 in all,
    // but is cut into 16 - 2 = 14.
    const Case cases[] = {
        {"U, counter-clockwise", u + "f 1 2 3 4 5 6 7 8\n", 6, 7.0},
        {"U, clockwise, by relative indices", u + "f -1 -2 -3 -4 -5 -6 -7 -8\n", 6, 7.0},
        {"8-point star away from the origin", star + "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", 14,
         8 * 2 * 0.5 * 1.0 * 0.4 * std::sin(M_PI / 8)},
    };
    ObjFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model model = files.read(c.text);
        ASSERT_EQ(model.TriangleCount(), c.triangles);
        // The areas are unsigned, so triangles that overlap or reach outside the polygon make the
        // sum too large instead of cancelling out.
        double area = 0;
        for (std::size_t t = 0; t < model.TriangleCount(); ++t)
            area += TriangleArea(model, t);
        // Leaves room for rounding: near 100, neighbouring floats are about 0.000008 apart.
        EXPECT_NEAR(area, c.area, 1e-4);
        EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
    }
}

// Line elements are kept as segments between consecutive points, welded
// with the faces' corners.
TEST(ObjReader, LineElementsAreKeptAsSegments)
{
    ObjFiles files;
    // "l 1 2 -1" gives the segments 1-2 and 2-4. "l 3/1" has a single point and so no segment, and
    // its texture coordinate must not make another vertex out of corner 3.
    const Model withFace = files.read(kTriangle + "v 5 5 5\nvt 0 0\nf 1 2 3\nl 1 2 -1\nl 3/1\n");
    EXPECT_EQ(withFace.TriangleCount(), 1u);
    EXPECT_EQ(withFace.LineCount(), 2u);
    ASSERT_EQ(withFace.vertexCount, 4u);
    // Pairs of vertex indices counted from 0. The middle point stands in both segments, and the
    // first three vertices are shared with the face.
    EXPECT_EQ(withFace.lines, (Indices{0, 1, 1, 3}));
    EXPECT_EQ(Floats(withFace.positions.begin() + 9, withFace.positions.end()), (Floats{5, 5, 5}));

    // No triangles, so this counts as a point cloud in spite of its line. Only the two vertices
    // named are kept, and 4 and 2 become 0 and 1.
    const Model linesOnly = files.read(kTriangle + "v 5 5 5\nl 4 2\n");
    EXPECT_TRUE(linesOnly.IsPointCloud());
    EXPECT_EQ(linesOnly.vertexCount, 2u);
    EXPECT_EQ(linesOnly.lines, (Indices{0, 1}));
}

// Two materials of a library in a subfolder, the faces of each interleaved
// with the other's and with faces without a material.
TEST(ObjReader, MaterialsBecomeGroupsOfConsecutiveTriangles)
{
    ObjFiles files;
    // The third material names an image that does not exist. It must keep its own group and colour
    // and lose nothing but the texture.
    files.write("lib/parts.mtl", "newmtl red\nKd 1 0 0\n\nnewmtl wood\nKd 0.5 0.25 2\n"
                                 "map_Kd -s 1 1 1 -clamp on images\\grain.png\n"
                                 "newmtl lost\nKd 0 0 1\nmap_Kd no_such.png\n");
    // The content does not matter as long as the file exists. The library writes its name with a
    // backslash, which has to become a folder separator.
    files.write("lib/images/grain.png", "not decoded by the reader");
    const Model model = files.read("mtllib lib/parts.mtl\n" + kCubeCorners
                                   + "f 1 2 3\nusemtl wood\nf 1 3 4\nusemtl red\nf 5 6 7\nusemtl wood\nf 5 7 8\n"
                                     "usemtl lost\nf 1 2 6\nusemtl unknown\nf 2 3 7\n");
    ASSERT_EQ(model.TriangleCount(), 6u);
    // Six triangles in four groups: two without a material, then red, wood and lost with one, two
    // and one. The groups begin at 0, 2, 3 and 5.
    ASSERT_EQ(model.groups.size(), 4u);
    // Without a material first, then in the library's order.
    const MaterialGroup& none = model.groups[0];
    EXPECT_FALSE(none.hasMaterial);
    EXPECT_EQ(none.firstTriangle, 0u);
    // Joins two faces from opposite ends of the file: the first one, before any usemtl, and the
    // last one, whose material is in no library.
    EXPECT_EQ(none.triangleCount, 2u);
    const MaterialGroup& red = model.groups[1];
    EXPECT_TRUE(red.hasMaterial);
    EXPECT_EQ(red.firstTriangle, 2u);
    EXPECT_EQ(red.triangleCount, 1u);
    EXPECT_EQ((Floats{red.diffuse[0], red.diffuse[1], red.diffuse[2]}), (Floats{1, 0, 0}));
    EXPECT_TRUE(red.texture.empty());
    const MaterialGroup& wood = model.groups[2];
    EXPECT_EQ(wood.firstTriangle, 3u);
    EXPECT_EQ(wood.triangleCount, 2u);
    EXPECT_EQ((Floats{wood.diffuse[0], wood.diffuse[1], wood.diffuse[2]}), (Floats{0.5f, 0.25f, 1}))
        << "colours are clamped to [0, 1]";
    // Built from the library's folder, lib, with the options before the image name skipped.
    EXPECT_EQ(wood.texture, files.path("lib") + "/images/grain.png");
    const MaterialGroup& lost = model.groups[3];
    EXPECT_EQ(lost.firstTriangle, 5u);
    EXPECT_TRUE(lost.texture.empty());
    EXPECT_TRUE(AnyWarningHas(model, "material lost: no image file")) << ::testing::PrintToString(model.warnings);
    EXPECT_TRUE(AnyWarningHas(model, "unknown")) << ::testing::PrintToString(model.warnings);
    // The groups keep the file's triangles: wood's first is 1 3 4.
    EXPECT_EQ(
        Floats(model.positions.begin() + 3 * model.triangles[9], model.positions.begin() + 3 * model.triangles[9] + 3),
        (Floats{0, 0, 0}));
    // Triangle 3 takes the entries 9 to 11 of triangles. Entry 9 is its first corner, file vertex
    // 1, and entry 11 its third, file vertex 4 at 0 1 0.
    EXPECT_EQ(Floats(model.positions.begin() + 3 * model.triangles[11],
                     model.positions.begin() + 3 * model.triangles[11] + 3),
              (Floats{0, 1, 0}));
}

}  // namespace

// Faces whose materials are all missing are one group without a material,
// so that the file's texture coordinates pick up no image of the viewer's;
// a file that names no material has no groups.
TEST(ObjReader, FacesOfMissingMaterialsAreOneGroupWithoutMaterial)
{
    ObjFiles files;
    // The corners carry texture coordinates on purpose: without them, a wrongly applied image
    // would make no difference.
    const std::string quad = kCubeCorners + "vt 0 0\nvt 1 0\nvt 1 1\n";
    // A library that cannot be opened and no library at all must end alike.
    const std::string cases[] = {"mtllib nowhere.mtl\nusemtl red\n", "usemtl red\n"};
    for (const std::string& materials : cases) {
        SCOPED_TRACE(materials);
        const Model model = files.read(materials + quad + "f 1/1 2/2 3/3\nf 1/1 3/3 4/2\n");
        EXPECT_TRUE(model.HasTexCoords());
        ASSERT_EQ(model.groups.size(), 1u);
        EXPECT_FALSE(model.groups[0].hasMaterial);
        EXPECT_EQ(model.groups[0].firstTriangle, 0u);
        EXPECT_EQ(model.groups[0].triangleCount, 2u);
        EXPECT_TRUE(model.groups[0].texture.empty());
    }
    // Without a usemtl line there is not even the group without a material, which is how the two
    // situations can be told apart.
    EXPECT_TRUE(files.read(quad + "f 1/1 2/2 3/3\n").groups.empty());
}
