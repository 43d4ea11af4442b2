#pragma once
// Where the Image View's picture lies on its canvas and at which scale: the fit, the zoom steps with
// their limits, the rubber band, the move drag, the scroll bars and the pipette's distance. Plain
// arithmetic on the canvas and image sizes, so every rule is testable without a window.
//
// Coordinates: canvas points (page points minus the canvas origin), image pixels (of the shown image,
// after any crop) and full-image pixels (image pixels plus the crop origin when a crop is applied).

#include <array>
#include <cstdint>

struct CViewPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const CViewPoint&) const = default;
};

// One scroll bar's state: enabled arrows, range, page and position.
struct CScrollAxis {
    bool enabled = false;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t page = 0;
    std::int32_t position = 0;
};

enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

// Truncates toward zero into int32, clamping what lies outside (and NaN to 0).
std::int32_t TruncToInt32(double value);

class CViewGeometry {
public:
    // The largest total scale a zoom step reaches, and the smallest zoom factor.
    static constexpr float kMaxTotalScale = 16.0f;
    static constexpr float kMinZoom = 1.0f;

    // Canvas client size and the shown image's size (0 x 0: no image).
    void SetCanvasSize(std::int32_t width, std::int32_t height);
    void SetImageSize(std::int32_t width, std::int32_t height);
    bool HasImage() const { return m_nImageWidth > 0 && m_nImageHeight > 0; }
    // An image on a canvas with room for it: only then is anything drawn.
    bool IsDrawable() const { return HasImage() && m_nCanvasWidth > 0 && m_nCanvasHeight > 0; }

    // The fit and the offset after a zoom change; see the members below for what it sets.
    void RecomputeView();
    void ResetZoom() { m_fZ = m_fZ0 = 1.0f; }
    // Per axis: enabled when the canvas is smaller than the picture; position = −offset.
    void UpdateScrollBars();
    // Applies a scroll request to one axis; true when the canvas should be redrawn (end of scrolling).
    bool Scroll(bool horizontal, ScrollRequest request, std::int32_t thumb = 0);

    // Image pixel under a canvas point, rounded half away from zero, in full-image pixels with a crop
    // applied; false when the point is off the image (also without an image or with S = 0).
    bool CanvasToPixel(CViewPoint canvas, CViewPoint& pixel) const;

    // Zoom steps about an anchor (canvas point); false when nothing changed. The caller recomputes.
    bool ZoomIn(CViewPoint anchor);
    bool ZoomOut(CViewPoint anchor);
    // Wheel: about the canvas centre; a zero delta does nothing.
    bool Wheel(int delta);
    // The band may start while the total scale, rounded, is below 16.
    bool CanStartBand() const { return TruncToInt32(TotalScale() + 0.5) < static_cast<int>(kMaxTotalScale); }
    // The band's end point clamped per axis to the visible part of the picture.
    CViewPoint ClampBandEnd(CViewPoint point) const;
    // Zooms into the band from start to end (anchor = its middle); false when end equals start or the
    // scale is at its limit. Sets the band flag so that RecomputeView centres the anchor.
    bool ZoomToBand(CViewPoint start, CViewPoint end);

    // Move tool: the image follows the pointer.
    void BeginDrag(CViewPoint point) { m_drag = point; }
    void DragTo(CViewPoint point);

    // Distance in whole pixels as the pipette shows it: trunc(sqrt(dx² + dy² + 0.5)).
    static std::uint32_t Distance(CViewPoint from, CViewPoint to);
    // Zoom text value: trunc(z × 100 × s + 0.5).
    std::int32_t ZoomPercent() const;
    // A test-pattern mark about (cx, cy) with half-sizes a, b rotated by theta degrees, shifted by the crop origin.
    static std::array<CViewPoint, 4> MarkCorners(double cx, double cy, double a, double b, double thetaDegrees,
                                                 CViewPoint cropOrigin);

    float TotalScale() const { return m_fS * m_fZ; }
    CViewPoint CanvasCentre() const { return {m_nCanvasWidth / 2, m_nCanvasHeight / 2}; }

    std::int32_t m_nCanvasWidth = 0, m_nCanvasHeight = 0;
    std::int32_t m_nImageWidth = 0, m_nImageHeight = 0;
    float m_fS = 1.0f;   // fit scale
    float m_fZ = 1.0f;   // zoom factor, 1 = fit
    float m_fZ0 = 1.0f;  // zoom factor of the previous recompute
    CViewPoint m_offset;           // canvas position of the image's top-left pixel
    std::int32_t m_nDisplayWidth = 0, m_nDisplayHeight = 0;
    CViewPoint m_fitOrigin;        // left and top of the fitted picture
    CViewPoint m_anchor;
    CViewPoint m_drag;
    bool m_bRubberBand = false;    // a band zoom waits for the recompute to centre its anchor
    // With a crop applied, image pixels are shifted by its origin and limited to its area.
    bool m_bCropApplied = false;
    std::int32_t m_crop[4] = {0, 0, 0, 0};  // left, top, right, bottom
    CScrollAxis m_horizontal, m_vertical;

private:
    void Fit();
    void UpdateAxis(CScrollAxis& axis, std::int32_t canvas, std::int32_t displayed, std::int32_t offset);
};
