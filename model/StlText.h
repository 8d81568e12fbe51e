#ifndef CORVALE_MODEL_STLTEXT_H
#define CORVALE_MODEL_STLTEXT_H

#include <cstddef>
#include <string_view>

// The words of ASCII STL text: runs of characters between blanks (space,
// \t, \n, \v, \f, \r), keywords matched without regard to case, as some
// writers print them in capitals.
namespace StlText {

inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

}  // namespace StlText

#endif
