#include "StlReader.h"

#include "BlockReader.h"
#include "OutOfMemory.h"
#include "StlAsciiBody.h"
#include "StlBinaryBody.h"
#include "StlText.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using StlText::IsKeyword;
using StlText::NextWord;

bool StartsWithKeyword(std::string_view text, std::string_view keyword) { return IsKeyword(NextWord(text), keyword); }

bool SizeFitsCount(std::string_view head, std::int64_t size)
{
    if (size < 0 || head.size() < StlReader::kBinaryHeaderBytes)
        return false;
    std::uint8_t count[4];
    std::memcpy(count, head.data() + 80, sizeof count);
    const std::uint64_t facets = count[0] | count[1] << 8 | count[2] << 16 | std::uint64_t(count[3]) << 24;
    return std::uint64_t(size) == StlReader::kBinaryHeaderBytes + facets * StlReader::kFacetBytes;
}

enum class Opening { Yes, No, Undecided };

struct Taken {
    std::string_view word;
    bool cut;  // it reaches the end of text that does not end there
};

// The next word of text, taken off its front; complete: text ends where it
// does, so that a word reaching its end is whole.
Taken TakeWord(std::string_view& text, bool complete)
{
    const char* end = text.data() + text.size();
    const std::string_view word = NextWord(text);
    return {word, !complete && word.data() + word.size() == end};
}

bool IsFacetOpening(std::string_view line, bool complete, bool& cut)
{
    const Taken next = TakeWord(line, complete);
    cut = next.cut;
    return IsKeyword(next.word, "normal") || IsKeyword(next.word, "outer");
}

// Whether text goes on after "solid" as an ASCII STL does: with
// "facet normal", "facet outer" or "endsolid" on the solid's line, where a
// file of one line has them, or else with "facet" or "endsolid" as the
// first word after that line. Undecided where the text ends first.
Opening OpensSolid(std::string_view text, bool complete)
{
    const Taken solid = TakeWord(text, complete);
    if (solid.cut)
        return Opening::Undecided;
    if (!IsKeyword(solid.word, "solid"))
        return Opening::No;
    const std::size_t end = text.find_first_of("\r\n");
    const bool lineEnds = end != std::string_view::npos;
    std::string_view line = text.substr(0, end);
    for (;;) {
        const Taken word = TakeWord(line, complete || lineEnds);
        if (word.cut)
            return Opening::Undecided;
        if (word.word.empty())
            break;
        bool cut = false;
        if (IsKeyword(word.word, "endsolid")
            || (IsKeyword(word.word, "facet") && IsFacetOpening(line, complete || lineEnds, cut)))
            return Opening::Yes;
        if (cut)
            return Opening::Undecided;
    }
    if (!lineEnds)
        return complete ? Opening::No : Opening::Undecided;
    text.remove_prefix(end + 1);
    const Taken next = TakeWord(text, complete);
    if (next.cut)
        return Opening::Undecided;
    return IsKeyword(next.word, "facet") || IsKeyword(next.word, "endsolid") ? Opening::Yes : Opening::No;
}

// Text, where a stray NUL byte may stand in a blank's place.
std::string WithNulsAsBlanks(std::string_view text)
{
    std::string blanked(text);
    std::replace(blanked.begin(), blanked.end(), '\0', ' ');
    return blanked;
}

Opening OpensSolidText(std::string_view head, bool complete)
{
    const std::string_view text = StlText::WithoutByteOrderMark(head);
    if (StlText::IsText(text))
        return OpensSolid(text, complete);
    if (StlText::IsTextBesidesNul(text))
        return OpensSolid(WithNulsAsBlanks(text), complete);
    return Opening::No;
}

bool IsSolidText(std::string_view head)
{
    const std::string_view text = StlText::WithoutByteOrderMark(head);
    return StartsWithKeyword(text, "solid") && StlText::IsText(text);
}

struct Head {
    std::string_view bytes;
    bool whole;  // the stream ended within it
};

