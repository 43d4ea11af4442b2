// The signal choice of the I/O monitoring against the simulated device over TCP: the device set up
// for its records and restored, the plot list's operations, and the trend window started from it
// and fed by the device's own record lines, through Device > I/O monitoring.

#include "ToolsFixture.h"

#include "kit/GwClock.h"
#include "tools/CIOMonitoring.h"
#include "tools/CIOSignalChoice.h"
#include "tools/IOMonitoringConstants.h"

using namespace toolstest;

namespace {

// The tests set this value to "1" before the dialog opens, so the switch to "0" on opening and the
// return to "1" on closing both show up as changes in the simulator.
const char* const kOutputSetting = "BTNONAME";  // the simulator's name of the "BT" value

// Holds the dialog under test in m_choice. Each test opens it with open() and destroys it with
// reset(), and that destruction is where the device's setting is sent back.
class IOSignalChoiceTest : public ToolsTest {
protected:
    void TearDown() override
    {
        // The dialog goes before the base fixture's teardown, so the telegrams it sends as it is
        // destroyed still run while the fixture is up.
        m_choice.reset();
        ToolsTest::TearDown();
    }

public:
    // Public, so the steps of the case table reach them.
    CIOSignalChoice& open()
    {
        // The dialog is built on the document's frame window and talks through the document's
        // interface, which the earlier connectTo call set up.
        m_choice = std::make_unique<CIOSignalChoice>(tools::io::kSignalChoiceDialog, doc()->GetFrameWindow(),
                                                     doc()->GetInterface());
        EXPECT_NE(m_choice->dialog(), nullptr);
        m_choice->dialog()->show();
        return *m_choice;
    }
    // Children are reached by their resource names, such as "ID_ADD", "PlotList" or the source
    // list names.
    GwCore* item(const char* name) const { return m_choice->dialog()->child(name); }
    void setOutput(const char* value)
    {
        // Changes the simulator's setting directly through withDevice rather than by a telegram
        // from the program.
        m_server->withDevice([value](sim::SimDevice& d) { ASSERT_TRUE(d.setValue(kOutputSetting, value)); });
    }
    // Picks the signal in its source list and presses the add button.
    void add(const char* list, const char* signal)
    {
        // The row is found by its text with item_position, so a case names the signal as the list
        // shows it. The streamed name says which list or signal failed.
        GwCore* source = item(list);
        ASSERT_NE(source, nullptr) << list;
        ASSERT_TRUE(GwTest::pick_row(source, source->item_position(signal))) << signal;
        ASSERT_TRUE(GwTest::click(item("ID_ADD")));
    }
    std::vector<GwString> plotted() const
    {
        // Reads the plot list's texts in display order, so the cases can compare the order the
        // user built.
        std::vector<GwString> names;
        for (int i = 0; i < m_choice->PlotList()->item_count(); ++i)
            names.push_back(m_choice->PlotList()->item_text(i));
        return names;
    }

    // Owns the open dialog; reset() closes it and sends the restore.
    std::unique_ptr<CIOSignalChoice> m_choice;
};

// Pairs of source list and entry text. Added in this order, they fill plot rows 0 to 4, which the
// move and remove cases select by index.
const std::vector<std::pair<const char*, const char*>> kFive = {{"TriggerList", "Trigger 1"},
                                                                {"TriggerList", "Trigger 2"},
                                                                {"TriggerList", "Trigger 3"},
                                                                {"Sensor1List", "Sensor 1-1"},
                                                                {"Sensor1List", "Sensor 1-2"}};

}  // namespace

