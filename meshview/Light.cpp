/*
 * Fills a light's four groups of four floats and checks at compile time that they lie back to
 * back.
 */
#include "Light.h"

#include <cstddef>

// The shader receives the first sixteen floats as one matrix: they must be
// contiguous and in this order.
struct LightLayout {
    // The fields are private, so these checks sit in a struct that Light befriends; a field moved
    // or inserted between them stops the build.
    static_assert(offsetof(Light, _ambient) == offsetof(Light, _position) + 4 * sizeof(float));
    static_assert(offsetof(Light, _diffuse) == offsetof(Light, _position) + 8 * sizeof(float));
    static_assert(offsetof(Light, _specular) == offsetof(Light, _position) + 12 * sizeof(float));
};

namespace {

void setFour(float* target, float a, float b, float c, float d)
{
    target[0] = a;
    target[1] = b;
    target[2] = c;
    target[3] = d;
}

}  // namespace

// Starts at the origin with w 1, dim ambient and full diffuse and specular; ambient's fourth value
// is 0.2 too.
Light::Light() : _cAttenuation(1.0f), _lAttenuation(0.0f), _qAttenuation(0.0f)
{
    setFour(_position, 0.0f, 0.0f, 0.0f, 1.0f);
    setFour(_ambient, 0.2f, 0.2f, 0.2f, 0.2f);
    setFour(_diffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    setFour(_specular, 1.0f, 1.0f, 1.0f, 1.0f);
}

void Light::Position(float x, float y, float z, float w) { setFour(_position, x, y, z, w); }
void Light::Ambient(float r, float g, float b, float a) { setFour(_ambient, r, g, b, a); }
void Light::Diffuse(float r, float g, float b, float a) { setFour(_diffuse, r, g, b, a); }
void Light::Specular(float r, float g, float b, float a) { setFour(_specular, r, g, b, a); }
