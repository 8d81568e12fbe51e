/*
 * Reads numbers from one reused string stream, line after line.
 */
#include "LineParser.h"

void LineParser::Begin(const std::string& text)
{
    // str() keeps the error flags; uncleared, one failure would zero all later lines.
    m_stream.clear();
    m_stream.str(text);
}

template <typename T>
T LineParser::Next()
{
    T value{};
    m_stream >> value;
    return value;
}

float LineParser::Float() { return Next<float>(); }

int LineParser::Int() { return Next<int>(); }

std::uint32_t LineParser::Index() { return Next<std::uint32_t>(); }

std::uint64_t LineParser::Count() { return Next<std::uint64_t>(); }
