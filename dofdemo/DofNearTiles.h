#ifndef CORVALE_DOFDEMO_DOFNEARTILES_H
#define CORVALE_DOFDEMO_DOFNEARTILES_H

#include <GL/glew.h>

#include "Shaderprogram.h"

#include <string>

// How far the blurred foreground reaches, per tile of 16 x 16 pixels of the
// scene image: the nearest circle of confusion of each tile, then spread over
// the tiles that its blur can reach. The gather reads it to know which sharp
// pixels a blurred object in front spreads over. Construction makes no GL
// call.
class DofNearTiles {
public:
    static const int kTileSize = 16;
    // The widest blur the gather spreads, in pixels across: the tiles are
    // spread no farther than its reach.
    static constexpr float kLargestCoC = 96.0f;

    DofNearTiles(const std::string& vertexShader, const std::string& tileShader, const std::string& spreadShader);

    // Programs and targets for a scene image of width x height pixels. False
    // (after a line saying why) when any cannot be made.
    bool init(int width, int height);
    // From the scene image (encoded circle of confusion in alpha) on texture
    // unit 0. Draws filled without the depth test and leaves texture unit 0
    // active, framebuffer 0 bound, the depth test off and the viewport at
    // the tiles' size.
    void draw(GLuint sceneTexture, float maxCoC);
    // The spread tiles: the nearest encoded circle of confusion in every
    // channel.
    GLuint texture() const { return m_textures[1]; }
    void release();

private:
    void drawInto(int target, Shaderprogram& program, GLuint source);

    Shaderprogram m_tileProgram;
    Shaderprogram m_spreadProgram;
    GLuint m_frames[2] = {0, 0};
    GLuint m_textures[2] = {0, 0};
    int m_across = 0;
    int m_up = 0;
};

#endif
