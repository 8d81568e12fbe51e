/*
 * Feeds StlReader small STL files held in strings and compares the model, the warnings or the
 * error message with what each should give. Tables of named cases are run as a seekable string
 * stream and again as a pipe, through ReplayStreamBuffer. StlSample makes well-formed bytes, which
 * the helpers here cut, edit or re-encode. Load returns the model for ExpectFacets to compare with
 * the facets that went in, while LoadError and ReadOutcome turn a failure into text. Recognise is
 * tested apart, on a head of bytes and a size.
 */
#include "ReplayStreamBuffer.h"
#include "StlBinaryBody.h"
#include "StlReader.h"
#include "StlSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Indices = std::vector<std::uint32_t>;

// The nine numbers are x, y, z of the first corner, then of the second and the third, so a value's
// index is 3 * corner + axis. The corners all differ, so this facet alone gives three vertices.
const StlFacet kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Through a seekable stream, whose size the reader knows, or as a pipe
// would hand the bytes out: a stream that cannot seek.
Model Load(const std::string& bytes, bool asPipe)
{
    if (!asPipe) {
        std::istringstream file(bytes);
        return StlReader::Read(file);
    }
    // The pipe goes on into this buffer once bytes are used up; being empty, it makes the stream
    // end there. It is declared before the pipe and so destroyed after it.
    std::stringbuf nothingMore;
    ReplayStreamBuffer pipe(bytes, nothingMore);
    std::istream stream(&pipe);
    return StlReader::Read(stream);
}

// The runtime_error's message; empty without one.
std::string LoadError(const std::string& bytes, bool asPipe)
{
    try {
        // The model is dropped, as only the failure matters. Bytes that can be read after all give
        // an empty string, which equals none of the expected messages; an exception of another
        // type passes through and fails the test.
        Load(bytes, asPipe);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    // Comparing floats with == would take -0 for +0; comparing their bits does not. Copying the
    // bytes avoids reading a float through a pointer to another type, which is undefined.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every facet's corners come back bit for bit (-0 as +0) through the
// triangles, and no two vertices share a position.
void ExpectFacets(const Model& model, const std::vector<StlFacet>& facets)
{
    // The sizes and each index are checked with ASSERT before they are used, since EXPECT would go
    // on and read past the arrays. Facets must come back in file order, and so must the corners
    // within each.
    ASSERT_EQ(model.positions.size(), 3 * model.vertexCount);
    ASSERT_EQ(model.triangles.size(), 3 * facets.size());
    for (std::size_t f = 0; f < facets.size(); ++f) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const std::uint32_t vertex = model.triangles[3 * f + corner];
            ASSERT_LT(vertex, model.vertexCount);
            // Adding +0 turns -0 into +0 and leaves other finite values as they are. It is applied
            // to the expected side only, so a model that kept a -0 fails here.
            for (std::size_t axis = 0; axis < 3; ++axis)
                EXPECT_EQ(Bits(model.positions[3 * vertex + axis]), Bits(facets[f][3 * corner + axis] + 0.0f))
                    << "facet " << f << ", corner " << corner << ", axis " << axis;
        }
    }
    // A missed weld leaves two vertices with the same bits, which makes the set smaller than
    // vertexCount. The loop above cannot notice that, because both copies have the right position.
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> distinct;
    for (std::size_t v = 0; v < model.vertexCount; ++v)
        distinct.emplace(Bits(model.positions[3 * v]), Bits(model.positions[3 * v + 1]),
                         Bits(model.positions[3 * v + 2]));
    EXPECT_EQ(distinct.size(), model.vertexCount);
}

struct Form {
    const char* what;
    std::string bytes;
    bool asPipe;
    Model::Format format;
};

std::vector<Form> FormsOf(const std::vector<StlFacet>& facets)
{
    // The second header makes binary bytes begin as an ASCII file does, so the first word alone
    // cannot decide the format. Each of the three byte strings is listed as a file and as a pipe,
    // and all six entries must give back the same facets.
    const std::string binary = StlSample::Binary(facets, "exported by a test");
    const std::string solidBinary = StlSample::Binary(facets, "solid cube");
    const std::string ascii = StlSample::Ascii(facets);
    return {{"binary", binary, false, Model::Format::StlBinary},
            {"binary whose header begins with solid", solidBinary, false, Model::Format::StlBinary},
            {"ascii", ascii, false, Model::Format::StlAscii},
            {"binary from a pipe", binary, true, Model::Format::StlBinary},
            {"binary beginning with solid from a pipe", solidBinary, true, Model::Format::StlBinary},
            {"ascii from a pipe", ascii, true, Model::Format::StlAscii}};
}

