#include "ObjTextScan.h"

#include <cstring>
#include <stdexcept>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The parser's keyword test: the word, then a blank.
bool startsWith(const char* line, const char* end, const char* word)
{
    const std::size_t length = std::strlen(word);
    return std::size_t(end - line) > length && std::memcmp(line, word, length) == 0 && isBlank(line[length]);
}

// Whitespace-separated words up to the end or an embedded NUL, where the
// parser stops reading the line.
std::size_t countWords(const char* p, const char* end)
{
    std::size_t words = 0;
    bool inWord = false;
    for (; p != end && *p != '\0'; ++p) {
        const bool blank = isBlank(*p) || *p == '\r';
        words += !blank && !inWord;
        inWord = !blank;
    }
    return words;
}

}  // namespace

ObjTextScan::ObjTextScan(std::string& text)
{
    // The parser ends a line at "\n", "\r\n" or a lone "\r"; splitting at
    // every '\r' and '\n' only adds empty lines.
    char* const begin = &text[0];
    char* const end = begin + text.size();
    std::size_t number = 0;
    for (char* line = begin; line < end;) {
        char* stop = line;
        while (stop != end && *stop != '\n' && *stop != '\r')
            ++stop;
        ++number;
        if (std::size_t(stop - line) > kMaxLineBytes)
            throw std::runtime_error("line " + std::to_string(number) + " is longer than "
                                     + std::to_string(kMaxLineBytes) + " bytes");
        scanLine(line, std::size_t(stop - line), number);
        line = stop + 1;
        if (stop != end && *stop == '\r' && line != end && *line == '\n')
            ++line;
    }
}

void ObjTextScan::scanLine(char* line, std::size_t length, std::size_t number)
{
    const char* const end = line + length;
    while (line != end && isBlank(*line))
        ++line;
    if (startsWith(line, end, "v"))
        ++positions;
    else if (startsWith(line, end, "vn"))
        ++m_normals;
    else if (startsWith(line, end, "vt"))
        ++m_texCoords;
    else if (startsWith(line, end, "f"))
        countFace(line + 2, end, number);
    else if (startsWith(line, end, "p")) {
        ++pointElements;
        pointCorners += countWords(line + 2, end);
    } else if (startsWith(line, end, "g") || startsWith(line, end, "o")) {
        ++m_namedLines;
        m_nameBytes += std::size_t(end - line);
        m_nameTokens += countWords(line, end);
    } else if (startsWith(line, end, "usemtl"))
        ++materialUses;
    else if (startsWith(line, end, "l")) {
        ++lineElements;
        *line = '#';
    } else if (startsWith(line, end, "t") || startsWith(line, end, "vw"))
        *line = '#';
}

void ObjTextScan::countFace(const char* corners, const char* end, std::size_t number)
{
    const std::size_t count = countWords(corners, end);
    if (count > kMaxFaceCorners)
        throw std::runtime_error("line " + std::to_string(number) + ": a face of " + std::to_string(count)
                                 + " corners (at most " + std::to_string(kMaxFaceCorners) + ")");
    ++faces;
    faceCorners += count;
    if (count >= 3)
        triangles += count - 2;
}

std::size_t ObjTextScan::ParserBytes() const
{
    // Arrays grow by doubling, so each may hold twice what it stores; the
    // finished shapes are copied once into the result. Per element:
    // a position and its colour, normals and texture coordinates as floats;
    // a face record with its corner array and the copy the triangulation
    // works on; per triangle three corner records and three per-face
    // values; per point one corner record in the group and in the shape.
    const std::size_t perPosition = 2 * (12 + 12);
    const std::size_t perFace = 2 * 32 + 16 + 16;
    const std::size_t perFaceCorner = 2 * 12 + 12;
    const std::size_t perTriangle = 2 * 2 * (3 * 12 + 1 + 4 + 4);
    const std::size_t perPointElement = 2 * 24 + 16;
    const std::size_t perPointCorner = 2 * 12 + 2 * 2 * 12;
    // A finished shape record and its small arrays per group or object
    // line, its name copied a few times, one string per word of the line.
    const std::size_t perNamedLine = 224 + 4 * 32;
    return positions * perPosition + m_normals * 2 * 12 + m_texCoords * 2 * 8 + faces * perFace
           + faceCorners * perFaceCorner + triangles * perTriangle + pointElements * perPointElement
           + pointCorners * perPointCorner + m_namedLines * perNamedLine + 4 * m_nameBytes + 2 * 32 * m_nameTokens;
}
