// Scrolled containers and drawing areas: a drawing area is painted by its expose callbacks, which
// draw bitmaps and rectangles through the object while they run; a scrolled container shows a
// part of its drawing area and scrolls it, the area's position being the negated scroll offset.

#include "kit/GwBitmap.h"
#include "kit/GwCore.h"
#include "kit/GwEvent.h"
#include "kit/GwGraphWidgets.h"
#include "kit/GwQt.h"
#include "kit/GwWidgetGlue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// Lends the painter of a paint event to the object for the time its expose callbacks run.
class GwDrawingPainterScope {
public:
    GwDrawingPainterScope(GwCore* core, QPainter* painter) : m_pCore(core) { m_pCore->m_pPainter = painter; }
    ~GwDrawingPainterScope() { m_pCore->m_pPainter = nullptr; }
    GwDrawingPainterScope(const GwDrawingPainterScope&) = delete;
    GwDrawingPainterScope& operator=(const GwDrawingPainterScope&) = delete;

private:
    GwCore* m_pCore;
};

namespace {

class GwDrawingAreaWidget : public QWidget {
public:
    GwDrawingAreaWidget(GwCore* core, QWidget* parent) : QWidget(parent), m_pCore(core)
    {
        setMouseTracking(true);  // moves without a button held reach the motion callbacks too
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        GwDrawingPainterScope scope(m_pCore, &painter);
        GwEvent e(GwCB_EXPOSE);
        e.set_position(event->rect().x(), event->rect().y());
        m_pCore->fire(GwCB_EXPOSE, &e);
    }

private:
    GwCore* m_pCore;
};

class GwScrolledContainerWidget : public QScrollArea {
public:
    GwScrolledContainerWidget(GwCore* core, QWidget* parent) : QScrollArea(parent), m_pCore(core)
    {
        setWidgetResizable(false);
        setFrameShape(QFrame::StyledPanel);
        auto follow = [this](int) { scrolled(); };
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    }

private:
    // The user's scrolling moves the area: its position follows the scroll bars.
    void scrolled()
    {
        for (int i = 0; i < m_pCore->child_count(); ++i) {
            GwCore* child = m_pCore->nth_child(i);
            if (child->kind() != GwKind::DrawingArea || child->widget() != widget() || m_bPushing)
                continue;
            GwRectangle r = child->rectangle();
            if (r.x != -horizontalScrollBar()->value() || r.y != -verticalScrollBar()->value()) {
                r.x = -horizontalScrollBar()->value();
                r.y = -verticalScrollBar()->value();
                m_bPushing = true;
                child->set_rectangle(r);
                m_bPushing = false;
            }
        }
    }

public:
    bool m_bPushing = false;

private:
    GwCore* m_pCore;
};

// The offset range of one direction: from the container's extent minus the area's up to 0.
int clampOffset(int position, int areaExtent, int containerExtent)
{
    const int lowest = std::min(0, containerExtent - areaExtent);
    return std::clamp(position, lowest, 0);
}

}  // namespace

QWidget* GwMakeScrolledContainerWidget(GwCore* container, QWidget* parent)
{
    return new GwScrolledContainerWidget(container, parent);  // check-source: allow raw-owner (its Qt parent owns it)
}

QWidget* GwMakeDrawingAreaWidget(GwCore* area, QWidget* parent)
{
    auto* widget = new GwDrawingAreaWidget(area, parent);
    if (auto* scroller = qobject_cast<QScrollArea*>(parent))
        scroller->setWidget(widget);
    return widget;
}

void GwCore::keep_inside_scroller()
{
    if (m_eKind == GwKind::ScrolledContainer) {
        // A smaller or larger container changes the range of its area's position.
        for (GwCore* child : m_aChildren)
            if (child->m_eKind == GwKind::DrawingArea) {
                child->keep_inside_scroller();
                child->sync_widget_geometry();
            }
        return;
    }
    if (m_eKind != GwKind::DrawingArea || !m_pParent || m_pParent->m_eKind != GwKind::ScrolledContainer)
        return;
    const GwRectangle outer = m_pParent->rectangle();
    m_rect.x = clampOffset(m_rect.x, m_rect.width, outer.width);
    m_rect.y = clampOffset(m_rect.y, m_rect.height, outer.height);
}

void GwCore::sync_scrolled_geometry()
{
    QWidget* w = m_pWidget;
    auto* scroller = m_pParent ? dynamic_cast<GwScrolledContainerWidget*>(m_pParent->widget()) : nullptr;
    if (!w || !scroller)
        return;
    w->resize(std::max(0, m_rect.width), std::max(0, m_rect.height));
    scroller->m_bPushing = true;
    scroller->horizontalScrollBar()->setValue(-m_rect.x);
    scroller->verticalScrollBar()->setValue(-m_rect.y);
    scroller->m_bPushing = false;
}

bool GwCore::draw_bitmap(const GwBitmap& bitmap, int x, int y)
{
    if (!m_pPainter || bitmap.isEmpty())
        return false;
    m_pPainter->drawImage(x, y, bitmap.image());
    return true;
}

bool GwCore::draw_rectangle(int x0, int y0, int x1, int y1, GwPixel colour, int lineStyle, bool exclusiveOr)
{
    if (!m_pPainter)
        return false;
    m_pPainter->save();
    QPen pen(GwToQColor(colour));
    pen.setStyle(lineStyle == 2 ? Qt::DotLine : lineStyle == 1 ? Qt::DashLine : Qt::SolidLine);
    m_pPainter->setPen(pen);
    m_pPainter->setBrush(Qt::NoBrush);
    if (exclusiveOr)
        m_pPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_pPainter->drawRect(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1))));
    m_pPainter->restore();
    return true;
}

void GwCore::invalidate()
{
    if (m_pWidget)
        m_pWidget->update();
}

void GwCore::set_cross_cursor(bool cross)
{
    m_bCrossCursor = cross;
    if (m_pWidget)
        m_pWidget->setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
}