TEST(StlReader, CubeWeldsToItsEightCornersInEveryForm)
{
    const std::vector<StlFacet> cube = StlSample::Cube();
    for (const Form& form : FormsOf(cube)) {
        SCOPED_TRACE(form.what);
        const Model model = Load(form.bytes, form.asPipe);
        EXPECT_EQ(model.format, form.format);
        // Twelve facets have 36 corners, but these fall on only eight positions, and each position
        // must be stored once.
        EXPECT_EQ(model.vertexCount, 8u);
        EXPECT_EQ(model.TriangleCount(), 12u);
        EXPECT_FALSE(model.HasNormals());
        EXPECT_TRUE(model.warnings.empty());
        ExpectFacets(model, cube);
    }
}

TEST(StlReader, CornersShareAVertexOnlyWhenTheirBitsAreEqual)
{
    // The next float above 1 and the smallest positive float: welding by distance would merge them
    // with 1 and 0, and so would text written or read with too little precision.
    const float above1 = std::nextafter(1.0f, 2.0f);
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<StlFacet> facets = {
        {0, 0, 0, 1, 0, 0, 0, 1, 0},
        {-0.0f, 0, -0.0f, 1, -0.0f, 0, 0, 1, 0},  // the same three corners
        {tiny, 0, 0, above1, 0, 0, 0, 1, 0},      // two new ones
    };
    for (const Form& form : FormsOf(facets)) {
        SCOPED_TRACE(form.what);
        const Model model = Load(form.bytes, form.asPipe);
        EXPECT_EQ(model.vertexCount, 5u);
        // Vertices are numbered in order of first use. The second facet differs from the first
        // only in the sign of zeros and reuses 0, 1, 2. The third adds 3 for tiny and 4 for
        // above1, then returns to 2 for (0, 1, 0).
        EXPECT_EQ(model.triangles, (Indices{0, 1, 2, 0, 1, 2, 3, 4, 2}));
        ExpectFacets(model, facets);
    }
}

// Keywords in capitals, CR LF, tabs, blank lines, a facet without its
// normal or with one that is no number (the normal is not read), numbers
// in every C form, and a second solid whose corners weld with the first's.
TEST(StlReader, AsciiAsWritersVaryIsReadWhole)
{
    // The first facet is kTriangle, spelled with signs, exponents and bare points. 1e-50 and
    // -1e-50 are too small for a float and must become zero, not an error, so the second facet
    // starts at (0, 0, 1).
    const std::string text = "solid first\r\n"
                             "FACET NORMAL 0 0 1\r\n  OUTER LOOP\r\n"
                             "\tVERTEX 0 0 0\r\n\tvertex +1 0e0 -0\r\n\tVertex 0 1. .0\r\n"
                             "  ENDLOOP\r\nENDFACET\r\n\r\n"
                             "endsolid first\r\n"
                             "solid\n"
                             "facet\nouter loop\n"
                             "vertex 1e-50 -1e-50 1.0E+00\nvertex 1.5e0 2 3\nvertex -2.5E-1 1 0\n"
                             "endloop\nendfacet\n"
                             "facet normal -nan -nan -nan\nouter loop\n"
                             "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
                             "endsolid\n";
    for (const bool asPipe : {false, true}) {
        SCOPED_TRACE(asPipe ? "from a pipe" : "from a file");
        const Model model = Load(text, asPipe);
        EXPECT_EQ(model.format, Model::Format::StlAscii);
        EXPECT_TRUE(model.warnings.empty());
        ExpectFacets(model, {kTriangle, {0, 0, 1, 1.5f, 2, 3, -0.25f, 1, 0}, kTriangle});
        // Of the nine corners, the last facet repeats the three of the first one across the border
        // between the solids: 9 - 3 = 6.
        EXPECT_EQ(model.vertexCount, 6u);
    }
}

// Lines ended by a lone CR are lines, and errors name them.
TEST(StlReader, AsciiWithOldMacLineEndsIsReadWhole)
{
    const std::string text = StlSample::Ascii({kTriangle, {0, 0, 1, 1.5f, 2, 3, -0.25f, 1, 0}});
    std::string mac;
    // Any CR already there is dropped, so each LF becomes exactly one line end.
    for (const char c : text)
        if (c != '\r')
            mac += c == '\n' ? '\r' : c;
    for (const bool asPipe : {false, true}) {
        SCOPED_TRACE(asPipe ? "from a pipe" : "from a file");
        const Model model = Load(mac, asPipe);
        EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
        ExpectFacets(model, {kTriangle, {0, 0, 1, 1.5f, 2, 3, -0.25f, 1, 0}});
    }
    try {
        Load("solid x\rfacet normal 0 0 1\router loop\rvertex 0 0 0\rvertex 1 0\r", false);
        ADD_FAILURE() << "a vertex of two coordinates was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Line 5: a vertex needs three coordinates");
    }
}

