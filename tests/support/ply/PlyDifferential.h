#ifndef CORVALE_TESTS_SUPPORT_PLY_PLYDIFFERENTIAL_H
#define CORVALE_TESTS_SUPPORT_PLY_PLYDIFFERENTIAL_H

#include "MeshPlyReader.h"

#include <cstddef>
#include <string>
#include <string_view>

// What reading one PLY text gave: the arrays, the console lines and the
// message of the exception that ended it (empty without one).
struct PlyOutcome {
    PlyContent content;
    std::string out;
    std::string error;
};

// Compares the mesh's fast PLY reading with the stream-based reference:
// whole texts, single lines of numbers, and the splitting into lines.
// Each comparison returns an empty string when both agree, else what
// differs.
class PlyDifferential {
public:
    static PlyOutcome Fast(const std::string& text);
    static PlyOutcome Reference(const std::string& text);
    static std::string CompareFiles(const std::string& text);

    // Reads a file inside the subset that Mesh reads (x y z, normals and
    // texture coordinates by position, triangles) with Mesh and with the
    // general PlyReader: both must succeed with the same arrays.
    static std::string CompareWithGeneralReader(const std::string& text);

    // Reads the line with both parsers in several orders of value kinds
    // (floats, corner counts, indices, element counts).
    static std::string CompareLine(std::string_view line);

    // Splits text into lines with both line readers; the block reader uses
    // blocks of blockSize bytes.
    static std::string CompareLineSplitting(const std::string& text, std::size_t blockSize);
};

// Shows the bytes of text as a C string literal.
std::string Escaped(std::string_view text);

#endif
