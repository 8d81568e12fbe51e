#ifndef CORVALE_MODEL_STLASCIIBODY_H
#define CORVALE_MODEL_STLASCIIBODY_H

#include "Model.h"
#include "PositionWelder.h"
#include "StlWords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BlockReader;

// Reads the words of an ASCII STL file into a model of welded positions and
// triangles. One or more solids, each
//   solid [name]
//     facet [normal nx ny nz]      (the normal is not read)
//       outer loop
//         vertex x y z             (three times)
//       endloop
//     endfacet
//   endsolid [name]
// keywords in any case, blank lines anywhere, and line breaks anywhere
// between keywords or none at all: a vertex's coordinates stand on its
// line, and a name is the rest of its line unless the next part begins on
// it ("facet normal", "facet outer" or "endsolid" after "solid NAME";
// "solid" after "endsolid" and the solid's own name). A file that ends
// after a whole facet but before its "endsolid" is read with a warning;
// anything else out of place throws std::runtime_error naming the line.
class StlAsciiBody {
public:
    // The text from its first byte (a byte order mark passed over); words
    // are at most maxWordBytes long.
    StlAsciiBody(BlockReader& blocks, Model& model, std::size_t maxWordBytes);

    void Read();

private:
    using Word = StlWords::Word;
    enum class Expect {
        Solid,
        SolidName,
        FacetOfName,  // "facet" on the solid's line: a keyword only before "normal" or "outer"
        FacetOrEndSolid,
        NormalOrOuter,
        Normal,
        OuterLoop,
        Loop,
        VertexOrEndLoop,
        EndFacet,
        EndSolidName
    };

    void Take(const Word& word);
    void Solid(const Word& word);
    void SolidName(const Word& word);
    void FacetOfName(const Word& word);
    void FacetOrEndSolid(const Word& word);
    void NormalOrOuter(const Word& word);
    void Normal(const Word& word);
    void OuterLoop(const Word& word);
    void Loop(const Word& word);
    void VertexOrEndLoop(const Word& word);
    void EndFacet(const Word& word);
    void EndSolidName(const Word& word);
    void OpenFacet(const Word& facet);
    void Vertex(const Word& vertex);
    float Coordinate(const Word& vertex);
    void AddNameWord(std::string_view word);
    void Completed(const Word& word, const char* what);
    void WeldPending();
    void Finish();
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Unexpected(const char* expected, const Word& found) const;

    StlWords m_words;
    Model& m_model;
    PositionWelder m_welder;
    Expect m_expect = Expect::Solid;
    std::uint64_t m_line = 0;  // of the word being read
    std::uint64_t m_facets = 0;
    int m_vertices = 0;  // of the facet being read
    // Where the part read last ended: a word after it on its line is named
    // as following it.
    const char* m_completed = nullptr;
    std::uint64_t m_completedLine = 0;
    // The line of the part whose name or normal is being read, and how many
    // of the normal's words there were.
    std::uint64_t m_partLine = 0;
    int m_normalWords = 0;
    // The solid's name, its first words, for its "endsolid" line; and how
    // many of them that line has repeated.
    std::vector<std::string> m_name;
    std::size_t m_nameMatched = 0;
    // Corners of whole facets not yet welded: welding in runs is faster.
    std::vector<float> m_pending;
};

#endif
