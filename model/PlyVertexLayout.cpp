/*
 * Matches the vertex properties by name to the model's arrays once, in the constructor, then sizes
 * those arrays and hands out write columns. m_targets runs parallel to the element's properties,
 * so a column has the index of its property. Resize has to come before Columns, whose pointers
 * lead straight into the arrays. Filling the columns updates the origins and m_extents, which
 * BeginOrigin prepares before the first value and EndOrigin evaluates after the last.
 */
#include "PlyVertexLayout.h"

#include "HugePages.h"

#include <limits>
#include <stdexcept>

namespace {

const char* const kTexCoordNames[][2] = {
    {"s", "t"}, {"u", "v"}, {"texture_u", "texture_v"}, {"texture_s", "texture_t"}};

std::size_t StrideOf(std::vector<float> Model::*array)
{
    if (array == &Model::texCoords)
        return 2;
    return array == &Model::colors ? 4 : 3;
}

}  // namespace

// With an origin of 1000, the values 1000 and 1001 are stored as 0 and 1; a following 3 would
// become -997, so the two are turned back into 1000 and 1001. The origin is cleared only after the
// loop, which still adds it.
void PlyVertexLayout::Column::ReturnToZero(std::size_t vertex) const
{
    for (std::size_t earlier = 0; earlier < vertex; ++earlier)
        out[earlier * stride] = static_cast<float>(*origin + out[earlier * stride]);
    *origin = 0.0;
}

PlyVertexLayout::PlyVertexLayout(const PlyElement& vertex, const std::string& keep)
    : m_targets(vertex.properties.size())
{
    if (!Assign(vertex, &Model::positions, {"x", "y", "z"}))
        throw std::runtime_error("The vertex element has no x, y and z properties");
    Assign(vertex, &Model::normals, {"nx", "ny", "nz"});
    // The first complete pair wins: a file with both s t and u v has its u and v skipped.
    for (const auto& names : kTexCoordNames)
        if (Assign(vertex, &Model::texCoords, {names[0], names[1]}))
            break;
    // Alpha is looked up only once red, green and blue are found, since on its own it would point
    // into a colour array that is never sized.
    if (Assign(vertex, &Model::colors, {"red", "green", "blue"}))
        m_hasAlpha = Assign(vertex, &Model::colors, {"alpha"});
    if (!keep.empty())
        Keep(vertex, keep);
}

void PlyVertexLayout::Keep(const PlyElement& vertex, const std::string& name)
{
    const int index = vertex.Find(name);
    // A list has no single value per vertex, so it is refused like a missing name.
    if (index < 0 || vertex.properties[std::size_t(index)].isList) {
        std::vector<std::string> scalars;
        for (const PlyProperty& property : vertex.properties)
            if (!property.isList)
                scalars.push_back(PlyPrintable(property.name));
        throw std::runtime_error(MissingPropertyMessage(PlyPrintable(name), scalars));
    }
    m_kept = std::size_t(index);
}

// Targets the named scalar properties at components 0, 1, ... (alpha at 3),
// when all of them exist.
bool PlyVertexLayout::Assign(const PlyElement& vertex, std::vector<float> Model::*array,
                             std::initializer_list<const char*> names)
{
    // All names are looked up before any target is set, so an incomplete group leaves m_targets
    // untouched.
    std::vector<int> found;
    for (const char* name : names) {
        const int index = vertex.Find(name);
        if (index < 0 || vertex.properties[std::size_t(index)].isList)
            return false;
        found.push_back(index);
    }
    // A single name can only be alpha. It shares the colour array that red, green and blue have
    // already entered in m_arrays, so it is not entered again.
    const bool alpha = names.size() == 1;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const PlyScalarType type = vertex.properties[std::size_t(found[i])].type;
        const float scale = array == &Model::colors ? PlyScalarColorScale(type) : 1.0f;
        m_targets[std::size_t(found[i])] =
            Target{array, alpha ? 3 : i, StrideOf(array), scale, type == PlyScalarType::Float64};
    }
    if (!alpha)
        m_arrays.push_back(array);
    return true;
}

PlyVertexLayout::Column PlyVertexLayout::ColumnOf(const Target& target, Model& model) const
{
    const bool relative = IsDoublePosition(target);
    // The component is part of the start address: green of vertex 2 goes to out[2 * 4], which is
    // colors[9].
    return Column{(model.*target.array).data() + target.component,
                  target.stride,
                  target.scale,
                  relative ? &model.origin[target.component] : nullptr,
                  nullptr,
                  relative ? m_extents[target.component] : nullptr};
}

