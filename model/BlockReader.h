#ifndef CORVALE_MODEL_BLOCKREADER_H
#define CORVALE_MODEL_BLOCKREADER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

// Reads what is left of a stream in large blocks straight from its buffer
// and keeps a window of the bytes not yet used. Readers look at the window
// (Data, Available), ask for more (Fill) and take bytes off its front
// (Consume). The buffer is one block unless a caller needs a longer window.
class BlockReader {
public:
    static constexpr std::size_t kDefaultBlock = std::size_t(1) << 20;

    // The buffer is no larger than what is left of a seekable stream.
    explicit BlockReader(std::istream& file, std::size_t blockSize = kDefaultBlock);

    const char* Data() const { return m_buffer.get() + m_begin; }
    std::size_t Available() const { return m_end - m_begin; }
    // At least bytes in the window; false when the stream ends first.
    bool Fill(std::size_t bytes)
    {
        while (Available() < bytes)
            if (!Refill(bytes))
                return false;
        return true;
    }
    // Reads one more block behind the window (growing the buffer when the
    // window fills it); false when nothing more came.
    bool Refill(std::size_t wanted = 1);
    void Consume(std::size_t bytes)
    {
        m_begin += bytes;
        m_consumed += bytes;
    }
    // Bytes taken off the window so far.
    std::uint64_t Consumed() const { return m_consumed; }
    // What is left of the stream from the window's front on, or -1 when
    // that cannot be known (a pipe, a device).
    std::int64_t BytesLeft() const
    {
        return m_bytesLeft < 0 ? -1 : m_bytesLeft + static_cast<std::int64_t>(Available());
    }

private:
    std::streambuf* m_source;  // null once the stream is used up
    std::int64_t m_bytesLeft;  // behind the window
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;  // first byte of the window
    std::size_t m_end = 0;    // end of the bytes read
    std::uint64_t m_consumed = 0;
};

#endif
