#ifndef CORVALE_MODEL_LINEPARSER_H
#define CORVALE_MODEL_LINEPARSER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Turns the text of one PLY line into numbers, one value after the other,
// giving exactly what formatted extraction from a string stream gives, only
// without the stream:
//  - leading white space (space, \t, \n, \v, \f, \r) is skipped;
//  - a value ends at the first character that cannot belong to it;
//  - a float takes one leading '+' or '-'; "inf", "nan", hex and a dangling
//    exponent ("1e", "1e+") fail; overflow fails with +/-FLT_MAX; underflow
//    gives 0 and succeeds;
//  - an integer takes one sign; unsigned values wrap ("-1"), values out of
//    range fail with the type's saturated value;
//  - once a value fails, every later value of the line is 0, and so is a
//    value missing at the line's end.
// A float takes the first of three paths that can decide it, each giving the
// same value as the next: short plain numbers, the usual content of a PLY
// body, are converted right here (the fastest); other numbers go through
// std::from_chars; whatever that cannot decide (a dangling exponent, "inf",
// overflow and underflow) is scanned and converted the way the stream's
// number facet does.
class LineParser {
public:
    // Starts a new line; a failure on the previous line does not carry over.
    // The text must stay alive while its values are read.
    void Begin(std::string_view line)
    {
        m_next = line.data();
        m_end = line.data() + line.size();
        m_failed = false;
    }

    float Float()
    {
        float value = 0.0f;
        if (StartValue() && !TakeShort(ShortDecimal(m_next, value)))
            value = LongFloat();
        return value;
    }

    // The usual values of a PLY body, read where they are plain: a float
    // that the short path decides (see ShortDecimal), or an integer of up to
    // nine digits without a sign, that ends at white space or at the line's
    // end. Reads it and gives true; false for any other text, and once the
    // line has failed or is used up, having read nothing but the white space
    // before it, so that Float, Double, NonFinite or SignedIndex then read
    // the value as they would have.
    bool PlainFloat(float& value) { return StartValue() && TakeShort(ShortDecimal<true>(m_next, value)); }
    bool PlainInteger(std::uint32_t& value) { return StartValue() && TakeShort(ShortInteger<true>(m_next, value)); }

    // The plain way through a window of text whose first line is a record,
    // the usual line of a PLY body, without looking for its end first:
    // floatCount plain floats and then integerCount plain integers, with
    // spaces or tabs before, between and after them, and then the line
    // feed, a carriage return before it or not. Reads the values and gives
    // true with the line's length without its line feed. False for any
    // other text and for a line that the window does not hold whole: that
    // line is then read as a line. Starts a new line, the window.
    bool PlainRecord(std::string_view window, float* floats, std::size_t floatCount, std::uint32_t* integers,
                     std::size_t integerCount, std::size_t& length)
    {
        Begin(window);
        const char* p = m_next;
        for (std::size_t i = 0; p && i < floatCount; ++i)
            p = NextPlain(p, floats[i]);
        for (std::size_t i = 0; p && i < integerCount; ++i)
            p = NextPlain(p, integers[i]);
        if (!p)
            return false;
        p = SkipSpaces(p);
        if (p != m_end && *p == '\r')
            ++p;
        if (p == m_end || *p != '\n')
            return false;
        length = static_cast<std::size_t>(p - window.data());
        return true;
    }

    // A value of a double property: the same grammar as Float, converted
    // to double; overflow fails with +/-DBL_MAX.
    double Double() { return StartValue() ? LongDouble() : 0.0; }

    // What printf writes for values that are no finite number: "nan",
    // "inf" or "infinity" in any case, after one optional sign, ending at
    // white space or at the line's end. Reads it and gives NaN or an
    // infinity; false, leaving the value to Float or Double, for any other
    // text (and once the line has failed).
    bool NonFinite(double& value);

    int Int()
    {
        std::uint32_t value = 0;
        if (!StartValue())
            return 0;
        return TakeShort(ShortInteger(m_next, value)) ? static_cast<int>(value) : LongInt();
    }

    std::uint32_t Index()
    {
        std::uint32_t value = 0;
        if (StartValue() && !TakeShort(ShortInteger(m_next, value)))
            value = LongUnsigned<std::uint32_t>();
        return value;
    }

    // An index as it is written, a sign included, read as a long is read;
    // Index() would wrap "-1" to 4294967295.
    long SignedIndex()
    {
        std::uint32_t value = 0;
        if (!StartValue())
            return 0;
        return TakeShort(ShortInteger(m_next, value)) ? static_cast<long>(value) : LongSigned();
    }

