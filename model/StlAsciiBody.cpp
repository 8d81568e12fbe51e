#include "StlAsciiBody.h"

#include "BlockReader.h"
#include "PlyDescription.h"
#include "StlText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using StlText::IsKeyword;

// Bytes of a typical ASCII facet, to size the first weld table.
const std::int64_t kTypicalFacetBytes = 250;
const std::size_t kDefaultExpectedVertices = 1024;
// Facets whose corners are welded together.
const std::size_t kWeldRun = 64;
// Words of a solid's name kept to match its "endsolid" line against.
const std::size_t kNameWords = 16;

// Enough of a word to recognise it in a message.
std::string Quoted(std::string_view text)
{
    const std::size_t kShown = 40;
    return "'" + PlyPrintable(text.substr(0, kShown)) + (text.size() > kShown ? "...'" : "'");
}

// A decimal float as C writes one (a sign, digits, a point, an exponent;
// "inf" and "nan" too, which the caller refuses). false for anything else.
// Beyond the float's range: infinity when too large, a signed zero when
// too small.
bool ParseFloat(std::string_view word, float& value)
{
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;  // from_chars takes no '+'
    std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        double wide = 0.0;
        result = std::from_chars(first, last, wide);
        if (result.ec == std::errc::result_out_of_range) {
            const std::size_t exponent = word.find_first_of("eE");
            const bool tiny = exponent != std::string_view::npos && word.find('-', exponent) != std::string_view::npos;
            wide = tiny ? 0.0 : std::numeric_limits<double>::infinity();
            wide = *first == '-' ? -wide : wide;
            result.ec = std::errc();
        }
        value = static_cast<float>(wide);
    }
    return result.ec == std::errc() && result.ptr == last;
}

}  // namespace

StlAsciiBody::StlAsciiBody(BlockReader& blocks, Model& model, std::size_t maxWordBytes)
    : m_words(blocks, maxWordBytes), m_model(model),
      m_welder(model.positions, blocks.BytesLeft() < 0
                                    ? kDefaultExpectedVertices
                                    : static_cast<std::size_t>(blocks.BytesLeft() / kTypicalFacetBytes / 2))
{}

void StlAsciiBody::Read()
{
    m_model.format = Model::Format::StlAscii;
    Word word;
    while (m_words.Next(word))
        Take(word);
    Finish();
    WeldPending();
    m_model.vertexCount = m_model.positions.size() / 3;
}

void StlAsciiBody::Take(const Word& word)
{
    m_line = word.line;
    switch (m_expect) {
    case Expect::Solid:
        return Solid(word);
    case Expect::SolidName:
        return SolidName(word);
    case Expect::FacetOfName:
        return FacetOfName(word);
    case Expect::FacetOrEndSolid:
        return FacetOrEndSolid(word);
    case Expect::NormalOrOuter:
        return NormalOrOuter(word);
    case Expect::Normal:
        return Normal(word);
    case Expect::OuterLoop:
        return OuterLoop(word);
    case Expect::Loop:
        return Loop(word);
    case Expect::VertexOrEndLoop:
        return VertexOrEndLoop(word);
    case Expect::EndFacet:
        return EndFacet(word);
    case Expect::EndSolidName:
        return EndSolidName(word);
    }
}

void StlAsciiBody::Solid(const Word& word)
{
    if (!IsKeyword(word.text, "solid"))
        Unexpected("'solid' or the end of the file", word);
    m_expect = Expect::SolidName;
    m_partLine = word.line;
    m_name.clear();
    m_completed = nullptr;
}

// The name is free text, to the end of its line or to the first facet.
void StlAsciiBody::SolidName(const Word& word)
{
    if (word.line != m_partLine || IsKeyword(word.text, "endsolid")) {
        m_expect = Expect::FacetOrEndSolid;
        return FacetOrEndSolid(word);
    }
    if (IsKeyword(word.text, "facet")) {
        m_expect = Expect::FacetOfName;
        return;
    }
    AddNameWord(word.text);
}

// A name may hold the word "facet"; a facet goes on with its normal or
// its loop.
void StlAsciiBody::FacetOfName(const Word& word)
{
    if (IsKeyword(word.text, "normal") || IsKeyword(word.text, "outer")) {
        OpenFacet(Word{"facet", m_partLine});
        return NormalOrOuter(word);
    }
    AddNameWord("facet");
    m_expect = Expect::SolidName;
    SolidName(word);
}

void StlAsciiBody::FacetOrEndSolid(const Word& word)
{
    if (IsKeyword(word.text, "endsolid")) {
        m_expect = Expect::EndSolidName;
        m_partLine = word.line;
        m_nameMatched = 0;
        m_completed = nullptr;
        return;
    }
    if (!IsKeyword(word.text, "facet"))
        Unexpected("'facet' or 'endsolid'", word);
    OpenFacet(word);
}

void StlAsciiBody::OpenFacet(const Word& facet)
{
    ++m_facets;
    m_vertices = 0;
    m_expect = Expect::NormalOrOuter;
    m_partLine = facet.line;
    m_completed = nullptr;
}

