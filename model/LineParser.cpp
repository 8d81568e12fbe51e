#include "LineParser.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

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

// What the stream's number facet does with the characters it accepted: all
// of them must convert, and an infinite result becomes the largest float.
// Either way out is a failure. Underflow is not one.
float ConvertToken(const std::string& token, bool& failed)
{
    char* end = nullptr;
    const float value = strtof_l(token.c_str(), &end, CLocale());
    if (end == token.c_str() || *end != '\0') {
        failed = true;
        return 0.0f;
    }
    if (std::isinf(value)) {
        failed = true;
        return value > 0.0f ? FLT_MAX : -FLT_MAX;
    }
    return value;
}

}  // namespace

// A number from_chars reads to the same end as the stream, else the scanner.
float LineParser::LongFloat()
{
    const bool signed_ = *m_next == '+' || *m_next == '-';
    const char* digits = m_next + signed_;
    if (digits != m_end && IsDigit(*digits)) {
        float value;
        const char* first = *m_next == '-' ? m_next : digits;  // from_chars takes no '+'
        const auto [end, error] = std::from_chars(first, m_end, value);
        if (error == std::errc() && std::isfinite(value) && (end == m_end || !MayContinueFloat(*end))) {
            m_next = end;
            return value;
        }
    }
    return ScanFloat();
}

// The number facet's float grammar: one sign, digits with at most one
// decimal point, then 'e' or 'E' (only after a digit) with one sign and
// digits. Extra leading zeros are dropped, as the facet does.
float LineParser::ScanFloat()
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
    return ConvertToken(m_token, m_failed);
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
