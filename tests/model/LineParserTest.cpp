/*
 * Holds LineParser to the results of StreamLineParser, first through tables of expected values and
 * then on lines where PlyDifferential compares the two. Begin sets a parser on a line and each
 * call then reads the next value, so results depend on the order of calls, and a failure turns
 * later values into 0 until the next Begin. Many checks therefore read one value further, to see
 * that position and failure state are right too. When NonFinite, PlainFloat or PlainInteger
 * declines, the ordinary calls must read the text as if nothing had been tried.
 */
#include "LineParser.h"
#include "PlyDifferential.h"
#include "StreamLineParser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The number of expected values is also the number of reads, so a row may ask for more than its
// text holds: "1.5\r" is read twice, and the second value must be 0.
struct FloatRow {
    std::string text;
    std::vector<float> values;  // what reading that many floats gives
};

// Comparing bits tells -0 from 0, which compare equal as floats. The row "-1e-50" needs this, as
// it must underflow to -0.
std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A new parser for each call keeps a failure in one row from reaching the next. The zeros after a
// failure come from the parser, not from this loop.
template <class Parser>
std::vector<float> ReadFloats(const std::string& text, std::size_t count)
{
    Parser parser;
    parser.Begin(text);
    std::vector<float> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(parser.Float());
    return values;
}

template <class Parser>
void ExpectFloats(const FloatRow& row, const char* parser)
{
    const std::vector<float> values = ReadFloats<Parser>(row.text, row.values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Bits(values[i]), Bits(row.values[i])) << parser << " on \"" << Escaped(row.text) << "\" value " << i
                                                        << ": " << values[i] << " vs " << row.values[i];
}

// The stream's documented results: a failed value is 0, except an
// overflowing float, which stays at +/-FLT_MAX; every later value of its
// line is 0.
TEST(LineParser, FloatsReadAsTheStreamReadsThem)
{
    // Overflow fails the line but underflow does not: after 1e39 the 2 reads as 0, after 1e-50 it
    // is still 2. Rounding decides the limit, so 3.4028235e38 becomes FLT_MAX and reading goes on,
    // while 3.4028236e38 fails. In "1.5.25" the second point ends one number and starts the next,
    // giving 1.5 and 0.25.
    const FloatRow rows[] = {
        {"1.5", {1.5f}},
        {"+1.5", {1.5f}},
        {"  7", {7.0f}},
        {".5 5.", {0.5f, 5.0f}},
        {"1e3 1E3 1e+3", {1000.0f, 1000.0f, 1000.0f}},
        {"1e 2", {0.0f, 0.0f}},
        {"1e+ 2", {0.0f, 0.0f}},
        {"1.5abc 2", {1.5f, 0.0f}},
        {"abc 2", {0.0f, 0.0f}},
        {"inf 2", {0.0f, 0.0f}},
        {"-inf", {0.0f}},
        {"nan", {0.0f}},
        {"infinity", {0.0f}},
        {"1e39 2 3", {FLT_MAX, 0.0f, 0.0f}},
        {"-1e39 2", {-FLT_MAX, 0.0f}},
        {"1e-39 2", {1e-39f, 2.0f}},
        {"1e-50 2", {0.0f, 2.0f}},
        {"-1e-50", {-0.0f}},
        {"3.4028236e38 2", {FLT_MAX, 0.0f}},
        {"3.4028235e38 2", {FLT_MAX, 2.0f}},
        {"0x1p3", {0.0f, 0.0f}},
        {"0x10", {0.0f, 0.0f}},
        {"1,5", {1.0f, 0.0f}},
        {"-0", {-0.0f}},
        {"", {0.0f}},
        {" ", {0.0f}},
        {"\r", {0.0f}},
        {"1.5\r", {1.5f, 0.0f}},
        {"+-1 2", {0.0f, 0.0f}},
        {"-.5e-3", {-0.0005f}},
        {"00012", {12.0f}},
        {"1e-45 1e-46", {1e-45f, 0.0f}},
        {"\t1\v2\f3\r4", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"1.5.25", {1.5f, 0.25f}},
    };
    // A wrong expectation fails under "stream" as well, and a fault in the fast parser under
    // "fast" alone.
    for (const FloatRow& row : rows) {
        ExpectFloats<StreamLineParser>(row, "stream");
        ExpectFloats<LineParser>(row, "fast");
    }
}

