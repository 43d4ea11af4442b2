// The I/O monitoring window on the family resource file and the program's callback table, under
// the manual clock: records handed to the application's receive dispatch as the device link hands
// them over, the chart's archive read back, the cursor measurement and the print-out.

#include "app/tests/AppFixture.h"

#include "core/DXPApplication.h"
#include "kit/GwPrinterDCEx.h"
#include "kit/GwShape.h"
#include "kit/GwTrend.h"
#include "pages/PageFuncDesc.h"
#include "tools/CIOMonitoring.h"
#include "tools/IOMonitoringConstants.h"
#include "tools/ToolsConstants.h"
#include "tools/tests/PeerProgram.h"

#include <QFileInfo>
#include <QImage>

#include <map>

using namespace tools::io;

namespace {

// A state record ended by a CR, with time, increment, a 14-character input field, one
// single-character field and a 4-character output field. The first test lists the shown signals it
// sets to 1.
const char* const kRecord = "10:15:30,25 0001 10001000000001 1 0010\r";

GwVTime ms(double n)
{
    return GwVTime::duration(0, 0, 0, 0, n);
}

// Each test gets a started program, the family file and page callback table, one signal list and
// at most one monitoring window. The helpers push text through the application's receive dispatch
// and read back the window's lists, current sample, archive and axis.
class IOMonitoringTest : public apptest::AppTest {
protected:
    // The definition manager must hold the family file and the function table before open() builds
    // a window from kMonitoringDialog.
    void SetUp() override
    {
        AppTest::SetUp();
        startProgram();
        // The family file as the page root registers it, with the page callback table.
        ASSERT_TRUE(gw_def_mgr()->use(apptest::kDataDir + "/DevDescr/DXP73x/DXP73x.cgw"));
        gw_def_mgr()->use_func_desc(g_PageFuncDesc);
        m_signals = std::make_unique<GwCore>(GwKind::List, "SIGNALS");
    }
    void TearDown() override
    {
        // The window was handed a raw pointer to m_signals, so it goes first, and both go before
        // the base fixture shuts the program down.
        m_window.reset();
        m_signals.reset();
        AppTest::TearDown();
    }

    // The window on these signals, shown as the signal choice shows it.
    CIOMonitoring& open(std::vector<const char*> names)
    {
        // The previous window is dropped before the list it points at is emptied and refilled.
        m_window.reset();
        m_signals->delete_all_items();
        for (const char* s : names)
            m_signals->add_item(s, -1);
        m_window = std::make_unique<CIOMonitoring>(kMonitoringDialog, m_frame->window(), m_signals.get());
        EXPECT_NE(m_window->dialog(), nullptr);
        m_window->dialog()->show();
        return *m_window;
    }

    // Hands text to the dispatch unchanged, so a call may carry part of a record, several records
    // or noise. record() adds the LF after the record's own CR, as the link sends it.
    static void feed(const std::string& text) { DXPApplication::DispatchReceive_CB(GwString(text)); }
    static void record(const std::string& line) { feed(line + "\n"); }

