#pragma once
// The Image View's canvas (control 104, "Canvas"): shows the last frame the image thread finished, or
// the logo when there is no image, and turns the mouse into the page's tools: zoom by click, band or
// wheel, move by dragging, the pipette with its distance, and the scroll bars.

#include "imagetransfer/viewer/ViewGeometry.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class CImageViewPage;
class QRubberBand;
class QScrollBar;

class CImageCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBandTimer = 3;
    static constexpr int kBandDelayMs = 250;

    CImageCanvas(CImageViewPage& page, QWidget* parent);

    void AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    // The geometry's scroll state onto the bars.
    void ApplyScrollState();
    // The frame of a finished drawing; painted clipped to the canvas as it is now.
    void SetFrame(const QImage& frame);
    // Without an image: the logo, painted at once.
    void ShowLogo();
    bool IsShowingLogo() const { return m_bLogo; }
    const QImage& Frame() const { return m_frame; }
    void UpdateCursor();
    bool IsBandRunning() const { return m_bBand; }
    bool IsDragging() const { return m_bDragging; }
    // The pipette's measuring line from the pixel where the button went down to the current one.
    bool IsMeasureLineShown() const { return m_bMeasureLine; }
    // The line's colours: a dark edge with a light core shows on any image.
    static constexpr QRgb kMeasureEdge = 0xFF000000, kMeasureCore = 0xFFFFFF00;
    QRubberBand* Band() const { return m_pBand; }

    // Injectable for tests: the delay before a held button starts the band.
    int m_nBandDelayMs = kBandDelayMs;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static CViewPoint At(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }
    bool OnImage(CViewPoint point) const;
    void StartBand();
    void EndBand();
    void ZoomAndRedraw();
    void OnScrollAction(QScrollBar* bar, int action);
    void ShowPipetteAt(CViewPoint point, bool leftHeld);
    QPointF PixelToCanvas(CViewPoint pixel) const;

    CImageViewPage& m_page;
    QImage m_frame;
    bool m_bLogo = true;
    QRubberBand* m_pBand = nullptr;
    QTimer m_bandTimer;
    CViewPoint m_bandStart, m_bandEnd;
    bool m_bBand = false;
    bool m_bBandCancelled = false;
    bool m_bDragging = false;
    bool m_bInCanvas = false;
    CViewPoint m_pointer;
    CViewPoint m_pipetteStart;
    CViewPoint m_pipetteEnd;
    bool m_bMeasureLine = false;
    QScrollBar* m_pHorizontal = nullptr;
    QScrollBar* m_pVertical = nullptr;
    bool m_bApplyingScroll = false;
};
