/*
 * Feeds PLY texts, built in memory by PlySample from records of doubles, to PlyReader::Read and
 * checks the Model or the runtime_error that comes back. Expected models are written out by hand,
 * or read from a binary sample holding the same values as an ASCII one, and compared bit for bit
 * by ExpectSameModel. LoadText reads through a string stream, while LoadError can also read
 * through a PipeBuffer, since a source of unknown size takes other checks than a file. Malformed
 * inputs are one parameterised suite whose texts are made by altering a few good samples, so a
 * change to those samples moves the line numbers in the expected messages. The last tests before
 * the strips open real paths: a FIFO, a device, a missing file and a folder.
 */
#include "PipeBuffer.h"
#include "PlyReader.h"
#include "PlySample.h"
#include "PlyScalarType.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Floats = std::vector<float>;
using Indices = std::vector<std::uint32_t>;
using Records = std::vector<std::vector<double>>;

// The tests compare these by content as well as passing them on: ascii and binary_big_endian are
// tested for by name and the remaining one is taken as little endian, so a fourth entry would need
// its own branch there.
const char* const kFormats[] = {"ascii", "binary_little_endian", "binary_big_endian"};

// keep names the vertex property whose values the tests then look for in model.scalars, as doubles
// and one per vertex. An exception passes straight through to the test; where an error is
// expected, LoadError is the helper to use.
Model LoadText(const std::string& text, const std::string& keep = std::string())
{
    std::istringstream file(text);
    return PlyReader::Read(file, keep);
}

// The message of the runtime_error that loading text throws; empty without one.
std::string LoadError(const std::string& text, bool asPipe)
{
    // Both sources are built over the same text, and asPipe merely picks which of them is read.
    // That lets one case be run both ways without being written twice.
    PipeBuffer pipe(text);
    std::istringstream file(text);
    std::istream pipeStream(&pipe);
    try {
        // The model is thrown away, as the message is what counts here. Another exception type
        // than runtime_error is not caught below, so it reaches gtest and fails the test instead
        // of passing for an ordinary refusal.
        PlyReader::Read(asPipe ? pipeStream : file);
    } catch (const std::runtime_error& e) {
        // The text is copied into the returned string, which is needed because the exception, and
        // what() with it, is gone once the handler ends.
        return e.what();
    }
    return "";
}

PlySampleProperty Scalar(const std::string& type, const std::string& name) { return {type, name, ""}; }
// The arguments follow the order of a PLY header line, \"property list uchar int vertex_indices\",
// whereas the struct wants the item type first and the count type last. So List(\"uchar\",
// \"int\", \"vertex_indices\") becomes {\"int\", \"vertex_indices\", \"uchar\"}.
PlySampleProperty List(const std::string& countType, const std::string& type, const std::string& name)
{
    return {type, name, countType};
}

// Built at start-up, as are the sample texts further down that use it. Within one source file such
// objects are initialised in the order they are defined, so this one has to stay above them.
const std::vector<PlySampleProperty> kXyz = {Scalar("float", "x"), Scalar("float", "y"), Scalar("float", "z")};
// The default list of TriangleWith. Its name and types also appear literally in the header lines
// that the failure cases search for and alter, such as \"list uchar\" and \"uchar int vertex\", so
// changing it here breaks those replacements.
const PlySampleProperty kIndices = List("uchar", "int", "vertex_indices");

// A triangle's corners, as vertex records of x y z.
const Records kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A face record spells out its own list count before the corners: {3, 0, 1, 2} is one triangle and
// {4, 0, 1, 2, 3} a quad. Nothing here checks the count or the indices, which is how the failure
// cases get a face of two corners or an index of 3 beside three vertices.
PlySample TriangleWith(const Records& faces, const PlySampleProperty& list = kIndices)
{
    return PlySample({{"vertex", kXyz, kTriangle}, {"face", {list}, faces}});
}

// The positions in the model's own coordinates, as floats.
Floats OwnPositions(const Model& model)
{
    // Double positions may be stored relative to model.origin, so the raw array would differ
    // between a float and a double file of the same shape. Going through Coordinate makes the two
    // comparable; narrowing to float then matches the precision in which the expectations are
    // written.
    Floats own;
    for (std::size_t i = 0; i < model.positions.size(); ++i)
        own.push_back(static_cast<float>(model.Coordinate(i)));
    return own;
}

// Same bits, so that 0 and -0 or two NaNs are told apart.
void ExpectSameModel(const Model& actual, const Model& expected, const std::string& what)
{
    // Compared are the counts, the triangles and the four float arrays as they are stored. Origin,
    // scalars, format and warnings are not looked at, so a test that depends on one of these has
    // to check it itself.
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.vertexCount, expected.vertexCount);
    EXPECT_EQ(actual.hasAlpha, expected.hasAlpha);
    EXPECT_EQ(actual.triangles, expected.triangles);
    // Pointers to the arrays let one loop treat the four alike without copying them. A further
    // float attribute of Model would need its own pair here, or a difference in it would go
    // unnoticed.
    const std::pair<const Floats*, const Floats*> arrays[] = {{&actual.positions, &expected.positions},
                                                              {&actual.normals, &expected.normals},
                                                              {&actual.texCoords, &expected.texCoords},
                                                              {&actual.colors, &expected.colors}};
    for (const auto& [a, b] : arrays) {
        // memcmp below reads as many bytes as the first array has, so with unequal sizes it could
        // run past the end of the second. The ASSERT leaves this helper at that point; the calling
        // test goes on.
        ASSERT_EQ(a->size(), b->size());
        // An empty vector may hand out a null pointer, which memcmp must not be given even for a
        // length of zero. Hence the test for empty before the call.
        EXPECT_TRUE(a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(float)) == 0);
    }
}

// Every attribute, colours as bytes, mixed faces, in each format.
TEST(PlyReader, EveryFormatGivesTheSameArraysBitForBit)
{
    // Five vertices, so that the last face can be a pentagon using each of them. The last normal
    // begins with -0.0, whose sign has to survive the way through ASCII as well, because the
    // comparison is by bits.
    const PlySample sample({
        {"vertex",
         {Scalar("float", "x"), Scalar("float", "y"), Scalar("float", "z"), Scalar("float", "nx"),
          Scalar("float", "ny"), Scalar("float", "nz"), Scalar("float", "u"), Scalar("float", "v"),
          Scalar("uchar", "red"), Scalar("uchar", "green"), Scalar("uchar", "blue"), Scalar("uchar", "alpha")},
         {{0, 0, 0, 0, 0, 1, 0, 0, 255, 0, 0, 255},
          {1, 0, 0, 0, 0, 1, 1, 0, 0, 255, 0, 128},
          {1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 255, 0},
          {0, 1, -0.5, 0, 0, -1, 0, 1, 51, 102, 153, 204},
          {0.5, 1.5, 0.25, -0.0, 1, 0, 0.5, 0.75, 1, 2, 3, 4}}},
        {"face", {kIndices}, {{3, 0, 1, 2}, {4, 0, 1, 2, 3}, {5, 0, 1, 2, 3, 4}}},
    });
    // Written out by hand, not read from one of the formats, so that an error common to the three
    // formats still shows.
    Model expected;
    expected.vertexCount = 5;
    expected.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -0.5f, 0.5f, 1.5f, 0.25f};
    expected.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, -1, -0.0f, 1, 0};
    expected.texCoords = {0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.75f};
    // A byte b becomes b / 255.0f. The quotients are left as float divisions instead of rounded
    // decimals, because the comparison is by bits and a decimal that is off in the last place
    // would fail: 128 gives 128 / 255.0f, not 0.5.
    expected.colors = {1,
                       0,
                       0,
                       1,
                       0,
                       1,
                       0,
                       128 / 255.0f,
                       0,
                       0,
                       1,
                       0,
                       51 / 255.0f,
                       102 / 255.0f,
                       153 / 255.0f,
                       204 / 255.0f,
                       1 / 255.0f,
                       2 / 255.0f,
                       3 / 255.0f,
                       4 / 255.0f};
    // Set because the vertices have an alpha property. Its value does not matter for this: one
    // vertex has alpha 255, another 0.
    expected.hasAlpha = true;
    // The quad and the pentagon as fans around their first corner.
    expected.triangles = {0, 1, 2, 0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3, 0, 3, 4};
    for (const char* format : kFormats) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            const Model model = LoadText(sample.Text(format, lineEnd));
            // lineEnd[1] is the terminating zero for \"\\n\" and '\\n' for \"\\r\\n\", so it tells
            // the two apart for the label.
            ExpectSameModel(model, expected, std::string(format) + (lineEnd[1] ? " CRLF" : " LF"));
            // format is a plain char pointer, and setting it against a std::string compares the
            // characters. Comparing it with a bare literal would compare addresses.
            EXPECT_EQ(model.format, format == std::string("ascii")               ? Model::Format::Ascii
                                    : format == std::string("binary_big_endian") ? Model::Format::BinaryBigEndian
                                                                                 : Model::Format::BinaryLittleEndian);
        }
    }
}

