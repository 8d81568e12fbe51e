/*
 * Builds meshes from PLY text and checks what reaches the console, the CPU arrays and the GL
 * buffers, then that the buffers go away with the mesh and that a model shows up in the frame. The
 * upload tests write a file to a temporary directory and hand its path to the Mesh constructor,
 * which reads it, computes tangents if there are texture coordinates, and uploads. Times are
 * repeatable because the fixture installs a scripted clock, whose read position is a global that
 * has to be reset before a load is measured.
 */
#include "GlFixture.h"

#include "Clock.h"
#include "Mesh.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each Reset/Stop pair of the mesh's timer reads two ticks: the PLY reading
// measures 7 ms, the tangent step 13 ms.
const Uint32 kTicks[] = {100, 107, 200, 213};
std::size_t tickReads = 0;
// Steps through the table and then keeps returning its last entry, so a fifth read gives 213 again
// instead of running past the end.
Uint32 scriptedTicks() { return kTicks[std::min(tickReads++, std::size(kTicks) - 1)]; }

class MeshUpload : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        tickReads = 0;
        Clock::SetSource(scriptedTicks);
    }
    void TearDown() override
    {
        Clock::SetSource(nullptr);
        GlFixture::TearDown();
    }

    // Takes a count of floats, not bytes: 9 floats ask for 36 bytes. The buffer has to hold at
    // least that many, otherwise GL records an error and the result stays all zeros. The buffer is
    // left bound to GL_ARRAY_BUFFER.
    std::vector<float> bufferContents(GLuint buffer, std::size_t floats)
    {
        std::vector<float> values(floats);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), values.data());
        return values;
    }

    TempDir dir;
};

// s and t equal x and y at every corner, so the texture's s direction runs along +x and the
// tangent expected at each vertex is (1, 0, 0).
const std::string kTexturedTriangle =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\nproperty float s\nproperty float t\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n3 0 1 2\n";

