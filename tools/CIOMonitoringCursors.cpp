// The I/O monitoring window's measurement: the nearest record to a clicked time, the two cursors
// and their differences, and stepping through the record lists.

#include "tools/CIOMonitoring.h"

#include "kit/GwCore.h"
#include "kit/GwShape.h"
#include "kit/GwTrend.h"
#include "tools/IOMonitoringConstants.h"

#include <cmath>
#include <cstdlib>

using namespace tools::io;

namespace {

// Rounds a time given in days to the nearest whole millisecond, so sample times that differ only
// by floating-point noise compare equal.
long long msOf(double days)
{
    return std::llround(days * GwVTime::MsPerDay);
}

// The number a text starts with, as atoi reads it, from a part that lies wholly in the text.
int partOf(const GwString& text, int first, int length)
{
    // A part that reaches past the text's end reads as 0, so a short list line gives zero fields
    // and is not read beyond its end; "10:15" asked for its seconds at 6..7 gives 0.
    if (first + length > text.length())
        return 0;
    return std::atoi(text.mid(first).left(length).c_str());
}

// Strips at most two leading underscores, the padding of increment texts such as "__05", because
// atoi stops at an underscore: "__05" would read as 0, while "05" reads as 5.
GwString withoutUnderscores(GwString text)
{
    for (int i = 0; i < 2 && !text.isEmpty() && text[0] == '_'; ++i)
        text = text.mid(1);
    return text;
}

}  // namespace

int CIOMonitoring::FindNearestLine(double time, ListKind list) const
{
    const std::deque<double>& times = list == ListKind::Time ? m_aTimeListTimes
        : list == ListKind::Receive                          ? m_aInputTimes
                                                             : m_aOutputTimes;
    const int n = static_cast<int>(times.size());
    if (n == 0)
        return -1;
    // Whole milliseconds, so that two equal distances compare equal and the earlier line wins.
    const long long t = msOf(time);
    auto at = [&times](int i) { return msOf(times[static_cast<size_t>(i)]); };
    int lo = 0;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const long long v = at(mid);
        if (v == t)
            return mid;
        if (v < t) {
            lo = mid + 1;
            if (lo < n && at(lo) > t)
                return t - v <= at(lo) - t ? mid : lo;
        } else {
            hi = mid - 1;
            if (hi >= 0 && at(hi) < t)
                return v - t < t - at(hi) ? mid : hi;
        }
    }
    // The search ran off an end without finding two straddling neighbours, so the time lies before
    // the first line or after the last one.
    return t > at(n - 1) ? n - 1 : 0;
}

// Reads "HH:MM:SS,mmm" by fixed positions 0, 3, 6 and 9 onto the date held in m_iYear, m_iMonth
// and m_iDay; "10:15:30,250" gives 10, 15, 30 and 250.
GwVTime CIOMonitoring::TimeFromText(const GwString& text) const
{
    return GwVTime::from_date(m_iYear, m_iMonth, m_iDay, partOf(text, 0, 2), partOf(text, 3, 2), partOf(text, 6, 2),
                              partOf(text, 9, 3));
}

