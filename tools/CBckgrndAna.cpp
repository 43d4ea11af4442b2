// check-source: allow raw-owner in this file (the grid is a kit object made with its area, deleted here)
#include "tools/CBckgrndAna.h"

#include "core/ErrorHandler.h"
#include "core/TextFunctions.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwCore.h"
#include "kit/GwEvent.h"
#include "kit/GwShape.h"
#include "tools/BackgroundAnalysisConstants.h"
#include "views/ViewCallbacks.h"

#include <algorithm>

using namespace tools::background;

namespace {

// A tick that arrives while another one still waits for the device (the waits pump GUI events)
// is skipped; shared by every background analysis window.
bool g_bTickWaiting = false;

// The number in the characters first..last of the text; a range outside it reads as 0.
int numberAt(const GwString& text, int first, int last)
{
    // subString includes both ends: numberAt("x0012y", 1, 4) reads "0012" and gives 12.
    return text.subString(first, last).toInt();
}

// The reply without the command text, and for head B from the character that starts its block.
GwString restOf(const GwString& reply, const GwString& command, bool headB, char mark, int before)
{
    // Drops the command prefix: for "2PR_DIAGN" (9 characters) the rest starts at character 9 of
    // the reply.
    GwString rest = reply.subString(command.length(), reply.length() - 1);
    if (headB) {
        const int at = rest.find(mark);
        // Head B's rest starts before characters ahead of the mark; for example, a mark at 25 with
        // before 10 gives a rest from 15. Without a mark the rest is empty.
        rest = at < 0 ? GwString() : rest.subString(at - before, rest.length() - 1);
    }
    return rest;
}

}  // namespace

// ---- the window

CBckgrndAna::CBckgrndAna(const char* dialogName, GwCore* parent, CDevRepoIf* device)
    : GwView(dialogName, parent, nullptr, nullptr),
      m_sProfileCmd(kProfile),
      m_sPointCmd(kPointsAutofocus),
      m_sBackgroundCmd(kBackgroundAutofocus),
      m_pcoDevIf(device)
{
    // The default range is set before any curve is drawn. Each child lookup below may yield null,
    // and the later uses check for that.
    SetDefaultRange(kRangeX, kRangeY);
    m_pcoGraphArea = dynamic_cast<GwShapeContainer*>(child(kGraphArea));
    m_pcoGraph = child(kGraph);
    m_pcoXAxis = dynamic_cast<GwShapeBaseAxis*>(child(kXAxis));
    m_pcoYAxis = dynamic_cast<GwShapeBaseAxis*>(child(kYAxis));
    m_pcoBand = dynamic_cast<GwShapeBaseRectangle*>(child(kBand));
    if (m_pcoBand)
        m_pcoBand->hide();
    // The kit keeps the dialog between windows: each window starts with empty curves, in autofocus.
    if (m_pcoGraph)
        m_pcoGraph->walk_through_children([](GwCore* c) {
            if (auto* plot = dynamic_cast<GwShapePlot*>(c))
                plot->set_samples(nullptr, 0);
        });
    if (GwCore* autofocus = child(kAutofocus))
        autofocus->set_value(1);
    SetCurrentToDefault();
    SetAxisRanges();
    if (m_pcoGraphArea) {
        // The grid is created here, spans the area's visible rectangle, is tied to both axes, and
        // is deleted in the destructor.
        m_pcoGrid = new GwShapeGrid(kGrid, m_pcoGraphArea, m_pcoGraphArea->visible_rectangle(), kXAxis, kYAxis);
        m_pcoGrid->set_x_grid(true);
        m_pcoGrid->set_y_grid(true);
        m_pcoGrid->set_line(1.0, 2);
        // The band lies over the grid.
        if (m_pcoBand && m_pcoBand->widget())
            m_pcoBand->widget()->raise();
        m_pcoGrid->show();
    }
}

CBckgrndAna::~CBckgrndAna()
{
    // Stopping the timer first keeps any further tick from reaching this object.
    if (GwCore* dlg = dialog())
        dlg->stop_timer();
    delete m_pcoGrid;
}

