#ifndef CORVALE_MODEL_STLASCIIBODY_H
#define CORVALE_MODEL_STLASCIIBODY_H

#include "Model.h"
#include "PositionWelder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BlockLineReader;

// Reads the lines of an ASCII STL file into a model of welded positions and
// triangles. One or more solids, each
//   solid [name]
//     facet [normal nx ny nz]      (the normal is not read)
//       outer loop
//         vertex x y z             (three times)
//       endloop
//     endfacet
//   endsolid [name]
// keywords in any case, blank lines anywhere. A file that ends after a
// whole facet but before its "endsolid" is read with a warning; anything
// else out of place throws std::runtime_error naming the line.
class StlAsciiBody {
public:
    StlAsciiBody(BlockLineReader& lines, Model& model);

    void Read();

private:
    enum class Expect { Solid, FacetOrEndSolid, OuterLoop, VertexOrEndLoop, EndFacet };

    void ReadLines(std::string_view line);
    void ReadLine(std::string_view line);
    void Solid(std::string_view keyword);
    void FacetOrEndSolid(std::string_view keyword, std::string_view rest);
    void OuterLoop(std::string_view keyword, std::string_view rest);
    void VertexOrEndLoop(std::string_view keyword, std::string_view rest);
    void EndFacet(std::string_view keyword, std::string_view rest);
    void Vertex(std::string_view rest);
    void WeldPending();
    void Finish();
    void NothingMore(std::string_view rest, const char* after) const;
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Unexpected(const char* expected, std::string_view found) const;

    BlockLineReader& m_lines;
    Model& m_model;
    PositionWelder m_welder;
    Expect m_expect = Expect::Solid;
    std::uint64_t m_line = 0;
    std::uint64_t m_facets = 0;
    int m_vertices = 0;  // of the facet being read
    // Corners of whole facets not yet welded: welding in runs is faster.
    std::vector<float> m_pending;
};

#endif
