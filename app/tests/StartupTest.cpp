// The start-up of the main frame against a simulated device: what the first show loads (a script
// named on the command line, the device that answers, the type used last, or nothing), the welcome
// dialog, the placement, the splash, closing and the two connection kinds.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "app/CSplash.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/CTCPIPConnection.h"
#include "kit/GwClock.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"

#include <QMenuBar>

#include <algorithm>

using namespace apptest;

namespace {

constexpr const char* kIdentityQuery = "3?AQ";

GwCallbackFunc mainCallback(const char* name)
{
    for (const GwFuncDesc* d = g_MainFuncDesc; d->name; ++d)
        if (GwString(d->name) == name)
            return d->func;
    return nullptr;
}

void writeScript(const QString& file, const char* type)
{
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("[Norv AG, Script DXP Language]\r\n[DXP_Type_Target]\r\nType=") + type + "\r\n");
}

// Start-up scripts the program does not open: a type no family knows, a garbled type, a file that
// is not there.
struct RefusedStartupScript {
    const char* name;
    QByteArray text;  // empty: no file
    const char* type;  // as the message names it; empty: the file is missing
};

std::vector<RefusedStartupScript> refusedStartupScripts()
{
    return {
        {"type no family knows", "[Norv AG, Script DXP Language]\r\n[DXP_Type_Target]\r\nType=999\r\n", "999"},
        {"NUL in the type", QByteArray("[Norv AG, Script DXP Language]\n[DXP_Type_Target]\nType=73x\0x\n", 60),
         "73x\\x00x"},
        {"path as the type", "[Norv AG, Script DXP Language]\n[DXP_Type_Target]\nType=../DevDescr/DXP73x\n",
         "../DevDescr/DXP73x"},
        {"CR CR LF line ends", "[Norv AG, Script DXP Language]\r\r\n[DXP_Type_Target]\r\r\nType=73x\r\r\n", "73x\\x0D"},
        {"no file", "", ""},
    };
}

// The script's text at the path; no file there for an empty text.
void placeRefusedScript(const GwString& script, const QByteArray& text)
{
    QFile::remove(script.toQString());
    if (text.isEmpty())
        return;
    QFile file(script.toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

// The titles of the menus the menu bar shows.
std::vector<std::string> shownMenuTitles(GwCore* window)
{
    std::vector<std::string> titles;
    GwCore* bar = window->child("MENUBAR");
    auto* menuBar = bar ? qobject_cast<QMenuBar*>(bar->widget()) : nullptr;
    if (!menuBar)
        return titles;
    for (const QAction* menu : menuBar->actions())
        if (menu->isVisible())
            titles.push_back(menu->text().toStdString());
    return titles;
}

// Every item of the menu bar and the tool bars as the user meets it: shown, enabled, ticked. The
// recent files are left out: the list is the user's history, not the document's state.
std::vector<std::string> menuAndToolStates(GwCore* window)
{
    std::vector<std::string> states;
    for (const char* bar : {"MENUBAR", "TOOLBAR", "SPECIAL_TOOLBAR"}) {
        GwCore* items = window->child(bar);
        if (!items)
            continue;
        items->walk_through_children([&](GwCore* item) {
            const GwString id = item->id();
            if (id.length() == 5 && id.startsWith("FILE"))
                return;
            states.push_back(id.str() + (item->is_visible() ? " shown" : " hidden") +
                             (item->is_enabled() ? " enabled" : " disabled") + " " + std::to_string(item->value()));
        });
    }
    return states;
}

// The states of two lists of the same items that differ, "was -> is".
std::vector<std::string> statesThatDiffer(const std::vector<std::string>& was, const std::vector<std::string>& is)
{
    std::vector<std::string> diffs;
    for (size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
        const std::string before = i < was.size() ? was[i] : "(none)";
        const std::string after = i < is.size() ? is[i] : "(none)";
        if (before != after)
            diffs.push_back(before + " -> " + after);
    }
    return diffs;
}

}  // namespace

TEST_F(DeviceAppTest, AnsweringDeviceIsIdentifiedAndItsParametersRead)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    EXPECT_GE(seen(kIdentityQuery), 1);
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
    // The device appears in the list, the tree and the status bar.
    GwCore* list = child("SCANNER_TYPE");
    EXPECT_EQ(list->item_text(list->selected_item()), "DXP73x");
    ASSERT_NE(doc()->GetDeviceEntry(), nullptr);
    EXPECT_EQ(doc()->GetDeviceEntry()->text(), "DXP73x");
    EXPECT_TRUE(child("ID_COM_STATE")->text().contains("127.0.0.1"));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
}

