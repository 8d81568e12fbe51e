#ifndef CORVALE_DOFDEMO_PLANE_H
#define CORVALE_DOFDEMO_PLANE_H

#include "Shape.h"

// Unit square in y = 0, spanning -0.5..0.5 in x and z, drawn as one strip.
class Plane : public Shape {
public:
    bool initialize(Shaderprogram* ptr);
    // The four corners in strip order; no GL call.
    void buildGeometry();
    void render();
};

#endif
