/*
 * Draws the device's I/O records as a live trend chart with time, increment and input/output
 * lists. Received text goes through the static OnReceive to the instance in s_pInstance, the
 * joiner cuts it into lines, and ParseRecord reads each record's head: the first valid record
 * fixes the time base, later ones map device time onto the PC clock across midnight. Telegram
 * records ('O' output, 'I' input) add a trace line and pulse the Transmit or Receive curve, while
 * other records set each labelled curve from its signal column. Each parsed record writes the
 * sample array to the memory archive through the sample writer; slot 0 holds the time, slots 1 to
 * kCurves the curve levels.
 */
#include "tools/CIOMonitoring.h"

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "kit/GwCore.h"
#include "kit/GwPrinterDCEx.h"
#include "kit/GwRcMgr.h"
#include "kit/GwShape.h"
#include "kit/GwTrend.h"
#include "tools/IOMonitoringConstants.h"
#include "tools/ToolsConstants.h"
#include "views/ViewCallbacks.h"

#include <cmath>
#include <cstdlib>

using namespace tools::io;

// The window OnReceive feeds; set by the constructor and cleared by the destructor.
CIOMonitoring* CIOMonitoring::s_pInstance = nullptr;

namespace {

GwVTime milliseconds(double ms)
{
    // A duration made only of milliseconds.
    return GwVTime::duration(0, 0, 0, 0, ms);
}

GwString numbered(const char* prefix, int n)
{
    return GwString(prefix) + GwString::number(n);
}

}  // namespace

// ---- construction

CIOMonitoring::CIOMonitoring(const GwString& dialogName, GwCore* parent, GwCore* signalList)
    : GwView(dialogName.c_str(), parent, nullptr, nullptr)
{
    // Any of these children may be missing from the dialog; every later use checks for null.
    m_pcoCursor1 = child("ID_CURSOR1");
    m_pcoCursor2 = child("ID_CURSOR2");
    m_pcoCursorMark1 = child("ID_1");
    m_pcoCursorMark2 = child("ID_2");
    s_pInstance = this;
    m_pcoIncrementList = child("ID_INCREMENT");
    m_pcoTimeList = child("ID_TIME");
    m_pcoInputList = child("ID_InputSpin");
    m_pcoOutputList = child("ID_OutputSpin");
    m_pcoGraph = dynamic_cast<GwTrendContainer*>(child("GRAPH"));
    m_pcoArchive = std::make_unique<GwMemoryTrendArchiv>(kArchiveName, m_pcoGraph, GwRectangle{0, 0, 1, 1});
    m_pcoTimeAxis = dynamic_cast<GwShapeBaseAxis*>(child("X"));
    m_pcoShapeArea = dynamic_cast<GwShapeContainer*>(child("ShapeArea"));
    m_pcoMeasurement = child("ID_MEASUREMENT");
    m_pcoPrintButton = child("PRINT");
    m_pcoInc1 = child("ID_INC1");
    m_pcoInc2 = child("ID_INC2");
    m_pcoDeltaInc = child("ID_DELTAINC");
    m_pcoTime1 = child("ID_TIME1");
    m_pcoTime2 = child("ID_TIME2");
    m_pcoDeltaTime = child("ID_DELTATIME");
    m_pcoPrinter = std::make_unique<GwPrinterDCEx>();
    // BuildChart creates the archive before the writer is attached to its data target.
    BuildChart(signalList);
    m_pcoSampleWriter = std::make_unique<CIOSampleWriter>();
    m_pcoSampleWriter->Attach(m_pcoArchive->data_target());
    // Must follow BuildChart, which has set the label texts this reads.
    DetectHostCurves();
}

