/*
 * Draws the demo in two steps: the objects into an off-screen target, then the depth-of-field pass
 * from that target. The calls run in order: constructor, prepare(), init(), then prepare(dt) and
 * render() for each frame, and shutdown() at the end. render() first rebuilds the matrices and
 * advances the demo, then draws. The change functions just store values that a later frame picks
 * up. Programs, target and demo counters are globals, so two Scene objects would share them.
 */
#include "Scene.h"

#include "DemoTimeline.h"
#include "GlRequirements.h"
#include "GlobalMatrices.h"
#include "LightSwing.h"
#include "RenderTarget.h"
#include "RgbTexture.h"
#include "SceneState.h"
#include "SceneViewHook.h"
#include "Shaderprogram.h"

#include <cstdio>
#include <iostream>

// The base view, kept from frame to frame: init() fills it, and advanceFrame() loads viewm from it
// before adding the user's offset.
ViewMatrix transm(0);
// Both programs are created by the constructor and deleted by the destructor; shutdown() unloads
// them in between but leaves the objects in place.
Shaderprogram* firstshader = nullptr;
Shaderprogram* secondshader = nullptr;
FBO fbo = {0, 0, {0, 0}};
// The scene pass writes both colour textures of the target at once.
GLenum buffers[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
Vector _direction;
bool DEMO_MODE = true;
float DEMO_SPEED = 1;
float LIGHT_SPEED = 0.5f;
// Counts the steps of the camera-driven sphere, and so advances in demo mode only.
int _move_red = 0;
// Frames rendered so far, counted with demo mode on or off; the timeline receives it.
float _count = 0;
// Sum of the dt values given to prepare(dt), passed to the timeline.
float _cam = 0;
// Goes from true to false once, when the sphere's run ends, and is not set again here.
bool _move = true;
bool _cammove = true;

namespace {

const char* const kFirstVert = "shader/firstshader.vert";
const char* const kFirstFrag = "shader/firstshader.frag";
const char* const kSecondVert = "shader/secondshader.vert";
const char* const kSecondFrag = "shader/secondshader.frag";

Shaderprogram* announceProgram(const char* vert, const char* frag)
{
    std::cout << "____ Scene: Load vertex shader: " << vert << std::endl;
    std::cout << "____ Scene: Load fragment shader: " << frag << std::endl;
    // Creates the object only; the GL work waits for initialize(), since the Scene constructor
    // runs before prepare() has loaded the GL entry points.
    return new Shaderprogram(vert, frag);
}

// False when the link fails.
bool bindAttributes(Shaderprogram* program, const char* thirdAttribute)
{
    const bool linked = program->linkProgram();
    program->bindShader();
    // Slots 0 and 1 mean the same in both programs; slot 2 is the normal in the first and a second
    // texture coordinate in the second.
    program->bindAttrib(0, "a_Vertex");
    program->bindAttrib(1, "a_TexCoord0");
    program->bindAttrib(2, thirdAttribute);
    return linked;
}

bool reportProgram(bool ready, const char* which)
{
    if (!ready)
        std::cout << "Scene: Could not initialize " << which << " shaders" << std::endl;
    return ready;
}

bool hasRequiredGl()
{
    // The entry points are tested as well as the flags, because calling one that is null would
    // crash.
    return GLEW_VERSION_2_0 && GLEW_EXT_framebuffer_object && glCreateProgram && glGenFramebuffersEXT;
}

const float kFieldOfView = 70;
const float kNear = 1;
const float kFar = 150;

}  // namespace

Scene::Scene()
{
    firstshader = announceProgram(kFirstVert, kFirstFrag);
    secondshader = announceProgram(kSecondVert, kSecondFrag);
}

Scene::~Scene()
{
    if (firstshader)
        delete firstshader;
    if (secondshader)
        delete secondshader;
}

void Scene::prepare()
{
    std::cout << "____ Scene: Scene prepare" << std::endl;
    // Needs a current GL context. A failure is only reported here; it is init() that refuses to go
    // on when the functions are absent.
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        std::fprintf(stderr, "Scene: Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(result)));
        std::fflush(stderr);
    }
    std::printf("____ Scene: Using GLEW %s\n", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    std::fflush(stdout);
}

bool Scene::init()
{
    std::cout << "____ Scene: Scene init" << std::endl;
    // Has to be the first test, since the steps after it call these functions.
    if (!hasRequiredGl()) {
        std::cerr << "Scene: OpenGL 2.0 with EXT_framebuffer_object is not available" << std::endl;
        return false;
    }
    if (!GlRequirements::Check(WINDOW_WIDTH, WINDOW_HEIGHT))
        return false;
    if (!initShaders())
        return false;
    std::cout << "Scene: load textures" << std::endl;
    if (!loadTextures())
        return false;
    initShapes();
    if (!InitializeFBO(&fbo, WINDOW_WIDTH, WINDOW_HEIGHT))
        return false;
    if (!dofPass.init(secondshader, WINDOW_WIDTH, WINDOW_HEIGHT))
        return false;
    // The starting view moves the world 5 down and 15 away from the eye. It is saved in transm
    // because advanceFrame() resets viewm every frame.
    viewm.LoadIdentity();
    viewm.Translate(0, -5, -15);
    transm.Load(viewm.c_array());
    return true;
}

bool Scene::initShaders()
{
    // When the first program fails, the second is not tried, so at most one failure line appears.
    if (!reportProgram(firstshader->initialize(), "first") || !reportProgram(secondshader->initialize(), "second"))
        return false;
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    // The results are kept for later, so that both programs get their attributes bound before
    // either failure is reported.
    const bool firstBound = bindAttributes(firstshader, "a_Normal");
    const bool secondBound = bindAttributes(secondshader, "a_TexCoord1");
    // The attribute bindings take effect with this link.
    return reportProgram(firstshader->linkProgram() && firstBound, "first")
           && reportProgram(secondshader->linkProgram() && secondBound, "second");
}

bool Scene::loadTextures()
{
    backTexID = loadTexture_SDL("data/backtex.png");
    chessboardTexID = loadTexture_SDL("data/ground.png");
    sphereTexID = loadTexture_SDL("data/sphere2.png");
    boxTexID = loadTexture_SDL("data/texturebox.png");
    sphere2TexID = loadTexture_SDL("data/sphere3.png");
    // Tested after all five loads, so every file that fails gets its own error line.
    return backTexID && chessboardTexID && sphereTexID && boxTexID && sphere2TexID;
}

void Scene::initShapes()
{
    // Runs after initShaders(), so the program the shapes receive already has its final attribute
    // slots.
    sphere.initialize(30, 30, 0.5f, firstshader);
    sphere2.initialize(60, 60, 3.0f, firstshader);
    sphere3.initialize(30, 30, 0.7f, firstshader);
    plane.initialize(firstshader);
    box.initialize(firstshader);
}

GLuint Scene::loadTexture_SDL(std::string file)
{
    const GLuint texture = RgbTexture::Load(file);
    if (!texture)
        std::cerr << "Scene: Could not load texture: " << file << std::endl;
    return texture;
}

bool Scene::InitializeFBO(FBO* target, int width, int height) { return RenderTarget::Create(target, width, height); }

void Scene::DeleteFBO(FBO* target) { RenderTarget::Delete(target); }

void Scene::shutdown()
{
    // Textures that failed to load have the name 0, which GL skips. All of this needs the GL
    // context to be still current.
    const GLuint textures[] = {chessboardTexID, sphereTexID, sphere2TexID, boxTexID, backTexID};
    glDeleteTextures(5, textures);
    DeleteFBO(&fbo);
    dofPass.release();
    firstshader->unload();
    secondshader->unload();
}

void Scene::prepare(float dt)
{
    // Static, so the light's direction of travel survives from one call to the next.
    static bool increasing = true;
    _cam += dt;
    angle += dt * 0.5f;
    // One subtraction is enough while a step stays below 360: 360.2 becomes 0.2.
    if (angle > 360)
        angle -= 360;
    LightSwing::Step(lightPosZ, increasing, dt, LIGHT_SPEED);
}

void Scene::render()
{
    // Must come first, because the scene pass sends the matrices and lens values that this step
    // prepares.
    advanceFrame();
    drawScenePass();
    drawDepthOfFieldPass();
}

void Scene::advanceFrame()
{
    projm.LoadIdentity();
    viewm.LoadIdentity();
    // changeProjection() clears one flag whenever it sets the other, so after a call that sets
    // one, just one of these two branches runs.
    if (pers)
        projm.Perspective(kFieldOfView, float(WINDOW_WIDTH) / float(WINDOW_HEIGHT), kNear, kFar);
    if (ortho)
        projm.Ortho(-10, 10, -10, 10, 1, 100);
    // Starting again from transm keeps the offset from adding up over the frames. The timeline
    // runs after this, so what it does to transm shows in the next frame.
    viewm.Load(transm.c_array());
    viewm.Translate(tx, ty, tz);
    if (DEMO_MODE) {
        runDemoTimeline();
        stepDemoCamera();
    }
    // Raised after the timeline has run, so the first frame is number 0.
    _count += 1;
}

// The scene does not delete the hook, so it must outlive its use here; null removes it.
void Scene::setViewHook(SceneViewHook* hook) { viewHook = hook; }

// Without a hook, projm and viewm hold the frame's matrices from advanceFrame().
void Scene::loadFrameMatrices()
{
    if (viewHook)
        viewHook->loadView();
}

void Scene::drawScenePass()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.frame);
    // Set after the framebuffer is bound, since the list of draw buffers belongs to the bound
    // framebuffer; the clear below then reaches both textures.
    glDrawBuffers(2, buffers);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (wire)
        clearBetweenLinesInFocus();
    glActiveTexture(GL_TEXTURE0);
    // The depth-of-field pass draws filled and then sets this mode again.
    glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
    // Two pixels wide, a line covers the lower-left pixel of every 2 x 2
    // block it crosses, the pixel the half-resolution blur is gathered
    // around: one pixel wide, a blurred line would break into dashes.
    glLineWidth(wire ? 2.0f : 1.0f);
    // Has to precede sendSceneUniforms(), which sends viewm and projm as they stand.
    loadFrameMatrices();

    firstshader->bindShader();
    sendSceneUniforms();
    secondshader->bindShader();
    sendScreenUniforms();
    secondshader->sendUniform("texture0", 0);
    secondshader->sendUniform("texture1", 1);

    // The second program was bound just to receive its uniforms; the objects are drawn with the
    // first.
    firstshader->bindShader();
    // Nearest first and the enclosing sky last, so that the depth test turns
    // hidden fragments away before they are shaded. The only surfaces that
    // meet at equal depth, the boxes' bottoms and the board, lie under the
    // boxes' nearer faces, so the order does not change the picture.
    drawSmallObjects();
    beginObject(chessboardTexID);
    // Stretches the unit square to 15 x 15; y stays at 1 because the plane is flat.
    viewm.Scale(15, 1, 15);
    plane.render();
    viewm.Pop();
    beginObject(backTexID);
    viewm.Scale(6, 6, 6);
    sphere2.render();
    viewm.Pop();
}

