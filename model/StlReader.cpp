#include "StlReader.h"

#include "BlockLineReader.h"
#include "OutOfMemory.h"
#include "StlAsciiBody.h"
#include "StlBinaryBody.h"
#include "StlText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

bool StartsWithKeyword(std::string_view text, std::string_view keyword)
{
    return StlText::IsKeyword(StlText::NextWord(text), keyword);
}

bool SizeFitsCount(std::string_view head, std::int64_t size)
{
    if (size < 0 || head.size() < StlReader::kBinaryHeaderBytes)
        return false;
    std::uint8_t count[4];
    std::memcpy(count, head.data() + 80, sizeof count);
    const std::uint64_t facets = count[0] | count[1] << 8 | count[2] << 16 | std::uint64_t(count[3]) << 24;
    return std::uint64_t(size) == StlReader::kBinaryHeaderBytes + facets * StlReader::kFacetBytes;
}

bool IsSolidText(std::string_view head) { return StartsWithKeyword(head, "solid") && StlText::IsText(head); }

// The line after "solid NAME" opens a facet or ends an empty solid.
bool SecondLineOpensFacet(std::string_view head)
{
    StlText::NextWord(head);  // "solid", after any blank lines
    const std::size_t feed = head.find_first_of("\r\n");
    if (feed == std::string_view::npos)
        return false;
    const std::string_view rest = head.substr(feed + 1);
    return StartsWithKeyword(rest, "facet") || StartsWithKeyword(rest, "endsolid");
}

}  // namespace

StlReader::Kind StlReader::Recognise(std::string_view head, std::int64_t size)
{
    if (SizeFitsCount(head, size))
        return Kind::Binary;
    if (IsSolidText(head) && SecondLineOpensFacet(head))
        return Kind::Ascii;
    return Kind::NotStl;
}

Model StlReader::Read(std::istream& file)
{
    try {
        BlockLineReader lines(file, BlockReader::kDefaultBlock, kMaxLineBytes);
        BlockReader& blocks = lines.Blocks();
        blocks.Fill(kHeadBytes);
        const std::string_view head(blocks.Data(), std::min(blocks.Available(), kHeadBytes));
        Kind kind = Recognise(head, blocks.BytesLeft());
        if (kind == Kind::NotStl)
            kind = IsSolidText(head) ? Kind::Ascii : Kind::Binary;
        Model model;
        if (kind == Kind::Ascii)
            StlAsciiBody(lines, model).Read();
        else
            StlBinaryBody(blocks).Read(model);
        return model;
    } catch (const std::ios_base::failure& e) {
        throw std::runtime_error(std::string("Read error: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(OutOfMemory::kWhileReading);
    }
}
