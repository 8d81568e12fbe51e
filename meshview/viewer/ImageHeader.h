#ifndef CORVALE_MESHVIEW_VIEWER_IMAGEHEADER_H
#define CORVALE_MESHVIEW_VIEWER_IMAGEHEADER_H

#include <cstdint>
#include <optional>
#include <string>

// The size of a PNG or JPEG image as its header gives it (PNG's IHDR
// chunk, JPEG's frame header), read from the file's first bytes, so that
// what an image would cost is known before it is decoded. The decoders
// take the size from the same place.
class ImageHeader {
public:
    int width = 0;
    int height = 0;

    std::uint64_t pixels() const { return std::uint64_t(width) * std::uint64_t(height); }
    // "WxH"
    std::string size() const;

    // Nothing when the file cannot be opened. Throws std::invalid_argument,
    // saying what the file is, when it is not a regular file, not a PNG or
    // JPEG image, or its header gives no size.
    static std::optional<ImageHeader> Read(const std::string& file);
};

#endif
