#pragma once
// Shape charts: the axis with its ticks and its conversions between values and coordinates, the
// plots that draw channels of a trend archive, the grids behind them, and the shape area - a
// container whose line and text shapes lie over the other children (cursors, marks, captions) and
// which prints itself whole.

#include "kit/GwCore.h"

class GwPrinterDCEx;
class GwTrendContainer;

class GwShapeBaseAxis : public GwCore {
public:
    GwShapeBaseAxis(const GwString& id, GwCore* parent);

    void set_axis_min_value(double value);
    void set_axis_max_value(double value);
    double axis_min() const { return range_start(); }
    double axis_max() const { return range_end(); }
    // 1: values rise in the reading direction (left to right, bottom to top); 0 reverses the axis.
    void set_axis_min_to_max(int on) { set_min_to_max(on == 0); }
    // Ticks at origin + k x step inside the range (no ticks while the step is 0).
    void set_tick_origin(double origin);
    void set_tick_step_value(double step);
    double tick_origin() const { return m_dTickOrigin; }
    double tick_step() const { return m_dTickStep; }
    // Explicit tick values: when there are any, the axis marks and labels these instead of the
    // origin-and-step ticks, and a grid over the axis draws its lines there.
    void set_tick_values(const std::vector<double>& values);
    const std::vector<double>& tick_values() const { return m_aTickValues; }
    int tick_count() const { return static_cast<int>(m_aTickValues.size()); }
    // Where a value lies along the drawn axis, 0 at the left or bottom and 1 at the right or top
    // (the min-to-max flag reverses it); false for a range without extent.
    bool fraction_of(double value, double* fraction) const;
    // An autoscaled axis follows the data of the graph that draws over it.
    void set_autoscaling(int on) { m_bAutoscaling = on != 0; }
    bool autoscaling() const { return m_bAutoscaling; }
    // Tick labels as times of day (hh:mm:ss) instead of numbers.
    void set_time_labels(bool on);
    bool time_labels() const { return m_bTimeLabels; }

    // The graph whose drawing area the axis spans; conversions are in that graph's coordinates.
    void set_graph(GwTrendContainer* graph);
    // The value at a coordinate, and the coordinate of a value (the axis range over the graph's
    // drawing area; without a graph the axis's own width).
    double value_at(double coordinate) const;
    double coordinate_of(double value) const;

private:
    void extent(double* start, double* length) const;

    double m_dTickOrigin = 0.0;
    double m_dTickStep = 0.0;
    std::vector<double> m_aTickValues;
    bool m_bAutoscaling = false;
    bool m_bTimeLabels = false;
    GwTrendContainer* m_pGraph = nullptr;
    std::weak_ptr<bool> m_pGraphAlive;
};

// A plot of a trend container: channel 0 gives x, channel 1 y (0..1 over its grid's band).
class GwShapePlot : public GwCore {
public:
    GwShapePlot(const GwString& id, GwCore* parent);

    void define_channel(int index, const GwString& name);
    GwString channel(int index) const;
    void set_line_width(double width);
    double line_width() const { return m_dLineWidth; }
    // The grid whose rectangle is the plot's band (resource "grid"); the whole area when none.
    GwCore* band() const;
    // A plot of a graph area draws samples over its axes (resources "xaxis", "yaxis"): the last
    // buffer-size samples of the array are kept (GwCore::set_buffer_size); a count of 0 or less
    // gives the plot no samples.
    void set_samples(const GwPlotSample* samples, int count);

private:
    std::vector<GwString> m_aChannels;
    double m_dLineWidth = 1.0;
};

// Grid lines of a band of a graph: vertical lines at the time axis's ticks (x grid) and the
// band's top and bottom lines (y grid). A grid made in a shape area draws itself over the area's
// rectangle it is given, at the tick values of its X and Y axes.
class GwShapeGrid : public GwCore {
public:
    GwShapeGrid(const GwString& id, GwCore* parent);
    // Made at run time in a shape area: its rectangle and the names of its axes, children of the
    // area; it is hidden until shown.
    GwShapeGrid(const GwString& id, GwCore* parent, const GwRectangle& rect, const GwString& xAxis,
                const GwString& yAxis);

    void set_x_grid(bool on);
    void set_y_grid(bool on);
    bool x_grid() const { return m_bX; }
    bool y_grid() const { return m_bY; }
    // The band's width and height in the graph's coordinates.
    void set_dimension(double width, double height);

    // Line width and style (2: dotted) of the lines a grid in a shape area draws.
    void set_line(double width, int style);
    double line_width() const { return m_dLineWidth; }
    int line_style() const { return m_nLineStyle; }
    GwShapeBaseAxis* axis(bool x) const;

private:
    bool m_bX = false;
    bool m_bY = false;
    GwString m_sXAxis;
    GwString m_sYAxis;
    double m_dLineWidth = 1.0;
    int m_nLineStyle = 0;
};

// A rectangle outline over a shape area (the rubber band of a zoom). It is kept normalised: its
// corners may be given in any order.
class GwShapeBaseRectangle : public GwCore {
public:
    GwShapeBaseRectangle(const GwString& id, GwCore* parent);
    void set_corners(int x0, int y0, int x1, int y1);
};

class GwShapeContainer : public GwCore {
public:
    GwShapeContainer(const GwString& id, GwCore* parent);

    // New shapes on top of the other children, in the area's coordinates (x, y, width, height).
    GwCore* create_text(const GwString& name, const GwRectangle& rect, const GwString& text = {});
    GwCore* create_line(const GwString& name, const GwRectangle& rect);
    // The part of the area that shows values: the rectangle of its first graph area, in the area's
    // coordinates; (0, 0, 10, 10) while the area holds no graph or has no size yet.
    GwRectangle visible_rectangle() const;
    // Prints the area whole onto the page being drawn: its picture across the page's width, its
    // visible text shapes as texts at their places (so a reader of the page finds them). The
    // rectangle is the part of the area to print, in its coordinates.
    bool print(GwPrinterDCEx& dc, const GwRectangle& rect);
};

// Builds the kit object of a kind: the shape and trend kinds get their own classes.
GwCore* GwCreateObject(GwKind kind, const GwString& id, GwCore* parent);
