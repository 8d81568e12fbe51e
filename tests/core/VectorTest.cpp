/*
 * Pins down the arithmetic of Vector, from construction and products to equality and printing.
 * Results that may round go through expectComponents, while the cross product test relies on the
 * exact ==, which works because its inputs are small whole numbers.
 */
#include "StdCapture.h"
#include "Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

void expectComponents(const Vector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.X(), x);
    EXPECT_FLOAT_EQ(v.Y(), y);
    EXPECT_FLOAT_EQ(v.Z(), z);
}

TEST(VectorTest, ConstructorsStoreComponentsInXYZOrder)
{
    expectComponents(Vector(), 0, 0, 0);
    EXPECT_EQ(Vector().Length(), 0.0f);
    expectComponents(Vector(1, 2, 3), 1, 2, 3);
    const float raw[3] = {4, 5, 6};
    expectComponents(Vector(raw), 4, 5, 6);
}

struct CrossCase {
    Vector a, b, expected;
};

TEST(VectorTest, CrossProductIsRightHanded)
{
    const CrossCase cases[] = {
        {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},   {Vector(0, 0, 1), Vector(1, 0, 0), Vector(0, 1, 0)},
        {Vector(0, 1, 0), Vector(1, 0, 0), Vector(0, 0, -1)},  {Vector(2, 3, 4), Vector(2, 3, 4), Vector(0, 0, 0)},
        {Vector(1, 2, 3), Vector(4, 5, 6), Vector(-3, 6, -3)},
    };
    for (const CrossCase& c : cases) {
        // Between two vectors * is the cross product. The last case gives 2*6 - 3*5 = -3, 3*4 -
        // 1*6 = 6 and 1*5 - 2*4 = -3.
        const Vector r = c.a * c.b;
        EXPECT_TRUE(r == c.expected) << r.X() << " " << r.Y() << " " << r.Z();
    }
}

TEST(VectorTest, ArithmeticIsComponentWiseAndConstOperandsStay)
{
    const Vector a(1, 2, 3);
    const Vector b(4, 5, 6);
    expectComponents(a + b, 5, 7, 9);
    expectComponents(a - b, -3, -3, -3);
    expectComponents(a * 2.0f, 2, 4, 6);
    expectComponents(-a, -1, -2, -3);
    EXPECT_EQ(a.Dot(b), 32.0f);
    expectComponents(a, 1, 2, 3);

    Vector c = a;
    // Equal addresses prove that the operator returns c itself and not a copy.
    EXPECT_EQ(&(c += b), &c);
    expectComponents(c, 5, 7, 9);
    EXPECT_EQ(&(c -= a), &c);
    expectComponents(c, 4, 5, 6);
}

TEST(VectorTest, NormalizeWorksInPlaceAndZeroBecomesNaN)
{
    Vector v(3, 0, 4);
    EXPECT_EQ(&v.Normalize(), &v);
    expectComponents(v, 0.6f, 0.0f, 0.8f);

    Vector zero;
    // Length 0 makes every component 0 / 0, which is NaN; a caller that can't accept that has to
    // test the length first.
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.X()) && std::isnan(zero.Y()) && std::isnan(zero.Z()));
}

TEST(VectorTest, EqualityIsExactFloatComparison)
{
    EXPECT_TRUE(Vector(1, 2, 3) == Vector(1, 2, 3));
    EXPECT_FALSE(Vector(1, 2, 3) == Vector(1, 2, 3.0001f));
    const Vector withNaN(1, NAN, 3);
    EXPECT_FALSE(withNaN == withNaN);
    const Vector zero;
    const Vector negZero = -zero;
    // Shows that the next check really has a negative zero, which differs in the sign bit yet
    // compares equal.
    EXPECT_TRUE(std::signbit(negZero.X()));
    EXPECT_TRUE(zero == negZero);
}

TEST(VectorTest, PrintWritesComponentsWithTwoSpacesAndNoLineBreak)
{
    // Numbers keep six significant digits, so 1234567 turns into 1.23457e+06, and the two spaces
    // follow the last component too.
    const struct {
        Vector v;
        std::string text;
    } cases[] = {
        {Vector(1, 2.5f, -3), "1  2.5  -3  "},
        {Vector(1.0f / 3.0f, 1234567.0f, 0), "0.333333  1.23457e+06  0  "},
    };
    for (const auto& c : cases) {
        StdCapture capture;
        print(c.v);
        EXPECT_EQ(capture.out(), c.text);
        EXPECT_EQ(capture.err(), "");
    }
}

}  // namespace
