#include "BlockLineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The lines Next gives, one after the other, to the end.
std::vector<std::string> NextLines(const std::string& text, std::size_t blockSize)
{
    std::istringstream file(text);
    BlockLineReader lines(file, blockSize);
    std::vector<std::string> found;
    for (std::string_view line; lines.Next(line);)
        found.emplace_back(line);
    return found;
}

// The same, taking every line that the window holds whole with TakeLine,
// as a reader that finds the line feed itself does, and the rest with Next.
std::vector<std::string> TakenLines(const std::string& text, std::size_t blockSize, std::size_t& taken)
{
    std::istringstream file(text);
    BlockLineReader lines(file, blockSize);
    std::vector<std::string> found;
    taken = 0;
    for (;;) {
        const std::string_view window = lines.Window();
        const std::size_t feed = window.find('\n');
        if (feed != std::string_view::npos) {
            found.emplace_back(window.substr(0, feed));
            EXPECT_TRUE(lines.TakeLine(feed));
            ++taken;
            continue;
        }
        std::string_view line;
        if (!lines.Next(line))
            return found;
        found.emplace_back(line);
    }
}

// Lines taken from the window are those Next would give, and the lines
// after them too, whatever the blocks.
TEST(BlockLineReader, TakenLinesAreThoseNextGives)
{
    const std::string texts[] = {"", "\n\n", "a\nbc\r\n\nlast without feed", "1 2 3\n4 5 6\n7 8 9\n",
                                 std::string(100, 'x') + "\n" + std::string(3, 'y') + "\nz\n"};
    for (const std::string& text : texts) {
        for (std::size_t blockSize : {1, 2, 3, 7, 64, 1 << 20}) {
            SCOPED_TRACE(text + " in blocks of " + std::to_string(blockSize));
            std::size_t taken = 0;
            EXPECT_EQ(TakenLines(text, blockSize, taken), NextLines(text, blockSize));
            if (blockSize == 64 && text.size() > 1 && text.size() < 64) {
                EXPECT_GT(taken, 0u);
            }
        }
    }
}

// A line beyond the bound is not taken; Next then refuses it.
TEST(BlockLineReader, ALineBeyondTheBoundIsNotTaken)
{
    std::istringstream file("ab\nabcdefgh\nxy\n");
    BlockLineReader lines(file, 64, 4);
    std::string_view line;
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(lines.Window(), "abcdefgh\nxy\n");
    EXPECT_FALSE(lines.TakeLine(8));
    EXPECT_EQ(lines.Window(), "abcdefgh\nxy\n");
    EXPECT_THROW(lines.Next(line), BlockLineReader::LineTooLong);
}

}  // namespace
