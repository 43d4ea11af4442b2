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

private:
    std::vector<GwString> m_aChannels;
    double m_dLineWidth = 1.0;
};

// Grid lines of a band of a graph: vertical lines at the time axis's ticks (x grid) and the
// band's top and bottom lines (y grid).
class GwShapeGrid : public GwCore {
public:
    GwShapeGrid(const GwString& id, GwCore* parent);

    void set_x_grid(bool on);
    void set_y_grid(bool on);
    bool x_grid() const { return m_bX; }
    bool y_grid() const { return m_bY; }
    // The band's width and height in the graph's coordinates.
    void set_dimension(double width, double height);

private:
    bool m_bX = false;
    bool m_bY = false;
};

class GwShapeContainer : public GwCore {
public:
    GwShapeContainer(const GwString& id, GwCore* parent);

    // New shapes on top of the other children, in the area's coordinates (x, y, width, height).
    GwCore* create_text(const GwString& name, const GwRectangle& rect, const GwString& text = {});
    GwCore* create_line(const GwString& name, const GwRectangle& rect);
    // Prints the area whole onto the page being drawn: its picture across the page's width, its
    // visible text shapes as texts at their places (so a reader of the page finds them). The
    // rectangle is the part of the area to print, in its coordinates.
    bool print(GwPrinterDCEx& dc, const GwRectangle& rect);
};

// Builds the kit object of a kind: the shape and trend kinds get their own classes.
GwCore* GwCreateObject(GwKind kind, const GwString& id, GwCore* parent);
