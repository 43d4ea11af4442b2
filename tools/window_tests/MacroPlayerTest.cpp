// The macro player of the running program, opened from its menu toggle, against the simulator:
// the lines of a macro file and what they put on the wire and into the pacing, pause, loop, stop,
// rewind, the window and the frame going away under a play, and the editor.

#include "ToolsFixture.h"
#include "platform/testing/TestPaths.h"

#include "app/FrameToolWindows.h"
#include "core/DXPApplication.h"
#include "kit/GwClock.h"
#include "tools/CMacroPlayer.h"
#include "tools/Pause.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace toolstest;

namespace {

// Global, because the receive callback is a plain function pointer and cannot capture. It is
// cleared in SetUp.
std::vector<GwString> g_received;
int recordReceived(const GwString& text)
{
    g_received.push_back(text);
    return 1;
}

class MacroPlayerTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // With a pause scale of 0, waits do not hold the test for their length, while WaitPasses
        // still counts their passes.
        tools::SetPauseScale(0);
        g_received.clear();
    }
    void TearDown() override
    {
        // The callback is removed in every teardown, whichever test added it.
        if (DXPApplication* app = DXPApplication::Instance())
            app->RemoveReceive_CB(&recordReceived);
        // Scale 1 is restored so later tests pause for real.
        tools::SetPauseScale(1);
        ToolsTest::TearDown();
    }

    CMacroPlayer* player() const { return m_frame->ToolWindows()->MacroPlayer(); }
    GwCore* button(const char* name) const { return player()->dialog()->child(name); }

    // The player shown from the menu and the macro written and opened through its selector.
    void openMacro(const std::string& text, const char* name = "test.mac")
    {
        // The menu toggle is clicked only when the window is hidden, because a click on a shown
        // window would act on the toggle again.
        if (!player()->dialog()->is_visible()) {
            ASSERT_TRUE(GwTest::click(child("MACROPLAYER")));
        }
        ASSERT_TRUE(player()->dialog()->is_visible());
        const GwString file = path(name);
        QFile out(QString::fromStdString(file.str()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
        out.close();
        // The queued path answers the next file selector, so PB_OPEN opens the file without a real
        // selector.
        GwTest::queue_file(file);
        ASSERT_TRUE(GwTest::click(button("PB_OPEN")));
        ASSERT_EQ(player()->FileName(), file);
    }

    // Start, and the telegrams the simulator got from the play.
    std::vector<std::string> play()
    {
        mark();
        const int before = player()->WaitPasses();
        EXPECT_TRUE(GwTest::click(button("PB_START")));
        // Waits up to five seconds for the server to see the play's sending. The predicate that
        // never holds then just processes events for 50 ms, so the player can finish.
        m_server->waitUntilSent(std::chrono::seconds(5));
        GwWaitFor([&] { return false; }, 50);
        // Only the passes of this play are kept, for the cases to check.
        m_nPasses = player()->WaitPasses() - before;
        return sent();
    }

    std::vector<bool> enabled() const
    {
        std::vector<bool> states;
        // The order is Open, Start, Stop, Rewind, Pause, Edit. For example, an idle player with a
        // file reads {true, true, false, false, false, true}.
        for (const char* name : {"PB_OPEN", "PB_START", "PB_STOP", "PB_REWIND", "PB_PAUSE", "PB_EDITFILE"})
            states.push_back(button(name)->is_enabled());
        return states;
    }

    int m_nPasses = 0;
    // Timers of a test end with it.
    QObject m_context;
};

}  // namespace

