/*
 * Checks that a light keeps its position, ambient, diffuse and specular values as sixteen
 * consecutive floats, and its three attenuation factors apart from each other. The setters write
 * into the storage whose address the getters return, so the tests fill a fresh Light one way and
 * read it back the other.
 */
#include "Light.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reading 16 floats from a pointer to the position is valid only while the four groups stay
// adjacent.
std::vector<float> firstSixteen(Light& light) { return std::vector<float>(light.Position(), light.Position() + 16); }

TEST(LightTest, DefaultsFormTheMatrixTheShaderReceives)
{
    Light light;
    const std::vector<float> expected = {0, 0, 0, 1, 0.2f, 0.2f, 0.2f, 0.2f, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(firstSixteen(light), expected);
    EXPECT_EQ(light.CAttenuation(), 1.0f);
    EXPECT_EQ(light.LAttenuation(), 0.0f);
    EXPECT_EQ(light.QAttenuation(), 0.0f);
}

TEST(LightTest, SettersFillTheirColumnInArgumentOrder)
{
    Light light;
    light.Position(1, 2, 3, 4);
    light.Ambient(5, 6, 7, 8);
    light.Diffuse(9, 10, 11, 12);
    light.Specular(13, 14, 15, 16);
    const std::vector<float> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(firstSixteen(light), expected);
    EXPECT_EQ(light.Ambient(), light.Position() + 4);
    EXPECT_EQ(light.Diffuse(), light.Position() + 8);
    EXPECT_EQ(light.Specular(), light.Position() + 12);
}

TEST(LightTest, GettersReturnTheStoredArrays)
{
    Light light;
    // Diffuse starts at float 8 and specular at 12, so these writes must show up at 8 + 2 = 10 and
    // 12 + 3 = 15.
    light.Diffuse()[2] = 0.5f;
    light.Specular()[3] = 0.25f;
    EXPECT_EQ(firstSixteen(light)[10], 0.5f);
    EXPECT_EQ(firstSixteen(light)[15], 0.25f);
}

TEST(LightTest, AttenuationsAreIndependent)
{
    Light light;
    light.CAttenuation(0.5f);
    light.LAttenuation(0.02f);
    light.QAttenuation(0.003f);
    EXPECT_EQ(light.CAttenuation(), 0.5f);
    EXPECT_EQ(light.LAttenuation(), 0.02f);
    EXPECT_EQ(light.QAttenuation(), 0.003f);
}

}  // namespace
