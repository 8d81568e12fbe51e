/*
 * Writes a PLY file, described by m_elements, into one string: first a header with the record
 * count and properties of each element, then the records as text or as packed bytes. Every value
 * is held as a double and is given its declared type only when written, by the helpers in the
 * unnamed namespace. The length of a list comes from the row itself, so header and data are built
 * from the same description.
 */
#include "PlySample.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

std::size_t SizeOf(const std::string& type)
{
    for (const char* name : {"char", "int8", "uchar", "uint8"})
        if (type == name)
            return 1;
    for (const char* name : {"short", "int16", "ushort", "uint16"})
        if (type == name)
            return 2;
    // Type names not listed above, such as int, uint and float, take 4 bytes.
    return type == "double" || type == "float64" ? 8 : 4;
}

bool IsFloat(const std::string& type)
{
    return type == "float" || type == "float32" || type == "double" || type == "float64";
}

bool IsSigned(const std::string& type)
{
    return type == "char" || type == "int8" || type == "short" || type == "int16" || type == "int" || type == "int32";
}

std::string Bytes(double value, const std::string& type, bool bigEndian)
{
    unsigned char bytes[8];
    const std::size_t size = SizeOf(type);
    if (type == "float" || type == "float32") {
        const float f = static_cast<float>(value);
        std::memcpy(bytes, &f, 4);
    } else if (size == 8) {
        std::memcpy(bytes, &value, 8);
    } else {
        // Signed types go through int64, since converting a negative double straight to unsigned
        // is undefined: -2 as int16 gives FE FF, and FF FE once reversed.
        const auto bits = IsSigned(type) ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                         : static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    if (bigEndian)
        std::reverse(bytes, bytes + size);
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

std::string Text(double value, const std::string& type)
{
    char text[40];
    // 17 and 9 significant digits are enough for a double and a float to be read back unchanged.
    if (type == "double" || type == "float64")
        std::snprintf(text, sizeof text, "%.17g", value);
    else if (IsFloat(type))
        std::snprintf(text, sizeof text, "%.9g", value);
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

}  // namespace

std::string PlySample::Text(const std::string& format, const std::string& lineEnd) const
{
    std::string text = "ply" + lineEnd + "format " + format + " 1.0" + lineEnd;
    for (const PlySampleElement& element : m_elements) {
        text += "element " + element.name + " " + std::to_string(element.records.size()) + lineEnd;
        for (const PlySampleProperty& property : element.properties)
            text += "property " + (property.countType.empty() ? "" : "list " + property.countType + " ") + property.type
                    + " " + property.name + lineEnd;
    }
    text += "end_header" + lineEnd;
    const bool ascii = format == "ascii";
    const bool bigEndian = format == "binary_big_endian";
    for (const PlySampleElement& element : m_elements) {
        for (const std::vector<double>& record : element.records) {
            std::size_t next = 0;
            std::string line;
            auto put = [&](const std::string& type) {
                // A row with too few values throws std::out_of_range here.
                const double value = record.at(next++);
                // The member Text hides the free function of that name, hence the "::".
                line += ascii ? (line.empty() ? "" : " ") + ::Text(value, type) : Bytes(value, type, bigEndian);
                return value;
            };
            for (const PlySampleProperty& property : element.properties) {
                // For a list, the row {3, 0, 1, 2} writes the count 3 and then three items; a
                // count of 0 writes just the count.
                const double items = property.countType.empty() ? 1 : put(property.countType);
                for (double i = 0; i < items; ++i)
                    put(property.type);
            }
            text += line + (ascii ? lineEnd : "");
        }
    }
    return text;
}
