// The widgets of trend containers and line shapes.
// check-source: allow raw-owner in this file (the widgets are made with their Qt parent, which owns them)

#include "kit/GwGraphWidgets.h"
#include "kit/GwQt.h"
#include "kit/GwShape.h"
#include "kit/GwTrend.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBandInset = 0.15;  // of a band's height kept free above and below a curve

class GwTrendWidget : public QWidget {
public:
    // The object is still being built when its widget is made: it is looked at as a container only
    // once it draws.
    GwTrendWidget(GwCore* core, QWidget* parent) : QWidget(parent), m_pObject(core) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        m_pCore = dynamic_cast<GwTrendContainer*>(m_pObject);
        const GwShapeBaseAxis* axis = m_pCore ? m_pCore->time_axis() : nullptr;
        if (!axis || axis->axis_max() <= axis->axis_min())
            return;
        for (int i = 0; i < m_pCore->child_count(); ++i)
            if (auto* grid = dynamic_cast<GwShapeGrid*>(m_pCore->nth_child(i)); grid && grid->is_visible())
                drawGrid(painter, *axis, *grid);
        for (int i = 0; i < m_pCore->child_count(); ++i)
            if (auto* plot = dynamic_cast<GwShapePlot*>(m_pCore->nth_child(i)); plot && plot->is_visible())
                drawPlot(painter, *axis, *plot);
        // The range being dragged for a zoom.
        if (m_pCore->drag_from() >= 0 && m_pCore->drag_to() != m_pCore->drag_from()) {
            const int from = std::min(m_pCore->drag_from(), m_pCore->drag_to());
            const int to = std::max(m_pCore->drag_from(), m_pCore->drag_to());
            painter.fillRect(QRect(from, 0, to - from, height()), QColor(0, 0, 255, 40));
        }
        if (m_pCore->cursor_on() && m_pCore->cursor_x() >= 0) {
            painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
            painter.drawLine(m_pCore->cursor_x(), 0, m_pCore->cursor_x(), height());
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (auto* trend = dynamic_cast<GwTrendContainer*>(m_pObject))
            trend->set_cursor_x(event->position().toPoint().x());
        QWidget::mouseMoveEvent(event);
    }

private:
    QRectF bandOf(const GwCore* band) const
    {
        if (!band)
            return QRectF(rect()).adjusted(4, 4, -4, -4);
        // The Y scroll bar moves the bands up when they reach below the graph.
        const GwRectangle r = band->rectangle();
        const double offset = m_pCore ? m_pCore->band_offset() : 0.0;
        return QRectF(r.x, r.y - offset, r.width, r.height);
    }

    void drawGrid(QPainter& painter, const GwShapeBaseAxis& axis, const GwShapeGrid& grid) const
    {
        const QRectF band = bandOf(&grid);
        painter.setPen(QPen(QColor(220, 220, 220), 1));
        if (grid.y_grid()) {
            painter.drawLine(band.topLeft(), band.topRight());
            painter.drawLine(band.bottomLeft(), band.bottomRight());
        }
        const double step = axis.tick_step();
        if (!grid.x_grid() || step <= 0)
            return;
        const double first = axis.tick_origin() + std::ceil((axis.axis_min() - axis.tick_origin()) / step) * step;
        // A zoomed-out axis would draw a wall of lines: at most one line every four pixels.
        if ((axis.axis_max() - axis.axis_min()) / step > band.width() / 4)
            return;
        for (double t = first; t <= axis.axis_max(); t += step) {
            const double x = axis.coordinate_of(t);
            painter.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
        }
    }

    void drawPlot(QPainter& painter, const GwShapeBaseAxis& axis, const GwShapePlot& plot) const
    {
        const GwMemoryTrendArchiv* archive = m_pCore->archive();
        if (!archive)
            return;
        const int xChannel = archive->channel_index(plot.channel(0));
        const int yChannel = archive->channel_index(plot.channel(1));
        if (xChannel < 0 || yChannel < 0)
            return;
        const QRectF band = bandOf(plot.band());
        const double top = band.top() + band.height() * kBandInset;
        const double height = band.height() * (1.0 - 2 * kBandInset);
        QPainterPath path;
        bool started = false;
        const double min = axis.axis_min();
        const double max = axis.axis_max();
        const int count = archive->record_count();
        for (int i = 0; i < count; ++i) {
            const double* r = archive->record(i);
            // The points just outside the range still join the curve to the edges.
            const double* next = i + 1 < count ? archive->record(i + 1) : nullptr;
            if (next && next[xChannel] < min)
                continue;
            const QPointF point(axis.coordinate_of(r[xChannel]),
                                top + (1.0 - std::clamp(r[yChannel], 0.0, 1.0)) * height);
            if (started)
                path.lineTo(point);
            else
                path.moveTo(point);
            started = true;
            if (r[xChannel] > max)
                break;
        }
        painter.save();
        painter.setClipRect(band.adjusted(0, -2, 0, 2));
        painter.setPen(
            QPen(plot.has_foreground() ? GwToQColor(plot.foreground()) : QColor(Qt::blue), plot.line_width()));
        painter.drawPath(path);
        painter.restore();
    }

