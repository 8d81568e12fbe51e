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

// map_Kd's options and how many values each takes at most; -mm, -o, -s and
// -t take as many numbers as follow, up to that many.
struct ImageOption {
    const char* name;
    int values;
    bool numbers;
};
const ImageOption kImageOptions[] = {
    {"-blendu", 1, false}, {"-blendv", 1, false},  {"-bm", 1, false},   {"-boost", 1, false}, {"-cc", 1, false},
    {"-clamp", 1, false},  {"-imfchan", 1, false}, {"-mm", 2, true},    {"-o", 3, true},      {"-s", 3, true},
    {"-t", 3, true},       {"-texres", 1, false},  {"-type", 1, false},
};

bool IsNumber(std::string_view word)
{
    LineParser parser;
    parser.Begin(word);
    parser.Float();
    parser.EndValue();
    return !parser.Failed();
}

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
        if (count == 3 || !Component(word, values[count]))
            numbers = false;
        else
            ++count;
    }
    if (!numbers || count == 0) {
        material.diffuseUnreadable = true;
        return;
    }
    if (count < 3)
        values[1] = values[2] = values[0];
    for (int i = 0; i < 3; ++i) {
        const float unit = std::isnan(values[i]) ? 0.0f : std::min(std::max(values[i], 0.0f), 1.0f);
        material.diffuseClamped = material.diffuseClamped || !(unit == values[i]);
        material.diffuse[i] = unit;
    }
}

}  // namespace

std::string MtlReader::ImageName(std::string_view rest)
{
    rest = Trim(rest);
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
            if (value.empty() || (option->numbers && i > 0 && !IsNumber(value)))
                break;
            after = next;
        }
        rest = Trim(after);
    }
    return std::string(rest);
}

bool MtlReader::Read(std::string_view text, const std::string& folder, std::size_t maxMaterials,
                     std::vector<ObjMaterial>& materials)
{
    ObjMaterial* current = nullptr;
    while (!text.empty()) {
        std::string_view line = ObjText::TakeLine(text);
        line = ObjText::WithoutComment(line);
        const std::string_view keyword = NextWord(line);
        if (keyword == "newmtl") {
            if (materials.size() == maxMaterials)
                return false;
            materials.push_back(ObjMaterial());
            current = &materials.back();
            current->name = std::string(Trim(line));
            current->folder = folder;
        } else if (current && keyword == "Kd") {
            ReadDiffuse(line, *current);
        } else if (current && keyword == "map_Kd") {
            current->image = ImageName(line);
        }
    }
    return true;
}
