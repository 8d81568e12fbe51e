/*
 * Checks VBO against GL itself, first as a holder of buffers and then as something that draws. The
 * stream tests run the same steps over a table of setters and getters, and look at buffer names,
 * sizes and contents through GL queries. The drawing tests upload two triangles of different
 * colour and tell from a few pixels which of them were drawn. Attribute locations take part in
 * this: the program has to be in use when Bind runs and be linked again before drawing.
 */
#include "GlFixture.h"
#include "VBO.h"

#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Getter = std::function<GLuint(const VBO&)>;
using CountGetter = std::function<std::uint64_t(const VBO&)>;

// Describes one kind of data a VBO holds, with member pointers in place of fixed calls, so a
// single loop can test each kind.
struct Stream {
    const char* name;
    void (VBO::*set)(long, void*);
    Getter buffer;
    CountGetter count;
    // The name used to ask which buffer is bound; targetOf turns it into the target that other
    // buffer calls want.
    GLenum binding;
    // Size of one counted element: 12 bytes are three floats, 8 are two, 16 are four, and an index
    // takes 4.
    int bytesPerElement;
};

const Stream kStreams[] = {
    {"Vertices", &VBO::SetVertices, &VBO::VertexBuffer, &VBO::VertexCount, GL_ARRAY_BUFFER_BINDING, 12},
    {"Normals", &VBO::SetNormals, &VBO::NormalBuffer, &VBO::NormalCount, GL_ARRAY_BUFFER_BINDING, 12},
    {"TexCoords", &VBO::SetTexCoords, &VBO::TexCoordBuffer, &VBO::TexCoordCount, GL_ARRAY_BUFFER_BINDING, 8},
    {"Tangents", &VBO::SetTangents, &VBO::TangentBuffer, &VBO::TangentCount, GL_ARRAY_BUFFER_BINDING, 12},
    {"Indices", &VBO::SetIndices, &VBO::IndexBuffer, &VBO::IndexCount, GL_ELEMENT_ARRAY_BUFFER_BINDING, 4},
    {"Colors", &VBO::SetColors, &VBO::ColorBuffer, &VBO::ColorCount, GL_ARRAY_BUFFER_BINDING, 16},
};

// Knows just the two bindings used in kStreams; whatever is not the array binding counts as the
// index one.
GLenum targetOf(GLenum binding)
{
    return binding == GL_ARRAY_BUFFER_BINDING ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

// Returns 0 when no buffer is bound, as GL does for buffer bindings.
GLint bound(GLenum binding)
{
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return name;
}

// Steps of 7 modulo 256 repeat only after 256 bytes. The longest run here is 5 * 16 = 80 bytes, so
// its bytes all differ, and a shifted or truncated copy cannot match.
std::vector<std::uint8_t> pattern(std::size_t bytes, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return data;
}

using VboStreams = GlFixture;

TEST_F(VboStreams, EachSetterFillsItsOwnBufferByteForByte)
{
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        // A new object for each stream, so that the other streams are known to be empty in the
        // check at the end of the loop.
        VBO vbo;
        const long count = 5;
        std::vector<std::uint8_t> data = pattern(count * s.bytesPerElement, 3);
        (vbo.*s.set)(count, data.data());

        EXPECT_EQ(s.count(vbo), 5u);
        const GLuint name = s.buffer(vbo);
        EXPECT_TRUE(glIsBuffer(name));
        // The new buffer stays bound to its target.
        ASSERT_EQ(bound(s.binding), static_cast<GLint>(name));
        // This query and the read below go through the binding, not the name, which is why the
        // binding check above is fatal.
        GLint size = 0;
        glGetBufferParameteriv(targetOf(s.binding), GL_BUFFER_SIZE, &size);
        // For vertices this is 5 * 12 = 60 bytes.
        EXPECT_EQ(size, count * s.bytesPerElement);
        std::vector<std::uint8_t> stored(data.size());
        glGetBufferSubData(targetOf(s.binding), 0, static_cast<GLsizeiptr>(stored.size()), stored.data());
        EXPECT_EQ(stored, data);
        for (const Stream& other : kStreams)
            if (&other != &s) {
                // Setting one stream must leave the others without a buffer and with a count of 0.
                EXPECT_EQ(other.buffer(vbo), 0u) << other.name;
                EXPECT_EQ(other.count(vbo), 0u) << other.name;
            }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VboStreams, ReplacingAStreamDeletesTheOldBuffer)
{
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        VBO vbo;
        std::vector<std::uint8_t> first = pattern(4 * s.bytesPerElement, 1);
        // Shorter than the first and with another seed, so a buffer that kept its old size would
        // be noticed.
        std::vector<std::uint8_t> second = pattern(2 * s.bytesPerElement, 9);
        (vbo.*s.set)(4, first.data());
        // Has to be read before the second call, after which the object no longer gives out this
        // name.
        const GLuint old = s.buffer(vbo);
        (vbo.*s.set)(2, second.data());
        const GLuint replacement = s.buffer(vbo);

        // A name still in use is never handed out again, so the old buffer
        // is gone unless its name was recycled for the new one.
        EXPECT_TRUE(replacement == old || !glIsBuffer(old));
        EXPECT_TRUE(glIsBuffer(replacement));
        EXPECT_EQ(s.count(vbo), 2u);
        GLint size = 0;
        glGetBufferParameteriv(targetOf(s.binding), GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 2 * s.bytesPerElement);
    }
}

