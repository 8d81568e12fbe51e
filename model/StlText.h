#ifndef CORVALE_MODEL_STLTEXT_H
#define CORVALE_MODEL_STLTEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The words of ASCII STL text: runs of characters between blanks (space,
// \t, \n, \v, \f, \r), keywords matched without regard to case, as some
// writers print them in capitals.
namespace StlText {

constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next word of text, taken off its front; empty when none is left.
inline std::string_view NextWord(std::string_view& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const std::string_view word = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return word;
}

// keyword in lower case.
inline bool IsKeyword(std::string_view word, std::string_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? char(word[i] - 'A' + 'a') : word[i];
        if (c != keyword[i])
            return false;
    }
    return true;
}

// No control bytes but blanks: what text, in any ASCII-based encoding,
// holds and a binary file's counts and floats hardly avoid.
inline bool IsText(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && !IsBlank(c)) || byte == 0x7F)
            return false;
    }
    return true;
}

// A NUL byte when there is no other control byte but blanks: text with a
// stray NUL in it.
inline bool IsTextBesidesNul(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && !IsBlank(c) && byte != 0) || byte == 0x7F)
            return false;
    }
    return true;
}

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Text without the UTF-8 byte order mark that some editors put first.
inline std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

// The ASCII characters at the start of UTF-16 text of that byte order, up
// to the first unit that is not one.
inline std::string AsciiOfUtf16(std::string_view bytes, bool bigEndian)
{
    std::string ascii;
    for (std::size_t i = 0; i + 1 < bytes.size() && ascii.size() < 64; i += 2) {
        const char low = bytes[i + (bigEndian ? 1 : 0)];
        if (bytes[i + (bigEndian ? 0 : 1)] != 0 || low == 0 || static_cast<unsigned char>(low) >= 0x80)
            break;
        ascii.push_back(low);
    }
    return ascii;
}

// UTF-16 text, either byte order: its byte order mark, or "solid" in it
// after any blanks.
inline bool IsUtf16(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return true;
    for (const bool bigEndian : {false, true}) {
        const std::string ascii = AsciiOfUtf16(bytes, bigEndian);
        std::string_view text = ascii;
        if (IsKeyword(NextWord(text), "solid"))
            return true;
    }
    return false;
}

inline std::string Utf16Message() { return "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"; }

inline std::string NulByteMessage(std::uint64_t line)
{
    return "The ASCII STL has a NUL byte on line " + std::to_string(line);
}

}  // namespace StlText

#endif
