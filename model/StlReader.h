#ifndef CORVALE_MODEL_STLREADER_H
#define CORVALE_MODEL_STLREADER_H

#include "Model.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string_view>

// Reads STL files, binary and ASCII, told apart by their content, never by
// their name: many binary files begin with the word "solid" too. Every
// facet becomes a triangle; corners at the same position (bit for bit, -0
// as +0) become one vertex, so that smooth normals can be computed; the
// facet normals are not kept. The model has positions and triangles only.
// ASCII files may hold several solids, all read, in ASCII or UTF-8 (a
// byte order mark is passed over), with or without line breaks.
//
// Every failure throws std::runtime_error whose message names the problem
// and, in ASCII, the line: UTF-16 text and a NUL byte in text are named as
// such. Positions must be finite numbers. A binary file's facet count is
// checked against its size before anything is allocated; ASCII words are
// at most kMaxWordBytes long. A stream that cannot seek (a pipe) is read
// too, with the same result as a file of its bytes: its binary arrays grow
// with what arrives, and it is read to its end, where its size is checked.
// (A text file of exactly 84 + 50 * the count its bytes 80 to 83 give, at
// least 7.5 GB, would be binary as a file and text as a pipe.)
class StlReader {
public:
    enum class Kind { NotStl, Binary, Ascii };

    // Thrown by Read where only the content makes the bytes an STL file
    // and they are no binary STL of their size.
    class NotBinaryStl : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr std::size_t kBinaryHeaderBytes = 84;  // 80 free bytes and the facet count
    static constexpr std::size_t kFacetBytes = 50;         // normal, 3 corners, 2 attribute bytes
    // What Recognise looks at, grown up to kMaxHeadBytes while the head
    // is a first line that has not ended (a long solid name).
    static constexpr std::size_t kHeadBytes = 1024;
    static constexpr std::size_t kMaxHeadBytes = std::size_t(64) << 10;
    static constexpr std::size_t kMaxWordBytes = std::size_t(1) << 20;

    // What the first bytes of a file and its size (-1: unknown) alone say:
    // Binary when the size is exactly 84 + 50 * the facet count in bytes 80
    // to 83; Ascii for text (a UTF-8 byte order mark passed over) that
    // starts with the word "solid" and goes on with "facet normal",
    // "facet outer" or "endsolid" on its line, or with "facet" or
    // "endsolid" as the next line's first word; Ascii too for such text
    // with a NUL byte and for UTF-16 text starting with "solid", which an
    // ASCII STL cannot be (Read names why). Where the size is unknown,
    // Binary too for a head of at least 84 bytes that is not text: the
    // size is then checked at the end. NotStl when they do not decide.
    static Kind Recognise(std::string_view head, std::int64_t size);
    // Whether a head of that many bytes leaves Recognise undecided where a
    // longer one could decide: text of a first line that has not ended.
    static bool WantsLongerHead(std::string_view head);

    // Reads from the stream's position to its end. A file that Recognise
    // does not decide is read as ASCII when it is text starting with
    // "solid", else as binary. contentOnly: nothing but the content makes
    // the stream an STL file (it has no .stl name); a binary one must then
    // end right after its last facet, else NotBinaryStl is thrown.
    static Model Read(std::istream& file, bool contentOnly = false);
};

#endif
