#include "imagetransfer/viewer/LineRaster.h"

#include <cstdlib>
#include <utility>

namespace {

// 1/64 pixel, truncated toward zero.
int ToSixtyFourths(double value)
{
    return static_cast<int>(value * 64.0);
}

// a / b in 16.16; a wide numerator needs 64 bits for the shift.
int FixedDiv(int a, int b)
{
    if (std::abs(a) > 0x7FFF)
        return static_cast<int>((static_cast<std::int64_t>(a) * 65536) / b);
    return a * 65536 / b;
}

// Cuts the line where its first coordinate leaves [low, high], moving the second along the line;
// false when the whole line lies outside. Called once per axis.
bool CutAxis(double& a1, double& b1, double& a2, double& b2, double low, double high)
{
    if (a1 < low) {
        if (a2 <= low)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (low - a1);
        a1 = low;
    } else if (a1 > high) {
        if (a2 >= high)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (high - a1);
        a1 = high;
    }
    if (a2 < low) {
        b2 += (b2 - b1) / (a2 - a1) * (low - a2);
        a2 = low;
    } else if (a2 > high) {
        b2 += (b2 - b1) / (a2 - a1) * (high - a2);
        a2 = high;
    }
    return true;
}

}  // namespace

CLineRaster::CLineRaster(std::uint32_t* pixels, int stride, int width, int height, int clipLeft, int clipTop,
                         int clipRight, int clipBottom)
    : m_pPixels(pixels), m_nStride(stride), m_nWidth(width), m_nHeight(height), m_nClipLeft(clipLeft),
      m_nClipTop(clipTop), m_nClipRight(clipRight), m_nClipBottom(clipBottom)
{
}

// Cuts the line to the image widened by one pixel before and two after; false when nothing is left.
bool CLineRaster::CutToImage(double& x1, double& y1, double& x2, double& y2) const
{
    return CutAxis(x1, y1, x2, y2, -1, m_nWidth + 1) && CutAxis(y1, x1, y2, x2, -1, m_nHeight + 1);
}

void CLineRaster::DrawLine(double rx1, double ry1, double rx2, double ry2, std::uint32_t argb) const
{
    if (!CutToImage(rx1, ry1, rx2, ry2))
        return;
    int x1 = ToSixtyFourths(rx1), y1 = ToSixtyFourths(ry1);
    int x2 = ToSixtyFourths(rx2), y2 = ToSixtyFourths(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy) {
        // Steep: one pixel a row.
        if (y1 > y2) {
            std::swap(y1, y2);
            std::swap(x1, x2);
        }
        const int xinc = FixedDiv(x2 - x1, y2 - y1);
        const int centre = xinc > 0 ? 32 : 0;
        int y = (y1 + 32) >> 6;
        const int yEnd = (y2 + 32) >> 6;
        if (y >= yEnd)
            return;
        int x = x1 * 1024 + (((((y1 + 32) & ~63) - y1 + centre) * xinc) >> 6);
        for (; y < yEnd; ++y, x += xinc)
            Put(x >> 16, y, argb);
    } else {
        if (dx == 0)
            return;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int yinc = FixedDiv(y2 - y1, x2 - x1);
        const int centre = yinc > 0 ? 32 : 0;
        int x = (x1 + 32) >> 6;
        const int xEnd = (x2 + 32) >> 6;
        if (x >= xEnd)
            return;
        int y = y1 * 1024 + (((((x1 + 32) & ~63) - x1 + centre) * yinc) >> 6);
        for (; x < xEnd; ++x, y += yinc)
            Put(x, y >> 16, argb);
    }
}