TEST_F(VboStreams, NegativeCountIsRefusedWithoutTouchingTheStream)
{
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        VBO vbo;
        std::vector<std::uint8_t> data = pattern(s.bytesPerElement, 1);
        EXPECT_THROW((vbo.*s.set)(-1, data.data()), std::invalid_argument);
        // Multiplied by the element size, this count overflows a long, so it has to be refused
        // before any byte size is worked out.
        EXPECT_THROW((vbo.*s.set)(LONG_MAX, data.data()), std::invalid_argument);
        EXPECT_EQ(s.buffer(vbo), 0u);
        EXPECT_EQ(s.count(vbo), 0u);
    }
}

// Draws pass counts to GL as a GLsizei: a larger count would be cut short
// there (2^32 + 3 to 3), so the setter refuses it and keeps what it held.
TEST_F(VboStreams, CountBeyondGLsizeiIsRefusedAndTheStreamKept)
{
    // The first is the smallest count a GLsizei cannot hold. The last has only zeros in its low 32
    // bits, so cutting it short would give 0.
    const long tooLarge[] = {long(INT_MAX) + 1, (1L << 32) + 3, 1L << 40};
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        VBO vbo;
        std::vector<std::uint8_t> data = pattern(2 * s.bytesPerElement, 1);
        (vbo.*s.set)(2, data.data());
        // The refusals below must leave this buffer and its count of 2 as they are.
        const GLuint held = s.buffer(vbo);
        for (long count : tooLarge) {
            SCOPED_TRACE(count);
            // No data: were the count taken, nothing would be read from it.
            EXPECT_THROW((vbo.*s.set)(count, nullptr), std::invalid_argument);
            EXPECT_EQ(s.buffer(vbo), held);
            EXPECT_EQ(s.count(vbo), 2u);
        }
        EXPECT_TRUE(glIsBuffer(held));
    }
}

TEST_F(VboStreams, DestructionDeletesEveryBuffer)
{
    std::vector<GLuint> names;
    {
        VBO vbo;
        // Sized for the widest stream, 3 colours of 16 bytes, so that the same data can feed each
        // setter.
        std::vector<std::uint8_t> data = pattern(48, 1);
        for (const Stream& s : kStreams) {
            (vbo.*s.set)(3, data.data());
            // Names are collected while the object lives, since they cannot be asked for after its
            // destructor has run.
            names.push_back(s.buffer(vbo));
        }
    }
    for (GLuint name : names)
        EXPECT_FALSE(glIsBuffer(name)) << name;
}