// Every line break turned into a space.
std::string OnOneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The layouts writers use, and the names they give: a byte order mark
// first, no line breaks at all, names holding keywords.
TEST(StlReader, AsciiOfAnyLayoutIsReadWhole)
{
    const std::vector<StlFacet> facets = {kTriangle, {0, 0, 1, 1.5f, 2, 3, -0.25f, 1, 0}};
    const std::string ascii = StlSample::Ascii(facets);
    // Each text holds the same two facets, so one expected list serves them all, including those
    // that spread the facets over two solids. The longest name takes three times kHeadBytes, which
    // puts the first facet beyond the head.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"after a UTF-8 byte order mark", "\xEF\xBB\xBF" + ascii},
        {"on one line", OnOneLine(ascii)},
        {"on one line without a name", OnOneLine(StlSample::Ascii(facets, ""))},
        {"on one line in capitals after a byte order mark", "\xEF\xBB\xBF" + OnOneLine(StlSample::Ascii(facets, "UP"))},
        {"two solids on one line", OnOneLine(StlSample::Ascii({facets[0]}, "a") + StlSample::Ascii({facets[1]}, "b"))},
        {"line breaks between the words of each part",
         "solid t facet\nnormal 0 0 1 outer\nloop vertex 0 0 0\nvertex 1 0 0 vertex 0 1 0 endloop\nendfacet\n"
         "facet outer loop vertex 0 0 1\nvertex 1.5 2 3 vertex -0.25 1 0 endloop endfacet\nendsolid t"},
        {"a name holding 'facet'", StlSample::Ascii(facets, "one facet or two")},
        {"names holding 'solid'", StlSample::Ascii({facets[0]}, "my solid") + StlSample::Ascii({facets[1]}, "solid")},
        {"a name longer than the head", StlSample::Ascii(facets, std::string(3 * StlReader::kHeadBytes, 'n'))},
    };
    for (const auto& c : cases) {
        for (const bool asPipe : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asPipe ? ", from a pipe" : ""));
            const Model model = Load(c.text, asPipe);
            EXPECT_EQ(model.format, Model::Format::StlAscii);
            EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
            ExpectFacets(model, facets);
        }
    }
}

TEST(StlReader, FilesWithoutFacetsGiveAnEmptyModel)
{
    // Without facets the binary forms are just the 84 bytes of header and count, and the ASCII
    // ones a solid without a facet. The format must still be told apart.
    for (const Form& form : FormsOf({})) {
        SCOPED_TRACE(form.what);
        const Model model = Load(form.bytes, form.asPipe);
        EXPECT_EQ(model.format, form.format);
        EXPECT_EQ(model.vertexCount, 0u);
        EXPECT_TRUE(model.positions.empty());
        EXPECT_TRUE(model.triangles.empty());
    }
}