TEST_F(MacroPlayerTest, LinesPutTheirTelegramsOnTheWireAndWaitTheirPasses)
{
    connectTo("DXP73x");
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> telegrams;
        int passes;
    };
    // The pass counts follow the wait in units of ten: "$W250" gives 25 passes and "$w1000" gives
    // 100. "$W9" and "$W" give 0, and the small w counts like the capital. Unknown "$" lines and
    // the empty line send nothing, while "21" is still sent.
    const std::vector<Case> cases = {
        {"telegrams around a wait", "21\n\n$W250\n22\n", {"21", "22"}, 25},
        {"short wait", "$W9\n", {}, 0},
        {"wait without a number", "$W\n", {}, 0},
        {"long wait, small w", "$w1000\n", {}, 100},
        {"unknown commands", "$X\n$\n21\n", {"21"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMacro(c.file);
        EXPECT_EQ(play(), c.telegrams);
        EXPECT_EQ(m_nPasses, c.passes);
        // Played to the end: rewound, ready for a new start.
        EXPECT_EQ(player()->LineNumber(), 0);
        EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false, true}));
    }
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(MacroPlayerTest, TheWindowFollowsItsToggleAndTitlesTheFile)
{
    connectTo("DXP73x");
    // With the macro path pointing at the test directory, opening a file there must leave the
    // stored path on that directory.
    gb_InitMgr->WriteReg("MacroPath", path(""));
    ASSERT_TRUE(GwTest::click(child("MACROPLAYER")));
    GwCore* window = player()->dialog();
    EXPECT_TRUE(window->is_visible());
    EXPECT_EQ(child("MACROPLAYER")->value(), 1);
    EXPECT_EQ(window->title(), "Macro Player");
    // Before a file is open, only Open is enabled.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false, false}));
    openMacro("21\n", "short.mac");
    EXPECT_EQ(GwTest::file_selectors().back().title, "Open macro file");
    EXPECT_EQ(GwTest::file_selectors().back().filter, "Macro files(*.mac)|*.mac|All files(*.*)|*");
    // Canonical paths are compared, so links in the temporary directory do not make equal paths
    // differ.
    EXPECT_EQ(GwString(QFileInfo(QString::fromStdString(gb_InitMgr->ReadReg("MacroPath", "").str())).canonicalFilePath().toStdString()),
              GwString(QFileInfo(m_dir.path()).canonicalFilePath().toStdString()));
    EXPECT_TRUE(window->title().startsWith("Macro Player ["));
    EXPECT_TRUE(window->title().endsWith("short.mac]")) << window->title();
    int width = 0;
    int height = 0;
    window->dimension(&width, &height);
    // Past index 14, the text after "Macro Player [", the file part of the title must take at most
    // half the window's width plus one "]".
    EXPECT_LE(window->text_extent(window->title().mid(14)), width / 2 + window->text_extent("]"));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false, true}));
    // The window is grabbed into the build directory as a picture, and the file must exist
    // afterwards.
    const GwString png = testpaths::Join(DXP_BINARY_DIR, "/dxpmain_macro_player.png");
    EXPECT_TRUE(GwTest::grab(window, png));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(png.str())));

    // The window's own close turns the toggle off; the file is closed.
    ASSERT_TRUE(GwTest::close(window));
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(child("MACROPLAYER")->value(), 0);
}

TEST_F(MacroPlayerTest, PauseStopsWithStartEnabledAndStartGoesOn)
{
    connectTo("DXP73x");
    openMacro("21\n$P\n22\n");
    // "$P" stops the play after the first telegram. Start and Rewind are then enabled; Open, Stop,
    // Pause and Edit are not.
    EXPECT_EQ(play(), std::vector<std::string>{"21"});
    EXPECT_TRUE(player()->IsPaused());
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false, true, false, false}));
    // The second Start goes on from the line after the pause and plays to the end.
    EXPECT_EQ(play(), std::vector<std::string>{"22"});
    EXPECT_FALSE(player()->IsPlaying());
}

