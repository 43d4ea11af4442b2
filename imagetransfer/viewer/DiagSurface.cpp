/*
 * Implements both drawing surfaces of the overlay. CPainterSurface turns each call into QPainter
 * work: a line is cut in double against the clip widened by a margin, goes straight into the
 * pixels through a CLineRaster when MakeRaster built one and the pen is solid, opaque and one
 * pixel wide, and otherwise goes to drawLine with a pen set only when it changed. Cached text
 * glyphs wait in a queue that Flush draws as one run; line drawing, SetClip, uncached text and the
 * destructor call Flush first, so the drawing order stays the order of the calls.
 * CRecordingSurface appends each call to m_calls as one formatted line.
 */
#include "imagetransfer/viewer/DiagSurface.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Far enough outside any clip that QPainter's fixed-point rasteriser is never near its range.
constexpr double kSafeCoordinate = 1.0e6;
// SetFont caps the pixel size here, so a font of 10000 pixels is looked up and culled as 4096.
constexpr float kMaxSurfaceFontPixels = 4096.0f;

// Windows-1252 at 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the result has as many characters as the text has
// bytes; only 0x80..0x9F go through the table, every other byte keeps its value, e.g. 0x41 gives
// U+0041 and 0xE9 gives U+00E9.
QString FromCp1252(const std::string& text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        result.append(QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t{byte}));
    }
    return result;
}

QColor ColorFromArgb(std::uint32_t argb)
{
    return QColor::fromRgba(argb);
}

// All four numbers are always passed; a format with fewer conversions ignores the rest, and output
// beyond 159 characters is cut by snprintf.
std::string FormatCall(const char* format, double a, double b = 0, double c = 0, double d = 0)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

}  // namespace