void CBckgrndAna::SetDefaultRange(double xMax, double yMax)
{
    // X is symmetric around zero and Y starts at zero: with kRangeX and kRangeY that gives X
    // -35..35 and Y 0..2600.
    m_dDefXMin = -xMax;
    m_dDefXMax = xMax;
    m_dDefYMin = 0.0;
    m_dDefYMax = yMax;
}

void CBckgrndAna::SetCurrentToDefault()
{
    m_dXMin = m_dDefXMin;
    m_dXMax = m_dDefXMax;
    m_dYMin = m_dDefYMin;
    m_dYMax = m_dDefYMax;
}

void CBckgrndAna::CurrentRange(double* xMin, double* xMax, double* yMin, double* yMax) const
{
    *xMin = m_dXMin;
    *xMax = m_dXMax;
    *yMin = m_dYMin;
    *yMax = m_dYMax;
}

GwShapePlot* CBckgrndAna::Curve(const char* name) const
{
    // Null when the child is missing or is not a plot.
    return dynamic_cast<GwShapePlot*>(child(name));
}

void CBckgrndAna::SetAxisRanges()
{
    // Min-to-max off: the X axis has its maximum at the left, the Y axis its minimum at the top,
    // as the zoom's arithmetic reads the pointer.
    if (m_pcoXAxis) {
        m_pcoXAxis->set_axis_min_value(m_dXMin);
        m_pcoXAxis->set_axis_max_value(m_dXMax);
        m_pcoXAxis->set_axis_min_to_max(0);
    }
    if (m_pcoYAxis) {
        m_pcoYAxis->set_axis_min_value(m_dYMin);
        m_pcoYAxis->set_axis_max_value(m_dYMax);
        m_pcoYAxis->set_axis_min_to_max(0);
    }
}

void CBckgrndAna::SetTicks(GwShapeBaseAxis* axis, double first, double step, int count)
{
    if (!axis)
        return;
    std::vector<double> ticks;
    // count values starting at first in steps of step; for example, first 0, step 500 and count 7
    // give 0, 500, …, 3000.
    for (int k = 0; k < count; ++k)
        ticks.push_back(first + step * k);
    axis->set_tick_values(ticks);
}

void CBckgrndAna::ResetZoom()
{
    // The chart goes back to the default range and the reset ticks, and is then redrawn from the
    // stored replies without asking the device.
    SetCurrentToDefault();
    SetAxisRanges();
    SetTicks(m_pcoXAxis, m_dDefXMin, kResetStepX, kResetTicksX);
    SetTicks(m_pcoYAxis, m_dDefYMin, kResetStepY, kResetTicksY);
    UpdateRealCurve(false);
    UpdateCorrCurve(false);
}

namespace {

// The ticks of the axis that lie inside its range.
int ticksInRange(const GwShapeBaseAxis* axis)
{
    // The axis limits may be stored in either order; a tick counts when it lies within them, ends
    // included.
    const double low = std::min(axis->axis_min(), axis->axis_max());
    const double high = std::max(axis->axis_min(), axis->axis_max());
    return static_cast<int>(std::count_if(axis->tick_values().begin(), axis->tick_values().end(),
                                          [&](double v) { return v >= low && v <= high; }));
}

}  // namespace