TEST_F(MacroPlayerTest, ALoopPlaysUntilStopAndRewindStartsAgain)
{
    connectTo("DXP73x");
    openMacro("21\n$L\n");
    mark();
    // The stop is timed from a single shot tied to m_context, so the timer cannot fire after the
    // test ends.
    QTimer::singleShot(200, &m_context, [this] { GwTest::click(button("PB_STOP")); });
    ASSERT_TRUE(GwTest::click(button("PB_START")));
    m_server->waitUntilSent(std::chrono::seconds(5));
    // "$L" sends "21" again and again, so there are at least two telegrams before the stop.
    EXPECT_GE(sent().size(), 2u);
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(player()->LineNumber(), 0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false, true}));

    // Rewind while paused: the file again from its first line.
    openMacro("21\n$P\n22\n");
    play();
    mark();
    ASSERT_TRUE(GwTest::click(button("PB_REWIND")));
    // Rewind while paused plays again from the first line up to the same "$P", so "21" is sent
    // once more and the player pauses again.
    ASSERT_TRUE(GwWaitFor([&] { return sent().size() >= 1; }, 5000));
    EXPECT_EQ(sent(), std::vector<std::string>{"21"});
    EXPECT_TRUE(player()->IsPaused());
}

TEST_F(MacroPlayerTest, StopEndsALongWaitWithinOnePass)
{
    connectTo("DXP73x");
    // A real scale here, so "$W60000" would really wait a minute.
    tools::SetPauseScale(1);
    openMacro("$W60000\n21\n");
    int passesAtStop = -1;
    QTimer::singleShot(100, &m_context, [&] {
        passesAtStop = player()->WaitPasses();
        GwTest::click(button("PB_STOP"));
    });
    const long long started = GwClock::now_ms();
    EXPECT_EQ(play(), std::vector<std::string>{});
    // The play returns long before the minute is up: the stop cuts the wait short.
    EXPECT_LT(GwClock::now_ms() - started, 30000);
    EXPECT_GE(passesAtStop, 0);
    // passesAtStop of 0 or more shows the timer fired. At most one further pass runs after the
    // stop.
    EXPECT_LE(player()->WaitPasses() - passesAtStop, 1);
}

TEST_F(MacroPlayerTest, ReadWaitsForOneReply)
{
    connectTo("DXP73x");
    DXPApplication::Instance()->AddReceive_CB(&recordReceived);
    // The reply to the next telegram comes 300 ms late, so "$R" must really wait for it.
    m_server->failNext(sim::SimFault::Delay, 300);
    openMacro("11\n$R\n");
    EXPECT_EQ(play(), std::vector<std::string>{"11"});
    // The reply was read before the play ended: it came through the dispatch already.
    EXPECT_TRUE(std::any_of(g_received.begin(), g_received.end(), [](const GwString& t) { return t.contains("11"); }));
}

TEST_F(MacroPlayerTest, ALineTooLongIsNamedNotSent)
{
    connectTo("DXP73x");
    // The 500-character line is skipped, not sent, while the lines around it go out.
    openMacro("21\n" + std::string(500, 'A') + "\n22\n");
    EXPECT_EQ(play(), (std::vector<std::string>{"21", "22"}));
    // Message 505 of "Errors" names the skipped line's number, 2, and the figure 399.
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(505, "Errors", "2", "399")});
}

// A link the device closed takes no telegram: the play stops at that line and says which, and the
// progress stays there. Started again on the dead link, it stops at its first telegram.
TEST_F(MacroPlayerTest, APlayIntoALinkTheDeviceClosedStopsAtTheLineAndSaysSo)
{
    connectTo("DXP73x");
    // Message 660 of "Errors", filled with the number of the line that could not be sent.
    const auto notSent = [](int line) { return ErrorHandler::GetStr(660, "Errors", GwString::number(line)); };
    const auto progress = [this] { return player()->dialog()->child("ID_PROGRESS")->value(); };
    const std::vector<bool> idle{true, true, false, false, false, true};
    m_server->dropLinkOn("21");
    openMacro("21\n$R\n22\n23\n");
    EXPECT_EQ(play(), std::vector<std::string>{"21"});
    EXPECT_EQ(boxes(), (std::vector<GwString>{"Receive error : Connection closed by server", notSent(3)}));
    EXPECT_EQ(progress(), 3);
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(enabled(), idle);

    EXPECT_EQ(play(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), std::vector<GwString>{notSent(1)});
    EXPECT_EQ(progress(), 1);
    EXPECT_EQ(enabled(), idle);
}

