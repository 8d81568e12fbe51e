#ifndef CORVALE_DOFDEMO_DOFBLENDPASS_H
#define CORVALE_DOFDEMO_DOFBLENDPASS_H

#include <GL/glew.h>

#include "DofGatherPass.h"
#include "FBO.h"
#include "TexelSampler.h"

#include <string>

class Shaderprogram;

// The depth-of-field pass: gathers the lens blur of the scene image at half
// resolution, then blends the sharp image with it into the window through
// the blend program, by the circle of confusion the scene pass stored.
// Construction makes no GL call.
class DofBlendPass {
public:
    DofBlendPass(const std::string& gatherVertexShader, const std::string& gatherFragmentShader);

    // For a scene image of width x height pixels, with the blend program
    // linked: the gather pass, the sampler of the scene targets and the
    // program's unit of the blur. False (after a line saying why) when the
    // gather pass cannot be made.
    bool init(Shaderprogram* program, int width, int height);
    // Sends "Width" and "Height" to the blend program, which must be bound.
    void sendScreenSize() const;
    // Blurs the scene target's images onto the window's back buffer. The
    // polygon mode is that of `wireframe` (lines or filled) and stays so: in
    // line mode only the quad's outline is drawn, on a cleared window. Leaves
    // the blend program bound, identity matrices in projm and viewm, and
    // texture unit 1 active.
    void draw(const FBO& target, float maxCoC, bool wireframe);
    void release();

private:
    DofGatherPass m_gather;
    // The blend reads the scene targets at texel centres only.
    TexelSampler m_targetSampler;
    Shaderprogram* m_program = nullptr;
    int m_width = 0;
    int m_height = 0;
};

#endif