// Two triangles: the first (indices 0-2) in the lower left quadrant with
// red normals, the second (3-5) in the upper right with green ones. The
// index buffer lists the second triangle first.
class VboDrawing : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // Positions are already in clip space and the shader passes them on unchanged. The second
        // triangle starts at 0.1, which leaves a gap between it and the first.
        std::vector<float> positions = {-1, -1, 0, 0, -1, 0, -1, 0, 0, 0.1f, 0.1f, 0, 1, 0.1f, 0, 0.1f, 1, 0};
        std::vector<float> normals = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
        // With the second triangle first, drawing three indices gives green while drawing three
        // vertices gives red, so the two ways of drawing cannot be confused.
        std::vector<GLuint> indices = {3, 4, 5, 0, 1, 2};
        vbo.SetVertices(6, positions.data());
        vbo.SetNormals(6, normals.data());
        vbo.SetIndices(6, indices.data());
        program =
            buildProgram("#version 110\nattribute vec3 Vertex;\nattribute vec3 Normal;\nvarying vec3 colour;\n"
                         "void main() { colour = Normal; gl_Position = vec4(Vertex, 1.0); }\n",
                         "#version 110\nvarying vec3 colour;\nvoid main() { gl_FragColor = vec4(colour, 1.0); }\n");
        // Bind takes no program as an argument, so the one that should get the locations must be
        // current before the call.
        glUseProgram(program);
        // The location requests take effect at the next link.
        vbo.Bind();
        relink(program);
        glUseProgram(program);
    }

    // The sample points here and in greenDrawn lie well inside their triangles; moving the
    // positions or changing the window size means choosing them again.
    bool redDrawn() { return pixel(8, 8) == std::array<std::uint8_t, 3>{255, 0, 0}; }
    bool greenDrawn() { return pixel(48, 48) == std::array<std::uint8_t, 3>{0, 255, 0}; }

    VBO vbo;
    GLuint program = 0;
};

TEST_F(VboDrawing, BindRequestsTheAttributeLocations)
{
    EXPECT_EQ(glGetAttribLocation(program, "Vertex"), 0);
    EXPECT_EQ(glGetAttribLocation(program, "Normal"), 1);
}