TEST_F(DeviceAppTest, ScriptOnTheCommandLineComesBeforeTheImmediateConnect)
{
    startDevice();
    writeIni({.immediateConnect = true});
    writeScript(m_dir.filePath("camera.scl"), "175");
    startProgram(path("camera.scl"));
    EXPECT_EQ(seen(kIdentityQuery), 0);
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    EXPECT_NE(doc()->GetRepository(), nullptr);
}

TEST_F(DeviceAppTest, ClosedPortLoadsTheTypeUsedLastWithoutDeviceValues)
{
    seedTcp(1);  // nothing listens there
    gb_InitMgr->SetLastDeviceType("MPT175");
    writeIni({.immediateConnect = true});
    startProgram();
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    EXPECT_NE(doc()->GetRepository(), nullptr);
}

TEST_F(DeviceAppTest, WithoutImmediateConnectNothingIsLoaded)
{
    startDevice();
    gb_InitMgr->SetLastDeviceType("MPT175");
    writeIni({.immediateConnect = false});
    startProgram();
    EXPECT_EQ(seen(kIdentityQuery), 0);
    EXPECT_EQ(doc()->GetRepository(), nullptr);
    EXPECT_EQ(child("SCANNER_TYPE")->selected_item(), -1);
    EXPECT_EQ(m_frame->window()->title(), "DXPMain - [No File] ");
}

TEST_F(DeviceAppTest, SecondUploadWhileOneRunsIsDropped)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    const auto before = telegrams().size();
    GwView::_CBactive = true;  // an upload waits for the device
    const GwCallbackFunc upload = mainCallback("ApplFrameMgr::UpLoad_CB");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload(child("TB_UF"), nullptr, GwUD()), 1);
    EXPECT_EQ(telegrams().size(), before);
    GwView::_CBactive = false;
    GwEvent e(GwCB_ACTIVATE);
    upload(child("TB_UF"), &e, GwUD());
    EXPECT_GT(telegrams().size(), before);
}

TEST_F(DeviceAppTest, InterfaceSelectionGivesTheConnectionKind)
{
    writeIni({});
    startProgram();
    EXPECT_NE(dynamic_cast<CTCPIPConnection*>(m_frame->Connection()), nullptr);
    gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
    m_frame->CreateConnection();
    EXPECT_NE(dynamic_cast<CRS232Connection*>(m_frame->Connection()), nullptr);
    gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
    m_frame->CreateConnection();
    EXPECT_NE(dynamic_cast<CTCPIPConnection*>(m_frame->Connection()), nullptr);
}

TEST_F(AppTest, WelcomeDialogsCheckBoxSurvivesTheIniFile)
{
    writeIni({.welcome = true});
    GwTest::script_dialog("Welcome Dialog", [](GwCore* d) {
        GwTest::toggle(d->child("ID_NOWELCOME"), true);
        GwTest::click(d->child("ID_OK"));
    });
    startProgram();
    EXPECT_EQ(GwTest::pending_scripts("Welcome Dialog"), 0);
    ASSERT_TRUE(gb_InitMgr->WriteInitFile());
    gb_InitMgr->SetWelcomeScreen(true);
    ASSERT_TRUE(gb_InitMgr->ReadInitFile());
    EXPECT_FALSE(gb_InitMgr->WelcomeScreen());
}

