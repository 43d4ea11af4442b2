/*
 * Paints the frame the page rendered, or a logo when no image shows, and turns mouse, wheel and
 * scroll bar input into calls on the page's CViewGeometry. With the zoom tool, a press starts a
 * timer that opens a rubber band. A release zooms to the band, or zooms in at the point if no band
 * opened, and a right release zooms out. The move tool drags the view. The pipette reports
 * coordinates and grey level and draws a measuring line while the left button is held. The scroll
 * bars mirror the geometry through ApplyScrollState, and the picture is redrawn only when a bar is
 * released.
 */
#include "imagetransfer/viewer/gui/ImageCanvas.h"

#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Resource ids passed to LoadViewerCursor.
enum CursorId : int { kGrabCursor = 123, kHandCursor = 124, kZoomCursor = 175, kBandCursor = 178, kPipetteCursor = 304 };
// Logo bitmaps: one for camera type 0, one for any other type.
constexpr int kLogoTypeZero = 169, kLogo = 310;

}  // namespace

// Mouse tracking delivers moves without a button, which the pipette and cursor updates need. The
// opaque-paint attribute holds because paintEvent fills the whole rect.
CImageCanvas::CImageCanvas(CImageViewPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("ctl%1").arg(imageview::kCanvas));
    setWindowTitle(QStringLiteral("Canvas"));
    setAccessibleName(QStringLiteral("Canvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pBand = new QRubberBand(QRubberBand::Rectangle, this);
    // The band opens only when the single-shot delay runs out and the pointer is still in the
    // canvas, the move tool is not active, no band is open and the geometry allows one.
    m_bandTimer.setSingleShot(true);
    connect(&m_bandTimer, &QTimer::timeout, this, [this] {
        m_bandTimer.stop();
        if (m_bInCanvas && !m_page.IsMoveTool() && !m_bBand && m_page.Geometry().CanStartBand())
            StartBand();
    });
}

void CImageCanvas::AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    m_pHorizontal = horizontal;
    m_pVertical = vertical;
    for (QScrollBar* bar : {horizontal, vertical}) {
        // The lambda captures bar, so one slot serves both axes.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { OnScrollAction(bar, action); });
        // The filter watches for the mouse release that ends scrolling.
        bar->installEventFilter(this);
    }
    ApplyScrollState();
}

void CImageCanvas::ApplyScrollState()
{
    // While the bars are set from the geometry, OnScrollAction ignores them.
    m_bApplyingScroll = true;
    const CViewGeometry& g = m_page.Geometry();
    const std::pair<QScrollBar*, const CScrollAxis*> bars[] = {{m_pHorizontal, &g.m_horizontal}, {m_pVertical, &g.m_vertical}};
    for (const auto& [bar, axis] : bars) {
        if (!bar)
            continue;
        bar->setEnabled(axis->enabled);
        // A disabled axis keeps its previous range and value.
        if (!axis->enabled)
            continue;
        bar->setRange(axis->minimum, axis->maximum);
        bar->setPageStep(axis->page);
        // A line step is 1% of the range, at least 1. Range 0..250 gives 2; range 0..50 gives 1.
        bar->setSingleStep(std::max(1, (axis->maximum - axis->minimum) / 100));
        bar->setValue(axis->position);
    }
    m_bApplyingScroll = false;
}

void CImageCanvas::OnScrollAction(QScrollBar* bar, int action)
{
    if (m_bApplyingScroll)
        return;
    // Actions outside this list, such as no action, return without touching the geometry.
    ScrollRequest request = ScrollRequest::ThumbTrack;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: request = ScrollRequest::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: request = ScrollRequest::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: request = ScrollRequest::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: request = ScrollRequest::PageUp; break;
    case QAbstractSlider::SliderToMinimum: request = ScrollRequest::Top; break;
    case QAbstractSlider::SliderToMaximum: request = ScrollRequest::Bottom; break;
    case QAbstractSlider::SliderMove: request = ScrollRequest::ThumbTrack; break;
    default: return;
    }
    const bool horizontal = bar == m_pHorizontal;
    CViewGeometry& g = m_page.Geometry();
    // The geometry decides the new position, and the slider is set back to it. Any clamping there
    // shows in the bar.
    g.Scroll(horizontal, request, bar->sliderPosition());
    bar->setSliderPosition((horizontal ? g.m_horizontal : g.m_vertical).position);
}

bool CImageCanvas::eventFilter(QObject* watched, QEvent* event)
{
    // The end of scrolling is the release of the bar: only then is the picture drawn again.
    if ((watched == m_pHorizontal || watched == m_pVertical) && event->type() == QEvent::MouseButtonRelease) {
        // The redraw is queued, so it runs after the release has been handled, and only when
        // Scroll reports it is needed.
        if (m_page.Geometry().Scroll(watched == m_pHorizontal, ScrollRequest::EndScroll))
            QMetaObject::invokeMethod(&m_page, [page = &m_page] { page->Redraw(); }, Qt::QueuedConnection);
    }
    // The event is passed on, so the bar still gets its release.
    return QWidget::eventFilter(watched, event);
}

