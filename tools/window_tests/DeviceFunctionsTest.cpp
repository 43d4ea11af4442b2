// The device-function window against the simulator over TCP: the window itself (entries, modes,
// traffic list, the opener's process callback), and the wizard base driven by a wizard of the
// test's own (messages, reply waits with their time-out and Cancel, the choice dialogs).

#include "ToolsFixture.h"

#include "app/CallbackTables.h"
#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "kit/GwClock.h"
#include "kit/GwRcMgr.h"
#include "tools/CFuncHnd.h"
#include "tools/Pause.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace toolstest;

namespace {

// A wizard whose script the test gives.
class TestWizard : public CFuncBase {
public:
    // Stores the test's script; Run hands the wizard itself to it, so the script drives the base's
    // sending, waiting and dialogs, and the value the script returns is what Run returns.
    explicit TestWizard(std::function<unsigned(TestWizard&)> script) : m_script(std::move(script)) {}
    unsigned Run() override { return m_script(*this); }
    using CFuncBase::Dialog;

private:
    std::function<unsigned(TestWizard&)> m_script;
};

// Counts calls of processCallback. SetUp zeroes it, so each test sees only the calls made by its
// own window.
int g_processCalls = 0;
// Optional hook run by processCallback. It is cleared in both SetUp and TearDown, so a lambda that
// captures one test's locals is never called after that test ends.
std::function<void(GwCore*)> g_process;
// Given to every window from makeWindow as its GwCB_PROCESS callback. It counts the call, runs the
// hook if one is set, and always returns 1.
int processCallback(GwCore* w, GwEvent*, const GwUD&)
{
    ++g_processCalls;
    if (g_process)
        g_process(w);
    return 1;
}

class DeviceFunctionsTest : public ToolsTest {
protected:
    // A pause scale of 0 keeps the wizards' pauses from delaying the tests, while RecordedPauses
    // still lists the requested lengths (the configuration test expects {500}).
    void SetUp() override
    {
        ToolsTest::SetUp();
        tools::SetPauseScale(0);
        tools::ClearRecordedPauses();
        g_processCalls = 0;
        g_process = nullptr;
    }
    void TearDown() override
    {
        // Restores the real pause length before the base fixture tears down, so a later fixture
        // does not inherit zero-length pauses.
        tools::SetPauseScale(1);
        g_process = nullptr;
        ToolsTest::TearDown();
    }

    // Each window uses the document's current connection, interface and repository. It must
    // therefore be made after connectTo, and the default empty parameter passes no member list.
    std::unique_ptr<CFuncHnd> makeWindow(const GwString& parameter = GwString())
    {
        GwCallback process;
        process.reason = GwCB_PROCESS;
        process.func = &processCallback;
        return std::make_unique<CFuncHnd>("DeviceFunctions", "dxpmain.cgw", g_MainFuncDesc, ErrorHandler::GetParent(),
                                          doc()->GetConnection(), doc()->GetInterface(), doc()->GetRepository(),
                                          process, parameter);
    }

    // Opens the window modally; the wizard runs as the opener's process callback would start it.
    unsigned runWizard(CFuncHnd& window, std::function<unsigned(TestWizard&)> script,
                       std::function<void(GwCore*)> whileOpen = nullptr)
    {
        // go() blocks while the dialog is modal. The script runs once the dialog is shown: first
        // the caller's hook, so it can schedule timers such as a later hide, then the wizard.
        // Hiding the dialog at the end is what lets go() return.
        GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
            if (whileOpen)
                whileOpen(d);
            window.RunWizard(std::make_unique<TestWizard>(script));
            d->hide();
        });
        window.dialog()->go();
        // Read only after go() has returned, that is, after the wizard has finished and the window
        // has closed.
        return window.ResultMask();
    }

    // Returns the list's item texts in row order, for comparison with expected traffic lines such
    // as "To|11".
    static std::vector<GwString> rows(GwCore* list)
    {
        std::vector<GwString> texts;
        for (int i = 0; i < list->item_count(); ++i)
            texts.push_back(list->item_text(i));
        return texts;
    }
};

// Checks the buttons in a fixed order, so each expected vector must list its buttons in this order
// whatever order they appear in on screen.
std::vector<GwString> visibleButtons(GwCore* d)
{
    std::vector<GwString> shown;
    for (const char* name : {"ID_OK", "ID_CANCEL", "ID_NXT", "ID_YES", "ID_NO"})
        if (d->child(name)->is_visible())
            shown.push_back(name);
    return shown;
}