    GwCore* item(const char* name) const { return m_window->dialog()->child(name); }
    // The value of the curve showing the signal.
    double value(const char* signal) const
    {
        for (int n = 1; n <= kCurves; ++n)
            if (item(("LABEL_" + std::to_string(n)).c_str())->text() == signal)
                return m_window->Sample()[static_cast<size_t>(n)];
        ADD_FAILURE() << signal << " not shown";
        return -1;
    }
    std::vector<std::vector<double>> archive() const
    {
        std::vector<std::vector<double>> records;
        const GwMemoryTrendArchiv* a = m_window->Archive();
        // Each archive record is kChannels doubles: column 0 is its time and column n is curve n.
        for (int i = 0; i < a->record_count(); ++i)
            records.emplace_back(a->record(i), a->record(i) + kChannels);
        return records;
    }
    std::vector<GwString> items(const char* list) const
    {
        std::vector<GwString> texts;
        for (int i = 0; i < item(list)->item_count(); ++i)
            texts.push_back(item(list)->item_text(i));
        return texts;
    }
    // Records every 200 ms from 10:00:00,00 (record `from` on), each with its increment.
    void records(int count, int firstIncrement = 0, int from = 0)
    {
        // Record i has (from + i) * 20 centiseconds past 10:00:00. For example, from 0 and i 7
        // gives 140 cs, which is "10:00:01,40". Increments wrap at 1024, so firstIncrement 1020
        // yields 1020, 1021, 1022, 1023, 0000, and so on.
        for (int i = 0; i < count; ++i) {
            const int cs = (from + i) * 20;
            record(GwString::format("10:%02d:%02d,%02d %04d 00000000000000 0 0000\r", cs / 6000, cs / 100 % 60,
                                    cs % 100, (firstIncrement + i) % 1024)
                       .str());
        }
    }
    // A press of the mouse on the chart at the time.
    void click(double time, int button)
    {
        // The axis maps the time to a pixel column, which is rounded. Row 50 lies inside the
        // chart.
        const int x = static_cast<int>(std::lround(m_window->TimeAxis()->coordinate_of(time)));
        GwTest::mouse_button(m_window->Graph(), GwSTATE_PRESSED | button, x, 50);
    }
    // A sample time as the lists show it.
    static GwString text(double t)
    {
        const GwVTime v(t);
        // Prints milliseconds with three digits: a time 500 ms after the base ends in ",500".
        return GwString::format("%02d:%02d:%02d,%03d", v.hour(), v.minute(), v.second(), v.millisecond());
    }
    double lineTime(int line) const { return m_window->TimeBase() + line * ms(200).days(); }
    // Freezes the chart with every record in view.
    void freezeAll()
    {
        ASSERT_TRUE(GwTest::click(item("FREEZE")));
        GwShapeBaseAxis* axis = m_window->TimeAxis();
        // The range runs from 1 s before the base to 20 s after it. That holds the first 100 lines
        // at 200 ms spacing.
        axis->set_range(m_window->TimeBase() - ms(1000), m_window->TimeBase() + ms(20000));
    }

    std::unique_ptr<GwCore> m_signals;
    std::unique_ptr<CIOMonitoring> m_window;
};

// The relay under the name the signal choice offers and under its older one.
const std::vector<const char*> kLineScannerSignals = {"Trigger 1",  "Trigger 2",  "Sensor 1-1",  "Sensor 1-2",
                                                      "Sensor 2-4", "Relais Out", "Output 1",    "Output 3",
                                                      "Output 4",   "IN1",        "Relay output"};

}  // namespace

// ---- the record stream

TEST_F(IOMonitoringTest, StateRecordsSetTheSignalsOfTheirColumns)
{
    // One input stream per case, together with what the archive, the time list and every shown
    // signal must hold afterwards.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::map<std::string, double> ones;  // every other shown signal is 0
        int parsed;  // records that reached the archive
    };
    const Case cases[] = {
        {"the fields of a state record",
         {kRecord},
         {{"Trigger 1", 1},
          {"Sensor 1-2", 1},
          {"IN1", 1},
          {"Sensor 2-4", 1},
          {"Relais Out", 1},
          {"Relay output", 1},
          {"Output 3", 1}},
         1},
        {"a minus sign in column 8 is no record", {"10:15:30-25 0001 10001000000001 1 0010\r"}, {}, 0},
        {"14 characters and a CR pass", {"10:15:30,25 00\r"}, {}, 1},
        {"13 characters and a CR do not", {"10:15:30,25 0\r"}, {}, 0},
        {"a record ending after column 33 has no outputs",
         {"10:15:30,25 0001 00000000000000 0 1111\r", "10:15:31,25 0002 00000000000000 0 \r"},
         {},
         2},
        {"a short output field sets what it holds", {"10:15:30,25 0001 00000000000000 0 1\r"}, {{"Output 1", 1}}, 1},
    };
    // Every case opens a fresh window, so the archive and the lists start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(kLineScannerSignals);
        for (const std::string& line : c.lines)
            record(line);
        EXPECT_EQ(!archive().empty(), c.parsed > 0);
        // The time list lags one record. Two parsed records leave one entry, and one or none leave
        // an empty list.
        EXPECT_EQ(items("ID_TIME").size(), static_cast<size_t>(std::max(0, c.parsed - 1)));
        for (const char* signal : kLineScannerSignals)
            EXPECT_EQ(value(signal), c.ones.count(signal) ? 1.0 : 0.0) << signal;
    }
}