void CIOMonitoring::BuildChart(GwCore* signalList)
{
    m_pcoArchive->set_sample_rate(kSampleRate);
    m_pcoArchive->set_period(GwVTime::duration(0, 0, kArchiveMinutes, 0, 0));
    m_pcoArchive->create();
    if (m_pcoGraph) {
        m_pcoGraph->set_shift_level(kShiftLevel);
        using Own = GwTrendContainer::OwnButton;
        m_pcoGraph->set_own_button(Own::Freeze, "FREEZE");
        m_pcoGraph->set_own_button(Own::Run, "RUN");
        m_pcoGraph->set_own_button(Own::ZoomOut, "ZOOM_OUT");
        m_pcoGraph->set_own_button(Own::CursorOn, "CURSOR_ON");
        m_pcoGraph->set_own_button(Own::CursorOff, "CURSOR_OFF");
        m_pcoGraph->set_scroll_bar(GwTrendContainer::ScrollBar::X, "XSCROLL");
        m_pcoGraph->set_scroll_bar(GwTrendContainer::ScrollBar::Y, "YSCROLL");
        m_pcoGraph->define_channel(0, "X");
    }
    if (m_pcoTimeAxis)
        m_pcoTimeAxis->set_time_labels(true);
    // Curve n, from 1 to kCurves, takes item n-1 of the signal list as its label, or an empty
    // label when the list is missing or shorter. Its plot uses channel 0 "X" for time and its own
    // "Curve_n" channel for the level.
    for (int n = 1; n <= kCurves; ++n) {
        GwCore* label = child(numbered("LABEL_", n).c_str());
        m_pcoLabel[static_cast<size_t>(n - 1)] = label;
        if (label)
            label->set_text(signalList && n - 1 < signalList->item_count() ? signalList->item_text(n - 1) : GwString());
        auto* curve = dynamic_cast<GwShapePlot*>(child(numbered("Curve_", n).c_str()));
        m_pcoCurve[static_cast<size_t>(n - 1)] = curve;
        if (curve) {
            curve->define_channel(0, "X");
            curve->define_channel(1, numbered("Curve_", n));
        }
        if (auto* grid = dynamic_cast<GwShapeGrid*>(child(numbered("GRID", n).c_str()))) {
            grid->set_x_grid(true);
            grid->set_y_grid(true);
            grid->set_dimension(kGridWidth, kGridHeight);
        }
    }
    for (int n = kCurves; n >= 1; --n)
        m_pcoArchive->define_channel(n, numbered("Curve_", n));
    m_pcoArchive->define_channel(0, "X");
    if (m_pcoGraph) {
        for (int n = kCurves; n >= 1; --n)
            m_pcoGraph->define_channel(n, numbered("Curve_", n));
        m_pcoGraph->define_channel(0, "X");
        m_pcoGraph->show();
        m_pcoGraph->attach_archive(kArchiveName);
    }
}

void CIOMonitoring::DetectHostCurves()
{
    for (int i = 0; i < kCurves; ++i) {
        // Sample slot i+1 belongs to curve i and starts at 0. A later label with the same name
        // replaces the curve index of an earlier one.
        m_adSample[static_cast<size_t>(i + 1)] = 0.0;
        GwCore* label = m_pcoLabel[static_cast<size_t>(i)];
        if (!label)
            continue;
        const GwString name = label->text();
        if (name == "Transmit") {
            m_iTransmitPresent = 1;
            m_iTransmitCurve = i;
        }
        if (name == "Receive") {
            m_iReceivePresent = 1;
            m_iReceiveCurve = i;
        }
        if (GwShapePlot* curve = m_pcoCurve[static_cast<size_t>(i)]) {
            // A curve with an empty label is drawn thin in the free colour; a chosen one is drawn
            // with its label's colour.
            curve->set_line_width(name.isEmpty() ? kFreeLineWidth : kChosenLineWidth);
            if (name.isEmpty())
                curve->set_foreground(GwString(kFreeColour));
            else
                curve->set_foreground(label->foreground());
        }
    }
}

