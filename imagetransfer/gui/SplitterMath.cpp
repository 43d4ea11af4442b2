/*
 * Places the bar and the two panes around a bar coordinate, and holds a coordinate to the panes'
 * minimum sizes. With a thickness of 3 and a half of 1, a bar at x = 100 leaves the left pane
 * ending at 99 and the right pane starting at 102. The gap is the thickness.
 */
#include "imagetransfer/gui/SplitterMath.h"

#include <algorithm>

namespace splitter {

Placement PlaceVertical(int x, int width, int height)
{
    Placement p;
    p.bar = {x - kThickness, 0, x + kThickness, height};
    p.first = {0, 0, x - kHalf, height};
    p.second = {x - kHalf + kThickness, 0, width, height};
    return p;
}

Placement PlaceHorizontal(int y, int width, int height)
{
    Placement p;
    p.bar = {0, y - kThickness, width, y + kThickness};
    p.first = {0, 0, width, y + kHalf - kThickness};
    p.second = {0, y + kHalf, width, height};
    return p;
}

// With low 0, high 400, minLow 50 and minHigh 60, a value of 5 becomes 50. If high is 80, the
// limits cross (50 over 20) and the result is still 50.
int Clamp(int value, int low, int high, int minLow, int minHigh)
{
    return std::max(low + minLow, std::min(value, high - minHigh));
}

}  // namespace splitter