TEST_F(IOMonitoringTest, TelegramRecordsFillTheirListsAndPulseTheirCurve)
{
    // ReceiveCurve and TransmitCurve give the zero-based place in the signal list, so archive
    // column 2 holds Receive here. They give -1 when the signal is not chosen.
    CIOMonitoring& window = open({"Trigger 1", "Receive", "Transmit"});
    EXPECT_EQ(window.ReceiveCurve(), 1);
    EXPECT_EQ(window.TransmitCurve(), 2);
    record("10:00:00,00 0001 10000000000000 0 0000\r");
    const std::string fifty(50, 'x');
    // The output list keeps 45 characters of this 50-character telegram, and the input list keeps
    // 12 of the 20 below.
    record("10:00:00,50 0002 O" + fifty + "\r");
    record("10:00:01,00 0003 I" + std::string("0123456789ABCDEFGHIJ") + "\r");
    EXPECT_EQ(items("ID_OutputSpin"),
              std::vector<GwString>{text(window.TimeBase() + ms(500)) + " " + std::string(45, 'x')});
    EXPECT_EQ(items("ID_InputSpin"), std::vector<GwString>{text(window.TimeBase() + ms(1000)) + " 0123456789AB"});

    // The "I" record: 0 just before, 1 at its time, 0 just after; Trigger 1 keeps its level.
    const auto all = archive();
    ASSERT_GE(all.size(), 3u);
    // The input telegram adds three archive records: a hold point 1 ms before its time, the pulse
    // at its time and the pulse end 1 ms after.
    const std::vector<double> hold = all[all.size() - 3], pulse = all[all.size() - 2], end = all[all.size() - 1];
    const double t = window.TimeBase() + ms(1000);
    EXPECT_NEAR(hold[0], t - ms(1), 1e-9);
    EXPECT_NEAR(pulse[0], t, 1e-9);
    EXPECT_NEAR(end[0], t + ms(1), 1e-9);
    EXPECT_EQ((std::vector<double>{hold[2], pulse[2], end[2]}), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ((std::vector<double>{hold[1], pulse[1], end[1]}), (std::vector<double>{1, 1, 1}));
    // After the pulse end, the current sample of the Receive curve is back at 0.
    EXPECT_EQ(window.Sample()[2], 0.0);

    // Without a host curve a telegram record only repeats the levels.
    open({"Trigger 1"});
    record("10:00:00,00 0001 10000000000000 0 0000\r");
    record("10:00:00,50 0002 Ohello\r");
    const auto levels = archive();
    // The first record leaves five archive records and the telegram adds three more, which makes
    // eight.
    ASSERT_EQ(levels.size(), 8u);
    for (size_t i = 3; i < levels.size(); ++i)  // from the first record's own sample on
        EXPECT_EQ(levels[i][1], 1.0) << i;
    EXPECT_EQ(items("ID_OutputSpin"), std::vector<GwString>{text(m_window->TimeBase() + ms(500)) + " hello"});
}

TEST_F(IOMonitoringTest, FirstRecordStartsTheTimeBaseAndTheListsLagOneRecord)
{
    // The clock moves on an hour, so the PC's time differs from the records' own time of day.
    GwTest::advance(3600 * 1000);
    CIOMonitoring& window = open({"Trigger 1"});
    const GwVTime now = GwVTime::now();
    record("23:00:00,00 0007 10000000000000 0 0000\r");
    // The time base is the PC's time at the first record, not its printed 23:00:00.
    EXPECT_DOUBLE_EQ(window.TimeBase(), now);
    // The zero sample with its pulse end, then the record with its hold point and pulse end.
    const auto first = archive();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_NEAR(first[0][0], now - ms(500), 1e-9);
    EXPECT_EQ(first[0][1], 0.0);
    EXPECT_NEAR(first[2][0], now - ms(1), 1e-9);
    EXPECT_EQ(first[2][1], 0.0);
    EXPECT_NEAR(first[3][0], now, 1e-9);
    EXPECT_EQ(first[3][1], 1.0);
    // The first record sets the axis to a 5 s window, from 500 ms before the base to 4.5 s after
    // it.
    EXPECT_NEAR(window.TimeAxis()->axis_min(), now - ms(500), 1e-9);
    EXPECT_NEAR(window.TimeAxis()->axis_max(), now + ms(4500), 1e-9);
    EXPECT_TRUE(items("ID_TIME").empty());

    record("23:00:00,20 0008 00000000000000 0 0000\r");
    // The second record brings the first into the lists, so the increment list shows 0007 while
    // 0008 waits.
    EXPECT_EQ(items("ID_INCREMENT"), std::vector<GwString>{"0007"});
    ASSERT_EQ(items("ID_TIME").size(), 1u);

    // Empty text reports 0. Bare line ends report 1 but archive nothing.
    EXPECT_EQ(CIOMonitoring::OnReceive(""), 0);
    const size_t before = archive().size();
    EXPECT_EQ(CIOMonitoring::OnReceive("\n\n"), 1);
    EXPECT_EQ(archive().size(), before);
}

TEST_F(IOMonitoringTest, TheListsKeepTheirNewestEntries)
{
    open({"Trigger 1"});
    // kTimeListMax + 2 records, at one record's lag, make kTimeListMax + 1 list entries. The list
    // drops the oldest, so its first entry is record 1's increment. Its last entry is record
    // kTimeListMax, whose increment is kTimeListMax % 1024; the final record is still waiting.
    records(kTimeListMax + 2);
    const auto times = items("ID_TIME");
    ASSERT_EQ(times.size(), static_cast<size_t>(kTimeListMax));
    EXPECT_EQ(items("ID_INCREMENT").front(), "0001");  // the 2731st record dropped the first
    EXPECT_EQ(items("ID_INCREMENT").back(), GwString::format("%04d", kTimeListMax % 1024));
}

TEST_F(IOMonitoringTest, RecordsCutByTheLinkAreJoinedAndNoiseIsDropped)
{
    CIOMonitoring& window = open(kLineScannerSignals);
    // Without its CR LF the partial record stays in the joiner and adds nothing to the archive.
    feed("10:15:30,25 0001 1000100");
    EXPECT_TRUE(archive().empty());
    feed("0000001 1 0010\r\n");
    EXPECT_EQ(archive().size(), 5u);
    EXPECT_EQ(value("Output 3"), 1.0);
    EXPECT_EQ(value("Sensor 2-4"), 1.0);

    // 5 KiB of text with no line end leaves nothing pending in the joiner.
    feed(std::string(5 * 1024, 'z'));
    EXPECT_TRUE(window.Joiner().Pending().isEmpty());
    // The "zzz" ends a noise line that is dropped. The record after it parses. The increment list
    // shows only 0001, the lagging first record, with no entry for the noise.
    feed("zzz\n10:15:31,25 0002 00000000000000 0 0000\r\n");
    EXPECT_EQ(value("Output 3"), 0.0);
    EXPECT_EQ(items("ID_INCREMENT"), std::vector<GwString>{"0001"});
}

TEST_F(IOMonitoringTest, MidnightMovesTheTrendOnToTheNextDay)
{
    CIOMonitoring& window = open({"Trigger 1"});
    // The three records lie 200 ms apart across midnight. Their times are taken on the following
    // day rather than wrapping back to the start of the day.
    record("23:59:59,90 0001 10000000000000 0 0000\r");
    record("00:00:00,10 0002 00000000000000 0 0000\r");
    record("00:00:00,30 0003 10000000000000 0 0000\r");
    EXPECT_NEAR(window.Sample()[0], window.TimeBase() + ms(400), 1e-9);
    const auto all = archive();
    // The first record's five archive records put its sample at index 3, and each later record
    // adds three. With 11 records in all, size - 8 and size - 5 are the first two samples.
    EXPECT_NEAR(all[all.size() - 5][0] - all[all.size() - 8][0], ms(200), 1e-9);  // 00:00:00,10 after 23:59:59,90
    EXPECT_EQ(window.FindNearestLine(window.TimeBase() + ms(210), CIOMonitoring::ListKind::Time), 1);
    EXPECT_EQ(window.FindNearestLine(window.TimeBase() + ms(50), CIOMonitoring::ListKind::Time), 0);
}

// ---- the window

TEST_F(IOMonitoringTest, ChosenSignalsShowInColourAndTheRestGrey)
{
    CIOMonitoring& window = open({"Trigger 1", "Sensor 1-1", "Output 2"});
    EXPECT_TRUE(window.dialog()->is_visible());
    for (int n = 1; n <= kCurves; ++n) {
        SCOPED_TRACE(n);
        GwCore* label = item(("LABEL_" + std::to_string(n)).c_str());
        auto* curve = dynamic_cast<GwShapePlot*>(item(("Curve_" + std::to_string(n)).c_str()));
        ASSERT_NE(curve, nullptr);
        // The first three curves show the chosen signals, two wide and in their label's colour.
        // The other curves are one wide, grey and unlabelled.
        if (n <= 3) {
            EXPECT_EQ(label->text(), m_signals->item_text(n - 1));
            EXPECT_EQ(curve->line_width(), 2.0);
            EXPECT_EQ(curve->foreground(), label->foreground());
        } else {
            EXPECT_TRUE(label->text().isEmpty());
            EXPECT_EQ(curve->line_width(), 1.0);
            GwPixel grey = 0;
            ASSERT_TRUE(GwCore::colour_by_name("grey", &grey));
            EXPECT_EQ(curve->foreground(), grey);
        }
    }
    // kRecord sets several relay and output bits, yet curves without a chosen signal stay at 0.
    record(kRecord);
    for (int n = 4; n <= kCurves; ++n)
        EXPECT_EQ(window.Sample()[static_cast<size_t>(n)], 0.0);

    CIOMonitoring& withReceive = open({"Trigger 1", "Trigger 2", "Trigger 3", "Sensor 1-1", "Receive"});
    EXPECT_EQ(withReceive.ReceiveCurve(), 4);
    EXPECT_EQ(withReceive.TransmitCurve(), -1);
}

TEST_F(IOMonitoringTest, HidingAFrozenZoomedChartLeavesItRunningAndTheStreamStops)
{
    CIOMonitoring& window = open({"Trigger 1"});
    records(3);
    ASSERT_TRUE(GwTest::click(item("FREEZE")));
    EXPECT_TRUE(window.Graph()->frozen());
    EXPECT_TRUE(item("PRINT")->is_enabled());
    EXPECT_TRUE(item("ID_MEASUREMENT")->is_visible());
    // The user zooms in by dragging a range over the chart, then once more by the kit's step.
    GwTrendContainer* graph = window.Graph();
    // The values under columns 100 and 300 are read before the drag, so the zoomed range can be
    // compared with them exactly.
    const double from = window.TimeAxis()->value_at(100);
    const double to = window.TimeAxis()->value_at(300);
    ASSERT_TRUE(GwTest::mouse_button(graph, GwSTATE_PRESSED | GwSTATE_BUTTON1, 100, 50));
    ASSERT_TRUE(GwTest::mouse_move(graph, GwSTATE_BUTTON1, 300, 50));
    ASSERT_TRUE(GwTest::mouse_button(graph, GwSTATE_RELEASED | GwSTATE_BUTTON1, 300, 50));
    ASSERT_EQ(graph->zoom_steps(), 1);
    EXPECT_DOUBLE_EQ(window.TimeAxis()->axis_min(), from);
    EXPECT_DOUBLE_EQ(window.TimeAxis()->axis_max(), to);
    graph->zoom_in();
    ASSERT_EQ(graph->zoom_steps(), 2);

    // Hiding resets the zoom steps and the frozen state and hides the measurement. Records fed
    // afterwards reach no archive.
    window.dialog()->hide();
    EXPECT_EQ(window.Graph()->zoom_steps(), 0);
    EXPECT_FALSE(window.Graph()->frozen());
    EXPECT_FALSE(item("ID_MEASUREMENT")->is_visible());
    const size_t before = archive().size();
    records(2);
    EXPECT_EQ(archive().size(), before);
}

TEST_F(IOMonitoringTest, AFullReceiveTableIsReportedOnce)
{
    std::vector<DXPTelegramCallback> fillers = {[](const GwString&) { return 1; }, [](const GwString&) { return 2; },
                                                [](const GwString&) { return 3; }, [](const GwString&) { return 4; },
                                                [](const GwString&) { return 5; }, [](const GwString&) { return 6; },
                                                [](const GwString&) { return 7; }, [](const GwString&) { return 8; },
                                                [](const GwString&) { return 9; }, [](const GwString&) { return 10; }};
    // Ten callbacks are registered before the window opens, so its registration on show finds the
    // receive table full.
    for (DXPTelegramCallback f : fillers)
        theApp.AddReceive_CB(f);
    CIOMonitoring& window = open({"Trigger 1"});
    // Showing the window a second time tries to register again, yet the error text must appear in
    // only one box.
    window.dialog()->hide();
    window.dialog()->show();
    const auto texts = boxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ErrorHandler::error_msg(tools::kErrCallbacksFull)), 1);
    // The fillers are removed so that later tests find room in the table.
    for (DXPTelegramCallback f : fillers)
        theApp.RemoveReceive_CB(f);
}