// Swaps red and blue into ARGB and drops the colour's top byte, e.g. kRed 0x0000FF gives r 255, g
// 0, b 0 and so 0xFFFF0000.
std::uint32_t ArgbFromColour(std::uint32_t colour)
{
    const std::uint32_t r = colour & 0xFF;
    const std::uint32_t g = (colour >> 8) & 0xFF;
    const std::uint32_t b = (colour >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// m_pOwnFonts is declared before m_glyphs, so the owned cache exists when the reference binds to
// it; without a given cache fonts still come from the owned one, but texts are never taken from
// cached glyphs.
CPainterSurface::CPainterSurface(QPainter& painter, Batching batching, CGlyphCache* glyphs)
    : m_painter(painter),
      m_pOwnFonts(glyphs ? nullptr : std::make_unique<CGlyphCache>()),
      m_glyphs(glyphs ? *glyphs : *m_pOwnFonts),
      m_bCachedTexts(glyphs != nullptr),
      m_batching(batching)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
}

CPainterSurface::~CPainterSurface()
{
    Flush();
}

void CPainterSurface::Flush()
{
    if (m_queuedGlyphs.isEmpty())
        return;
    m_painter.setPen(ColorFromArgb(m_nQueuedArgb));
    m_bPenApplied = false;  // the next line sets its pen again
    {
        QGlyphRun run;
        run.setRawFont(m_queuedFont);
        run.setGlyphIndexes(m_queuedGlyphs);
        run.setPositions(m_queuedPositions);
        // Each position already holds its baseline: the painter adds nothing to it.
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    m_queuedGlyphs.clear();  // kept for the next texts: the run that shared them is gone
    m_queuedPositions.clear();
}

void CPainterSurface::QueueGlyphs(const QPointF& baseline, const QGlyphRun& run)
{
    if (run.flags() != QGlyphRun::GlyphRunFlags()) {
        // Decorations and right-to-left runs keep their own call.
        Flush();
        m_painter.setPen(ColorFromArgb(m_nBrushArgb));
        m_bPenApplied = false;
        m_painter.drawGlyphRun(baseline, run);
        return;
    }
    // A run joins the queue only in the queue's colour and raw font; otherwise the waiting glyphs
    // are drawn first, so they keep the colour and font they were asked in.
    if (!m_queuedGlyphs.isEmpty() && (m_nQueuedArgb != m_nBrushArgb || !(m_queuedFont == run.rawFont())))
        Flush();
    // The first run of an empty queue fixes the font and colour the following runs must match.
    if (m_queuedGlyphs.isEmpty()) {
        m_queuedFont = run.rawFont();
        m_nQueuedArgb = m_nBrushArgb;
    }
    m_queuedGlyphs.append(run.glyphIndexes());
    // The sum drawGlyphRun(baseline, run) would form for each glyph.
    for (const QPointF& p : run.positions())
        m_queuedPositions.append(baseline + p);
}

// Dash patterns are in units of the pen width; the flat cap keeps a line from reaching past its
// end points by half the width.
void CPainterSurface::ApplyPen()
{
    QPen pen(ColorFromArgb(m_pen.argb));
    pen.setWidth(m_pen.width);
    pen.setCapStyle(Qt::FlatCap);
    switch (m_pen.dash) {
    case kSolid: pen.setStyle(Qt::SolidLine); break;
    case kDash: pen.setDashPattern({3, 1}); break;
    case kDot: pen.setDashPattern({1, 1}); break;
    case kDashDot: pen.setDashPattern({3, 1, 1, 1}); break;
    }
    m_painter.setPen(pen);
    m_painterPen = m_pen;
    m_bPenApplied = true;
}

void CPainterSurface::UsePen()
{
    // kPerPrimitive rebuilds the pen for every line even when it is unchanged.
    if (!m_bPenApplied || !(m_painterPen == m_pen) || m_batching == kPerPrimitive)
        ApplyPen();
}

void CPainterSurface::SetPen(std::uint32_t argb, int width)
{
    // The width is held to 1..2, e.g. 0 becomes 1 and 5 becomes 2, and the dash resets to solid,
    // so SetDashStyle must come after SetPen.
    m_pen = {argb, std::clamp(width, 1, 2), kSolid};
}

void CPainterSurface::SetDashStyle(DashStyle style)
{
    m_pen.dash = style;
}

// Queued text is drawn under the old clip before it changes; right and bottom are kept in double
// so left + width cannot overflow int, and a negative width or height gives an empty clip.
void CPainterSurface::SetClip(int left, int top, int width, int height)
{
    Flush();
    m_painter.setClipRect(QRect(left, top, std::max(width, 0), std::max(height, 0)), Qt::ReplaceClip);
    m_clip[0] = left;
    m_clip[1] = top;
    m_clip[2] = double(left) + std::max(width, 0);
    m_clip[3] = double(top) + std::max(height, 0);
    m_bClipped = true;
    // The raster is bounded by the clip, so it is rebuilt for each new clip.
    MakeRaster();
}

void CPainterSurface::MakeRaster()
{
    m_pRaster.reset();
    if (m_batching != kBatched || !m_bClipped || m_painter.device() == nullptr ||
        m_painter.device()->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(m_painter.device());
    const bool plain = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    // Writing beside the painter is sound only into the buffer it paints on, with nothing between
    // a pixel and the pen's colour; the size bound keeps the 16.16 arithmetic within int.
    constexpr int kMaxSide = 16384;
    if (!plain || !image->isDetached() || image->width() > kMaxSide || image->height() > kMaxSide ||
        !m_painter.transform().isIdentity() || m_painter.opacity() != 1.0 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    // Example: a clip of left 0, top 0, width 100, height 50 gives m_clip {0, 0, 100, 50} and an
    // asked rectangle from (0, 0) to (99, 49), which must equal the painter's own clip within the
    // image.
    const QRect clip = m_painter.clipBoundingRect().toAlignedRect() & image->rect();
    const QRect asked = QRect(QPoint(int(m_clip[0]), int(m_clip[1])), QPoint(int(m_clip[2]) - 1, int(m_clip[3]) - 1)) & image->rect();
    if (clip != asked)
        return;  // the painter clips to something else than our rectangle
    // The stride is given in pixels (bytes per line / 4) and the clip with inclusive right and
    // bottom.
    m_pRaster = std::make_unique<CLineRaster>(reinterpret_cast<std::uint32_t*>(image->bits()),
                                              static_cast<int>(image->bytesPerLine() / 4), image->width(),
                                              image->height(), clip.left(), clip.top(), clip.right(), clip.bottom());
}

// Returns true only when the raster drew the line; any dashed, wider or translucent pen leaves the
// line to the painter.
bool CPainterSurface::DrawDirect(double x1, double y1, double x2, double y2)
{
    // The painter draws a point for ends it takes as equal; that stays with the painter.
    if (!m_pRaster || m_pen.width != 1 || m_pen.dash != kSolid || (m_pen.argb >> 24) != 0xFF ||
        QPointF(x1, y1) == QPointF(x2, y2))
        return false;
    m_pRaster->DrawLine(x1, y1, x2, y2, m_pen.argb);
    return true;
}

// Liang-Barsky against the clip widened by the pen, in double; false when nothing is left to draw.
bool CPainterSurface::ClipSegment(double& x1, double& y1, double& x2, double& y2) const
{
    // A non-finite end drops the line; without a clip the bounds are ±kSafeCoordinate.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    // The cut ends land outside the visible clip, so the painter's clip, not this cut, decides the
    // last pixels. Example: clip right 100 gives right 104; a line at y 10 from x 0 to 200 has p
    // 200, q 104, t1 0.52, so x2 becomes 104.
    const double margin = 4;
    const double left = m_bClipped ? m_clip[0] - margin : -kSafeCoordinate;
    const double top = m_bClipped ? m_clip[1] - margin : -kSafeCoordinate;
    const double right = m_bClipped ? m_clip[2] + margin : kSafeCoordinate;
    const double bottom = m_bClipped ? m_clip[3] + margin : kSafeCoordinate;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side lies wholly outside it when q is negative, else this
        // side cannot cut it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

// Order matters: queued text is drawn before the line, and the pen is set only when the painter,
// not the raster, draws.
void CPainterSurface::DrawLine(float x1, float y1, float x2, float y2)
{
    Flush();
    double a = x1, b = y1, c = x2, d = y2;
    if (!ClipSegment(a, b, c, d) || DrawDirect(a, b, c, d))
        return;
    UsePen();
    m_painter.drawLine(QLineF(a, b, c, d));
}

void CPainterSurface::DrawPolyline(const std::vector<CSurfacePoint>& points)
{
    Flush();
    // An empty list passes all_of and reaches drawPolyline with no points.
    const bool allNear = std::all_of(points.begin(), points.end(), [](const CSurfacePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kSafeCoordinate && std::fabs(p.y) < kSafeCoordinate;
    });
    // One drawPolyline call keeps its joins; it skips ClipSegment and the raster.
    if (allNear) {
        UsePen();
        QPolygonF polygon;
        for (const auto& p : points)
            polygon << QPointF(p.x, p.y);
        m_painter.drawPolyline(polygon);
        return;
    }
    // With a far or non-finite point each segment goes through DrawLine, so each is cut on its
    // own.
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CPainterSurface::SetFont(const std::string& family, float pixelSize)
{
    // A non-finite size becomes 0, which makes DrawString draw nothing; the font is looked up at
    // the rounded size, at least 1, e.g. 24.6 uses 25 while 24.6 stays for culling.
    m_fontPixels = std::isfinite(pixelSize) ? std::min(pixelSize, kMaxSurfaceFontPixels) : 0.0f;
    m_pFont = &m_glyphs.Font(family, std::max(1, qRound(m_fontPixels)));
    m_bFontApplied = false;  // cached glyphs carry their font; only drawText needs the painter's
}

void CPainterSurface::SetBrush(std::uint32_t argb)
{
    m_nBrushArgb = argb;
}

void CPainterSurface::DrawString(const std::string& text, float x, float y)
{
    if (!m_pFont || m_fontPixels < 1.0f || !std::isfinite(x) || !std::isfinite(y) || text.empty())
        return;
    // Culls text whose top left lies right of or below the clip, or whose height ends above it;
    // text starting left of the clip is kept, its width being unknown here.
    if (m_bClipped && (y > m_clip[3] || x > m_clip[2] || double(y) + m_fontPixels < m_clip[1]))
        return;
    if (std::fabs(x) > kSafeCoordinate || std::fabs(y) > kSafeCoordinate)
        return;
    const QString line = FromCp1252(text);
    // The caller gives the top left; the baseline lies one ascent below it.
    const QPointF baseline(x, double(y) + m_pFont->ascent);
    // When Runs gives null the text falls through to drawText.
    if (const QList<QGlyphRun>* runs = m_bCachedTexts ? m_glyphs.Runs(*m_pFont, line) : nullptr) {
        for (const QGlyphRun& run : *runs)
            QueueGlyphs(baseline, run);
        return;
    }
    Flush();
    // Text takes the brush colour from the painter's pen; the next line sets the pen again.
    m_painter.setPen(ColorFromArgb(m_nBrushArgb));
    m_bPenApplied = false;
    if (!m_bFontApplied) {
        m_painter.setFont(m_pFont->font);
        m_bFontApplied = true;
    }
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
        // A real line break inside the text: the layout breaks it as the cameras' viewer did.
        constexpr double kBig = 1.0e5;
        m_painter.drawText(QRectF(x, y, kBig, kBig), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line);
    } else {
        // The same placement as a top-left aligned layout, without laying out a box.
        m_painter.drawText(baseline, line);
    }
}

void CRecordingSurface::SetPen(std::uint32_t argb, int width)
{
    char buffer[64];
    // Logs the width as asked, before any clamping a surface might do.
    std::snprintf(buffer, sizeof buffer, "pen %08X %d", argb, width);
    m_calls.emplace_back(buffer);
}

void CRecordingSurface::SetDashStyle(DashStyle style)
{
    // Indexed by the enum value, so the names follow the enum's order.
    static const char* const kNames[] = {"solid", "dash", "dot", "dashdot"};
    m_calls.push_back(std::string("dash ") + kNames[style]);
}

void CRecordingSurface::SetClip(int left, int top, int width, int height)
{
    m_calls.push_back(FormatCall("clip %.0f %.0f %.0f %.0f", left, top, width, height));
}

void CRecordingSurface::DrawLine(float x1, float y1, float x2, float y2)
{
    m_calls.push_back(FormatCall("line %.2f %.2f %.2f %.2f", x1, y1, x2, y2));
}

void CRecordingSurface::DrawPolyline(const std::vector<CSurfacePoint>& points)
{
    std::string call = "poly";
    for (const auto& p : points)
        call += FormatCall(" %.2f %.2f", p.x, p.y);
    m_calls.push_back(call);
}

void CRecordingSurface::SetFont(const std::string& family, float pixelSize)
{
    m_calls.push_back("font " + family + FormatCall(" %.2f", pixelSize));
}

void CRecordingSurface::SetBrush(std::uint32_t argb)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "brush %08X", argb);
    m_calls.emplace_back(buffer);
}

void CRecordingSurface::DrawString(const std::string& text, float x, float y)
{
    // The text follows the coordinates as raw bytes, unconverted.
    m_calls.push_back("text " + FormatCall("%.2f %.2f ", x, y) + text);
}
