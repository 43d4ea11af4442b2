/*
 * Fits the image into the canvas, moves the image's offset when the zoom factor changes so that an
 * anchor point stays put, derives both scroll bars from the displayed size and offset, and maps
 * canvas points to image pixels. The zoom calls only set m_fZ and m_anchor; the caller then runs
 * RecomputeView, which refits, resizes the displayed picture, shifts m_offset and refreshes the
 * scroll axes. m_fZ0 keeps the previous factor so RecomputeView can tell a zoom in from a zoom
 * out. Every conversion to int32 goes through TruncToInt32, which clamps rather than overflowing.
 */
#include "imagetransfer/viewer/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t TruncToInt32(double value)
{
    // NaN goes first: std::clamp passes it through, and converting NaN to an integer is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamping before the cast keeps the conversion defined: 3e9 gives 2147483647, -2.7 gives -2.
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lo, hi)));
}

namespace {

// Halves away from zero, then truncates: the pixel under a point.
std::int32_t RoundAway(double value)
{
    // 2.5 gives 3, -2.5 gives -3, and 0 gives trunc(-0.5) = 0.
    return TruncToInt32(value > 0 ? value + 0.5 : value - 0.5);
}

}  // namespace

void CViewGeometry::SetCanvasSize(std::int32_t width, std::int32_t height)
{
    // A negative size is stored as 0, which makes IsDrawable false.
    m_nCanvasWidth = std::max(0, width);
    m_nCanvasHeight = std::max(0, height);
}

void CViewGeometry::SetImageSize(std::int32_t width, std::int32_t height)
{
    m_nImageWidth = std::max(0, width);
    m_nImageHeight = std::max(0, height);
}

void CViewGeometry::Fit()
{
    const double w = m_nImageWidth, h = m_nImageHeight;
    const double W = m_nCanvasWidth, H = m_nCanvasHeight;
    // a and c are height/width ratios; RecomputeView calls this only when drawable, so w and W are
    // not zero. Image 200x100 (a = 0.5) on canvas 400x400 (c = 1): the width fills, origin y =
    // (400 - 200) / 2 = 100, m_fS = 2.
    const double a = h / w;
    const double c = H / W;
    double fittedWidth = 0;
    if (c >= a) {
        fittedWidth = W;
        m_fitOrigin = {0, TruncToInt32((H - W * a) * 0.5)};
    } else {
        // The canvas is relatively wider: the height fills and the picture is centred across.
        fittedWidth = H / a;
        m_fitOrigin = {TruncToInt32((W - H / a) * 0.5), 0};
    }
    m_fS = static_cast<float>(fittedWidth / w);
}

void CViewGeometry::RecomputeView()
{
    if (!IsDrawable()) {
        // A minimised or hidden canvas is treated as having no image: nothing to fit into.
        m_fS = m_fZ = m_fZ0 = 1.0f;
        m_nDisplayWidth = m_nDisplayHeight = 0;
        m_bRubberBand = false;
        UpdateScrollBars();
        return;
    }
    Fit();
    const double S = static_cast<double>(m_fS) * m_fZ;
    m_nDisplayWidth = TruncToInt32(m_nImageWidth * S + 0.5);
    m_nDisplayHeight = TruncToInt32(m_nImageHeight * S + 0.5);
    // At or below the fit zoom the picture returns to its fitted, centred place.
    if (m_fZ <= 1.0f) {
        m_fZ0 = 1.0f;
        m_offset = m_fitOrigin;
    } else if (m_fZ >= m_fZ0) {
        // Zoom in by r about the anchor: offset' = anchor - (anchor - offset) * r. Anchor 100,
        // offset 0, r = 2 gives -100; the point once at 100 is again at -100 + 200 = 100.
        const double r = static_cast<double>(m_fZ) / m_fZ0;
        // A band first shifts the picture so that its middle lands on the canvas centre, which
        // then becomes the anchor, so the zoomed band ends up centred.
        if (m_bRubberBand) {
            m_bRubberBand = false;
            const CViewPoint c = CanvasCentre();
            m_offset.x = TruncToInt32(static_cast<double>(m_offset.x) + c.x - m_anchor.x);
            m_offset.y = TruncToInt32(static_cast<double>(m_offset.y) + c.y - m_anchor.y);
            m_anchor = c;
        }
        m_offset.x = TruncToInt32(m_anchor.x - (static_cast<double>(m_anchor.x) - m_offset.x) * r + 0.5);
        m_offset.y = TruncToInt32(m_anchor.y - (static_cast<double>(m_anchor.y) - m_offset.y) * r + 0.5);
        m_fZ0 = m_fZ;
    } else {
        // Zoom out: the same rule with factor 1/r. Anchor 100, offset -100, r = 2 gives (100 -
        // 100) / 2 = 0.
        const double r = static_cast<double>(m_fZ0) / m_fZ;
        m_offset.x = TruncToInt32((m_anchor.x * (r - 1) + m_offset.x) / r + 0.5);
        m_offset.y = TruncToInt32((m_anchor.y * (r - 1) + m_offset.y) / r + 0.5);
        m_fZ0 = m_fZ;
    }
    UpdateScrollBars();
}

