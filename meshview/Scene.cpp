/*
 * Draws a coloured cube through one shader program and sends its matrices and light as uniforms.
 * The constructor only creates the program object; init initializes and links it, so it needs a
 * current GL context and must succeed before render or the view methods are used. setScreen must
 * supply the window size before the first frame. render rebuilds both matrices each time, so what
 * changeView, rotateView and changeProjection set lasts until the next frame.
 */
#include "Scene.h"

#include "CubeTurn.h"
#include "Light.h"
#include "Mesh.h"
#include "ProjMatrix.h"
#include "ResourceRoot.h"
#include "Shaderprogram.h"
#include "Texture.h"
#include "ViewMatrix.h"

#include <GL/gl.h>

#include <cmath>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

const char* const kTexturePath = "meshview.app/Contents/Resources/texture1.png";

// The scene's constructor runs during static initialisation, which
// ResourceRoot::Path allows.
std::string resourcePath(const char* relative) { return ResourceRoot::Path(relative); }

// The texture is read relative to the working folder; a viewer started from
// another folder takes the one in its resource folder. When neither exists,
// the working folder's path is the one that fails, and is named.
std::string texturePath()
{
    if (access(kTexturePath, R_OK) == 0)
        return kTexturePath;
    const std::string bundled = resourcePath(kTexturePath);
    return access(bundled.c_str(), R_OK) == 0 ? bundled : kTexturePath;
}

struct CubeFace {
    float colour[3];
    float corners[4][3];
};

// Each face lists its corners in ring order, as GL_QUADS needs, counterclockwise seen from
// outside: the first face, at y = 1, has its normal along +y.
const CubeFace kCubeFaces[] = {
    {{0.0f, 1.0f, 0.0f}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
    {{1.0f, 0.5f, 0.0f}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
    {{1.0f, 0.0f, 0.0f}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
    {{1.0f, 1.0f, 0.0f}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{0.5f, 0.5f, 0.5f}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{1.0f, 0.0f, 1.0f}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
};

// Constant-initialised, so the scene's constructor may set it whichever
// module is initialised first.
Shaderprogram* basicshader = nullptr;
// Constant-initialised as well, so a false set before the scene's constructor runs is not
// overwritten by a later initialiser.
bool nameShaders = true;

}  // namespace

// The program-wide matrices; norm is kept for the shared code and unused here.
ViewMatrix viewm(4);
Matrix norm(5);
ProjMatrix projm(2);

namespace {

Light light;
int WINDOW_WIDTH = 0;
int WINDOW_HEIGHT = 0;
CubeTurn y;      // frames drawn, as the cube's angle
float i = 0.0f;  // phase of the light's x position

}  // namespace

Scene::Scene()
{
    const std::string vertexShader = resourcePath("shader/basic.vert");
    const std::string fragmentShader = resourcePath("shader/basic.frag");
    if (nameShaders) {
        std::cout << "____ Scene: Load vertex shader: " << vertexShader << std::endl;
        std::cout << "____ Scene: Load fragment shader: " << fragmentShader << std::endl;
    }
    // Held in the file-level pointer, which a second Scene would overwrite, so only one may exist
    // at a time.
    basicshader = new Shaderprogram(vertexShader, fragmentShader);
}

Scene::~Scene()
{
    if (basicshader)
        delete basicshader;
}

void Scene::NameShadersOnConstruction(bool on) { nameShaders = on; }

void Scene::prepare() { std::cout << "____ Scene: Scene prepare" << std::endl; }

bool Scene::init()
{
    std::cout << "____ Scene: Scene init" << std::endl;
    if (!basicshader->initialize()) {
        std::cerr << "Scene: Could not initialize the shaders" << std::endl;
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.3f, 0.9f, 0.5f, 0.0f);
    light.CAttenuation(0.5f);
    light.LAttenuation(0.02f);
    light.QAttenuation(0.0f);
    // OpenGL applies attribute locations at link time, so both names are bound before linkProgram;
    // slot 0 is the one glVertex3f feeds.
    basicshader->bindAttrib(0, "a_Vertex");
    basicshader->bindAttrib(1, "a_Color");
    if (!basicshader->linkProgram()) {
        std::cerr << "Scene: Could not initialize the shaders" << std::endl;
        return false;
    }
    // render and the view methods send uniforms without binding the program themselves, so they
    // rely on this call.
    basicshader->bindShader();

    std::cout << "Scene: load textures" << std::endl;
    Texture texture(texturePath(), 0);
    std::cout << "Scene: load models" << std::endl;
    Mesh mesh(resourcePath("models/cat.ply"));
    return true;
}

void Scene::render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    projm.LoadIdentity();
    viewm.LoadIdentity();
    viewm.Translate(1.0f, 0.0f, 0.0f);
    // The angle is read before ++y, so the first frame shows the starting angle.
    viewm.Rotate(y.Angle(), 0.0f, 0.0f, 1.0f);
    ++y;
    light.Position(6.0f * std::sin(i), 0.0f, 4.0f, 1.0f);
    // The casts keep the division from truncating: 800 by 600 gives 1.333, not 1. The height must
    // not be 0, which is its value until setScreen is called.
    projm.Perspective(175.0f, static_cast<float>(WINDOW_WIDTH) / static_cast<float>(WINDOW_HEIGHT), 0.1f, 10.0f);
    basicshader->sendUniform("modelview_matrix", viewm.c_array(), false);
    basicshader->sendUniform("projection_matrix", projm.c_array(), false);
    basicshader->sendUniform("lightDir", light.Position(), false);
    drawCube();
}

void Scene::drawCube()
{
    glBegin(GL_QUADS);
    for (const CubeFace& face : kCubeFaces) {
        glColor3f(face.colour[0], face.colour[1], face.colour[2]);
        for (const auto& corner : face.corners)
            glVertex3f(corner[0], corner[1], corner[2]);
    }
    glEnd();
}

void Scene::changeView(float _x, float _y, float _z)
{
    viewm.Translate(_x, _y, _z);
    basicshader->sendUniform("modelview_matrix", viewm.c_array(), false);
    std::cout << "_x: " << _x << std::endl;
    std::cout << "_y: " << _y << std::endl;
    std::cout << "_z: " << _z << std::endl;
}

void Scene::rotateView(float _angle, float _x, float _y, float _z)
{
    viewm.Rotate(_angle, _x, _y, _z);
    basicshader->sendUniform("modelview_matrix", viewm.c_array(), false);
}

void Scene::changeProjection(float _fovY, float _aspect, float _zNear, float _zFar)
{
    // Holds until render puts back its own 175 degrees and the planes 0.1 and 10.
    projm.Perspective(_fovY, static_cast<float>(WINDOW_WIDTH) / static_cast<float>(WINDOW_HEIGHT), _zNear, _zFar);
    basicshader->sendUniform("projection_matrix", projm.c_array(), false);
    std::cout << "Scene: _fovY: " << _fovY << std::endl;
    std::cout << "Scene: _aspect: " << _aspect << std::endl;
    std::cout << "Scene: _zNear: " << _zNear << std::endl;
    std::cout << "Scene: _zFar: " << _zFar << std::endl;
}

void Scene::onResize(int width, int height)
{
    // Sets the viewport and resets the fixed-function matrices only; the ratio for the shader's
    // projection comes from the size given to setScreen. GL_MODELVIEW is left as the current mode.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Scene::setScreen(int _w, int _h)
{
    WINDOW_WIDTH = _w;
    WINDOW_HEIGHT = _h;
}

// Releases nothing; the shader program is deleted by the destructor.
void Scene::shutdown() {}