struct IntegerRow {
    std::string text;
    // A minus sign negates modulo 2^32, so "-1" is 4294967295 and "-4294967295" is 1. The size is
    // judged before the sign is applied: a magnitude beyond 32 bits gives the maximum, whatever
    // its sign.
    std::uint32_t index;
    // The same rule with 64 bits, so "-18446744073709551615" still fits and wraps to 1, where
    // Index has already reached its maximum.
    std::uint64_t count;
    // Signed, so it stops at the nearer end of its range instead of wrapping: "2147483648" gives
    // 2147483647.
    int corners;
};

template <class Parser>
void ExpectIntegers(const IntegerRow& row, const char* parser)
{
    // One parser serves all three reads, so Begin is needed before each. It goes back to the start
    // and clears a failure such as the one "4294967296" causes in Index, though not in Count.
    Parser p;
    p.Begin(row.text);
    EXPECT_EQ(p.Index(), row.index) << parser << " index of \"" << row.text << "\"";
    p.Begin(row.text);
    EXPECT_EQ(p.Count(), row.count) << parser << " count of \"" << row.text << "\"";
    p.Begin(row.text);
    EXPECT_EQ(p.Int(), row.corners) << parser << " int of \"" << row.text << "\"";
}

TEST(LineParser, IntegersReadAsTheStreamReadsThem)
{
    const IntegerRow rows[] = {
        {"-1", 4294967295u, 18446744073709551615ull, -1},
        {"+3", 3, 3, 3},
        {"4294967296", 4294967295u, 4294967296ull, 2147483647},
        {"18446744073709551616", 4294967295u, 18446744073709551615ull, 2147483647},
        {"-18446744073709551615", 4294967295u, 1, -2147483647 - 1},
        {"3.7", 3, 3, 3},
        {"0x10", 0, 0, 0},
        {"-4294967295", 1, 18446744069414584321ull, -2147483647 - 1},
        {"2147483648", 2147483648u, 2147483648ull, 2147483647},
        {"-2147483648", 2147483648u, 18446744071562067968ull, -2147483647 - 1},
        {"  \t00000000000000000000007", 7, 7, 7},
        {"--1", 0, 0, 0},
        {"x", 0, 0, 0},
    };
    for (const IntegerRow& row : rows) {
        ExpectIntegers<StreamLineParser>(row, "stream");
        ExpectIntegers<LineParser>(row, "fast");
    }
}