// Read, with one warning line: the data is all there, or what is missing
// is the solid's closing line only.
TEST(StlReader, WhatItPassesOverIsAWarning)
{
    const std::string ascii = StlSample::Ascii({kTriangle});
    const std::string unclosed = ascii.substr(0, ascii.find("endsolid"));
    // Ten bytes are too few for another facet of 50, and the count still says 1.
    const std::string trailing = StlSample::Binary({kTriangle}) + "0123456789";
    const struct {
        const char* what;
        std::string bytes;
        bool asPipe;
        const char* warning;
    } cases[] = {
        {"solid without endsolid", unclosed, false, "The file ends without 'endsolid' (line 8)"},
        {"solid without endsolid from a pipe", unclosed, true, "The file ends without 'endsolid' (line 8)"},
        {"bytes after the last facet", trailing, false, "The 10 bytes after the last of 1 facets are ignored"},
        {"bytes after the last facet from a pipe", trailing, true,
         "The 10 bytes after the last of 1 facets are ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Model model = Load(c.bytes, c.asPipe);
        ExpectFacets(model, {kTriangle});
        // The whole list is compared, so a second warning fails the test as much as a missing one.
        EXPECT_EQ(model.warnings, std::vector<std::string>{c.warning});
    }
}

// Zeros without end, as a device gives them.
class EndlessZeros : public std::streambuf {
protected:
    // Offers the same buffer again each time it has been used up and never reports the end of the
    // stream. The value returned is the character now at the front of the buffer, which is a zero.
    int_type underflow() override
    {
        setg(m_zeros, m_zeros, m_zeros + sizeof m_zeros);
        return 0;
    }

private:
    char m_zeros[1 << 16] = {};
};

// A stream that goes on after the facets is read only as far as the
// warning can count, and a file of more than that says the same.
TEST(StlReader, AnEndlessStreamAfterTheFacetsIsNotReadToItsEnd)
{
    const std::string binary = StlSample::Binary({kTriangle});
    EndlessZeros zeros;
    // The device gives the 134 bytes of a one-facet file and then goes on into the zeros. A reader
    // that looked for the end of the stream would not come back, so returning at all is part of
    // what is tested.
    ReplayStreamBuffer device(binary, zeros);
    std::istream stream(&device);
    const std::string warning = "More than 67108864 bytes after the last of 1 facets are ignored";
    const Model endless = StlReader::Read(stream);
    ExpectFacets(endless, {kTriangle});
    EXPECT_EQ(endless.warnings, std::vector<std::string>{warning});
    // One byte over the limit is the smallest surplus that is no longer counted exactly. Here the
    // stream can tell its size, and still the warning must read the same.
    const Model file = Load(binary + std::string(StlBinaryBody::kMaxBytesBeyond + 1, '\0'), false);
    EXPECT_EQ(file.warnings, std::vector<std::string>{warning});
}

// The facet of kTriangle, its lines numbered 2 to 8 in a file that starts
// with "solid t".
std::string AsciiWith(const std::string& body) { return "solid t\n" + body; }
const std::string kFacet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                           "endloop\nendfacet\n";

std::string FacetWithVertexLine(const std::string& line)
{
    return AsciiWith("facet normal 0 0 1\nouter loop\n" + line + "\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n");
}

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is changed. If from does not occur, find gives npos and replace
    // throws std::out_of_range, so a case cannot quietly run on unedited text.
    return text.replace(text.find(from), from.size(), to);
}

// ASCII text as UTF-16 of either byte order, with its byte order mark or
// without.
std::string Utf16(const std::string& text, bool bigEndian, bool byteOrderMark)
{
    std::string bytes = byteOrderMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : text) {
        // Each character becomes two bytes, one of them zero: 's' is 73 00 in little-endian order
        // and 00 73 in big-endian order. This is right for ASCII characters only.
        bytes.push_back(bigEndian ? '\0' : c);
        bytes.push_back(bigEndian ? c : '\0');
    }
    return bytes;
}

StlFacet WithCorner(float value, int index)
{
    StlFacet facet = kTriangle;
    // The index runs from 0 to 8: 4 is the y of the second vertex and 8 the z of the third. The
    // messages count vertices from 1. kTriangle itself stays as it is, since facet is a copy.
    facet[std::size_t(index)] = value;
    return facet;
}