TEST_F(AppTest, StoredPlacementIsUsedOnlyInsideItsRange)
{
    struct Case {
        GwRectangle stored;
        bool used;
    };
    const Case cases[] = {
        {{100, 120, 900, 600}, true},
        {{0, 120, 900, 600}, false},
        {{100, 0, 900, 600}, false},
        {{2000, 120, 900, 600}, false},
        {{100, 120, 2000, 600}, false},
        {{100, 120, 900, 2000}, false},
    };
    writeIni({});
    for (const Case& c : cases) {
        gb_InitMgr->SetAppFrmRect(c.stored);
        startProgram();
        int x = 0;
        int y = 0;
        m_frame->window()->position(&x, &y);
        EXPECT_EQ(x == c.stored.x && y == c.stored.y, c.used) << c.stored.x << "," << c.stored.y << " " << c.stored.width;
        m_frame.reset();
        gw_def_mgr()->reset();
    }
}

TEST_F(AppTest, SplashGoesAtTheFirstTickThenTheTitleFollowsEverySecond)
{
    writeIni({});
    gw_def_mgr()->add_search_dir(kDataDir + "/bitmaps");
    g_pcoSplash = new CSplash;
    ASSERT_EQ(g_pcoSplash->Create(), 1);
    startProgram();
    GwCore* label = child("VERSION_LABEL");
    EXPECT_EQ(label->timer_period(), 2000);
    GwTest::advance(1999 - GwClock::now_ms());  // the timer started at 0, the connection's pause came after
    EXPECT_NE(g_pcoSplash, nullptr);
    GwTest::advance(1);
    EXPECT_EQ(g_pcoSplash, nullptr);
    EXPECT_EQ(label->timer_period(), 1000);
    m_frame->window()->set_title("Edited - [x]");
    GwTest::advance(1000);
    EXPECT_EQ(m_frame->window()->title(), "Edited - [No File] ");
}

TEST_F(AppTest, CancelledSaveQuestionKeepsTheProgramOpenAndACloseStoresThePlacement)
{
    writeIni({.askForSave = true});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x")) << ::testing::PrintToString(boxTexts());
    doc()->GetRepository()->SetChanged();
    GwTest::queue_answer(15);
    EXPECT_FALSE(GwTest::close(m_frame->window()) && !m_frame->window()->is_visible());
    EXPECT_TRUE(m_frame->window()->is_visible());
    EXPECT_NE(doc()->GetRepository(), nullptr);

    GwTest::queue_answer(17);  // no: go on without saving
    GwTest::close(m_frame->window());
    EXPECT_FALSE(m_frame->window()->is_visible());
    EXPECT_EQ(doc()->GetRepository(), nullptr);
    EXPECT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings", "AppFrmXPos,AppFrmWidth,DockTreeWidth"),
              "AppFrmXPos=dword:00000028;AppFrmWidth=dword:000003e8;DockTreeWidth=dword:000000c8");
}

TEST_F(AppTest, MainWindowStartsWithoutTheLibrarysResourceFile)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    for (const char* file : {"dxpmain.cgw", "txts.ngw", "statrepo.ini", "cmdtxt.ngw"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString((kDataDir + "/" + file).str()), data.filePath(file)));
    writeIni({});
    startProgram(GwString(), GwString(data.path().toStdString()));
    EXPECT_TRUE(m_frame->window()->is_visible());
    EXPECT_NE(m_frame->Tree(), nullptr);
}

TEST_F(DeviceAppTest, FailedUploadSaysSoAndKeepsTheValuesHeldBefore)
{
    startDevice();
    writeIni({.immediateConnect = false});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    EwRepository* repository = doc()->GetRepository();
    ASSERT_TRUE(repository->set_value("LKX", "0123", true));
    doc()->GetPageRoot()->ReadAll();  // the pages show it, as if it had been typed there
    GwTest::reset();
    GwTest::queue_answer(17);        // do not save the edit first
    m_server->dropLinkOn("3?LT");     // the link dies half-way through the groups
    EXPECT_FALSE(doc()->Upload());
    EXPECT_EQ(repository->value("LKX", true), "0123");
    // The device interface said why; the document adds no second box of its own.
    const auto texts = boxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ErrorHandler::warning(83)), texts.end()) << ::testing::PrintToString(texts);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), ErrorHandler::error_msg(560)), texts.end());
}