void CBckgrndAna::ZoomToRect()
{
    if (!m_pcoBand || !m_pcoGraphArea)
        return;
    const GwRectangle r = m_pcoBand->rectangle();
    const GwRectangle v = m_pcoGraphArea->visible_rectangle();
    // A click, or an area that shows nothing yet, zooms nothing.
    if (r.width < kMinBandPixels || r.height < kMinBandPixels || v.width <= 0 || v.height <= 0)
        return;
    // The band in the coordinates of the part that shows values.
    const double rx = r.x - v.x;
    // Worked example: visible area at 0,0 sized 700×260, range X -35..35 and Y 0..2600, band at x
    // 100, y 26, size 140×52. That gives new X 11..25 (-35 + 460·70/700 and -35 + 600·70/700) and
    // new Y 260..780.
    const double ry = r.y - v.y;
    const double dx = m_dXMax - m_dXMin;
    const double dy = m_dYMax - m_dYMin;
    const double xMin = m_dXMin;
    const double yMin = m_dYMin;
    // The X axis runs from its maximum on the left: the band's left edge is the new maximum, so
    // the range stays the right way round and a second zoom does not mirror the chart.
    m_dXMin = xMin + (v.width - rx - r.width) * dx / v.width;
    m_dXMax = xMin + (v.width - rx) * dx / v.width;
    m_dYMin = yMin + ry * dy / v.height;
    m_dYMax = yMin + (ry + r.height) * dy / v.height;
    // Autoscaling is turned off, so the axes keep the range computed here.
    if (m_pcoXAxis)
        m_pcoXAxis->set_autoscaling(0);
    if (m_pcoYAxis)
        m_pcoYAxis->set_autoscaling(0);
    SetAxisRanges();
    UpdateRealCurve(false);
    UpdateCorrCurve(false);
    // Ticks are counted after the new ranges are applied. For example, X 11..25 with ticks every 5
    // keeps 15, 20 and 25, while X 11..14 has none and switches to ticks every 1.
    if (m_pcoXAxis && ticksInRange(m_pcoXAxis) < kMinTicks)
        SetTicks(m_pcoXAxis, m_dDefXMin, kZoomStepX, kZoomTicksX);
    if (m_pcoYAxis && ticksInRange(m_pcoYAxis) < kMinTicks)
        SetTicks(m_pcoYAxis, m_dDefYMin, kZoomStepY, kZoomTicksY);
}

// ---- replies

void CBckgrndAna::Fetch(bool fetch, const GwString& command, GwString& reply)
{
    // When no fetch is asked for, the stored reply is kept, so a zoom redraws the last data.
    // Without a device the reply becomes empty and the curve is cleared.
    if (fetch)
        reply = m_pcoDevIf ? m_pcoDevIf->UploadBGString(command) : GwString();
}

CBckgrndAna::Samples CBckgrndAna::ParseCurve(const GwString& reply, const GwString& command, bool headB) const
{
    // Head B's block starts 10 characters before its first "V" (its data mark).
    GwString rest = restOf(reply, command, headB, 'V', 10);
    // The header holds the first index in characters 1..4 and the last in 6..9, and the data
    // starts at 11 with two characters per sample. For example, first 5 and last 8 give four
    // samples at x 5..8.
    const int first = numberAt(rest, 1, 4);
    const int last = numberAt(rest, 6, 9);
    rest = rest.subString(11, rest.length() - 1);
    const long long count = static_cast<long long>(last) - first + 1;
    Samples samples;
    if (count <= 0)
        return samples;
    // Four digits bound each index, so the count stays below 11 000.
    samples.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].x = first + static_cast<double>(i);
        const int at = static_cast<int>(2 * i);
        // A reply shorter than two characters per sample leaves the later samples without a y
        // taken from it.
        if (at + 2 > rest.length())
            continue;
        const GwString pair = rest.subString(at, at + 1);
        // "xx" draws at the default Y maximum; any other pair goes through Hex2IntNumber and is
        // multiplied by 10, so 26 becomes 260.
        samples[i].y = pair == "xx" ? m_dDefYMax : Hex2IntNumber(pair) * 10.0;
    }
    return samples;
}

CBckgrndAna::Samples CBckgrndAna::ParsePoints(const GwString& reply, const GwString& command, bool headB) const
{
    const GwString rest = restOf(reply, command, headB, 'B', 0);
    // The count sits in characters 1..3, and each point takes 8 characters: point 1 reads its
    // index from 13..15 and its distance from 17..19, times 10.
    const int count = numberAt(rest, 1, 3);
    Samples samples;
    for (int i = 0; i < count; ++i)
        samples.push_back({static_cast<double>(numberAt(rest, 5 + 8 * i, 7 + 8 * i)),
                           numberAt(rest, 9 + 8 * i, 11 + 8 * i) * 10.0});
    return samples;
}

