#pragma once
// The first passes of the analysis: the Otsu threshold of the histogram, then the dark connected
// components (8-connected) found row by row from runs, with no recursion and no map the size of the
// image: only the runs of two rows and one record per component are held.

#include "imagetransfer/viewer/gridcheck/GridcheckResult.h"

#include <cstdint>
#include <vector>

namespace gridcheck {

// A component stops growing the list at this many; the scan ends there (a picture of pure noise).
inline constexpr std::size_t kMaxComponents = 100000;

// The grey view the passes read: row y, column x, both checked by the callers against the size.
class GreyView {
public:
    explicit GreyView(const CImageGrey& image) : m_image(image) {}
    int Width() const { return m_image.m_nWidth; }
    int Height() const { return m_image.m_nHeight; }
    const std::uint8_t* Row(int y) const { return m_image.m_pFirstRow + static_cast<std::ptrdiff_t>(y) * m_image.m_nStride; }
    int At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    // Bilinear sample at a point in pixel coordinates (pixel centres at whole numbers), clamped to
    // the image.
    double Sample(double x, double y) const;

private:
    const CImageGrey& m_image;
};

// The threshold that best splits the histogram in two; pixels at or below it are dark.
int OtsuThreshold(const GreyView& image);

struct Component {
    std::int64_t count = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Extreme points along the axes and the diagonals: the corner candidates of a frame.
    CGridcheckPoint top, right, bottom, left;
    CGridcheckPoint minSum, maxSum, minDiff, maxDiff;  // x + y and x - y
};

// The dark components in the order of their first row; at most kMaxComponents.
std::vector<Component> FindDarkComponents(const GreyView& image, int threshold);

}  // namespace gridcheck
