/*
 * Parses the text header of a PLY file into a format and a list of elements with their properties,
 * and supplies the small text helpers used in error messages. The constructor pulls lines from the
 * reader until end_header, and ReadLine hands each one to the parser for its keyword. Properties
 * attach to the latest element, so the order of lines carries meaning, and the byte layout of a
 * binary body follows from it. Errors leave through Fail, which throws with the current line
 * number, while bare lines only add warnings.
 */
#include "PlyDescription.h"

#include "BlockLineReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The words are views into the line, so they hold only as long as its text does; names that are
// kept must be copied, as ReadElement and ReadProperty do.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    while ((begin = line.find_first_not_of(" \t", begin)) != std::string_view::npos) {
        // The last word has no blank after it and the search gives npos; the minimum turns that
        // into the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        begin = end;
    }
    return words;
}

// Enough of a line to recognise it in a message.
std::string Quoted(std::string_view text)
{
    const std::size_t kShown = 60;
    // The cut comes before the escaping, so 60 unprintable bytes still show as 240 characters.
    return "\"" + PlyPrintable(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

// The elements the mesh is read from. A second one of these, or a second
// property of one name in one, would be dropped without a word, so the
// header refuses them.
bool IsReadElement(std::string_view name) { return name == "vertex" || name == "face" || name == "tristrips"; }

// "<word> <type> <name>", "<word> list ...", "<word> <name> <count>".
bool LooksLikeDeclaration(const std::vector<std::string_view>& words)
{
    if (words.size() < 2)
        return false;
    // Catches "propery float x" and "proprty list uchar int a"; the test below catches "elemnt
    // vertex 8" by its last word of digits alone.
    if (words[1] == "list" || (words.size() == 3 && PlyScalarTypeNamed(words[1])))
        return true;
    const std::string_view last = words.back();
    return words.size() == 3 && !last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos;
}

// The words "comment" and "obj_info" are absent because ReadLine has returned on them before it
// asks.
bool IsKeyword(std::string_view word)
{
    return word == "format" || word == "element" || word == "property" || word == "end_header";
}

// "ply" and a lone carriage return: an old Mac file, one line to a reader of
// line feeds, whose first line would not be "ply".
void RefuseOldMacLineEnds(BlockReader& blocks)
{
    // Only looks ahead: nothing is consumed, so the line reader still starts at "ply". A file of
    // fewer than five bytes passes here and is left to the line checks.
    blocks.Fill(5);
    const std::string_view start(blocks.Data(), std::min<std::size_t>(blocks.Available(), 5));
    if (start.size() == 5 && start.substr(0, 4) == "ply\r" && start[4] != '\n')
        throw std::runtime_error("The file's lines end in CR alone; PLY lines end in LF or CR LF");
}

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

}  // namespace

std::string PlyPrintable(std::string_view text)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that a literal "\x0A" in a name, shown as "\x5Cx0A",
        // can't be mistaken for a line feed, shown as "\x0A".
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            printable.push_back(c);
        } else {
            printable += "\\x";
            printable.push_back(kHexDigits[byte >> 4]);
            printable.push_back(kHexDigits[byte & 0xF]);
        }
    }
    return printable;
}

std::string PlyNumberText(double value)
{
    char text[32];
    // Whole numbers below 1e15 print in full, such as 16777217, where nine digits would round it.
    // The limit also keeps the text within the buffer; NaN and infinities fail the test and take
    // the short form.
    const bool whole = std::fabs(value) < 1e15 && value == std::floor(value);
    std::snprintf(text, sizeof text, whole ? "%.0f" : "%.9g", value);
    return text;
}

int PlyElement::Find(std::string_view propertyName) const
{
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == propertyName)
            return static_cast<int>(i);
    return -1;
}

bool PlyElement::HasLists() const
{
    for (const PlyProperty& property : properties)
        if (property.isList)
            return true;
    return false;
}

// A list would be counted as one item without its count, so the sum is a record's size only when
// HasLists is false. Three Float32 and three UInt8 give 15; no properties give 0.
std::size_t PlyElement::FixedRecordBytes() const
{
    std::size_t bytes = 0;
    for (const PlyProperty& property : properties)
        bytes += PlyScalarSize(property.type);
    return bytes;
}

PlyDescription::PlyDescription(BlockLineReader& lines)
{
    RefuseOldMacLineEnds(lines.Blocks());
    std::string_view line;
    while (!m_ended) {
        // Counted before the read, so that a failure to get the line names that line. The member
        // needs "this" because the parameter has the same name.
        ++this->lines;
        try {
            if (!lines.Next(line))
                Fail(lines.BytesRead() == 0 ? "Not a PLY file (it is empty)" : "The header has no end_header line");
        } catch (const BlockLineReader::LineTooLong& e) {
            Fail(lines.BytesRead() == 0 ? std::string("Not a PLY file: ") + e.what() : e.what());
        }
        if (lines.BytesRead() > kMaxHeaderBytes)
            Fail("The header is longer than " + std::to_string(kMaxHeaderBytes) + " bytes");
        ReadLine(WithoutCarriageReturn(line));
    }
}

// Returns the first match, or null. The pointer leads into this description's own list and must
// not outlive it.
const PlyElement* PlyDescription::Find(std::string_view name) const
{
    for (const PlyElement& element : elements)
        if (element.name == name)
            return &element;
    return nullptr;
}

