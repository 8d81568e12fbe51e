#ifndef CORVALE_MESHVIEW_VIEWER_PROPERTYCOLOURS_H
#define CORVALE_MESHVIEW_VIEWER_PROPERTYCOLOURS_H

#include "ColorMap.h"

#include <cstddef>
#include <optional>
#include <vector>

struct Model;

// Turns the per-vertex scalar that a reader kept (Model::scalars) into
// vertex colours through a colour map, which the viewer then lights as it
// lights any vertex colours.
class PropertyColours {
public:
    // The values drawn at the map's two ends.
    struct Range {
        double low;
        double high;
    };
    struct Result {
        std::optional<Range> range;    // none: no vertex has a value
        std::size_t withoutValue = 0;  // vertices drawn in ColorMap::kNoValue
    };

    // The smallest and largest of the values that are numbers (NaN and
    // infinities have none); none without any.
    static std::optional<Range> DataRange(const std::vector<double>& values);

    // Gives every vertex the colour of its value over the given range, or
    // over the data's own range when none is given: values beyond the range
    // take the colour of its nearer end, every value the middle one when the
    // range has no width, and a vertex without a value is grey. The colours
    // replace the model's own, and its images (the map is its colour now);
    // the scalars are released.
    static Result Apply(Model& model, ColorMap::Kind map, std::optional<Range> range);
};

#endif
