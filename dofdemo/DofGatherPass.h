#ifndef CORVALE_DOFDEMO_DOFGATHERPASS_H
#define CORVALE_DOFDEMO_DOFGATHERPASS_H

#include <GL/glew.h>

#include "Shaderprogram.h"
#include "TexelSampler.h"

#include <string>

// The lens blur of the depth-of-field pass, gathered at half resolution into
// two textures of its own, one texel per block of 2 x 2 pixels of the scene
// image: the block's own blur with the blurred near field that covers it laid
// over it (and the block's circle of confusion in alpha), and that near field
// alone (premultiplied by its coverage). Construction makes no GL call.
class DofGatherPass {
public:
    DofGatherPass(const std::string& vertexShader, const std::string& fragmentShader);

    // Program and target for a scene image of width x height pixels. False
    // (after a line saying why) when either cannot be made.
    bool init(int width, int height);
    // Blurs the scene image (colour, circle of confusion in alpha) into
    // every texel of both textures, with the near field's reach per tile
    // (DofNearTiles) bound on texture unit 4 and read texel by texel. Draws
    // with the polygon mode as it stands: filled, for every texel to be
    // written. Leaves its program bound, framebuffer 0 and a viewport of the
    // scene image's size (the window's) set, the depth test on, and texture
    // unit 0 active with the scene image bound.
    void draw(GLuint sceneTexture, GLuint nearTiles, float maxCoC);
    GLuint texture() const { return m_textures[0]; }
    GLuint nearFieldTexture() const { return m_textures[1]; }
    void release();

private:
    Shaderprogram m_program;
    TexelSampler m_tileSampler;
    GLuint m_frame = 0;
    GLuint m_textures[2] = {0, 0};
    int m_width = 0;
    int m_height = 0;
};

#endif