CIOMonitoring::~CIOMonitoring()
{
    // Cleared first, so text that arrives during teardown is dropped by OnReceive.
    s_pInstance = nullptr;
    // A window deleted while it still shows takes its receive callback along.
    if (DXPApplication* app = DXPApplication::Instance())
        app->RemoveReceive_CB(&CIOMonitoring::OnReceive);
    // The archive is stopped before the lists are emptied and the graph lets go of it.
    m_pcoArchive->stop();
    for (GwCore* list : {m_pcoIncrementList, m_pcoTimeList, m_pcoInputList, m_pcoOutputList})
        if (list && dialog())
            list->delete_all_items();
    if (m_pcoGraph && dialog()) {
        m_pcoGraph->stop_timer();
        m_pcoGraph->detach_archive();
    }
    m_pcoSampleWriter.reset();
    m_pcoPrinter.reset();
    m_pcoArchive.reset();
    // The next start builds the window afresh, with no state of this one.
    if (dialog())
        gw_def_mgr()->free(kMonitoringDialog);
}

// ---- showing, freezing and the trend timer

int CIOMonitoring::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    DXPApplication* app = DXPApplication::Instance();
    // The error is shown at most once per window, however often it is shown; showing returns 1
    // either way.
    if (app && !app->AddReceive_CB(&CIOMonitoring::OnReceive) && !m_bReportedFull) {
        // Without a slot the chart would stay empty without a word.
        m_bReportedFull = true;
        ErrorHandler::show_error(ErrorHandler::error_msg(tools::kErrCallbacksFull));
    }
    return 1;
}

int CIOMonitoring::OnHide(GwCore*, GwEvent*, const GwUD&)
{
    // A chart left frozen is zoomed fully out and run again, so the next show starts live; the
    // callback is removed so a hidden window gets no text.
    if (m_pcoGraph && m_pcoGraph->frozen()) {
        if (m_pcoGraph->zoom_steps() > 0)
            m_pcoGraph->zoom_out(m_pcoGraph->zoom_steps());
        m_pcoGraph->run();
        if (m_pcoMeasurement)
            m_pcoMeasurement->hide();
    }
    if (DXPApplication* app = DXPApplication::Instance())
        app->RemoveReceive_CB(&CIOMonitoring::OnReceive);
    return 1;
}

int CIOMonitoring::OnFreeze(GwCore*, GwEvent*, const GwUD&)
{
    // Freezing enables printing and shows the measurement area; OnRun undoes both and also hides
    // the cursors and resets the cursor state.
    if (m_pcoPrintButton)
        m_pcoPrintButton->enable();
    if (m_pcoMeasurement)
        m_pcoMeasurement->show();
    return 1;
}

int CIOMonitoring::OnRun(GwCore*, GwEvent*, const GwUD&)
{
    if (m_pcoPrintButton)
        m_pcoPrintButton->disable();
    for (GwCore* shape : {m_pcoCursor1, m_pcoCursor2, m_pcoCursorMark1, m_pcoCursorMark2})
        if (shape)
            shape->hide();
    m_iCursorState = 0;
    if (m_pcoMeasurement)
        m_pcoMeasurement->hide();
    return 1;
}

int CIOMonitoring::OnTrendTimer(GwCore*, GwEvent*, const GwUD&)
{
    const GwVTime now = GwVTime::now();
    // While the device is quiet the curves keep their level and the chart keeps moving.
    if (m_adSample[0] < now - milliseconds(kStaleMs)) {
        m_adSample[0] = now - milliseconds(kRestampMs);
        m_pcoSampleWriter->Write(m_adSample.data(), this, true);
    }
    return 1;
}

// ---- the record stream

int CIOMonitoring::OnReceive(const GwString& text)
{
    // Empty text returns 0; without an instance the text is dropped but 1 is returned.
    if (text.isEmpty())
        return 0;
    if (s_pInstance)
        s_pInstance->AppendReceived(text);
    return 1;
}

void CIOMonitoring::AppendReceived(GwString text)
{
    // The joiner may hold an incomplete line until later text completes it, so one call can parse
    // no line or several.
    for (const GwString& line : m_oJoiner.Feed(text))
        ParseRecord(line);
}

