// check-source: allow raw-owner in this file (kit objects are made with their parent, which owns them)
#include "kit/GwShape.h"

#include "kit/GwBitmap.h"
#include "kit/GwPrinterDCEx.h"
#include "kit/GwTrend.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

// ---- axis

GwShapeBaseAxis::GwShapeBaseAxis(const GwString& id, GwCore* parent) : GwCore(GwKind::Axis, id, parent)
{
}

void GwShapeBaseAxis::set_axis_min_value(double value)
{
    // Only the start changes; the current end is passed through unchanged.
    set_range(value, range_end());
}

void GwShapeBaseAxis::set_axis_max_value(double value)
{
    set_range(range_start(), value);
}

void GwShapeBaseAxis::set_tick_origin(double origin)
{
    m_dTickOrigin = origin;
    repaint_graph();
}

void GwShapeBaseAxis::set_tick_step_value(double step)
{
    // A negative step becomes 0, which means no origin-and-step ticks.
    m_dTickStep = std::max(0.0, step);
    repaint_graph();
}

void GwShapeBaseAxis::set_tick_values(const std::vector<double>& values)
{
    m_aTickValues = values;
    repaint_graph();
    // A grid of the same area draws its lines at the new ticks.
    if (GwCore* around = parent())
        around->walk_through_children([](GwCore* c) {
            if (c->is_a(GwKind::Grid) && c->widget())
                c->widget()->update();
        });
}

bool GwShapeBaseAxis::fraction_of(double value, double* fraction) const
{
    // The fraction is 0 at the minimum and 1 at the maximum, and is not clamped. Example: range
    // 0..200 and value 50 give 0.25, or 0.75 when reversed. *fraction is left untouched when the
    // span is 0.
    const double span = axis_max() - axis_min();
    if (span == 0.0)
        return false;
    const double f = (value - axis_min()) / span;
    *fraction = min_to_max() ? 1.0 - f : f;
    return true;
}

void GwShapeBaseAxis::set_time_labels(bool on)
{
    m_bTimeLabels = on;
    repaint_graph();
}

void GwShapeBaseAxis::set_graph(GwTrendContainer* graph)
{
    m_pGraph = graph;
    // The weak token lets extent detect a graph that has gone away; a null graph clears both
    // fields.
    m_pGraphAlive = graph ? graph->alive_token() : std::weak_ptr<bool>();
}

void GwShapeBaseAxis::extent(double* start, double* length) const
{
    // The graph is used only while its token still locks and holds true. Otherwise the axis uses
    // its own width from 0, at least 1, so value_at never divides by zero.
    if (auto alive = m_pGraphAlive.lock(); alive && *alive && m_pGraph) {
        m_pGraph->plot_extent(start, length);
        return;
    }
    int w = 0;
    int h = 0;
    dimension(&w, &h);
    *start = 0.0;
    *length = std::max(1, w);
}

double GwShapeBaseAxis::value_at(double coordinate) const
{
    double start = 0.0;
    double length = 1.0;
    extent(&start, &length);
    // This is the inverse of coordinate_of. Example: start 10, length 100, range 0..50 and
    // coordinate 60 give f 0.5 and value 25; with min_to_max f is flipped before mapping.
    double f = (coordinate - start) / length;
    if (min_to_max())
        f = 1.0 - f;
    return axis_min() + f * (axis_max() - axis_min());
}

double GwShapeBaseAxis::coordinate_of(double value) const
{
    double start = 0.0;
    double length = 1.0;
    extent(&start, &length);
    const double span = axis_max() - axis_min();
    // With a zero span, every value maps to start, or to start + length when reversed.
    double f = span != 0.0 ? (value - axis_min()) / span : 0.0;
    if (min_to_max())
        f = 1.0 - f;
    return start + f * length;
}

// ---- plot and grid

GwShapePlot::GwShapePlot(const GwString& id, GwCore* parent) : GwCore(GwKind::Plot, id, parent)
{
}

void GwShapePlot::define_channel(int index, const GwString& name)
{
    // Indices outside 0..MaxChannels-1 are ignored. Gaps fill with empty names: define_channel(3,
    // ...) on an empty list gives four entries, 0 to 2 empty.
    if (index < 0 || index >= GwSourceTargetMapping::MaxChannels)
        return;
    if (m_aChannels.size() <= static_cast<size_t>(index))
        m_aChannels.resize(static_cast<size_t>(index) + 1);
    m_aChannels[static_cast<size_t>(index)] = name;
    repaint_graph();
}

GwString GwShapePlot::channel(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_aChannels.size() ? m_aChannels[static_cast<size_t>(index)]
                                                                         : GwString();
}

void GwShapePlot::set_line_width(double width)
{
    m_dLineWidth = std::max(0.0, width);
    repaint_graph();
}

GwCore* GwShapePlot::band() const
{
    // The resource "grid" names a sibling under the plot's parent. The result is null when that
    // name is empty or missing, or names something that is not a grid.
    const GwString name = resource("grid");
    GwCore* graph = parent();
    GwCore* grid = graph && !name.isEmpty() ? graph->child(name) : nullptr;
    return grid && grid->is_a(GwKind::Grid) ? grid : nullptr;
}

void GwShapePlot::set_samples(const GwPlotSample* samples, int count)
{
    // A null array or a count of 0 or less clears the plot's data; otherwise the samples are
    // copied.
    if (!samples || count <= 0) {
        set_plot_data({});
        return;
    }
    set_plot_data(std::vector<GwPlotSample>(samples, samples + count));
}

GwShapeGrid::GwShapeGrid(const GwString& id, GwCore* parent) : GwCore(GwKind::Grid, id, parent)
{
}