TEST_F(IOMonitoringTest, TheTrendTimerRepeatsAQuietSampleOnce)
{
    CIOMonitoring& window = open({"Trigger 1"});
    record("10:00:00,00 0001 10000000000000 0 0000\r");
    const size_t afterRecord = archive().size();
    // 500 ms of quiet is not enough for the timer to repeat the sample.
    GwTest::advance(500);
    GwTest::tick(window.Graph());
    EXPECT_EQ(archive().size(), afterRecord);

    GwTest::advance(1000);
    ASSERT_TRUE(GwTest::tick(window.Graph()));
    const auto all = archive();
    ASSERT_EQ(all.size(), afterRecord + 2);  // the sample and its pulse end, no hold point
    // After 1.5 s, the repeated sample is stamped 900 ms before now, which is 600 ms after the
    // record, and keeps Trigger 1 at 1.
    EXPECT_NEAR(all[afterRecord][0], GwVTime::now() - ms(900), 1e-9);
    EXPECT_EQ(all[afterRecord][1], 1.0);
}

// ---- the measurement

TEST_F(IOMonitoringTest, NearestLineTiesToTheEarlierAndDeltasArePadded)
{
    CIOMonitoring& window = open({"Trigger 1"});
    // With no list lines the search gives -1.
    EXPECT_EQ(window.FindNearestLine(window.TimeBase(), CIOMonitoring::ListKind::Time), -1);
    record("10:00:00,00 0000 00000000000000 0 0000\r");
    record("10:00:00,20 0001 00000000000000 0 0000\r");
    record("10:00:00,40 0002 00000000000000 0 0000\r");
    // The fourth record only pushes the third into the lists, because of the one-record lag.
    record("10:00:00,60 0003 00000000000000 0 0000\r");  // lines at ,000 ,200 ,400 on the PC's time
    const double base = window.TimeBase();
    const std::pair<double, int> searches[] = {{100, 0}, {101, 1}, {500, 2}, {-1000, 0}, {200, 1}};
    for (const auto& [offset, line] : searches)
        EXPECT_EQ(window.FindNearestLine(base + ms(offset), CIOMonitoring::ListKind::Time), line) << offset;

    // Increment deltas count forward modulo 1024, so 1020 to 5 is 9. Leading zeros print as
    // underscores, and underscores in the input read as zeros.
    EXPECT_EQ(CIOMonitoring::DeltaIncrementText("1020", "__05"), "__09");
    EXPECT_EQ(CIOMonitoring::DeltaIncrementText("_100", "_350"), "_250");
    EXPECT_EQ(CIOMonitoring::DeltaIncrementText("0001", "1000"), "_999");
    EXPECT_EQ(CIOMonitoring::DeltaIncrementText("0000", "1023"), "1023");
    // The times are 1.055 s apart, printed as hours, minutes, seconds and milliseconds.
    EXPECT_EQ(CIOMonitoring::DeltaTimeText(window.TimeFromText("10:00:03,005") - window.TimeFromText("10:00:01,950")),
              "00:00:01,055");
}