void CViewGeometry::UpdateAxis(CScrollAxis& axis, std::int32_t canvas, std::int32_t displayed, std::int32_t offset)
{
    // A disabled axis keeps its earlier range and position.
    axis.enabled = canvas < displayed;
    if (!axis.enabled)
        return;
    axis.minimum = 0;
    axis.maximum = displayed - 1;
    axis.page = canvas;
    axis.position = TruncToInt32(-static_cast<double>(offset));
}

void CViewGeometry::UpdateScrollBars()
{
    UpdateAxis(m_horizontal, m_nCanvasWidth, m_nDisplayWidth, m_offset.x);
    UpdateAxis(m_vertical, m_nCanvasHeight, m_nDisplayHeight, m_offset.y);
}

bool CViewGeometry::Scroll(bool horizontal, ScrollRequest request, std::int32_t thumb)
{
    CScrollAxis& axis = horizontal ? m_horizontal : m_vertical;
    // A line is 1/100 of the range, in whole units: maximum 999 gives 9; a range below 100 gives
    // 0, so line steps don't move.
    const std::int64_t line = (static_cast<std::int64_t>(axis.maximum) - axis.minimum) / 100;
    std::int64_t position = axis.position;
    switch (request) {
    case ScrollRequest::LineUp: position = std::max<std::int64_t>(position - line, axis.minimum); break;
    case ScrollRequest::LineDown: position = std::min<std::int64_t>(position + line, axis.maximum); break;
    case ScrollRequest::PageUp: position = std::max<std::int64_t>(position - axis.page, axis.minimum); break;
    case ScrollRequest::PageDown: position = std::min<std::int64_t>(position + axis.page, axis.maximum); break;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::ThumbTrack: position = thumb; break;
    case ScrollRequest::Top: position = axis.minimum; break;
    case ScrollRequest::Bottom: position = axis.maximum; break;
    // Only EndScroll asks for a redraw, and it leaves position and offset alone.
    case ScrollRequest::EndScroll: return true;
    }
    axis.position = TruncToInt32(static_cast<double>(position));
    (horizontal ? m_offset.x : m_offset.y) = TruncToInt32(-static_cast<double>(axis.position));
    return false;
}

bool CViewGeometry::CanvasToPixel(CViewPoint canvas, CViewPoint& pixel) const
{
    const double S = TotalScale();
    // Written as !(S > 0) so that a NaN scale is refused too.
    if (!HasImage() || !(S > 0)) {
        pixel = {};
        return false;
    }
    // Offset 100, S = 2, canvas x 151: 25.5 rounds to pixel 26.
    pixel.x = RoundAway((static_cast<double>(canvas.x) - m_offset.x) / S);
    pixel.y = RoundAway((static_cast<double>(canvas.y) - m_offset.y) / S);
    if (!m_bCropApplied)
        return pixel.x >= 0 && pixel.x < m_nImageWidth && pixel.y >= 0 && pixel.y < m_nImageHeight;
    pixel.x = TruncToInt32(static_cast<double>(pixel.x) + m_crop[0]);
    pixel.y = TruncToInt32(static_cast<double>(pixel.y) + m_crop[1]);
    // The crop's right and bottom are exclusive.
    return pixel.x >= m_crop[0] && pixel.x < m_crop[2] && pixel.y >= m_crop[1] && pixel.y < m_crop[3];
}

bool CViewGeometry::ZoomIn(CViewPoint anchor)
{
    m_anchor = anchor;
    // At total scale 16, or with no fit scale to divide by below, nothing changes.
    if (!(TotalScale() < kMaxTotalScale) || !(m_fS > 0))
        return false;
    // Doubling is capped at total scale 16: m_fS 3, m_fZ 4 gives min(8, 5.33) = 5.33.
    m_fZ = std::min(2.0f * m_fZ, kMaxTotalScale / m_fS);
    return true;
}

bool CViewGeometry::ZoomOut(CViewPoint anchor)
{
    m_anchor = anchor;
    if (!(m_fZ >= kMinZoom))
        return false;
    // Halving stops at kMinZoom: 5.33 gives 2.67, 1.5 gives 1.
    m_fZ = std::max(m_fZ / 2.0f, kMinZoom);
    return true;
}

