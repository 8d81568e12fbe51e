#include "BlockReader.h"

#include <algorithm>
#include <cstring>

namespace {

// What is left of a seekable stream; -1 for one that cannot seek and for
// one whose end is where it stands (a device reads on all the same).
std::int64_t StreamBytesLeft(std::streambuf* source)
{
    if (!source)
        return 0;
    const std::streampos here = source->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0)
        return -1;
    const std::streampos end = source->pubseekoff(0, std::ios::end, std::ios::in);
    source->pubseekpos(here, std::ios::in);
    if (end <= here)
        return -1;
    return static_cast<std::int64_t>(end - here);
}

// No larger than what is left, so a small file costs a small buffer; one
// byte more lets the read that finds the end happen without growing.
std::size_t BlockFor(std::int64_t bytesLeft, std::size_t largest)
{
    if (bytesLeft < 0)
        return largest;
    return static_cast<std::size_t>(std::min<std::uint64_t>(largest, std::uint64_t(bytesLeft) + 1));
}

}  // namespace

BlockReader::BlockReader(std::istream& file, std::size_t blockSize)
    : m_source(file.good() ? file.rdbuf() : nullptr), m_bytesLeft(StreamBytesLeft(m_source)),
      m_capacity(BlockFor(m_bytesLeft, std::max<std::size_t>(blockSize, 1))), m_buffer(new char[m_capacity])
{}

// Moves the window to the front, growing the buffer when the window fills
// it or the caller needs more than it holds, and reads on behind it.
bool BlockReader::Refill(std::size_t wanted)
{
    if (!m_source)
        return false;
    const std::size_t pending = Available();
    if (pending == m_capacity || wanted > m_capacity) {
        const std::size_t capacity = std::max(2 * m_capacity, wanted);
        std::unique_ptr<char[]> larger(new char[capacity]);
        std::memcpy(larger.get(), m_buffer.get() + m_begin, pending);
        m_buffer = std::move(larger);
        m_capacity = capacity;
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
    if (m_bytesLeft > 0)
        m_bytesLeft -= std::min<std::int64_t>(m_bytesLeft, got);
    return true;
}