void StlAsciiBody::NormalOrOuter(const Word& word)
{
    if (IsKeyword(word.text, "normal")) {
        m_expect = Expect::Normal;
        m_partLine = word.line;
        m_normalWords = 0;
    } else if (IsKeyword(word.text, "outer")) {
        m_expect = Expect::Loop;
    } else {
        Unexpected(word.line == m_partLine ? "'normal' after 'facet'" : "'outer loop'", word);
    }
}

// Up to three words on the normal's line, whatever they are: the normal is
// not read.
void StlAsciiBody::Normal(const Word& word)
{
    if (word.line == m_partLine && m_normalWords < 3 && !IsKeyword(word.text, "outer")) {
        ++m_normalWords;
        return;
    }
    m_expect = Expect::OuterLoop;
    OuterLoop(word);
}

void StlAsciiBody::OuterLoop(const Word& word)
{
    if (!IsKeyword(word.text, "outer"))
        Unexpected("'outer loop'", word);
    m_expect = Expect::Loop;
}

void StlAsciiBody::Loop(const Word& word)
{
    if (!IsKeyword(word.text, "loop"))
        Unexpected("'loop' after 'outer'", word);
    Completed(word, "'outer loop'");
    m_expect = Expect::VertexOrEndLoop;
}

void StlAsciiBody::VertexOrEndLoop(const Word& word)
{
    if (IsKeyword(word.text, "vertex"))
        return Vertex(word);
    if (!IsKeyword(word.text, "endloop"))
        Unexpected("'vertex' or 'endloop'", word);
    if (m_vertices < 3)
        Fail("facet " + std::to_string(m_facets) + " has " + std::to_string(m_vertices) + " vertices, not 3");
    Completed(word, "'endloop'");
    m_expect = Expect::EndFacet;
}

void StlAsciiBody::Vertex(const Word& vertex)
{
    if (m_vertices == 3)
        Fail("facet " + std::to_string(m_facets) + " has more than 3 vertices");
    float xyz[3];
    for (float& value : xyz)
        value = Coordinate(vertex);
    m_pending.insert(m_pending.end(), xyz, xyz + 3);
    ++m_vertices;
    Completed(vertex, "a vertex's three coordinates");
}

// The next word, on the vertex's line, as a finite float.
float StlAsciiBody::Coordinate(const Word& vertex)
{
    Word word;
    if (!m_words.Next(word) || word.line != vertex.line)
        Fail("a vertex needs three coordinates");
    float value = 0.0f;
    if (!ParseFloat(word.text, value))
        Fail(Quoted(word.text) + " is not a number");
    if (!std::isfinite(value))
        Fail("facet " + std::to_string(m_facets) + ", vertex " + std::to_string(m_vertices + 1) + ": "
             + Quoted(word.text) + " is not a finite number");
    return value;
}

void StlAsciiBody::EndFacet(const Word& word)
{
    if (!IsKeyword(word.text, "endfacet"))
        Unexpected("'endfacet'", word);
    Completed(word, "'endfacet'");
    if (m_pending.size() == 9 * kWeldRun)
        WeldPending();
    m_expect = Expect::FacetOrEndSolid;
}

// The rest of the line names the solid, often by repeating its name; a
// further solid may begin there.
void StlAsciiBody::EndSolidName(const Word& word)
{
    if (word.line != m_partLine) {
        m_expect = Expect::Solid;
        return Solid(word);
    }
    if (m_nameMatched < m_name.size() && word.text == m_name[m_nameMatched]) {
        ++m_nameMatched;
        return;
    }
    m_nameMatched = m_name.size();
    if (IsKeyword(word.text, "solid")) {
        m_expect = Expect::Solid;
        Solid(word);
    }
}

void StlAsciiBody::AddNameWord(std::string_view word)
{
    if (m_name.size() < kNameWords)
        m_name.emplace_back(word);
}

void StlAsciiBody::Completed(const Word& word, const char* what)
{
    m_completed = what;
    m_completedLine = word.line;
}

void StlAsciiBody::WeldPending()
{
    m_welder.Append(m_pending.data(), m_pending.size() / 3, m_model.triangles);
    m_pending.clear();
}

// The end is due outside a solid; after a whole facet, only the solid's
// last line is missing.
void StlAsciiBody::Finish()
{
    const std::string line = " (line " + std::to_string(m_words.LastLine()) + ")";
    switch (m_expect) {
    case Expect::Solid:
    case Expect::EndSolidName:
        return;
    case Expect::SolidName:
    case Expect::FacetOfName:
    case Expect::FacetOrEndSolid:
        m_model.warnings.push_back("The file ends without 'endsolid'" + line);
        return;
    default:
        throw std::runtime_error("The file ends inside facet " + std::to_string(m_facets) + line);
    }
}

void StlAsciiBody::Fail(const std::string& what) const
{
    throw std::runtime_error("Line " + std::to_string(m_line) + ": " + what);
}

// A word on the line of the part read last is named as following it.
void StlAsciiBody::Unexpected(const char* expected, const Word& found) const
{
    if (m_completed && found.line == m_completedLine)
        Fail(Quoted(found.text) + " after " + m_completed);
    Fail(std::string("expected ") + expected + ", found " + Quoted(found.text));
}