TEST_F(IOMonitoringTest, TwoRightClicksMeasureAndTheThirdClears)
{
    CIOMonitoring& window = open({"Trigger 1"});
    records(12, 1020);
    freezeAll();
    click(lineTime(1), GwSTATE_BUTTON3);
    EXPECT_EQ(window.CursorState(), 1);
    EXPECT_TRUE(item("ID_CURSOR1")->is_visible());
    EXPECT_EQ(item("ID_INC1")->text(), "1021");
    click(lineTime(6), GwSTATE_BUTTON3);
    EXPECT_EQ(window.CursorState(), 2);
    EXPECT_TRUE(item("ID_CURSOR2")->is_visible());
    EXPECT_EQ(item("ID_INC2")->text(), "0002");
    // From 1021 to 0002 is 5 steps modulo 1024, and five lines at 200 ms make 1 s.
    EXPECT_EQ(item("ID_DELTAINC")->text(), "__05");
    EXPECT_EQ(item("ID_DELTATIME")->text(), "00:00:01,000");
    EXPECT_EQ(item("ID_TIME2")->text(), items("ID_TIME")[6]);

    // The run action hides the cursors and keeps the texts; the next right click starts over.
    ASSERT_TRUE(GwTest::click(item("RUN")));
    EXPECT_FALSE(item("ID_CURSOR1")->is_visible());
    EXPECT_EQ(item("ID_DELTAINC")->text(), "__05");
    EXPECT_FALSE(item("PRINT")->is_enabled());
    freezeAll();
    click(lineTime(2), GwSTATE_BUTTON3);
    // A second cursor left of the first clears the state and all six measurement texts.
    click(lineTime(1), GwSTATE_BUTTON3);  // left of cursor 1
    EXPECT_EQ(window.CursorState(), 0);
    for (const char* field : {"ID_INC1", "ID_INC2", "ID_DELTAINC", "ID_TIME1", "ID_TIME2", "ID_DELTATIME"})
        EXPECT_TRUE(item(field)->text().isEmpty()) << field;

    // A record outside the axis fills the texts but draws no cursor.
    window.TimeAxis()->set_range(window.TimeBase() + ms(5000), window.TimeBase() + ms(9000));
    // Column 0 lies 5 s after the base, beyond the last record at 2.2 s.
    GwTest::mouse_button(window.Graph(), GwSTATE_PRESSED | GwSTATE_BUTTON3, 0, 50);
    EXPECT_EQ(window.CursorState(), 0);
    EXPECT_FALSE(item("ID_INC1")->text().isEmpty());
    EXPECT_FALSE(item("ID_CURSOR1")->is_visible());

    // A move of the scroll bar clears the measurement.
    freezeAll();
    click(lineTime(1), GwSTATE_BUTTON3);
    ASSERT_EQ(window.CursorState(), 1);
    // Scrolling while cursor 1 is set takes the measurement back to state 0 and empties its texts.
    ASSERT_TRUE(GwTest::scroll(item("XSCROLL"), 500));
    EXPECT_EQ(window.CursorState(), 0);
    EXPECT_TRUE(item("ID_INC1")->text().isEmpty());
}

