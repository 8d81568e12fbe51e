#ifndef CORVALE_MODEL_BLOCKLINEREADER_H
#define CORVALE_MODEL_BLOCKLINEREADER_H

#include "BlockReader.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

// Hands out the lines of what is left of a stream, read in large blocks.
// The lines are those std::getline would give: the text up to a line feed,
// which is removed (a carriage return stays); a last line without a line
// feed still counts; a stream that is not good has no lines left.
class BlockLineReader {
public:
    // Thrown by Next for a line longer than the bound.
    class LineTooLong : public std::length_error {
    public:
        using std::length_error::length_error;
    };

    // No line, and so no buffer, grows beyond this: a file without line
    // feeds (or an endless device) cannot fill the memory.
    static constexpr std::size_t kMaxLineBytes = std::size_t(16) << 20;
    // What LineTooLong says, for a reader with a line loop of its own.
    static std::string TooLongText(std::size_t maxLineBytes);

    // Blocks are at most blockSize bytes; a longer line grows the buffer up
    // to the line bound.
    explicit BlockLineReader(std::istream& file, std::size_t blockSize = BlockReader::kDefaultBlock,
                             std::size_t maxLineBytes = kMaxLineBytes);

    // The next line, valid until the following call; false at the end.
    // Throws LineTooLong for a line of more than the bound.
    bool Next(std::string_view& line);
    // For text whose lines may end in a lone carriage return: where the
    // bound passes before a line feed, Next gives the lines up to the last
    // such return within it as one (ending in it), for the caller to split,
    // instead of throwing.
    void SplitAtCarriageReturns() { m_splitAtCr = true; }
    // For a reader that finds a line's end itself while it reads the line:
    // the text the next lines are cut from. TakeLine takes its first line,
    // length bytes and the window's first line feed right after them, as
    // Next would give it; false, taking nothing, for a line beyond the
    // bound, which Next then refuses.
    std::string_view Window() const { return std::string_view(m_blocks.Data(), m_blocks.Available()); }
    bool TakeLine(std::size_t length)
    {
        if (length > m_maxLineBytes)
            return false;
        m_blocks.Consume(length + 1);
        return true;
    }
    // Bytes handed out so far, line feeds included.
    std::uint64_t BytesRead() const { return m_blocks.Consumed(); }
    // The bytes behind the last line handed out, for a reader that goes on
    // with a binary body.
    BlockReader& Blocks() { return m_blocks; }

private:
    bool LastLine(std::string_view& line);

    bool CarriageReturnLines(std::string_view& line);

    BlockReader m_blocks;
    std::size_t m_maxLineBytes;
    bool m_splitAtCr = false;
};

#endif