// The head, grown as far as it takes to see past a long first line.
Head FillHead(BlockReader& blocks)
{
    std::size_t wanted = StlReader::kHeadBytes;
    bool whole = !blocks.Fill(wanted);
    while (!whole && wanted < StlReader::kMaxHeadBytes
           && StlReader::WantsLongerHead(std::string_view(blocks.Data(), wanted))) {
        wanted = std::min(4 * wanted, StlReader::kMaxHeadBytes);
        whole = !blocks.Fill(wanted);
    }
    return {std::string_view(blocks.Data(), std::min(blocks.Available(), wanted)), whole};
}

// From the head's first byte, which the window need not hold yet.
Model ReadAscii(BlockReader& blocks, std::string_view head)
{
    const std::size_t byteOrderMark = head.size() - StlText::WithoutByteOrderMark(head).size();
    blocks.Fill(byteOrderMark);
    blocks.Consume(byteOrderMark);
    Model model;
    StlAsciiBody(blocks, model, StlReader::kMaxWordBytes).Read();
    return model;
}

Model ReadBinary(BlockReader& blocks, std::int64_t size, bool contentOnly)
{
    Model model;
    if (!StlBinaryBody(blocks, size).Read(model, contentOnly ? StlBinaryBody::Fit::Exact : StlBinaryBody::Fit::Any))
        throw StlReader::NotBinaryStl("The bytes are no binary STL: they do not end after the facets they declare");
    return model;
}

// Text with a NUL byte or in UTF-16 from a stream of unknown size: a file of
// these bytes would be a binary STL if its size fitted the count, and is
// refused as the text it is otherwise. The head shows where the text fails.
Model ReadTextOrBinary(BlockReader& blocks, std::string_view head)
{
    const std::string taken(head);
    Model model;
    if (StlBinaryBody(blocks, -1).Read(model, StlBinaryBody::Fit::Exact))
        return model;
    if (StlText::IsUtf16(taken))
        throw std::runtime_error(StlText::Utf16Message());
    std::istringstream text(taken);
    BlockReader again(text);
    return ReadAscii(again, taken);
}

// size: -1 when unknown.
Model ReadAs(BlockReader& blocks, std::string_view head, std::int64_t size, bool contentOnly)
{
    StlReader::Kind kind = StlReader::Recognise(head, size);
    if (size < 0 && kind == StlReader::Kind::Ascii && !StlText::IsText(StlText::WithoutByteOrderMark(head)))
        return ReadTextOrBinary(blocks, head);
    if (kind != StlReader::Kind::Binary && StlText::IsUtf16(head))
        throw std::runtime_error(StlText::Utf16Message());
    if (kind == StlReader::Kind::NotStl)
        kind = IsSolidText(head) ? StlReader::Kind::Ascii : StlReader::Kind::Binary;
    if (kind == StlReader::Kind::Ascii)
        return ReadAscii(blocks, head);
    return ReadBinary(blocks, size, contentOnly);
}

}  // namespace

StlReader::Kind StlReader::Recognise(std::string_view head, std::int64_t size)
{
    if (SizeFitsCount(head, size))
        return Kind::Binary;
    const bool complete = size >= 0 && std::uint64_t(size) <= head.size();
    if (StlText::IsUtf16(head) || OpensSolidText(head, complete) == Opening::Yes)
        return Kind::Ascii;
    // Without a size, the content alone says binary: the reader checks the
    // size at the end.
    if (size < 0 && head.size() >= kBinaryHeaderBytes && !StlText::IsText(StlText::WithoutByteOrderMark(head)))
        return Kind::Binary;
    return Kind::NotStl;
}

bool StlReader::WantsLongerHead(std::string_view head) { return OpensSolidText(head, false) == Opening::Undecided; }

// A stream that ended within the head has told its size.
Model StlReader::Read(std::istream& file, bool contentOnly)
{
    try {
        BlockReader blocks(file);
        const Head head = FillHead(blocks);
        const std::int64_t size = blocks.BytesLeft() >= 0 ? blocks.BytesLeft()
                                  : head.whole            ? static_cast<std::int64_t>(head.bytes.size())
                                                          : -1;
        return ReadAs(blocks, head.bytes, size, contentOnly);
    } catch (const std::ios_base::failure& e) {
        throw std::runtime_error(std::string("Read error: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(OutOfMemory::kWhileReading);
    }
}
