/*
 * Builds STL test data in memory from a list of facets, as binary bytes or as ASCII text. Both
 * writers emit facets in list order with a zero normal, so orientation rests on corner order
 * alone. The cube builder supplies a closed mesh to feed either one.
 */
#include "StlSample.h"

#include <cstdio>
#include <cstring>

namespace {

void AppendLittleEndian(std::string& bytes, std::uint32_t value)
{
    // Shifting makes the byte order independent of the host: 0x01020304 is appended as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string& bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendLittleEndian(bytes, bits);
}

}  // namespace

std::string StlSample::Binary(const std::vector<StlFacet>& facets, const std::string& header, std::int64_t count)
{
    std::string bytes = header.substr(0, 80);
    bytes.resize(80, ' ');
    // A count of zero or more is written even if it disagrees with the facets that follow; only a
    // negative one means their real number.
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(count < 0 ? std::int64_t(facets.size()) : count));
    for (const StlFacet& facet : facets) {
        for (int i = 0; i < 3; ++i)
            AppendFloat(bytes, 0.0f);
        for (float value : facet)
            AppendFloat(bytes, value);
        // Two attribute bytes complete the record: 12 floats of 4 bytes, plus 2, make 50.
        bytes.append(2, '\0');
    }
    return bytes;
}

std::string StlSample::Ascii(const std::vector<StlFacet>& facets, const std::string& name)
{
    std::string text = "solid " + name + "\n";
    for (const StlFacet& facet : facets) {
        text += "  facet normal 0 0 0\n    outer loop\n";
        for (int corner = 0; corner < 3; ++corner) {
            char line[128];
            std::snprintf(line, sizeof line, "      vertex %.9g %.9g %.9g\n", double(facet[3 * corner]),
                          double(facet[3 * corner + 1]), double(facet[3 * corner + 2]));
            text += line;
        }
        text += "    endloop\n  endfacet\n";
    }
    return text + "endsolid " + name + "\n";
}

std::vector<StlFacet> StlSample::Cube()
{
    // Two triangles per side, (a, b, c) and (a, c, d) of the side's corners.
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Corners run counter-clockwise seen from outside, so the right-hand rule gives outward
    // normals: 0, 3, 2 on the bottom yields -z.
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    std::vector<StlFacet> facets;
    for (const auto& side : sides) {
        const int triangles[2][3] = {{side[0], side[1], side[2]}, {side[0], side[2], side[3]}};
        for (const auto& triangle : triangles) {
            StlFacet facet;
            for (int corner = 0; corner < 3; ++corner)
                for (int axis = 0; axis < 3; ++axis)
                    facet[3 * corner + axis] = corners[triangle[corner]][axis];
            facets.push_back(facet);
        }
    }
    return facets;
}
