#ifndef CORVALE_MODEL_STLWORDS_H
#define CORVALE_MODEL_STLWORDS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

class BlockReader;

// The words of ASCII STL text (StlText's blanks between them) as they
// arrive from a block reader, each with the number of its line, without
// needing the lines themselves: a file of one line is read as well as any.
// Lines end at a line feed, a carriage return and line feed, or a lone
// carriage return (old Mac programs). Throws std::runtime_error for a NUL
// byte, which text does not hold, and for a word longer than the bound,
// naming the line.
class StlWords {
public:
    struct Word {
        std::string_view text;
        std::uint64_t line = 0;
    };

    StlWords(BlockReader& blocks, std::size_t maxWordBytes);

    // The next word, valid until the following call; false at the end.
    bool Next(Word& word);
    // The number of the last line that has a byte (0 for no text).
    std::uint64_t LastLine() const { return m_line - (m_afterLineEnd ? 1 : 0); }

private:
    bool SkipBlanks();
    std::size_t WordLength();
    [[noreturn]] void NulByte() const;

    BlockReader& m_blocks;
    std::size_t m_maxWordBytes;
    std::uint64_t m_line = 1;
    bool m_afterCarriageReturn = false;
    bool m_afterLineEnd = true;  // no byte yet: no line either
};

#endif