// A start-up script whose type is unknown or garbled opens no device type and says what is wrong
// with it, as File > Open does for the same file; only a file that is not there is said not to exist.
TEST_F(AppTest, StartupScriptOfAnUnusableTypeGivesTheMessageOfFileOpen)
{
    writeIni({});
    for (const auto& c : refusedStartupScripts()) {
        SCOPED_TRACE(c.name);
        const GwString script = path("garbled.scl");
        ASSERT_NO_FATAL_FAILURE(placeRefusedScript(script, c.text));
        GwTest::reset();
        startProgram(script);
        const std::vector<GwString> atStart = boxTexts();
        EXPECT_EQ(doc()->GetRepository(), nullptr);
        ASSERT_FALSE(atStart.empty());
        if (*c.type)
            EXPECT_EQ(atStart,
                      std::vector<GwString>{ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                                            ErrorHandler::GetStr(app::kWarnUnknownType, "Warnings", c.type, script)});
        else
            EXPECT_EQ(atStart.back(), ErrorHandler::error_msg(app::kErrFileMissing, 1) + script);

        GwTest::reset();
        GwTest::queue_file(script);
        EXPECT_LE(doc()->ReadFromFile(child("OPEN")), 0);
        EXPECT_EQ(boxTexts(), atStart);
        m_frame.reset();
        gw_def_mgr()->reset();
    }
}

// After a refused start-up script the window is as File > Close leaves it: one Device menu, no
// Members menu, and nothing enabled that needs a device type - the same items shown, enabled and
// ticked as after a type chosen in the list and closed again.
TEST_F(AppTest, RefusedStartupScriptLeavesTheWindowAsFileCloseDoes)
{
    writeIni({});
    for (const auto& c : refusedStartupScripts()) {
        SCOPED_TRACE(c.name);
        const GwString script = path("refused.scl");
        ASSERT_NO_FATAL_FAILURE(placeRefusedScript(script, c.text));
        startProgram(script);
        ASSERT_EQ(doc()->GetRepository(), nullptr);
        const std::vector<std::string> titles = shownMenuTitles(m_frame->window());
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "&Device"), 1) << ::testing::PrintToString(titles);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "&Members"), 0) << ::testing::PrintToString(titles);
        for (const char* item : {"SAVE", "TB_SAVE", "PRINT", "TB_PRINT", "FACTORY_DEFAULTS", "TB_FD", "OPERATING_DATA",
                                 "TB_OPERATING_DATA", "ID_DEVICE_FUNCTIONS", "TB_DEVICE_FUNCTIONS"})
            EXPECT_FALSE(child(item)->is_enabled()) << item;
        const std::vector<std::string> atStart = menuAndToolStates(m_frame->window());

        ASSERT_TRUE(GwTest::choose(child("SCANNER_TYPE"), "DXP73x"));
        ASSERT_NE(doc()->GetRepository(), nullptr);
        ASSERT_TRUE(GwTest::click(child("CLOSE")));
        ASSERT_EQ(doc()->GetRepository(), nullptr);
        EXPECT_EQ(shownMenuTitles(m_frame->window()), titles);
        EXPECT_EQ(statesThatDiffer(atStart, menuAndToolStates(m_frame->window())), std::vector<std::string>{});
        m_frame.reset();
        gw_def_mgr()->reset();
    }
}

// A time-out of dxpmain.ini that is negative or too long is refused at the start with a box naming
// the file and the line, and the time-out keeps its value.
TEST_F(AppTest, RefusedTimeoutOfTheIniFileIsShownAtTheStart)
{
    writeIni({});
    QFile ini(path("dxpmain.ini").toQString());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("TimeoutStandard=-1;\nTimeoutLong=2147483648;\n");
    ini.close();
    GwTest::reset();
    startProgram();
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 1000u);  // the ini file's earlier line
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1000u);
    EXPECT_EQ(
        boxTexts(),
        std::vector<GwString>{ErrorHandler::GetStr(app::kErrSettingsRefused, "Errors", path("dxpmain.ini"), "3600000") +
                              "\nTimeoutStandard=-1;\nTimeoutLong=2147483648;\n"});
}
