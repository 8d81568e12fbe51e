#ifndef MESHVIEW_BLOCKLINEREADER_H
#define MESHVIEW_BLOCKLINEREADER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>

// Hands out the lines of what is left of a stream, reading it in large
// blocks straight from its buffer. The lines are those std::getline would
// give: the text up to a line feed, which is removed (a carriage return
// stays); a last line without a line feed still counts; a stream that is
// not good has no lines left.
class BlockLineReader {
public:
    // Blocks are at most blockSize bytes; a longer line grows the buffer.
    explicit BlockLineReader(std::istream& file, std::size_t blockSize = std::size_t(1) << 20);

    // The next line, valid until the following call; false at the end.
    bool Next(std::string_view& line);
    // Bytes handed out so far, line feeds included.
    std::uint64_t BytesRead() const { return m_bytesRead; }

private:
    bool Refill();

    std::streambuf* m_source;  // null once the stream is used up
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;  // first byte not yet handed out
    std::size_t m_end = 0;    // end of the bytes read
    std::uint64_t m_bytesRead = 0;
};

#endif
