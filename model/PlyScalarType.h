#ifndef CORVALE_MODEL_PLYSCALARTYPE_H
#define CORVALE_MODEL_PLYSCALARTYPE_H

#include <cfloat>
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

// The lowest and highest value a type holds, as floats (for Float64, the
// float range, which is all that the model can keep of it). An ASCII value
// is read as a float and must lie between the two.
inline float PlyScalarLowest(PlyScalarType type)
{
    static const float kLowest[] = {-128.0f, 0.0f, -32768.0f, 0.0f, -2147483648.0f, 0.0f, -FLT_MAX, -FLT_MAX};
    return kLowest[static_cast<int>(type)];
}

// The two 32-bit limits are not floats; these are the floats they round to.
inline float PlyScalarHighest(PlyScalarType type)
{
    static const float kHighest[] = {127.0f, 255.0f, 32767.0f, 65535.0f, 2147483648.0f, 4294967296.0f, FLT_MAX, FLT_MAX};
    return kHighest[static_cast<int>(type)];
}

// The largest value of an integer type, which a colour component of that
// type is divided by; 1 for the float types, whose values are kept.
float PlyScalarColorScale(PlyScalarType type);

#endif
