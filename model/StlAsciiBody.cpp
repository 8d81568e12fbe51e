#include "StlAsciiBody.h"

#include "BlockLineReader.h"
#include "PlyDescription.h"
#include "StlText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using StlText::IsKeyword;
using StlText::NextWord;

// Bytes of a typical ASCII facet, to size the first weld table.
const std::int64_t kTypicalFacetBytes = 250;
const std::size_t kDefaultExpectedVertices = 1024;
// Facets whose corners are welded together.
const std::size_t kWeldRun = 64;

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

StlAsciiBody::StlAsciiBody(BlockLineReader& lines, Model& model)
    : m_lines(lines), m_model(model),
      m_welder(model.positions, lines.Blocks().BytesLeft() < 0
                                    ? kDefaultExpectedVertices
                                    : static_cast<std::size_t>(lines.Blocks().BytesLeft() / kTypicalFacetBytes / 2))
{}

void StlAsciiBody::Read()
{
    m_model.format = Model::Format::StlAscii;
    std::string_view line;
    for (;;) {
        ++m_line;
        try {
            if (!m_lines.Next(line))
                break;
        } catch (const BlockLineReader::LineTooLong& e) {
            Fail(e.what());
        }
        ReadLines(line);
    }
    Finish();
    WeldPending();
    m_model.vertexCount = m_model.positions.size() / 3;
}

// Old Mac programs end their lines with a lone '\r': one such file is a
// single line of the reader's, whose pieces are the real lines.
void StlAsciiBody::ReadLines(std::string_view line)
{
    for (std::size_t cr = line.find('\r'); cr != std::string_view::npos && cr + 1 < line.size();
         cr = line.find('\r')) {
        ReadLine(line.substr(0, cr));
        line.remove_prefix(cr + 1);
        ++m_line;
    }
    ReadLine(line);
}

void StlAsciiBody::ReadLine(std::string_view line)
{
    const std::string_view keyword = NextWord(line);
    if (keyword.empty())
        return;
    switch (m_expect) {
    case Expect::Solid:
        return Solid(keyword);
    case Expect::FacetOrEndSolid:
        return FacetOrEndSolid(keyword, line);
    case Expect::OuterLoop:
        return OuterLoop(keyword, line);
    case Expect::VertexOrEndLoop:
        return VertexOrEndLoop(keyword, line);
    case Expect::EndFacet:
        return EndFacet(keyword, line);
    }
}

// The name after the keyword is free text.
void StlAsciiBody::Solid(std::string_view keyword)
{
    if (!IsKeyword(keyword, "solid"))
        Unexpected("'solid' or the end of the file", keyword);
    m_expect = Expect::FacetOrEndSolid;
}

void StlAsciiBody::FacetOrEndSolid(std::string_view keyword, std::string_view rest)
{
    if (IsKeyword(keyword, "endsolid")) {
        m_expect = Expect::Solid;
        return;
    }
    if (!IsKeyword(keyword, "facet"))
        Unexpected("'facet' or 'endsolid'", keyword);
    const std::string_view normal = NextWord(rest);
    if (!normal.empty() && !IsKeyword(normal, "normal"))
        Unexpected("'normal' after 'facet'", normal);
    ++m_facets;
    m_vertices = 0;
    m_expect = Expect::OuterLoop;
}

void StlAsciiBody::OuterLoop(std::string_view keyword, std::string_view rest)
{
    if (!IsKeyword(keyword, "outer"))
        Unexpected("'outer loop'", keyword);
    const std::string_view loop = NextWord(rest);
    if (!IsKeyword(loop, "loop"))
        Unexpected("'loop' after 'outer'", loop);
    NothingMore(rest, "'outer loop'");
    m_expect = Expect::VertexOrEndLoop;
}

void StlAsciiBody::VertexOrEndLoop(std::string_view keyword, std::string_view rest)
{
    if (IsKeyword(keyword, "vertex"))
        return Vertex(rest);
    if (!IsKeyword(keyword, "endloop"))
        Unexpected("'vertex' or 'endloop'", keyword);
    if (m_vertices < 3)
        Fail("facet " + std::to_string(m_facets) + " has " + std::to_string(m_vertices) + " vertices, not 3");
    NothingMore(rest, "'endloop'");
    m_expect = Expect::EndFacet;
}

void StlAsciiBody::Vertex(std::string_view rest)
{
    if (m_vertices == 3)
        Fail("facet " + std::to_string(m_facets) + " has more than 3 vertices");
    float xyz[3];
    for (float& value : xyz) {
        const std::string_view word = NextWord(rest);
        if (word.empty())
            Fail("a vertex needs three coordinates");
        if (!ParseFloat(word, value))
            Fail(Quoted(word) + " is not a number");
        if (!std::isfinite(value))
            Fail("facet " + std::to_string(m_facets) + ", vertex " + std::to_string(m_vertices + 1) + ": "
                 + Quoted(word) + " is not a finite number");
    }
    NothingMore(rest, "a vertex's three coordinates");
    m_pending.insert(m_pending.end(), xyz, xyz + 3);
    ++m_vertices;
}

void StlAsciiBody::EndFacet(std::string_view keyword, std::string_view rest)
{
    if (!IsKeyword(keyword, "endfacet"))
        Unexpected("'endfacet'", keyword);
    NothingMore(rest, "'endfacet'");
    if (m_pending.size() == 9 * kWeldRun)
        WeldPending();
    m_expect = Expect::FacetOrEndSolid;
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
    if (m_expect == Expect::FacetOrEndSolid)
        m_model.warnings.push_back("The file ends without 'endsolid' (line " + std::to_string(m_line - 1) + ")");
    else if (m_expect != Expect::Solid)
        throw std::runtime_error("The file ends inside facet " + std::to_string(m_facets) + " (line "
                                 + std::to_string(m_line - 1) + ")");
}

void StlAsciiBody::NothingMore(std::string_view rest, const char* after) const
{
    const std::string_view extra = NextWord(rest);
    if (!extra.empty())
        Fail(Quoted(extra) + " after " + after);
}

void StlAsciiBody::Fail(const std::string& what) const
{
    throw std::runtime_error("Line " + std::to_string(m_line) + ": " + what);
}

void StlAsciiBody::Unexpected(const char* expected, std::string_view found) const
{
    Fail(std::string("expected ") + expected + ", found " + (found.empty() ? "the end of the line" : Quoted(found)));
}
