/*
 * Pins down how Matrix stores, multiplies, inverts, stacks and prints 4 x 4 matrices. Expected
 * values are written as flat arrays in storage order, column after column; matrixOf loads such an
 * array and elementsOf reads one back, so whole matrices compare in one step. Comparisons are
 * exact where small whole numbers keep float arithmetic exact, and go through expectNear for
 * inverses. The stack tests work by loading a different value between Push and Pop and checking
 * which one survives.
 */
#include "Matrix.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Elements = std::array<float, 16>;

const Elements kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Sixteen different values, so that an element landing in the wrong place shows up in a
// comparison.
const Elements kCounting = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

Elements elementsOf(const Matrix& m)
{
    Elements e;
    for (int i = 0; i < 16; ++i)
        e[i] = m.c_array()[i];
    return e;
}

// The depth is the size of the Push/Pop stack; the default of 0 gives a matrix without one.
Matrix matrixOf(const Elements& e, int depth = 0)
{
    Matrix m(depth);
    m.Load(e.data());
    return m;
}

// With columns stored one after another, the offset is the fourth column, at indices 12 to 14.
Elements translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

Elements diagonal(float a, float b, float c, float d) { return {a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, d}; }

// The tolerance is absolute and applies to each element, which suits the small values used here.
void expectNear(const Matrix& m, const Elements& expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.c_array()[i], expected[i], tolerance) << "element " << i;
}