TEST_F(IOSignalChoiceTest, OpeningAsksForRecordsAndClosingRestoresTheDevice)
{
    connectTo("DXP73x");
    // Starting from "1" makes the restore visible as a change back from "0".
    setOutput("1");
    // From here on, sent() covers only what opening the dialog sends.
    mark();
    open();
    // After the interface's own check of the mode: parametrisation, the query, records on, operation.
    auto endsWith = [](const std::vector<std::string>& all, const std::vector<std::string>& tail) {
        // The size check comes first so that all.end() minus the tail length never runs before
        // begin(). With a tail of 4, only the last four telegrams are compared, whatever came
        // before them.
        return all.size() >= tail.size()
            && std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
    };
    EXPECT_TRUE(endsWith(sent(), {"13", "3?BT", "3BT0", "11"})) << ::testing::PrintToString(sent());
    // The dialog switched the device's value to "0" and kept the device's full reply to the query,
    // which is what closing sends back.
    EXPECT_EQ(simValue(kOutputSetting), "0");
    EXPECT_EQ(m_choice->SavedOutputReply(), "3BT1");
    // Every source list opens with its first row selected.
    for (const char* list : {"TriggerList", "Sensor1List", "Sensor2List", "RelaisList", "OutputList", "HostList"})
        EXPECT_EQ(item(list)->selected_item(), 0) << list;

    mark();
    m_choice.reset();
    // On closing, the saved reply goes back unchanged, framed by "13" and "11" as on opening.
    EXPECT_TRUE(endsWith(sent(), {"13", "3BT1", "11"})) << ::testing::PrintToString(sent());
    EXPECT_EQ(simValue(kOutputSetting), "1");

    // A device that does not answer the query gets no restore: an empty reply is no setting.
    m_server->failNext(sim::SimFault::Silent, 0, "3?BT");
    // The query goes unanswered here, so nothing is saved for the close to send back.
    open();
    mark();
    m_choice.reset();
    for (const std::string& t : sent())
        EXPECT_NE(t.rfind("3BT", 0), 0u) << t;
}

