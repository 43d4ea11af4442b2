#include "imagetransfer/viewer/ImageThread.h"

#include "imagetransfer/viewer/DiagSurface.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/NearestScale.h"

#include <QObject>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

QImage CDrawRequest::MakeFrame(const QSize& size)
{
    if (size.isEmpty())
        return {};
    return QImage(size, QImage::Format_RGB32);
}

namespace {

// One tile of the hatch, drawn once: a texture fills much faster than a pattern brush.
const QImage& HatchTile()
{
    static const QImage tile = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(imagethread::kHatchBackground);
        painter.fillRect(image.rect(), QBrush(imagethread::kHatchForeground, Qt::DiagCrossPattern));
        return image;
    }();
    return tile;
}

// The hatch goes only where the picture won't cover it, copied row by row from the tile as a texture
// brush at the frame's origin lays it (pixel (x, y) is the tile's (x mod 64, y mod 64)), without the
// painter's span machinery.
void FillHatch(QImage& frame, const QRect& picture)
{
    const QImage& tile = HatchTile();
    constexpr int kTile = 64;
    for (const QRect& area : QRegion(frame.rect()).subtracted(QRegion(picture)))
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* pattern = reinterpret_cast<const QRgb*>(tile.constScanLine(y % kTile));
            auto* out = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = area.left(), end = area.right() + 1; x < end;) {
                const int n = std::min(kTile - x % kTile, end - x);
                std::memcpy(out + x, pattern + x % kTile, static_cast<std::size_t>(n) * sizeof(QRgb));
                x += n;
            }
        }
}

// The part of the frame the picture covers, computed in 64 bits (the displayed size may be huge).
QRect PictureArea(const CDrawRequest& r)
{
    if (r.image.isNull() || r.displayWidth <= 0 || r.displayHeight <= 0)
        return {};
    const std::int64_t left = std::max<std::int64_t>(0, r.offset.x);
    const std::int64_t top = std::max<std::int64_t>(0, r.offset.y);
    const std::int64_t right = std::min<std::int64_t>(r.frame.width(), std::int64_t{r.offset.x} + r.displayWidth);
    const std::int64_t bottom = std::min<std::int64_t>(r.frame.height(), std::int64_t{r.offset.y} + r.displayHeight);
    if (right <= left || bottom <= top)
        return {};
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top));
}

// The overlay's origin moves by the crop's top-left corner at the total scale.
CViewPoint OverlayOrigin(const CDrawRequest& r)
{
    if (!r.cropApplied)
        return r.offset;
    const double S = static_cast<double>(r.s) * r.z;
    return {TruncToInt32(r.offset.x - std::trunc(r.crop[0] * S + 0.5)),
            TruncToInt32(r.offset.y - std::trunc(r.crop[1] * S + 0.5))};
}

