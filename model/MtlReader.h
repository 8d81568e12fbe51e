#ifndef CORVALE_MODEL_MTLREADER_H
#define CORVALE_MODEL_MTLREADER_H

#include <string>
#include <string_view>
#include <vector>

// One material of a material library, as far as the viewer draws it.
struct ObjMaterial {
    std::string name;
    // Kd; a material without one shows its image, or white, as it is.
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    // map_Kd's file name as written, its options taken off; empty: none.
    std::string image;
    // The folder of the library, which image names are relative to.
    std::string folder;
    // Kd was no number, or lay outside 0 to 1 and was clamped.
    bool diffuseUnreadable = false;
    bool diffuseClamped = false;
};

// Reads the text of a Wavefront material library (.mtl): newmtl, Kd and
// map_Kd; the other statements do not change what the viewer draws and are
// passed over. Names may hold spaces. Lines end in LF, CR LF or CR alone;
// '#' starts a comment at the start of a line or after a blank. A colour
// that is not a number, or lies outside 0 to 1, is clamped, and the
// material says so.
class MtlReader {
public:
    // Appends the library's materials in the order it declares them, at most
    // maxMaterials in all; gives false when there were more.
    static bool Read(std::string_view text, const std::string& folder, std::size_t maxMaterials,
                     std::vector<ObjMaterial>& materials);

    // The file name of a map_Kd statement's rest: its options (-s 1 1 1,
    // -clamp on, ...) taken off.
    static std::string ImageName(std::string_view rest);
};

#endif
