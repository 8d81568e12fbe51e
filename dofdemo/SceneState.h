#ifndef CORVALE_DOFDEMO_SCENESTATE_H
#define CORVALE_DOFDEMO_SCENESTATE_H

#include "FBO.h"
#include "Vector.h"
#include "ViewMatrix.h"

class Shaderprogram;

// File-level state of the scene module, shared by its set-up and its frame.
extern ViewMatrix transm;            // base view; the demo timeline moves it
extern Shaderprogram* firstshader;   // scene pass
extern Shaderprogram* secondshader;  // depth-of-field pass
extern FBO fbo;
extern GLenum buffers[2];  // draw buffers of the scene pass
extern Vector _direction;  // step of the demo camera
extern bool DEMO_MODE;
extern float DEMO_SPEED;
extern float LIGHT_SPEED;
extern int _move_red;  // frames of the camera-driven sphere
extern float _count;   // frames of the demo timeline
extern float _cam;     // sum of every elapsed time passed in
extern bool _move;     // camera-driven sphere still moving
extern bool _cammove;  // view-moving timeline rules enabled

#endif
