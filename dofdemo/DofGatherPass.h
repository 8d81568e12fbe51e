#ifndef CORVALE_DOFDEMO_DOFGATHERPASS_H
#define CORVALE_DOFDEMO_DOFGATHERPASS_H

#include <GL/glew.h>

#include "Shaderprogram.h"

#include <string>

// The lens blur of the depth-of-field pass, gathered at half resolution into
// a texture of its own: one texel per block of 2 x 2 pixels of the scene
// image. Construction makes no GL call.
class DofGatherPass {
public:
    DofGatherPass(const std::string& vertexShader, const std::string& fragmentShader);

    // Program and target for a scene image of width x height pixels. False
    // (after a line saying why) when either cannot be made.
    bool init(int width, int height);
    // Blurs the scene image (colour, circle of confusion in alpha) into
    // every texel of texture(), drawing filled whatever the polygon mode.
    // Leaves its program bound, framebuffer 0 and a viewport of the scene
    // image's size (the window's) set, texture unit 0 active with the scene
    // image bound, and the polygon mode of `wireframe`, the scene's (lines
    // or filled, front and back faces).
    void draw(GLuint sceneTexture, float maxCoC, bool wireframe);
    GLuint texture() const { return m_texture; }
    void release();

private:
    bool initTarget();

    Shaderprogram m_program;
    GLuint m_frame = 0;
    GLuint m_texture = 0;
    int m_width = 0;
    int m_height = 0;
};

#endif
