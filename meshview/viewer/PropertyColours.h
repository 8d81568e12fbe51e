#ifndef CORVALE_MESHVIEW_VIEWER_PROPERTYCOLOURS_H
#define CORVALE_MESHVIEW_VIEWER_PROPERTYCOLOURS_H

#include "ColorMap.h"

#include <cstddef>
#include <optional>
#include <vector>

struct Model;

// Places each vertex on a colour map by the per-vertex scalar that a reader
// kept (Model::scalars): Model::mapCoordinates, which the viewer
// interpolates across the triangles and looks up in the map per pixel, so
// that a triangle between two values shows the map's colours between them.
// The viewer lights the map's colour as it lights vertex colours.
class PropertyColours {
public:
    // The values drawn at the map's two ends.
    struct Range {
        double low;
        double high;
    };
    // Vertices without a value (NaN) and with an infinite one are both
    // drawn in ColorMap::kNoValue, and counted apart.
    struct Result {
        std::optional<Range> range;  // none: no vertex has a finite value
        std::size_t withoutValue = 0;
        std::size_t infinite = 0;
    };

    // The smallest and largest of the values that are numbers (NaN and
    // infinities have none); none without any.
    static std::optional<Range> DataRange(const std::vector<double>& values);

    // Places every vertex's value on the given range, or on the data's own
    // range when none is given: 0 and 1 at the range's ends (finite values
    // beyond it take the colour of its nearer end), every value the middle
    // when the range has no width, and a vertex without a finite value has
    // none (grey). The
    // map replaces the model's colours and its images; the scalars are
    // released.
    static Result Apply(Model& model, std::optional<Range> range);
};

#endif
