#pragma once
// Nearest-neighbour drawing of an image at any scale onto a 32-bit picture, touching only the target
// pixels the image covers: the work and the memory are bounded by the target, never by the source
// (an 8192 x 16384 1-bit scan at 16 times its size costs what the canvas costs). Each target pixel
// takes the source pixel under its centre, as PIL's resize(NEAREST) of the same box does.

#include <QImage>

#include <cstdint>

// target is Format_RGB32 or Format_ARGB32_Premultiplied; the image lands at (left, top) with the
// size width x height (either may be far outside the target). Source formats other than the
// camera's (1-bit, 8-bit indexed or grey, 32-bit) are read pixel by pixel.
void DrawImageNearest(QImage& target, const QImage& source, std::int64_t left, std::int64_t top, std::int64_t width,
                      std::int64_t height);
