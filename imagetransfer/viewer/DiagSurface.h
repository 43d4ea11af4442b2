#pragma once
// The few drawing operations the diagnostic overlay needs, so its mapping and draw order stand apart
// from the painter: CPainterSurface draws on a QPainter, CRecordingSurface logs the calls.

#include "imagetransfer/viewer/GlyphCache.h"
#include "imagetransfer/viewer/LineRaster.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QPainter;

struct CSurfacePoint {
    float x = 0;
    float y = 0;
};

class IDiagSurface {
public:
    enum DashStyle { kSolid, kDash, kDot, kDashDot };

    virtual ~IDiagSurface() = default;
    virtual void SetPen(std::uint32_t argb, int width) = 0;
    virtual void SetDashStyle(DashStyle style) = 0;
    virtual void SetClip(int left, int top, int width, int height) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void DrawPolyline(const std::vector<CSurfacePoint>& points) = 0;
    virtual void SetFont(const std::string& family, float pixelSize) = 0;
    virtual void SetBrush(std::uint32_t argb) = 0;
    // text is 8-bit, in the cameras' Windows code page; (x, y) is its top left.
    virtual void DrawString(const std::string& text, float x, float y) = 0;
    // Whatever the surface still holds back is drawn now (the overlay's drawing ends here).
    virtual void Flush() {}
};

// Opaque ARGB from a Windows colour value r + 256 g + 65536 b.
std::uint32_t ArgbFromColour(std::uint32_t colour);

// The painter's pen changes only when a line needs another one: a camera draws hundreds of boxes and
// crosses in a handful of colours, and building and setting a pen per primitive cost about as much as
// drawing its short lines. Each line still is its own drawLine call: QPainter::drawLines strokes a
// batch with one stroker whose state runs on from line to line, and sets other end pixels than
// separate calls do. On a 32-bit image, solid one-pixel lines go straight into the pixels through
// CLineRaster, the same pixels at less than half the painter's cost. kPerPrimitive sets the pen for
// every line and leaves every line to the painter, kept for the comparison.
// Texts: with a glyph cache given (the drawing thread's, kept between drawings) each line of text is
// laid out once per font and drawn from its glyphs; without one, drawText lays it out at each call.
// Cached glyphs of consecutive texts in one font and colour go to the painter as one glyph run (each
// glyph at the position its own call would give it); any other drawing, a clip, Flush or the end of
// the surface draws them first.
class CPainterSurface : public IDiagSurface {
public:
    enum Batching { kBatched, kPerPrimitive };

    // The painter and the cache stay the caller's; antialiasing is switched off for the overlay.
    explicit CPainterSurface(QPainter& painter, Batching batching = kBatched, CGlyphCache* glyphs = nullptr);
    ~CPainterSurface() override;
    CPainterSurface(const CPainterSurface&) = delete;
    CPainterSurface& operator=(const CPainterSurface&) = delete;

    void SetPen(std::uint32_t argb, int width) override;
    void SetDashStyle(DashStyle style) override;
    void SetClip(int left, int top, int width, int height) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void DrawPolyline(const std::vector<CSurfacePoint>& points) override;
    void SetFont(const std::string& family, float pixelSize) override;
    void SetBrush(std::uint32_t argb) override;
    void DrawString(const std::string& text, float x, float y) override;
    void Flush() override;

private:
    struct PenState {
        std::uint32_t argb = 0xFF000000;
        int width = 1;
        DashStyle dash = kSolid;
        bool operator==(const PenState&) const = default;
    };

    // Makes the painter's pen the one the next line needs.
    void UsePen();
    void ApplyPen();
    bool ClipSegment(double& x1, double& y1, double& x2, double& y2) const;

    // The raster for the current clip when the painter draws on a plain 32-bit image, else null.
    void MakeRaster();
    bool DrawDirect(double x1, double y1, double x2, double y2);
    // Adds a cached run at the baseline to the texts waiting, drawing those first when it can't join.
    void QueueGlyphs(const QPointF& baseline, const QGlyphRun& run);

    QPainter& m_painter;
    std::unique_ptr<CLineRaster> m_pRaster;
    // One font per family and pixel size, with its ascent: the cameras use a handful of sizes, and
    // building a font and its metrics for every text dominated the drawing.
    std::unique_ptr<CGlyphCache> m_pOwnFonts;  // without a cache given
    CGlyphCache& m_glyphs;
    const bool m_bCachedTexts;
    CGlyphCache::CFont* m_pFont = nullptr;
    bool m_bFontApplied = false;
    const Batching m_batching;
    PenState m_pen;           // what the overlay asked for last
    PenState m_painterPen;    // what the painter holds, valid while m_bPenApplied
    bool m_bPenApplied = false;
    std::uint32_t m_nBrushArgb = 0xFF000000;
    // The glyphs waiting: one font, one colour, positions already at their baselines.
    QRawFont m_queuedFont;
    std::uint32_t m_nQueuedArgb = 0;
    QList<quint32> m_queuedGlyphs;
    QList<QPointF> m_queuedPositions;
    double m_clip[4] = {0, 0, 0, 0};  // left, top, right, bottom
    bool m_bClipped = false;
    float m_fontPixels = 0;
};

// Logs every call as one line of text, coordinates rounded to 0.01.
class CRecordingSurface : public IDiagSurface {
public:
    void SetPen(std::uint32_t argb, int width) override;
    void SetDashStyle(DashStyle style) override;
    void SetClip(int left, int top, int width, int height) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void DrawPolyline(const std::vector<CSurfacePoint>& points) override;
    void SetFont(const std::string& family, float pixelSize) override;
    void SetBrush(std::uint32_t argb) override;
    void DrawString(const std::string& text, float x, float y) override;

    std::vector<std::string> m_calls;
};