// Each value of N gives a function with its own address, so AddReceive_CB sees eleven distinct
// callbacks rather than one repeated.
template <int N>
int dummyReceive(const GwString&)
{
    return 1;
}

}  // namespace

TEST_F(DeviceFunctionsTest, TheWindowHoldsTheEntriesShowsTheTrafficUnframedAndCallsItsOpenerOnce)
{
    connectTo("DXP73x");
    auto window = makeWindow();
    CDevConnection* connection = doc()->GetConnection();
    int entries = 0;
    int modeWhileShown = 0;
    std::vector<GwString> traffic;
    GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
        entries = d->child("ID_EXECUTE")->child_count();
        modeWhileShown = connection->GetMode();
        EXPECT_FALSE(d->child("ID_MEASURE_DECODING_TIME")->is_visible());
        EXPECT_EQ(d->child("ID_MSG")->text(), ErrorHandler::GetInfStr(1));
        // Two ticks, yet g_processCalls ends at 1: the opener's callback is started only by the
        // first tick.
        GwTest::tick(d);
        GwTest::tick(d);  // the timer runs once
        window->RunWizard(std::make_unique<TestWizard>([](TestWizard& w) {
            w.Send("11");
            EXPECT_TRUE(w.WaitForReply("11", ""));
            return 0u;
        }));
        traffic = rows(d->child("MCSL"));
        d->hide();
    });
    window->dialog()->go();
    EXPECT_EQ(entries, 23);
    EXPECT_EQ(modeWhileShown, 2);
    // The connection is in mode 2 while the window is shown and in mode 4 afterwards.
    EXPECT_EQ(connection->GetMode(), 4);
    EXPECT_EQ(g_processCalls, 1);
    EXPECT_EQ(traffic, (std::vector<GwString>{"To|11", "From|11"}));
    EXPECT_EQ(sent(), std::vector<std::string>{"11"});
    EXPECT_EQ(window->dialog()->child("ID_EXECUTE")->child_count(), 0);
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(DeviceFunctionsTest, AWindowThatCannotReceiveSaysSoOnceAndStillOpens)
{
    connectTo("DXP73x");
    DXPApplication* app = DXPApplication::Instance();
    const std::vector<DXPTelegramCallback> dummies = {
        &dummyReceive<0>, &dummyReceive<1>, &dummyReceive<2>, &dummyReceive<3>, &dummyReceive<4>, &dummyReceive<5>,
        &dummyReceive<6>, &dummyReceive<7>, &dummyReceive<8>, &dummyReceive<9>, &dummyReceive<10>};
    std::vector<DXPTelegramCallback> added;
    // Fills the receive-callback table. Only the callbacks AddReceive_CB accepted are kept, so
    // that exactly those are removed after the window has run and later tests find their slots
    // free.
    for (DXPTelegramCallback cb : dummies)
        if (app->AddReceive_CB(cb))
            added.push_back(cb);
    auto window = makeWindow();
    bool shown = false;
    GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
        shown = d->is_visible();
        d->hide();
    });
    window->dialog()->go();
    for (DXPTelegramCallback cb : added)
        app->RemoveReceive_CB(cb);
    EXPECT_TRUE(shown);
    EXPECT_EQ(boxes(), std::vector<GwString>{err(482)});
}

TEST_F(DeviceFunctionsTest, MessagesShowTheButtonsOfTheirMaskWithTheFocusOnTheLastShown)
{
    connectTo("DXP73x");
    auto window = makeWindow();
    struct MaskCase {
        int mask;
        std::vector<GwString> buttons;
        const char* focus;
    };
    const std::vector<MaskCase> cases = {
        {0, {}, nullptr},
        {1, {"ID_OK"}, "ID_OK"},
        {4, {"ID_CANCEL"}, "ID_CANCEL"},
        {6, {"ID_CANCEL", "ID_NXT"}, "ID_NXT"},
        {8, {"ID_YES", "ID_NO"}, "ID_YES"},
    };
    runWizard(*window, [&](TestWizard& w) {
        // Activates the dialog and waits up to 1000 ms for it to become the active window, because
        // focusWidget is only meaningful for the active window.
        w.Dialog()->widget()->activateWindow();
        GwWaitFor([&] { return QApplication::activeWindow() == w.Dialog()->widget()->window(); }, 1000);
        for (const MaskCase& c : cases) {
            SCOPED_TRACE(c.mask);
            // With false as the third argument, ShowMessage returns 0 at once instead of waiting.
            // This lets each mask's buttons be inspected in turn.
            EXPECT_EQ(w.ShowMessage("Text", c.mask, false), 0);
            EXPECT_EQ(visibleButtons(w.Dialog()), c.buttons);
            EXPECT_TRUE(w.Dialog()->child("ID_MSG")->is_visible());
            if (c.focus) {
                EXPECT_EQ(QApplication::focusWidget(), w.Dialog()->child(c.focus)->widget());
            }
        }
        // An answer ends a message wait with its code.
        QTimer::singleShot(0, [&] { GwTest::click(w.Dialog()->child("ID_NXT")); });
        EXPECT_EQ(w.ShowMessage("Go on?", 6, true), 8);
        return 0u;
    });
}

