// Graph areas, plots and axes: the objects' data and the widgets that draw them.
// check-source: allow raw-owner in this file (the widgets are made with their Qt parent, which owns them)

#include "kit/GwCore.h"
#include "kit/GwGraphWidgets.h"
#include "kit/GwQt.h"
#include "kit/GwShape.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGraphMargin = 4;  // pixels kept free around the drawing

QString axisText(double v)
{
    return QString::number(v, 'g', 4);
}

// Where a value lies between the range's ends, 0 at the drawn start and 1 at the drawn end; false
// for a range without extent.
bool axisFraction(const GwCore* axis, double low, double high, double v, double* fraction)
{
    if (high == low)
        return false;
    const double f = (v - low) / (high - low);
    *fraction = axis && axis->min_to_max() ? 1.0 - f : f;
    return true;
}

class GwGraphWidget : public QWidget {
public:
    GwGraphWidget(GwCore* core, QWidget* parent) : QWidget(parent), m_pCore(core) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_pCore->has_foreground() ? QColor(Qt::white) : palette().base().color());
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // A graph under a shape area's axes draws edge to edge (resource "margin" 0).
        const GwString margin = m_pCore->resource("margin");
        const int m = margin.isEmpty() ? kGraphMargin : std::max(0, margin.toInt());
        const QRectF area = QRectF(rect()).adjusted(m, m, -m, -m);
        for (int i = 0; i < m_pCore->child_count(); ++i)
            if (GwCore* plot = m_pCore->nth_child(i); plot->is_a(GwKind::Plot) && plot->is_visible())
                drawPlot(painter, plot, area);
    }

private:
    static void drawPlot(QPainter& painter, GwCore* plot, const QRectF& area)
    {
        const GwCore* xAxis = plot->x_axis();
        const GwCore* yAxis = plot->y_axis();
        const GwCore::PlotRanges& r = plot->plot_ranges();
        QPainterPath path;
        bool first = true;
        for (const GwPlotSample& s : plot->plot_data()) {
            double fx = 0, fy = 0;
            if (!axisFraction(xAxis, r.x0, r.x1, s.x, &fx) || !axisFraction(yAxis, r.y0, r.y1, s.y, &fy))
                return;
            const QPointF point(area.left() + fx * area.width(), area.bottom() - fy * area.height());
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        painter.setPen(QPen(plot->has_foreground() ? GwToQColor(plot->foreground()) : QColor(Qt::blue), 1.5));
        painter.drawPath(path);
    }

    GwCore* m_pCore;
};

constexpr int kLabelHeight = 14;  // a tick label of a vertical axis

// A label's start kept so that the label lies between first and last (its start at last).
double inside(double start, double first, double last)
{
    return std::max(first, std::min(start, last));
}

class GwAxisWidget : public QWidget {
public:
    GwAxisWidget(GwCore* core, QWidget* parent) : QWidget(parent), m_pCore(core) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().text().color());
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (auto* axis = dynamic_cast<const GwShapeBaseAxis*>(m_pCore); axis && axis->tick_count() > 0) {
            drawTickValues(painter, *axis, r);
            return;
        }
        if (auto* axis = dynamic_cast<const GwShapeBaseAxis*>(m_pCore);
            axis && axis->tick_step() > 0 && r.width() >= r.height()) {
            drawTicks(painter, *axis, r);
            return;
        }
        QString start = axisText(m_pCore->range_start());
        QString end = axisText(m_pCore->range_end());
        if (m_pCore->min_to_max())
            std::swap(start, end);
        if (r.width() >= r.height()) {
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawText(r.adjusted(kGraphMargin, 2, -kGraphMargin, 0), Qt::AlignLeft | Qt::AlignTop, start);
            painter.drawText(r.adjusted(kGraphMargin, 2, -kGraphMargin, 0), Qt::AlignRight | Qt::AlignTop, end);
        } else {
            painter.drawLine(r.topRight(), r.bottomRight());
            painter.drawText(r.adjusted(0, kGraphMargin, -3, -kGraphMargin), Qt::AlignRight | Qt::AlignBottom, start);
            painter.drawText(r.adjusted(0, kGraphMargin, -3, -kGraphMargin), Qt::AlignRight | Qt::AlignTop, end);
        }
    }