// NonFinite takes printf's words for NaN and the infinities, and leaves
// every other text, the line's state untouched, to Float; Float itself
// still refuses them, as the stream does.
TEST(LineParser, NonFiniteTakesPrintfsWordsAndNothingElse)
{
    const double inf = HUGE_VAL;
    const struct {
        const char* text;
        bool taken;
        // Not looked at in rows where nothing is taken.
        double value;  // NaN: a NaN
        // Kept apart from the value because a NaN has a sign too, which no comparison shows.
        bool negative;
        // Shows where the parser stands. After "nan 2" is taken it reads the 2, and after "1.5 2"
        // is declined it still finds 1.5 at the start.
        float next;  // Float() after it
    } rows[] = {
        {"nan 2", true, NAN, false, 2.0f},
        {"  -nan\t2", true, NAN, true, 2.0f},
        {"+NaN", true, NAN, false, 0.0f},
        {"inf 3", true, inf, false, 3.0f},
        {"-INF 3", true, -inf, true, 3.0f},
        {"Infinity 4", true, inf, false, 4.0f},
        {"-infinity\r", true, -inf, true, 0.0f},
        {"1.5 2", false, 0, false, 1.5f},
        {"info", false, 0, false, 0.0f},
        {"nan2", false, 0, false, 0.0f},
        {"infinit", false, 0, false, 0.0f},
        {"in", false, 0, false, 0.0f},
        {"--inf", false, 0, false, 0.0f},
        {"nan(1)", false, 0, false, 0.0f},
        {"", false, 0, false, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Escaped(row.text));
        LineParser parser;
        parser.Begin(row.text);
        double value = 0.0;
        ASSERT_EQ(parser.NonFinite(value), row.taken);
        if (row.taken) {
            EXPECT_EQ(std::isnan(value), std::isnan(row.value));
            if (!std::isnan(row.value)) {
                EXPECT_EQ(value, row.value);
            }
            EXPECT_EQ(std::signbit(value), row.negative);
        }
        EXPECT_EQ(parser.Float(), row.next);
    }
    // A line that has already failed yields nothing more, not even a word that would otherwise be
    // taken, and the caller's variable keeps its 1.0.
    LineParser parser;
    parser.Begin("x nan");
    parser.Float();
    double value = 1.0;
    EXPECT_FALSE(parser.NonFinite(value)) << "after a failure";
    EXPECT_EQ(value, 1.0);
}

// PlainFloat and PlainInteger take plain values alone, each as Float and
// SignedIndex read it, and leave any other text, with the line's state, to
// them: reading on gives what a parser that never tried them gives.
TEST(LineParser, PlainValuesAreTakenAsReadAndOthersLeftUntouched)
{
    const struct {
        const char* text;
        // Plain is narrower than valid: ".5" and "1e3" are declined although Float reads them.
        // Whole numbers go up to 16777216, or 2^24, beyond which a float no longer holds each
        // integer, so 16777217 is declined here but taken as an integer.
        bool floatTaken;
        // At most nine digits, leading zeros included: "000000042" is taken, "0000000042" is not.
        // Signs and points are declined too.
        bool integerTaken;
    } rows[] = {
        {"1.5 2", true, false},
        {"-0.233023\t2", true, false},
        {"+7 2", true, false},
        {"  42 2", true, true},
        {"42\r", true, true},
        {"5. 2", true, false},
        {"000000042 2", true, true},
        {"0000000042 2", true, false},
        {"16777216 2", true, true},
        {"16777217 2", false, true},
        {"4294967295 2", false, false},
        {"1.12345678901 2", false, false},
        {".5 2", false, false},
        {"1e3 2", false, false},
        {"1.5x 2", false, false},
        {"12x 2", false, false},
        {"1.5.2 2", false, false},
        {"nan 2", false, false},
        {"-1 2", true, false},
        {"", false, false},
        {" ", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Escaped(row.text));
        LineParser plain, reference;
        plain.Begin(row.text);
        reference.Begin(row.text);
        float value = -1.0f;
        ASSERT_EQ(plain.PlainFloat(value), row.floatTaken);
        // A declined value is read by Float on the same parser, which gives the right result only
        // if the attempt did not move it.
        const float first = row.floatTaken ? value : plain.Float();
        EXPECT_EQ(Bits(first), Bits(reference.Float()));
        // The second value catches an attempt that stopped in the wrong place: after "5. 2" both
        // parsers must read 2.
        EXPECT_EQ(Bits(plain.Float()), Bits(reference.Float()));
        EXPECT_EQ(plain.Failed(), reference.Failed());

        plain.Begin(row.text);
        reference.Begin(row.text);
        std::uint32_t index = 7;
        ASSERT_EQ(plain.PlainInteger(index), row.integerTaken);
        // The cast loses nothing, as a taken integer has nine digits at most.
        const long firstIndex = row.integerTaken ? long(index) : plain.SignedIndex();
        EXPECT_EQ(firstIndex, reference.SignedIndex());
        EXPECT_EQ(plain.SignedIndex(), reference.SignedIndex());
        EXPECT_EQ(plain.Failed(), reference.Failed());
    }
    LineParser parser;
    parser.Begin("x 1");
    parser.Float();
    float value = 0.0f;
    std::uint32_t index = 0;
    EXPECT_FALSE(parser.PlainFloat(value)) << "after a failure";
    EXPECT_FALSE(parser.PlainInteger(index)) << "after a failure";
}