// Filled, the sky covers every pixel; drawn as lines, the black between them
// must read as in focus (an encoded circle of confusion of 0.5 in the alpha
// of both targets), or it would count as the blurred near field and cover
// the lines.
void Scene::clearBetweenLinesInFocus()
{
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Restores the colour set in initShaders(), which the next frame's first clear relies on.
    glClearColor(0, 0, 0, 0);
}

void Scene::drawSmallObjects()
{
    beginObject(sphereTexID);
    viewm.Translate(0, 2.5f, 0);
    sphere.render();
    viewm.Pop();

    beginObject(sphere2TexID);
    viewm.Scale(2, 2, 2);
    viewm.Translate(-3.5f, 1, 5);
    // Once the run is over the camera is left out, and the sphere is drawn with the fixed scale
    // and offset alone.
    if (DEMO_MODE && _move)
        camera.Render();
    sphere.render();
    viewm.Pop();

    beginObject(boxTexID);
    // One push serves all three boxes, because drawCube() takes back its own translation.
    drawCube(-3, 1, -4);
    drawCube(0, 1, 0);
    drawCube(3, 1, 5);
    viewm.Pop();
}

void Scene::beginObject(GLuint texture)
{
    // Every call must be matched by a viewm.Pop() after drawing, or the object's transform would
    // carry over to the next one and the shallow matrix stack would run out.
    viewm.Push();
    glBindTexture(GL_TEXTURE_2D, texture);
}

