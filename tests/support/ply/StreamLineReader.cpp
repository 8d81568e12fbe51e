/*
 * Hands out lines as views into one reused buffer.
 */
#include "StreamLineReader.h"

bool StreamLineReader::Next(std::string_view& line)
{
    if (!std::getline(m_file, m_line))
        return false;
    line = m_line;
    // The + 1 is the line feed getline drops.
    m_bytesRead += m_line.size() + 1;
    return true;
}
