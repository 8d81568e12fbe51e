/*
 * Turns the text of a material library into ObjMaterial entries in one pass over its lines. Read
 * appends an entry at each newmtl, and the Kd and map_Kd lines after it go through ReadDiffuse and
 * ImageName into that newest entry. A colour that cannot be used as written sets a flag on its
 * material and reading goes on; only the limit on materials ends it early.
 */
#include "MtlReader.h"

#include "LineParser.h"
#include "ObjText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using ObjText::NextWord;
using ObjText::Trim;

bool IsNumber(std::string_view word)
{
    LineParser parser;
    parser.Begin(word);
    parser.Float();
    parser.EndValue();
    return !parser.Failed();
}

bool IsOnOff(std::string_view word) { return word == "on" || word == "off"; }
bool IsChannel(std::string_view word) { return word.size() == 1 && std::strchr("rgbmlz", word[0]); }
bool IsMapType(std::string_view word) { return word == "sphere" || word.substr(0, 5) == "cube_"; }

// map_Kd's options, how many values each takes at most and what a value
// of it looks like: a word that is no such value is the file's name.
struct ImageOption {
    const char* name;
    int values;
    bool (*isValue)(std::string_view);
};
const ImageOption kImageOptions[] = {
    {"-blendu", 1, IsOnOff}, {"-blendv", 1, IsOnOff}, {"-bm", 1, IsNumber},       {"-boost", 1, IsNumber},
    {"-cc", 1, IsOnOff},     {"-clamp", 1, IsOnOff},  {"-imfchan", 1, IsChannel}, {"-mm", 2, IsNumber},
    {"-o", 3, IsNumber},     {"-s", 3, IsNumber},     {"-t", 3, IsNumber},        {"-texres", 1, IsNumber},
    {"-type", 1, IsMapType},
};

// Reads one colour component; false when it is no number.
bool Component(std::string_view word, float& value)
{
    LineParser parser;
    parser.Begin(word);
    double nonFinite = 0.0;
    if (parser.NonFinite(nonFinite)) {
        value = float(nonFinite);
        return true;
    }
    value = parser.Float();
    // A number too large for a float fails with FLT_MAX, of either sign, as its value. It still
    // counts as a number, so 1e50 is later clamped to 1 and does not make the whole Kd unreadable.
    const bool beyond = parser.Failed() && std::fabs(value) == FLT_MAX;
    parser.EndValue();
    return !parser.Failed() || beyond;
}

void ReadDiffuse(std::string_view rest, ObjMaterial& material)
{
    float values[3];
    int count = 0;
    bool numbers = true;
    for (std::string_view word = NextWord(rest); !word.empty() && numbers; word = NextWord(rest)) {
        // The count is tested first, as a fourth word would be written past the end of values; it
        // makes the statement unreadable instead.
        if (count == 3 || !Component(word, values[count]))
            numbers = false;
        else
            ++count;
    }
    // The material keeps the diffuse colour it had, white unless an earlier Kd set it.
    if (!numbers || count == 0 || count == 2) {
        material.diffuseUnreadable = true;
        return;
    }
    // A single number is a grey: "Kd 0.5" gives 0.5 0.5 0.5.
    if (count < 3)
        values[1] = values[2] = values[0];
    for (int i = 0; i < 3; ++i) {
        const float unit = std::isnan(values[i]) ? 0.0f : std::min(std::max(values[i], 0.0f), 1.0f);
        // Written as a negated equality so that NaN, which equals nothing, counts as clamped too:
        // "1.5 nan 0.2" becomes 1 0 0.2 with the flag set.
        material.diffuseClamped = material.diffuseClamped || !(unit == values[i]);
        material.diffuse[i] = unit;
    }
}

}  // namespace

std::string MtlReader::ImageName(std::string_view rest)
{
    rest = Trim(rest);
    // Takes one option off the front per round. "-s 2 2 -clamp on old wood.png" loses -s with two
    // of its three possible values, then -clamp with its one, and leaves "old wood.png", blanks
    // included.
    for (;;) {
        std::string_view after = rest;
        const std::string_view word = NextWord(after);
        const auto option = std::find_if(std::begin(kImageOptions), std::end(kImageOptions),
                                         [&](const ImageOption& o) { return word == o.name; });
        if (option == std::end(kImageOptions))
            break;
        for (int i = 0; i < option->values; ++i) {
            std::string_view next = after;
            const std::string_view value = NextWord(next);
            if (value.empty() || !option->isValue(value))
                break;
            // Moves on only past an accepted value, so the word that ended the values stays for
            // the next round as an option or the name.
            after = next;
        }
        rest = Trim(after);
    }
    return std::string(rest);
}

bool MtlReader::Read(std::string_view text, const std::string& folder, std::size_t maxMaterials,
                     std::vector<ObjMaterial>& materials)
{
    // Null until the first newmtl, so a Kd or map_Kd before it is passed over.
    ObjMaterial* current = nullptr;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a byte order mark
    while (!text.empty()) {
        std::string_view line = ObjText::TakeLine(text);
        line = ObjText::WithoutComment(line);
        const std::string_view keyword = NextWord(line);
        if (keyword == "newmtl") {
            // Entries already in the vector count towards the limit; those appended before it was
            // reached stay.
            if (materials.size() == maxMaterials)
                return false;
            materials.push_back(ObjMaterial());
            // Taken anew after each push_back, which may move the entries and leave the old
            // pointer dangling.
            current = &materials.back();
            current->name = std::string(Trim(line));
            current->folder = folder;
        } else if (current && keyword == "Kd") {
            // Among numbers a '#' ends the statement even against a digit, as in "0.1#red"; an
            // image name keeps such a '#'.
            ReadDiffuse(line.substr(0, line.find('#')), *current);
        } else if (current && keyword == "map_Kd") {
            current->image = ImageName(line);
        }
    }
    return true;
}
