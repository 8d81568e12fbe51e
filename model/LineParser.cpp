#include "LineParser.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string_view>

namespace {

// A character after which the stream could read on where from_chars
// stopped, with a different result ("1e" fails, "1.5.2" stops at the
// second dot, but leave both to the scanner).
bool MayContinueFloat(char c) { return c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'); }

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

float ToFloating(const char* text, char** end, float) { return strtof_l(text, end, CLocale()); }
double ToFloating(const char* text, char** end, double) { return strtod_l(text, end, CLocale()); }

// What the stream's number facet does with the characters it accepted: all
// of them must convert, and an infinite result becomes the largest value of
// the type. Either way out is a failure. Underflow is not one.
template <typename Floating>
Floating ConvertToken(const std::string& token, bool& failed)
{
    char* end = nullptr;
    const Floating value = ToFloating(token.c_str(), &end, Floating());
    if (end == token.c_str() || *end != '\0') {
        failed = true;
        return 0;
    }
    if (std::isinf(value)) {
        failed = true;
        const Floating largest = std::numeric_limits<Floating>::max();
        return value > 0 ? largest : -largest;
    }
    return value;
}

// A number from_chars reads to the same end as the stream; false when it
// is one for the scanner.
template <typename Floating>
bool FromChars(const char*& next, const char* end, Floating& value)
{
    const bool signed_ = *next == '+' || *next == '-';
    const char* digits = next + signed_;
    if (digits == end || *digits < '0' || *digits > '9')
        return false;
    const char* first = *next == '-' ? next : digits;  // from_chars takes no '+'
    const auto [stop, error] = std::from_chars(first, end, value);
    if (error != std::errc() || !std::isfinite(value) || (stop != end && MayContinueFloat(*stop)))
        return false;
    next = stop;
    return true;
}

// The length of word at text in any case; 0 when text does not start with it.
std::size_t StartsWithWord(const char* text, const char* end, std::string_view word)
{
    if (std::size_t(end - text) < word.size())
        return 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i])
            return 0;
    return word.size();
}

}  // namespace

bool LineParser::NonFinite(double& value)
{
    if (!StartValue())
        return false;
    const char* p = m_next;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    std::size_t length = StartsWithWord(p, m_end, "infinity");
    if (length == 0)
        length = StartsWithWord(p, m_end, "inf");
    const bool infinite = length > 0;
    if (!infinite)
        length = StartsWithWord(p, m_end, "nan");
    p += length;
    if (length == 0 || (p != m_end && !IsBlank(*p)))
        return false;
    m_next = p;
    value = infinite ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    value = negative ? -value : value;
    return true;
}

float LineParser::LongFloat()
{
    float value;
    return FromChars(m_next, m_end, value) ? value : ScanFloat();
}

float LineParser::ScanFloat()
{
    ScanToken();
    return ConvertToken<float>(m_token, m_failed);
}

double LineParser::LongDouble()
{
    double value;
    if (FromChars(m_next, m_end, value))
        return value;
    ScanToken();
    return ConvertToken<double>(m_token, m_failed);
}

// The number facet's float grammar: one sign, digits with at most one
// decimal point, then 'e' or 'E' (only after a digit) with one sign and
// digits. Extra leading zeros are dropped, as the facet does.
void LineParser::ScanToken()
{
    m_token.clear();
    const char* p = m_next;
    if (*p == '+' || *p == '-')
        m_token += *p++;
    bool mantissa = false;
    for (; p != m_end && *p == '0'; ++p) {
        if (!mantissa)
            m_token += '0';
        mantissa = true;
    }
    bool point = false;
    bool exponent = false;
    while (p != m_end) {
        const char c = *p;
        if (IsDigit(c)) {
            m_token += c;
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            m_token += '.';
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            m_token += 'e';
            exponent = true;
            if (++p == m_end)
                break;
            if (*p != '+' && *p != '-')
                continue;
            m_token += *p;
        } else {
            break;
        }
        ++p;
    }
    m_next = p;
}

// The facet's integer grammar: one sign, then the longest run of digits.
// False (a failure) without digits. tooLarge when the magnitude does not fit.
template <typename Magnitude>
bool LineParser::Digits(bool& negative, Magnitude& magnitude, bool& tooLarge)
{
    negative = *m_next == '-';
    if (negative || *m_next == '+')
        ++m_next;
    const auto [end, error] = std::from_chars(m_next, m_end, magnitude);
    if (end == m_next) {
        m_failed = true;
        return false;
    }
    m_next = end;
    tooLarge = error == std::errc::result_out_of_range;
    return true;
}

// A negative value wraps around; a magnitude beyond the type saturates.
template <typename Unsigned>
Unsigned LineParser::LongUnsigned()
{
    Unsigned magnitude = 0;
    bool negative = false;
    bool tooLarge = false;
    if (!Digits(negative, magnitude, tooLarge))
        return 0;
    if (tooLarge) {
        m_failed = true;
        return std::numeric_limits<Unsigned>::max();
    }
    return negative ? Unsigned(0) - magnitude : magnitude;
}

long LineParser::LongSigned()
{
    unsigned long magnitude = 0;
    bool negative = false;
    bool tooLarge = false;
    if (!Digits(negative, magnitude, tooLarge))
        return 0;
    const unsigned long largest = static_cast<unsigned long>(LONG_MAX) + (negative ? 1 : 0);
    if (tooLarge || magnitude > largest) {
        m_failed = true;
        return negative ? LONG_MIN : LONG_MAX;
    }
    if (!negative || magnitude == 0)
        return static_cast<long>(magnitude);
    return -static_cast<long>(magnitude - 1) - 1;  // reaches LONG_MIN without overflow
}

// The stream reads an int as a long and saturates it to the int range.
int LineParser::LongInt()
{
    const long value = LongSigned();
    if (value < INT_MIN || value > INT_MAX) {
        m_failed = true;
        return value < 0 ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(value);
}

std::uint64_t LineParser::Count() { return StartValue() ? LongUnsigned<std::uint64_t>() : 0; }

template std::uint32_t LineParser::LongUnsigned<std::uint32_t>();
