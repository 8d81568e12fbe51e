#ifndef CORVALE_DOFDEMO_SPHERE_H
#define CORVALE_DOFDEMO_SPHERE_H

#include "Shape.h"

// Latitude-longitude sphere about the z axis: one triangle strip of
// 2 * slices + 2 vertices per stack, from the +z pole down.
class Sphere : public Shape {
public:
    bool initialize(int slices, int stacks, float radius, Shaderprogram* ptr);
    // Fills the streams for the given counts; no GL call. Needs slices >= 1
    // and stacks >= 1.
    void buildGeometry(int slices, int stacks, float radius);
    void render();

    int slices() const { return m_slices; }
    int stacks() const { return m_stacks; }

private:
    void appendStripVertex(float theta, float phi, float radius, TexCoord st);
    void closeBand(std::size_t start);

    int m_stacks = 0;
    int m_slices = 0;
};

#endif