TEST_F(IOSignalChoiceTest, ThePlotListTakesFifteenDifferentSignalsInTheUsersOrder)
{
    connectTo("DXP73x");
    // steps drives the dialog; expected is the plot list's texts in order; selected is the plot
    // rows selected afterwards.
    struct Case {
        const char* name;
        std::function<void(IOSignalChoiceTest&)> steps;
        std::vector<GwString> expected;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"a signal added twice stands once",
         [](IOSignalChoiceTest& t) {
             t.add("TriggerList", "Trigger 1");
             // The second Add, with the same row still picked, and the third add of the same
             // signal must both leave a single entry.
             ASSERT_TRUE(GwTest::click(t.item("ID_ADD")));
             t.add("TriggerList", "Trigger 1");
         },
         {"Trigger 1"},
         {}},
        {"focusing the plot list leaves nothing to add",
         [](IOSignalChoiceTest& t) {
             ASSERT_TRUE(GwTest::pick_row(t.item("HostList"), 0));
             GwEvent focus(GwCB_FOCUS);
             // Focus is delivered to the plot list as an event, after a host row was picked. Add
             // then adds nothing, so the expected list is empty.
             t.item("PlotList")->user_event(GwCB_FOCUS, focus);
             ASSERT_TRUE(GwTest::click(t.item("ID_ADD")));
         },
         {},
         {}},
        {"2 and 3 move up as a block",
         [](IOSignalChoiceTest& t) {
             for (const auto& [list, signal] : kFive)
                 t.add(list, signal);
             t.item("PlotList")->select_item(1);
             // Rows 1 and 2 (Trigger 2 and Trigger 3) are selected together. Up moves them to rows
             // 0 and 1, Trigger 1 drops to row 2, and the selection follows the moved rows.
             t.item("PlotList")->select_item(2);
             ASSERT_TRUE(GwTest::click(t.item("ID_UP")));
         },
         {"Trigger 2", "Trigger 3", "Trigger 1", "Sensor 1-1", "Sensor 1-2"},
         {0, 1}},
        {"1 and 2 up swap",
         [](IOSignalChoiceTest& t) {
             t.add("TriggerList", "Trigger 1");
             t.add("TriggerList", "Trigger 2");
             t.item("PlotList")->select_item(0);
             // The block already stands at the top. Up still reverses the two rows, and both stay
             // selected as {0, 1}.
             t.item("PlotList")->select_item(1);
             ASSERT_TRUE(GwTest::click(t.item("ID_UP")));
         },
         {"Trigger 2", "Trigger 1"},
         {0, 1}},
        {"4 down past 5",
         [](IOSignalChoiceTest& t) {
             for (const auto& [list, signal] : kFive)
                 t.add(list, signal);
             t.item("PlotList")->select_item(3);
             // Row 3 (Sensor 1-1) swaps with row 4, and the selection moves to row 4 with it.
             ASSERT_TRUE(GwTest::click(t.item("ID_DOWN")));
         },
         {"Trigger 1", "Trigger 2", "Trigger 3", "Sensor 1-2", "Sensor 1-1"},
         {4}},
        {"removing 1 and 2",
         [](IOSignalChoiceTest& t) {
             for (const auto& [list, signal] : kFive)
                 t.add(list, signal);
             t.item("PlotList")->select_item(0);
             t.item("PlotList")->select_item(1);
             // Removing rows 0 and 1 leaves the last three in their order, with nothing selected.
             ASSERT_TRUE(GwTest::click(t.item("ID_REMOVE")));
         },
         {"Trigger 3", "Sensor 1-1", "Sensor 1-2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh dialog and resets it at the end, so no plot entries carry over
        // into the next case.
        open();
        c.steps(*this);
        EXPECT_EQ(plotted(), c.expected);
        // PlotCount must match the rows the list shows.
        EXPECT_EQ(m_choice->PlotCount(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(m_choice->PlotList()->selected_items(), c.selected);
        m_choice.reset();
    }

    // Fifteen signals fill the list; a sixteenth stays out.
    open();
    int count = 0;
    for (const char* list : {"TriggerList", "Sensor1List", "Sensor2List", "RelaisList", "OutputList"})
        for (int i = 0; i < item(list)->item_count() && count < 15; ++i, ++count)
            add(list, item(list)->item_text(i).c_str());
    // ASSERT ends the test if the five lists offer fewer than fifteen signals.
    ASSERT_EQ(m_choice->PlotCount(), 15);
    // A host signal offered as the sixteenth leaves both the count and the list at fifteen.
    add("HostList", "Receive");
    EXPECT_EQ(m_choice->PlotCount(), 15);
    EXPECT_EQ(plotted().size(), 15u);
}

// The whole way a user goes: Device > I/O monitoring, three signals, Start; the device's record
// lines move the curves; closing both windows gives the device its setting back.
// As the dialog opens, the first entry of each source list shows selected and the first list has
// the focus: Add takes that entry without a click. Start waits for a choice.
TEST_F(IOSignalChoiceTest, AddTakesTheEntryShownSelectedAndStartWaitsForAChoice)
{
    connectTo("DXP73x");
    struct Seen {
        // Each default is the opposite of the expected result, so a script that never runs fails
        // every check.
        bool startBefore = true;
        bool focusOnTriggers = false;
        std::vector<GwString> added;
        bool startAfterAdd = false;
        bool startAfterRemove = true;
    } seen;
    // The script runs when the dialog with this id appears. The menu click below drives it, and
    // pending_scripts confirms that it ran.
    GwTest::script_dialog(tools::io::kSignalChoiceDialog, [&](GwCore* choice) {
        // Pending events are processed first, so the focus and enabled states are read after the
        // dialog has settled.
        GwProcessEvents();
        seen.startBefore = choice->child("ID_START")->is_enabled();
        seen.focusOnTriggers = choice->child("TriggerList")->widget()->hasFocus();
        // No row is picked: Add takes the row shown selected in the focused list, Trigger 1.
        GwTest::click(choice->child("ID_ADD"));
        GwCore* plot = choice->child("PlotList");
        for (int i = 0; i < plot->item_count(); ++i)
            seen.added.push_back(plot->item_text(i));
        seen.startAfterAdd = choice->child("ID_START")->is_enabled();
        GwTest::pick_row(plot, 0);
        // Removing the only plotted signal must disable Start again.
        GwTest::click(choice->child("ID_REMOVE"));
        seen.startAfterRemove = choice->child("ID_START")->is_enabled();
        // Closing the dialog lets the menu click below return.
        GwTest::click(choice->child("ID_CLOSE"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_IO_MONITORING")));
    EXPECT_EQ(GwTest::pending_scripts(tools::io::kSignalChoiceDialog), 0);
    EXPECT_FALSE(seen.startBefore);
    EXPECT_TRUE(seen.focusOnTriggers);
    EXPECT_EQ(seen.added, std::vector<GwString>{"Trigger 1"});
    EXPECT_TRUE(seen.startAfterAdd);
    EXPECT_FALSE(seen.startAfterRemove);
}

TEST_F(IOSignalChoiceTest, TheDeviceMenuOpensTheChoiceAndTheTrendFollowsTheDevice)
{
    connectTo("DXP73x");
    setOutput("1");
    GwCore* entry = child("ID_IO_MONITORING");
    ASSERT_NE(entry, nullptr);
    std::vector<GwString> labels;
    int timeLines = 0;
    double trigger = -1;
    // Runs when Start in the choice script opens the trend window, so it executes inside the
    // choice script, although it is registered first.
    GwTest::script_dialog(tools::io::kMonitoringDialog, [&](GwCore* monitoring) {
        EXPECT_TRUE(monitoring->is_visible());
        for (int n = 1; n <= 3; ++n)
            labels.push_back(monitoring->child(("LABEL_" + std::to_string(n)).c_str())->text());
        // The record lines arrive in two writes, split in the middle of the second record, so the
        // window must join fragments across reads. Three complete lines result.
        m_server->injectRaw("10:15:30,25 0001 10001000000001 1 0010\r\n10:15:30,45 0002 0000000");
        m_server->injectRaw("0000000 0 0000\r\n10:15:30,65 0003 10000000000000 0 0000\r\n");
        GwCore* times = monitoring->child("ID_TIME");
        // Waits up to five seconds for at least two time entries before counting them.
        GwWaitFor([&] { return times->item_count() >= 2; }, 5000);
        timeLines = times->item_count();
        // Reads the current sample through the static instance, and -1 if there is none.
        trigger = CIOMonitoring::s_pInstance ? CIOMonitoring::s_pInstance->Sample()[1] : -1;
        GwTest::click(monitoring->child("ID_CLOSE"));
    });
    GwTest::script_dialog(tools::io::kSignalChoiceDialog, [&](GwCore* choice) {
        // While the choice is open, the device's value already stands at "0".
        EXPECT_EQ(simValue(kOutputSetting), "0");
        for (const char* signal : {"Trigger 1", "Trigger 2", "Trigger 3"}) {
            GwCore* list = choice->child("TriggerList");
            GwTest::pick_row(list, list->item_position(signal));
            GwTest::click(choice->child("ID_ADD"));
        }
        GwTest::click(choice->child("ID_START"));
        // After Start has run the trend window and it has closed, the choice dialog is still
        // enabled.
        EXPECT_TRUE(choice->is_enabled());
        GwTest::click(choice->child("ID_CLOSE"));
    });
    // Marked before the menu click, so sent() holds everything from opening to the last close,
    // including the restore.
    mark();
    ASSERT_TRUE(GwTest::click(entry));
    EXPECT_EQ(GwTest::pending_scripts(tools::io::kSignalChoiceDialog), 0);
    EXPECT_EQ(labels, (std::vector<GwString>{"Trigger 1", "Trigger 2", "Trigger 3"}));
    EXPECT_EQ(timeLines, 2);
    EXPECT_EQ(trigger, 1.0);
    EXPECT_EQ(simValue(kOutputSetting), "1");
    const auto restore = sent();
    // The saved reply "3BT1" must be among the telegrams once both windows are gone.
    EXPECT_NE(std::find(restore.begin(), restore.end(), "3BT1"), restore.end());
}
