#ifndef CORVALE_MODEL_PLYSCALARTYPE_H
#define CORVALE_MODEL_PLYSCALARTYPE_H

#include <cstddef>
#include <optional>
#include <string_view>

// The value types a PLY property can have, with what the reader needs to
// know about each.
enum class PlyScalarType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Both spellings: "char" or "int8", ... "double" or "float64".
std::optional<PlyScalarType> PlyScalarTypeNamed(std::string_view name);

inline std::size_t PlyScalarSize(PlyScalarType type)
{
    static const std::size_t kSizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
    return kSizes[static_cast<int>(type)];
}

inline bool PlyScalarIsInteger(PlyScalarType type)
{
    return type != PlyScalarType::Float32 && type != PlyScalarType::Float64;
}

// The name the header gives the type ("uchar", ... "double").
const char* PlyScalarTypeName(PlyScalarType type);

// The lowest and highest value of an integer type.
inline long PlyScalarLowest(PlyScalarType type)
{
    static const long kLowest[] = {-128L, 0L, -32768L, 0L, -2147483648L, 0L, 0L, 0L};
    return kLowest[static_cast<int>(type)];
}

inline long PlyScalarHighest(PlyScalarType type)
{
    static const long kHighest[] = {127L, 255L, 32767L, 65535L, 2147483647L, 4294967295L, 0L, 0L};
    return kHighest[static_cast<int>(type)];
}

// The largest value of an integer type, which a colour component of that
// type is divided by; 1 for the float types, whose values are kept.
float PlyScalarColorScale(PlyScalarType type);

#endif
