/*
 * Answers questions about the PLY value types from constant tables. Those without a type column
 * are indexed by the enumerator's value, so their entries must stay in the order of PlyScalarType.
 */
#include "PlyScalarType.h"

std::optional<PlyScalarType> PlyScalarTypeNamed(std::string_view name)
{
    static const struct {
        const char* name;
        PlyScalarType type;
    } kNames[] = {
        {"char", PlyScalarType::Int8},       {"int8", PlyScalarType::Int8},       {"uchar", PlyScalarType::UInt8},
        {"uint8", PlyScalarType::UInt8},     {"short", PlyScalarType::Int16},     {"int16", PlyScalarType::Int16},
        {"ushort", PlyScalarType::UInt16},   {"uint16", PlyScalarType::UInt16},   {"int", PlyScalarType::Int32},
        {"int32", PlyScalarType::Int32},     {"uint", PlyScalarType::UInt32},     {"uint32", PlyScalarType::UInt32},
        {"float", PlyScalarType::Float32},   {"float32", PlyScalarType::Float32}, {"double", PlyScalarType::Float64},
        {"float64", PlyScalarType::Float64},
    };
    // The match is exact, case included; an unknown name gives an empty result.
    for (const auto& entry : kNames)
        if (name == entry.name)
            return entry.type;
    return std::nullopt;
}

const char* PlyScalarTypeName(PlyScalarType type)
{
    static const char* const kNames[] = {"char", "uchar", "short", "ushort", "int", "uint", "float", "double"};
    return kNames[static_cast<int>(type)];
}

float PlyScalarColorScale(PlyScalarType type)
{
    // As floats, both 32-bit maxima round up to a power of two, and so does a component at that
    // maximum, so it still scales to exactly 1.
    static const float kScales[] = {127.0f, 255.0f, 32767.0f, 65535.0f, 2147483647.0f, 4294967295.0f, 1.0f, 1.0f};
    return kScales[static_cast<int>(type)];
}
