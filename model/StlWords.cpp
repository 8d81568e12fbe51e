#include "StlWords.h"

#include "BlockReader.h"
#include "StlText.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// What each byte is to the scanner, looked up rather than compared: the
// loops below run over every byte of the file.
enum ByteClass : unsigned char { kWordByte, kNul, kSpace, kLineEnd };

constexpr std::array<unsigned char, 256> ByteClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[std::size_t(c)] = StlText::IsBlank(char(c)) ? kSpace : kWordByte;
    classes['\n'] = classes['\r'] = kLineEnd;
    classes[0] = kNul;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = ByteClasses();

unsigned char ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

}  // namespace

StlWords::StlWords(BlockReader& blocks, std::size_t maxWordBytes) : m_blocks(blocks), m_maxWordBytes(maxWordBytes) {}

bool StlWords::Next(Word& word)
{
    if (!SkipBlanks())
        return false;
    const std::size_t length = WordLength();
    word.text = std::string_view(m_blocks.Data(), length);
    word.line = m_line;
    m_afterCarriageReturn = false;
    m_afterLineEnd = false;
    m_blocks.Consume(length);
    return true;
}

// Up to the next word's first byte; false at the end of the text.
bool StlWords::SkipBlanks()
{
    for (;;) {
        if (m_blocks.Available() == 0 && !m_blocks.Refill())
            return false;
        const char* data = m_blocks.Data();
        const std::size_t available = m_blocks.Available();
        std::size_t i = 0;
        for (; i < available; ++i) {
            const unsigned char kind = ClassOf(data[i]);
            if (kind == kSpace)
                continue;
            if (kind != kLineEnd)
                break;
            // A line feed right after a carriage return ends no further line.
            if (data[i] == '\r' || !(i > 0 ? data[i - 1] == '\r' : m_afterCarriageReturn))
                ++m_line;
        }
        if (i > 0) {
            m_afterCarriageReturn = data[i - 1] == '\r';
            m_afterLineEnd = ClassOf(data[i - 1]) == kLineEnd;
        }
        m_blocks.Consume(i);
        if (i < available) {
            if (ClassOf(data[i]) == kNul)
                NulByte();
            return true;
        }
    }
}

// The length of the word at the window's front, the whole word in the
// window.
std::size_t StlWords::WordLength()
{
    std::size_t length = 0;
    for (;;) {
        const char* data = m_blocks.Data();
        const std::size_t available = m_blocks.Available();
        while (length < available && ClassOf(data[length]) == kWordByte)
            ++length;
        if (length < available && ClassOf(data[length]) == kNul)
            NulByte();
        if (length > m_maxWordBytes)
            throw std::runtime_error("Line " + std::to_string(m_line) + ": a word longer than "
                                     + std::to_string(m_maxWordBytes) + " bytes");
        if (length < available || !m_blocks.Refill(length + 1))
            return length;
    }
}

void StlWords::NulByte() const { throw std::runtime_error(StlText::NulByteMessage(m_line)); }
