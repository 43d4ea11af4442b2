/*
 * Draws tunnel cells on their own thread. Handle passes a settings reload to the overlay, and
 * sends a draw job through DrawTunnelCell and then back to the owner through m_drawn.
 * DrawTunnelCell decodes the image or picks a placeholder, and sizes the target to the cell,
 * swapped for quarter turns. It draws the source placed by PlaceInCell, adds a frame or the
 * diagnostic overlay, then rotates the result into the job. One overlay and one XML reader serve
 * every job.
 */
#include "imagetransfer/viewer/DrawingThread.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/DiagSurface.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/NearestScale.h"
#include "imagetransfer/viewer/ViewGeometry.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

// Only larger images are shrunk; the smaller scale wins and the image is centred on the other axis.
CCellPlacement PlaceInCell(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t cellWidth, std::int32_t cellHeight)
{
    CCellPlacement p;
    if (imageWidth <= 0 || imageHeight <= 0)
        return p;
    const float sx = imageWidth > cellWidth ? static_cast<float>(cellWidth) / static_cast<float>(imageWidth) : 1.0f;
    const float sy = imageHeight > cellHeight ? static_cast<float>(cellHeight) / static_cast<float>(imageHeight) : 1.0f;
    p.scale = std::min(sx, sy);
    // A 2000 x 1000 image in a 500 x 400 cell gives sx 0.25 and sy 0.4, so scale 0.25, size 500 x
    // 250, left 0 and top 75. A 100 x 50 image there stays unscaled, with left 200 and top 175.
    if (sx >= sy)
        p.left = TruncToInt32((cellWidth - imageWidth * static_cast<double>(p.scale)) * 0.5);
    if (sx <= sy)
        p.top = TruncToInt32((cellHeight - imageHeight * static_cast<double>(p.scale)) * 0.5);
    p.width = TruncToInt32(imageWidth * static_cast<double>(p.scale));
    p.height = TruncToInt32(imageHeight * static_cast<double>(p.scale));
    return p;
}

namespace {

QImage OrBlank(const QImage& image)
{
    if (!image.isNull())
        return image;
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

}  // namespace

void DrawPlacedOverlay(QPainter& painter, const std::string& imagePath, const CDecodedImage& decoded,
                       const CCellPlacement& place, CDiagOverlay& overlay, diagxml::CXmlFile& xml)
{
    std::string xmlPath;
    if (!FindXmlFile(imagePath, xmlPath))
        return;
    overlay.Clear();
    xml.m_sPath = xmlPath;
    // Read reports a missing or oversized file as success with an error text, so both results are
    // checked.
    if (!xml.ReadAndParse() || !xml.GetLastError().empty())
        return;
    overlay.m_pXmlFile = &xml;
    overlay.ReadElementTree(xml.m_document.GetRoot(), nullptr);
    overlay.SetImageFormat(&decoded.format);
    if (!SetOverlayVariantScale(overlay, imagePath))
        return;
    const int w = decoded.image.width(), h = decoded.image.height();
    overlay.m_nDestLeft = place.left;
    overlay.m_nDestTop = place.top;
    overlay.m_nDestWidth = place.width;
    overlay.m_nDestHeight = place.height;
    // The two ratios differ only by the truncation of the placed width and height.
    overlay.m_fS = std::max(static_cast<float>(place.width) / static_cast<float>(w),
                            static_cast<float>(place.height) / static_cast<float>(h));
    overlay.m_fZ = 1.0f;
    overlay.m_nImageWidth = w;
    overlay.m_nImageHeight = h;
    CPainterSurface surface(painter);
    overlay.SetGraphics(&surface);
    overlay.Draw();
    // The surface lives only in this function, so the overlay's pointer to it is cleared after
    // drawing.
    overlay.m_pSurface = nullptr;
}

void DrawTunnelCell(CTunnelCell& job, const CCellPlaceholders& placeholders, CDiagOverlay& overlay, diagxml::CXmlFile& xml)
{
    const bool hasPath = !job.m_bEmpty && !job.m_sImagePath.empty();
    CDecodedImage decoded;
    if (hasPath)
        decoded = DecodeImageFile(job.m_sImagePath, CDecodeLimits{});
    const bool drawnFromFile = hasPath && decoded.IsValid();
    const bool withoutAccount = job.m_bEmpty || job.m_bNoAccount;
    QImage source =
        drawnFromFile ? decoded.image : OrBlank(withoutAccount ? placeholders.noAccount : placeholders.waiting);
    const bool framed = !withoutAccount && !drawnFromFile;

    std::int32_t cellWidth = job.m_nImageWidth, cellHeight = job.m_nImageHeight;
    const int rotation = (job.m_nRotation >= 0 && job.m_nRotation <= 3) ? job.m_nRotation : 0;  // others draw unrotated
    // A 400 x 600 cell with rotation 1 is drawn as 600 x 400 and then turned 90 degrees back to
    // 400 x 600.
    if (rotation == 1 || rotation == 3)
        std::swap(cellWidth, cellHeight);
    // The job arrives with the cell's size in these fields and leaves with the decoded image's
    // size, or 0 x 0 for a placeholder.
    job.m_nImageWidth = drawnFromFile ? decoded.image.width() : 0;
    job.m_nImageHeight = drawnFromFile ? decoded.image.height() : 0;
    // The bitmap is cleared before the early returns, so a job for a cell of no size still comes
    // back, without a picture.
    job.m_bitmap = QImage();
    if (cellWidth <= 0 || cellHeight <= 0)
        return;

    QImage target(cellWidth, cellHeight, QImage::Format_RGB32);
    if (target.isNull())
        return;
    target.fill(Qt::white);
    const CCellPlacement place = PlaceInCell(source.width(), source.height(), cellWidth, cellHeight);
    DrawImageNearest(target, source, place.left, place.top, place.width, place.height);
    {
        // The painter is scoped to end before target is rotated and replaced.
        QPainter painter(&target);
        if (framed) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(0, 0, cellWidth - 1, cellHeight - 1);
        }
        // No overlay over an image without pixels: its scale would divide by zero.
        if (drawnFromFile && place.width > 0 && place.height > 0)
            DrawPlacedOverlay(painter, job.m_sImagePath, decoded, place, overlay, xml);
    }
    if (rotation != 0)
        target = target.transformed(QTransform().rotate(90.0 * rotation));
    job.m_bitmap = target;
}

CDrawingThread::CDrawingThread(CellDrawn drawn, CCellPlaceholders placeholders)
    : CJobThread("DrawingThread"), m_placeholders(std::move(placeholders)), m_drawn(std::move(drawn))
{
}

CDrawingThread::~CDrawingThread()
{
    // Called in the body, so it runs before this class's members are destroyed.
    Quit();
}

bool CDrawingThread::PostDrawCell(std::unique_ptr<CTunnelCell> job)
{
    return Post({drawingthread::kDrawCell, std::move(job)});
}

void CDrawingThread::ReloadSettings(int flag)
{
    Post({drawingthread::kReloadSettings, nullptr, flag});
}

void CDrawingThread::Handle(CDrawingThreadJob& job)
{
    if (job.message == drawingthread::kReloadSettings) {
        m_overlay.LoadSettings(job.flag != 0);
        return;
    }
    // Other messages and jobs without a cell are dropped, and nothing is pushed back for them.
    if (job.message != drawingthread::kDrawCell || !job.cell)
        return;
    DrawTunnelCell(*job.cell, m_placeholders, m_overlay, m_xml);
    m_drawn.Push(std::move(job.cell));
}
