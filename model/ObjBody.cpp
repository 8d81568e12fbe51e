#include "ObjBody.h"

#include "BlockLineReader.h"
#include "ObjMaterialFiles.h"
#include "ObjText.h"
#include "PlyDescription.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {

using ObjText::NextWord;

constexpr std::uint32_t kNone = ObjCornerWelder::kNone;
// Statements of curves and surfaces, which a polygon viewer does not draw.
const std::string_view kFreeForm[] = {"vp",   "cstype", "deg",  "bmat", "step", "curv", "curv2", "surf",
                                      "parm", "trim",   "hole", "scrv", "sp",   "end",  "con"};
// Statements of numbers and indices only.
const std::string_view kOfNumbers[] = {"v", "vt", "vn", "f", "fo", "p", "l"};
// Statements on grouping and display that do not change the mesh.
const std::string_view kPassedOver[] = {"o",   "g",     "s",        "mg",       "usemap",     "maplib",
                                        "lod", "bevel", "c_interp", "d_interp", "shadow_obj", "trace_obj"};

// Enough of a word to recognise it in a message.
std::string Quoted(std::string_view text)
{
    const std::size_t kShown = 40;
    return "'" + PlyPrintable(text.substr(0, kShown)) + (text.size() > kShown ? "...'" : "'");
}

bool OneOf(std::string_view keyword, const std::string_view* first, const std::string_view* last)
{
    return std::find(first, last, keyword) != last;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ObjBody::ObjBody(BlockLineReader& lines, ObjContent& content, ObjMaterialFiles& materials)
    : m_lines(lines), m_content(content), m_materials(materials)
{
    m_lines.SplitAtCarriageReturns();
}

void ObjBody::Read()
{
    std::string_view line;
    for (;;) {
        try {
            if (!m_lines.Next(line))
                break;
        } catch (const BlockLineReader::LineTooLong& e) {
            m_statement = m_line + 1;
            Fail(e.what());
        }
        if (m_line == 0)
            line = FirstLine(line);
        Pieces(line);
    }
    if (!m_joined.empty())
        Statement(m_joined);  // the file ends on a continued line
}

// Editors on Windows often begin UTF-8 text with a byte order mark; UTF-16
// text, every other byte of it a NUL, is named for what it is.
std::string_view ObjBody::FirstLine(std::string_view line) const
{
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        return line.substr(3);
    const bool wide = line.substr(0, 2) == "\xFF\xFE" || line.substr(0, 2) == "\xFE\xFF"
                      || (line.size() >= 2 && (line[0] == '\0' || line[1] == '\0'));
    if (wide)
        throw std::runtime_error("The file is UTF-16 text; an OBJ file must be ASCII or UTF-8");
    return line;
}

// Old Mac programs end their lines with a lone '\r': one such file is a
// single line of the reader's, whose pieces are the real lines.
void ObjBody::Pieces(std::string_view line)
{
    for (std::size_t cr = line.find('\r'); cr != std::string_view::npos && cr + 1 < line.size(); cr = line.find('\r')) {
        Piece(line.substr(0, cr));
        line.remove_prefix(cr + 1);
    }
    Piece(line);
}

void ObjBody::Piece(std::string_view line)
{
    ++m_line;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (m_joined.empty())
        m_statement = m_line;
    const std::size_t continuation = Continuation(line);
    const bool continued = continuation != std::string_view::npos;
    if (!continued && m_joined.empty())
        return Statement(line);
    if (m_joined.size() + line.size() > BlockLineReader::kMaxLineBytes)
        Fail("a line continued over lines is longer than " + std::to_string(BlockLineReader::kMaxLineBytes) + " bytes");
    m_joined.append(line.data(), continued ? continuation : line.size());
    m_joined += ' ';
    if (continued)
        return;
    Statement(m_joined);
    m_joined.clear();
}

// Where the backslash that continues the line stands (blanks may follow
// it); npos when it goes on in no other. A comment line is not continued:
// "# C:\models\" ends where it ends.
std::size_t ObjBody::Continuation(std::string_view line) const
{
    std::size_t end = line.size();
    while (end > 0 && ObjText::IsBlank(line[end - 1]))
        --end;
    if (end == 0 || line[end - 1] != '\\')
        return std::string_view::npos;
    const std::string_view text = ObjText::Trim(line);
    return m_joined.empty() && text.front() == '#' ? std::string_view::npos : end - 1;
}

void ObjBody::Statement(std::string_view line)
{
    line = ObjText::WithoutComment(line);
    const std::string_view keyword = NextWord(line);
    if (keyword.empty())
        return;
    // In a statement of numbers a '#' starts a comment even against a word;
    // in names ("part#2") it belongs to the name.
    if (OneOf(keyword, std::begin(kOfNumbers), std::end(kOfNumbers)))
        line = line.substr(0, line.find('#'));
    if (keyword == "v")
        return Vertex(line);
    if (keyword == "f" || keyword == "fo")
        return Face(line);
    if (keyword == "vt")
        return TexCoord(line);
    if (keyword == "vn")
        return Normal(line);
    if (keyword == "usemtl")
        return UseMaterial(line);
    if (keyword == "mtllib")
        return m_materials.Load(line);
    if (keyword == "p")
        return Points(line);
    if (keyword == "l")
        return Line(line);
    Other(keyword);
}

void ObjBody::Vertex(std::string_view rest)
{
    float values[6];
    const int count = Numbers(rest, values, 6, "vertex (v)");
    if (count != 3 && count != 4 && count != 6)
        Fail("a vertex (v) has " + std::to_string(count) + " numbers; it takes x y z, x y z w or x y z r g b");
    if (m_content.positions.size() / 3 >= kNone)
        Fail("more vertices than 32-bit indices can number");
    m_content.positions.insert(m_content.positions.end(), values, values + 3);
    const bool coloured = count == 6;
    if (m_content.everyPositionColoured && !coloured) {
        m_content.everyPositionColoured = false;
        std::vector<float>().swap(m_content.colors);
    }
    if (m_content.everyPositionColoured)
        m_content.colors.insert(m_content.colors.end(), values + 3, values + 6);
}

void ObjBody::TexCoord(std::string_view rest)
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (Numbers(rest, values, 3, "texture coordinate (vt)") == 0)
        Fail("a texture coordinate (vt) has no numbers; it takes u [v [w]]");
    m_content.texCoords.insert(m_content.texCoords.end(), values, values + 2);
}

