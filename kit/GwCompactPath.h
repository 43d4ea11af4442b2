#pragma once
// GwCompactPath: a path shortened to fit a width in pixels, as titles show long file names. The
// file name is kept; folders are taken out of the middle and replaced by "...", first those next to
// the file, keeping the path's start; when even the start and the file name do not fit, "..." and
// the file name, whose end is cut with "..." as a last resort.

#include "kit/GwString.h"

#include <functional>

class GwCore;

// The width of a text in the object's font.
GwString GwCompactPath(const GwString& path, int maxWidth, const GwCore* measuredIn);
// The same with any measure (tests, fixed-width output).
GwString GwCompactPath(const GwString& path, int maxWidth, const std::function<int(const GwString&)>& widthOf);