    GwCore* m_pObject;
    GwTrendContainer* m_pCore = nullptr;  // while it draws
};

// A shape drawn over the chart in its object's colour; the pointer goes through to the chart.
class GwShapeOverlayWidget : public QWidget {
public:
    using Draw = void (*)(QPainter&, const QWidget&);

    GwShapeOverlayWidget(GwCore* core, QWidget* parent, QColor fallback, Qt::PenStyle style, Draw draw)
        : QWidget(parent), m_pCore(core), m_fallback(fallback), m_style(style), m_draw(draw)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_pCore->has_foreground() ? GwToQColor(m_pCore->foreground()) : m_fallback, 1, m_style));
        m_draw(painter, *this);
    }

private:
    GwCore* m_pCore;
    QColor m_fallback;
    Qt::PenStyle m_style;
    Draw m_draw;
};

// A line across the middle of its widget, along its longer side.
void drawMiddleLine(QPainter& painter, const QWidget& w)
{
    if (w.width() <= w.height())
        painter.drawLine(w.width() / 2, 0, w.width() / 2, w.height());
    else
        painter.drawLine(0, w.height() / 2, w.width(), w.height() / 2);
}

void drawOutline(QPainter& painter, const QWidget& w)
{
    painter.drawRect(w.rect().adjusted(0, 0, -1, -1));
}

class GwShapeGridWidget : public QWidget {
public:
    // The object is still being built when its widget is made: it is looked at as a grid only
    // once it draws.
    GwShapeGridWidget(GwCore* grid, QWidget* parent) : QWidget(parent), m_pObject(grid)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        m_pGrid = dynamic_cast<GwShapeGrid*>(m_pObject);
        if (!m_pGrid)
            return;
        QPainter painter(this);
        painter.setPen(QPen(m_pGrid->has_foreground() ? GwToQColor(m_pGrid->foreground()) : QColor(200, 200, 200),
                            m_pGrid->line_width(), m_pGrid->line_style() == 2 ? Qt::DotLine : Qt::SolidLine));
        double f = 0.0;
        if (const GwShapeBaseAxis* x = m_pGrid->axis(true); x && m_pGrid->x_grid())
            for (double v : x->tick_values())
                if (x->fraction_of(v, &f) && f >= 0.0 && f <= 1.0)
                    painter.drawLine(QPointF(f * width(), 0), QPointF(f * width(), height()));
        if (const GwShapeBaseAxis* y = m_pGrid->axis(false); y && m_pGrid->y_grid())
            for (double v : y->tick_values())
                if (y->fraction_of(v, &f) && f >= 0.0 && f <= 1.0)
                    painter.drawLine(QPointF(0, (1.0 - f) * height()), QPointF(width(), (1.0 - f) * height()));
    }

private:
    GwCore* m_pObject;
    GwShapeGrid* m_pGrid = nullptr;  // while it draws
};

}  // namespace

QWidget* GwMakeShapeGridWidget(GwCore* grid, QWidget* parent)
{
    return new GwShapeGridWidget(grid, parent);
}

QWidget* GwMakeShapeRectangleWidget(GwCore* rectangle, QWidget* parent)
{
    return new GwShapeOverlayWidget(rectangle, parent, QColor(Qt::black), Qt::DashLine, drawOutline);
}

QWidget* GwMakeTrendWidget(GwCore* graph, QWidget* parent)
{
    return new GwTrendWidget(graph, parent);
}

QWidget* GwMakeShapeLineWidget(GwCore* line, QWidget* parent)
{
    return new GwShapeOverlayWidget(line, parent, QColor(Qt::red), Qt::SolidLine, drawMiddleLine);
}