TEST_F(VboDrawing, DrawsTheRequestedElements)
{
    // A count of 0 stands for everything held, and 6 asks for the same by number, the largest
    // count allowed.
    const struct {
        const char* name;
        void (VBO::*draw)(int);
        int count;
        bool red, green;
    } cases[] = {
        {"all indices", &VBO::DrawElements, 0, true, true},
        {"first indexed triangle", &VBO::DrawElements, 3, false, true},
        {"exactly the index count", &VBO::DrawElements, 6, true, true},
        {"all vertices", &VBO::DrawArray, 0, true, true},
        {"first three vertices", &VBO::DrawArray, 3, true, false},
        {"exactly the vertex count", &VBO::DrawArray, 6, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        (vbo.*c.draw)(c.count);
        EXPECT_EQ(redDrawn(), c.red);
        EXPECT_EQ(greenDrawn(), c.green);
        // The upper left quadrant belongs to neither triangle and must stay at the clear colour.
        EXPECT_EQ(pixel(8, 56), (std::array<std::uint8_t, 3>{0, 0, 0}));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VboDrawing, RefusesMoreThanItHoldsBeforeAnyGlCall)
{
    // Seven is one more than the six vertices and indices held. Negative counts must not slip
    // through as less than six, and INT_MIN is the one int whose negation does not fit in an int.
    const struct {
        void (VBO::*draw)(int);
        int count;
        const char* message;
    } cases[] = {
        {&VBO::DrawElements, 7, "VertexBuffer::DrawElements - number of indices exceded"},
        {&VBO::DrawElements, -1, "VertexBuffer::DrawElements - number of indices exceded"},
        {&VBO::DrawElements, INT_MIN, "VertexBuffer::DrawElements - number of indices exceded"},
        {&VBO::DrawArray, 7, "VertexBuffer::DrawArrays - number of vertices exceded"},
        {&VBO::DrawArray, -1, "VertexBuffer::DrawArrays - number of vertices exceded"},
        {&VBO::DrawArray, INT_MIN, "VertexBuffer::DrawArrays - number of vertices exceded"},
        {&VBO::DrawPoints, 7, "VertexBuffer::DrawPoints - number of vertices exceded"},
        {&VBO::DrawPoints, -1, "VertexBuffer::DrawPoints - number of vertices exceded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Clears the state that SetUp left behind, so that a Bind made before the count is checked
        // would show in the queries after the catch.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisableVertexAttribArray(0);
        try {
            (vbo.*c.draw)(c.count);
            // Not fatal, so the state checks and the other cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), 0);
        EXPECT_EQ(bound(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
        // Starts at 1, so a query that writes nothing would not look like a disabled array.
        GLint enabled = 1;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_FALSE);
        EXPECT_EQ(litPixels(), 0);
    }
}

TEST_F(VboDrawing, DrawElementRangeDrawsARunOfIndicesAndRefusesOneBeyondThem)
{
    // Here 0 means no indices at all, unlike in DrawElements. The run {6, 0} starts right at the
    // end and is still accepted.
    const struct {
        std::uint64_t first, count;
        bool red, green;
    } drawn[] = {{0, 6, true, true}, {0, 3, false, true}, {3, 3, true, false}, {6, 0, false, false}};
    for (const auto& c : drawn) {
        SCOPED_TRACE(c.first);
        glClear(GL_COLOR_BUFFER_BIT);
        vbo.DrawElementRange(c.first, c.count);
        EXPECT_EQ(redDrawn(), c.red);
        EXPECT_EQ(greenDrawn(), c.green);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // {4, 3} ends at 7, one beyond the six indices, and {7, 0} starts too late although it is
    // empty. In the last two, first + count wraps around to 1, so comparing the plain sum with 6
    // would let them pass.
    const std::uint64_t refused[][2] = {{4, 3}, {7, 0}, {~std::uint64_t(0), 2}, {3, ~std::uint64_t(0) - 1}};
    for (const auto& range : refused) {
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_THROW(vbo.DrawElementRange(range[0], range[1]), std::out_of_range) << range[0] << " " << range[1];
        EXPECT_EQ(litPixels(), 0);
    }
}

TEST_F(VboDrawing, DrawPointsDrawsTheVerticesAlone)
{
    glClear(GL_COLOR_BUFFER_BIT);
    vbo.DrawPoints(0);
    // The corners, not the triangles between them.
    EXPECT_FALSE(redDrawn());
    EXPECT_FALSE(greenDrawn());
    // Five of the six vertices lie on the border of clip space, where a point may fall just
    // outside the window. The exact number of lit pixels is therefore left open, with one per
    // vertex as the upper limit.
    EXPECT_GE(litPixels(), 3);
    EXPECT_LE(litPixels(), 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlFixture, ColorsFeedLocationFour)
{
    const GLuint program =
        buildProgram("#version 110\nattribute vec3 Vertex;\nattribute vec4 Color;\nvarying vec4 colour;\n"
                     "void main() { colour = Color; gl_Position = vec4(Vertex, 1.0); }\n",
                     "#version 110\nvarying vec4 colour;\nvoid main() { gl_FragColor = colour; }\n");
    // One triangle reaching to 3 on both axes covers the whole of clip space, so the centre pixel
    // is certain to be inside.
    std::vector<float> positions = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    // The same blue at each corner, so interpolation cannot change it and the pixel can be
    // compared exactly.
    std::vector<float> colours = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    VBO vbo;
    vbo.SetVertices(3, positions.data());
    vbo.SetColors(3, colours.data());
    glUseProgram(program);
    vbo.Bind();
    relink(program);
    glUseProgram(program);
    // The location is in effect only because the program was linked again after Bind.
    EXPECT_EQ(glGetAttribLocation(program, "Color"), 4);
    vbo.DrawArray(0);
    EXPECT_EQ(pixel(32, 32), (std::array<std::uint8_t, 3>{0, 0, 255}));
}

using EmptyVbo = GlFixture;

TEST_F(EmptyVbo, DrawingAllOfNothingDrawsNothing)
{
    VBO vbo;
    // Zero asks for all there is, and that is nothing, so the call must pass quietly.
    EXPECT_NO_THROW(vbo.DrawElements(0));
    EXPECT_NO_THROW(vbo.DrawArray(0));
    // One is already more than an empty object holds.
    EXPECT_THROW(vbo.DrawElements(1), std::out_of_range);
    EXPECT_THROW(vbo.DrawArray(1), std::out_of_range);
    EXPECT_EQ(litPixels(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