TEST(StlReader, MalformedFilesFailWithTheirPlaceNamed)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A binary file of n facets takes 84 + 50 * n bytes: 184 for two, so cutting off 30 leaves
    // 154. A count of 0xFFFFFFFF asks for 214748364834 bytes, which 32 bits cannot hold, so the
    // expected size has to be worked out in a wider type.
    const std::string twoFacets = StlSample::Binary({kTriangle, kTriangle});
    const struct {
        const char* what;
        // A std::string can hold NUL bytes, but one built from a plain literal ends at the first.
        // The cases therefore add NULs as characters or as strings of a given length.
        std::string bytes;
        const char* message;
    } cases[] = {
        // binary
        {"empty file", "", "The file is empty"},
        {"shorter than the header", std::string(50, '\1'),
         "The file is too short for a binary STL: 50 bytes, its header alone takes 84"},
        {"truncated", twoFacets.substr(0, twoFacets.size() - 30),
         "The binary STL declares 2 facets, 184 bytes, but the file has 154"},
        {"truncated, header beginning with solid", StlSample::Binary({kTriangle, kTriangle}, "solid t").substr(0, 150),
         "The binary STL declares 2 facets, 184 bytes, but the file has 150"},
        {"count too large for the file", StlSample::Binary({kTriangle}, "test", 0xFFFFFFFF),
         "The binary STL declares 4294967295 facets, 214748364834 bytes, but the file has 134"},
        {"infinite coordinate", StlSample::Binary({WithCorner(inf, 4)}),
         "Facet 1, vertex 2: a coordinate is not a finite number (inf)"},
        {"NaN coordinate", StlSample::Binary({kTriangle, WithCorner(nan, 8)}),
         "Facet 2, vertex 3: a coordinate is not a finite number (nan)"},
        {"negative infinity", StlSample::Binary({WithCorner(-inf, 0)}),
         "Facet 1, vertex 1: a coordinate is not a finite number (-inf)"},
        // ASCII structure
        {"no outer loop", AsciiWith("facet normal 0 0 1\nvertex 0 0 0\n"),
         "Line 3: expected 'outer loop', found 'vertex'"},
        {"outer without loop", AsciiWith("facet\nouter\nvertex 0 0 0\n"),
         "Line 4: expected 'loop' after 'outer', found 'vertex'"},
        {"outer at the end", AsciiWith("facet\nouter\n"), "The file ends inside facet 1 (line 3)"},
        {"no endloop", ReplaceOnce(AsciiWith(kFacet), "endloop\n", ""),
         "Line 7: expected 'vertex' or 'endloop', found 'endfacet'"},
        {"no endfacet", AsciiWith(ReplaceOnce(kFacet, "endfacet\n", "") + kFacet),
         "Line 8: expected 'endfacet', found 'facet'"},
        {"solid inside a solid", AsciiWith("solid u\n"), "Line 2: expected 'facet' or 'endsolid', found 'solid'"},
        {"text after the last solid", AsciiWith(kFacet + "endsolid t\njunk\n"),
         "Line 10: expected 'solid' or the end of the file, found 'junk'"},
        {"facet followed by no normal", AsciiWith("facet 0 0 1\n"),
         "Line 2: expected 'normal' after 'facet', found '0'"},
        {"text after endloop", ReplaceOnce(AsciiWith(kFacet), "endloop", "endloop now"),
         "Line 7: 'now' after 'endloop'"},
        {"two vertices", ReplaceOnce(AsciiWith(kFacet), "vertex 0 1 0\n", ""), "Line 6: facet 1 has 2 vertices, not 3"},
        {"four vertices", ReplaceOnce(AsciiWith(kFacet), "endloop", "vertex 1 1 0\nendloop"),
         "Line 7: facet 1 has more than 3 vertices"},
        {"ends inside a facet", AsciiWith(kFacet.substr(0, kFacet.find("vertex 0 1 0"))),
         "The file ends inside facet 1 (line 5)"},
        {"huge word", AsciiWith("facet normal " + std::string(StlReader::kMaxWordBytes + 1, '1') + "\n"),
         "Line 2: a word longer than 1048576 bytes"},
        {"a huge name without a line end", "solid " + std::string(StlReader::kMaxWordBytes + 1, 'x'),
         "Line 1: a word longer than 1048576 bytes"},
        // ASCII encodings
        {"UTF-16, little-endian", Utf16(AsciiWith(kFacet + "endsolid t\n"), false, true),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"UTF-16, big-endian", Utf16(AsciiWith(kFacet + "endsolid t\n"), true, true),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"UTF-16, little-endian without a byte order mark", Utf16(AsciiWith(kFacet), false, false),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"UTF-16, big-endian without a byte order mark", Utf16(" " + AsciiWith(kFacet), true, false),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"a NUL byte", ReplaceOnce(AsciiWith(kFacet + "endsolid t\n"), "vertex 1", std::string("vertex") + '\0' + " 1"),
         "The ASCII STL has a NUL byte on line 5"},
        {"a NUL byte for a blank", ReplaceOnce(AsciiWith(kFacet), "\nouter", '\0' + std::string("outer")),
         "The ASCII STL has a NUL byte on line 2"},
        {"a NUL byte beyond the head",
         AsciiWith(kFacet + std::string(2 * StlReader::kHeadBytes, '\n') + std::string(1, '\0') + "endsolid t\n"),
         "The ASCII STL has a NUL byte on line 2057"},
        {"a NUL byte after a byte order mark, with CR LF",
         "\xEF\xBB\xBFsolid t\r\nfacet normal 0 0 1\r\n" + std::string(1, '\0') + "outer loop\r\n",
         "The ASCII STL has a NUL byte on line 3"},
        // ASCII numbers
        {"no number", FacetWithVertexLine("vertex 0 abc 0"), "Line 4: 'abc' is not a number"},
        {"two points", FacetWithVertexLine("vertex 0 1.5.2 0"), "Line 4: '1.5.2' is not a number"},
        {"hexadecimal", FacetWithVertexLine("vertex 0x10 0 0"), "Line 4: '0x10' is not a number"},
        {"two signs", FacetWithVertexLine("vertex +-1 0 0"), "Line 4: '+-1' is not a number"},
        {"dangling exponent", FacetWithVertexLine("vertex 1e 0 0"), "Line 4: '1e' is not a number"},
        {"bytes outside ASCII", FacetWithVertexLine("vertex 0 \xff\xfe 0"), "Line 4: '\\xFF\\xFE' is not a number"},
        {"two coordinates", FacetWithVertexLine("vertex 0 0"), "Line 4: a vertex needs three coordinates"},
        {"four coordinates", FacetWithVertexLine("vertex 0 0 0 7"), "Line 4: '7' after a vertex's three coordinates"},
        {"infinity", FacetWithVertexLine("vertex inf 0 0"), "Line 4: facet 1, vertex 1: 'inf' is not a finite number"},
        {"NaN in the last vertex", ReplaceOnce(AsciiWith(kFacet), "vertex 0 1 0", "vertex 0 1 nan"),
         "Line 6: facet 1, vertex 3: 'nan' is not a finite number"},
        {"float overflow", FacetWithVertexLine("vertex 0 -1e39 0"),
         "Line 4: facet 1, vertex 1: '-1e39' is not a finite number"},
        {"double overflow", FacetWithVertexLine("vertex 0 0 1e999"),
         "Line 4: facet 1, vertex 1: '1e999' is not a finite number"},
    };
    // The message must be the same both ways, even where it names the file's size, which a pipe
    // cannot tell beforehand. Among the numbers, -1e39 fits a double but is beyond the largest
    // float, about 3.4e38, and 1e999 is beyond a double too; both count as not finite.
    for (const auto& c : cases) {
        for (const bool asPipe : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asPipe ? ", from a pipe" : ""));
            EXPECT_EQ(LoadError(c.bytes, asPipe), c.message);
        }
    }
}