void PlyDescription::ReadLine(std::string_view line)
{
    if (lines == 1) {
        if (line != "ply")
            Fail("Not a PLY file (the first line is not \"ply\")");
        return;
    }
    const std::vector<std::string_view> words = Words(line);
    // A blank line gets an empty keyword and ends up in WarnComment like other bare lines.
    const std::string_view keyword = words.empty() ? std::string_view() : words[0];
    if (keyword == "comment" || keyword == "obj_info")
        return;
    if (!IsKeyword(keyword)) {
        // Some exporters write a banner as a bare line; readers take it as a
        // comment. A line shaped like a declaration is a mistyped keyword:
        // dropping it would shift every value after it.
        if (LooksLikeDeclaration(words))
            Fail("Unknown header line " + Quoted(line));
        WarnComment(line);
        return;
    }
    // The format is tested first because the other keywords are refused until it has been read;
    // comments and bare lines may precede it.
    if (keyword == "format")
        ReadFormat(words);
    else if (!m_hasFormat)
        Fail("Expected the format line, found " + Quoted(line));
    else if (keyword == "element")
        ReadElement(words);
    else if (keyword == "property")
        ReadProperty(words);
    else if (words.size() == 1)
        m_ended = true;
    else
        Fail("Expected \"end_header\" alone on its line, found " + Quoted(line));
}

void PlyDescription::WarnComment(std::string_view line)
{
    const std::size_t kMostWarnings = 10;
    ++m_bareLines;
    if (m_bareLines <= kMostWarnings) {
        warnings.push_back("Header line " + std::to_string(lines) + ": " + Quoted(line)
                           + " starts with no keyword; it is read as a comment");
    } else {
        // With 12 bare lines, ten get their own warning, the 11th adds "1 more" and the 12th
        // replaces that with "2 more". Replacing the last entry relies on no other warning being
        // added in between.
        const std::string more =
            std::to_string(m_bareLines - kMostWarnings) + " more header lines without a keyword are read as comments";
        if (m_bareLines == kMostWarnings + 1)
            warnings.push_back(more);
        else
            warnings.back() = more;
    }
}

void PlyDescription::ReadFormat(const std::vector<std::string_view>& words)
{
    if (m_hasFormat)
        Fail("A second format line");
    if (words.size() != 3 || words[2] != "1.0")
        Fail("Unknown PLY format (expected \"format <ascii|binary_little_endian|binary_big_endian> 1.0\")");
    if (words[1] == "ascii")
        format = Model::Format::Ascii;
    else if (words[1] == "binary_little_endian")
        format = Model::Format::BinaryLittleEndian;
    else if (words[1] == "binary_big_endian")
        format = Model::Format::BinaryBigEndian;
    else
        Fail("Unknown PLY format " + Quoted(words[1]));
    m_hasFormat = true;
}

void PlyDescription::ReadElement(const std::vector<std::string_view>& words)
{
    std::uint64_t count = 0;
    if (words.size() != 3)
        Fail("Expected \"element <name> <count>\"");
    const char* end = words[2].data() + words[2].size();
    const auto result = std::from_chars(words[2].data(), end, count);
    // Refuses "-5" and a count too large for 64 bits through the error code, and "12x" through the
    // end pointer. Zero is accepted.
    if (result.ec != std::errc() || result.ptr != end)
        Fail("Element " + Quoted(words[1]) + " has a count that is no number: " + Quoted(words[2]));
    if (IsReadElement(words[1]) && Find(words[1]))
        Fail("A second element " + Quoted(words[1]) + " (a file has only one)");
    elements.push_back(PlyElement{std::string(words[1]), count, {}});
    // Property names need to be unique only within one element.
    m_propertyNames.clear();
}

void PlyDescription::ReadProperty(const std::vector<std::string_view>& words)
{
    if (elements.empty())
        Fail("A property before the first element");
    PlyProperty property;
    if (words.size() == 5 && words[1] == "list") {
        property.isList = true;
        property.countType = TypeNamed(words[2]);
        // The binary reader loads counts through integer types only and would take a float's bits
        // for an unsigned number.
        if (!PlyScalarIsInteger(property.countType))
            Fail("A list count of type " + Quoted(words[2]) + " (counts are integers)");
        property.type = TypeNamed(words[3]);
    } else if (words.size() == 3 && words[1] != "list") {
        // "property list x" doesn't come here, so it gets the message about the expected form
        // instead of one about an unknown type "list".
        property.type = TypeNamed(words[1]);
    } else {
        Fail("Expected \"property <type> <name>\" or \"property list <count type> <type> <name>\"");
    }
    property.name = std::string(words.back());
    PlyElement& element = elements.back();
    if (IsReadElement(element.name) && !m_propertyNames.insert(property.name).second)
        Fail("Element " + Quoted(element.name) + " has a second property " + Quoted(property.name));
    element.properties.push_back(property);
}

PlyScalarType PlyDescription::TypeNamed(std::string_view name) const
{
    const std::optional<PlyScalarType> type = PlyScalarTypeNamed(name);
    if (!type)
        Fail("Unknown property type " + Quoted(name));
    return *type;
}

// Callers count on this never returning: TypeNamed dereferences its result right after the check.
void PlyDescription::Fail(const std::string& problem) const
{
    throw std::runtime_error("Header line " + std::to_string(lines) + ": " + problem);
}
