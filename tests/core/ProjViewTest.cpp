/*
 * Pins down the numbers that the ProjMatrix and ViewMatrix builders produce, including which
 * builders multiply onto the current matrix and which only patch some of its elements. The table
 * tests hand their cases to checkCases, which runs each builder on a new matrix and passes the
 * result to expectNear. The other tests start from a matrix they load or construct themselves, to
 * show the elements a builder must leave alone, the direction of a rotation or the outcome of a
 * division by zero. Elements are in GL's column-major order, so 12 to 14 hold the translation.
 */
#include "ProjMatrix.h"
#include "ViewMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using Elements = std::array<float, 16>;

// Element i sits in column i / 4 and row i % 4. EXPECT_NEAR does not stop the loop, so one run
// reports each wrong element; a tolerance of 0 demands exact equality.
void expectNear(const Matrix& m, const Elements& expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.c_array()[i], expected[i], tolerance) << "element " << i;
}

// A builder sequence applied to a fresh identity and the matrix it must give.
template <class M>
struct BuildCase {
    const char* name;
    std::function<void(M&)> build;
    Elements expected;
};

// M cannot be deduced from nested braces, so callers name it, as in checkCases<ProjMatrix>. Each
// case gets its own matrix, because builders work on what is already there.
template <class M>
void checkCases(std::initializer_list<BuildCase<M>> cases, float tolerance)
{
    for (const BuildCase<M>& c : cases) {
        SCOPED_TRACE(c.name);
        M m(2);
        c.build(m);
        expectNear(m, c.expected, tolerance);
    }
}

TEST(ProjMatrixTest, BuildersOnIdentityGiveTheFixedFunctionMatrices)
{
    checkCases<ProjMatrix>(
        {
            {"frustum",
             [](ProjMatrix& p) { p.Frustum(-1, 3, -2, 2, 1, 5); },
             {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -1.5f, -1, 0, 0, -2.5f, 0}},
            {"ortho",
             [](ProjMatrix& p) { p.Ortho(-1, 3, -2, 2, 1, 5); },
             {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -0.5f, 0, -1.5f, 1}},
            {"perspective",
             [](ProjMatrix& p) { p.Perspective(90, 2, 1, 3); },
             {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
            {"perspective 60 degrees",
             [](ProjMatrix& p) { p.Perspective(60, 1.6f, 0.5f, 100); },
             {1.0825318f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, -1.0100503f, -1, 0, 0, -1.0050251f, 0}},
            {"perspective applied twice multiplies",
             [](ProjMatrix& p) {
                 // The z/w block is squared: element 10 becomes (-2)(-2) + (-3)(-1) = 7 and
                 // element 14 becomes (-2)(-3) = 6. A builder that overwrote the matrix would
                 // leave -2 and -3.
                 p.Perspective(90, 2, 1, 3);
                 p.Perspective(90, 2, 1, 3);
             },
             {0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 7, 2, 0, 0, 6, 3}},
            {"ortho then frustum post-multiplies",
             [](ProjMatrix& p) {
                 // Element 8 tells the order: ortho times frustum gives 0.5*0.5 + (-0.5)(-1) =
                 // 0.75, the reverse product -0.25.
                 p.Ortho(-1, 3, -2, 2, 1, 5);
                 p.Frustum(-1, 3, -2, 2, 1, 5);
             },
             {0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0.75f, 0, 2.25f, -1, 0, 0, 1.25f, 0}},
        },
        1e-5f);
}

TEST(ProjMatrixTest, DegenerateBoundsGiveNonFiniteValues)
{
    ProjMatrix p(0);
    p.Ortho(1, 1, -1, 1, 1, 2);
    EXPECT_TRUE(std::isinf(p.c_array()[0]));
    // Frustum multiplies onto the current matrix, so the infinity left by Ortho has to go first.
    p.LoadIdentity();
    p.Frustum(-1, 1, -1, 1, 2, 2);
    EXPECT_FALSE(std::isfinite(p.c_array()[10]));
}

TEST(ViewMatrixTest, BuildersFollowTheirCompositionRules)
{
    checkCases<ViewMatrix>(
        {
            {"rotate maps x onto y",
             [](ViewMatrix& v) { v.Rotate(90, 0, 0, 1); },
             {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
            {"rotate about x",
             [](ViewMatrix& v) { v.Rotate(90, 1, 0, 0); },
             {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
            {"non-unit axis also scales",
             [](ViewMatrix& v) { v.Rotate(90, 0, 0, 2); },
             {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
            {"zero axis leaves cosine on the diagonal",
             [](ViewMatrix& v) { v.Rotate(60, 0, 0, 0); },
             {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}},
            {"rotate then translate: offset not rotated",
             [](ViewMatrix& v) {
                 // The offset stays (1, 2, 3); a true post-multiplication would turn it into (-2,
                 // 1, 3).
                 v.Rotate(90, 0, 0, 1);
                 v.Translate(1, 2, 3);
             },
             {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
            {"translate then rotate",
             [](ViewMatrix& v) {
                 v.Translate(1, 2, 3);
                 v.Rotate(90, 0, 0, 1);
             },
             {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
            {"scale then translate: offset not scaled",
             [](ViewMatrix& v) {
                 v.Scale(2, 3, 4);
                 v.Translate(1, 1, 1);
             },
             {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1}},
            {"translations add up",
             [](ViewMatrix& v) {
                 v.Translate(1, 2, 3);
                 v.Translate(-2, 0.5f, 1);
             },
             {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 2.5f, 4, 1}},
            {"rotate then scale post-multiplies",
             [](ViewMatrix& v) {
                 // Rotation times scale puts 2 in element 1 and -3 in element 4; the reverse order
                 // would swap the factors to 3 and -2.
                 v.Rotate(90, 0, 0, 1);
                 v.Scale(2, 3, 4);
             },
             {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        },
        1e-7f);
}

TEST(ViewMatrixTest, ScaleTouchesOnlyTheUpperLeftBlock)
{
    ViewMatrix v(0);
    v.Load(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // The bottom row keeps 4, 8 and 12, where a full matrix product would give 8, 24 and 48.
    v.Scale(2, 3, 4);
    expectNear(v, {2, 4, 6, 4, 15, 18, 21, 8, 36, 40, 44, 12, 13, 14, 15, 16}, 0);
}

TEST(ViewMatrixTest, TranslateAddsToTheTranslationColumnOnly)
{
    ViewMatrix v(0);
    v.Load(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Plain addition gives 13 + 1 = 14 in element 12; a full product would give 1 + 10 + 27 + 13 =
    // 51.
    v.Translate(1, 2, 3);
    expectNear(v, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 16}, 0);
}

TEST(ViewMatrixTest, RotationTurnsCounterClockwiseSeenFromTheAxisTip)
{
    ViewMatrix v(0);
    v.Rotate(30, 0, 0, 1);
    // VecMult writes its result back into the array. The x axis turned by 30 degrees becomes (cos
    // 30, sin 30), so a positive y shows the direction.
    float point[4] = {1, 0, 0, 1};
    v.VecMult(point);
    EXPECT_NEAR(point[0], 0.8660254f, 1e-6f);
    EXPECT_NEAR(point[1], 0.5f, 1e-6f);
}

}  // namespace
