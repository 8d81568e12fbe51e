#ifndef CORVALE_DOFDEMO_BOX_H
#define CORVALE_DOFDEMO_BOX_H

#include "Shape.h"

// Cube spanning -1..1 on every axis, drawn as six quads.
class Box : public Shape {
public:
    bool initialize(Shaderprogram* ptr);
    // The 24 corners, texture coordinates and normals; no GL call.
    void buildGeometry();
    void render();
};

#endif