TEST_F(IOMonitoringTest, LeftClickAndTrackButtonsMoveTheLists)
{
    CIOMonitoring& window = open({"Trigger 1", "Receive"});
    records(5);
    record("10:00:01,00 0005 Iabc\r");
    // Starting at record 6 puts these two records 200 ms after the input telegram at 1 s, with
    // increments 6 and 7.
    records(2, 6, 6);
    // Clicks while running do nothing; frozen, the nearest record goes to the top.
    click(lineTime(2), GwSTATE_BUTTON1);
    EXPECT_NE(item("ID_TIME")->first_item(), 2);
    freezeAll();
    click(lineTime(2), GwSTATE_BUTTON1);
    EXPECT_EQ(item("ID_TIME")->first_item(), 2);
    EXPECT_EQ(item("ID_INCREMENT")->first_item(), 2);
    EXPECT_EQ(item("ID_InputSpin")->selected_item(), 0);

    const int n = item("ID_TIME")->item_count();
    item("ID_TIME")->set_first_item(0);
    ASSERT_TRUE(GwTest::click(item("ID_TRACK_DOWN")));
    // The track buttons jump to the last line and back to the first, and move both lists together.
    EXPECT_EQ(item("ID_TIME")->first_item(), n - 1);
    ASSERT_TRUE(GwTest::click(item("ID_TRACK_UP")));
    EXPECT_EQ(item("ID_TIME")->first_item(), 0);
    EXPECT_EQ(item("ID_INCREMENT")->first_item(), 0);
    (void)window;
}

