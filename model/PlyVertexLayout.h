#ifndef CORVALE_MODEL_PLYVERTEXLAYOUT_H
#define CORVALE_MODEL_PLYVERTEXLAYOUT_H

#include "PlyDescription.h"
#include "Model.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

// Where each property of the vertex element goes in a Model, found by
// name: x y z; nx ny nz; s t, u v, texture_u texture_v or texture_s
// texture_t; red green blue and alpha. An attribute is present only when
// all its components are (alpha aside); list properties are never one.
// Throws std::runtime_error when x, y or z is missing.
class PlyVertexLayout {
public:
    // Where the values of one property go once the arrays are sized: the
    // value of vertex i to out[i * stride]; out is null for a property
    // without a target. An integer colour component is divided by its
    // type's largest value (and ends at 0 when negative).
    struct Column {
        float* out;
        std::size_t stride;
        float scale;

        void Put(std::size_t vertex, float value) const
        {
            out[vertex * stride] = scale == 1.0f ? value : std::max(0.0f, value / scale);
        }
    };

    explicit PlyVertexLayout(const PlyElement& vertex);

    // One column per property, valid until the arrays are resized.
    std::vector<Column> Columns(Model& model) const;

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
    };

    bool Assign(const PlyElement& vertex, std::vector<float> Model::*array, std::initializer_list<const char*> names);

    std::vector<std::optional<Target>> m_targets;
    std::vector<std::vector<float> Model::*> m_arrays;
    bool m_hasAlpha = false;
};

#endif