TEST_F(DeviceFunctionsTest, ReplyWaitsMatchExactlyOrContainedAndKeepWhatCameSinceTheSend)
{
    connectTo("DXP73x");
    m_server->scriptAnswers("2TT", {"161"});
    m_server->scriptAnswers("2?10", {"ERR"});
    m_server->scriptAnswers("21", {"16|17"});
    m_server->scriptAnswers("22", {"22"});
    auto window = makeWindow();
    runWizard(*window, [&](TestWizard& w) {
        w.Send("2TT");
        // "161" contains "16", so the containing wait matches. The exact wait that follows finds
        // no "16" and times out with answer 15, and message 140 is shown with "1000" as its
        // argument.
        EXPECT_TRUE(w.WaitForReplyContaining("16", ""));
        EXPECT_FALSE(w.WaitForReply("16", ""));  // only "161" came: the wait times out
        EXPECT_EQ(w.Answer(), 15);
        EXPECT_EQ(w.Dialog()->child("ID_MSG")->text(), ErrorHandler::GetStr(140, "SetupInfos", "1000"));

        w.Send("2?10");
        // The second argument is a reply accepted instead of the first; LastReply then tells which
        // of the two came.
        EXPECT_TRUE(w.WaitForReply("2?10", "ERR"));
        EXPECT_EQ(w.LastReply(), "ERR");

        // The script answers "16|17" as two telegrams. Waiting for 17 before 16 still succeeds,
        // because the replies received since the send are kept until they are waited for.
        w.Send("21");  // two telegrams in one write
        EXPECT_TRUE(w.WaitForReply("17", ""));
        EXPECT_TRUE(w.WaitForReply("16", ""));

        // The Split fault delivers the "22" reply in pieces 50 ms apart, and the wait still
        // matches it as one reply.
        m_server->failNext(sim::SimFault::Split, 50, "22");
        w.Send("22");
        EXPECT_TRUE(w.WaitForReply("22", ""));

        // A reply that comes while a pause runs is kept.
        w.Send("21");
        // A scale of 1 makes the 300 ms pause real, so the replies to "21" and "22" arrive during
        // it. The wait after it still finds "22".
        tools::SetPauseScale(1);
        w.SendAndSleep("22", 300);
        tools::SetPauseScale(0);
        EXPECT_TRUE(w.WaitForReply("22", ""));
        return 0u;
    });
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(DeviceFunctionsTest, HidingTheWindowCancelsTheRunForGood)
{
    connectTo("DXP73x");
    m_server->failNext(sim::SimFault::Silent, 0, "2TT");
    auto window = makeWindow();
    bool ended = false;
    runWizard(
        *window,
        [&](TestWizard& w) {
            // Mask 4 shows Cancel. The hide scheduled 50 ms after opening then ends the silent
            // "2TT" wait with answer 15, and afterwards every message, wait and choice returns at
            // once without waiting for the user.
            w.ShowMessage("Waiting", 4, false);  // Cancel shown: the wait is the user's
            w.Send("2TT");
            EXPECT_FALSE(w.WaitForReply("2TT", ""));
            EXPECT_EQ(w.Answer(), 15);
            w.Send("2BG_TEACH");
            w.Send("11");
            EXPECT_EQ(w.ShowMessage("Still there?", 1, true), 15);
            EXPECT_FALSE(w.WaitForReply("11", ""));
            EXPECT_FALSE(w.ChooseConfiguration(true));
            ended = true;
            return 1u;
        },
        [&](GwCore* d) { QTimer::singleShot(50, [d] { d->hide(); }); });
    EXPECT_TRUE(ended);
    GwWaitFor([&] { const auto a = sent(); return !a.empty() && a.back() == "11"; }, 5000);
    const auto all = sent();
    ASSERT_FALSE(all.empty());
    // After the cancelled "2TT", only "11" reaches the simulator: "2BG_TEACH" is never sent. The
    // window's result is still the 1 the script returned.
    EXPECT_EQ(std::vector<std::string>(std::find(all.begin(), all.end(), "2TT") + 1, all.end()),
              std::vector<std::string>{"11"});
    EXPECT_EQ(window->ResultMask(), 1u);
}

TEST_F(DeviceFunctionsTest, TheConfigurationChoiceSendsOnlyAChosenConfiguration)
{
    connectTo("DXP73x");
    auto window = makeWindow();
    // The fifth configuration chosen while the device's reply comes in; then the third; then
    // the dialog cancelled.
    GwTest::script_dialog("Choose Configuration", [&](GwCore* d) {
        // The first of three queued dialog scripts, consumed in order. It waits until the
        // simulator has received "22" and then 200 ms more (the condition is never true), so the
        // reply arrives while the dialog is still open.
        EXPECT_TRUE(m_server->waitUntilSent(std::chrono::seconds(5)));
        GwWaitFor([] { return false; }, 200);
        GwTest::toggle(d->child("5"), true);
        GwTest::click(d->child("ID_OK"));
    });
    GwTest::script_dialog("Choose Configuration", [&](GwCore* d) {
        GwTest::toggle(d->child("3"), true);
        GwTest::click(d->child("ID_OK"));
    });
    GwTest::answer_dialog("Choose Configuration", 15);
    runWizard(*window, [&](TestWizard& w) {
        w.Send("22");
        // With false, the choice sets the command "2AA5" but sends nothing: only "22" and "2AA3"
        // reach the simulator.
        EXPECT_TRUE(w.ChooseConfiguration(false));
        EXPECT_EQ(w.ConfigurationCommand(), "2AA5");
        EXPECT_TRUE(w.WaitForReply("22", ""));  // it came while the dialog was open
        EXPECT_TRUE(w.ChooseConfiguration(true));
        EXPECT_EQ(w.ConfigurationCommand(), "2AA3");
        // The third script cancels the dialog with code 15. The call returns false and leaves the
        // previous command "2AA3" in place.
        EXPECT_FALSE(w.ChooseConfiguration(true));
        EXPECT_EQ(w.ConfigurationCommand(), "2AA3");
        return 0u;
    });
    // The last telegram may still be on its way to the simulator.
    GwWaitFor([&] { return sent().size() >= 2; }, 5000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"22", "2AA3"}));
    EXPECT_EQ(tools::RecordedPauses(), std::vector<int>{500});
}

