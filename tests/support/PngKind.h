#ifndef CORVALE_TESTS_SUPPORT_PNGKIND_H
#define CORVALE_TESTS_SUPPORT_PNGKIND_H

#include "PngImage.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One kind of PNG file that image loaders must read: a colour type, a bit
// depth, transparency, interlacing, and an odd width so that packed rows need
// padding. The pixels vary across the image and across channels.
struct PngKind {
    std::string name;  // a test-name identifier, e.g. "Palette8PartialAlpha"
    std::function<PngWriter()> writer;

    // Every kind the loaders are checked against.
    static const std::vector<PngKind>& all();
};

std::ostream& operator<<(std::ostream& out, const PngKind& kind);

// Texels read back from GL against the decoded file, pixel by pixel; the
// first pixel where `matches(got, want)` is false is named in the failure.
::testing::AssertionResult TexelsMatch(
    const PngImage& texels, const PngImage& decoded,
    const std::function<bool(const PngImage::Rgba& got, const PngImage::Rgba& want)>& matches);

#endif