void Scene::runDemoTimeline()
{
    const DemoTimeline::Frame frame = {_count, DEMO_SPEED, _cam, animRad, _cammove};
    DemoTimeline::Apply(frame, transm, {Zfocus, focalLen, LIGHT_SPEED});
}

// The step of the camera-driven sphere; the frame applies the camera to the
// sphere's transform while it still moves.
void Scene::stepDemoCamera()
{
    // Steps 0 to 119 head one way and 120 to 239 the other. Step 240 matches no branch and keeps
    // the last direction, and step 241 ends the run.
    if (_move) {
        if (_move_red < 120)
            _direction = Vector(0, 0, 0.6f / animRad);
        else if (_move_red < 240)
            _direction = Vector(0, 0, -0.6f / animRad);
        else if (_move_red > 240)
            _move = false;
    }
    _move_red += 1;
    camera.Move(_direction);
    camera.RotateY(22.5f / animRad);
}

void Scene::sendSceneUniforms()
{
    // The first program must already be bound, as drawScenePass() does. Everything is sent again
    // each frame, because the light, lens and matrices can change between frames.
    Shaderprogram& p = *firstshader;
    p.sendUniform("texture0", 0);
    p.sendUniform("material_ambient", 0.5f, 0.5f, 0.5f, 1.0f);
    p.sendUniform("material_diffuse", 0.5f, 0.5f, 0.5f, 1.0f);
    p.sendUniform("material_specular", 1.0f, 1.0f, 1.0f, 1.0f);
    p.sendUniform("material_emissive", 0.0f, 0.6f, 0.0f, 1.0f);
    p.sendUniform("material_shininess", 100.0f);
    p.sendUniform("light0.ambient", 0.4f, 0.4f, 0.4f, 1.0f);
    p.sendUniform("light0.diffuse", 1.0f, 1.0f, 0.0f, 1.0f);
    p.sendUniform("light0.specular", 1.0f, 1.0f, 1.0f, 1.0f);
    p.sendUniform("light0.constant_attenuation", 0.5f);
    p.sendUniform("light0.linear_attenuation", 0.1f);
    p.sendUniform("light0.quadratic_attenuation", 0.01f);
    // The fourth value, 1, makes this a position rather than a direction. The hook may alter the
    // array, so it is called before the send.
    float light[4] = {0.5f, 0.5f, lightPosZ, 1.0f};
    if (viewHook)
        viewHook->moveLight(light);
    p.sendUniform("light0.position", light[0], light[1], light[2], light[3]);
    p.sendUniform("focalLen", focalLen);
    p.sendUniform("Zfocus", Zfocus);
    p.sendUniform("maxCoC", maxCoC);
    p.sendUniform("Dlens", Dlens);
    p.sendUniform("scale", scale);
    p.sendUniform("sceneRange", sceneRange);
    // Sent before any object pushes its own transform, so this is the view alone.
    p.sendUniform4x4("modelview_matrix", viewm.c_array(), false);
    p.sendUniform4x4("projection_matrix", projm.c_array(), false);
}