// NaN and infinities as printf writes them, in any case, in float and
// double properties: an ASCII file gives what a binary file of the same
// values gives, NaN positions included; integers still refuse them.
TEST(PlyReader, AsciiNonFiniteValuesAreReadAsBinaryOnesAre)
{
    const double inf = HUGE_VAL;
    const double nan = std::nan("");
    // The odd values stand in float and in double columns, in positions, normals and the kept
    // scalar. Record 1, for instance, has a NaN y, a negative NaN as ny and an infinite quality.
    // There are no infinite positions, since the reader refuses those.
    const PlySample sample(
        {{"vertex",
          {Scalar("float", "x"), Scalar("float", "y"), Scalar("double", "z"), Scalar("float", "nx"),
           Scalar("double", "ny"), Scalar("float", "nz"), Scalar("double", "quality")},
          {{0, 0, 0, nan, inf, -inf, nan}, {1, nan, 0, 0, -nan, 1, inf}, {0, 1, nan, inf, 0, nan, -inf}}}});
    const std::string binary = sample.Text("binary_little_endian");
    // The binary file holds the bit patterns themselves, so no text parsing is involved, and it
    // can serve as the measure for the ASCII spellings.
    const Model expected = LoadText(binary, "quality");
    const std::string ascii = sample.Text("ascii");
    // The checks on the NaN's sign mean something only if the sample writer puts the sign into the
    // text. Should it ever stop doing so, the test ends here instead of passing without having
    // tested it.
    ASSERT_NE(ascii.find("-nan"), std::string::npos);
    // The spellings that printf's %f, %F, %e, %E, %g and %G write, and the
    // one strtod reads.
    const struct {
        const char* nan;
        const char* inf;
    } spellings[] = {{"nan", "inf"}, {"NAN", "INF"}, {"NaN", "Infinity"}, {"+nan", "+inf"}};
    for (const auto& spelling : spellings) {
        std::string text = ascii;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"nan", spelling.nan},
                                       std::pair<std::string, std::string>{"inf", spelling.inf}}) {
            // The search begins at end_header, so that no header line can be altered by the
            // replacement.
            for (std::size_t at = text.find(from, text.find("end_header")); at != std::string::npos;) {
                // "-nan" stays negative: "+" only where there is no sign.
                const std::string word = text[at - 1] == '-' && to[0] == '+' ? to.substr(1) : to;
                text.replace(at, from.size(), word);
                // Going on behind the inserted word is what ends the loop: the first spelling
                // replaces \"nan\" by \"nan\", and a search from the same place would find it
                // again for ever.
                at = text.find(from, at + word.size());
            }
        }
        const Model model = LoadText(text, "quality");
        ExpectSameModel(model, expected, spelling.nan);
        // The next three lines index the array, so its size has to be certain first.
        ASSERT_EQ(model.scalars.size(), 3u);
        // A NaN is equal to nothing, itself included, so EXPECT_EQ would fail on the right answer.
        EXPECT_TRUE(std::isnan(model.scalars[0])) << spelling.nan;
        EXPECT_EQ(model.scalars[1], inf) << spelling.inf;
        EXPECT_EQ(model.scalars[2], -inf) << spelling.inf;
    }
    // These look at the binary model itself; otherwise the two could agree on something wrong.
    // Index 4 is the y of vertex 1 (1 * 3 + 1) and index 8 the z of vertex 2 (2 * 3 + 2). Normal 4
    // is the ny of vertex 1, the negative NaN.
    EXPECT_TRUE(std::isnan(expected.positions[4]));
    EXPECT_TRUE(std::isnan(expected.Coordinate(8)));
    EXPECT_TRUE(std::signbit(expected.normals[4]));
}

// Records whose values leave the plain way of reading anywhere, first,
// inside or last, give what the same values in binary give: the record is
// read again, whole, by the checked way.
TEST(PlyReader, AsciiRecordsOfAnySpellingReadAsBinaryOnes)
{
    // The first record is plain. The others each bring in something else: exponents, plus signs,
    // leading zeros, a long fraction, tabs and double spaces, non-finite words, a bare \".5\" and
    // a CR before the LF. 16777217 is 2^24 + 1, which no float holds; it has to round to 16777216
    // just as the binary sample's value does.
    const std::vector<std::string> vertices = {
        "0.5 1.5 -2.25 255 0 7 0.125",       "1e-3 1.5 -2.25 255 0 7 0.125",  "0.5 +1.5 -2.25 0255 0 7 0.125",
        "0.5 1.5 0.12345678901 255 0 7 nan", "0.5\t1.5  -2.25 255 +0 7 -inf", "16777217 1.5 -2.25 255 0 7 1E2",
        "-0 -0.0 0 000000000000255 0 7 .5",  "0.5 1.5 -2.25 255 0 7 0.125\r",
    };
    // The same for list records: a sign or zeros before an index or before the count itself, a CR
    // at the end, and one quad among the triangles. The largest index, 7, is the last of the eight
    // vertices.
    const std::vector<std::string> faces = {"3 0 1 2",   "3 +0 1 2",  "3 0 1 0000000002",
                                            "4 0 1 2 3", "3 7 6 5\r", "03 1 2 3"};
    // The order must match the columns of the strings above: x, y, z, three colour bytes and
    // quality. The lambda below picks the parser by these column numbers.
    const std::vector<PlySampleProperty> properties = {kXyz[0],
                                                       kXyz[1],
                                                       kXyz[2],
                                                       Scalar("uchar", "red"),
                                                       Scalar("uchar", "green"),
                                                       Scalar("uchar", "blue"),
                                                       Scalar("float", "quality")};
    // The values as the binary file holds them: floats as strtof reads them.
    const auto values = [&](const std::string& record, bool floats) {
        // Extraction from the stream splits at white space, CR included, so tabs, double spaces
        // and the trailing \"\\r\" vanish here.
        std::istringstream words(record);
        std::vector<double> row;
        // row.size() is the column of the word about to be added. Vertex columns 3 to 5 are bytes
        // and go through strtoll in base 10, so that \"0255\" is 255 and not octal; the rest go
        // through strtof, which rounds once, where parsing a double and then narrowing it could
        // round twice. Face records pass floats as false and are read as integers throughout.
        for (std::string word; words >> word;)
            row.push_back(floats && row.size() != 3 && row.size() != 4 && row.size() != 5
                              ? double(std::strtof(word.c_str(), nullptr))
                              : double(std::strtoll(word.c_str(), nullptr, 10)));
        return row;
    };
    Records vertexRecords, faceRecords;
    for (const std::string& record : vertices)
        vertexRecords.push_back(values(record, true));
    for (const std::string& record : faces)
        faceRecords.push_back(values(record, false));
    const PlySample sample({{"vertex", properties, vertexRecords}, {"face", {kIndices}, faceRecords}});
    const Model expected = LoadText(sample.Text("binary_little_endian"), "quality");

    std::string ascii = sample.Text("ascii");
    // \"end_header\\n\" is 11 characters long, so the cut falls just behind it. The header, with
    // its element counts, is kept from the sample, and the tidy body is replaced by the strings
    // exactly as spelled above.
    ascii = ascii.substr(0, ascii.find("end_header\n") + 11);
    // Vertices go before faces because the header declares the elements in that order.
    for (const std::vector<std::string>* records : {&vertices, &faces})
        for (const std::string& record : *records)
            ascii += record + "\n";
    const Model model = LoadText(ascii, "quality");
    ExpectSameModel(model, expected, "ascii");
    ASSERT_EQ(model.scalars.size(), expected.scalars.size());
    // One quality is a NaN, which comparing the vectors with == would report as different. The
    // size check above keeps memcmp within both arrays.
    EXPECT_EQ(std::memcmp(model.scalars.data(), expected.scalars.data(), model.scalars.size() * sizeof(double)), 0);
    // Five faces of three corners give one triangle each and the quad gives two, which makes
    // seven.
    EXPECT_EQ(model.TriangleCount(), 7u);
}

// A pipe that hands out at most chunk bytes a read, so that the text read
// so far ends anywhere in a record.
class TricklingBuffer : public PipeBuffer {
public:
    // chunk has to be at least 1, as with 0 a read would hand out nothing and the text could never
    // be finished.
    TricklingBuffer(const std::string& text, std::streamsize chunk) : PipeBuffer(text), m_chunk(chunk) {}

protected:
    // A read that returns less than it was asked for usually means the end of a stream. Here it
    // happens in the middle of the text, so a reader that took it for the end would lose the rest.
    std::streamsize xsgetn(char* to, std::streamsize count) override
    {
        return PipeBuffer::xsgetn(to, std::min(count, m_chunk));
    }

private:
    std::streamsize m_chunk;
};

// Plain records whose text arrives in pieces of any size, read as they
// come, give what the same values in binary give.
TEST(PlyReader, AsciiRecordsInPiecesReadAsBinaryOnes)
{
    // The vertices form a grid of 20 columns and 15 rows, with i % 20 as the column and i / 20 as
    // the row. The body text and the records are built side by side, and must describe the same
    // values line by line.
    Records vertices, faces;
    std::string body;
    char text[120];
    for (std::size_t i = 0; i < 300; ++i) {
        // In the first row z is 0 * -0.007, which is -0, and it is printed as \"-0.000\". The sign
        // of zero is thereby part of what the pieces have to preserve.
        const double x = double(i % 20) * 0.013, z = double(i / 20) * -0.007;
        // i % 256 keeps the byte column within uchar. These lines end in CR LF and the face lines
        // further down in LF alone, so a piece can also end between the two characters.
        std::snprintf(text, sizeof text, "%.3f %.6f %.3f 0.5 -0.25 %zu %zu\r\n", x, x * z, z, i % 256, i * 211);
        body += text;
        // The values are parsed back from the printed text and not taken from x and z, because
        // printing has rounded them to three or six decimals. The first five columns are floats
        // and go through strtof; the byte and the id are small integers that stod gives exactly.
        std::istringstream words(text);
        std::vector<double> row;
        for (std::string word; words >> word;)
            row.push_back(row.size() < 5 ? double(std::strtof(word.c_str(), nullptr)) : std::stod(word));
        vertices.push_back(row);
    }
    // Each triangle takes a grid point, its right neighbour and the point below it. The last i is
    // 278, whose largest index, 298, is still below 300, and the loop yields 140 triangles.
    for (std::size_t i = 0; i + 21 < 300; i += 2) {
        std::snprintf(text, sizeof text, "3 %zu %zu %zu\n", i, i + 1, i + 20);
        body += text;
        faces.push_back({3, double(i), double(i + 1), double(i + 20)});
    }
    // nx and ny without nz make no normal, and red without green and blue makes no colour, so
    // these columns have to be read past. Only the position and the kept id come out of a record.
    const PlySample sample({{"vertex",
                             {kXyz[0], kXyz[1], kXyz[2], Scalar("float", "nx"), Scalar("float", "ny"),
                              Scalar("uchar", "red"), Scalar("int", "id")},
                             vertices},
                            {"face", {kIndices}, faces}});
    const Model expected = LoadText(sample.Text("binary_little_endian"), "id");
    std::string ascii = sample.Text("ascii");
    ascii = ascii.substr(0, ascii.find("end_header\n") + 11) + body;
    // The small sizes are mostly odd, so the cuts wander through numbers, blanks and line ends
    // from record to record. The last size is larger than the whole text and so cuts nothing
    // short.
    for (std::streamsize chunk : {1, 2, 3, 5, 7, 13, 29, 64, 1 << 20}) {
        // A new buffer for each size, since the text in a pipe can be read through just once.
        TricklingBuffer pipe(ascii, chunk);
        std::istream pipeStream(&pipe);
        const Model model = PlyReader::Read(pipeStream, "id");
        ExpectSameModel(model, expected, "pieces of " + std::to_string(chunk));
        // The ids are whole numbers without a NaN among them, so a plain comparison will do here.
        EXPECT_EQ(model.scalars, expected.scalars) << chunk;
    }
}