// ---- events

int CBckgrndAna::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    // The wait cursor stays for the whole show. ResetZoom draws from whatever replies are stored.
    protocol::WaitCursor wait;
    ResetZoom();
    if (m_pcoXAxis)
        m_pcoXAxis->set_autoscaling(0);
    if (m_pcoYAxis)
        m_pcoYAxis->set_autoscaling(0);
    if (m_pcoGraphArea)
        m_pcoGraphArea->set_cross_cursor(true);
    // Showing starts the one-second refresh and labels the button with the stop text.
    if (GwCore* dlg = dialog())
        dlg->start_timer(kRefreshMs);
    if (GwCore* button = child(kStartStop))
        button->set_text(ErrorHandler::GetStr(kWarnStop, "Warnings"));
    return 1;
}

void CBckgrndAna::Refresh()
{
    // The background is fetched only after a mode toggle set m_bReload; otherwise it is redrawn
    // from the stored reply. The profile and points are fetched on every tick.
    UpdateCorrCurve(m_bReload);
    m_bReload = false;
    UpdateRealCurve(true);
}

int CBckgrndAna::OnTimer(GwCore*, GwEvent*, const GwUD&)
{
    // This is the deferred hide requested by OnHide, carried out on a tick outside any refresh.
    if (m_bClosing) {
        if (GwCore* dlg = dialog())
            dlg->hide();
        return 1;
    }
    if (g_bTickWaiting)
        return 1;
    // The flag stays set for the whole refresh, so a tick that arrives while a device wait pumps
    // events returns at once.
    g_bTickWaiting = true;
    Refresh();
    g_bTickWaiting = false;
    return 1;
}

int CBckgrndAna::OnStartStop(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dlg = dialog();
    // The timer stops in both branches and restarts only on resume. The redraw below uses the
    // stored replies.
    if (dlg)
        dlg->stop_timer();
    if (m_bRunning) {
        w->set_text(ErrorHandler::GetStr(kWarnStart, "Warnings"));
        m_bRunning = false;
    } else {
        w->set_text(ErrorHandler::GetStr(kWarnStop, "Warnings"));
        if (dlg)
            dlg->start_timer(kRefreshMs);
        m_bRunning = true;
    }
    UpdateRealCurve(false);
    UpdateCorrCurve(false);
    return 1;
}

int CBckgrndAna::OnMouseButton(GwCore*, GwEvent* e, const GwUD&)
{
    const int state = e->state();
    // Every given bit must be present: a left press starts a band, a left release zooms to it, and
    // a right release resets the zoom.
    auto has = [state](int bits) { return (state & bits) == bits; };
    if (has(GwSTATE_PRESSED | GwSTATE_BUTTON1)) {
        m_bDragging = true;
        m_nPressX = e->x();
        m_nPressY = e->y();
    } else if (has(GwSTATE_RELEASED | GwSTATE_BUTTON1)) {
        if (m_bDragging) {
            if (m_pcoBand)
                m_pcoBand->hide();
            ZoomToRect();
        }
        m_bDragging = false;
    } else if (has(GwSTATE_RELEASED | GwSTATE_BUTTON3)) {
        ResetZoom();
    }
    return 1;
}

int CBckgrndAna::OnMouseMove(GwCore*, GwEvent* e, const GwUD&)
{
    if (!m_bDragging || !m_pcoBand)
        return 1;
    // The band stretches from the press point to the pointer.
    m_pcoBand->set_corners(m_nPressX, m_nPressY, e->x(), e->y());
    m_pcoBand->show();
    return 1;
}

int CBckgrndAna::OnHide(GwCore*, GwEvent*, const GwUD&)
{
    GwCore* dlg = dialog();
    // On the first hide request m_bClosing is set, a 1 ms timer starts and 0 is returned. The tick
    // then hides again, reaching this branch, which stops the timer and returns 1.
    if (m_bClosing) {
        if (dlg)
            dlg->stop_timer();
        return 1;
    }
    // The hide waits for a tick, so it never happens inside a refresh that waits for the device.
    m_bClosing = true;
    if (dlg)
        dlg->start_timer(kCloseMs);
    return 0;
}