void ObjBody::Normal(std::string_view rest)
{
    float values[3];
    const int count = Numbers(rest, values, 3, "normal (vn)");
    if (count != 3)
        Fail("a normal (vn) has " + std::to_string(count) + " numbers; it takes x y z");
    m_content.normals.insert(m_content.normals.end(), values, values + 3);
}

// The numbers of a line, at most most of them; a word that is no number or
// a number beyond the float range is an error.
int ObjBody::Numbers(std::string_view rest, float* values, int most, const char* statement)
{
    int count = 0;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        if (count == most)
            Fail(std::string("a ") + statement + " has more than " + std::to_string(most) + " numbers");
        values[count++] = Number(word);
    }
    return count;
}

float ObjBody::Number(std::string_view word)
{
    m_parser.Begin(word);
    // Only a word that starts as "inf" or "nan" does can be one of them.
    const char first = word[0] == '-' || word[0] == '+' ? (word.size() > 1 ? word[1] : '\0') : word[0];
    double nonFinite = 0.0;
    if ((first == 'i' || first == 'I' || first == 'n' || first == 'N') && m_parser.NonFinite(nonFinite))
        return static_cast<float>(nonFinite);
    const float value = m_parser.Float();
    if (m_parser.Failed() && std::fabs(value) == FLT_MAX)
        Fail("the value " + Quoted(word) + " is beyond the range of a float");
    m_parser.EndValue();
    if (m_parser.Failed())
        Fail(Quoted(word) + " is not a number");
    return value;
}

void ObjBody::Face(std::string_view rest)
{
    Corners(rest, "face");
    if (m_corners.size() < 3) {
        ++m_content.shortFaces;
        return;
    }
    m_content.faceCorners += m_corners.size();
    for (const Corner& c : m_corners)
        m_content.faceCornersWithNormal += c.normal != kNone;
    if (m_corners.size() == 3) {
        for (const Corner& c : m_corners)
            m_content.triangles.push_back(m_content.welder.Weld(c.position, c.texCoord, c.normal));
        return;
    }
    Polygon();
}