// One row of the type table: the number put into the file, and what it must turn into in two
// roles. The expectations are floats because the model keeps positions and colours in that type.
struct ScalarCase {
    const char* type;
    double value;
    float position;  // the value as x
    float color;     // the value as red
};

// Each type by both its names: positions keep the value, integer colours
// are divided by the type's largest value (negative ones end at 0, as a
// signed normalised colour does in GL), and a colour component that is kept
// as the further scalar is kept as the file has it, sign and all.
TEST(PlyReader, EveryScalarTypeInEveryFormat)
{
    // Traced for a few rows: uint8 51 as a colour is 51 / 255 = 0.2, and uint16 13107 is 13107 /
    // 65535 = 0.2 as well. char -128 would be negative and ends at 0. A float colour of -1.5 is
    // neither divided nor clamped. The int -2147483647 is rounded as a position, because a float
    // has 24 significant bits.
    const ScalarCase cases[] = {
        {"char", -128, -128, 0},
        {"int8", 127, 127, 1},
        {"uchar", 255, 255, 1},
        {"uint8", 51, 51, 0.2f},
        {"short", -32768, -32768, 0},
        {"int16", 32767, 32767, 1},
        {"ushort", 65535, 65535, 1},
        {"uint16", 13107, 13107, 0.2f},
        {"int", -2147483647, -2147483647.0f, 0},
        {"int32", 2147483647, 2147483647.0f, 1},
        {"uint", 4294967295.0, 4294967295.0f, 1},
        {"uint32", 65536, 65536, 65536 / 4294967295.0f},
        {"float", -1.5, -1.5f, -1.5f},
        {"float32", 0.25, 0.25f, 0.25f},
        {"double", 0.1, 0.1f, 0.1f},
        {"float64", 1e30, 1e30f, 1e30f},
    };
    for (const ScalarCase& c : cases) {
        // The value stands in x, red and blue, with a zero as green. One file thus tests both
        // conversions, and components that changed places would show.
        const PlySample sample({{"vertex",
                                 {Scalar(c.type, "x"), Scalar("float", "y"), Scalar("float", "z"),
                                  Scalar(c.type, "red"), Scalar(c.type, "green"), Scalar(c.type, "blue")},
                                 {{c.value, 2, 3, c.value, 0, c.value}}}});
        for (const char* format : kFormats) {
            SCOPED_TRACE(std::string(c.type) + " " + format);
            const Model model = LoadText(sample.Text(format));
            // The x of the double rows may be held relative to an origin, so it is compared in the
            // file's own coordinates.
            EXPECT_EQ(OwnPositions(model), (Floats{c.position, 2, 3}));
            // The trailing 1 is the alpha the reader adds to colours that come without one.
            // hasAlpha stays false all the same, which is how a user can tell it from an alpha of
            // 1 in the file.
            EXPECT_EQ(model.colors, (Floats{c.color, 0, c.color, 1}));
            EXPECT_FALSE(model.hasAlpha);
            // Keeping red as the scalar must not take it away from the colour: the same column
            // serves both, once divided and once as the file has it.
            const Model kept = LoadText(sample.Text(format), "red");
            EXPECT_EQ(kept.colors, model.colors);
            // A float column can give back no more than the float nearest to the value, so the
            // expected scalar is narrowed and widened again for the two names of that type. The
            // other types fit a double without loss. The dereference relies on the names in the
            // table being known types.
            const bool single = *PlyScalarTypeNamed(c.type) == PlyScalarType::Float32;
            EXPECT_EQ(kept.scalars, std::vector<double>{single ? double(float(c.value)) : c.value});
        }
    }
}

// Double coordinates far from the origin are kept relative to the first
// finite value of each axis, so that a shape a float could not hold there
// survives: steps of a thousandth ten million units out. Floats are kept as
// they are.
TEST(PlyReader, DoublePositionsKeepTheirShapeFarFromTheOrigin)
{
    const double nan = std::nan("");
    // At 1e7 neighbouring floats are 1 apart and at 2e7 they are 2 apart, so stored directly the
    // three points would fall together. Relative to the first, the steps of 0.001, 0.002 and
    // -0.003 are small numbers that a float holds well.
    const Records far = {{1e7, -1e7, 2e7}, {1e7 + 0.001, -1e7, 2e7}, {1e7, -1e7 + 0.002, 2e7 - 0.003}};
    const std::vector<PlySampleProperty> doubles = {Scalar("double", "x"), Scalar("float64", "y"),
                                                    Scalar("double", "z")};
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const Model model = LoadText(PlySample({{"vertex", doubles, far}}).Text(format));
        EXPECT_EQ(std::vector<double>(model.origin, model.origin + 3), (std::vector<double>{1e7, -1e7, 2e7}));
        // i / 3 is the vertex and i % 3 the axis. The expected offset is computed in double and
        // narrowed at the end; EXPECT_FLOAT_EQ allows it a few units in the last place.
        for (std::size_t i = 0; i < model.positions.size(); ++i)
            EXPECT_FLOAT_EQ(model.positions[i], float(far[i / 3][i % 3] - far[0][i % 3])) << i;
    }
    // Each axis looks for its own origin. x skips the NaN and takes 3 from the second vertex, y
    // takes 5 from the first, and z, which has no finite value at all, falls back to 0.
    const Records nanFirst = {{nan, 5, nan}, {3, 6, nan}};
    for (const char* format : {"binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        const Model model = LoadText(PlySample({{"vertex", doubles, nanFirst}}).Text(format));
        EXPECT_EQ(std::vector<double>(model.origin, model.origin + 3), (std::vector<double>{3, 5, 0}));
        EXPECT_TRUE(std::isnan(model.positions[0]) && std::isnan(model.positions[2]) && std::isnan(model.positions[5]));
        // The finite entries: y of vertex 0 is 5 - 5 = 0, x of vertex 1 is 3 - 3 = 0 and y of
        // vertex 1 is 6 - 5 = 1.
        EXPECT_EQ((Floats{model.positions[1], model.positions[3], model.positions[4]}), (Floats{0, 0, 1}));
    }
    // The counterpart in float: the same distance out, but the position stays 1e7 and the origin
    // zero, since the file never had more precision than a float keeps.
    const Model floats = LoadText(PlySample({{"vertex", kXyz, {{1e7, 2, 3}}}}).Text("ascii"));
    EXPECT_EQ(floats.positions, (Floats{1e7f, 2, 3}));
    EXPECT_EQ(std::vector<double>(floats.origin, floats.origin + 3), (std::vector<double>{0, 0, 0}));
}

// Far out, the origin is the first value itself, not the nearest float:
// steps of one unit two thousand million million units out, where floats
// step by 2^27, come back whole.
TEST(PlyReader, DoublePositionsKeepUnitStepsFarOut)
{
    // Below 2^53 a double holds every whole number, so these values are exact in the file. On the
    // y axis the first value is not the smallest: the offsets from -2e15 + 3 are 0, -3 and -2, and
    // all of them are exact as floats.
    const Records far = {{2e15, -2e15 + 3, 1}, {2e15 + 1, -2e15, 2}, {2e15 + 3, -2e15 + 1, 3}};
    const std::vector<PlySampleProperty> doubles = {Scalar("double", "x"), Scalar("double", "y"),
                                                    Scalar("double", "z")};
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const Model model = LoadText(PlySample({{"vertex", doubles, far}}).Text(format));
        ASSERT_EQ(model.positions.size(), 9u);
        // Compared with EXPECT_EQ in double, without tolerance. An origin rounded to the nearest
        // float could shift the values by millions of units, and offsets taken from it would have
        // to make up for that exactly.
        for (std::size_t i = 0; i < model.positions.size(); ++i)
            EXPECT_EQ(model.Coordinate(i), far[i / 3][i % 3]) << i;
    }
}