void CIOMonitoring::ParseRecord(const GwString& line)
{
    // The graph's timer is stopped while a line is parsed and started again after it.
    if (m_pcoGraph)
        m_pcoGraph->stop_timer();
    IORecordHead head;
    // A line whose head cannot be read is skipped entirely: no time is taken and no sample
    // written.
    if (ReadRecordHead(line, &head)) {
        m_iHour = head.hour;
        m_iMinute = head.minute;
        m_iSecond = head.second;
        m_iMillisecond = head.millisecond;
        if (!m_bTimeBaseSet)
            FirstRecord(head);
        else
            LaterRecord(head);
        if (head.kind == 'O' || head.kind == 'I') {
            const bool output = head.kind == 'O';
            (output ? m_iTransmitSeen : m_iReceiveSeen) = 1;
            AddTraceLine(TelegramText(line), output ? "Output" : "Input");
            // The pulse lasts until the next record: LaterRecord zeroes both telegram curves
            // before that record's own pulse is set.
            if (const int curve = output ? TransmitCurve() : ReceiveCurve(); curve >= 0)
                m_adSample[static_cast<size_t>(curve + 1)] = 1.0;
        } else {
            StateRecord(line);
        }
        m_pcoSampleWriter->Write(m_adSample.data(), this, false);
    }
    if (m_pcoGraph)
        m_pcoGraph->start_timer(kTrendTimerMs);
}

void CIOMonitoring::FirstRecord(const IORecordHead& head)
{
    // The PC clock at the first record is the base; the device base is the same date with the
    // record's time of day, so later device times count from here.
    m_tTimeBase = GwVTime::now();
    m_tTimeBase.date(&m_iYear, &m_iMonth, &m_iDay);
    m_tDeviceTimeBase =
        GwVTime::from_date(m_iYear, m_iMonth, m_iDay, head.hour, head.minute, head.second, head.millisecond);
    m_dLastDeviceTime = m_tDeviceTimeBase;
    // The axis starts kFirstSampleLeadMs before the base and spans kAxisSpanMs in all, ticking
    // every second.
    const GwVTime start = m_tTimeBase - milliseconds(kFirstSampleLeadMs);
    if (m_pcoTimeAxis) {
        m_pcoTimeAxis->set_axis_min_to_max(1);
        m_pcoTimeAxis->set_axis_min_value(start);
        m_pcoTimeAxis->set_axis_max_value(m_tTimeBase + milliseconds(kAxisSpanMs - kFirstSampleLeadMs));
        m_pcoTimeAxis->set_tick_origin(RoundDouble(start));
        m_pcoTimeAxis->set_autoscaling(1);
        m_pcoTimeAxis->set_tick_step_value(GwVTime::duration(0, 0, 0, 1, 0));
    }
    m_bTimeBaseSet = true;
    // A first sample is written at the axis start; slot 0 is then set to the base, which
    // ParseRecord writes again as the record's own sample.
    m_adSample[0] = start;
    m_sTimeText = TimeText(m_tTimeBase);
    m_dTimeOfText = m_tTimeBase;
    // The texts are kept for the lists, which show them only when the next record arrives.
    m_sIncrementText = head.increment;
    m_pcoArchive->run();
    m_pcoSampleWriter->Write(m_adSample.data(), this, false);
    m_adSample[0] = m_tTimeBase;
}

double CIOMonitoring::SampleTimeOf(const IORecordHead& head)
{
    double device = GwVTime::from_date(m_iYear, m_iMonth, m_iDay, head.hour, head.minute, head.second, head.millisecond)
        + m_dDayOffset;
    // The device clock passed midnight: the record belongs to the next day, not 24 h back.
    if (device < m_dLastDeviceTime - kDayRolloverHours / 24.0) {
        m_dDayOffset += 1.0;
        device += 1.0;
    }
    m_dLastDeviceTime = device;
    // The device time elapsed since the base, laid onto the PC time base.
    return m_tTimeBase + (device - m_tDeviceTimeBase);
}

