/*
 * Brings the renderer to a frame, draws it three ways, and scores the demo and pinhole pictures
 * against the averaged reference, both overall and in a band near depth edges. The constructor
 * does all the rendering and measuring; writing and printing afterwards use stored results and
 * need no renderer. Comparisons sharing a renderer must come in ascending frame order, because
 * runTo does not go back.
 */
#include "DofComparison.h"

#include "DofRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {
// Depth step between neighbours, relative to the nearer one, and band radius in pixels.
const float kEdgeJump = 0.05f;
const int kEdgeRadius = 20;
}  // namespace

DofComparison::DofComparison(DofRenderer& renderer, int frame, int samples,
                             const std::optional<DofRenderer::LensSetting>& lens)
    : m_frame(frame), m_lensSet(lens.has_value())
{
    renderer.runTo(frame);
    if (!lens) {
        render(renderer, samples);
        return;
    }
    // Saved after runTo, which moves the lens along the timeline, and before setLens overwrites
    // it. Both the normal path and the catch put it back, so a failed render does not leave the
    // override in the shared renderer.
    const DofRenderer::LensSetting timeline = renderer.lensSetting();
    renderer.setLens(*lens);
    try {
        render(renderer, samples);
    } catch (...) {
        renderer.setLens(timeline);
        throw;
    }
    renderer.setLens(timeline);
}

void DofComparison::render(DofRenderer& renderer, int samples)
{
    m_lens = renderer.lens();
    const std::vector<float> depth = renderer.pinholeDepth();
    const LensAperture aperture = renderer.aperture();
    std::size_t capped = 0;
    for (float z : depth) {
        const double c = std::fabs(aperture.sceneCoC(z));
        m_largestCoC = std::max(m_largestCoC, c);
        // The comparison adds 1 for a pixel over the cap and 0 otherwise.
        capped += c > m_lens.maxCoC;
    }
    m_cappedShare = double(capped) / double(depth.size());

    m_pinholeImage = renderer.pinhole();
    m_demoImage = renderer.demoFrame();
    m_reference = renderer.reference(samples);
    m_band = ImageMetrics::EdgeBand(depth, m_reference.width, m_reference.height, kEdgeJump, kEdgeRadius);
    // measure compares with m_reference and m_band, so both must be filled by now.
    m_demo = measure(m_demoImage);
    m_pinhole = measure(m_pinholeImage);
}

DofComparison::Figures DofComparison::measure(const RgbImage& image) const
{
    return {ImageMetrics::Psnr(image, m_reference), ImageMetrics::Ssim(image, m_reference),
            ImageMetrics::Psnr(image, m_reference, m_band), ImageMetrics::Ssim(image, m_reference, m_band)};
}

void DofComparison::writeImages(const std::string& prefix) const
{
    writePng(m_reference, prefix + "reference.png");
    writePng(m_demoImage, prefix + "demo.png");
    writePng(m_pinholeImage, prefix + "pinhole.png");
    // A gain of 4 shows a difference of 10 as 40; from 64 on it saturates at 255.
    writePng(ImageMetrics::Difference(m_demoImage, m_reference, 4), prefix + "difference.png");
    RgbImage band = m_pinholeImage;
    // Tints the band red over the pinhole picture: red 0 becomes 128 and 255 stays 255, while
    // green and blue are kept.
    for (std::size_t i = 0; i < m_band.size(); ++i)
        if (m_band[i])
            band.rgb[i * 3] = std::uint8_t(std::min(255, band.rgb[i * 3] / 2 + 128));
    writePng(band, prefix + "band.png");
}

void DofComparison::printHeader(std::ostream& out)
{
    out << "frame  focalLen Zfocus maxCoC  |CoC|max  >cap  |  demo: PSNR  SSIM   edge PSNR  SSIM   |"
           "  pinhole: PSNR  SSIM   edge PSNR  SSIM\n";
}

void DofComparison::print(std::ostream& out) const
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "%5d%c %8.2f %6.2f %6.1f  %5.1fpx %6.1f%%  |  %10.2f %6.4f %9.2f %6.4f  |  %13.2f %6.4f %9.2f "
                  "%6.4f\n",
                  m_frame, m_lensSet ? '*' : ' ', m_lens.focalLen, m_lens.Zfocus, m_lens.maxCoC, m_largestCoC,
                  100 * m_cappedShare, m_demo.psnr, m_demo.ssim, m_demo.edgePsnr, m_demo.edgeSsim, m_pinhole.psnr,
                  m_pinhole.ssim, m_pinhole.edgePsnr, m_pinhole.edgeSsim);
    out << line;
}