int CBckgrndAna::OnAnalyzeAutofocus(GwCore* w, GwEvent*, const GwUD&)
{
    // Only the toggle that turns on acts; the other one turning off (value 0) changes nothing.
    // m_bReload makes the next refresh fetch the background.
    if (w->value() != 0) {
        m_sPointCmd = kPointsAutofocus;
        m_sBackgroundCmd = kBackgroundAutofocus;
        m_bReload = true;
    }
    return 1;
}

int CBckgrndAna::OnAnalyzeObjectrecognition(GwCore* w, GwEvent*, const GwUD&)
{
    if (w->value() != 0) {
        m_sPointCmd = kPointsObject;
        m_sBackgroundCmd = kBackgroundObject;
        m_bReload = true;
    }
    return 1;
}

int CBckgrndAna::Timer_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each callback forwards to its member body through ViewTrampoline, as the six after it do.
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnTimer>(w, e, ud);
}

int CBckgrndAna::StartStop_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnStartStop>(w, e, ud);
}

int CBckgrndAna::MouseMove_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnMouseMove>(w, e, ud);
}

int CBckgrndAna::MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnMouseButton>(w, e, ud);
}

int CBckgrndAna::Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnHide>(w, e, ud);
}

int CBckgrndAna::AnalyzeAutofocus_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnAnalyzeAutofocus>(w, e, ud);
}

int CBckgrndAna::AnalyzeObjectrecognition_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CBckgrndAna, &CBckgrndAna::OnAnalyzeObjectrecognition>(w, e, ud);
}

// ---- one scan head

CBckgrndAnaStd::CBckgrndAnaStd(const char* dialogName, GwCore* parent, CDevRepoIf* device)
    : CBckgrndAna(dialogName, parent, device),
      m_pcoBackground(Curve("CURVE_BG_CORR")),
      m_pcoProfile(Curve("CURVE_BG_REAL")),
      m_pcoPoints(Curve("CURVE_BG_POINT"))
{
    // The shared dialog's head toggles mean nothing with one head.
    for (const char* toggle : {kHeadA, kHeadB})
        if (GwCore* w = child(toggle))
            w->hide();
}

namespace {

// A null plot is ignored, and an empty sample list clears the curve.
void showSamples(GwShapePlot* plot, const CBckgrndAna::Samples& samples)
{
    if (plot)
        plot->set_samples(samples.data(), static_cast<int>(samples.size()));
}

void setBuffer(GwShapePlot* plot)
{
    // Each curve keeps kCurveBuffer samples.
    if (plot)
        plot->set_buffer_size(kCurveBuffer);
}

}  // namespace

void CBckgrndAnaStd::UpdateRealCurve(bool fetch)
{
    Fetch(fetch, m_sProfileCmd, m_sProfileReply);
    setBuffer(m_pcoProfile);
    // An empty reply clears the profile. Points follow, and the ranges are reapplied so a plot
    // cannot change them.
    showSamples(m_pcoProfile, m_sProfileReply.isEmpty() ? Samples() : ParseCurve(m_sProfileReply, m_sProfileCmd, false));
    UpdatePointCurve(fetch);
    SetAxisRanges();
}

void CBckgrndAnaStd::UpdateCorrCurve(bool fetch)
{
    Fetch(fetch, m_sBackgroundCmd, m_sBackgroundReply);
    setBuffer(m_pcoBackground);
    showSamples(m_pcoBackground,
                m_sBackgroundReply.isEmpty() ? Samples() : ParseCurve(m_sBackgroundReply, m_sBackgroundCmd, false));
    SetAxisRanges();
}

void CBckgrndAnaStd::UpdatePointCurve(bool fetch)
{
    // The point curve is made visible before each update.
    if (m_pcoPoints)
        m_pcoPoints->show();
    Fetch(fetch, m_sPointCmd, m_sPointReply);
    showSamples(m_pcoPoints, m_sPointReply.isEmpty() ? Samples() : ParsePoints(m_sPointReply, m_sPointCmd, false));
}

