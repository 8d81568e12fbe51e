/*
 * Runs two implementations on the same input and reports where they part. For whole texts,
 * Outcome() turns a load into a PlyOutcome, whether it returns or throws, and the comparisons look
 * at those. For single lines and line splitting, the templates ReadValues() and SplitLines() drive
 * both classes through the same calls. Loads redirect the process-wide std::cout, so they run one
 * after the other.
 */
#include "PlyDifferential.h"

#include "BlockLineReader.h"
#include "LineParser.h"
#include "Mesh.h"
#include "PlyReader.h"
#include "StreamLineParser.h"
#include "StreamLineReader.h"
#include "StreamPlyReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// Sends std::cout into a string for its lifetime.
class CoutToString {
public:
    CoutToString() : m_saved(std::cout.rdbuf(m_text.rdbuf())) {}
    ~CoutToString() { std::cout.rdbuf(m_saved); }
    std::string Text() const { return m_text.str(); }

private:
    // Must stay declared before m_saved, whose initialiser already uses this stream's buffer. The
    // destructor gives std::cout its old buffer back before this one goes.
    std::ostringstream m_text;
    std::streambuf* m_saved;
};

// content is assigned only if load() returns, so after an exception it keeps its default value,
// while the console text up to that point is still recorded. Exceptions not derived from
// std::exception pass through, and out restores std::cout on the way.
template <typename Load>
PlyOutcome Outcome(Load load)
{
    PlyOutcome outcome;
    CoutToString out;
    try {
        outcome.content = load();
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    outcome.out = out.Text();
    return outcome;
}

// A null pointer stands for an array the mesh does not have and becomes nullopt, which is not the
// same as an empty array. The copy outlives the mesh.
template <typename T>
std::optional<std::vector<T>> Copy(const std::vector<T>* array)
{
    return array ? std::optional<std::vector<T>>(*array) : std::nullopt;
}

// Bit for bit, so that 0 and -0 differ.
template <typename T>
bool SameArray(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b)
{
    // Two missing arrays are equal; a missing and an empty one are not.
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    // data() may be null for an empty vector, so memcmp is not called then.
    return a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(T)) == 0;
}

bool SameContent(const PlyContent& a, const PlyContent& b)
{
    return a.numVertices == b.numVertices && a.numTriangles == b.numTriangles && SameArray(a.vertices, b.vertices)
           && SameArray(a.normals, b.normals) && SameArray(a.texCoords, b.texCoords) && SameArray(a.indices, b.indices);
}

enum class Kind { Float, Int, Index, Count };

// The first order reads eight floats, as for position, normal and texture coordinates; the second
// reads a corner count and three indices. The last two switch kinds within a line, so that
// whatever a parser carries from one value to the next is compared as well. CompareLine() reports
// an order by its position here.
const std::vector<std::vector<Kind>> kReadOrders = {
    {Kind::Float, Kind::Float, Kind::Float, Kind::Float, Kind::Float, Kind::Float, Kind::Float, Kind::Float},
    {Kind::Int, Kind::Index, Kind::Index, Kind::Index},
    {Kind::Count, Kind::Count},
    {Kind::Index, Kind::Float, Kind::Int, Kind::Float, Kind::Count, Kind::Float},
    {Kind::Float, Kind::Index, Kind::Float, Kind::Int, Kind::Float, Kind::Count},
};

// Each value as its bits, so that 0 and -0 differ.
template <class Parser>
std::vector<std::uint64_t> ReadValues(std::string_view line, const std::vector<Kind>& order)
{
    Parser parser;
    parser.Begin(line);
    std::vector<std::uint64_t> values;
    // Reads the full order even when the line holds fewer numbers, so the parsers must also agree
    // on what they return for missing or malformed values.
    for (Kind kind : order) {
        switch (kind) {
        case Kind::Float: {
            const float value = parser.Float();
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            values.push_back(bits);
            break;
        }
        case Kind::Int:
            // Goes through 32 bits so that -1 is kept as 4294967295 and not extended to 64 bits.
            values.push_back(static_cast<std::uint32_t>(parser.Int()));
            break;
        case Kind::Index:
            values.push_back(parser.Index());
            break;
        case Kind::Count:
            values.push_back(parser.Count());
            break;
        }
    }
    return values;
}

// Floats appear as their bit patterns: 1.0 reads 1065353216, and -0 reads 2147483648.
std::string Show(const std::vector<std::uint64_t>& values)
{
    std::string text;
    for (std::uint64_t value : values)
        text += " " + std::to_string(value);
    return text;
}

