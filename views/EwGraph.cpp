/*
 * Draws a parameter's value, a list of blank-separated numbers, as a curve in the widget's plot
 * child, spacing the samples evenly over the X range. The constructor takes the starting ranges
 * from the plot's axes and lets the widget's Y start and end fields override the Y range, which
 * then stays fixed. Each set_value rereads the X range from its fields, draws the samples in
 * undivided units, rescales both axes by the divisors of the unit in force and sets the unit
 * label. value() gives back the last text passed in, not anything read from the plot.
 */
#include "views/EwGraph.h"

#include "core/InitMgr.h"
#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "views/ViewConstants.h"

#include <vector>

EwGraph::EwGraph(GwCore* widget, GwCore* xStartField, GwCore* xEndField, double metricX, double metricY,
                 double inchX, double inchY, const GwString& metricUnit, const GwString& inchUnit, int kind,
                 bool xMinToMax, bool yMinToMax)
    : EwCtrlVw(widget),
      m_pcoXStart(xStartField),
      m_pcoXEnd(xEndField),
      m_divisors{metricX, metricY, inchX, inchY},
      m_sMetricUnit(metricUnit),
      m_sInchUnit(inchUnit),
      m_nKind(kind),
      m_bXMinToMax(xMinToMax),
      m_bYMinToMax(yMinToMax)
{
    // Without a plot child all four ranges stay at 0.
    GwCore* plot = Plot();
    if (!plot)
        return;
    if (const GwCore* xAxis = plot->x_axis()) {
        m_dXMin = xAxis->range_start();
        m_dXMax = xAxis->range_end();
    }
    // Without fields of its own the Y range is the one the axis was drawn with.
    if (const GwCore* yAxis = plot->y_axis()) {
        m_dYMin = yAxis->range_start();
        m_dYMax = yAxis->range_end();
    }
    // Only the constructor reads the Y fields, so the Y range is fixed for the view's lifetime;
    // the X range is reread on every set_value.
    m_dYMin = FieldNumber(widget->frame_child(views::kCurveYStartField), m_dYMin);
    m_dYMax = FieldNumber(widget->frame_child(views::kCurveYEndField), m_dYMax);
}

GwCore* EwGraph::Plot() const
{
    GwCore* widget = control();
    return widget ? widget->child(views::kCurvePlot) : nullptr;
}

double EwGraph::FieldNumber(GwCore* field, double fallback)
{
    return field ? field->text().toDouble() : fallback;
}

bool EwGraph::set_value(const GwString& v)
{
    if (!control())
        return false;
    // Kept before any drawing, so value() returns it even when no plot child exists; that case
    // still counts as success.
    m_sLastValue = v;
    GwCore* plot = Plot();
    if (!plot)
        return true;
    GwCore* xAxis = plot->x_axis();
    GwCore* yAxis = plot->y_axis();
    // A missing start or end field keeps the previous X bound.
    m_dXMin = FieldNumber(m_pcoXStart, m_dXMin);
    m_dXMax = FieldNumber(m_pcoXEnd, m_dXMax);
    if (xAxis) {
        // The axes take the undivided ranges before the data goes in, so the samples are placed in
        // raw units.
        xAxis->set_range(m_dXMin, m_dXMax);
        xAxis->set_min_to_max(m_bXMinToMax);
    }
    if (yAxis) {
        yAxis->set_range(m_dYMin, m_dYMax);
        yAxis->set_min_to_max(m_bYMinToMax);
    }

    // Example: a value with three fields and an X range of 0..100 gives a step of 50, so the
    // samples fall at x = 0, 50 and 100.
    const int count = v.fieldCount(" ");
    plot->set_buffer_size(views::kCurveBufferSize);
    std::vector<GwPlotSample> samples(static_cast<size_t>(count));
    // A single sample stands at the start of the range.
    const double step = count > 1 ? (m_dXMax - m_dXMin) / (count - 1) : 0.0;
    // Each sample's y is its field converted by Hex2IntNumber.
    for (int i = 0; i < count; ++i) {
        GwPlotSample& sample = samples[static_cast<size_t>(i)];
        sample.x = m_dXMin + i * step;
        sample.y = Hex2IntNumber(v.field(i, " "));
    }
    plot->set_plot_data(samples);

    // The unit is looked up on every call; any unit other than metric uses the inch divisors.
    const bool metric = gb_InitMgr->get_unit() == views::kMetricUnit;
    const double xDivisor = metric ? m_divisors.metricX : m_divisors.inchX;
    const double yDivisor = metric ? m_divisors.metricY : m_divisors.inchY;
    // The curve keeps the undivided ranges it was drawn with; only the axes show the unit.
    if (xAxis && xDivisor != 0.0)
        xAxis->set_range(m_dXMin / xDivisor, m_dXMax / xDivisor);
    // A zero divisor leaves that axis on its raw range. Example: X 0..100 with a metric X divisor
    // of 10 shows an axis of 0..10.
    if (yAxis && yDivisor != 0.0)
        yAxis->set_range(m_dYMin / yDivisor, m_dYMax / yDivisor);
    // The label named after the control view's id plus the unit suffix is looked up in the
    // widget's frame; without it, the unit simply goes unshown.
    if (GwCore* label = control()->frame_child(id() + views::kUnitLabelSuffix))
        label->set_text(metric ? m_sMetricUnit : m_sInchUnit);
    return true;
}
