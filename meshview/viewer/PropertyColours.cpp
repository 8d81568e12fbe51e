#include "PropertyColours.h"

#include "Model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Far beyond the map's ends, yet small enough that interpolating between
// such values in floats stays finite.
const double kFarthest = 1e9;

}  // namespace

std::optional<PropertyColours::Range> PropertyColours::DataRange(const std::vector<double>& values)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    if (low > high)
        return std::nullopt;
    return Range{low, high};
}

PropertyColours::Result PropertyColours::Apply(Model& model, std::optional<Range> range)
{
    if (model.scalars.size() != model.vertexCount)
        throw std::invalid_argument("PropertyColours::Apply - the model needs one value per vertex");
    Result result;
    result.range = range ? range : DataRange(model.scalars);
    // A range spanning all doubles is halved so that its width is finite;
    // any other is not, so that a range of the tiniest numbers keeps its
    // width.
    const double low = result.range ? result.range->low : 0.0;
    const double high = result.range ? result.range->high : 0.0;
    const double scale = std::isfinite(high - low) ? 1.0 : 0.5;
    const double width = high * scale - low * scale;
    std::vector<float> coordinates(2 * model.scalars.size(), 0.0f);
    for (std::size_t i = 0; i < model.scalars.size(); ++i) {
        const double value = model.scalars[i];
        if (!std::isfinite(value)) {
            if (std::isnan(value))
                ++result.withoutValue;
            else
                ++result.infinite;
            continue;
        }
        const double t = width > 0.0 ? (value * scale - low * scale) / width : 0.5;
        coordinates[2 * i] = float(std::clamp(t, -kFarthest, kFarthest));
        coordinates[2 * i + 1] = 1.0f;
    }
    model.mapCoordinates = std::move(coordinates);
    model.colors.clear();
    model.hasAlpha = false;
    model.texCoords.clear();
    for (MaterialGroup& group : model.groups)
        group.texture.clear();
    model.scalars = std::vector<double>();
    return result;
}