TEST_F(MacroPlayerTest, APlayEndsWhenItsConnectionOrWindowGoes)
{
    connectTo("DXP73x");
    tools::SetPauseScale(1);
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const std::vector<Case> cases = {
        {"connection removed", [this] { m_frame->ReleaseConnection(); }},
        {"window hidden", [this] { player()->dialog()->hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case released the connection, so it is created again before the next play.
        if (!m_frame->Connection())
            m_frame->CreateConnection();
        openMacro("21\n$W60000\n22\n");
        // The interruption comes 100 ms into the one-minute wait, after "21" has been sent.
        QTimer::singleShot(100, &m_context, c.interrupt);
        EXPECT_EQ(play(), std::vector<std::string>{"21"});
        EXPECT_FALSE(player()->IsPlaying());
        EXPECT_EQ(player()->LineNumber(), 0);
    }
    // Hidden, the window took its toggle along.
    EXPECT_EQ(child("MACROPLAYER")->value(), 0);
}

TEST_F(MacroPlayerTest, ClosingTheFrameDuringAPlayEndsItCleanly)
{
    connectTo("DXP73x");
    tools::SetPauseScale(1);
    openMacro("21\n$W60000\n22\n");
    // The frame closes during the wait. The play must still stop, with only "21" sent.
    QTimer::singleShot(100, &m_context, [this] { m_frame->CloseWithoutQuestions(); });
    EXPECT_EQ(play(), std::vector<std::string>{"21"});
    EXPECT_FALSE(player()->IsPlaying());
    // The frame is released only after the player has been checked.
    m_frame.reset();
}

TEST_F(MacroPlayerTest, TheEditorStartsByItsPathWithTheFileAsItsOneArgument)
{
    connectTo("DXP73x");
    const GwString marker = path("marker.txt");
    const GwString editor = path("editor.sh");
    QFile script(QString::fromStdString(editor.str()));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count and its first argument into the marker, separated by
    // "|".
    script.write(("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + marker.str() + "'\n").c_str());
    script.close();
    // Owner execute permission, so the script can be started by its path.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    gb_InitMgr->WriteReg("MacroEditor", editor);
    // Blanks, a semicolon and "$(" in the name check that the file arrives as one unexpanded
    // argument, giving "1|" and the full path.
    openMacro("21\n", "name with blanks; and $(signs).mac");
    ASSERT_TRUE(GwTest::click(button("PB_EDITFILE")));
    QFile result(QString::fromStdString(marker.str()));
    // Waits up to twenty seconds for the script to write its marker.
    ASSERT_TRUE(GwWaitFor([&] { return result.exists() && result.size() > 0; }, 20000));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll().toStdString(), "1|" + player()->FileName().str());

    gb_InitMgr->WriteReg("MacroEditor", "/nonexistent/editor");
    mark();
    ASSERT_TRUE(GwTest::click(button("PB_EDITFILE")));
    // An editor path that does not exist gives a box naming that path.
    EXPECT_EQ(boxes(), std::vector<GwString>{"'/nonexistent/editor' is not found !"});
}

TEST_F(MacroPlayerTest, TheDemoMacroPlaysToItsPause)
{
    connectTo("DXP73x");
    ASSERT_TRUE(GwTest::click(child("MACROPLAYER")));
    // The demo macro comes from the source tree's data directory.
    GwTest::queue_file(testpaths::Join(DXP_SOURCE_DIR, "/data/macros/demo.mac"));
    ASSERT_TRUE(GwTest::click(button("PB_OPEN")));
    const auto telegrams = play();
    // The demo ends paused, with "22" as its last telegram and no box.
    EXPECT_TRUE(player()->IsPaused());
    ASSERT_FALSE(telegrams.empty());
    EXPECT_EQ(telegrams.back(), "22");
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}
