#ifndef CORVALE_DOFDEMO_SCENE_H
#define CORVALE_DOFDEMO_SCENE_H

#include <GL/glew.h>

#include "Box.h"
#include "Camera.h"
#include "DofBlendPass.h"
#include "FBO.h"
#include "LensValues.h"
#include "Plane.h"
#include "Sphere.h"

class SceneViewHook;

// The scene object is defined at file scope and logs from its constructor
// during static initialisation: every unit that defines one must have the
// standard streams initialised first.
#include <iostream>
#include <string>

// The depth-of-field scene: textured primitives lit by one swinging point
// light, drawn into an off-screen framebuffer with two colour targets, then
// blurred onto the window by a full-screen quad. Construction makes no GL
// call; prepare() and init() need the context.
class Scene {
public:
    Scene();
    virtual ~Scene();

    // Loads the GL entry points.
    void prepare();
    // Shader programs, textures, shapes, framebuffer and the initial view.
    // False (after a line saying why) when any of them cannot be made.
    bool init();
    void shutdown();

    // Texture name of the image, uploaded as RGB; 0 when the file cannot be
    // read.
    GLuint loadTexture_SDL(std::string file);
    // True when the framebuffer is complete.
    bool InitializeFBO(FBO* fbo, int width, int height);
    void DeleteFBO(FBO* fbo);

    // dt: the scene's time since start-up (SceneClock), in milliseconds
    // divided by 100000.
    void prepare(float dt);
    // advanceFrame(), drawScenePass(), drawDepthOfFieldPass().
    void render();
    // The frame's state without drawing: projection and view, the demo
    // timeline, the frame counter and the demo camera's step.
    void advanceFrame();
    // Lit scene into the framebuffer, as seen by projm and viewm as they
    // stand (advanceFrame() sets them; drawDepthOfFieldPass() leaves both at
    // the identity, so drawing the scene pass again after it needs a new
    // advanceFrame()), or by the matrices of the view hook.
    void drawScenePass();
    // Blurs the framebuffer's images onto the window; loads the identity
    // into projm and viewm.
    void drawDepthOfFieldPass();
    // A hook that chooses the scene pass's viewpoint and moves the light
    // into it, or nullptr (the default) for the frame's own view. The caller
    // keeps it alive while it is installed.
    void setViewHook(SceneViewHook* hook);

    void changeView(float _x, float _y, float _z);
    void changeLight(float _lx, float _ly, float _lz);
    void changeProjection(bool _pers, bool _ortho);
    void toWireframe(bool _wire);
    void changeLensSettings(float _focalLength, float _zFocus, float _maxCoC);
    void setScreen(int _w, int _h);
    void setDemoSpeed(float _speed);
    void onResize(int width, int height);
    void drawCube(float _x, float _y, float _z);

    int windowWidth() const { return WINDOW_WIDTH; }
    int windowHeight() const { return WINDOW_HEIGHT; }
    float lightZ() const { return lightPosZ; }
    LensValues lensValues() const { return {focalLen, Zfocus, maxCoC, Dlens, scale}; }
    float focalLength() const { return focalLen; }
    float focusDistance() const { return Zfocus; }
    float maxCircleOfConfusion() const { return maxCoC; }
    bool perspective() const { return pers; }
    bool orthographic() const { return ortho; }
    bool wireframe() const { return wire; }

private:
    bool initShaders();
    bool loadTextures();
    void initShapes();
    void sendSceneUniforms();
    void sendScreenUniforms();
    void loadFrameMatrices();
    void clearBetweenLinesInFocus();
    void drawSmallObjects();
    void beginObject(GLuint texture);
    void stepDemoCamera();
    void runDemoTimeline();

    int WINDOW_WIDTH = 0;
    int WINDOW_HEIGHT = 0;
    GLuint chessboardTexID = 0;
    GLuint sphereTexID = 0;
    GLuint sphere2TexID = 0;
    GLuint boxTexID = 0;
    GLuint backTexID = 0;
    float angle = 0;
    float lightPosZ = 0;
    float i = 0;
    float tx = 0, ty = 0, tz = 0;
    float lx = 0, ly = 0, lz = 0;
    float boxes = 0;
    float animRad = 15;
    float focalLen = 4;
    float Zfocus = 15;
    float maxCoC = 10;
    float Dlens = 5;
    float scale = 3;
    float sceneRange = 30;
    bool pers = true;
    bool ortho = false;
    bool wire = false;
    bool switchshader = false;
    bool FBO_ON = false;
    Sphere sphere;
    Sphere sphere2;
    Sphere sphere3;
    Plane plane;
    Box box;
    Camera camera;
    DofBlendPass dofPass{"shader/"};
    SceneViewHook* viewHook = nullptr;
};

#endif
