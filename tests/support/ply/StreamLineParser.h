#ifndef CORVALE_TESTS_SUPPORT_PLY_STREAMLINEPARSER_H
#define CORVALE_TESTS_SUPPORT_PLY_STREAMLINEPARSER_H

#include <cstdint>
#include <sstream>
#include <string_view>

// The reference for LineParser: the same operations done with formatted
// extraction from a reused string stream, the plain way of reading numbers
// from a PLY line. The mesh reader uses LineParser; this one is kept so the
// two can be compared value for value (tests, fuzzing, benchmarks).
//
// Every value the stream does not assign is 0: a value that fails to parse
// ("abc", "inf", a dangling exponent) as well as every later value of the
// same line once one has failed, and values missing at the line's end. An
// out-of-range float still gives the stream's +/-FLT_MAX, and an integer the
// stream's saturated value.
class StreamLineParser {
public:
    // Starts a new line; a failure on the previous line does not carry over.
    void Begin(std::string_view line);

    float Float();
    int Int();
    std::uint32_t Index();
    std::uint64_t Count();

private:
    template <typename T>
    T Next();

    std::istringstream m_stream;
};

#endif
