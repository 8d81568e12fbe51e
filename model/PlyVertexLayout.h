#ifndef CORVALE_MODEL_PLYVERTEXLAYOUT_H
#define CORVALE_MODEL_PLYVERTEXLAYOUT_H

#include "PlyDescription.h"
#include "Model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where each property of the vertex element goes in a Model, found by
// name: x y z; nx ny nz; s t, u v, texture_u texture_v or texture_s
// texture_t; red green blue and alpha. An attribute is present only when
// all its components are (alpha aside); list properties are never one.
// Throws std::runtime_error when x, y or z is missing.
//
// One further scalar property may be asked for by name: its values go to
// Model::scalars as the file has them, as doubles (a colour component
// unscaled and a negative one kept, a double beyond the float range too).
// Every other property is skipped, so the memory stays that of the
// attributes and this one array.
class PlyVertexLayout {
public:
    // Where the values of one property go once the arrays are sized: the
    // value of vertex i to out[i * stride]; out is null for a property
    // without a target. An integer colour component is divided by its
    // type's largest value (and ends at 0 when negative). A double
    // position is stored relative to its axis's origin, which the first
    // finite value sets, as it is (an origin of NaN is not set yet): the
    // difference is taken in doubles and then rounded to a float, so that
    // steps of one unit two thousand million million units out survive. A
    // value that lies nearer zero than that origin is better kept as it
    // is: the axis then goes back to an origin of zero, where it stays, so
    // that values spanning the whole float range still fit and none loses
    // more than a float's precision of the model's extent. The lowest and
    // highest finite value of such an axis go to extent[0] and extent[1].
    // The kept property's values go to kept[i], as they are, besides out
    // when the property is also an attribute's component.
    struct Column {
        float* out;
        std::size_t stride;
        float scale;
        double* origin;  // null: stored as it is
        double* kept;    // null: not the kept property
        double* extent;  // of a double position axis

        // Whether the values go anywhere; a property without a target is
        // skipped.
        bool Used() const { return out || kept; }
        // Whether the values must fit a float: those of an attribute.
        bool InFloats() const { return out != nullptr; }

        void Put(std::size_t vertex, double value) const
        {
            if (kept) {
                kept[vertex] = value;
                if (!out)
                    return;
            }
            if (origin) {
                PutRelative(vertex, value);
                return;
            }
            out[vertex * stride] = Scaled(static_cast<float>(value));
        }
        // Put for a value of a float property, which has neither an origin
        // nor a scale: the same without the round trip through a double.
        void PutFloat(std::size_t vertex, float value) const
        {
            if (kept)
                kept[vertex] = value;
            if (out)
                out[vertex * stride] = value;
        }

    private:
        float Scaled(float value) const { return scale == 1.0f ? value : std::max(0.0f, value / scale); }
        void PutRelative(std::size_t vertex, double value) const
        {
            if (std::isfinite(value)) {
                if (std::isnan(*origin))
                    *origin = value;
                extent[0] = std::min(extent[0], value);
                extent[1] = std::max(extent[1], value);
            }
            // An origin of zero (or none yet) keeps values as they are, -0 too.
            const double relative = *origin != 0.0 ? value - *origin : value;
            if (std::fabs(relative) > std::fabs(value)) {
                ReturnToZero(vertex);
                out[vertex * stride] = static_cast<float>(value);
                return;
            }
            out[vertex * stride] = static_cast<float>(std::isnan(*origin) ? value : relative);
        }
        // Rewrites the values before this vertex as they are.
        void ReturnToZero(std::size_t vertex) const;
    };

    // keep: the name of the further scalar property to keep, or empty.
    // Throws std::runtime_error naming the scalar properties there are when
    // the vertex element has no scalar property of that name.
    explicit PlyVertexLayout(const PlyElement& vertex, const std::string& keep = std::string());

    // One column per property, valid until the arrays are resized.
    std::vector<Column> Columns(Model& model) const;

    // Below this extent (the smallest normal float), positions that are
    // doubles lose their shape in floats: relative to any origin, a float
    // then keeps less than its 24 bits of the model's extent, and nothing
    // at all below 1.4e-45.
    static constexpr double kSmallestExtent = FLT_MIN;

    // Before the first record: the origin of each double position axis is
    // not set yet. After the last: an origin that no value set is zero, and
    // a model of double positions is refused (std::runtime_error) when its
    // extent, the largest of its axes', is not zero but below
    // kSmallestExtent.
    void BeginOrigin(Model& model) const;
    void EndOrigin(Model& model) const;

    void Reserve(Model& model, std::size_t vertices) const;
    // Grows (or shrinks) the arrays of the present attributes to that many
    // vertices; new colours start with alpha 1.
    void Resize(Model& model, std::size_t vertices) const;
    bool HasAlpha() const { return m_hasAlpha; }

private:
    struct Target {
        std::vector<float> Model::*array;
        std::size_t component;
        std::size_t stride;  // floats per vertex in that array
        float scale;
        bool isDouble;
    };
    static bool IsDoublePosition(const Target& target) { return target.isDouble && target.array == &Model::positions; }
    PlyVertexLayout::Column ColumnOf(const Target& target, Model& model) const;
    double Extent(const Model& model) const;

    bool Assign(const PlyElement& vertex, std::vector<float> Model::*array, std::initializer_list<const char*> names);
    void Keep(const PlyElement& vertex, const std::string& name);

    std::vector<std::optional<Target>> m_targets;
    // The index of the kept property, if one is kept.
    std::optional<std::size_t> m_kept;
    std::vector<std::vector<float> Model::*> m_arrays;
    bool m_hasAlpha = false;
    // The lowest and highest value of each double position axis read so
    // far, kept by the columns as they are filled.
    mutable double m_extents[3][2] = {};
};

#endif