TEST_F(DeviceFunctionsTest, MemberSelectionEnablesTheNamedItemsAndReturnsTheTickedOnesInOrder)
{
    connectTo("DXP73x");
    auto window = makeWindow();
    std::vector<GwString> enabled;
    GwTest::script_dialog("SelectNetworkMembersQZT", [&](GwCore* d) {
        GwCore* select = d->child("ID_SELECT");
        for (int i = 0; i < select->child_count(); ++i)
            if (select->nth_child(i)->is_enabled())
                enabled.push_back(select->nth_child(i)->id());
        EXPECT_EQ(d->child("ID_LBL")->text(), "Members");
        GwTest::toggle(d->child("02"), true);
        GwTest::click(d->child("ID_OK"));
    });
    std::optional<std::vector<GwString>> chosen;
    runWizard(*window, [&](TestWizard& w) {
        // The member text is split at spaces, tabs and line ends, giving "01", "02" and "WQE".
        // Exactly those items are enabled, and only the ticked "02" is returned.
        chosen = w.SelectNetworkMembers("01 02\tWQE\r\n", "Members");
        return 0u;
    });
    EXPECT_EQ(enabled, (std::vector<GwString>{"01", "02", "WQE"}));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::vector<GwString>{"02"});
}

TEST_F(DeviceFunctionsTest, AMemberDialogWithoutOneOfItsItemsIsRefusedByName)
{
    connectTo("DXP73x");
    const GwString file = path("members.cgw");
    {
        QFile out(QString::fromStdString(file.str()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A dialog holding only the toggle "01". Registered after the window's own file, it is the
        // one found for SelectNetworkMembersQZT.
        out.write("<gwresource><dialog name=\"SelectNetworkMembersQZT\" w=\"100\" h=\"100\">"
                  "<container name=\"ID_SELECT\"><toggle name=\"01\"/></container></dialog></gwresource>");
    }
    auto window = makeWindow();
    ASSERT_TRUE(gw_def_mgr()->use(file));  // after the window's own file: searched first
    // Starts out holding a value, so the check below proves that the call itself produced the
    // empty optional.
    std::optional<std::vector<GwString>> chosen{std::vector<GwString>{}};
    runWizard(*window, [&](TestWizard& w) {
        chosen = w.SelectNetworkMembers("01", "Members");
        return 0u;
    });
    EXPECT_FALSE(chosen.has_value());
    // The refusal is shown once, naming the dialog and the item "02" that it lacks.
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(481, "Errors", "SelectNetworkMembersQZT", "02")});
    EXPECT_EQ(GwTest::pending_scripts("SelectNetworkMembersQZT"), 0);
}