TEST_F(MeshUpload, ConsoleLinesCountsAndBuffersPerKindOfFile)
{
    const struct {
        const char* name;
        std::string text;
        Lines countLines;
        bool tangents;
        std::uint64_t vertices, normals, texCoords, indices;
    } cases[] = {
        {"textured", kTexturedTriangle, {"Vertices: 3", "Properties: 8", "Triangles: 1"}, true, 3, 3, 3, 3},
        {"with normals",
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "property float nx\nproperty float ny\nproperty float nz\nelement face 1\nend_header\n"
         "0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n",
         {"Vertices: 3", "Properties: 6", "Triangles: 1"},
         false,
         3,
         3,
         0,
         3},
        {"positions only",
         "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 2\nend_header\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 1 3 2\n",
         {"Vertices: 4", "Properties: 3", "Triangles: 2"},
         false,
         4,
         0,
         0,
         6},
        {"no vertex element", "ply\nformat ascii 1.0\nend_header\n", {}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A textured load uses up all four ticks. Without this reset the following case would read
        // 213 twice and report 0ms instead of 7ms.
        tickReads = 0;
        const std::string path = dir.write(std::string(c.name) + ".ply", c.text);
        StdCapture capture;
        Mesh mesh(path);

        Lines expected = {"Mesh: Loading " + path};
        expected.insert(expected.end(), c.countLines.begin(), c.countLines.end());
        expected.push_back("Mesh: PLY loading: 7ms");
        if (c.tangents)
            expected.push_back("Mesh: Tangents calculations (with classes): 13ms");
        EXPECT_EQ(capture.outLines(), expected);
        EXPECT_EQ(capture.err(), "");

        // Only the GPU copy remains; the counts keep their values.
        EXPECT_EQ(mesh.NumVertices(), c.vertices);
        EXPECT_EQ(mesh.NumTriangles(), c.indices / 3);
        EXPECT_EQ(mesh.Vertices(), nullptr);
        EXPECT_EQ(mesh.Normals(), nullptr);
        EXPECT_EQ(mesh.TexCoords(), nullptr);
        EXPECT_EQ(mesh.Indices(), nullptr);
        EXPECT_EQ(mesh.Tangents(), nullptr);

        const VBO& vbo = mesh.Buffers();
        EXPECT_EQ(vbo.VertexCount(), c.vertices);
        EXPECT_EQ(vbo.NormalCount(), c.normals);
        EXPECT_EQ(vbo.TexCoordCount(), c.texCoords);
        EXPECT_EQ(vbo.TangentCount(), c.texCoords);
        EXPECT_EQ(vbo.IndexCount(), c.indices);
        // Vertex and index buffers exist even for the file without vertices, while the optional
        // ones keep the name 0 when there is no data for them.
        EXPECT_TRUE(glIsBuffer(vbo.VertexBuffer()));
        EXPECT_TRUE(glIsBuffer(vbo.IndexBuffer()));
        EXPECT_EQ(vbo.NormalBuffer() != 0, c.normals != 0);
        EXPECT_EQ(vbo.TexCoordBuffer() != 0, c.texCoords != 0);
        EXPECT_EQ(vbo.TangentBuffer() != 0, c.texCoords != 0);
    }
    // GL keeps an error flag set until it is read, so a check after the loop can still see an
    // error from an early case.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshUpload, BuffersHoldTheFileDataAndTheTangents)
{
    StdCapture quiet;
    Mesh mesh(dir.write("triangle.ply", kTexturedTriangle));
    const VBO& vbo = mesh.Buffers();
    EXPECT_EQ(bufferContents(vbo.VertexBuffer(), 9), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(bufferContents(vbo.NormalBuffer(), 9), (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(bufferContents(vbo.TexCoordBuffer(), 6), (std::vector<float>{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(bufferContents(vbo.TangentBuffer(), 9), (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 0, 0}));
}

TEST_F(MeshUpload, DestroyingTheMeshDeletesItsBuffers)
{
    std::vector<GLuint> names;
    {
        StdCapture quiet;
        Mesh mesh(dir.write("triangle.ply", kTexturedTriangle));
        const VBO& vbo = mesh.Buffers();
        // The names are copied out because vbo refers into the mesh, which is gone when they are
        // checked again.
        names = {vbo.VertexBuffer(), vbo.NormalBuffer(), vbo.TexCoordBuffer(), vbo.TangentBuffer(), vbo.IndexBuffer()};
        for (GLuint name : names)
            ASSERT_TRUE(glIsBuffer(name)) << name;
    }
    for (GLuint name : names)
        EXPECT_FALSE(glIsBuffer(name)) << name;
}

using MeshDrawing = GlFixture;

// The shipped cat, squeezed into clip space from the side: its body and
// head are covered, the air above its back is not.
TEST_F(MeshDrawing, DrawsTheCatModel)
{
    StdCapture quiet;
    Mesh cat(CORVALE_RUN_DIR "/models/cat.ply");
    Mesh empty;
    const GLuint program =
        buildProgram("#version 110\nattribute vec3 Vertex;\nattribute vec3 Normal;\nattribute vec3 Tangent;\n"
                     "varying vec3 colour;\n"
                     "void main() {\n"
                     "  colour = vec3(0.2) + 0.4 * abs(Normal) + 0.4 * abs(Tangent);\n"
                     "  gl_Position = vec4(Vertex.x * 0.7, Vertex.y * 1.1 - 0.85, Vertex.z * 0.5, 1.0);\n"
                     "}\n",
                     "#version 110\nvarying vec3 colour;\nvoid main() { gl_FragColor = vec4(colour, 1.0); }\n");
    glUseProgram(program);
    // An attribute location requested for a program takes effect at its next link, so this draw
    // only prepares the relink; the clear below removes whatever it painted.
    cat.Draw();  // requests the attribute locations
    relink(program);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A default-constructed mesh must be drawable and leave the frame untouched.
    empty.Draw();
    EXPECT_EQ(litPixels(), 0);

    cat.Draw();
    // The shader gives every channel at least 0.2, about 51 of 255, so a covered pixel can't be
    // mistaken for the background.
    const std::array<std::uint8_t, 3> black{0, 0, 0};
    EXPECT_NE(pixel(32, 27), black) << "torso";
    EXPECT_NE(pixel(50, 43), black) << "head";
    EXPECT_EQ(pixel(32, 48), black) << "above the back";
    EXPECT_EQ(pixel(60, 4), black) << "in front of the paws";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