    std::uint64_t Count();

    // Fails the line unless the value just read ends at white space or at
    // the line's end: "1.5" read as an integer, "0abc" as a number.
    void EndValue()
    {
        if (!m_failed && m_next != m_end && !IsBlank(*m_next))
            m_failed = true;
    }

    // Whether a value of this line has failed or was missing.
    bool Failed() const { return m_failed; }

private:
    static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Skips white space; false once a value has failed or the line is used
    // up, and every later value is then 0.
    bool StartValue()
    {
        if (m_failed)
            return false;
        while (m_next != m_end && IsBlank(*m_next))
            ++m_next;
        m_failed = m_next == m_end;
        return !m_failed;
    }

    // Spaces and tabs, the separators of a plain record.
    const char* SkipSpaces(const char* p) const
    {
        while (p != m_end && (*p == ' ' || *p == '\t'))
            ++p;
        return p;
    }
    // The value of a plain record after p; null where there is none.
    const char* NextPlain(const char* p, float& value) const
    {
        p = SkipSpaces(p);
        return p == m_end ? nullptr : ShortDecimal<true>(p, value);
    }
    const char* NextPlain(const char* p, std::uint32_t& value) const
    {
        p = SkipSpaces(p);
        return p == m_end ? nullptr : ShortInteger<true>(p, value);
    }

    // The short paths read the value at start, which is not the line's end,
    // without taking it: they give where it ends, or null for text they
    // cannot decide. toBlank: the value must also end at white space or at
    // the line's end.
    template <bool toBlank = false>
    const char* ShortDecimal(const char* start, float& value) const;
    // Up to nine digits with no sign and no digit after them (toBlank:
    // nothing but white space).
    template <bool toBlank = false>
    const char* ShortInteger(const char* start, std::uint32_t& value) const
    {
        const char* p = start;
        std::uint32_t result = 0;
        for (const char* last = p + 9; p != m_end && p != last && IsDigit(*p); ++p)
            result = 10 * result + static_cast<std::uint32_t>(*p - '0');
        if (p == start || (p != m_end && (toBlank ? !IsBlank(*p) : IsDigit(*p))))
            return nullptr;
        value = result;
        return p;
    }
    // Moves on to the end of a value a short path has read; false for none.
    bool TakeShort(const char* end)
    {
        if (!end)
            return false;
        m_next = end;
        return true;
    }

    float LongFloat();
    float ScanFloat();
    double LongDouble();
    void ScanToken();
    template <typename Magnitude>
    bool Digits(bool& negative, Magnitude& magnitude, bool& tooLarge);
    template <typename Unsigned>
    Unsigned LongUnsigned();
    long LongSigned();
    int LongInt();

    const char* m_next = nullptr;
    const char* m_end = nullptr;
    bool m_failed = false;
    std::string m_token;  // the characters a scanned float is converted from
};

// One sign, digits, maybe a point and more digits, at most 2^24 in all and
// at most ten decimals, and nothing after it that could continue a number
// (toBlank: nothing but white space): then mantissa and power of ten are
// exact floats and one division rounds as strtof does.
template <bool toBlank>
inline const char* LineParser::ShortDecimal(const char* start, float& value) const
{
    static const float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    // The sign is taken without a branch (and given below without one): in
    // a body of values of either sign a branch would be mispredicted often.
    const char* p = start;
    const bool negative = *p == '-';
    p += negative | (*p == '+');
    const char* integral = p;
    std::uint64_t mantissa = 0;
    for (; p != m_end && IsDigit(*p); ++p)
        mantissa = 10 * mantissa + static_cast<std::uint64_t>(*p - '0');
    const long integralDigits = p - integral;
    long decimals = 0;
    if (p != m_end && *p == '.') {
        const char* fraction = ++p;
        for (; p != m_end && IsDigit(*p); ++p)
            mantissa = 10 * mantissa + static_cast<std::uint64_t>(*p - '0');
        decimals = p - fraction;
    }
    if (integralDigits == 0 || integralDigits + decimals > 18 || decimals > 10 || mantissa > (std::uint64_t(1) << 24))
        return nullptr;
    if (toBlank ? p != m_end && !IsBlank(*p) : p != m_end && (*p == '.' || *p == 'e' || *p == 'E'))
        return nullptr;
    const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[decimals];
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= std::uint32_t(negative) << 31;
    std::memcpy(&value, &bits, sizeof value);
    return p;
}

#endif
