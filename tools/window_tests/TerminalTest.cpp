// The terminal on its real dialog, opened through the document as the menu opens it: the bytes on
// the wire (a recording peer on loopback), the mode buttons against the simulator over TCP and over
// a pseudo-terminal through the port server, the display switch, the log file and the document's
// connection steps around the window.

#include "ToolsFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/DXPApplication.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "kit/GwClock.h"
#include "kit/GwMessageBox.h"
#include "tools/CTerminal.h"
#include "tools/Pause.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace toolstest;

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

std::vector<GwString> rows(GwCore* list)
{
    std::vector<GwString> texts;
    for (int i = 0; list && i < list->item_count(); ++i)
        texts.push_back(list->item_text(i));
    return texts;
}

bool hasRow(GwCore* list, const GwString& row)
{
    const auto all = rows(list);
    return std::find(all.begin(), all.end(), row) != all.end();
}

// Every telegram the program's dispatch hands on, for the tests that must know one has arrived.
std::vector<GwString> g_dispatched;
int recordDispatched(const GwString& text)
{
    g_dispatched.push_back(text);
    return 1;
}

// A peer on loopback that records every byte the program sends and can answer.
class RecordingPeer {
public:
    RecordingPeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_pLast = socket;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { m_bytes += socket->readAll(); });
            }
        });
    }
    int port() const { return m_server.serverPort(); }
    QByteArray take()
    {
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        return bytes;
    }
    bool waitFor(int count) { return GwWaitFor([&] { return m_bytes.size() >= count; }, 10000); }
    void send(const QByteArray& bytes)
    {
        if (m_pLast)
            m_pLast->write(bytes);
    }

private:
    QTcpServer m_server;
    QTcpSocket* m_pLast = nullptr;
    QByteArray m_bytes;
};

class TerminalTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        tools::SetPauseScale(0);
        g_dispatched.clear();
        CTerminal::s_bModeChange = false;
        // The settings object outlives each test; the terminal's setting starts from its default.
        gb_InitMgr->SetConnectOnTerminal(true);
    }
    void TearDown() override
    {
        if (DXPApplication* app = DXPApplication::Instance())
            app->RemoveReceive_CB(&recordDispatched);
        tools::SetPauseScale(1);
        ToolsTest::TearDown();
    }

    // The program on the seeded settings, with the terminal's connection setting.
    void startWithConnectOnTerminal(bool on, bool immediateConnect)
    {
        writeIni({.immediateConnect = immediateConnect});
        QFile ini(m_dir.filePath("dxpmain.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(on ? "ConnectOnTerminal=YES\n" : "ConnectOnTerminal=NO\n");
        ini.close();
        startProgram();
        ASSERT_EQ(gb_InitMgr->ConnectOnTerminal(), on);
    }

    // Opens the terminal through the document; the script runs while it is shown.
    void openTerminal(GwTest::Script script, const GwString& mode = GwString())
    {
        GwTest::script_dialog("Terminal", [&](GwCore* d) {
            script(d);
            d->hide();
        });
        doc()->Terminal(mode);
    }

    // Waits until the simulator holds this many telegrams since the mark.
    bool sentCount(std::size_t count)
    {
        return GwWaitFor([&] { return sent().size() >= count; }, 10000);
    }

    // Timers of a test end with it.
    QObject m_context;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// bytes on the wire

TEST_F(TerminalTest, BothLayoutsPutTheirBytesOnTheWireAndShowWhatCameBack)
{
    RecordingPeer peer;
    seedTcp(peer.port());
    startWithConnectOnTerminal(false, false);
    const GwString png = testpaths::Join(DXP_BINARY_DIR, "/dxpmain_terminal_extended.png");
    openTerminal([&](GwCore* d) {
        GwCore* cmd = d->child("ID_CMD");
        GwCore* list = d->child("LIST");
        ASSERT_TRUE(list->is_visible());
        EXPECT_EQ(cmd->rectangle(), (GwRectangle{53, 17, 440, 25}));
        EXPECT_FALSE(d->child("STRT_FRAME")->is_visible());
        peer.take();

        // Normal: the connection's frame around the text; the list shows it without.
        cmd->set_text("21");
        ASSERT_TRUE(GwTest::click(d->child("ID_SEND")));
        ASSERT_TRUE(peer.waitFor(4));
        EXPECT_EQ(peer.take(), QByteArray("\x02" "21\x03"));
        EXPECT_EQ(rows(list), std::vector<GwString>{"To|21"});
        EXPECT_EQ(cmd->text(), "");
        // A received text that ends with the stop byte alone is shown without it.
        peer.send("22\x03");
        ASSERT_TRUE(GwWaitFor([&] { return list->item_count() >= 2; }, 10000));
        EXPECT_EQ(rows(list).back(), "From|22");

        // Extended, STX and ETX chosen: the tokens become their bytes.
        ASSERT_TRUE(GwTest::click(d->child("ID_EXT_MODE")));
        EXPECT_EQ(cmd->rectangle(), (GwRectangle{108, 17, 330, 25}));
        EXPECT_TRUE(d->child("STRT_FRAME")->is_visible());
        EXPECT_EQ(list->item_count(), 0);
        cmd->set_text("ABC\xAB" "CR\xBB");
        ASSERT_TRUE(GwTest::click(d->child("ID_SEND")));
        ASSERT_TRUE(peer.waitFor(6));
        EXPECT_EQ(peer.take(), QByteArray("\x02" "ABC\x0D\x03"));

        // An unreadable token sends nothing; the kit beeps and the text stays to be mended.
        const int beeps = GwTest::beeps();
        cmd->set_text("A\xABQQQ\xBB");
        ASSERT_TRUE(GwTest::click(d->child("ID_SEND")));
        EXPECT_EQ(cmd->text(), "A\xABQQQ\xBB");
        EXPECT_EQ(GwTest::beeps(), beeps + 1);

        // With the conversion on, received control characters show as tokens.
        ASSERT_TRUE(GwTest::toggle(d->child("ID_CONV"), true));
        peer.send("\x02" "11\x03");
        ASSERT_TRUE(GwWaitFor([&] { return hasRow(list, "From|\xAB" "STX\xBB" "11\xAB" "ETX\xBB"); }, 10000))
            << rows(list).size();
        EXPECT_TRUE(GwTest::grab(d, png));
        // Only the unreadable text's "ABC" went out, nothing after it.
        GwWaitFor([] { return false; }, 100);
        EXPECT_EQ(peer.take(), QByteArray());
    });
    EXPECT_TRUE(QFile::exists(QString::fromStdString(png.str())));
}

// ---------------------------------------------------------------------------------------------
// modes, over TCP and over the port server

class TerminalModeTest : public TerminalTest, public ::testing::WithParamInterface<bool> {
protected:
    void connectDevice()
    {
        if (!GetParam()) {
            connectTo("DXP73x");
            return;
        }
        ASSERT_TRUE(linktest::SessionBus().started());
        connectSerial("DXP73x");
    }
};

TEST_P(TerminalModeTest, ModeButtonsSwitchTheDeviceAndFollowItsEchoes)
{
    connectDevice();
    struct ModeCase {
        const char* button;
        int configuration;  // 0: cancelled, -1: not asked
        std::vector<std::string> telegrams;
    };
    const std::vector<ModeCase> cases = {
        {"13", -1, {"11", "13"}},
        {"12", 3, {"11", "2AA3", "12"}},
        {"12", 0, {"11", "12"}},
        {"1K", 5, {"11", "2AA5", "1K"}},
        {"11", -1, {"11"}},
    };
    openTerminal([&](GwCore* d) {
        GwCore* cmd = d->child("ID_CMD");
        EXPECT_TRUE(d->child("ID_MODES")->is_visible());
        EXPECT_TRUE(d->child("1K")->is_visible());
        EXPECT_FALSE(d->child("21")->is_visible());
        EXPECT_FALSE(d->child("ID_DEV_FUNC")->is_visible());
        for (const ModeCase& c : cases) {
            SCOPED_TRACE(c.button);
            mark();
            cmd->set_text("left over");
            if (c.configuration > 0)
                GwTest::script_dialog("Choose Configuration", [&](GwCore* chooser) {
                    EXPECT_EQ(chooser->title(), ErrorHandler::warning(46));
                    GwTest::click(chooser->child(GwString::number(c.configuration)));
                    GwTest::click(chooser->child("ID_OK"));
                });
            else if (c.configuration == 0)
                GwTest::answer_dialog("Choose Configuration", 15);
            ASSERT_TRUE(GwTest::click(d->child(c.button)));
            ASSERT_TRUE(sentCount(c.telegrams.size()));
            m_server->waitUntilSent(std::chrono::seconds(5));
            EXPECT_EQ(sent(), c.telegrams);
            EXPECT_EQ(cmd->text(), "");
            EXPECT_EQ(GwTest::pending_scripts("Choose Configuration"), 0);
        }

        // A second button while the first waits for its reply does nothing.
        mark();
        m_server->failNext(sim::SimFault::Delay, 400);
        QTimer::singleShot(100, &m_context, [d] { GwTest::click(d->child("12")); });
        ASSERT_TRUE(GwTest::click(d->child("13")));
        ASSERT_TRUE(sentCount(2));
        GwWaitFor([] { return false; }, 200);
        EXPECT_EQ(sent(), (std::vector<std::string>{"11", "13"}));

        // The device's own "16" (the end of auto-setup) selects "11".
        ASSERT_TRUE(GwWaitFor([d] { return d->child("13")->value() == 1; }, 10000));
        m_server->inject("16");
        EXPECT_TRUE(GwWaitFor([d] { return d->child("11")->value() == 1; }, 10000));
    });
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

INSTANTIATE_TEST_SUITE_P(Links, TerminalModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PortServer" : "Tcp"; });

TEST_F(TerminalTest, EnabledModesNamingNoModeShowOnlyThatChild)
{
    connectTo("DXP73x");
    CTerminal terminal("Terminal", "dxpmain.cgw", g_MainFuncDesc, ErrorHandler::GetParent(), GwString(),
                       "OP_MODES: ID_DEV_FUNC", doc()->GetConnection());
    GwTest::script_dialog("Terminal", [](GwCore* d) {
        EXPECT_TRUE(d->child("ID_MODES")->is_visible());
        EXPECT_TRUE(d->child("ID_DEV_FUNC")->is_visible());
        for (const char* mode : {"11", "12", "13", "14", "15", "16", "1J", "1K", "21", "22"})
            EXPECT_FALSE(d->child(mode)->is_visible()) << mode;
        GwTest::click(d->child("ID_DEV_FUNC"));
    });
    EXPECT_EQ(terminal.dialog()->go(), 8);
}

// ---------------------------------------------------------------------------------------------
// the display

TEST_F(TerminalTest, StoppedDisplayListsNothingReceivedUntilResumedAndLinesCanBeRepeated)
{
    connectTo("DXP73x");
    DXPApplication::Instance()->AddReceive_CB(&recordDispatched);
    const GwString log = path("terminal.log");
    openTerminal([&](GwCore* d) {
        GwCore* list = d->child("LIST");
        GwCore* stop = d->child("ID_STOP_RCV");
        EXPECT_EQ(stop->text(), ErrorHandler::GetInfStr(79));
        GwTest::queue_file(log);
        ASSERT_TRUE(GwTest::toggle(d->child("LOGFILE"), true));

        ASSERT_TRUE(GwTest::click(stop));
        EXPECT_EQ(rows(list).back(), "To|" + ErrorHandler::GetInfStr(77));
        EXPECT_EQ(stop->text(), ErrorHandler::GetInfStr(78));
        m_server->inject("HIDDEN");
        ASSERT_TRUE(GwWaitFor([] { return std::any_of(g_dispatched.begin(), g_dispatched.end(),
                                                       [](const GwString& t) { return t.contains("HIDDEN"); }); },
                              10000));
        ASSERT_TRUE(GwTest::click(stop));
        EXPECT_EQ(rows(list).back(), "To|" + ErrorHandler::GetInfStr(80));
        EXPECT_EQ(stop->text(), ErrorHandler::GetInfStr(79));
        m_server->inject("SHOWN");
        ASSERT_TRUE(GwWaitFor([&] { return hasRow(list, "From|SHOWN"); }, 10000));
        EXPECT_FALSE(hasRow(list, "From|HIDDEN"));

        // A double click on a sent line puts its telegram back into the command field.
        d->child("ID_CMD")->set_text("21");
        ASSERT_TRUE(GwTest::click(d->child("ID_SEND")));
        ASSERT_TRUE(GwWaitFor([&] { return hasRow(list, "From|21"); }, 10000));
        const auto all = rows(list);
        const int sentRow = static_cast<int>(std::find(all.begin(), all.end(), GwString("To|21")) - all.begin());
        ASSERT_TRUE(GwTest::pick_row(list, sentRow, 2));
        EXPECT_EQ(d->child("ID_CMD")->text(), "21");
        ASSERT_TRUE(GwTest::toggle(d->child("LOGFILE"), false));
    });
    QFile file(QString::fromStdString(log.str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains(" PC --> 21\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(" --> PC 21\n"));
    EXPECT_TRUE(text.contains(" --> PC SHOWN\n"));
    EXPECT_FALSE(text.contains("HIDDEN"));
}

// ---------------------------------------------------------------------------------------------
// the document around the window

class TerminalSettingTest : public TerminalTest, public ::testing::WithParamInterface<bool> {};

// With the setting on, the document connects in "11" before and leaves "11" after; off, it only
// opens the link again and sends nothing of its own.
TEST_P(TerminalSettingTest, TheConnectionSettingDecidesWhatGoesOutAroundTheWindow)
{
    const bool connectFirst = GetParam();
    startDevice();
    startWithConnectOnTerminal(connectFirst, false);
    ASSERT_TRUE(doc()->ChangeCom());
    mark();
    bool shown = false;
    int busyWhileShown = -1;
    openTerminal([&](GwCore* d) {
        shown = d->is_visible();
        busyWhileShown = GwWaitObject::active();
    });
    m_server->waitUntilSent(std::chrono::seconds(5));
    EXPECT_TRUE(shown);
    EXPECT_EQ(busyWhileShown, 0);
    EXPECT_EQ(GwWaitObject::active(), 0);
    const auto telegrams = sent();
    if (connectFirst) {
        ASSERT_FALSE(telegrams.empty());
        EXPECT_EQ(telegrams.front(), "11");
        EXPECT_EQ(telegrams.back(), "11");
    } else {
        EXPECT_EQ(telegrams, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(ConnectOnTerminal, TerminalSettingTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(TerminalTest, TheGatewayChannelIsOpenWhileTheTerminalIsAndClosedAfterIt)
{
    connectTo("KWR755");
    ASSERT_TRUE(gb_StaticRepo->set_value("CHNCANTHROUGH", "01", true));
    doc()->SetCANThrough(true);
    std::string whileShown;
    openTerminal([&](GwCore*) { whileShown = m_server->dumpState(); });
    EXPECT_NE(whileShown.find("channel=01\n"), std::string::npos) << whileShown;
    const std::string after = m_server->dumpState();
    EXPECT_NE(after.find("channel=\n"), std::string::npos) << after;
}

TEST_F(TerminalTest, AFailedReconnectOpensNothing)
{
    startWithConnectOnTerminal(false, false);  // nothing listens on the seeded port
    GwTest::script_dialog("Terminal", [](GwCore* d) { d->hide(); });
    EXPECT_EQ(doc()->Terminal(GwString()), 1);
    EXPECT_EQ(GwTest::pending_scripts("Terminal"), 1);
    EXPECT_EQ(GwWaitObject::active(), 0);
}

TEST_F(TerminalTest, TheDeviceFunctionsButtonHandsOverToTheDeviceFunctionWindow)
{
    connectTo("KWR755");
    bool functionsShown = false;
    int busyWhileShown = -1;
    GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
        functionsShown = d->is_visible();
        busyWhileShown = GwWaitObject::active();
        d->hide();
    });
    openTerminal([](GwCore* d) { EXPECT_TRUE(GwTest::click(d->child("ID_DEV_FUNC"))); });
    EXPECT_TRUE(functionsShown);
    // The busy cursor was on while the device was set up, and off again for the window.
    EXPECT_EQ(busyWhileShown, 0);
    EXPECT_EQ(GwWaitObject::active(), 0);
}

TEST_F(TerminalTest, AnOperatingModeEntryOpensTheTerminalSwitchedToItsMode)
{
    connectTo("DXP73x");
    bool selected = false;
    GwTest::script_dialog("Terminal", [&](GwCore* d) {
        // The echo of "13" selects its button.
        selected = GwWaitFor([d] { return d->child("13")->value() == 1; }, 10000);
        d->hide();
    });
    ASSERT_TRUE(GwTest::click(child("13")));
    m_server->waitUntilSent(std::chrono::seconds(5));
    EXPECT_TRUE(selected);
    const auto telegrams = sent();
    // The document's connect, the mode change, and "11" after the window.
    ASSERT_GE(telegrams.size(), 4u);
    EXPECT_EQ(telegrams.front(), "11");
    const std::vector<std::string> last(telegrams.end() - 3, telegrams.end());
    EXPECT_EQ(last, (std::vector<std::string>{"11", "13", "11"}));
}
