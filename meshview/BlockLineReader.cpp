#include "BlockLineReader.h"

#include <algorithm>
#include <cstring>

namespace {

// No larger than what is left, so a small file costs a small buffer; one
// byte more lets the read that finds the end happen without growing.
std::size_t BlockFor(std::streambuf* source, std::size_t largest)
{
    if (!source)
        return 1;
    const std::streampos here = source->pubseekoff(0, std::ios::cur, std::ios::in);
    const std::streampos end = source->pubseekoff(0, std::ios::end, std::ios::in);
    source->pubseekpos(here, std::ios::in);
    if (here < 0 || end < here)
        return largest;
    return static_cast<std::size_t>(std::min<std::uint64_t>(largest, std::uint64_t(end - here) + 1));
}

}  // namespace

BlockLineReader::BlockLineReader(std::istream& file, std::size_t blockSize)
    : m_source(file.good() ? file.rdbuf() : nullptr),
      m_capacity(BlockFor(m_source, std::max<std::size_t>(blockSize, 1))),
      m_buffer(new char[m_capacity])
{
}

bool BlockLineReader::Next(std::string_view& line)
{
    for (;;) {
        const char* first = m_buffer.get() + m_begin;
        const auto* feed = static_cast<const char*>(std::memchr(first, '\n', m_end - m_begin));
        if (feed) {
            line = std::string_view(first, static_cast<std::size_t>(feed - first));
            m_begin += line.size() + 1;
            m_bytesRead += line.size() + 1;
            return true;
        }
        if (!Refill())
            break;
    }
    if (m_begin == m_end)
        return false;
    line = std::string_view(m_buffer.get() + m_begin, m_end - m_begin);
    m_bytesRead += line.size();
    m_begin = m_end;
    return true;
}

// Moves the unfinished line to the front, growing the buffer when that line
// fills it, and reads on behind it. False when nothing more came.
bool BlockLineReader::Refill()
{
    if (!m_source)
        return false;
    const std::size_t pending = m_end - m_begin;
    if (pending == m_capacity) {
        std::unique_ptr<char[]> larger(new char[2 * m_capacity]);
        std::memcpy(larger.get(), m_buffer.get(), pending);
        m_buffer = std::move(larger);
        m_capacity *= 2;
    } else if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, pending);
    }
    m_begin = 0;
    m_end = pending;
    const std::streamsize got =
        m_source->sgetn(m_buffer.get() + m_end, static_cast<std::streamsize>(m_capacity - m_end));
    if (got <= 0) {
        m_source = nullptr;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    return true;
}