GwShapeGrid::GwShapeGrid(const GwString& id, GwCore* parent, const GwRectangle& rect, const GwString& xAxis,
                         const GwString& yAxis)
    : GwCore(GwKind::Grid, id, parent), m_sXAxis(xAxis), m_sYAxis(yAxis)
{
    set_rectangle(rect);
    hide();
}

void GwShapeGrid::set_line(double width, int style)
{
    // A negative width becomes 0.
    m_dLineWidth = std::max(0.0, width);
    m_nLineStyle = style;
    repaint_graph();
}

GwShapeBaseAxis* GwShapeGrid::axis(bool x) const
{
    const GwString& name = x ? m_sXAxis : m_sYAxis;
    GwCore* around = parent();
    // dynamic_cast gives null when the named sibling is not an axis.
    return around && !name.isEmpty() ? dynamic_cast<GwShapeBaseAxis*>(around->child(name)) : nullptr;
}

void GwShapeGrid::set_x_grid(bool on)
{
    m_bX = on;
    repaint_graph();
}

void GwShapeGrid::set_y_grid(bool on)
{
    m_bY = on;
    repaint_graph();
}

void GwShapeGrid::set_dimension(double width, double height)
{
    // The doubles are truncated toward zero, so 99.9 becomes 99.
    resize(static_cast<int>(width), static_cast<int>(height));
    repaint_graph();
}

GwShapeBaseRectangle::GwShapeBaseRectangle(const GwString& id, GwCore* parent)
    : GwCore(GwKind::ShapeRectangle, id, parent)
{
}

void GwShapeBaseRectangle::set_corners(int x0, int y0, int x1, int y1)
{
    // Corners (10, 20) and (4, 8) give x 4, y 8, width 6, height 12.
    set_rectangle({std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
}

// ---- shape area

GwShapeContainer::GwShapeContainer(const GwString& id, GwCore* parent) : GwCore(GwKind::ShapeArea, id, parent)
{
}

GwCore* GwShapeContainer::create_text(const GwString& name, const GwRectangle& rect, const GwString& text)
{
    // Shapes start hidden, and the caller shows them.
    GwCore* shape = GwCreateObject(GwKind::ShapeText, name, this);
    shape->set_rectangle(rect);
    shape->set_text(text);
    shape->hide();
    return shape;
}

GwCore* GwShapeContainer::create_line(const GwString& name, const GwRectangle& rect)
{
    GwCore* shape = GwCreateObject(GwKind::ShapeLine, name, this);
    shape->set_rectangle(rect);
    shape->hide();
    return shape;
}

GwRectangle GwShapeContainer::visible_rectangle() const
{
    // Only exact Graph children count; the first one with a positive width and height wins.
    for (int i = 0; i < child_count(); ++i)
        if (const GwCore* c = nth_child(i); c->is_exactly(GwKind::Graph)) {
            const GwRectangle r = c->rectangle();
            if (r.width > 0 && r.height > 0)
                return r;
        }
    return {0, 0, 10, 10};
}

bool GwShapeContainer::print(GwPrinterDCEx& dc, const GwRectangle& rect)
{
    // A width of at least 1 keeps the pageHeight division and the world rectangle from collapsing.
    const int width = std::max(1, rect.width);
    // The area's picture across the page's width; its texts are printed as texts instead, so the
    // picture is taken with them hidden.
    std::vector<GwCore*> texts;
    walk_through_children([&texts](GwCore* c) {
        if (c->is_a(GwKind::ShapeText) && c->is_visible())
            texts.push_back(c);
    });
    if (QWidget* w = widget()) {
        for (GwCore* t : texts)
            if (t->widget())
                t->widget()->hide();
        const QImage picture = w->grab(QRect(rect.x, rect.y, rect.width, rect.height)).toImage();
        // Only texts collected as visible are shown again, so texts that were hidden stay hidden.
        for (GwCore* t : texts)
            if (t->widget())
                t->widget()->show();
        const int pageWidth = dc.width_resolution();
        // This keeps the proportions: a 400x300 rectangle on a page 4000 wide gives a height of
        // 3000.
        const int pageHeight = pageWidth * std::max(1, rect.height) / width;
        if (!picture.isNull())
            dc.draw_bitmap(0, 0, GwBitmap(GwBitmapHandle(picture), 1, "").scaled(pageWidth, pageHeight));
    }
    // World units are the area's own, keeping its proportions on the page.
    const double pageRatio = static_cast<double>(dc.height_resolution()) / std::max(1, dc.width_resolution());
    // With width 400 and a 4000x6000 page, the ratio is 1.5 and the world spans 400 by 600 units.
    // Text positions in area coordinates then land in step with the picture.
    dc.set_world(rect.x, rect.y, rect.x + width, rect.y + width * pageRatio);
    dc.set_alignment(GwALIGN_LEFT);
    for (GwCore* t : texts) {
        const GwRectangle r = t->rectangle();
        dc.text_out(r.x, r.y, t->text());
    }
    return true;
}

// ---- factory

GwCore* GwCreateObject(GwKind kind, const GwString& id, GwCore* parent)
{
    // Kinds not listed here become a plain GwCore.
    switch (kind) {
    case GwKind::TrendContainer:
        return new GwTrendContainer(id, parent);
    case GwKind::Axis:
        return new GwShapeBaseAxis(id, parent);
    case GwKind::Plot:
        return new GwShapePlot(id, parent);
    case GwKind::Grid:
        return new GwShapeGrid(id, parent);
    case GwKind::ShapeArea:
        return new GwShapeContainer(id, parent);
    case GwKind::ShapeRectangle:
        return new GwShapeBaseRectangle(id, parent);
    default:
        return new GwCore(kind, id, parent);
    }
}