void CIOMonitoring::LaterRecord(const IORecordHead& head)
{
    const double sampleTime = SampleTimeOf(head);
    // The lists show the previous record: its time and increment are complete only now.
    AppendCapped(m_pcoTimeList, m_aTimeListTimes, kTimeListMax, m_sTimeText, m_dTimeOfText);
    std::deque<double> incrementTimes;
    AppendCapped(m_pcoIncrementList, incrementTimes, kTimeListMax, m_sIncrementText, m_dTimeOfText);
    // While the chart runs, both lists scroll to their newest item; a frozen chart leaves them
    // where the user put them.
    if (m_pcoGraph && !m_pcoGraph->frozen())
        for (GwCore* list : {m_pcoIncrementList, m_pcoTimeList})
            if (list)
                list->set_first_item(list->item_count() - 1);
    m_adSample[0] = sampleTime;
    m_sTimeText = TimeText(GwVTime(sampleTime));
    m_dTimeOfText = sampleTime;
    m_sIncrementText = head.increment;
    for (const int curve : {ReceiveCurve(), TransmitCurve()})
        if (curve >= 0)
            m_adSample[static_cast<size_t>(curve + 1)] = 0.0;
}

void CIOMonitoring::AppendCapped(GwCore* list, std::deque<double>& times, int max, const GwString& text, double time)
{
    if (!list)
        return;
    // A full list loses its oldest item and the oldest time before the new one is added, so list
    // and times keep the same length as long as they began equal.
    if (list->item_count() >= max) {
        list->delete_item(0);
        if (!times.empty())
            times.pop_front();
    }
    list->add_item(text, -1);
    times.push_back(time);
}

void CIOMonitoring::StateRecord(const GwString& line)
{
    for (int i = 0; i < kCurves; ++i) {
        GwCore* label = m_pcoLabel[static_cast<size_t>(i)];
        if (!label)
            continue;
        const int column = SignalColumn(label->text());
        // A signal without a known column leaves its slot as it was; kNoColumn always gives 0.
        if (column == kUnknownSignal)
            continue;
        // Receive and Transmit pulse only with telegram records; an empty label stays at 0.
        const bool set = column == kNoColumn ? false : SignalColumnSet(line, column);
        m_adSample[static_cast<size_t>(i + 1)] = set ? 1.0 : 0.0;
    }
}

void CIOMonitoring::AddTraceLine(const GwString& text, const GwString& direction)
{
    const bool output = direction == "Output";
    // Any direction other than "Output" or "Input" adds nothing.
    if (!output && direction != "Input")
        return;
    GwCore* list = output ? m_pcoOutputList : m_pcoInputList;
    const int kept = output ? kOutputTextKept : kInputTextKept;
    AppendCapped(list, output ? m_aOutputTimes : m_aInputTimes, output ? kOutputListMax : kInputListMax,
                 m_sTimeText + " " + text.left(kept), m_dTimeOfText);
    // The newest line is selected only while the chart runs.
    if (list && m_pcoGraph && !m_pcoGraph->frozen())
        list->select_item(list->item_count() - 1);
}

GwString CIOMonitoring::TimeText(const GwVTime& t) const
{
    // For example 9 h 5 min 3 s 7 ms gives "09:05:03,007".
    return GwString::format("%02d:%02d:%02d,%03d", t.hour(), t.minute(), t.second(), t.millisecond());
}

// ---- the callbacks the dialog binds

int CIOMonitoring::Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each of these trampolines forwards a dialog callback to the same-named member of the view
    // behind the widget.
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnHide>(w, e, ud);
}

int CIOMonitoring::Freeze_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnFreeze>(w, e, ud);
}

int CIOMonitoring::Run_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnRun>(w, e, ud);
}

int CIOMonitoring::TrendTimer_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnTrendTimer>(w, e, ud);
}

int CIOMonitoring::Print_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnPrint>(w, e, ud);
}

int CIOMonitoring::MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnMouseButton>(w, e, ud);
}

int CIOMonitoring::Track_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnTrack>(w, e, ud);
}

int CIOMonitoring::XScrollMove_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOMonitoring, &CIOMonitoring::OnXScrollMove>(w, e, ud);
}
