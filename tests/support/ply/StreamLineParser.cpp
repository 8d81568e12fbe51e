/*
 * Pulls numbers one after another out of a single line, through one string stream that is reloaded
 * for each line.
 */
#include "StreamLineParser.h"

#include <string>

void StreamLineParser::Begin(std::string_view line)
{
    // str() replaces the text but keeps the error flags, so they are cleared separately.
    m_stream.clear();
    m_stream.str(std::string(line));
}

template <typename T>
T StreamLineParser::Next()
{
    T value{};
    m_stream >> value;
    return value;
}

float StreamLineParser::Float() { return Next<float>(); }

int StreamLineParser::Int() { return Next<int>(); }

std::uint32_t StreamLineParser::Index() { return Next<std::uint32_t>(); }

std::uint64_t StreamLineParser::Count() { return Next<std::uint64_t>(); }
