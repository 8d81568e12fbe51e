#ifndef CORVALE_TOOLS_DOFQUALITY_DOFRENDERER_H
#define CORVALE_TOOLS_DOFQUALITY_DOFRENDERER_H

#include "LensAperture.h"
#include "LensViewpoint.h"
#include "RgbImage.h"
#include "SceneClock.h"

#include <vector>

class Scene;

// Drives an initialised scene through the demo timeline and renders one of
// its frames three ways: the pinhole scene pass, the demo's blurred frame,
// and the thin-lens reference averaged over the aperture. It installs its
// lens viewpoint in the scene for its lifetime.
//
// The timeline runs as the paced demo runs it at the pacer's nominal frame
// (FramePacer) and the demo speed of 1 that the pacer gives such frames: the
// path the demo flies on every machine at or below that rhythm (software
// rendering's among them), since the scene's time advances by no more than a
// nominal frame per frame.
class DofRenderer {
public:
    // Lens values set in place of the timeline's.
    struct LensSetting {
        float focalLen;
        float Zfocus;
        float maxCoC;
    };

    explicit DofRenderer(Scene& scene);
    ~DofRenderer();
    DofRenderer(const DofRenderer&) = delete;
    DofRenderer& operator=(const DofRenderer&) = delete;

    // Advances the scene, without drawing, until `frame` (0: the first
    // frame) is the current one; frames already passed are not repeated.
    void runTo(int frame);
    int frame() const { return m_frame; }
    Scene& scene() { return m_scene; }

    LensValues lens() const;
    LensSetting lensSetting() const;
    // Sets the lens of the current frame, as the demo's user does; the
    // timeline goes on changing it from the next frame.
    void setLens(const LensSetting& setting);
    LensAperture aperture() const;
    // The point of the lens from which the following scene passes look (see
    // LensViewpoint); the views below set it themselves.
    void setLensSample(float dx, float dy) { m_viewpoint.setLensSample(dx, dy); }

    // The frame through a pinhole, and its view depth per pixel (rows top
    // to bottom).
    RgbImage pinhole();
    std::vector<float> pinholeDepth();
    // The demo's own frame: scene pass and depth-of-field pass.
    RgbImage demoFrame();
    // Mean of `samples` pinhole views over the lens aperture, each also
    // offset within its pixels, so that the mean is anti-aliased as well.
    RgbImage reference(int samples);

private:
    RgbImage readSceneColour() const;

    Scene& m_scene;
    LensViewpoint m_viewpoint;
    SceneClock m_clock;
    int m_frame = -1;
};

#endif
