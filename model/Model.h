#ifndef CORVALE_MODEL_MODEL_H
#define CORVALE_MODEL_MODEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One material's share of the triangles: a run of consecutive triangles
// drawn in the material's diffuse colour, textured with its diffuse image
// when it has one.
struct MaterialGroup {
    std::size_t firstTriangle = 0;
    std::size_t triangleCount = 0;
    bool hasMaterial = false;  // false: faces without a material, in the viewer's own surface colour
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    std::string texture;  // the image's path; empty: untextured
};

// What a reader makes of a model file: the vertex attributes it knows and
// the faces as triangles. Arrays are
// tightly packed per vertex; an attribute the file does not carry is an
// empty array, never zeros.
struct Model {
    // The PLY formats, then STL's and OBJ.
    enum class Format { Ascii, BinaryLittleEndian, BinaryBigEndian, StlBinary, StlAscii, Obj };

    Format format = Format::Ascii;
    std::size_t vertexCount = 0;
    std::vector<float> positions;          // x y z, relative to origin
    std::vector<float> normals;            // nx ny nz
    std::vector<float> texCoords;          // s t (or u v, texture_u texture_v, ...)
    std::vector<float> colors;             // r g b a; integer types scaled to [0, 1]
    bool hasAlpha = false;                 // false: every a is 1
    std::vector<std::uint32_t> triangles;  // 3 indices each; empty: points
    std::vector<std::uint32_t> lines;      // 2 indices each: line segments
    // Consecutive runs covering every triangle in order; empty: one group,
    // the viewer's own surface.
    std::vector<MaterialGroup> groups;
    // What the reader passed over and the user should hear of, one line each
    // (the caller prints them; the readers write nothing themselves).
    std::vector<std::string> warnings;
    // Where positions are measured from, in the model's own coordinates.
    // A reader of double coordinates puts it at the first finite value of
    // each axis (in double), so that a model lying far from the origin keeps its shape
    // in floats, and back at zero once a value lies nearer zero than that;
    // the others leave it at zero.
    double origin[3] = {0.0, 0.0, 0.0};
    // The one further per-vertex scalar that the reader was asked to keep
    // (ModelFile::Read), a value per vertex as the file has it, in doubles
    // so that values far from zero (GPS times) keep their small steps;
    // empty when none was asked for.
    std::vector<double> scalars;
    // Where each vertex lies on a colour map, two floats: its value scaled
    // so that the map's range runs from 0 to 1 (a value beyond the range
    // lies beyond), and a weight of 1; 0 and 0 for a vertex without a
    // value. Empty unless the model is coloured by a value.
    std::vector<float> mapCoordinates;

    // Component i of positions in the model's own coordinates (a -0 stays
    // -0 where the origin is zero).
    double Coordinate(std::size_t i) const
    {
        return origin[i % 3] == 0.0 ? positions[i] : origin[i % 3] + positions[i];
    }

    std::size_t TriangleCount() const { return triangles.size() / 3; }
    std::size_t LineCount() const { return lines.size() / 2; }
    bool HasNormals() const { return !normals.empty(); }
    bool HasTexCoords() const { return !texCoords.empty(); }
    bool HasColors() const { return !colors.empty(); }
    bool IsPointCloud() const { return triangles.empty(); }

    // "PLY", "STL" or "OBJ".
    const char* FileType() const
    {
        if (format == Format::Obj)
            return "OBJ";
        return format == Format::StlBinary || format == Format::StlAscii ? "STL" : "PLY";
    }

    // The format's name: as a PLY header writes it, or stl_binary, stl_ascii,
    // obj.
    const char* FormatName() const
    {
        switch (format) {
        case Format::StlBinary:
            return "stl_binary";
        case Format::StlAscii:
            return "stl_ascii";
        case Format::Obj:
            return "obj";
        case Format::BinaryLittleEndian:
            return "binary_little_endian";
        case Format::BinaryBigEndian:
            return "binary_big_endian";
        case Format::Ascii:
            break;
        }
        return "ascii";
    }

    // "positions normals texcoords colors" (or "colors+alpha"), for the
    // attributes the model carries.
    std::string AttributeList() const
    {
        std::string list = "positions";
        if (HasNormals())
            list += " normals";
        if (HasTexCoords())
            list += " texcoords";
        if (HasColors())
            list += hasAlpha ? " colors+alpha" : " colors";
        return list;
    }
};

// The message for a vertex property that a file does not have, naming the
// scalar vertex properties that it has.
inline std::string MissingPropertyMessage(const std::string& name, const std::vector<std::string>& available)
{
    std::string message = "The file has no scalar vertex property '" + name + "'; it has:";
    for (const std::string& property : available)
        message += " " + property;
    return message;
}

#endif