std::vector<PlyVertexLayout::Column> PlyVertexLayout::Columns(Model& model) const
{
    std::vector<Column> columns;
    // Properties without a target get an empty column too, which keeps the indices in step and
    // gives the kept property a place.
    for (const auto& target : m_targets)
        columns.push_back(target ? ColumnOf(*target, model) : Column{nullptr, 0, 1.0f, nullptr, nullptr, nullptr});
    if (m_kept)
        columns[*m_kept].kept = model.scalars.data();
    return columns;
}

void PlyVertexLayout::BeginOrigin(Model& model) const
{
    for (const auto& target : m_targets) {
        if (target && IsDoublePosition(*target)) {
            model.origin[target->component] = std::nan("");
            // An inverted range, so that the first finite value becomes both lowest and highest.
            m_extents[target->component][0] = std::numeric_limits<double>::infinity();
            m_extents[target->component][1] = -std::numeric_limits<double>::infinity();
        }
    }
}

void PlyVertexLayout::EndOrigin(Model& model) const
{
    for (double& origin : model.origin)
        if (std::isnan(origin))
            origin = 0.0;
    const double extent = Extent(model);
    // An extent of exactly 0, such as that of a single point, passes.
    if (extent > 0.0 && extent < kSmallestExtent)
        throw std::runtime_error("The model's extent, " + PlyNumberText(extent) + ", is below the range of a float");
}

// The largest extent of an axis, of the double axes as read and, where
// they alone would be refused, of the float axes as stored; 0 without
// double axes.
double PlyVertexLayout::Extent(const Model& model) const
{
    bool doubles = false;
    bool floats[3] = {true, true, true};
    double extent = 0.0;
    for (const auto& target : m_targets) {
        if (target && IsDoublePosition(*target)) {
            const double* range = m_extents[target->component];
            doubles = true;
            floats[target->component] = false;
            // An axis without a finite value still has its inverted range and counts as 0.
            extent = std::max(extent, range[1] >= range[0] ? range[1] - range[0] : 0.0);
        }
    }
    // The pass over the stored positions is needed only when the double axes are too small by
    // themselves: a double x spanning 1e-40 beside a float y spanning 2 gives 2.
    if (!doubles || extent >= kSmallestExtent)
        return doubles ? extent : 0.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!floats[axis])
            continue;
        float low = std::numeric_limits<float>::infinity(), high = -low;
        for (std::size_t i = axis; i < model.positions.size(); i += 3) {
            if (std::isfinite(model.positions[i])) {
                low = std::min(low, model.positions[i]);
                high = std::max(high, model.positions[i]);
            }
        }
        extent = std::max(extent, high >= low ? double(high) - double(low) : 0.0);
    }
    return extent;
}

void PlyVertexLayout::Reserve(Model& model, std::size_t vertices) const
{
    for (auto array : m_arrays) {
        std::vector<float>& values = model.*array;
        // Up to this many vertices, Resize then grows the array without moving it.
        values.reserve(vertices * StrideOf(array));
        AdviseHugePages(values.data(), values.capacity() * sizeof(float));
    }
    if (m_kept)
        model.scalars.reserve(vertices);
}

// New rows are zeroed (a plain memset) and then overwritten by the reader;
// only an alpha that no property fills is set, to 1.
void PlyVertexLayout::Resize(Model& model, std::size_t vertices) const
{
    for (auto array : m_arrays) {
        std::vector<float>& values = model.*array;
        const float* before = values.data();
        const std::size_t oldSize = values.size();
        values.resize(vertices * StrideOf(array));
        // A moved array is a new block that has not been advised yet.
        if (values.data() != before)
            AdviseHugePages(values.data(), values.capacity() * sizeof(float));
        // Growing from 2 to 4 vertices sets elements 11 and 15, the alphas of the new rows alone;
        // when shrinking, the loop does not run.
        if (array == &Model::colors && !m_hasAlpha)
            for (std::size_t alpha = oldSize + 3; alpha < values.size(); alpha += 4)
                values[alpha] = 1.0f;
    }
    if (m_kept)
        model.scalars.resize(vertices);
}
