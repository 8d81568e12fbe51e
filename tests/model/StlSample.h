#ifndef CORVALE_TESTS_MODEL_STLSAMPLE_H
#define CORVALE_TESTS_MODEL_STLSAMPLE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A facet's three corners, x y z each.
using StlFacet = std::array<float, 9>;

// STL files made of facets, for the reader's tests.
namespace StlSample {

// A binary file: the 80-byte header (padded with spaces), the count (the
// facets' number unless given), 50 bytes a facet with a zero normal.
std::string Binary(const std::vector<StlFacet>& facets, const std::string& header = "test", std::int64_t count = -1);

// An ASCII file of one solid, "%.9g" numbers, so every float comes back.
std::string Ascii(const std::vector<StlFacet>& facets, const std::string& name = "test");

// The 12 facets of the unit cube: 8 distinct corners.
std::vector<StlFacet> Cube();

}  // namespace StlSample

#endif
