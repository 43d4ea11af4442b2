#pragma once
// One-pixel solid lines written straight into a 32-bit image, pixel for pixel what QPainter's raster
// engine sets for an aliased, flat-capped pen one pixel wide drawn with drawLine. The painter goes
// through its generic span path for every pixel and takes about 2.5 times as long; an overlay of a few
// thousand long box edges spent most of its drawing time there.
//
// Each line is sampled as the painter samples a single drawLine: the line is cut to the image widened
// by a pixel in floating point, its ends taken in 1/64 pixel, the major axis stepped from the first to
// the last pixel centre the line reaches (the last one excluded, as the flat cap does), the minor
// coordinate in 16.16 fixed point; a rising minor coordinate is read at the pixel centre, a falling
// one at the pixel's start.

#include <cstdint>

class CLineRaster {
public:
    // pixels: the first row of an image of width x height pixels, stride pixels a row. Only the pixels
    // of the clip rectangle (left, top, right, bottom, inclusive) are ever written.
    CLineRaster(std::uint32_t* pixels, int stride, int width, int height, int clipLeft, int clipTop, int clipRight,
                int clipBottom);

    // Both ends must be finite and must not be the same point (the painter draws a point then).
    void DrawLine(double x1, double y1, double x2, double y2, std::uint32_t argb) const;

private:
    bool CutToImage(double& x1, double& y1, double& x2, double& y2) const;
    void Put(int x, int y, std::uint32_t argb) const
    {
        if (x >= m_nClipLeft && x <= m_nClipRight && y >= m_nClipTop && y <= m_nClipBottom)
            m_pPixels[static_cast<std::int64_t>(y) * m_nStride + x] = argb;
    }

    std::uint32_t* const m_pPixels;
    const int m_nStride;
    const int m_nWidth, m_nHeight;
    const int m_nClipLeft, m_nClipTop, m_nClipRight, m_nClipBottom;
};