// A plain record is read from the front of a window of text, its line feed
// found on the way: its floats and then its integers as Float and
// SignedIndex read them, and the length of its line as a line reader cuts
// it (a carriage return stays). Any other first line is left to be read as
// a line.
TEST(LineParser, PlainRecordsAreReadWithTheirLineEnd)
{
    const struct {
        const char* window;
        // The floats come first in a record and the integers fill the rest. "1 2.5 3" is no plain
        // record with one float, because 2.5 then stands where an integer must.
        std::size_t floats;  // of three values, the rest integers
        // The offset of the line feed, so a carriage return before it is counted: "1 2.5 -3" gives
        // 8, and 9 with "\r\n". A window that ends before any feed is declined, since its last
        // number might go on in text not yet held.
        std::size_t length;  // 0: not a plain record
    } rows[] = {
        {"1 2.5 -3\n4 5 6\n", 3, 8},
        {"1 2.5 -3\r\n4 5 6\n", 3, 9},
        {"  1\t2.5  -3 \t\n", 3, 13},
        {"1 2 3\n", 1, 5},
        {"0.5 000000042 7\r\n", 1, 16},
        {"3 0 4294967\n", 0, 11},
        {"1 2.5 -3", 3, 0},
        {"1 2.5 -3\r", 3, 0},
        {"1 2.5\n-3\n", 3, 0},
        {"1 2.5 -3 4\n", 3, 0},
        {"1 2.5 1e3\n", 3, 0},
        {"1\r2 3\n", 3, 0},
        {"1 2 3\v\n", 3, 0},
        {"1 2 3\r\r\n", 3, 0},
        {"1 2.5 3\n", 1, 0},
        {"1 2 -3\n", 1, 0},
        {"1 2 1234567890\n", 1, 0},
        {"1 nan 3\n", 3, 0},
        {"\n", 3, 0},
        {"", 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Escaped(row.window));
        float floats[3] = {-1.0f, -1.0f, -1.0f};
        std::uint32_t integers[3] = {7, 7, 7};
        std::size_t length = 0;
        LineParser plain;
        // The window is passed in directly, so no Begin comes first. The ASSERT keeps the checks
        // below from using values that were never filled in.
        ASSERT_EQ(plain.PlainRecord(row.window, floats, row.floats, integers, 3 - row.floats, length), row.length > 0);
        if (row.length == 0)
            continue;
        EXPECT_EQ(length, row.length);
        EXPECT_EQ(row.window[length], '\n');
        LineParser reference;
        // The reference sees the line without its feed but with any carriage return. It must read
        // the floats before the integers, as it moves along the line with each call.
        reference.Begin(std::string_view(row.window, length));
        for (std::size_t i = 0; i < row.floats; ++i)
            EXPECT_EQ(Bits(floats[i]), Bits(reference.Float())) << i;
        for (std::size_t i = 0; i < 3 - row.floats; ++i)
            EXPECT_EQ(long(integers[i]), reference.SignedIndex()) << i;
    }
}