// Cuts the face into triangles by its positions, then welds each corner once.
void ObjBody::Polygon()
{
    if (m_corners.size() > kMostCutCorners)
        return HugePolygon();
    m_polygon.clear();
    for (const Corner& c : m_corners) {
        const float* p = &m_content.positions[3 * std::size_t(c.position)];
        m_polygon.insert(m_polygon.end(), p, p + 3);
    }
    m_cut.clear();
    m_triangulator.Triangulate(m_polygon.data(), m_corners.size(), m_cut);
    m_content.notSimple = m_triangulator.NotSimple();
    m_content.overWorkBound = m_triangulator.OverWorkBound() + m_hugePolygons;
    m_welded.clear();
    for (const Corner& c : m_corners)
        m_welded.push_back(m_content.welder.Weld(c.position, c.texCoord, c.normal));
    for (std::uint32_t corner : m_cut)
        m_content.triangles.push_back(m_welded[corner]);
}

// A polygon of so many corners would cost the ear search's arrays many
// times its text; it is cut as a fan, welded corner by corner.
void ObjBody::HugePolygon()
{
    ObjCornerWelder& welder = m_content.welder;
    const Corner& first = m_corners[0];
    const std::uint32_t hub = welder.Weld(first.position, first.texCoord, first.normal);
    std::uint32_t previous = welder.Weld(m_corners[1].position, m_corners[1].texCoord, m_corners[1].normal);
    for (std::size_t i = 2; i < m_corners.size(); ++i) {
        const Corner& c = m_corners[i];
        const std::uint32_t vertex = welder.Weld(c.position, c.texCoord, c.normal);
        m_content.triangles.insert(m_content.triangles.end(), {hub, previous, vertex});
        previous = vertex;
    }
    m_content.overWorkBound = m_triangulator.OverWorkBound() + ++m_hugePolygons;
}

void ObjBody::Points(std::string_view rest)
{
    Corners(rest, "point");
    for (const Corner& c : m_corners)
        m_content.points.push_back(c.position);
}

// A polyline: a segment between each corner and the next.
void ObjBody::Line(std::string_view rest)
{
    Corners(rest, "line");
    if (m_corners.size() < 2) {
        m_content.shortLines += !m_corners.empty();
        return;
    }
    std::uint32_t previous = kNone;
    for (const Corner& c : m_corners) {
        const std::uint32_t vertex = m_content.welder.Weld(c.position, c.texCoord, kNone);
        if (previous != kNone)
            m_content.lines.insert(m_content.lines.end(), {previous, vertex});
        previous = vertex;
    }
}

void ObjBody::UseMaterial(std::string_view rest)
{
    const std::string name(ObjText::Trim(rest));
    std::uint32_t use = kNone;
    if (!name.empty()) {
        const auto found = m_uses.emplace(name, std::uint32_t(m_content.useNames.size()));
        if (found.second)
            m_content.useNames.push_back(name);
        use = found.first->second;
    }
    m_content.runs.push_back({use, m_content.triangles.size() / 3});
}

void ObjBody::Other(std::string_view keyword)
{
    if (OneOf(keyword, std::begin(kPassedOver), std::end(kPassedOver)))
        return;
    if (OneOf(keyword, std::begin(kFreeForm), std::end(kFreeForm))) {
        ++m_content.freeForm;
        return;
    }
    if (m_content.unknown++ == 0) {
        m_content.firstUnknown = Quoted(keyword);
        m_content.firstUnknownLine = m_statement;
    }
}

// Corners of the usual shapes are read in one pass over the text; any
// other word goes to ParseCorner, which reads every form and names what is
// wrong.
void ObjBody::Corners(std::string_view rest, const char* element)
{
    m_corners.clear();
    const char* p = rest.data();
    const char* end = p + rest.size();
    const std::size_t counts[3] = {m_content.positions.size() / 3, m_content.texCoords.size() / 2,
                                   m_content.normals.size() / 3};
    for (;;) {
        while (p != end && ObjText::IsBlank(*p))
            ++p;
        if (p == end)
            return;
        const char* word = p;
        Corner corner{kNone, kNone, kNone};
        std::uint32_t* fields[3] = {&corner.position, &corner.texCoord, &corner.normal};
        bool usual = QuickIndex(p, end, counts[0], corner.position);
        for (int field = 1; usual && field < 3 && p != end && *p == '/'; ++field)
            usual =
                ++p == end || *p == '/' || ObjText::IsBlank(*p) || QuickIndex(p, end, counts[field], *fields[field]);
        if (!usual || (p != end && !ObjText::IsBlank(*p))) {
            while (p != end && !ObjText::IsBlank(*p))
                ++p;
            corner = ParseCorner(std::string_view(word, std::size_t(p - word)), element);
        }
        m_corners.push_back(corner);
    }
}

