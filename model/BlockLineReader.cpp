#include "BlockLineReader.h"

#include <cstring>
#include <string>

BlockLineReader::BlockLineReader(std::istream& file, std::size_t blockSize, std::size_t maxLineBytes)
    : m_blocks(file, blockSize), m_maxLineBytes(maxLineBytes)
{}

bool BlockLineReader::Next(std::string_view& line)
{
    std::size_t searched = 0;  // bytes of the window known to hold no line feed
    for (;;) {
        const char* first = m_blocks.Data();
        const std::size_t available = m_blocks.Available();
        const auto* feed = static_cast<const char*>(std::memchr(first + searched, '\n', available - searched));
        if (feed) {
            line = std::string_view(first, static_cast<std::size_t>(feed - first));
            if (line.size() > m_maxLineBytes) {
                if (m_splitAtCr && CarriageReturnLines(line))
                    return true;
                break;
            }
            m_blocks.Consume(line.size() + 1);
            return true;
        }
        searched = available;
        if (available > m_maxLineBytes) {
            if (m_splitAtCr && CarriageReturnLines(line))
                return true;
            break;
        }
        if (!m_blocks.Refill())
            return LastLine(line);
    }
    throw LineTooLong(TooLongText(m_maxLineBytes));
}

// The window up to its last carriage return within the bound, one that a
// known byte follows (a line feed cannot be its second half: the window has
// none).
bool BlockLineReader::CarriageReturnLines(std::string_view& line)
{
    const char* first = m_blocks.Data();
    const auto* cr = static_cast<const char*>(::memrchr(first, '\r', m_maxLineBytes - 1));
    if (!cr)
        return false;
    line = std::string_view(first, static_cast<std::size_t>(cr - first) + 1);
    m_blocks.Consume(line.size());
    return true;
}

// What is left without a line feed at the end of the stream.
bool BlockLineReader::LastLine(std::string_view& line)
{
    if (m_blocks.Available() == 0)
        return false;
    line = std::string_view(m_blocks.Data(), m_blocks.Available());
    m_blocks.Consume(line.size());
    return true;
}

std::string BlockLineReader::TooLongText(std::size_t maxLineBytes)
{
    return "Line longer than " + std::to_string(maxLineBytes) + " bytes";
}
