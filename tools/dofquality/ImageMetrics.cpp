/*
 * Scores how close two pictures of equal size are, and builds the mask that limits a score to
 * pixels near depth jumps. Psnr works on the raw colour channels and Ssim on blurred luminance
 * planes; both take the masked pixels, or the whole image when the mask is empty. EdgeBand returns
 * one entry per pixel in row order, the layout by which the scores look it up.
 */
#include "ImageMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Plane = std::vector<double>;

void requireSameSize(const RgbImage& a, const RgbImage& b, const ImageMetrics::Mask& mask)
{
    if (a.width != b.width || a.height != b.height || (!mask.empty() && mask.size() != a.pixels()))
        throw std::invalid_argument("ImageMetrics - images and mask differ in size");
}

bool inMask(const ImageMetrics::Mask& mask, std::size_t i) { return mask.empty() || mask[i]; }

Plane luminance(const RgbImage& image)
{
    Plane y(image.pixels());
    for (std::size_t i = 0; i < y.size(); ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        y[i] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    return y;
}

std::vector<double> gaussianKernel(int radius, double sigma)
{
    std::vector<double> k(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[std::size_t(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
    // Scaled to a sum of 1, so that blurring a flat area leaves its value unchanged.
    for (double& v : k)
        v /= sum;
    return k;
}

// Separable filter with the border pixels repeated.
Plane blur(const Plane& in, int w, int h, const std::vector<double>& k)
{
    // Eleven weights give a radius of 5. Filtering rows and then columns takes 22 products per
    // pixel where the full square would take 121.
    const int r = int(k.size() / 2);
    Plane across(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * in[std::size_t(y * w + std::clamp(x + i, 0, w - 1))];
            across[std::size_t(y * w + x)] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * across[std::size_t(std::clamp(y + i, 0, h - 1) * w + x)];
            out[std::size_t(y * w + x)] = s;
        }
    return out;
}

Plane product(const Plane& a, const Plane& b)
{
    Plane p(a.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = a[i] * b[i];
    return p;
}

// The threshold grows with the nearer depth: at a jump of 0.05, depths 10 and 10.6 are an edge
// (0.6 > 0.5), but 100 and 100.6 are not (0.6 < 5).
bool discontinuous(float a, float b, float jump) { return std::fabs(a - b) > jump * std::min(a, b); }

}  // namespace

double ImageMetrics::Psnr(const RgbImage& a, const RgbImage& b, const Mask& mask)
{
    requireSameSize(a, b, mask);
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels(); ++i) {
        if (!inMask(mask, i))
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            const double d = double(a.rgb[i * 3 + c]) - double(b.rgb[i * 3 + c]);
            sum += d * d;
        }
        count += 3;
    }
    // No pixel selected means no score, which NaN keeps apart from a bad one. Identical pixels
    // give infinity, without dividing by zero below.
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    // The mean is taken per channel value, hence the count of 3 per pixel. A mean squared error of
    // 65.025 gives 30 dB.
    return 10 * std::log10(255.0 * 255.0 / (sum / double(count)));
}

double ImageMetrics::Ssim(const RgbImage& a, const RgbImage& b, const Mask& mask)
{
    requireSameSize(a, b, mask);
    const int w = a.width, h = a.height;
    // An 11 x 11 Gaussian window with a sigma of 1.5.
    const std::vector<double> k = gaussianKernel(5, 1.5);
    const Plane x = luminance(a), y = luminance(b);
    const Plane mx = blur(x, w, h, k), my = blur(y, w, h, k);
    const Plane xx = blur(product(x, x), w, h, k), yy = blur(product(y, y), w, h, k);
    const Plane xy = blur(product(x, y), w, h, k);
    // These constants keep the quotient defined where means or variances are 0, as in black or
    // flat areas.
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    std::size_t count = 0;
    // The mask only picks which pixels are averaged; the blurs ran over the whole image, so a
    // pixel just inside the band is still influenced by neighbours outside it.
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!inMask(mask, i))
            continue;
        // Variance and covariance as the mean of the products minus the product of the means, all
        // under the same window.
        const double vx = xx[i] - mx[i] * mx[i], vy = yy[i] - my[i] * my[i], cxy = xy[i] - mx[i] * my[i];
        sum += (2 * mx[i] * my[i] + c1) * (2 * cxy + c2) / ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
        ++count;
    }
    return count ? sum / double(count) : std::numeric_limits<double>::quiet_NaN();
}

ImageMetrics::Mask ImageMetrics::EdgeBand(const std::vector<float>& depth, int w, int h, float jump, int radius)
{
    // Distance along the row to the nearest discontinuity, then the nearest
    // within the radius over the rows around: an exact Euclidean band.
    const int far = radius + 1;
    // The start value, radius + 1, means no discontinuity within reach on this row.
    std::vector<int> rowDistance(depth.size(), far);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y * w + x);
            // Looking at all four neighbours marks the pixels on both sides of a jump. The bounds
            // tests come first, so nothing outside the image is read.
            const bool edge = (x + 1 < w && discontinuous(depth[i], depth[i + 1], jump))
                              || (x > 0 && discontinuous(depth[i], depth[i - 1], jump))
                              || (y + 1 < h && discontinuous(depth[i], depth[i + std::size_t(w)], jump))
                              || (y > 0 && discontinuous(depth[i], depth[i - std::size_t(w)], jump));
            if (!edge)
                continue;
            for (int dx = -radius; dx <= radius; ++dx)
                if (x + dx >= 0 && x + dx < w) {
                    int& d = rowDistance[i + std::size_t(dx)];
                    // Several edges can reach the same pixel; the nearest one counts.
                    d = std::min(d, std::abs(dx));
                }
        }
    Mask band(depth.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -radius; dy <= radius && !band[std::size_t(y * w + x)]; ++dy) {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                const int dx = rowDistance[std::size_t((y + dy) * w + x)];
                // With radius 20, a row 12 away and an edge 16 along it are inside (144 + 256 =
                // 400), while 17 along is outside (433). The loop ends at the first hit, so a
                // later row cannot clear it.
                band[std::size_t(y * w + x)] = dx <= radius && dx * dx + dy * dy <= radius * radius;
            }
    return band;
}

RgbImage ImageMetrics::Difference(const RgbImage& a, const RgbImage& b, float gain)
{
    requireSameSize(a, b, {});
    RgbImage d = a;
    // Capped before the cast, since a float beyond 255 does not fit the byte.
    for (std::size_t i = 0; i < d.rgb.size(); ++i)
        d.rgb[i] = std::uint8_t(std::min(255.0f, gain * std::fabs(float(a.rgb[i]) - float(b.rgb[i]))));
    return d;
}
