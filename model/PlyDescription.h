#ifndef CORVALE_MODEL_PLYDESCRIPTION_H
#define CORVALE_MODEL_PLYDESCRIPTION_H

#include "Model.h"
#include "PlyScalarType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class BlockLineReader;

// Text from a file made fit for a message: every byte outside printable
// ASCII, and the backslash, as \xNN, so that the message stays one line
// and sends nothing but plain characters to a terminal.
std::string PlyPrintable(std::string_view text);

// A value from a file for a message: whole numbers in full, others with
// the nine digits that tell any two floats apart.
std::string PlyNumberText(double value);

struct PlyProperty {
    std::string name;
    PlyScalarType type = PlyScalarType::Float32;  // of the items, for a list
    bool isList = false;
    PlyScalarType countType = PlyScalarType::UInt8;  // lists only
};

struct PlyElement {
    std::string name;
    std::uint64_t count = 0;
    std::vector<PlyProperty> properties;

    // The index of the property of that name, or -1.
    int Find(std::string_view propertyName) const;
    bool HasLists() const;
    // Bytes of one record when it has no lists.
    std::size_t FixedRecordBytes() const;
};

// The header of a PLY file of any format: the format and the elements with
// their properties, in file order. Reading it leaves the line reader at the
// first byte of the body. Throws std::runtime_error naming the problem (and
// the line) for anything it cannot take: not a PLY file, lines that end in a
// carriage return alone, an unknown format or type, a malformed line, a
// header longer than kMaxHeaderBytes. A line that starts with no keyword at
// all is taken as a comment, with a warning.
class PlyDescription {
public:
    static constexpr std::size_t kMaxHeaderBytes = std::size_t(1) << 20;

    explicit PlyDescription(BlockLineReader& lines);

    // The element of that name, or null.
    const PlyElement* Find(std::string_view name) const;

    Model::Format format = Model::Format::Ascii;
    std::vector<PlyElement> elements;
    std::size_t lines = 0;  // lines of the header, end_header included
    // Lines taken as comments: the first ten one each, then how many more.
    std::vector<std::string> warnings;

private:
    void ReadLine(std::string_view line);
    void WarnComment(std::string_view line);
    void ReadFormat(const std::vector<std::string_view>& words);
    void ReadElement(const std::vector<std::string_view>& words);
    void ReadProperty(const std::vector<std::string_view>& words);
    PlyScalarType TypeNamed(std::string_view name) const;
    [[noreturn]] void Fail(const std::string& problem) const;

    std::unordered_set<std::string> m_propertyNames;  // of the last element
    std::size_t m_bareLines = 0;
    bool m_hasFormat = false;
    bool m_ended = false;
};

#endif