bool CViewGeometry::Wheel(int delta)
{
    if (delta == 0)
        return false;
    // Only the sign counts, not the size of the delta.
    return delta > 0 ? ZoomIn(CanvasCentre()) : ZoomOut(CanvasCentre());
}

CViewPoint CViewGeometry::ClampBandEnd(CViewPoint point) const
{
    const auto clampAxis = [](std::int32_t v, std::int32_t offset, std::int32_t canvas, std::int32_t displayed) {
        // Per axis the range is from max(0, offset) to min(canvas, offset + displayed); when the
        // picture lies off the canvas, hi falls below lo and the result is lo. Canvas 400, offset
        // -100, displayed 800 gives 0..400.
        const std::int64_t lo = std::max<std::int64_t>(0, offset);
        const std::int64_t hi = std::min<std::int64_t>(canvas, static_cast<std::int64_t>(offset) + displayed);
        return static_cast<std::int32_t>(std::max(lo, std::min<std::int64_t>(v, std::max(lo, hi))));
    };
    return {clampAxis(point.x, m_offset.x, m_nCanvasWidth, m_nDisplayWidth),
            clampAxis(point.y, m_offset.y, m_nCanvasHeight, m_nDisplayHeight)};
}

bool CViewGeometry::ZoomToBand(CViewPoint start, CViewPoint end)
{
    if (start == end)
        return false;
    // The anchor is set even when the limit check below then refuses the zoom.
    m_anchor = {TruncToInt32((static_cast<double>(start.x) + end.x) / 2),
                TruncToInt32((static_cast<double>(start.y) + end.y) / 2)};
    if (!(TotalScale() < kMaxTotalScale) || !(m_fS > 0))
        return false;
    const double width = std::abs(static_cast<double>(end.x) - start.x);
    const double height = std::abs(static_cast<double>(end.y) - start.y);
    // A band of no width (or no height) zooms by the other side alone.
    double ratio = std::numeric_limits<double>::infinity();
    // The smaller canvas-to-band ratio lets the whole band fit: canvas 400x300, band 100x50 gives
    // min(4, 6) = 4, then capped so that the total scale stays at 16 or below.
    if (width > 0)
        ratio = static_cast<double>(m_nCanvasWidth) / width;
    if (height > 0)
        ratio = std::min(ratio, static_cast<double>(m_nCanvasHeight) / height);
    m_fZ = static_cast<float>(std::min(m_fZ * ratio, static_cast<double>(kMaxTotalScale / m_fS)));
    m_bRubberBand = true;
    return true;
}

void CViewGeometry::DragTo(CViewPoint point)
{
    // The picture moves by the pointer's step since the last point; BeginDrag sets the first one.
    m_offset.x = TruncToInt32(static_cast<double>(m_offset.x) + point.x - m_drag.x);
    m_offset.y = TruncToInt32(static_cast<double>(m_offset.y) + point.y - m_drag.y);
    m_drag = point;
}

std::uint32_t CViewGeometry::Distance(CViewPoint from, CViewPoint to)
{
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    // Differences of int32 values need 33 bits; their squares don't fit even 64, so they add as doubles.
    const double squared = static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy) + 0.5;
    // (0,0) to (3,4): sqrt(25.5) = 5.05 gives 5; capped at the uint32 maximum.
    return static_cast<std::uint32_t>(std::min(std::trunc(std::sqrt(squared)), 4294967295.0));
}

std::int32_t CViewGeometry::ZoomPercent() const
{
    // m_fS 2, m_fZ 1.5 gives 300.
    return TruncToInt32(static_cast<double>(m_fZ) * 100 * m_fS + 0.5);
}

std::array<CViewPoint, 4> CViewGeometry::MarkCorners(double cx, double cy, double a, double b, double thetaDegrees,
                                                     CViewPoint cropOrigin)
{
    const double theta = thetaDegrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    // The corners before rotation: top-left, top-right, bottom-right, bottom-left.
    const double corners[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    std::array<CViewPoint, 4> out;
    for (int i = 0; i < 4; ++i) {
        const double u = corners[i][0], v = corners[i][1];
        // Each rotated corner offset is truncated on its own before the centre and the crop origin
        // are added.
        out[i].x = TruncToInt32(cx + TruncToInt32(u * c - v * s) + cropOrigin.x);
        out[i].y = TruncToInt32(cy + TruncToInt32(u * s + v * c) + cropOrigin.y);
    }
    return out;
}
