#ifndef CORVALE_MESHVIEW_SCENE_H
#define CORVALE_MESHVIEW_SCENE_H

// The scene object is defined at file scope and logs from its constructor
// during static initialisation: every unit that defines one must have the
// standard streams initialised first.
#include <iostream>

// The mesh viewer's scene: one shader program, a colour cube turning by one
// degree per frame, and the light and matrices sent as uniforms. Its state
// lives in file-level objects of its module, so the constructor needs no GL
// context and none of those objects.
class Scene {
public:
    Scene();
    virtual ~Scene();

    // Whether the constructor names the shader files it is given (on by
    // default). The model viewer shares this program but never uses the
    // scene, and turns it off before static initialisation constructs it.
    static void NameShadersOnConstruction(bool on);

    void prepare();
    // Builds the program and loads the texture and the model once; an
    // unreadable texture or model leaves as the loader's exception.
    bool init();
    void render();
    void drawCube();

    void changeView(float _x, float _y, float _z);
    void rotateView(float _angle, float _x, float _y, float _z);
    void changeProjection(float _fovY, float _aspect, float _zNear, float _zFar);
    void onResize(int width, int height);
    void setScreen(int _w, int _h);
    void shutdown();
};

#endif