// Lines read with both parsers in several orders of value kinds, so that
// every kind starts from every kind of leftover.
TEST(LineParserDifferential, TrickyLinesGiveTheStreamsValues)
{
    // Four hundred sevens are far beyond a float, yet with "e-400" behind them the value is about
    // 0.78. Overflow must therefore be judged after the exponent, not while the digits are
    // gathered.
    const std::string longDigits(400, '7');
    // The two strings with a NUL give their length, because a plain literal would be cut at that
    // character. An empty result from CompareLine means that the parsers agree.
    const std::string lines[] = {
        "1.5",
        "+1.5 -1.5 +-1 -+1 --1 ++1",
        "  leading and trailing  ",
        " \t 1 \t 2 \t",
        "1 2 3\r",
        "\r1 2",
        "\v1\f2\r3\t4 5",
        "1e 1e+ 1e- 1E 1e+5 1e-5 1E+05",
        ". .. .e5 -. +. -.5e-3 5. .5",
        "1e-45 1e-46 1.4e-45 7e-46 1e-38 1.17549435e-38 1e-39",
        "3.4028235e38 3.4028236e38 -3.4028235e38 3.40282346e38 3.4028234664e38 1e38",
        "00012 -00012 0000 -0000 00.5 000e1",
        longDigits,
        "0." + longDigits,
        longDigits + "e-400",
        "0.000000000000000000000000000000000000000000001401298464324817",
        "16777216 16777217 16777215.5 0.1 0.2 0.3 123456.789",
        "1.5abc 2",
        "12abc 3",
        "3,1,2",
        "x1 1x",
        "0x10 0X1p3 0b1",
        "inf -inf nan infinity NaN INF",
        "1e39 2 3",
        "4294967295 4294967296 -4294967295 -4294967296",
        "9223372036854775807 9223372036854775808 -9223372036854775808 -9223372036854775809",
        "18446744073709551615 18446744073709551616 -18446744073709551615",
        "2147483647 2147483648 -2147483648 -2147483649",
        "3 0 1 2",
        "3 0 1 2 7 7",
        "4 0 1 2 3",
        "3.7 1.9 2 1",
        "1.0e0 1.0E0 1.0e+0 1.0e-0 1e0000000000000000000000000001",
        "1e2147483648 1e-2147483649 1e99999999999999999999",
        "0e999999 -0e-999999 0.0e",
        "123456789 1234567890 12345678901234567890",
        "999999999.5 9999999999 0.9999999999999999999",
        std::string("1\0 2", 4),
        std::string("\0", 1),
        "\xff\x80 1 2",
        "1 2 3 4 5 6 7 8 9 10",
        "",
        " ",
        "\r",
    };
    for (const std::string& line : lines)
        EXPECT_EQ(PlyDifferential::CompareLine(line), "");
}

// Random lines from characters that matter to the number grammar.
TEST(LineParserDifferential, RandomLinesGiveTheStreamsValues)
{
    // Repeated characters weight the draw: about half are digits and several are points, signs and
    // blanks, so that many lines hold real numbers among the broken ones.
    const std::string alphabet = "0123456789012345678901234567.....eeEE++--    \t\r\v\fxinaf,";
    // Values at the edges of the number types, which single random characters would hardly ever
    // spell.
    const std::vector<std::string> pieces = {
        "1e39", "1e-46", "3.4028235e38",        "4294967296", "-1",        "18446744073709551616", "0x", "inf",
        "nan",  "000",   "9223372036854775808", "1e-45",      "2147483648"};
    // A fixed seed with plain remainders gives the same lines on every platform, as the standard
    // fixes the generator's output but not that of its distributions.
    std::mt19937 random(20240521);
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        // Counts the pieces and characters to add, from 0 to 23, so empty lines occur, and a line
        // may be longer than this number.
        const int length = static_cast<int>(random() % 24);
        for (int j = 0; j < length; ++j) {
            if (random() % 8 == 0)
                line += pieces[random() % pieces.size()];
            else
                line += alphabet[random() % alphabet.size()];
        }
        const std::string difference = PlyDifferential::CompareLine(line);
        // Stops at the first difference instead of repeating one fault over thousands of lines.
        ASSERT_EQ(difference, "");
    }
}

}  // namespace