namespace {

// The opener's process callback: a wizard whose result is 5, then the window closes.
int runFiveAndClose(GwCore* dialog, GwEvent*, const GwUD&)
{
    // Does nothing unless the dialog belongs to a CFuncHnd; it returns 1 either way.
    auto* window = dynamic_cast<CFuncHnd*>(GwView::GET_VIEW_FROM(dialog));
    if (!window)
        return 1;
    window->RunWizard(std::make_unique<TestWizard>([](TestWizard&) { return 5u; }));
    dialog->hide();
    return 1;
}

}  // namespace

// The family decides whether a project is asked for: a controller that forms none is not.
struct QuestionsCase {
    const char* family;
    // Each text listed here is asked in order, after the box offering the upload.
    std::vector<unsigned> questions;  // the texts asked after the upload question
};

class DeviceFunctionsQuestionsTest : public DeviceFunctionsTest, public ::testing::WithParamInterface<QuestionsCase> {};

TEST_P(DeviceFunctionsQuestionsTest, TheToolsEntryOpensTheWindowAndItsResultAsksForTheTransfers)
{
    connectTo(GetParam().family);
    GwCore* entry = m_frame->window()->child("TOOLS_DEVICE_FUNCTIONS");
    ASSERT_NE(entry, nullptr);
    // The Tools entry's window is opened by clicking it. Its timer tick starts this callback, the
    // wizard returns 5, and the window closes.
    entry->add_callback(GwCB_PROCESS, &runFiveAndClose);
    // The window's timer starts the opener's process callback.
    GwTest::script_dialog("DeviceFunctions", [](GwCore* d) { GwTest::tick(d); });
    // Answers for the upload box and the project box, in that order. The second is not used by a
    // family that asks no project question.
    GwTest::queue_answer(17);  // no upload
    GwTest::queue_answer(17);  // no project detection
    ASSERT_TRUE(GwTest::click(entry));
    ASSERT_EQ(GwTest::boxes().size() - m_nBoxMark, 1u + GetParam().questions.size());
    const auto& upload = GwTest::boxes()[m_nBoxMark];
    EXPECT_EQ(upload.title, "Device Functions");
    EXPECT_EQ(upload.text, ErrorHandler::GetInfStr(21) + "\n" + ErrorHandler::GetInfStr(22));
    for (std::size_t i = 0; i < GetParam().questions.size(); ++i)
        EXPECT_EQ(GwTest::boxes()[m_nBoxMark + 1 + i].text, ErrorHandler::GetInfStr(GetParam().questions[i]));
    // Checks that no view callback is still marked active once the entry's callback and its boxes
    // are done.
    EXPECT_FALSE(GwView::_CBactive);
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceFunctionsQuestionsTest,
                         ::testing::Values(QuestionsCase{"DXP73x", {74}}, QuestionsCase{"KWR755", {}}),
                         [](const auto& info) { return std::string(info.param.family); });

TEST_F(DeviceFunctionsTest, NoWindowOpensForADeviceThatCannotBeInitialised)
{
    connectTo("DXP73x");
    // With the simulator gone, the device cannot be initialised.
    m_server.reset();
    GwTest::answer_dialog("DeviceFunctions", 6);
    doc()->DeviceFunctions(nullptr);
    // The answer queued for "DeviceFunctions" is still pending, which shows the dialog was never
    // opened. Only information message 83 is shown.
    EXPECT_EQ(GwTest::pending_scripts("DeviceFunctions"), 1);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), ErrorHandler::GetInfStr(83));
}
