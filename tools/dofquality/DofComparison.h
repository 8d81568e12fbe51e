#ifndef CORVALE_TOOLS_DOFQUALITY_DOFCOMPARISON_H
#define CORVALE_TOOLS_DOFQUALITY_DOFCOMPARISON_H

#include "DofRenderer.h"
#include "ImageMetrics.h"
#include "LensAperture.h"
#include "RgbImage.h"

#include <iosfwd>
#include <optional>
#include <string>

// One moment of the demo measured against its thin-lens reference.
class DofComparison {
public:
    struct Figures {
        double psnr, ssim;          // whole image
        double edgePsnr, edgeSsim;  // band around depth discontinuities
    };

    // With `lens`, the frame is measured with those lens values in place of
    // the timeline's, which are restored afterwards.
    DofComparison(DofRenderer& renderer, int frame, int samples,
                  const std::optional<DofRenderer::LensSetting>& lens = std::nullopt);

    int frame() const { return m_frame; }
    const LensValues& lens() const { return m_lens; }
    const Figures& demo() const { return m_demo; }
    const Figures& pinhole() const { return m_pinhole; }

    // Writes <prefix>reference.png, demo.png, pinhole.png, difference.png
    // (demo against reference, times 4) and band.png.
    void writeImages(const std::string& prefix) const;
    // One table row: frame, lens (marked * where set in place of the
    // timeline's), blur range, and both figure sets.
    void print(std::ostream& out) const;
    static void printHeader(std::ostream& out);

private:
    Figures measure(const RgbImage& image) const;
    void render(DofRenderer& renderer, int samples);

    int m_frame;
    bool m_lensSet;
    LensValues m_lens;
    double m_largestCoC = 0;   // px, uncapped, over the pinhole view
    double m_cappedShare = 0;  // share of pixels whose blur the cap cuts
    RgbImage m_reference, m_demoImage, m_pinholeImage;
    ImageMetrics::Mask m_band;
    Figures m_demo{}, m_pinhole{};
};

#endif
