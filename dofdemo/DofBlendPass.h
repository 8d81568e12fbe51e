#ifndef CORVALE_DOFDEMO_DOFBLENDPASS_H
#define CORVALE_DOFDEMO_DOFBLENDPASS_H

#include <GL/glew.h>

#include "DofGatherPass.h"
#include "DofNearTiles.h"
#include "FBO.h"
#include "TexelSampler.h"

#include <string>

class Shaderprogram;

// The depth-of-field pass: finds how far the blurred foreground reaches
// (DofNearTiles), gathers the lens blur of the scene image and its near field
// at half resolution (DofGatherPass), then blends the sharp image with the
// blur by the circle of confusion the scene pass stored, and the near field
// over both, into the window through the blend program. Construction makes
// no GL call.
class DofBlendPass {
public:
    // The programs' sources: dofgather.vert, dofgather.frag, dofneartile.frag
    // and dofneardilate.frag in the folder (with its trailing slash).
    explicit DofBlendPass(const std::string& shaderFolder);

    // For a scene image of width x height pixels, with the blend program
    // linked: the gather pass, the sampler of the scene targets and the
    // program's units of the blur and the near field. False (after a line
    // saying why) when the gather or the near-field passes cannot be made.
    bool init(Shaderprogram* program, int width, int height);
    // Sends "Width" and "Height" to the blend program, which must be bound.
    void sendScreenSize() const;
    // Blurs the scene target's images onto the window's back buffer, every
    // pass drawn filled whatever the scene was drawn with, so that a scene
    // drawn as lines shows through the lens as well. Afterwards the polygon
    // mode is that of `wireframe` again (lines or filled); leaves the blend
    // program bound, identity matrices in projm and viewm, and texture unit 1
    // active.
    void draw(const FBO& target, float maxCoC, bool wireframe);
    void release();

private:
    DofNearTiles m_nearTiles;
    DofGatherPass m_gather;
    // The near-field tiles and the gather read the scene image at texel
    // centres only.
    TexelSampler m_targetSampler;
    Shaderprogram* m_program = nullptr;
    int m_width = 0;
    int m_height = 0;
};

#endif