// Doubles whose extent no float can frame would lose their shape, leaving
// a point where the file has more: the model is refused. One point, an
// extent of the smallest normal float, and a float axis that gives the
// model its extent are read.
TEST(PlyReader, DoublePositionsOfAnExtentBelowTheFloatRangeAreRefused)
{
    // FLT_MIN is the smallest normal float, not the most negative one. It is the boundary of this
    // test: an extent of FLT_MIN is read, and half of it is refused.
    const double smallest = FLT_MIN;
    const std::vector<PlySampleProperty> doubles = {Scalar("double", "x"), Scalar("double", "y"),
                                                    Scalar("double", "z")};
    // y and z are floats here, so the extent can come from an axis that is not double.
    const std::vector<PlySampleProperty> doubleX = {Scalar("double", "x"), kXyz[1], kXyz[2]};
    // The extent in a message is that of the widest axis. In the first case x runs from 1e-300 to
    // 3e-300 and y from 1e-300 to 2e-300, hence 2e-300. A single point has extent zero and is
    // still read, because there is no shape to lose, even though its coordinates lie far below
    // what a float holds.
    const struct {
        const char* name;
        std::vector<PlySampleProperty> properties;
        Records records;
        std::string message;  // empty: read
    } cases[] = {
        {"at 1e-300",
         doubles,
         {{1e-300, 2e-300, 0}, {3e-300, 1e-300, 0}},
         "The model's extent, 2e-300, is below the range of a float"},
        {"below the float range",
         doubles,
         {{1e-310, 1e-320, 0}, {1e-300, 5e-324, 0}},
         "The model's extent, 1e-300, is below the range of a float"},
        {"half the smallest normal float",
         doubles,
         {{0, 0, 0}, {0, smallest / 2, 0}},
         "The model's extent, 5.87747175e-39, is below the range of a float"},
        {"the smallest normal float", doubles, {{0, 0, 0}, {0, smallest, 0}}, ""},
        {"one point", doubles, {{1e-300, 1e-300, 1e-300}, {1e-300, 1e-300, 1e-300}}, ""},
        {"a tiny double axis beside a float one", doubleX, {{1e-300, 0, 0}, {2e-300, 1, 0}}, ""},
    };
    for (const auto& c : cases) {
        for (const char* format : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " " + format);
            const std::string text = PlySample({{"vertex", c.properties, c.records}}).Text(format);
            // LoadError gives an empty string for a text that is read, so a single comparison
            // covers both outcomes, and it compares the whole message. File and pipe must agree,
            // as this check depends on values and not on the size of the source.
            EXPECT_EQ(LoadError(text, false), c.message);
            EXPECT_EQ(LoadError(text, true), c.message);
        }
    }
}

// Where an origin at the first value would not serve, double coordinates
// are read as the floats of the same values: spanning the whole float range
// (relative to the first they would not fit a float), nearer zero than the
// first (they would keep only the first's precision), and -0 as the first.
TEST(PlyReader, DoublePositionsAnOriginCannotServeAreReadAsFloats)
{
    const double max = FLT_MAX;
    // In the first case x spans 6e38, which is more than the largest float, about 3.4e38. In the
    // second, 0.1 - 1e10 held as a float cannot give 0.1 back, because floats near 1e10 are 1024
    // apart. In the third the sign of the zeros would be lost by subtracting and adding.
    const struct {
        const char* name;
        Records records;
    } cases[] = {
        {"the whole float range", {{-3e38, 0, max}, {3e38, -max, -max}, {0, max, 1}}},
        {"nearer zero than the first", {{1e10, -1e10, 4e6}, {0.1, -0.25, 0}, {1e10, 0.0625, 4e6 + 0.5}}},
        {"-0 first", {{-0.0, -0.0, -0.0}, {-0.0, 1, -2}}},
    };
    const std::vector<PlySampleProperty> doubles = {Scalar("double", "x"), Scalar("double", "y"),
                                                    Scalar("double", "z")};
    for (const auto& c : cases) {
        // The measure is each value narrowed to float and widened again, which is what a float
        // property holding the same number would yield.
        std::vector<double> expected;
        for (const auto& record : c.records)
            for (double value : record)
                expected.push_back(static_cast<float>(value));
        for (const char* format : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " " + format);
            std::vector<double> own;
            // A refusal is caught and recorded as a failure under the trace of its case and
            // format, so the remaining combinations still run. Left uncaught, it would end the
            // whole test.
            try {
                const Model model = LoadText(PlySample({{"vertex", doubles, c.records}}).Text(format));
                for (std::size_t i = 0; i < model.positions.size(); ++i)
                    own.push_back(model.Coordinate(i));
            } catch (const std::runtime_error& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            ASSERT_EQ(own.size(), expected.size());
            // Compared by bytes because the last case is about -0, which == takes to be equal to
            // 0.
            EXPECT_EQ(std::memcmp(own.data(), expected.data(), own.size() * sizeof(double)), 0)
                << ::testing::PrintToString(own);
        }
    }
}

// Attributes by name wherever they stand; other properties, lists among
// them, and other elements before and after the vertices are read past.
TEST(PlyReader, FindsPropertiesByNameAndSkipsTheRest)
{
    // The tags list has two, no and one entries in turn, so the properties behind it stand at
    // another place in each record. The first record reads: flags 7, nz 1, z 3, two tags 9 9,
    // texture_v 0.75, y 2, ny 0, x 1, texture_u 0.25, nx 0. That makes the position 1 2 3 and the
    // normal 0 0 1.
    const PlySample sample({
        {"material", {List("uint", "float", "weights"), Scalar("double", "shine")}, {{2, 0.5, 0.25, 9}, {0, 1}}},
        {"vertex",
         {Scalar("int", "flags"), Scalar("double", "nz"), Scalar("float", "z"), List("ushort", "uchar", "tags"),
          Scalar("float", "texture_v"), Scalar("float", "y"), Scalar("short", "ny"), Scalar("float", "x"),
          Scalar("float", "texture_u"), Scalar("uchar", "nx")},
         {{7, 1, 3, 2, 9, 9, 0.75, 2, 0, 1, 0.25, 0},
          {8, 0, 6, 0, 0.5, 5, 1, 4, 0.5, 1},
          {9, 0, 9, 1, 1, 1, 8, 0, 7, 1, 0}}},
        {"face",
         {Scalar("int", "id"), List("uchar", "float", "texcoord"), kIndices, Scalar("uchar", "flag")},
         {{5, 2, 0.5, 0.5, 3, 2, 1, 0, 1}}},
        {"edge", {Scalar("int", "vertex1"), Scalar("int", "vertex2")}, {{0, 1}, {1, 2}}},
    });
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const Model model = LoadText(sample.Text(format));
        EXPECT_EQ(model.positions, (Floats{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // nx is a uchar and ny a short, yet their ones come out as 1: integer normals are taken as
        // they are and not divided by the type's largest value, as integer colours are.
        EXPECT_EQ(model.normals, (Floats{0, 0, 1, 1, 1, 0, 0, 0, 0}));
        // These come from the vertex properties. The face element has a list named texcoord as
        // well, which is read past and adds nothing here.
        EXPECT_EQ(model.texCoords, (Floats{0.25f, 0.75f, 0.5f, 0.5f, 1, 1}));
        EXPECT_TRUE(model.colors.empty());
        // The indices stand between two other lists and scalars of the face record, and keep the
        // file's order 2 1 0.
        EXPECT_EQ(model.triangles, (Indices{2, 1, 0}));
    }
}

// Each spelling of texture coordinates; a pair with one half missing, like
// a normal without nz or a colour without blue, is no attribute at all.
TEST(PlyReader, AttributesArePresentOnlyWhenComplete)
{
    // names are the properties added behind x, y and z, and the three flags tell which attributes
    // they must produce. Cases such as {\"s\", \"v\"} mix two spellings, which does not count as a
    // pair.
    struct Case {
        std::vector<std::string> names;
        bool normals, texCoords, colors;
    };
    const Case cases[] = {
        {{"s", "t"}, false, true, false},
        {{"u", "v"}, false, true, false},
        {{"texture_u", "texture_v"}, false, true, false},
        {{"texture_s", "texture_t"}, false, true, false},
        {{"s", "v"}, false, false, false},
        {{"nx", "ny"}, false, false, false},
        {{"nx", "ny", "nz"}, true, false, false},
        {{"red", "green"}, false, false, false},
        {{"red", "green", "blue"}, false, false, true},
        {{"alpha"}, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because the loop below appends to it. Every added property
        // gets one value in the record, so that the two stay the same length.
        std::vector<PlySampleProperty> properties = kXyz;
        std::vector<double> record = {1, 2, 3};
        for (const std::string& name : c.names) {
            properties.push_back(Scalar("float", name));
            record.push_back(0.5);
        }
        const Model model = LoadText(PlySample({{"vertex", properties, {record}}}).Text("ascii"));
        SCOPED_TRACE(c.names.front() + " " + c.names.back());
        EXPECT_EQ(model.HasNormals(), c.normals);
        EXPECT_EQ(model.HasTexCoords(), c.texCoords);
        EXPECT_EQ(model.HasColors(), c.colors);
        // An incomplete attribute still has to be read past without disturbing the position next
        // to it.
        EXPECT_EQ(model.positions, (Floats{1, 2, 3}));
    }
}

// The arrays grow in batches while they are filled: an alpha that no
// property gives is 1 in every row of every batch, one that is given is kept.
TEST(PlyReader, AlphaInEveryBatch)
{
    // The count has to be larger than one batch of the reader for this test to see the growing.
    // Anyone who raises the batch size should raise this with it.
    const std::size_t kVertices = 20000;
    std::vector<PlySampleProperty> rgb = kXyz;
    for (const char* name : {"red", "green", "blue"})
        rgb.push_back(Scalar("uchar", name));
    std::vector<PlySampleProperty> rgba = rgb;
    rgba.push_back(Scalar("uchar", "alpha"));
    Records opaque, translucent;
    for (std::size_t i = 0; i < kVertices; ++i) {
        // The bytes 255, 0 and 51 become 1, 0 and 0.2. The alpha given in the second set is 0, as
        // far as possible from the 1 that is filled in, so a row where the default has overwritten
        // the file's value stands out.
        opaque.push_back({double(i), 0, 0, 255, 0, 51});
        translucent.push_back({double(i), 0, 0, 255, 0, 51, 0});
    }
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        for (const bool withAlpha : {false, true}) {
            const Model model = LoadText(
                PlySample({{"vertex", withAlpha ? rgba : rgb, withAlpha ? translucent : opaque}}).Text(format));
            // Four floats per vertex with or without alpha, since the missing component is filled
            // in and not left out.
            ASSERT_EQ(model.colors.size(), 4 * kVertices);
            Floats expected;
            for (std::size_t i = 0; i < kVertices; ++i)
                expected.insert(expected.end(), {1.0f, 0.0f, 0.2f, withAlpha ? 0.0f : 1.0f});
            EXPECT_EQ(model.colors, expected) << (withAlpha ? "with alpha" : "without alpha");
        }
    }
}

// With no face element in the header at all, reading succeeds and the model counts as a point
// cloud. A face element that lacks its index list is an error instead, as one of the failure cases
// shows.
TEST(PlyReader, AFileWithoutFacesIsAPointCloud)
{
    const PlySample sample({{"vertex", kXyz, kTriangle}});
    for (const char* format : kFormats) {
        const Model model = LoadText(sample.Text(format));
        EXPECT_EQ(model.vertexCount, 3u);
        EXPECT_TRUE(model.IsPointCloud());
    }
}

// Goes through every pairing of four count types and five index types under the name vertex_index,
// in the three formats. The corners 2, 0, 1 are out of order on purpose: sorted or rotated indices
// would not pass.
TEST(PlyReader, IndexTypesAndTheOtherListName)
{
    for (const char* countType : {"uchar", "ushort", "int", "uint8"})
        for (const char* indexType : {"uchar", "short", "uint16", "int", "uint"})
            for (const char* format : kFormats) {
                SCOPED_TRACE(std::string(countType) + " " + indexType + " " + format);
                const PlySample sample = TriangleWith({{3, 2, 0, 1}}, List(countType, indexType, "vertex_index"));
                EXPECT_EQ(LoadText(sample.Text(format)).triangles, (Indices{2, 0, 1}));
            }
}

// Long runs of triangles, broken by quads and a pentagon at run lengths
// around the fast path's pieces, give in binary what they give in ASCII.
TEST(PlyReader, RunsOfTrianglesBetweenPolygons)
{
    // A run length of 0 puts two quads next to each other. 1023, 1024 and 1025 put the quad just
    // before, at and just behind a multiple of 1024.
    Records faces;
    Indices expected;
    for (int run : {1, 1023, 1024, 1025, 2500, 0, 7}) {
        for (int i = 0; i < run; ++i) {
            // The middle corner goes round 0, 1, 2, so a triangle lost, doubled or shifted shows
            // in the comparison. Some of the triangles repeat a corner, as 0 0 2 does; in faces
            // these are kept and not dropped.
            faces.push_back({3, 0, double(i % 3), 2});
            expected.insert(expected.end(), {0, std::uint32_t(i % 3), 2});
        }
        // The quad 2 1 0 1 splits into 2 1 0 and 2 0 1, both around its first corner. In the
        // binary body it is longer than a triangle, so records after it no longer stand at a
        // multiple of the triangle's size.
        faces.push_back({4, 2, 1, 0, 1});
        expected.insert(expected.end(), {2, 1, 0, 2, 0, 1});
    }
    // Ends the body on a polygon: 0 1 2 1 0 gives the three triangles 0 1 2, 0 2 1 and 0 1 0.
    faces.push_back({5, 0, 1, 2, 1, 0});
    expected.insert(expected.end(), {0, 1, 2, 0, 2, 1, 0, 1, 0});
    const PlySample sample = TriangleWith(faces);
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        EXPECT_EQ(LoadText(sample.Text(format)).triangles, expected);
    }
}

// One malformed input with the complaint it must raise. Because asPipe comes last and has a
// default, most cases can leave it out.
struct FailureCase {
    // Becomes part of the test's name, for which gtest accepts letters, digits and underscores and
    // wants each to be unique.
    const char* name;
    std::string text;
    std::string message;  // a part of what() that names the problem
    // Read as a pipe, where no size check can catch a short body before the
    // reader runs into its end.
    bool asPipe = false;
};

// gtest prints a parameter through this operator when it reports a test. Without it, the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

// Empty, as the tests need no shared set-up; the fixture exists to tie FailureCase to GetParam.
class PlyReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PlyReaderFailure, ThrowsAMessageNamingTheProblem)
{
    const std::string error = LoadError(GetParam().text, GetParam().asPipe);
    // If nothing is thrown, error is empty and the message is not found in it, so this line also
    // catches an input that was wrongly accepted. The character check below would pass on an empty
    // string.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << "what(): " << error;
    // One line of plain characters, whatever bytes the file holds.
    EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        << "what(): " << error;
}

