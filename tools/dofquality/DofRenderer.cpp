/*
 * Steps a scene along its timeline on a clock of nominal frames, then draws the current frame from
 * chosen lens points and reads the pixels back. The viewpoint is hooked into the scene, so its
 * lens sample and pixel offset decide what the next scene pass shows. runTo has to come before the
 * pictures, since it hands the viewpoint the frame's perspective and focus distance.
 */
#include "DofRenderer.h"

#include "FramePacer.h"
#include "FrameReadBack.h"
#include "GlWindow.h"
#include "Scene.h"
#include "SceneState.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

const double kNear = LensViewpoint::kNear;
const double kFar = LensViewpoint::kFar;

// The current read buffer, the size of the scene's window.
RgbImage readColour(const Scene& scene)
{
    const int width = scene.windowWidth(), height = scene.windowHeight();
    return {width, height, GlWindow::captureRgb(width, height)};
}

// Radical inverse of k in the base: a low-discrepancy sequence in [0, 1).
double radicalInverse(int k, int base)
{
    // Mirrors the digits of k behind the point: 5 is 12 in base 3, which gives 2/3 + 1/9 = 7/9.
    double value = 0, digit = 1.0 / base;
    for (; k > 0; k /= base, digit /= base)
        value += digit * (k % base);
    return value;
}

}  // namespace

DofRenderer::DofRenderer(Scene& scene) : m_scene(scene) { m_scene.setViewHook(&m_viewpoint); }

// The scene must still be alive here; without this it would keep a pointer to a destroyed
// viewpoint.
DofRenderer::~DofRenderer() { m_scene.setViewHook(nullptr); }

void DofRenderer::runTo(int frame)
{
    // m_frame starts at -1, so runTo(0) makes one step, at one nominal frame's time. The capture
    // comes last because it takes the state that advanceFrame has just produced.
    while (m_frame < frame) {
        ++m_frame;
        m_scene.prepare(m_clock.Advance(Uint32((m_frame + 1) * FramePacer::kNominalFrameMs)));
        m_scene.advanceFrame();
        m_viewpoint.capture(
            {m_scene.perspective(), m_scene.windowWidth(), m_scene.windowHeight(), m_scene.focusDistance()});
    }
}

LensValues DofRenderer::lens() const { return m_scene.lensValues(); }

DofRenderer::LensSetting DofRenderer::lensSetting() const
{
    return {m_scene.focalLength(), m_scene.focusDistance(), m_scene.maxCircleOfConfusion()};
}

void DofRenderer::setLens(const LensSetting& setting)
{
    m_scene.changeLensSettings(setting.focalLen, setting.Zfocus, setting.maxCoC);
    // The viewpoint was given the timeline's focus distance in runTo, so it has to follow the
    // change.
    m_viewpoint.setFocusDistance(setting.Zfocus);
}

LensAperture DofRenderer::aperture() const
{
    return LensAperture(lens(), LensViewpoint::kFieldOfView, m_scene.windowHeight());
}

RgbImage DofRenderer::readSceneColour() const
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.frame);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    return readColour(m_scene);
}

RgbImage DofRenderer::pinhole()
{
    m_viewpoint.setLensSample(0, 0);
    m_scene.drawScenePass();
    return readSceneColour();
}

std::vector<float> DofRenderer::pinholeDepth()
{
    const int w = m_scene.windowWidth(), h = m_scene.windowHeight();
    m_viewpoint.setLensSample(0, 0);
    m_scene.drawScenePass();
    std::vector<float> window(std::size_t(w) * std::size_t(h));
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.frame);
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, window.data());
    for (float& d : window) {
        const double ndc = 2.0 * d - 1.0;
        // Undoes the perspective depth mapping: a window depth of 0 gives kNear and 1 gives kFar.
        // The planes must be those of the scene's projection.
        d = float(2.0 * kNear * kFar / (kFar + kNear - ndc * (kFar - kNear)));
    }
    // OpenGL returns the bottom row first.
    FrameReadBack::FlipRows(window, std::size_t(w));
    return window;
}

RgbImage DofRenderer::demoFrame()
{
    m_viewpoint.setLensSample(0, 0);
    m_scene.drawScenePass();
    m_scene.drawDepthOfFieldPass();
    // GL_BACK belongs to the window's framebuffer, so the blur pass has to leave that one bound.
    glReadBuffer(GL_BACK);
    return readColour(m_scene);
}

RgbImage DofRenderer::reference(int samples)
{
    std::vector<double> sum;
    RgbImage view;
    const std::vector<LensAperture::Point> points = aperture().samples(samples);
    // The sequence starts at 1 because index 0 would give the pixel corner; the first offsets are
    // 1/3 - 0.5 and 1/5 - 0.5.
    for (std::size_t k = 0; k < points.size(); ++k) {
        m_viewpoint.setLensSample(points[k].x, points[k].y);
        // Bases 3 and 5: no pattern shared with the aperture's spiral.
        m_viewpoint.setPixelOffset(float(radicalInverse(int(k) + 1, 3) - 0.5),
                                   float(radicalInverse(int(k) + 1, 5) - 0.5));
        m_scene.drawScenePass();
        view = readSceneColour();
        sum.resize(view.rgb.size(), 0.0);
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += view.rgb[i];
    }
    // The other views set only the lens sample themselves, so a pixel offset left here would shift
    // them.
    m_viewpoint.setLensSample(0, 0);
    m_viewpoint.setPixelOffset(0, 0);
    // Adding 0.5 turns the cast's truncation into rounding: a mean of 100.6 becomes 101.
    for (std::size_t i = 0; i < sum.size(); ++i)
        view.rgb[i] = std::uint8_t(std::min(255.0, sum[i] / samples + 0.5));
    return view;
}