void DrawMarks(QPainter& painter, const CDrawRequest& r, CViewPoint origin)
{
    const double S = static_cast<double>(r.s) * r.z;
    for (const CPatternMark& mark : r.marks) {
        QPolygonF quad;
        for (const CViewPoint& p : mark.points)
            quad << QPointF(origin.x + p.x * S, origin.y + p.y * S);
        painter.setPen(QPen(QColor::fromRgba(mark.argb), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(quad);
    }
}

// The overlay of the request's document: built when the document is not the one last drawn.
bool BuildOverlay(const CDrawRequest& r, CDrawState& state)
{
    CDiagOverlay& overlay = state.overlay;
    if (!r.xml)
        return false;
    if (state.builtFrom == r.xml) {
        overlay.ResetView();
    } else if (state.nextFrom == r.xml) {
        std::swap(overlay, state.next);
        std::swap(state.builtFrom, state.nextFrom);
        state.nextFrom.reset();
    } else {
        overlay.Clear();
        overlay.ReadElementTree(r.xml->GetRoot(), nullptr);
        state.builtFrom = r.xml;
    }
    return true;
}

// The record of what the request's kept frame holds, when it describes this frame's memory.
CFrameMargin* KeptMargin(const CDrawRequest& r)
{
    if (!r.frameMargin || r.frameMargin->bits != r.frame.constBits())
        return nullptr;
    return r.frameMargin.get();
}

void DrawOverlay(QPainter& painter, CDrawRequest& r, CDrawState& state)
{
    const CViewPoint origin = OverlayOrigin(r);
    if (!BuildOverlay(r, state)) {
        DrawMarks(painter, r, origin);
        return;
    }
    CDiagOverlay& overlay = state.overlay;
    overlay.SetImageFormat(&r.format);
    overlay.m_fS = r.s * r.z;
    overlay.m_fZ = r.z;
    overlay.m_nDestLeft = origin.x;
    overlay.m_nDestTop = origin.y;
    overlay.m_nDestWidth = r.displayWidth;
    overlay.m_nDestHeight = r.displayHeight;
    overlay.m_nImageWidth = r.image.width();
    overlay.m_nImageHeight = r.image.height();
    if (!SetOverlayVariantScale(overlay, r.imagePath))
        return;
    CPainterSurface surface(painter, CPainterSurface::kBatched, &state.glyphs);
    overlay.SetGraphics(&surface);
    overlay.Draw();
    overlay.m_pSurface = nullptr;
    painter.setClipping(false);
    DrawMarks(painter, r, origin);
}

}  // namespace

void PrepareOverlay(std::shared_ptr<const diagxml::CXmlObject> document, CDrawState& state)
{
    if (!document || document == state.builtFrom || document == state.nextFrom)
        return;
    CDiagOverlay& next = state.next;
    next.Clear();
    // The names met so far and whether they show, as the overlay drawn now has them.
    next.m_visibility = state.overlay.m_visibility;
    next.m_nFontScale = state.overlay.m_nFontScale;
    next.ReadElementTree(document->GetRoot(), nullptr);
    state.nextFrom = std::move(document);
}

int DrawImageRequest(CDrawRequest& r, CDrawState& state)
{
    if (r.frame.isNull())
        return imagethread::kStatusInvalid;
    // Every pixel of the frame is drawn: the hatch around the picture, the picture over the rest. A
    // kept frame whose margin already holds the hatch around the same picture area keeps it.
    const QRect picture = PictureArea(r);
    CFrameMargin* margin = KeptMargin(r);
    if (!margin || !margin->hatched || margin->picture != picture)
        FillHatch(r.frame, picture);
    const bool overlay = !r.image.isNull() && (r.xml || !r.marks.empty());
    if (!r.image.isNull())
        DrawImageNearest(r.frame, r.image, r.offset.x, r.offset.y, r.displayWidth, r.displayHeight);
    if (overlay) {
        QPainter painter(&r.frame);
        DrawOverlay(painter, r, state);
    }
    // The overlay and the marks may reach into the margin. Writing may also have copied a frame
    // someone else still held: the record is kept only for the memory it describes.
    if (margin && margin->bits == r.frame.constBits()) {
        margin->hatched = !overlay;
        margin->picture = picture;
    }
    return imagethread::kStatusOk;
}

CImageThread::~CImageThread()
{
    Quit();
    m_pFinished.reset();  // with the hand-backs still posted and the requests not yet taken
}

void CImageThread::SetOwner(QObject* owner, DrawFinished finished)
{
    // Made here, so it lives on the owner's thread (the page calls this on its own).
    m_pFinished = std::make_unique<CHandBackQueue<Finished>>(
        [finished = std::move(finished)](Finished done) { finished(std::move(done.first), done.second); });
    Post({imagethread::kSetOwner, nullptr, owner != nullptr});
}

bool CImageThread::PostPrepare(std::shared_ptr<const diagxml::CXmlObject> document)
{
    CImageThreadJob job;
    job.message = imagethread::kPrepareOverlay;
    job.document = std::move(document);
    return Post(std::move(job));
}

bool CImageThread::PostDraw(std::unique_ptr<CDrawRequest> request)
{
    return Post({imagethread::kDraw, std::move(request)});
}

void CImageThread::ReloadSettings(int flag)
{
    Post({imagethread::kReloadSettings, nullptr, false, flag});
}

void CImageThread::SetBeforeDraw(std::function<void(const CDrawRequest&)> hook)
{
    std::lock_guard lock(m_hookMutex);
    m_beforeDraw = std::move(hook);
}

void CImageThread::Handle(CImageThreadJob& job)
{
    switch (job.message) {
    case imagethread::kSetOwner:
        m_bHasOwner = job.hasOwner;
        m_state.overlay.LoadSettings(false);
        m_state.Invalidate();
        break;
    case imagethread::kReloadSettings:
        m_state.overlay.LoadSettings(job.flag != 0);
        m_state.Invalidate();
        break;
    case imagethread::kPrepareOverlay:
        if (m_bHasOwner)
            PrepareOverlay(std::move(job.document), m_state);
        break;
    case imagethread::kDraw: {
        if (!m_bHasOwner || !job.request)
            break;  // a request without an owner is dropped
        std::function<void(const CDrawRequest&)> hook;
        {
            std::lock_guard lock(m_hookMutex);
            hook = m_beforeDraw;
        }
        if (hook)
            hook(*job.request);
        const int status = DrawImageRequest(*job.request, m_state);
        m_pFinished->Push({std::move(job.request), status});
        break;
    }
    default: break;
    }
}