void Scene::sendScreenUniforms() { dofPass.sendScreenSize(); }

// Passes the same maxCoC that the scene shader received this frame, so both passes agree on the
// widest blur.
void Scene::drawDepthOfFieldPass() { dofPass.draw(fbo, maxCoC, wire); }

void Scene::changeView(float _x, float _y, float _z)
{
    // Replaces the offset instead of adding to it; advanceFrame() applies it, and it stays until
    // the next call.
    tx = _x;
    ty = _y;
    tz = _z;
}

void Scene::changeLight(float _lx, float _ly, float _lz)
{
    lx = _lx;
    ly = _ly;
    lz = _lz;
}

void Scene::changeProjection(bool _pers, bool _ortho)
{
    // With both arguments false nothing changes; with both true the second test wins and the
    // projection is orthographic.
    if (_pers) {
        pers = true;
        ortho = false;
    }
    if (_ortho) {
        ortho = true;
        pers = false;
    }
}

void Scene::toWireframe(bool _wire) { wire = _wire; }

void Scene::changeLensSettings(float _focalLength, float _zFocus, float _maxCoC)
{
    focalLen = _focalLength;
    Zfocus = _zFocus;
    maxCoC = _maxCoC;
}

void Scene::setScreen(int _w, int _h)
{
    // To be called before init(), which sizes the off-screen targets from these values; a later
    // change does not resize them.
    WINDOW_WIDTH = _w;
    WINDOW_HEIGHT = _h;
}

void Scene::setDemoSpeed(float _speed) { DEMO_SPEED = _speed; }

void Scene::onResize(int, int)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Lasts until the next advanceFrame(), which resets projm. The aspect ratio comes from the
    // stored screen size, not from the arguments.
    projm.Perspective(70, float(WINDOW_WIDTH) / float(WINDOW_HEIGHT), 1, 50);
}

void Scene::drawCube(float _x, float _y, float _z)
{
    viewm.Translate(_x, _y, _z);
    box.render();
    // Undoes the first translation in place of a push and pop, which relies on box.render()
    // leaving viewm as it found it.
    viewm.Translate(-_x, -_y, -_z);
}
