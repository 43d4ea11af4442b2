#pragma once
// CIOMonitoring: the I/O monitoring window ("Monitoring"). Up to 15 device signals - triggers,
// sensors, the relay, the outputs and the host line's receive and transmit activity - as step
// curves over a scrolling time axis, fed by the device's I/O records while the window shows. Four
// lists keep the record times, the increments and the telegrams on the host line. Frozen, the
// chart takes two cursors (right clicks) that measure the time and increment between two records,
// a left click brings the nearest record to the top of the lists, and the chart prints.
//
// Every list line keeps the sample time of its record beside its text: the searches and the
// measurement use it, so a stream that passes midnight keeps its order.

#include "kit/GwVTime.h"
#include "tools/CIORecordStream.h"
#include "views/GwView.h"

#include <array>
#include <deque>
#include <memory>

class GwMemoryTrendArchiv;
class GwPrinterDCEx;
class GwShapeBaseAxis;
class GwShapeContainer;
class GwShapePlot;
class GwTrendContainer;

class CIOMonitoring : public GwView {
public:
    // The list's item n-1 names signal n; the window shows in the parent.
    CIOMonitoring(const GwString& dialogName, GwCore* parent, GwCore* signalList);
    ~CIOMonitoring() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFreeze(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnRun(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTrendTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPrint(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMouseButton(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTrack(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnXScrollMove(GwCore* w, GwEvent* e, const GwUD& ud);

    static int Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Freeze_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Run_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int TrendTimer_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Print_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Track_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int XScrollMove_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- the record stream
    // The receive callback: 0 for an empty text, else 1 (the text goes to the open window).
    static int OnReceive(const GwString& text);
    void AppendReceived(GwString text);
    void ParseRecord(const GwString& line);
    void AddTraceLine(const GwString& text, const GwString& direction);

    // ---- the measurement
    enum class ListKind { Time, Receive, Transmit };
    // The line whose sample time is nearest (ties to the earlier); -1 for an empty list.
    int FindNearestLine(double time, ListKind list) const;
    GwVTime TimeFromText(const GwString& text) const;
    // The time and increment differences of the two cursors into their fields.
    void CalcDeltas();
    // "HH:MM:SS,mmm" of a duration (whole days not shown), and the increment difference "_250".
    static GwString DeltaTimeText(double days);
    static GwString DeltaIncrementText(const GwString& first, const GwString& second);

    // ---- what the sample writer asks
    int ReceiveCurve() const { return m_iReceivePresent ? m_iReceiveCurve : -1; }
    int TransmitCurve() const { return m_iTransmitPresent ? m_iTransmitCurve : -1; }
    void ClearSeen()
    {
        m_iReceiveSeen = 0;
        m_iTransmitSeen = 0;
    }

    static CIOMonitoring* s_pInstance;

    // ---- state (tests)
    const std::array<double, 16>& Sample() const { return m_adSample; }
    int CursorState() const { return m_iCursorState; }
    GwTrendContainer* Graph() const { return m_pcoGraph; }
    GwMemoryTrendArchiv* Archive() const { return m_pcoArchive.get(); }
    GwShapeBaseAxis* TimeAxis() const { return m_pcoTimeAxis; }
    GwPrinterDCEx* Printer() const { return m_pcoPrinter.get(); }
    double TimeBase() const { return m_tTimeBase; }
    const tools::io::CIOLineJoiner& Joiner() const { return m_oJoiner; }

private:
    void BuildChart(GwCore* signalList);
    void DetectHostCurves();
    void FirstRecord(const tools::io::IORecordHead& head);
    void LaterRecord(const tools::io::IORecordHead& head);
    void StateRecord(const GwString& line);
    void AppendCapped(GwCore* list, std::deque<double>& times, int max, const GwString& text, double time);
    void ShowToTop(int line);
    void LeftClick(double time);
    void RightClick(const GwEvent& e);
    void PlaceCursor(GwCore* line, GwCore* mark, double time);
    void ResetMeasurement();
    bool AxisHolds(double time, double lateMs) const;
    GwString TimeText(const GwVTime& t) const;
    double SampleTimeOf(const tools::io::IORecordHead& head);
    void SetText(GwCore* field, const GwString& text);

    std::array<GwCore*, 15> m_pcoLabel{};
    GwCore* m_pcoIncrementList = nullptr;
    GwCore* m_pcoTimeList = nullptr;
    GwCore* m_pcoInputList = nullptr;
    GwCore* m_pcoOutputList = nullptr;
    std::unique_ptr<CIOSampleWriter> m_pcoSampleWriter;
    bool m_bTimeBaseSet = false;
    int m_iCursorState = 0;
    int m_iYear = 0;
    int m_iMonth = 0;
    int m_iDay = 0;
    int m_iHour = 0;
    int m_iMinute = 0;
    int m_iSecond = 0;
    int m_iMillisecond = 0;
    std::array<double, 16> m_adSample{};
    GwString m_sTimeText;
    GwString m_sIncrementText;
    double m_dTimeOfText = 0.0;  // the sample time of m_sTimeText
    double m_dLastDeviceTime = 0.0;  // the previous record's device time, on the start date
    double m_dDayOffset = 0.0;  // whole days added after the device clock passed midnight
    GwVTime m_tTimeBase;
    GwVTime m_tDeviceTimeBase;
    GwTrendContainer* m_pcoGraph = nullptr;
    std::unique_ptr<GwMemoryTrendArchiv> m_pcoArchive;
    GwShapeBaseAxis* m_pcoTimeAxis = nullptr;
    GwShapeContainer* m_pcoShapeArea = nullptr;
    GwCore* m_pcoMeasurement = nullptr;
    GwCore* m_pcoInc1 = nullptr;
    GwCore* m_pcoInc2 = nullptr;
    GwCore* m_pcoDeltaInc = nullptr;
    GwCore* m_pcoTime1 = nullptr;
    GwCore* m_pcoTime2 = nullptr;
    GwCore* m_pcoDeltaTime = nullptr;
    GwCore* m_pcoCursor1 = nullptr;
    GwCore* m_pcoCursor2 = nullptr;
    GwCore* m_pcoCursorMark1 = nullptr;
    GwCore* m_pcoCursorMark2 = nullptr;
    GwCore* m_pcoPrintButton = nullptr;
    std::unique_ptr<GwPrinterDCEx> m_pcoPrinter;
    std::array<GwShapePlot*, 15> m_pcoCurve{};
    int m_iTransmitSeen = 0;
    int m_iReceiveSeen = 0;
    int m_iReceivePresent = 0;
    int m_iReceiveCurve = 0;
    int m_iTransmitPresent = 0;
    int m_iTransmitCurve = 0;
    // The sample times beside the list lines, and those of the two cursors' records.
    std::deque<double> m_aTimeListTimes;
    std::deque<double> m_aInputTimes;
    std::deque<double> m_aOutputTimes;
    double m_dCursor1Time = 0.0;
    double m_dCursor2Time = 0.0;
    tools::io::CIOLineJoiner m_oJoiner;
    bool m_bReportedFull = false;
};
