#ifndef MESHVIEW_LINEPARSER_H
#define MESHVIEW_LINEPARSER_H

#include <cstdint>
#include <sstream>
#include <string>

// Turns the text of one PLY line into numbers, one value after the other,
// with the rules of formatted stream extraction: leading white space is
// skipped and each value ends at the first character that cannot belong to
// it. This is the only place where the mesh reader converts text to numbers.
//
// Every value the stream does not assign is 0: a value that fails to parse
// ("abc", "inf", a dangling exponent) as well as every later value of the
// same line once one has failed, and values missing at the line's end. An
// out-of-range float still gives the stream's +/-FLT_MAX, and an integer the
// stream's saturated value.
class LineParser {
public:
    // Starts a new line; a failure on the previous line does not carry over.
    void Begin(const std::string& text);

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
