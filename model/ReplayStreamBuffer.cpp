/*
 * Serves reads from one get area, which covers the taken bytes first and later blocks of the
 * source. Small reads refill it through underflow; xsgetn goes round it for large ones.
 */
#include "ReplayStreamBuffer.h"

#include <algorithm>
#include <cstring>

ReplayStreamBuffer::ReplayStreamBuffer(std::string taken, std::streambuf& rest)
    : m_taken(std::move(taken)), m_rest(rest)
{
    // Points into the member, as the parameter has been moved from. If it is empty, the first read
    // goes straight to the source.
    setg(m_taken.data(), m_taken.data(), m_taken.data() + m_taken.size());
}

ReplayStreamBuffer::int_type ReplayStreamBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!m_block)
        m_block.reset(new char[kBlockBytes]);
    const std::streamsize got = m_rest.sgetn(m_block.get(), static_cast<std::streamsize>(kBlockBytes));
    if (got <= 0)
        return traits_type::eof();
    // A short read makes a shorter get area, so stale bytes behind it are never served.
    setg(m_block.get(), m_block.get(), m_block.get() + got);
    return traits_type::to_int_type(*gptr());
}

// Large reads go straight from the source into the caller's memory.
std::streamsize ReplayStreamBuffer::xsgetn(char* out, std::streamsize n)
{
    std::streamsize copied = 0;
    while (copied < n) {
        const std::streamsize buffered = egptr() - gptr();
        if (buffered > 0) {
            const std::streamsize part = std::min(buffered, n - copied);
            std::memcpy(out + copied, gptr(), static_cast<std::size_t>(part));
            gbump(static_cast<int>(part));
            // With 100 bytes taken, a read of 70000 copies those, then asks the source directly
            // for 69900. A read of 200 gets its second 100 through the block.
            copied += part;
        } else if (n - copied >= static_cast<std::streamsize>(kBlockBytes)) {
            const std::streamsize got = m_rest.sgetn(out + copied, n - copied);
            if (got <= 0)
                break;
            copied += got;
        } else if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
            break;
        }
    }
    return copied;
}