// What reading the bytes gives, as text: the format, the triangles and any
// warnings, or the message; with the model, for its arrays.
struct Outcome {
    std::string text;
    Model model;
};

Outcome ReadOutcome(const std::string& bytes, bool asPipe, bool contentOnly)
{
    std::istringstream file(bytes);
    std::stringbuf nothingMore;
    ReplayStreamBuffer pipe(bytes, nothingMore);
    std::istream pipeStream(&pipe);
    Outcome outcome;
    try {
        // Both streams are built, but only the chosen one is read. If Read throws, the model stays
        // as it was constructed, so two failed reads have equal arrays.
        outcome.model = StlReader::Read(asPipe ? pipeStream : file, contentOnly);
        outcome.text = std::string(outcome.model.FormatName()) + ", " + std::to_string(outcome.model.TriangleCount())
                       + " triangles";
        for (const std::string& warning : outcome.model.warnings)
            outcome.text += "; " + warning;
    } catch (const StlReader::NotBinaryStl&) {
        // Handlers are tried in order, so this type is caught first: if it is a kind of
        // runtime_error, the next handler would take it and give its message instead.
        outcome.text = "no binary STL";
    } catch (const std::runtime_error& e) {
        outcome.text = e.what();
    }
    return outcome;
}

// Facets along a strip, all different.
std::vector<StlFacet> Strip(int facets)
{
    std::vector<StlFacet> strip;
    // Facet i has the corners (i, 0, 0), (i + 1, 0, 0) and (i, 1, 0), so its second corner is the
    // first of the next facet. Forty of them make a binary file of 84 + 40 * 50 = 2084 bytes.
    for (int i = 0; i < facets; ++i)
        strip.push_back({float(i), 0, 0, float(i + 1), 0, 0, float(i), 1, 0});
    return strip;
}

// Text starting as an ASCII STL with a NUL byte on its third line, whose
// size is that of a binary STL of the 32 facets its bytes 80 to 83 give.
std::string NulTextOfBinarySize()
{
    // These two lines take 27 bytes; with the NUL and "outer loop" that makes 38, and blanks fill
    // the rest up to byte 80, where a binary STL has its count.
    std::string text = "solid x\nfacet normal 0 0 1\n";
    text += '\0';
    text += "outer loop";
    text.resize(80, ' ');
    // A blank is the byte 32, so in little-endian order these four bytes are the number 32. The
    // length is given because the literal would otherwise end at its first NUL.
    text += std::string(" \0\0\0", 4);
    while (text.size() < StlReader::kBinaryHeaderBytes + 32 * StlReader::kFacetBytes)
        text += "vertex 0.5 1.5 2.5\n";
    // Whole lines are added until the size is reached or passed, then the text is cut to 84 + 32 *
    // 50 = 1684 bytes. ASCII bytes have their top bit clear, so a float made of them cannot have
    // an exponent of all ones. No coordinate is therefore infinite or NaN, and the bytes can be
    // read as 32 binary facets.
    text.resize(StlReader::kBinaryHeaderBytes + 32 * StlReader::kFacetBytes);
    return text;
}

