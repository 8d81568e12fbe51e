/*
 * Keeps a running count of the pixels one model may still spend and words the notice about images
 * that did not fit.
 */
#include "TextureBudget.h"

namespace {

const std::uint64_t kMpixel = std::uint64_t(1) << 20;

}  // namespace

bool TextureBudget::admit(const std::string& file, const ImageHeader& header)
{
    // Comparing before subtracting keeps the unsigned m_left from wrapping below zero. A refused
    // image takes nothing, so a smaller one after it can still fit.
    if (header.pixels() > m_left) {
        m_leftOut.push_back(file + " (" + header.size() + ")");
        return false;
    }
    m_left -= header.pixels();
    return true;
}

std::string TextureBudget::leftOut() const
{
    if (m_leftOut.empty())
        return "";
    const std::size_t count = m_leftOut.size();
    std::string text = "the texture budget of " + budget() + " per model leaves out " + std::to_string(count)
                       + (count == 1 ? " image: " : " images: ");
    for (std::size_t i = 0; i < count && i < kNamed; ++i)
        text += (i > 0 ? ", " : "") + m_leftOut[i];
    if (count > kNamed)
        text += " and " + std::to_string(count - kNamed) + " more";
    return text;
}

std::string TextureBudget::budget() const
{
    // Only whole multiples are shortened: 2^26 gives "64 Mpixel", while 1000000 would round down
    // to 0.
    if (m_pixels % kMpixel == 0)
        return std::to_string(m_pixels / kMpixel) + " Mpixel";
    return std::to_string(m_pixels) + " pixels";
}
