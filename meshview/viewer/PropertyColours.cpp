#include "PropertyColours.h"

#include "Model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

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

PropertyColours::Result PropertyColours::Apply(Model& model, ColorMap::Kind map, std::optional<Range> range)
{
    if (model.scalars.size() != model.vertexCount)
        throw std::invalid_argument("PropertyColours::Apply - the model needs one value per vertex");
    Result result;
    result.range = range ? range : DataRange(model.scalars);
    const double low = result.range ? result.range->low : 0.0;
    const double width = result.range ? result.range->high - low : 0.0;
    std::vector<float> colours(4 * model.scalars.size(), 1.0f);
    for (std::size_t i = 0; i < model.scalars.size(); ++i) {
        const double value = model.scalars[i];
        float t = NAN;
        if (std::isfinite(value))
            t = width > 0.0 ? float((value - low) / width) : 0.5f;
        else
            ++result.withoutValue;
        ColorMap::Colour(map, t, &colours[4 * i]);
    }
    model.colors = std::move(colours);
    model.hasAlpha = false;
    model.texCoords.clear();
    for (MaterialGroup& group : model.groups)
        group.texture.clear();
    model.scalars = std::vector<double>();
    return result;
}