// Bytes longer than the head, so that a pipe of them has no size to go by
// until its end: a pipe and a file of the same bytes give the same model
// or the same message, and so they do where only the content may make them
// an STL file.
TEST(StlReader, APipeGivesWhatAFileOfItsBytesGives)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<StlFacet> withNan = Strip(40);
    // Index 2 is the third facet and index 4 the y of its second vertex, the place that facetError
    // names.
    withNan[2][4] = nan;
    const std::string binary = StlSample::Binary(Strip(40), "solid strip");
    const std::string nanBinary = StlSample::Binary(withNan, "solid strip");
    const std::string ascii = StlSample::Ascii(Strip(40));
    const std::string nulAscii = ReplaceOnce(ascii, "outer", '\0' + std::string("uter"));
    const std::string misplacedNul = "solid x\nfacet normal 0 0 1\nvertex 0 0 0\n" + std::string(1, '\0') + ascii;
    const char* const facetError = "Facet 3, vertex 2: a coordinate is not a finite number (nan)";
    const char* const utf16 = "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8";
    // With contentOnly set, a binary must have exactly the size its count gives, so bytes missing
    // or left over end as "no binary STL", even when there is a NaN as well. Without it, a
    // truncated file is reported by its size although the NaN comes earlier, while surplus bytes
    // do not keep the NaN from being reported.
    const struct {
        const char* what;
        std::string bytes;
        std::string outcome;
        std::string contentOnlyOutcome;
    } cases[] = {
        {"binary", binary, "stl_binary, 40 triangles", "stl_binary, 40 triangles"},
        {"binary with bytes after its facets", binary + "0123456789",
         "stl_binary, 40 triangles; The 10 bytes after the last of 40 facets are ignored", "no binary STL"},
        {"truncated binary", binary.substr(0, binary.size() - 30),
         "The binary STL declares 40 facets, 2084 bytes, but the file has 2054", "no binary STL"},
        {"binary with a NaN", nanBinary, facetError, facetError},
        {"truncated binary with a NaN", nanBinary.substr(0, nanBinary.size() - 30),
         "The binary STL declares 40 facets, 2084 bytes, but the file has 2054", "no binary STL"},
        {"binary with a NaN and bytes after its facets", nanBinary + "0123456789", facetError, "no binary STL"},
        {"text with a NUL byte of a binary's size", NulTextOfBinarySize(), "stl_binary, 32 triangles",
         "stl_binary, 32 triangles"},
        {"ascii", ascii, "stl_ascii, 40 triangles", "stl_ascii, 40 triangles"},
        {"ascii with a NUL byte", nulAscii, "The ASCII STL has a NUL byte on line 3",
         "The ASCII STL has a NUL byte on line 3"},
        {"ascii with a NUL byte after a byte order mark", "\xEF\xBB\xBF" + nulAscii,
         "The ASCII STL has a NUL byte on line 3", "The ASCII STL has a NUL byte on line 3"},
        {"ascii failing before its NUL byte", misplacedNul, "Line 3: expected 'outer loop', found 'vertex'",
         "Line 3: expected 'outer loop', found 'vertex'"},
        {"UTF-16", Utf16(ascii, false, true), utf16, utf16},
        {"UTF-16 without a byte order mark", Utf16(ascii, true, false), utf16, utf16},
    };
    for (const auto& c : cases) {
        // Guards what the test rests on: a case that fitted into the head would let a pipe know
        // its size early, and would no longer test reading on without it.
        ASSERT_GT(c.bytes.size(), StlReader::kHeadBytes) << c.what;
        for (const bool contentOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (contentOnly ? ", by content only" : ""));
            const Outcome file = ReadOutcome(c.bytes, false, contentOnly);
            const Outcome pipe = ReadOutcome(c.bytes, true, contentOnly);
            // The file's result is held against the table and the pipe's against the file's, so a
            // failure shows whether the expectation or the agreement of the two is broken.
            EXPECT_EQ(file.text, contentOnly ? c.contentOnlyOutcome : c.outcome);
            EXPECT_EQ(pipe.text, file.text);
            // The text gives only the number of triangles, so coordinates and indices are compared
            // too. A NaN would be unequal even to itself, but the files holding one fail and leave
            // both arrays alike.
            EXPECT_EQ(pipe.model.positions, file.model.positions);
            EXPECT_EQ(pipe.model.triangles, file.model.triangles);
        }
    }
}

