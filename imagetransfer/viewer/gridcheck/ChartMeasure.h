#pragma once
// Finding charts among the dark components and measuring one chart through its four corners.

#include "imagetransfer/viewer/gridcheck/DarkComponents.h"
#include "imagetransfer/viewer/gridcheck/GridcheckResult.h"

#include <array>
#include <optional>

namespace gridcheck {

struct PointF {
    double x = 0, y = 0;
};

// A frame's outer corners in drawing order (clockwise on the screen), starting anywhere.
using Quad = std::array<PointF, 4>;

// The corners of a frame when the component is one: its extreme points form a near-square
// quadrilateral whose inside is mostly light.
std::optional<Quad> FrameCorners(const GreyView& image, const Component& component, int threshold);

// Maps chart coordinates (inches) into the image through the corners, the first being the chart's
// top-left.
class ChartMapping {
public:
    explicit ChartMapping(const Quad& corners) : m_c(corners) {}
    PointF Map(double u, double v) const;

private:
    Quad m_c;
};

// Turns the corners so that the orientation mark lies at the chart's top-left.
Quad OrientByMark(const GreyView& image, const Quad& corners);

// Measures everything of one chart: position, rotation, resolutions, patches, bars and focus.
CGridcheckResult MeasureChart(const GreyView& image, const Component& component, const Quad& oriented);

}  // namespace gridcheck