template <class Lines>
std::vector<std::string> SplitLines(Lines& lines)
{
    std::vector<std::string> result;
    std::string_view line;
    // Each line is copied into a string, so the result does not depend on how long the reader
    // keeps the memory behind the view.
    while (lines.Next(line))
        result.emplace_back(line);
    return result;
}

}  // namespace

PlyOutcome PlyDifferential::Fast(const std::string& text)
{
    return Outcome([&] {
        std::istringstream file(text);
        Mesh mesh;
        mesh.LoadPLY(file);
        PlyContent content;
        content.numVertices = mesh.NumVertices();
        content.numTriangles = mesh.NumTriangles();
        content.vertices = Copy(mesh.Vertices());
        content.normals = Copy(mesh.Normals());
        content.texCoords = Copy(mesh.TexCoords());
        content.indices = Copy(mesh.Indices());
        return content;
    });
}

PlyOutcome PlyDifferential::Reference(const std::string& text)
{
    return Outcome([&] {
        std::istringstream file(text);
        return StreamPlyReader::Read(file);
    });
}

std::string PlyDifferential::CompareWithGeneralReader(const std::string& text)
{
    const PlyOutcome mesh = Fast(text);
    const PlyOutcome general = Outcome([&] {
        std::istringstream file(text);
        const Model model = PlyReader::Read(file);
        PlyContent content;
        content.numVertices = model.vertexCount;
        content.numTriangles = model.TriangleCount();
        // Always present, even without any vertices, whereas normals and texture coordinates stay
        // nullopt when the model has none.
        content.vertices.emplace();
        // Narrowed to float, because the arrays are compared bit for bit with the mesh's.
        for (std::size_t i = 0; i < model.positions.size(); ++i)
            content.vertices->push_back(static_cast<float>(model.Coordinate(i)));
        if (model.HasNormals())
            content.normals = model.normals;
        if (model.HasTexCoords())
            content.texCoords = model.texCoords;
        content.indices = model.triangles;
        return content;
    });
    // An error on either side counts as a difference, even the same one on both; CompareFiles()
    // accepts equal errors. Console output is not compared here.
    if (!mesh.error.empty() || !general.error.empty())
        return "mesh: \"" + mesh.error + "\", general: \"" + general.error + "\"";
    return SameContent(mesh.content, general.content) ? "" : "the arrays differ";
}

std::string PlyDifferential::CompareFiles(const std::string& text)
{
    const PlyOutcome fast = Fast(text);
    const PlyOutcome reference = Reference(text);
    // Collects one line for each kind of difference, so a single report can name several.
    std::string difference;
    if (fast.out != reference.out)
        difference += "console: \"" + Escaped(fast.out) + "\" vs \"" + Escaped(reference.out) + "\"\n";
    if (fast.error != reference.error)
        difference += "error: \"" + fast.error + "\" vs \"" + reference.error + "\"\n";
    // A failed read leaves the mesh empty, whatever the reader got to.
    if (reference.error.empty() && !SameContent(fast.content, reference.content))
        difference += "arrays differ\n";
    return difference;
}

std::string PlyDifferential::CompareLine(std::string_view line)
{
    // Stops at the first order in which the parsers disagree; both start afresh for each order.
    for (std::size_t i = 0; i < kReadOrders.size(); ++i) {
        const auto fast = ReadValues<LineParser>(line, kReadOrders[i]);
        const auto reference = ReadValues<StreamLineParser>(line, kReadOrders[i]);
        if (fast != reference)
            return "line \"" + Escaped(line) + "\", read order " + std::to_string(i) + ":" + Show(fast) + " vs"
                   + Show(reference);
    }
    return "";
}

std::string PlyDifferential::CompareLineSplitting(const std::string& text, std::size_t blockSize)
{
    // Each reader needs its own stream, since reading uses it up. A small blockSize makes lines
    // cross block borders: with 2, "abc\n" arrives as "ab" and "c\n".
    std::istringstream fastFile(text);
    std::istringstream referenceFile(text);
    BlockLineReader fast(fastFile, blockSize);
    StreamLineReader reference(referenceFile);
    const std::vector<std::string> fastLines = SplitLines(fast);
    const std::vector<std::string> referenceLines = SplitLines(reference);
    if (fastLines == referenceLines)
        return "";
    // Only the line counts are shown, and they can be equal when the contents differ.
    return "text \"" + Escaped(text) + "\" in blocks of " + std::to_string(blockSize) + ": "
           + std::to_string(fastLines.size()) + " vs " + std::to_string(referenceLines.size()) + " lines";
}

std::string Escaped(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xe9 would be negative and print as ffffffe9; as
        // unsigned it gives \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            // An escape takes four characters and the terminating zero; a line break becomes \x0a.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            result += code;
        }
    }
    return result;
}