TEST(StlReader, RecogniseDecidesByContentAlone)
{
    const std::string binary = StlSample::Binary({kTriangle}, "solid t");
    const std::string ascii = StlSample::Ascii({kTriangle});
    // Twelve facets: the count's first byte is a form feed, a blank.
    const std::string nulHeader = StlSample::Binary(StlSample::Cube(), std::string("solid t") + std::string(73, '\0'));
    const auto size = [](const std::string& bytes) { return static_cast<std::int64_t>(bytes.size()); };
    // A size of -1 means that it is not known. Where the size equals the length of the head, the
    // head is the whole file. The one-facet binary has 84 + 50 = 134 bytes, so with 135 its count
    // no longer accounts for the size and it is not taken for an STL.
    const struct {
        const char* what;
        std::string head;
        std::int64_t size;
        StlReader::Kind kind;
    } cases[] = {
        {"binary beginning with solid, size known", binary, size(binary), StlReader::Kind::Binary},
        {"the same, size unknown", binary, -1, StlReader::Kind::Binary},
        {"binary of NULs after solid, size unknown", nulHeader, -1, StlReader::Kind::Binary},
        {"text, size unknown", std::string(2 * StlReader::kHeadBytes, 'x'), -1, StlReader::Kind::NotStl},
        {"shorter than a binary header, size unknown", std::string(83, '\1'), -1, StlReader::Kind::NotStl},
        {"the same, one byte more", binary, size(binary) + 1, StlReader::Kind::NotStl},
        {"ascii", ascii, size(ascii), StlReader::Kind::Ascii},
        {"ascii, size unknown", ascii, -1, StlReader::Kind::Ascii},
        {"empty ascii solid", "SOLID\r\nENDSOLID\r\n", -1, StlReader::Kind::Ascii},
        {"ascii after blank lines", "\n\r\n  solid x\n  facet normal 0 0 1\n", -1, StlReader::Kind::Ascii},
        {"ascii with old Mac line ends", "solid x\rfacet normal 0 0 1\r", -1, StlReader::Kind::Ascii},
        {"solid and then other text", "solid x\nhello\n", -1, StlReader::Kind::NotStl},
        {"solid without a second line", "solid x", -1, StlReader::Kind::NotStl},
        {"a word beginning with solid", "solidity\nfacet\n", -1, StlReader::Kind::NotStl},
        {"too short for the count", "solid", 5, StlReader::Kind::NotStl},
        {"ascii after a byte order mark", "\xEF\xBB\xBF" + ascii, -1, StlReader::Kind::Ascii},
        {"ascii on one line", OnOneLine(ascii), -1, StlReader::Kind::Ascii},
        {"an empty solid on one line", "solid x endsolid x", 18, StlReader::Kind::Ascii},
        {"the head ends inside the solid's line", OnOneLine(ascii).substr(0, 12), -1, StlReader::Kind::NotStl},
        {"a name holding 'facet'", "solid my facet\nfacet normal 0 0 1\n", -1, StlReader::Kind::Ascii},
        {"one line of 'solid' and other text", "solid state drive facet", 23, StlReader::Kind::NotStl},
        {"ascii with a NUL byte", ReplaceOnce(ascii, "outer", '\0' + std::string("uter")), -1, StlReader::Kind::Ascii},
        {"ascii with a NUL byte of unknown size", std::string("solid") + '\0' + "x\nfacet\n", -1,
         StlReader::Kind::Ascii},
        {"UTF-16 starting with solid", Utf16(ascii, false, false), -1, StlReader::Kind::Ascii},
        {"binary with a header of NULs after solid, one byte short", nulHeader, size(nulHeader) + 1,
         StlReader::Kind::NotStl},
        {"empty", "", 0, StlReader::Kind::NotStl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ascii says which kind the bytes are, not that they can be read: text with a NUL byte or
        // in UTF-16 is recognised as Ascii here, while Read refuses it with a message of its own.
        EXPECT_EQ(StlReader::Recognise(c.head, c.size), c.kind);
    }
}

}  // namespace