TEST(MatrixTest, NewMatrixIsIdentityAndLoadStoresColumnByColumn)
{
    EXPECT_EQ(elementsOf(Matrix(0)), kIdentity);
    EXPECT_EQ(elementsOf(Matrix(3)), kIdentity);

    Matrix m(0);
    m.Load(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(elementsOf(m), kCounting);
    // Row 2, column 1 sits at index 1; row 1, column 2 at index 4.
    EXPECT_EQ(m.c_array()[1], 2.0f);
    EXPECT_EQ(m.c_array()[4], 5.0f);

    m.SetNull();
    EXPECT_EQ(elementsOf(m), Elements{});
    m.LoadIdentity();
    EXPECT_EQ(elementsOf(m), kIdentity);
}

TEST(MatrixTest, TransposeSwapsRowsAndColumns)
{
    Matrix m = matrixOf(kCounting);
    m.Transpose();
    EXPECT_EQ(elementsOf(m), (Elements{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
    m.Transpose();
    EXPECT_EQ(elementsOf(m), kCounting);
}

// The two results differ in the order of the operands. For a move by 1 in x and a scale by 2, left
// x right keeps the offset at 1, while right x left scales it to 2.
struct ProductCase {
    const char* name;
    Elements left, right;
    Elements rightMult;  // left.RightMult(right): left x right
    Elements star;       // left * right: right x left
};

// Column-major products worked out by hand.
const ProductCase kProducts[] = {
    {"identity on the left", kIdentity, kCounting, kCounting, kCounting},
    {"identity on the right", kCounting, kIdentity, kCounting, kCounting},
    {"translate then scale",
     translation(1, 0, 0),
     diagonal(2, 2, 2, 1),
     {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1},
     {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1}},
    {"scale then translate",
     diagonal(2, 3, 4, 1),
     translation(1, 1, 1),
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 3, 4, 1},
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1}},
    {"general",
     kCounting,
     diagonal(1, 2, 3, 4),
     {1, 2, 3, 4, 10, 12, 14, 16, 27, 30, 33, 36, 52, 56, 60, 64},
     {1, 4, 9, 16, 5, 12, 21, 32, 9, 20, 33, 48, 13, 28, 45, 64}},
};

TEST(MatrixTest, RightMultIsThisTimesArgumentAndStarAppliesLeftFirst)
{
    for (const ProductCase& c : kProducts) {
        SCOPED_TRACE(c.name);
        // RightMult changes its own matrix, so this one is built apart from the operands of the *
        // below.
        Matrix left = matrixOf(c.left, 2);
        // It returns the matrix itself, not a copy, which is why addresses are compared.
        EXPECT_EQ(&left.RightMult(c.right.data()), &left);
        EXPECT_EQ(elementsOf(left), c.rightMult);

        const Matrix product = matrixOf(c.left) * matrixOf(c.right);
        EXPECT_EQ(elementsOf(product), c.star);
    }
}

// Here the argument is the matrix's own storage. Writing results while still reading would feed
// new elements into later sums, so the square is compared with a product taken from a separate
// copy.
TEST(MatrixTest, RightMultReadsItsWholeInputBeforeWriting)
{
    Matrix square = matrixOf(kCounting);
    square.RightMult(square.c_array());
    Matrix expected = matrixOf(kCounting);
    const Elements copy = kCounting;
    expected.RightMult(copy.data());
    EXPECT_EQ(elementsOf(square), elementsOf(expected));
}

// Both operands have a stack of depth 4, but their product has none. Push and Pop therefore do
// nothing and the identity stays; with a stack, Pop would bring kCounting back.
TEST(MatrixTest, StarResultOwnsNoStack)
{
    Matrix product = matrixOf(kCounting, 4) * matrixOf(kIdentity, 4);
    product.Push();
    product.LoadIdentity();
    product.Pop();
    EXPECT_EQ(elementsOf(product), kIdentity);
}

TEST(MatrixTest, VecMultTransformsColumnVectorInPlace)
{
    // A fourth component of 1 marks a point, which the translation moves; 0 marks a direction,
    // which it leaves alone. In the last case the first result is the row sum 1 + 5 + 9 + 13 = 28.
    const struct {
        Elements m;
        std::array<float, 4> in, out;
    } cases[] = {
        {translation(1, 2, 3), {0, 0, 0, 1}, {1, 2, 3, 1}},
        {translation(1, 2, 3), {1, 1, 1, 0}, {1, 1, 1, 0}},
        {kCounting, {1, 0, 0, 0}, {1, 2, 3, 4}},
        {kCounting, {1, 1, 1, 1}, {28, 32, 36, 40}},
    };
    for (const auto& c : cases) {
        std::array<float, 4> v = c.in;
        const Matrix m = matrixOf(c.m);
        // The returned pointer is the caller's own array, so the call can be used inside an
        // expression.
        EXPECT_EQ(m.VecMult(v.data()), v.data());
        EXPECT_EQ(v, c.out);
    }
}

struct InvertCase {
    const char* name;
    Elements in;
    Elements out;
};

// The inverse's offset is the old one taken back through the inverted 3 x 3 part and negated:
// scales 1, 2, 4 with offset (1, 2, 3) give -1/1, -2/2 and -3/4. Indices 3, 7, 11 and 15 come out
// as 0, 0, 0, 1 whatever they held, unless the 3 x 3 part is singular; then the matrix is not
// touched at all.
const InvertCase kInversions[] = {
    {"scale and translation",
     {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1},
     {1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, -1, -1, -0.75f, 1}},
    // 90 degrees about z, then moved by (1, 2, 3).
    {"rotation and translation",
     {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1},
     {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -2, 1, -3, 1}},
    {"projective bottom row is ignored",
     {1, 0, 0, 1, 0, 2, 0, 1, 0, 0, 4, 1, 0, 0, 0, 2},
     {1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1}},
    {"parallel first and second columns leave it unchanged",
     {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 5, 6, 7, 1},
     {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 5, 6, 7, 1}},
    {"zero matrix is left unchanged", Elements{}, Elements{}},
};

TEST(MatrixTest, InvertGivesTheAffineInverse)
{
    for (const InvertCase& c : kInversions) {
        SCOPED_TRACE(c.name);
        Matrix m = matrixOf(c.in);
        m.Invert();
        expectNear(m, c.out);
    }
}

TEST(MatrixTest, InvertTimesOriginalIsIdentityForAGeneralAffineMatrix)
{
    const Elements affine = {2, 1, 0, 0, -1, 3, 1, 0, 0.5f, 0, 1.5f, 0, 4, -2, 7, 1};
    Matrix inverse = matrixOf(affine);
    inverse.Invert();
    // A true inverse works from both sides, so both orders are tried. The tolerance is wider than
    // the default because rounding from the inversion and the product adds up.
    expectNear(matrixOf(affine) * inverse, kIdentity, 1e-5f);
    expectNear(inverse * matrixOf(affine), kIdentity, 1e-5f);
}

TEST(MatrixTest, InvertWithNaNDeterminantProceeds)
{
    Elements e = kIdentity;
    e[0] = NAN;
    Matrix m = matrixOf(e);
    m.Invert();
    // Element 0 was NaN from the start and proves little. Element 5 was 1, so only a completed
    // inversion can have made it NaN: a NaN determinant does not count as zero.
    EXPECT_TRUE(std::isnan(m.c_array()[0]));
    EXPECT_TRUE(std::isnan(m.c_array()[5]));
    EXPECT_EQ(m.c_array()[15], 1.0f);
}

TEST(MatrixTest, StackOverflowAndUnderflowAreIgnored)
{
    const Elements a = diagonal(2, 2, 2, 1), b = translation(1, 2, 3), c = kCounting;
    Matrix m(2);
    // The third Push finds both slots taken and is dropped, so c is never saved and the first Pop
    // below returns b.
    for (const Elements& e : {a, b, c}) {
        m.Load(e.data());
        m.Push();
    }
    m.LoadIdentity();
    m.Pop();
    EXPECT_EQ(elementsOf(m), b);
    m.Pop();
    EXPECT_EQ(elementsOf(m), a);
    // The stack is empty now, so the Pop that follows must leave c in place.
    m.Load(c.data());
    m.Pop();
    EXPECT_EQ(elementsOf(m), c);
}

TEST(MatrixTest, NoStackWithoutPositiveDepth)
{
    for (int depth : {0, -1}) {
        Matrix m(depth);
        m.Push();
        // Push ran while the matrix was still the identity, so a working stack would restore that
        // instead of kCounting.
        m.Load(kCounting.data());
        m.Pop();
        EXPECT_EQ(elementsOf(m), kCounting) << "depth " << depth;
    }
}

TEST(MatrixTest, CopiesOwnTheirStack)
{
    Matrix original(2);
    original.Load(kCounting.data());
    original.Push();

    Matrix copy(original);
    Matrix assigned(1);
    assigned = original;

    // Overwrite the original's saved slot; the copies must not see it.
    original.Pop();
    original.LoadIdentity();
    // This puts the identity into the slot that held kCounting. A copy sharing the storage would
    // pop the identity below.
    original.Push();

    for (Matrix* m : {&copy, &assigned}) {
        m->LoadIdentity();
        m->Pop();
        EXPECT_EQ(elementsOf(*m), kCounting);
    }

    // The assigned matrix took over depth 2 as well.
    const Elements b = translation(1, 2, 3);
    // Two values are saved at once, which the original depth of 1 could not hold: the second Push
    // would be dropped and the first Pop would give kCounting instead of b.
    assigned.Push();
    assigned.Load(b.data());
    assigned.Push();
    assigned.LoadIdentity();
    assigned.Pop();
    EXPECT_EQ(elementsOf(assigned), b);
    assigned.Pop();
    EXPECT_EQ(elementsOf(assigned), kCounting);
}

TEST(MatrixTest, PrintersWriteColumnsOrRowsPerLine)
{
    // In print each line is a stored column, so a translation appears in the last line;
    // print_transposed puts it at the line ends. The last case shows the stream's usual six
    // significant digits and its switch to an exponent for 1e7.
    const struct {
        Elements m;
        void (*printer)(const Matrix&);
        std::vector<std::string> lines;
    } cases[] = {
        {kIdentity, print, {"1  0  0  0  ", "0  1  0  0  ", "0  0  1  0  ", "0  0  0  1  "}},
        {translation(1, 2, 3), print, {"1  0  0  0  ", "0  1  0  0  ", "0  0  1  0  ", "1  2  3  1  "}},
        {translation(1, 2, 3), print_transposed, {"1  0  0  1  ", "0  1  0  2  ", "0  0  1  3  ", "0  0  0  1  "}},
        {diagonal(1.0f / 3.0f, -0.5f, 1e7f, 1),
         print,
         {"0.333333  0  0  0  ", "0  -0.5  0  0  ", "0  0  1e+07  0  ", "0  0  0  1  "}},
    };
    for (const auto& c : cases) {
        // Created anew for each case and before the printer runs, so that it catches this case's
        // output alone.
        StdCapture capture;
        c.printer(matrixOf(c.m));
        EXPECT_EQ(capture.outLines(), c.lines);
        EXPECT_EQ(capture.out().back(), '\n');
    }
}

}  // namespace