void CImageCanvas::SetFrame(const QImage& frame)
{
    // The frame is painted at 0,0 as given. Clearing m_bLogo switches paintEvent from the logo to
    // the frame.
    m_frame = frame;
    m_bLogo = false;
    // A new drawing empties the distance field; the line that measured it goes with it.
    m_bMeasureLine = false;
    update();
}

void CImageCanvas::ShowLogo()
{
    m_frame = QImage();
    m_bLogo = true;
    m_bMeasureLine = false;
    update();
}

// Subtracts the crop origin when a crop applies, scales, then adds the offset. Pixel (120, 80)
// with crop (100, 50), scale 2 and offset (10, 5) maps to (50, 65).
QPointF CImageCanvas::PixelToCanvas(CViewPoint pixel) const
{
    const CViewGeometry& g = m_page.Geometry();
    const double S = g.TotalScale();
    const int x = g.m_bCropApplied ? pixel.x - g.m_crop[0] : pixel.x;
    const int y = g.m_bCropApplied ? pixel.y - g.m_crop[1] : pixel.y;
    return {g.m_offset.x + x * S, g.m_offset.y + y * S};
}

void CImageCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_bLogo) {
        // The frame may be larger than the canvas has become meanwhile: the painter clips it.
        painter.drawImage(0, 0, m_frame);
        // The measuring line shows only while the pipette is still the tool.
        if (m_bMeasureLine && m_page.IsPipette()) {
            const QLineF line(PixelToCanvas(m_pipetteStart), PixelToCanvas(m_pipetteEnd));
            painter.setRenderHint(QPainter::Antialiasing, false);
            // A 3-pixel line in the edge colour with a 1-pixel line in the core colour drawn on
            // top of it.
            painter.setPen(QPen(QColor::fromRgba(kMeasureEdge), 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(line);
            painter.setPen(QPen(QColor::fromRgba(kMeasureCore), 1));
            painter.drawLine(line);
        }
        return;
    }
    const QImage logo = LoadViewerBitmap(m_page.CameraType() != 0 ? kLogo : kLogoTypeZero);
    if (logo.isNull())
        return;
    // The logo is centred on each axis, or pinned to 0 on an axis where it is larger than the
    // canvas.
    const int x = logo.width() > width() ? 0 : (width() - logo.width()) / 2;
    const int y = logo.height() > height() ? 0 : (height() - logo.height()) / 2;
    painter.drawImage(x, y, logo);
}

bool CImageCanvas::OnImage(CViewPoint point) const
{
    CViewPoint pixel;
    // True only when an image is shown and the point maps to an image pixel.
    return m_page.IsImageShown() && m_page.CanvasToPixel(point, pixel);
}

void CImageCanvas::UpdateCursor()
{
    // The band cursor wins over everything. Off the image the default cursor is used.
    if (m_bBand) {
        setCursor(LoadViewerCursor(kBandCursor));
        return;
    }
    if (!OnImage(m_pointer)) {
        unsetCursor();
        return;
    }
    if (m_page.IsZoomTool())
        setCursor(LoadViewerCursor(kZoomCursor));
    else if (m_page.IsMoveTool())
        setCursor(LoadViewerCursor(m_bDragging ? kGrabCursor : kHandCursor));
    else if (m_page.IsPipette())
        setCursor(LoadViewerCursor(kPipetteCursor));
    else
        unsetCursor();
}

void CImageCanvas::StartBand()
{
    m_bBand = true;
    // The band opens as an empty rectangle at the press point.
    m_bandEnd = m_bandStart;
    m_pBand->setGeometry(QRect(QPoint(m_bandStart.x, m_bandStart.y), QSize()));
    m_pBand->show();
    UpdateCursor();
}

void CImageCanvas::EndBand()
{
    m_bBand = false;
    m_pBand->hide();
    UpdateCursor();
}

void CImageCanvas::ZoomAndRedraw()
{
    m_page.RecomputeView();
    m_page.Redraw();
}

void CImageCanvas::mousePressEvent(QMouseEvent* event)
{
    const CViewPoint p = At(event->position());
    m_pointer = p;
    // A right press during a band closes it. m_bBandCancelled makes the following left release do
    // nothing.
    if (event->button() == Qt::RightButton) {
        if (m_bBand) {
            EndBand();
            m_bBandCancelled = true;
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_page.ClickAt(p);
    setFocus(Qt::MouseFocusReason);
    const bool onImage = OnImage(p);
    if (m_page.IsZoomTool() && onImage) {
        m_bandStart = p;
        // The band does not open now. A release before the delay stops the timer and zooms in at
        // the point instead.
        m_bandTimer.start(m_nBandDelayMs);
    } else if (m_page.IsMoveTool() && onImage) {
        m_bDragging = true;
        m_page.Geometry().BeginDrag(p);
    }
    CViewPoint pixel;
    // A pipette press starts a new measurement and hides the old line.
    if (m_page.IsPipette() && m_page.CanvasToPixel(p, pixel)) {
        m_pipetteStart = m_pipetteEnd = pixel;
        m_bMeasureLine = false;
        update();
    }
    UpdateCursor();
}

void CImageCanvas::ShowPipetteAt(CViewPoint point, bool leftHeld)
{
    CViewPoint pixel;
    const bool onImage = m_page.CanvasToPixel(point, pixel);
    QString coordinates, grey;
    if (m_page.IsPipette() && onImage) {
        // Coordinates are image pixels. The grey level is read from the decoded image at the
        // crop-relative position, taking the red channel.
        coordinates = QStringLiteral("%1 %2").arg(pixel.x).arg(pixel.y);
        const CViewGeometry& g = m_page.Geometry();
        const int x = g.m_bCropApplied ? pixel.x - g.m_crop[0] : pixel.x;
        const int y = g.m_bCropApplied ? pixel.y - g.m_crop[1] : pixel.y;
        const QImage& image = m_page.DecodedImage();
        if (image.valid(x, y))
            grey = QString::number(qRed(image.pixel(x, y)));
        if (leftHeld) {
            // The distance runs from the pixel of the press to the current pixel.
            m_page.ShowDistance(QStringLiteral(" Distance: %1").arg(CViewGeometry::Distance(m_pipetteStart, pixel)));
            m_pipetteEnd = pixel;
            m_bMeasureLine = true;
            update();
        }
    }
    // This is always called; empty strings clear the fields when the pointer is off the image or
    // the tool is not the pipette.
    m_page.ShowPipette(coordinates, grey);
}

void CImageCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const CViewPoint p = At(event->position());
    m_pointer = p;
    // The band timer reads m_bInCanvas when it fires.
    m_bInCanvas = rect().contains(event->position().toPoint());
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    CViewGeometry& g = m_page.Geometry();
    if (m_bBand) {
        if (leftHeld) {
            // The geometry clamps the band end. normalized() gives a positive size when dragging
            // up or left.
            m_bandEnd = g.ClampBandEnd(p);
            m_pBand->setGeometry(QRect(QPoint(m_bandStart.x, m_bandStart.y), QPoint(m_bandEnd.x, m_bandEnd.y)).normalized());
        } else {
            // A move without the left button while a band is open closes it without zooming.
            EndBand();
        }
    }
    if (m_bDragging && leftHeld) {
        g.DragTo(p);
        m_page.UpdateScrollBars();
    }
    // The pipette reports only while paused with an image shown.
    if (m_page.IsPaused() && m_page.IsImageShown())
        ShowPipetteAt(p, leftHeld);
    UpdateCursor();
}

void CImageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const CViewPoint p = At(event->position());
    m_pointer = p;
    CViewGeometry& g = m_page.Geometry();
    if (event->button() == Qt::LeftButton) {
        // Stopping the timer means a release before the delay never opens a band.
        m_bandTimer.stop();
        if (m_bBand) {
            const CViewPoint start = m_bandStart, end = m_bandEnd;
            EndBand();
            // A zero-size band neither zooms to a band nor zooms in.
            if (!(start == end) && g.ZoomToBand(start, end))
                ZoomAndRedraw();
        } else if (m_bBandCancelled) {
            m_bBandCancelled = false;
        } else if (m_bDragging) {
            m_bDragging = false;
            // Dragging ends with one redraw at the final offset.
            m_page.Redraw();
        } else if (m_page.IsZoomTool() && OnImage(p)) {
            if (g.ZoomIn(p))
                ZoomAndRedraw();
        }
    } else if (event->button() == Qt::RightButton && !(event->buttons() & Qt::LeftButton)) {
        if (m_bDragging) {
            m_bDragging = false;
        } else if (m_page.IsZoomTool() && OnImage(p)) {
            if (g.ZoomOut(p))
                ZoomAndRedraw();
        }
    }
    UpdateCursor();
}

void CImageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press and release before a double click already did the work; here only the pointer and
    // cursor are updated.
    m_pointer = At(event->position());
    UpdateCursor();
}

void CImageCanvas::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Only the vertical wheel delta is used. Without an image nothing happens.
    if (delta == 0 || !m_page.IsImageShown())
        return;
    // Zooming moves the image under the pointer, so the pipette fields are cleared.
    m_page.ShowPipette(QString(), QString());
    if (m_page.Geometry().Wheel(delta))
        ZoomAndRedraw();
    event->accept();
}
