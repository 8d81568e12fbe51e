#ifndef CORVALE_TOOLS_PNGFILE_H
#define CORVALE_TOOLS_PNGFILE_H

#include <cstdint>
#include <string>

// Writes 8-bit RGB or RGBA pixels, rows top to bottom and tightly packed, as
// a PNG file: for the generators in this folder and the model viewer's
// pictures.
class PngFile {
public:
    // channels is 3 or 4. False when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
                      int compressionLevel = 6);
};

#endif
