#ifndef CORVALE_MODEL_OBJTEXTSCAN_H
#define CORVALE_MODEL_OBJTEXTSCAN_H

#include <cstddef>
#include <string>

// One pass over an OBJ file's text before the parser sees it: counts what the
// parser will store, so that its memory can be bounded before it runs, and
// refuses what would make it run away (overlong lines, faces whose
// triangulation time grows with the cube of their corners). Lines of
// elements the viewer does not use and whose storage the parser does not
// bound by the text (tags `t`, skin weights `vw`) and line elements `l` are
// turned into comments in place.
class ObjTextScan {
public:
    // Lines are at most this long, as in the PLY readers.
    static constexpr std::size_t kMaxLineBytes = std::size_t(1) << 24;
    // Corners of one face: the parser clips ears in a time that grows with
    // the cube of the corners in the worst case.
    static constexpr std::size_t kMaxFaceCorners = 1024;

    // Throws std::runtime_error naming the line for an overlong line or face.
    explicit ObjTextScan(std::string& text);

    // An upper bound of what the parser allocates for this text, in bytes.
    std::size_t ParserBytes() const;

    std::size_t positions = 0;  // v
    std::size_t faces = 0;      // f
    std::size_t faceCorners = 0;
    std::size_t triangles = 0;      // after triangulation
    std::size_t pointElements = 0;  // p
    std::size_t pointCorners = 0;
    std::size_t lineElements = 0;  // l, commented out
    std::size_t materialUses = 0;  // usemtl

private:
    void scanLine(char* line, std::size_t length, std::size_t number);
    void countFace(const char* corners, const char* end, std::size_t number);

    std::size_t m_normals = 0;     // vn
    std::size_t m_texCoords = 0;   // vt
    std::size_t m_namedLines = 0;  // g, o
    std::size_t m_nameBytes = 0;
    std::size_t m_nameTokens = 0;
};

#endif