// ---- the print-out

// Printing runs in a process of its own: after it and the other cases in one process, LeakSanitizer's
// scan at the exit now and again crashed on a stale thread-local slot of a library printing loads,
// though every case had passed.
using IOMonitoringPrintTest = IOMonitoringTest;

TEST_F(IOMonitoringPrintTest, PrintPutsTheChartAndTheMeasurementOnOnePage)
{
    CIOMonitoring& window = open({"Trigger 1", "Transmit"});
    records(8, 100);
    freezeAll();
    auto printedTexts = [] {
        std::vector<GwString> texts;
        for (const auto& t : GwTest::printed_pages().back().texts)
            texts.push_back(t.text);
        return texts;
    };
    // Before any cursor the captions print with empty values.
    ASSERT_TRUE(GwTest::click(item("PRINT")));
    ASSERT_EQ(GwTest::printed_pages().size(), 1u);
    EXPECT_EQ(GwTest::printed_pages().back().job, "Print Graph");
    const auto before = printedTexts();
    for (const char* caption :
         {"INCREMENT 1:", "INCREMENT 2:", "DELTA INC:", "TIME 1:", "TIME 2:", "DELTA TIME:", "Receive: ", "Transmit: "})
        EXPECT_NE(std::find(before.begin(), before.end(), caption), before.end()) << caption;
    EXPECT_EQ(GwTest::printed_pages().back().images.size(), 1u);
    // The print texts are shapes added to the dialog for the page and removed once it is printed.
    EXPECT_EQ(window.dialog()->child("PRINT_TEXT_1"), nullptr);  // the shapes are gone again

    click(lineTime(1), GwSTATE_BUTTON3);
    click(lineTime(4), GwSTATE_BUTTON3);
    GwTest::print_to_pdf(path("graph.pdf"));
    ASSERT_TRUE(GwTest::click(item("PRINT")));
    const auto after = printedTexts();
    for (const char* field : {"ID_INC1", "ID_INC2", "ID_DELTAINC", "ID_TIME1", "ID_TIME2", "ID_DELTATIME"}) {
        ASSERT_FALSE(item(field)->text().isEmpty()) << field;
        EXPECT_NE(std::find(after.begin(), after.end(), item(field)->text()), after.end()) << field;
    }
    // The peer program extracts the PDF's text, so the printed values can be searched in it.
    const std::string pdf =
        toolstest::RunPeer("pdftotext", {QString::fromStdString(path("graph.pdf").str()), "-"}).output;
    EXPECT_NE(pdf.find("INCREMENT 1:"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("00:00:00,600"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("__03"), std::string::npos) << pdf;

    // A cancelled dialog prints nothing; a page that does not start ends its job.
    const size_t pages = GwTest::printed_pages().size();
    GwTest::queue_print_dialog(false);
    ASSERT_TRUE(GwTest::click(item("PRINT")));
    // Neither the cancelled dialog nor the failed page adds a page. The printer must end up
    // unlocked, which lets another printer context take the lock.
    GwTest::fail_print_step(GwTest::StartPage);
    ASSERT_TRUE(GwTest::click(item("PRINT")));
    EXPECT_EQ(GwTest::printed_pages().size(), pages);
    EXPECT_FALSE(window.Printer()->is_locked());
    GwPrinterDCEx other;
    EXPECT_TRUE(other.lock());
    other.unlock();
}

TEST_F(IOMonitoringTest, FrozenChartWithBothCursorsAsAPicture)
{
    CIOMonitoring& window = open(kLineScannerSignals);
    // Forty records 200 ms apart, with increments 0 to 39. Their input and output fields vary with
    // i, so several curves change level.
    for (int i = 0; i < 40; ++i) {
        const int cs = i * 20;
        const std::string trig = i % 2 ? "100" : "010";
        record(GwString::format("10:00:%02d,%02d %04d %s%07d0001 %d %04d\r", cs / 100, cs % 100, i, trig.c_str(),
                                (i % 3 == 0) ? 1000000 : 100, i % 5 == 0, i % 4 == 0 ? 10 : 1)
                   .str());
    }
    freezeAll();
    // The range covers the last record, which comes 7.8 s after the base.
    window.TimeAxis()->set_range(window.TimeBase() - ms(500), window.TimeBase() + ms(8500));
    click(lineTime(5), GwSTATE_BUTTON3);
    click(lineTime(25), GwSTATE_BUTTON3);
    ASSERT_EQ(window.CursorState(), 2);
    const GwString png = path("monitoring.png");
    ASSERT_TRUE(GwTest::grab(window.dialog(), png));
    QImage picture(QString::fromStdString(png.str()));
    ASSERT_FALSE(picture.isNull());
    // The chart's area holds drawn curves: pixels of the first label's colour.
    const GwPixel colour = item("LABEL_1")->foreground();
    int hits = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 500; ++x)
            hits += picture.pixelColor(x, y) == QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    EXPECT_GT(hits, 50);
    int x = 0;
    int y = 0;
    item("ID_CURSOR2")->position(&x, &y);
    EXPECT_GT(x, 0);
    // Cursor 2 must lie within the chart's width of 508 pixels.
    EXPECT_LT(x, 508);
}
