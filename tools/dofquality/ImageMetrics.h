#ifndef CORVALE_TOOLS_DOFQUALITY_IMAGEMETRICS_H
#define CORVALE_TOOLS_DOFQUALITY_IMAGEMETRICS_H

#include "RgbImage.h"

#include <cstdint>
#include <vector>

// Full-reference image measures. A mask (one byte per pixel, non-zero: in)
// restricts a measure to part of the image; an empty mask is the whole image.
class ImageMetrics {
public:
    using Mask = std::vector<std::uint8_t>;

    // 10 log10(255^2 / MSE) over the RGB channels; infinite for equal images.
    static double Psnr(const RgbImage& a, const RgbImage& b, const Mask& mask = {});
    // Mean SSIM of the luminance (Rec. 601 weights), 11 x 11 Gaussian window
    // of sigma 1.5, K1 = 0.01, K2 = 0.03, borders clamped.
    static double Ssim(const RgbImage& a, const RgbImage& b, const Mask& mask = {});
    // Pixels within `radius` pixels of a depth discontinuity: two
    // neighbouring depths (rows top to bottom) differing by more than
    // `jump` of the nearer one.
    static Mask EdgeBand(const std::vector<float>& depth, int width, int height, float jump, int radius);
    // Absolute difference, scaled by `gain` and clamped, for looking at.
    static RgbImage Difference(const RgbImage& a, const RgbImage& b, float gain);
};

#endif