// The double modulo keeps a negative span inside one day: -1000 ms becomes one day less a second,
// "23:59:59,000".
GwString CIOMonitoring::DeltaTimeText(double days)
{
    const long long perDay = static_cast<long long>(GwVTime::MsPerDay);
    const long long ms = ((msOf(days) % perDay) + perDay) % perDay;
    return GwString::format("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

// A second count below the first is taken as one wrap at kIncrementModulo. The pad makes at least
// four characters: 7 gives "__07", 42 gives "__42", 250 gives "_250".
GwString CIOMonitoring::DeltaIncrementText(const GwString& first, const GwString& second)
{
    const int c1 = std::atoi(withoutUnderscores(first).c_str());
    const int c2 = std::atoi(withoutUnderscores(second).c_str());
    const int d = c2 >= c1 ? c2 - c1 : kIncrementModulo - c1 + c2;
    const char* pad = d < 10 ? "__0" : d < 100 ? "__" : d < 1000 ? "_" : "";
    return GwString(pad) + GwString::number(d);
}

// The time difference comes from the stored sample times, not from the field texts, so a span
// across midnight keeps its length. The increment difference comes from the field texts.
void CIOMonitoring::CalcDeltas()
{
    SetText(m_pcoDeltaTime, DeltaTimeText(m_dCursor2Time - m_dCursor1Time));
    SetText(m_pcoDeltaInc,
            DeltaIncrementText(m_pcoInc1 ? m_pcoInc1->text() : GwString(), m_pcoInc2 ? m_pcoInc2->text() : GwString()));
}

void CIOMonitoring::SetText(GwCore* field, const GwString& text)
{
    if (field)
        field->set_text(text);
}

// Acts only on a press on a frozen chart that has its axis and time list. Button 1 moves the lists
// to the nearest record. A right click needs at least two records, since a measurement spans two.
int CIOMonitoring::OnMouseButton(GwCore*, GwEvent* e, const GwUD&)
{
    if (!e || !e->pressed() || !m_pcoGraph || !m_pcoGraph->frozen() || !m_pcoTimeAxis || !m_pcoTimeList)
        return 1;
    if (e->state() & GwSTATE_BUTTON1) {
        if (m_pcoTimeList->item_count() > 0)
            LeftClick(m_pcoTimeAxis->value_at(e->x()));
    } else if (e->right_button() && m_pcoTimeList->item_count() >= 2) {
        RightClick(*e);
    }
    return 1;
}

// The increment and time lists scroll together so their lines stay side by side; a line of -1,
// from an empty list, leaves them where they are.
void CIOMonitoring::ShowToTop(int line)
{
    for (GwCore* list : {m_pcoIncrementList, m_pcoTimeList})
        if (list && line >= 0)
            list->set_first_item(line);
}

// Each telegram list is searched through its own time deque, since its lines do not match the time
// list's lines.
void CIOMonitoring::LeftClick(double time)
{
    ShowToTop(FindNearestLine(time, ListKind::Time));
    if (m_pcoOutputList && m_pcoOutputList->item_count() > 0)
        m_pcoOutputList->select_item(FindNearestLine(time, ListKind::Transmit));
    if (m_pcoInputList && m_pcoInputList->item_count() > 0)
        m_pcoInputList->select_item(FindNearestLine(time, ListKind::Receive));
}

// True when the time lies after the axis minimum and, less lateMs, before its maximum; a lateMs of
// 0 asks for a time inside the axis.
bool CIOMonitoring::AxisHolds(double time, double lateMs) const
{
    const double late = GwVTime::duration(0, 0, 0, 0, lateMs);
    return m_pcoTimeAxis->axis_min() < time && time - late < m_pcoTimeAxis->axis_max();
}

void CIOMonitoring::PlaceCursor(GwCore* line, GwCore* mark, double time)
{
    const int x = static_cast<int>(std::lround(m_pcoTimeAxis->coordinate_of(time)));
    if (line) {
        line->move(x, 0);
        line->show();
    }
    if (mark) {
        mark->move(x + kCursorMarkOffset, static_cast<int>(kCursorMarkY));
        mark->show();
    }
}

// m_iCursorState counts the cursors drawn: at 0 a click places cursor 1, at 1 it places cursor 2,
// and at 2 it clears both.
void CIOMonitoring::RightClick(const GwEvent& e)
{
    if (m_iCursorState == 2) {
        ResetMeasurement();
        return;
    }
    if (m_iCursorState == 1) {
        int cursorX = 0;
        int cursorY = 0;
        if (m_pcoCursor1)
            m_pcoCursor1->position(&cursorX, &cursorY);
        // With one cursor set, a click at or left of it starts over instead of measuring
        // backwards.
        if (e.x() <= cursorX) {
            ResetMeasurement();
            return;
        }
    }
    const int line = FindNearestLine(m_pcoTimeAxis->value_at(e.x()), ListKind::Time);
    // The line also indexes m_aTimeListTimes, so it must lie within the time list.
    if (line < 0 || line >= m_pcoTimeList->item_count())
        return;
    const double time = m_aTimeListTimes[static_cast<size_t>(line)];
    const GwString increment = m_pcoIncrementList && line < m_pcoIncrementList->item_count()
        ? m_pcoIncrementList->item_text(line)
        : GwString();
    if (m_iCursorState == 0) {
        SetText(m_pcoInc1, increment);
        SetText(m_pcoTime1, m_pcoTimeList->item_text(line));
        m_dCursor1Time = time;
        // The first cursor may stand a little past the axis end.
        if (AxisHolds(time, kCursorLateSeconds * 1000.0)) {
            PlaceCursor(m_pcoCursor1, m_pcoCursorMark1, time);
            // Only a drawn cursor advances the state; off the axis, the fields keep this record,
            // but the next right click replaces it.
            m_iCursorState = 1;
        }
        return;
    }
    // A second record no later than the first is ignored, so the time difference stays positive.
    if (time <= m_dCursor1Time)
        return;
    SetText(m_pcoInc2, increment);
    SetText(m_pcoTime2, m_pcoTimeList->item_text(line));
    m_dCursor2Time = time;
    // Off the axis, the second record still fills the fields and the differences, but no cursor
    // shows and the state stays at 1.
    if (AxisHolds(time, 0.0)) {
        PlaceCursor(m_pcoCursor2, m_pcoCursorMark2, time);
        m_iCursorState = 2;
    }
    CalcDeltas();
}

void CIOMonitoring::ResetMeasurement()
{
    for (GwCore* shape : {m_pcoCursor1, m_pcoCursor2, m_pcoCursorMark1, m_pcoCursorMark2})
        if (shape)
            shape->hide();
    for (GwCore* field : {m_pcoInc1, m_pcoInc2, m_pcoDeltaInc, m_pcoTime1, m_pcoTime2, m_pcoDeltaTime})
        SetText(field, GwString());
    m_iCursorState = 0;
}

int CIOMonitoring::OnTrack(GwCore* w, GwEvent*, const GwUD& ud)
{
    // The direction comes from the event's user data, else from the widget's own user data.
    const GwString direction = !ud.text().isEmpty() ? ud.text() : (w ? w->user_data().text() : GwString());
    const int n = m_pcoTimeList ? m_pcoTimeList->item_count() : 0;
    if (n == 0 || (direction != "up" && direction != "down"))
        return 1;
    const int f = m_pcoTimeList->first_item();
    // "down" moves the top line back one and "up" moves it forward one, each wrapping; with 5
    // lines, "down" from 0 gives 4 and "up" from 4 gives 0.
    const int next = direction == "down" ? (f == 0 ? n - 1 : f - 1) : (f == n - 1 ? 0 : f + 1);
    ShowToTop(next);
    return 1;
}

// The cursors' x positions were fixed when they were placed, so scrolling the axis under them
// drops the measurement.
int CIOMonitoring::OnXScrollMove(GwCore*, GwEvent*, const GwUD&)
{
    ResetMeasurement();
    return 1;
}