// An index of at most nine digits, with or without a minus, that lies in
// the count: what nearly every file holds. false for anything else.
bool ObjBody::QuickIndex(const char*& p, const char* end, std::size_t count, std::uint32_t& index)
{
    const bool negative = p != end && *p == '-';
    const char* digits = p + negative;
    const char* q = digits;
    std::uint32_t value = 0;
    for (; q != end && q - digits < 9 && IsDigit(*q); ++q)
        value = 10 * value + std::uint32_t(*q - '0');
    if (q == digits || (q != end && IsDigit(*q)) || value == 0 || value > count)
        return false;
    index = negative ? std::uint32_t(count - value) : value - 1;
    p = q;
    return true;
}

// v, v/vt, v//vn or v/vt/vn; an empty texture coordinate or normal is none.
ObjBody::Corner ObjBody::ParseCorner(std::string_view word, const char* element) const
{
    std::size_t at = 0;
    Corner corner{Index(word, at, m_content.positions.size() / 3, "vertex", element), kNone, kNone};
    if (at < word.size() && word[at] == '/') {
        if (++at < word.size() && word[at] != '/')
            corner.texCoord = Index(word, at, m_content.texCoords.size() / 2, "texture coordinate", element);
        if (at < word.size() && word[at] == '/' && ++at < word.size())
            corner.normal = Index(word, at, m_content.normals.size() / 3, "normal", element);
    }
    if (at != word.size())
        Fail(Quoted(word) + " is not a corner of a " + element + " (v, v/vt, v//vn or v/vt/vn)");
    return corner;
}

// A whole number from at on, 1 for the first of count (those read so far),
// -1 for the latest; gives it counted from 0.
std::uint32_t ObjBody::Index(std::string_view word, std::size_t& at, std::size_t count, const char* what,
                             const char* element) const
{
    const char* p = word.data() + at;
    const char* end = word.data() + word.size();
    const bool negative = p != end && *p == '-';
    if (negative || (p != end && *p == '+'))
        ++p;
    while (p + 1 < end && *p == '0' && IsDigit(p[1]))
        ++p;  // leading zeros
    const char* digits = p;
    // Twelve digits say more than any count; more are passed over, not
    // added up, so that nothing overflows.
    std::uint64_t value = 0;
    for (; p != end && IsDigit(*p); ++p)
        if (p - digits < 12)
            value = 10 * value + std::uint64_t(*p - '0');
    at = std::size_t(p - word.data());
    const bool wellFormed = p != digits && (p == end || *p == '/');
    if (!wellFormed || value == 0 || value > count || p - digits > 12)
        BadIndex(word, std::string_view(digits, std::size_t(p - digits)), negative, wellFormed, count, what, element);
    return std::uint32_t(negative ? count - value : value - 1);
}

void ObjBody::BadIndex(std::string_view word, std::string_view digits, bool negative, bool wellFormed,
                       std::size_t count, const char* what, const char* element) const
{
    const std::string corner = "the " + std::string(element) + " corner " + Quoted(word);
    if (!wellFormed)
        Fail(Quoted(word) + " is not a corner of a " + element + " (v, v/vt, v//vn or v/vt/vn)");
    if (digits.find_first_not_of('0') == std::string_view::npos)
        Fail(corner + " has index 0; indices count from 1");
    if (negative)
        Fail(corner + " refers to a " + what + " before the first (a relative index reaching back too far)");
    Fail(corner + " refers to " + what + " " + std::string(digits) + ", but " + std::to_string(count)
         + " come before this line: the file does not have it");
}

void ObjBody::Fail(const std::string& what) const
{
    throw std::runtime_error("Line " + std::to_string(m_statement) + ": " + what);
}
