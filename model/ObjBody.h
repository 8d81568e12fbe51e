#ifndef CORVALE_MODEL_OBJBODY_H
#define CORVALE_MODEL_OBJBODY_H

#include "LineParser.h"
#include "ObjCornerWelder.h"
#include "PolygonTriangulator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BlockLineReader;
class ObjMaterialFiles;

// What the statements of an OBJ file hold, before it becomes a model.
struct ObjContent {
    // One material name's faces from firstTriangle on; use is the name's
    // number in useNames, or none.
    struct MaterialRun {
        std::uint32_t use;
        std::size_t firstTriangle;
    };

    std::vector<float> positions;  // x y z of each v
    std::vector<float> colors;     // r g b of each v, while every v has them
    bool everyPositionColoured = true;
    std::vector<float> texCoords;          // u v of each vt (v 0 when it has only u)
    std::vector<float> normals;            // x y z of each vn
    ObjCornerWelder welder;                // the corners of faces and lines
    std::vector<std::uint32_t> triangles;  // welded vertices, 3 a triangle
    std::vector<std::uint32_t> lines;      // welded vertices, 2 a segment
    std::vector<std::uint32_t> points;     // positions of point elements (p)
    std::vector<MaterialRun> runs;
    std::vector<std::string> useNames;  // the names usemtl lines give, in the order of first use
    std::size_t faceCorners = 0;
    std::size_t faceCornersWithNormal = 0;
    std::size_t shortFaces = 0;  // faces of fewer than three corners, passed over
    std::size_t shortLines = 0;  // lines of one point, passed over
    std::size_t freeForm = 0;    // curve and surface statements, not read
    std::size_t unknown = 0;     // statements the format does not have
    std::string firstUnknown;    // the first of them, and its line
    std::uint64_t firstUnknownLine = 0;
    std::size_t notSimple = 0;      // polygons cut as fans because their edges cross
    std::size_t overWorkBound = 0;  // polygons too large to cut by ears alone
};

// Reads the statements of an OBJ file, line by line:
//   v x y z [w] | v x y z r g b    vt u [v [w]]    vn x y z
//   f, p and l with corners v, v/vt, v//vn or v/vt/vn; indices from 1, or
//     negative ones counting back from the latest
//   usemtl name, mtllib names; o, g, s and the display statements are
//     accepted, curves and surfaces counted and passed over
// A line that ends in a backslash goes on in the next; '#' starts a comment
// at the start of a line or after a blank; lines end in LF, CR LF or a lone
// CR. Numbers are read as the PLY reader reads them (nan and inf included).
// Anything malformed throws std::runtime_error that names the line.
// Polygons are triangulated in their own plane as they are read.
class ObjBody {
public:
    ObjBody(BlockLineReader& lines, ObjContent& content, ObjMaterialFiles& materials);

    void Read();

private:
    struct Corner {
        std::uint32_t position, texCoord, normal;
    };

    // Polygons of more corners are cut as fans: the ear search's arrays
    // would cost many times their text.
    static constexpr std::size_t kMostCutCorners = std::size_t(1) << 16;

    std::string_view FirstLine(std::string_view line) const;
    std::size_t Continuation(std::string_view line) const;
    void Pieces(std::string_view line);
    void Piece(std::string_view line);
    void Statement(std::string_view line);
    void Vertex(std::string_view rest);
    void TexCoord(std::string_view rest);
    void Normal(std::string_view rest);
    void Face(std::string_view rest);
    void Polygon();
    void HugePolygon();
    void Points(std::string_view rest);
    void Line(std::string_view rest);
    void UseMaterial(std::string_view rest);
    void Other(std::string_view keyword);
    int Numbers(std::string_view rest, float* values, int most, const char* statement);
    float Number(std::string_view word);
    void Corners(std::string_view rest, const char* element);
    static bool QuickIndex(const char*& p, const char* end, std::size_t count, std::uint32_t& index);
    Corner ParseCorner(std::string_view word, const char* element) const;
    std::uint32_t Index(std::string_view word, std::size_t& at, std::size_t count, const char* what,
                        const char* element) const;
    [[noreturn]] void BadIndex(std::string_view word, std::string_view digits, bool negative, bool wellFormed,
                               std::size_t count, const char* what, const char* element) const;
    [[noreturn]] void Fail(const std::string& what) const;

    BlockLineReader& m_lines;
    ObjContent& m_content;
    ObjMaterialFiles& m_materials;
    LineParser m_parser;
    PolygonTriangulator m_triangulator;
    std::uint64_t m_line = 0;             // of the line being read
    std::uint64_t m_statement = 0;        // the line the statement began on
    std::string m_joined;                 // a statement continued over lines
    std::vector<Corner> m_corners;        // of the element being read
    std::vector<float> m_polygon;         // its corners' positions
    std::vector<std::uint32_t> m_cut;     // its triangles, by corner
    std::vector<std::uint32_t> m_welded;  // its corners' vertices
    std::unordered_map<std::string, std::uint32_t> m_uses;
    std::size_t m_hugePolygons = 0;
};

#endif
