#pragma once
// The splitter bar's arithmetic, apart from any window: where the bar and the two panes go for a bar
// position, how a drag is held to the limits, and which position a placement stores.

#include "imagetransfer/gui/AnchorLayout.h"

namespace splitter {

constexpr int kThickness = 3;            // t: the bar, and the gap between the panes
constexpr int kHalf = kThickness / 2;    // h

struct Placement {
    CAnchorRect bar;
    CAnchorRect first;   // left or top pane
    CAnchorRect second;  // right or bottom pane
};

// Vertical bar (left and right panes) at x in a client area of width by height.
Placement PlaceVertical(int x, int width, int height);
// The bar's x for a stored position p (the right pane's width): the right pane is exactly p wide.
inline int VerticalXFromPosition(int p, int width) { return width - p - kThickness + kHalf; }
inline int VerticalPositionFromX(int x, int width) { return width - (x - kHalf + kThickness); }

// Horizontal bar (top and bottom panes) at y.
Placement PlaceHorizontal(int y, int width, int height);
inline int HorizontalYFromPosition(int p, int height) { return height - kHalf - p; }
inline int HorizontalPositionFromY(int y, int height) { return height - (y + kHalf); }

// Holds a pointer coordinate to [low + minLow, high - minHigh]; the lower limit wins when they cross.
int Clamp(int value, int low, int high, int minLow, int minHigh);

}  // namespace splitter