private:
    // Explicit ticks, each with its value; labels that would crowd the previous one are left out.
    static void drawTickValues(QPainter& painter, const GwShapeBaseAxis& axis, const QRect& r)
    {
        const bool horizontal = r.width() >= r.height();
        const int labelSpace = horizontal ? painter.fontMetrics().horizontalAdvance(QStringLiteral("-0000")) : 14;
        if (horizontal)
            painter.drawLine(r.topLeft(), r.topRight());
        else
            painter.drawLine(r.topRight(), r.bottomRight());
        double lastLabel = -1e9;
        double f = 0.0;
        for (double v : axis.tick_values()) {
            if (!axis.fraction_of(v, &f) || f < 0.0 || f > 1.0)
                continue;
            const double at = horizontal ? r.left() + f * r.width() : r.bottom() - f * r.height();
            if (horizontal)
                painter.drawLine(QPointF(at, r.top()), QPointF(at, r.top() + 4));
            else
                painter.drawLine(QPointF(r.right() - 4, at), QPointF(r.right(), at));
            if (std::abs(at - lastLabel) < labelSpace)
                continue;
            lastLabel = at;
            // The labels at the ends stay whole: moved inside the axis rather than cut by its edge.
            if (horizontal)
                painter.drawText(QRectF(inside(at - labelSpace / 2.0, r.left(), r.right() + 1 - labelSpace),
                                        r.top() + 5, labelSpace, r.height() - 5),
                                 Qt::AlignHCenter | Qt::AlignTop, axisText(v));
            else
                painter.drawText(QRectF(r.left(),
                                        inside(at - kLabelHeight / 2.0, r.top(), r.bottom() + 1 - kLabelHeight),
                                        r.width() - 6, kLabelHeight),
                                 Qt::AlignRight | Qt::AlignVCenter, axisText(v));
        }
    }

    // Ticks along a horizontal axis, each with its value (a time of day on a time axis). The labels
    // are thinned so that they do not overlap.
    void drawTicks(QPainter& painter, const GwShapeBaseAxis& axis, const QRect& r) const
    {
        painter.drawLine(r.topLeft(), r.topRight());
        const double step = axis.tick_step();
        const double span = axis.axis_max() - axis.axis_min();
        if (span <= 0)
            return;
        const int labelWidth = painter.fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 8;
        const double pixelsPerStep = r.width() * step / span;
        if (pixelsPerStep < 2)
            return;
        const int every = std::max(1, static_cast<int>(std::ceil(labelWidth / pixelsPerStep)));
        const double k0 = std::ceil((axis.axis_min() - axis.tick_origin()) / step);
        for (double k = k0;; k += 1) {
            const double t = axis.tick_origin() + k * step;
            if (t > axis.axis_max())
                break;
            const double x = r.left() + (t - axis.axis_min()) / span * r.width();
            painter.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + 4));
            if (static_cast<long long>(k) % every != 0)
                continue;
            const GwVTime time(t);
            const QString text = axis.time_labels()
                ? QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second())
                : axisText(t);
            painter.drawText(QRectF(inside(x - labelWidth / 2.0, r.left(), r.right() + 1 - labelWidth), r.top() + 5,
                                    labelWidth, r.height() - 5),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }

    GwCore* m_pCore;
};

}  // namespace

QWidget* GwMakeGraphWidget(GwCore* graph, QWidget* parent)
{
    return new GwGraphWidget(graph, parent);
}

QWidget* GwMakeAxisWidget(GwCore* axis, QWidget* parent)
{
    return new GwAxisWidget(axis, parent);
}

GwCore* GwCore::plot_axis(const char* resourceName)
{
    const GwString name = resource(resourceName);
    if (!is_a(GwKind::Plot) || name.isEmpty())
        return nullptr;
    // The axes stand beside the graph area, so they are looked for among its parent's children.
    GwCore* graph = parent();
    GwCore* around = graph && graph->parent() ? graph->parent() : graph;
    GwCore* axis = around ? around->child(name) : nullptr;
    return axis && axis->is_a(GwKind::Axis) ? axis : nullptr;
}

GwCore* GwCore::x_axis()
{
    return plot_axis("xaxis");
}

GwCore* GwCore::y_axis()
{
    return plot_axis("yaxis");
}

void GwCore::set_plot_data(const std::vector<GwPlotSample>& samples)
{
    const size_t bound = m_nBufferSize > 0 ? static_cast<size_t>(m_nBufferSize) : samples.size();
    const size_t skipped = samples.size() > bound ? samples.size() - bound : 0;
    m_aSamples.assign(samples.begin() + static_cast<std::ptrdiff_t>(skipped), samples.end());
    if (const GwCore* axis = x_axis()) {
        m_plotRanges.x0 = axis->range_start();
        m_plotRanges.x1 = axis->range_end();
    }
    if (const GwCore* axis = y_axis()) {
        m_plotRanges.y0 = axis->range_start();
        m_plotRanges.y1 = axis->range_end();
    }
    repaint_graph();
}

void GwCore::set_buffer_size(int samples)
{
    m_nBufferSize = std::max(0, samples);
    if (m_nBufferSize > 0 && m_aSamples.size() > static_cast<size_t>(m_nBufferSize))
        m_aSamples.erase(m_aSamples.begin(), m_aSamples.end() - m_nBufferSize);
    repaint_graph();
}

void GwCore::set_min_to_max(bool on)
{
    m_bMinToMax = on;
    repaint_graph();
}

void GwCore::repaint_graph()
{
    // An axis change redraws the whole neighbourhood: the axis itself and the curves using it.
    if (m_pWidget)
        m_pWidget->update();
    GwCore* around = m_pParent;
    if (is_a(GwKind::Axis) && around) {
        around->walk_through_children([](GwCore* c) {
            if (c->is_a(GwKind::Graph) && c->widget())
                c->widget()->update();
        });
    } else if (is_a(GwKind::Plot) && around && around->widget()) {
        around->widget()->update();
    }
}