const std::string kAsciiTriangle = TriangleWith({{3, 0, 1, 2}}).Text("ascii");
// The single face is the end of the file, so dropping the last byte cuts into its last index and
// leaves the vertices whole.
const std::string kBinaryTriangle = TriangleWith({{3, 0, 1, 2}}).Text("binary_little_endian");
// Three records of three floats make a body of 36 bytes. The case that cuts 13 bytes off leaves
// 23: record 0 is whole and record 1 lacks its last byte, which is why the message names record 1
// of 3.
const std::string kBinaryVertices = PlySample({{"vertex", kXyz, kTriangle}}).Text("binary_big_endian");

// Changes the first match alone, so from must be long enough to hit the intended place: \"1 0
// 0\\n\" finds vertex 1 of the triangle. If from is not there, find returns npos and replace
// throws std::out_of_range, so a pattern that no longer fits the sample does not go unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

// A face that claims 2^32 - 1 corners and holds three.
const std::string kBinaryTriangleOfHugeCount =
    Replaced(TriangleWith({{3, 0, 1, 2}}, List("uint", "int", "vertex_indices")).Text("binary_little_endian"),
             std::string("\x03\0\0\0", 4), "\xff\xff\xff\xff");

std::string WithHeaderLine(const std::string& text, const std::string& line)
{
    std::string result = text;
    return result.insert(result.find("end_header"), line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PlyReaderFailure,
    ::testing::Values(
        FailureCase{"EmptyFile", "", "Header line 1: Not a PLY file"},
        FailureCase{"NoMagic", "PLY\nformat ascii 1.0\n", "Header line 1: Not a PLY file"},
        FailureCase{"OldMacLineEnds", TriangleWith({{3, 0, 1, 2}}).Text("ascii", "\r"),
                    "The file's lines end in CR alone; PLY lines end in LF or CR LF"},
        FailureCase{"OldMacLineEndsInAPipe", TriangleWith({{3, 0, 1, 2}}).Text("binary_little_endian", "\r"),
                    "The file's lines end in CR alone; PLY lines end in LF or CR LF", true},
        FailureCase{"UnknownFormat", Replaced(kAsciiTriangle, "ascii", "binary_middle_endian"),
                    "Header line 2: Unknown PLY format \"binary_middle_endian\""},
        FailureCase{"OtherVersion", Replaced(kAsciiTriangle, "1.0", "2.0"), "Header line 2: Unknown PLY format"},
        FailureCase{"NoFormatLine", "ply\nelement vertex 1\n", "Header line 2: Expected the format line"},
        FailureCase{"UnknownType", Replaced(kAsciiTriangle, "float y", "half y"),
                    "Header line 5: Unknown property type \"half\""},
        FailureCase{"FloatListCount", Replaced(kAsciiTriangle, "list uchar", "list float"),
                    "Header line 8: A list count of type \"float\""},
        FailureCase{"CountIsNoNumber", Replaced(kAsciiTriangle, "vertex 3", "vertex three"),
                    "Header line 3: Element \"vertex\" has a count that is no number"},
        FailureCase{"SecondVertexElement", WithHeaderLine(kAsciiTriangle, "element vertex 0"),
                    "Header line 9: A second element \"vertex\""},
        FailureCase{"SecondFaceElement", WithHeaderLine(kAsciiTriangle, "element face 0"),
                    "Header line 9: A second element \"face\""},
        FailureCase{"RepeatedVertexProperty", Replaced(kAsciiTriangle, "float z", "float x"),
                    "Header line 6: Element \"vertex\" has a second property \"x\""},
        FailureCase{"RepeatedFaceProperty", WithHeaderLine(kAsciiTriangle, "property list uchar int vertex_indices"),
                    "Header line 9: Element \"face\" has a second property \"vertex_indices\""},
        // A mistyped keyword would shift every value after it: not a comment.
        FailureCase{"MistypedProperty", Replaced(kBinaryTriangle, "property float y", "proprety float y"),
                    "Header line 5: Unknown header line \"proprety float y\""},
        FailureCase{"MistypedListProperty", Replaced(kAsciiTriangle, "property list", "Property list"),
                    "Header line 8: Unknown header line \"Property list uchar int vertex_indices\""},
        FailureCase{"MistypedElement", Replaced(kAsciiTriangle, "element face 1", "elemnt face 1"),
                    "Header line 7: Unknown header line \"elemnt face 1\""},
        FailureCase{"EndHeaderWithMore", Replaced(kAsciiTriangle, "end_header", "end_header now"),
                    "Header line 9: Expected \"end_header\" alone on its line, found \"end_header now\""},
        FailureCase{"MalformedElementLine", WithHeaderLine(kAsciiTriangle, "element face"),
                    "Header line 9: Expected \"element <name> <count>\""},
        FailureCase{"MalformedPropertyLine", WithHeaderLine(kAsciiTriangle, "property float"),
                    "Header line 9: Expected \"property <type> <name>\""},
        FailureCase{"NoEndHeader", "ply\nformat ascii 1.0\nelement vertex 0\n", "The header has no end_header"},
        FailureCase{"HeaderTooLong", WithHeaderLine(kAsciiTriangle, std::string(1 << 20, 'c').insert(0, "comment ")),
                    "The header is longer than 1048576 bytes"},
        FailureCase{"NoVertexElement", "ply\nformat ascii 1.0\nelement face 0\nend_header\n",
                    "The file has no vertex element"},
        FailureCase{"NoZ", Replaced(kAsciiTriangle, "float z", "float w"), "The vertex element has no x, y and z"},
        FailureCase{"NoIndexList", Replaced(kAsciiTriangle, "vertex_indices", "corners"),
                    "The face element has no vertex_indices list"},
        FailureCase{"FloatIndices", Replaced(kAsciiTriangle, "uchar int vertex", "uchar float vertex"),
                    "vertex_indices is not a list of integers"},
        FailureCase{"IndexOutOfRange", TriangleWith({{3, 0, 1, 3}}).Text("binary_big_endian"),
                    "Face 0: vertex index 3 is out of range (the file has 3 vertices)"},
        FailureCase{"NegativeIndex", TriangleWith({{3, 0, -1, 2}}).Text("binary_little_endian"),
                    "Face 0: vertex index -1 is out of range"},
        FailureCase{"IndexOutOfRangeInAPolygon",
                    TriangleWith({{3, 0, 1, 2}, {4, 0, 1, 2, 3}}).Text("binary_little_endian"),
                    "Face 1: vertex index 3 is out of range"},
        FailureCase{"AsciiIndexOutOfRange", TriangleWith({{3, 0, 1, 2}, {3, 0, 1, 7}}).Text("ascii"),
                    "Face 1: vertex index 7 is out of range"},
        FailureCase{"AsciiNegativeIndex", TriangleWith({{3, 0, -1, 2}}).Text("ascii"),
                    "Face 0: vertex index -1 is out of range"},
        FailureCase{"AsciiNegativeIndexInAPolygon", TriangleWith({{4, 0, 1, 2, -2}}).Text("ascii"),
                    "Face 0: vertex index -2 is out of range"},
        FailureCase{"AsciiIndexBeyond32Bits", TriangleWith({{3, 0, 1, 2}, {3, 0, 4294967296, 2}}).Text("ascii"),
                    "Line 14: element 'face', record 1, property 'vertex_indices': the value 4294967296 does not fit "
                    "its type int"},
        FailureCase{"TwoCorners", TriangleWith({{2, 0, 1}}).Text("binary_little_endian"),
                    "Face 0 has 2 corners (a face needs at least 3)"},
        FailureCase{"AsciiNoCorners", TriangleWith({{0}}).Text("ascii"), "Face 0 has 0 corners"},
        FailureCase{"NegativeListCount",
                    TriangleWith({{-3, 0, 1, 2}}, List("char", "int", "vertex_indices")).Text("binary_little_endian"),
                    "list 'vertex_indices' has a negative count"},
        FailureCase{"AsciiTruncatedFaces", kAsciiTriangle.substr(0, kAsciiTriangle.find("3 0 1 2")),
                    "The file ends inside element 'face' (record 0 of 1)", true},
        FailureCase{"AsciiMissingValue", Replaced(kAsciiTriangle, "1 0 0\n", "1 0\n"),
                    "Line 11: element 'vertex', record 1: a value is missing or is no number"},
        FailureCase{"AsciiNoNumber", Replaced(kAsciiTriangle, "1 0 0\n", "1 zero 0\n"),
                    "Line 11: element 'vertex', record 1: a value is missing"},
        FailureCase{"AsciiMissingCorner", Replaced(kAsciiTriangle, "3 0 1 2", "3 0 1"),
                    "Line 13: element 'face', record 0: a value is missing"},
        FailureCase{"AsciiHugeListCount", Replaced(kAsciiTriangle, "3 0 1 2", "18446744073709551615 0 1 2"),
                    "Line 13: element 'face', record 0, property 'vertex_indices': a list count is beyond the range "
                    "of its type uchar"},
        FailureCase{"BinaryTruncatedFaces", kBinaryTriangle.substr(0, kBinaryTriangle.size() - 1),
                    "The file ends inside element 'face' (record 0 of 1)", true},
        FailureCase{"BinaryTruncatedVertices", kBinaryVertices.substr(0, kBinaryVertices.size() - 13),
                    "The file ends inside element 'vertex' (record 1 of 3)", true},
        FailureCase{"BinaryHugeCountOfAPipe", Replaced(kBinaryVertices, "vertex 3", "vertex 4000000000"),
                    "The file ends inside element 'vertex' (record 3 of 4000000000)", true},
        FailureCase{"BinaryEndlessPolygonOfAPipe", kBinaryTriangleOfHugeCount,
                    "The file ends inside element 'face' (record 0 of 1)", true},
        FailureCase{"CountLargerThanTheFile", Replaced(kBinaryVertices, "vertex 3", "vertex 4000000000"),
                    "Element 'vertex' declares 4000000000 records, more than the rest of the file can hold"},
        FailureCase{"AsciiCountLargerThanTheFile", Replaced(kAsciiTriangle, "face 1", "face 1000"),
                    "Element 'face' declares 1000 records, more than the rest of the file can hold"},
        FailureCase{"SkippedElementLargerThanTheFile",
                    WithHeaderLine(kBinaryVertices, "element edge 18446744073709551615\nproperty int a"),
                    "Element 'edge' declares 18446744073709551615 records"},
        FailureCase{"ControlCharactersInALine",
                    WithHeaderLine(kAsciiTriangle, std::string("element e\x1b[2J\a\0\x9b\\ 1x", 20)),
                    "Header line 9: Element \"e\\x1B[2J\\x07\\x00\\x9B\\x5C\" has a count that is no number"},
        FailureCase{"ControlCharactersInAType", Replaced(kAsciiTriangle, "float y", "fl\roat y"),
                    "Header line 5: Unknown property type \"fl\\x0Doat\""},
        FailureCase{"ControlCharactersInAnElementName",
                    WithHeaderLine(kBinaryVertices, "element e\x1b]0;t\a 18446744073709551615\nproperty int a"),
                    "Element 'e\\x1B]0;t\\x07' declares 18446744073709551615 records"},
        FailureCase{"ControlCharactersInAListName",
                    PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], List("char", "int", "l\x1b")}, {{0, 0, 0, -1}}}})
                        .Text("binary_little_endian"),
                    "list 'l\\x1B' has a negative count"},
        // Values outside their declared type, read or skipped, in both formats where a
        // format can hold them.
        FailureCase{"AsciiListCountBeyondItsType", Replaced(kAsciiTriangle, "3 0 1 2", "300 0 1 2"),
                    "Line 13: element 'face', record 0, property 'vertex_indices': the value 300 (a list count) "
                    "does not fit its type uchar"},
        FailureCase{"AsciiCharListCount",
                    Replaced(TriangleWith({{3, 0, 1, 2}}, List("char", "int", "vertex_indices")).Text("ascii"),
                             "3 0 1 2", "1000 0 1 2"),
                    "the value 1000 (a list count) does not fit its type char"},
        FailureCase{"AsciiNegativeListCount",
                    Replaced(TriangleWith({{3, 0, 1, 2}}, List("char", "int", "vertex_indices")).Text("ascii"),
                             "3 0 1 2", "-3 0 1 2"),
                    "the value -3 (a list count) does not fit its type char"},
        FailureCase{"AsciiIndexBeyondItsType",
                    Replaced(TriangleWith({{3, 0, 1, 2}}, List("uchar", "ushort", "vertex_indices")).Text("ascii"),
                             "3 0 1 2", "3 0 1 65538"),
                    "property 'vertex_indices': the value 65538 does not fit its type ushort"},
        FailureCase{"AsciiMinusOneAsAnUnsignedIndex",
                    Replaced(TriangleWith({{3, 0, 1, 2}}, List("uchar", "uint", "vertex_indices")).Text("ascii"),
                             "3 0 1 2", "3 0 1 -1"),
                    "the value -1 does not fit its type uint"},
        FailureCase{"AsciiColourBeyondItsType",
                    Replaced(PlySample({{"vertex",
                                         {kXyz[0], kXyz[1], kXyz[2], Scalar("uchar", "red"), Scalar("uchar", "green"),
                                          Scalar("uchar", "blue")},
                                         {{0, 0, 0, 1, 2, 3}}}})
                                 .Text("ascii"),
                             "0 0 0 1 2 3", "0 0 0 300 2 3"),
                    "Line 11: element 'vertex', record 0, property 'red': the value 300 does not fit its type uchar"},
        FailureCase{
            "AsciiIntJustBeyondItsType",
            Replaced(PlySample({{"vertex", {Scalar("int", "x"), Scalar("int", "y"), Scalar("int", "z")}, {{0, 0, 0}}}})
                         .Text("ascii"),
                     "0 0 0", "2147483648 0 0"),
            "property 'x': the value 2147483648 does not fit its type int"},
        // Text beyond what the parser's own number type holds: named like
        // any value that does not fit, not as text that is no number.
        FailureCase{"AsciiFloatBeyondItsType", Replaced(TriangleWith({}).Text("ascii"), "1 0 0\n", "1e39 0 0\n"),
                    "record 1, property 'x': a value is beyond the range of its type float"},
        FailureCase{"AsciiDoubleBeyondItsType",
                    Replaced(PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], Scalar("double", "q")}, {{0, 0, 0, 1}}}})
                                 .Text("ascii"),
                             "0 0 0 1", "0 0 0 -1e400"),
                    "property 'q': a value is beyond the range of its type double"},
        FailureCase{"AsciiIntegerBeyondAnyType",
                    Replaced(PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], Scalar("int", "id")}, {{0, 0, 0, 1}}}})
                                 .Text("ascii"),
                             "0 0 0 1", "0 0 0 99999999999999999999999"),
                    "property 'id': a value is beyond the range of its type int"},
        FailureCase{"AsciiUintJustBeyondItsType",
                    Replaced(PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], Scalar("uint", "id")}, {{0, 0, 0, 1}}}})
                                 .Text("ascii"),
                             "0 0 0 1", "0 0 0 4294967296"),
                    "property 'id': the value 4294967296 does not fit its type uint"},
        FailureCase{"AsciiSkippedIntJustBelowItsType",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty int a") + "-2147483649\n",
                    "property 'a': the value -2147483649 does not fit its type int"},
        FailureCase{"AsciiFractionUnderAnIntegerType",
                    Replaced(PlySample({{"vertex",
                                         {kXyz[0], kXyz[1], kXyz[2], Scalar("uchar", "red"), Scalar("uchar", "green"),
                                          Scalar("uchar", "blue")},
                                         {{0, 0, 0, 1, 2, 3}}}})
                                 .Text("ascii"),
                             "0 0 0 1 2 3", "0 0 0 1.5 2 3"),
                    "element 'vertex', record 0: a value is missing or is no number"},
        FailureCase{"AsciiFractionInTheLastIndex", Replaced(kAsciiTriangle, "3 0 1 2", "3 0 1 2.7"),
                    "element 'face', record 0: a value is missing or is no number"},
        FailureCase{"AsciiLettersAfterANumber", Replaced(kAsciiTriangle, "1 0 0\n", "1 0 0abc\n"),
                    "element 'vertex', record 1: a value is missing or is no number"},
        FailureCase{"AsciiSkippedListCountThatIsAFraction",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty list uchar int a") + "1.5 1\n",
                    "element 'material', record 0: a value is missing or is no number"},
        FailureCase{"AsciiIndexBeyondUcharIsNotACount",
                    Replaced(TriangleWith({{3, 0, 1, 2}}, List("uchar", "uchar", "vertex_indices")).Text("ascii"),
                             "3 0 1 2", "3 0 1 256"),
                    "property 'vertex_indices': the value 256 does not fit its type uchar"},
        FailureCase{"AsciiSkippedValueBeyondItsType",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty uchar shininess") + "256\n",
                    "element 'material', record 0, property 'shininess': the value 256 does not fit its type uchar"},
        FailureCase{"AsciiSkippedRecordThatIsNoNumber",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty float shininess")
                        + "this is not a number at all\n",
                    "element 'material', record 0: a value is missing or is no number"},
        FailureCase{"AsciiSkippedRecordThatIsNoNumberInAPipe",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty float shininess")
                        + "this is not a number at all\n",
                    "element 'material', record 0: a value is missing or is no number", true},
        FailureCase{"AsciiSkippedRecordMissingAValueInAPipe",
                    WithHeaderLine(kAsciiTriangle, "element material 1\nproperty float a\nproperty float b") + "1\n",
                    "element 'material', record 0: a value is missing or is no number", true},
        FailureCase{
            "AsciiSkippedVertexPropertyBeyondItsType",
            Replaced(PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], Scalar("char", "flags")}, {{0, 0, 0, 1}}}})
                         .Text("ascii"),
                     "0 0 0 1", "0 0 0 128"),
            "property 'flags': the value 128 does not fit its type char"},
        FailureCase{
            "AsciiDoublePositionBeyondFloat",
            Replaced(PlySample({{"vertex", {Scalar("double", "x"), kXyz[1], kXyz[2]}, {{1, 0, 0}}}}).Text("ascii"),
                     "1 0 0", "1e300 0 0"),
            "element 'vertex', record 0, property 'x': the value 1e+300 is beyond the range of a float"},
        FailureCase{"BinaryDoublePositionBeyondFloat",
                    PlySample({{"vertex", {Scalar("double", "x"), kXyz[1], kXyz[2]}, {{0, 0, 0}, {1e300, 0, 0}}}})
                        .Text("binary_little_endian"),
                    "Element 'vertex', record 1, property 'x': the value 1e+300 is beyond the range of a float"},
        FailureCase{"BinaryBigEndianDoubleNormalBeyondFloat",
                    PlySample({{"vertex",
                                {kXyz[0], kXyz[1], kXyz[2], Scalar("double", "nx"), Scalar("double", "ny"),
                                 Scalar("double", "nz"), List("uchar", "int", "extra")},
                                {{0, 0, 0, 0, -1e39, 0, 0}}}})
                        .Text("binary_big_endian"),
                    "Element 'vertex', record 0, property 'ny': the value -1e+39 is beyond the range of a float"},
        FailureCase{"AsciiInfinitePosition",
                    Replaced(PlySample({{"vertex", kXyz, {{0, 0, 0}, {0, 7, 0}}}}).Text("ascii"), "0 7 0", "0 -Inf 0"),
                    "Vertex 1 has an infinite y coordinate"},
        FailureCase{"AsciiDoubleInfinitePosition",
                    Replaced(PlySample({{"vertex", {Scalar("double", "x"), kXyz[1], kXyz[2]}, {{0, 0, 0}, {7, 0, 0}}}})
                                 .Text("ascii"),
                             "7 0 0", "infinity 0 0"),
                    "Vertex 1 has an infinite x coordinate"},
        FailureCase{
            "AsciiNanInAnInteger",
            Replaced(PlySample({{"vertex", {kXyz[0], kXyz[1], kXyz[2], Scalar("int", "label")}, {{0, 0, 0, 7}}}})
                         .Text("ascii"),
                     "0 0 0 7", "0 0 0 nan"),
            "Line 9: element 'vertex', record 0: a value is missing or is no number"},
        FailureCase{"AsciiWordThatStartsLikeInfinity",
                    Replaced(PlySample({{"vertex", kXyz, {{0, 0, 0}}}}).Text("ascii"), "0 0 0", "0 info 0"),
                    "Line 8: element 'vertex', record 0: a value is missing or is no number"},
        FailureCase{"BinaryInfinitePosition",
                    PlySample({{"vertex", kXyz, {{0, 0, 0}, {0, HUGE_VAL, 0}}}}).Text("binary_big_endian"),
                    "Vertex 1 has an infinite y coordinate"},
        FailureCase{"StripsWithoutIndices", WithHeaderLine(kAsciiTriangle, "element tristrips 0\nproperty int n"),
                    "The tristrips element has no vertex_indices list"},
        FailureCase{"StripIndexOutOfRange",
                    PlySample({{"vertex", kXyz, kTriangle}, {"tristrips", {kIndices}, {{4, 0, 1, 2, 3}}}})
                        .Text("binary_little_endian"),
                    "Strip 0: vertex index 3 is out of range"},
        FailureCase{"LongFirstLine", std::string((16 << 20) + 1, 'p'),
                    "Header line 1: Not a PLY file: Line longer than 16777216 bytes"},
        FailureCase{"LongBodyLine", Replaced(kAsciiTriangle, "1 0 0\n", "1 0 0" + std::string(16 << 20, ' ') + "\n"),
                    "Line 11: Line longer than 16777216 bytes"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A pipe cannot seek: the reader needs no seeking, the file's size is simply
// not known beforehand.
TEST(PlyReader, ReadsFromAPipe)
{
    TempDir dir;
    const std::string path = dir.path("model.ply");
    // Creates a named pipe, so that the overload of Read taking a path meets a real source that
    // cannot seek.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string text = TriangleWith({{4, 0, 1, 2, 0}}).Text("binary_little_endian");
    // Opening a FIFO blocks until the other end is opened too. With both ends in one thread the
    // first open would never return, hence a writer of its own.
    std::thread writer([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        // The sample is small, so a single write is expected to take it whole; the check would
        // show if it did not.
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // Closing the only writing end is what gives the reader the end of the file.
        close(fd);
    });
    Model model;
    // If Read throws, the macro records it and the test goes on to join. Were the exception to
    // leave the function here, destroying the still joinable thread would terminate the whole
    // program.
    EXPECT_NO_THROW(model = PlyReader::Read(path));
    writer.join();
    // A quad with its first corner repeated: the fan gives 0 1 2 and 0 2 0, and the second is kept
    // although it has no area.
    EXPECT_EQ(model.triangles, (Indices{0, 1, 2, 0, 2, 0}));
}

// /dev/zero yields zero bytes without end and never a newline, so the first line would grow until
// memory ran out. The bound of 16777216 bytes, 16 << 20, is what makes Read return.
TEST(PlyReader, AnEndlessDeviceEndsAtTheLineBound)
{
    TempDir dir;
    const std::string path = dir.path("zero.ply");
    // The link gives the device an ordinary name ending in .ply inside the temporary folder.
    std::filesystem::create_symlink("/dev/zero", path);
    try {
        PlyReader::Read(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The complete message is compared here: the line's length is given as the reason why the
        // input is no PLY file.
        EXPECT_STREQ(e.what(), "Header line 1: Not a PLY file: Line longer than 16777216 bytes");
    }
}

// Neither path leads to a readable file, and the message has to say which of the two reasons
// applies and repeat the path as it was given.
TEST(PlyReader, PathsThatAreNoFiles)
{
    TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {dir.path("absent.ply"), "Cannot open " + dir.path("absent.ply") + ": No such file or directory"},
        {dir.path(""), "Cannot read " + dir.path("") + ": it is a folder"},
    };
    for (const auto& [path, message] : cases) {
        try {
            PlyReader::Read(path);
            // Records the failure without leaving the test, so the second path is still tried when
            // the first one is wrongly accepted.
            ADD_FAILURE() << path << ": no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace

namespace {

// Strips of the tristrips element, alone or with faces: every other
// triangle turned round, -1 starting a new strip, joins left out.
TEST(PlyReader, TriangleStripsBecomeTriangles)
{
    // Six points in two rows of three, numbered in the zigzag order of a strip, so that 0 to 5 in
    // sequence covers the area.
    const Records square = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    // In a strip each corner from the third on closes a triangle with the two before it, and every
    // second one has its first two corners swapped. So 0 1 2 3 gives 0 1 2 and then 2 1 3. After
    // -1 the count begins anew, and 3 4 5 comes out unturned. In the joined strip 3 4 5 is the
    // sixth window, an odd position, so it becomes 4 3 5. The four windows with a repeated corner
    // are left out.
    const struct {
        const char* name;
        Records strips;
        Indices expected;
    } cases[] = {
        {"OneStrip", {{6, 0, 1, 2, 3, 4, 5}}, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
        {"RestartInsideARecord", {{7, 0, 1, 2, -1, 3, 4, 5}}, {0, 1, 2, 3, 4, 5}},
        {"TwoRecords", {{4, 0, 1, 2, 3}, {3, 4, 5, 3}}, {0, 1, 2, 2, 1, 3, 4, 5, 3}},
        // The join's corners count for the turning, as they do in GL's strips.
        {"JoinedByRepeatedCorners", {{8, 0, 1, 2, 2, 3, 3, 4, 5}}, {0, 1, 2, 4, 3, 5}},
        {"TooShort", {{2, 0, 1}, {0}}, {}},
    };
    for (const auto& c : cases)
        for (const char* format : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " " + format);
            const PlySample sample({{"vertex", kXyz, square}, {"tristrips", {kIndices}, c.strips}});
            const Model model = LoadText(sample.Text(format));
            EXPECT_EQ(model.triangles, c.expected);
            // Strips are an element the reader knows, so there must be no warning about unread
            // faces. Strips too short for a triangle are also passed over quietly, unlike a face
            // of two corners, which is an error.
            EXPECT_TRUE(model.warnings.empty());
        }
    // An unsigned index type restarts at its largest value: the bits of -1.
    for (const char* type : {"uchar", "ushort", "uint"}) {
        // The value as it stands in the record for each unsigned type. For uint it is 4294967295,
        // which a double holds exactly.
        const double restart = std::string(type) == "uchar"    ? 255
                               : std::string(type) == "ushort" ? 65535
                                                               : 4294967295.0;
        const PlySample sample(
            {{"vertex", kXyz, square},
             {"tristrips", {List("uchar", type, "vertex_indices")}, {{7, 0, 1, 2, restart, 3, 4, 5}}}});
        for (const char* format : kFormats)
            EXPECT_EQ(LoadText(sample.Text(format)).triangles, (Indices{0, 1, 2, 3, 4, 5})) << type << " " << format;
    }
    // Triangles from both elements end up in one array, here the face's 5 4 3 first and the
    // strip's after it.
    const PlySample both(
        {{"vertex", kXyz, square}, {"face", {kIndices}, {{3, 5, 4, 3}}}, {"tristrips", {kIndices}, {{3, 0, 1, 2}}}});
    EXPECT_EQ(LoadText(both.Text("ascii")).triangles, (Indices{5, 4, 3, 0, 1, 2}));
}

// Faces in an element the reader does not read are not dropped silently.
TEST(PlyReader, OtherElementsOfFacesAreReportedOnce)
{
    // The polygon element has two records with a list of vertex indices and gets a single warning
    // that gives their number. The edge element has no such list and gets none.
    const PlySample sample({{"vertex", kXyz, kTriangle},
                            {"polygon", {kIndices}, {{3, 0, 1, 2}, {3, 2, 1, 0}}},
                            {"edge", {Scalar("int", "vertex1"), Scalar("int", "vertex2")}, {{0, 1}}}});
    for (const char* format : kFormats) {
        const Model model = LoadText(sample.Text(format));
        // The polygons are named in the warning but add no triangles, so the model still counts as
        // a point cloud.
        EXPECT_TRUE(model.IsPointCloud());
        ASSERT_EQ(model.warnings.size(), 1u) << format;
        EXPECT_EQ(model.warnings[0], "Element 'polygon' (2 records) looks like faces but is not read: only face and "
                                     "tristrips are");
    }
}

// Skipped values are read by their types: a double beyond the float range
// is fine where nothing keeps it, and a skipped element changes nothing.
TEST(PlyReader, SkippedValuesAreCheckedByTheirOwnTypes)
{
    // quality is not asked for, so its 1e300 may stand, whereas the same value as a position is
    // refused in the failure cases. The material element lies between the vertices and the faces:
    // in binary, a value skipped with the wrong size would shift the face record behind it.
    const PlySample sample({{"vertex",
                             {kXyz[0], kXyz[1], kXyz[2], Scalar("double", "quality")},
                             {{0, 0, 0, 1e300}, {1, 0, 0, -1e-300}, {0, 1, 0, 5}}},
                            {"material",
                             {Scalar("double", "d"), Scalar("uchar", "u"), List("uchar", "char", "l")},
                             {{1e300, 255, 2, -128, 127}}},
                            {"face", {kIndices}, {{3, 0, 1, 2}}}});
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const Model model = LoadText(sample.Text(format));
        EXPECT_EQ(model.positions, (Floats{0, 0, 0, 1, 0, 0, 0, 1, 0}));
        EXPECT_EQ(model.triangles, (Indices{0, 1, 2}));
    }
}

// What a file and a pipe of the same bytes give: the same model, or an
// error from both.
void ExpectFileAndPipeAgree(const std::string& text, const std::string& what)
{
    SCOPED_TRACE(what);
    // Only whether there is an error is compared, not its text. For a file that is cut short the
    // size check may speak first, and a pipe has no size to check.
    const std::string fileError = LoadError(text, false);
    const std::string pipeError = LoadError(text, true);
    EXPECT_EQ(fileError.empty(), pipeError.empty()) << "file: " << fileError << "\npipe: " << pipeError;
    // Once either side has failed there is no pair of models to compare, and reading again would
    // merely throw out of this helper.
    if (!fileError.empty() || !pipeError.empty())
        return;
    // LoadError used up its own pipe, so the model is read from a new one over the same text.
    PipeBuffer pipe(text);
    std::istream pipeStream(&pipe);
    ExpectSameModel(PlyReader::Read(pipeStream), LoadText(text), what);
}

TEST(PlyReader, AFileAndAPipeOfTheSameBytesAgree)
{
    // Becomes the last element of the header, so its one record is what each case appends behind
    // the face. Two properties are needed for a record that has one value and lacks the other.
    const std::string material = "element material 1\nproperty float a\nproperty float b";
    // No outcome is stated here: the table holds doubtful endings, such as a missing value, an
    // empty line, surplus values or no final line end, together with two whole samples. What is
    // asserted is that file and pipe treat each alike. The list case has two empty lists, the
    // second without a line end.
    const std::pair<const char*, std::string> cases[] = {
        {"RecordShortOfAValue", WithHeaderLine(kAsciiTriangle, material) + "1\n"},
        {"RecordOfText", WithHeaderLine(kAsciiTriangle, material) + "this is not a number at all\n"},
        {"RecordWithoutLineEnd", WithHeaderLine(kAsciiTriangle, material) + "1 2"},
        {"EmptyRecord", WithHeaderLine(kAsciiTriangle, material) + "\n"},
        {"ExtraValues", WithHeaderLine(kAsciiTriangle, material) + "1 2 3 4\n"},
        {"ListOfNothing", WithHeaderLine(kAsciiTriangle, "element e 2\nproperty list uchar int l") + "0\n0"},
        {"BinaryShortByOneByte", kBinaryTriangle.substr(0, kBinaryTriangle.size() - 1)},
        {"BinaryWhole", kBinaryTriangle},
        {"AsciiWhole", kAsciiTriangle},
    };
    for (const auto& [name, text] : cases)
        ExpectFileAndPipeAgree(text, name);
}

}  // namespace

namespace {

// A banner written as a bare header line, as an old exporter did, is a
// comment with one warning that names its line; the model is unchanged.
TEST(PlyReader, HeaderLinesWithoutAKeywordAreComments)
{
    const std::string plain = kAsciiTriangle;
    // The backslashes are there for the message: since a backslash starts an escape such as \\x1B,
    // one that comes from the file is written as \\x5C itself, so the two cannot be confused.
    const std::string banner = "Created by Exporter 1.2 source file: C:\\scenes\\triangle.max";
    std::string withBanner = plain;
    withBanner.insert(withBanner.find("element vertex"), banner + "\n");
    for (const std::string& text : {withBanner, Replaced(withBanner, "\n", "\r\n")}) {
        const Model model = LoadText(text);
        ExpectSameModel(model, LoadText(plain), "banner");
        // The warning is read by index below, so there has to be exactly one.
        ASSERT_EQ(model.warnings.size(), 1u);
        EXPECT_EQ(model.warnings[0],
                  "Header line 3: \"Created by Exporter 1.2 source file: C:\\x5Cscenes\\x5Ctriangle.max\" "
                  "starts with no keyword; it is read as a comment");
    }
    const Model twoLines = LoadText(WithHeaderLine(WithHeaderLine(plain, "exported by a tool"), ""));
    ASSERT_EQ(twoLines.warnings.size(), 2u);
    EXPECT_EQ(twoLines.warnings[1], "Header line 10: \"\" starts with no keyword; it is read as a comment");

    // A long run of them: ten warnings, then one line that counts the rest.
    std::string many = plain;
    // Each round inserts one more line before end_header, which makes 25 in all.
    for (int i = 0; i < 25; ++i)
        many = WithHeaderLine(many, "banner line");
    const std::vector<std::string> warnings = LoadText(many).warnings;
    // Ten warnings of their own and one that sums up the others: 25 - 10 = 15 is the number in
    // that last line. The limit keeps a file with a very long banner from flooding whoever shows
    // the warnings.
    ASSERT_EQ(warnings.size(), 11u);
    EXPECT_EQ(warnings.back(), "15 more header lines without a keyword are read as comments");
}

}  // namespace