// ---- two scan heads

CBckgrndAnaX::CBckgrndAnaX(const char* dialogName, GwCore* parent, CDevRepoIf* device)
    : CBckgrndAna(dialogName, parent, device),
      m_pcoBackgroundA(Curve("CURVE_BG_CORRA")),
      m_pcoProfileA(Curve("CURVE_BG_REALA")),
      m_pcoBackgroundB(Curve("CURVE_BG_CORRB")),
      m_pcoProfileB(Curve("CURVE_BG_REALB")),
      m_pcoPointsA(Curve("CURVE_BG_POINTA")),
      m_pcoPointsB(Curve("CURVE_BG_POINTB"))
{
    for (const char* toggle : {kHeadA, kHeadB})
        if (GwCore* w = child(toggle))
            w->show();
    // The current range follows at the first reset of the zoom (when the window shows).
    SetDefaultRange(kNarrowRangeX, kNarrowRangeY);
    SetAxisRanges();
}

bool CBckgrndAnaX::HasToggles() const
{
    // Without both head toggles, every update of this window does nothing.
    return child(kHeadA) && child(kHeadB);
}

bool CBckgrndAnaX::HeadActive(const char* toggle) const
{
    const GwCore* w = child(toggle);
    // A missing toggle counts as an inactive head.
    return w && w->value() != 0;
}

void CBckgrndAnaX::ShowHeads(GwShapePlot* a, GwShapePlot* b, const GwString& reply, const GwString& command)
{
    setBuffer(a);
    setBuffer(b);
    // Without a usable reply both heads keep what they show.
    if (reply.isEmpty())
        return;
    // Head A parses from the start of the rest and head B from its own block; an inactive head is
    // cleared.
    showSamples(a, HeadActive(kHeadA) ? ParseCurve(reply, command, false) : Samples());
    showSamples(b, HeadActive(kHeadB) ? ParseCurve(reply, command, true) : Samples());
}

void CBckgrndAnaX::UpdateRealCurve(bool fetch)
{
    if (!HasToggles())
        return;
    Fetch(fetch, m_sProfileCmd, m_sProfileReply);
    ShowHeads(m_pcoProfileA, m_pcoProfileB, m_sProfileReply, m_sProfileCmd);
    UpdatePointCurve(fetch);
    SetAxisRanges();
}

void CBckgrndAnaX::UpdateCorrCurve(bool fetch)
{
    if (!HasToggles())
        return;
    Fetch(fetch, m_sBackgroundCmd, m_sBackgroundReply);
    ShowHeads(m_pcoBackgroundA, m_pcoBackgroundB, m_sBackgroundReply, m_sBackgroundCmd);
    SetAxisRanges();
}

void CBckgrndAnaX::UpdatePointCurve(bool fetch)
{
    if (!HasToggles())
        return;
    for (GwShapePlot* plot : {m_pcoPointsA, m_pcoPointsB})
        if (plot)
            plot->show();
    Fetch(fetch, m_sPointCmd, m_sPointReply);
    const bool have = !m_sPointReply.isEmpty();
    // Unlike the curves, both point sets are cleared when the reply is empty.
    showSamples(m_pcoPointsA, have && HeadActive(kHeadA) ? ParsePoints(m_sPointReply, m_sPointCmd, false) : Samples());
    showSamples(m_pcoPointsB, have && HeadActive(kHeadB) ? ParsePoints(m_sPointReply, m_sPointCmd, true) : Samples());
}

// ---- the controller's two heads

CBckgrndAnaKWR755::CBckgrndAnaKWR755(const char* dialogName, GwCore* parent, CDevRepoIf* device)
    : CBckgrndAnaX(dialogName, parent, device)
{
    // Unlike the base two-head window, the wide default range is restored here and applied to the
    // current range at once.
    SetDefaultRange(kRangeX, kRangeY);
    SetCurrentToDefault();
    SetAxisRanges();
}
