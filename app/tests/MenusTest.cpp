// The main window follows the document's state: which items are shown, enabled and ticked, the
// unit and language items, the recent files, the title, the status bar and the items a device
// family adds to the window.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "app/CNetworkProject.h"
#include "core/ErrorHandler.h"
#include "pages/CDlgHandler.h"
#include "tools/ToolsConstants.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <algorithm>

using namespace apptest;

namespace {

// The "don't check" value. expectItems skips any state left at kAny, so a check is done only where
// a test sets a field.
constexpr int kAny = -1;

// One item's expected state. It is filled in order as {id, visible, enabled, ticked}, so {"SAVE",
// kAny, 0} checks only that SAVE is disabled. Fields left out stay kAny.
struct ItemState {
    const char* item;
    int visible = kAny;
    int enabled = kAny;
    int ticked = kAny;
};


class MenusTest : public DeviceAppTest {
protected:
    // Every failure message starts with the state label, so a failure names the phase it belongs
    // to. A missing item ends only this call through ASSERT_NE: the other items of the list go
    // unchecked, but the test goes on.
    void expectItems(const char* state, std::initializer_list<ItemState> items)
    {
        for (const ItemState& s : items) {
            GwCore* item = child(s.item);
            ASSERT_NE(item, nullptr) << state << ": " << s.item;
            if (s.visible != kAny) {
                // Only 1 means shown. Any other value that is not kAny, 0 in practice, expects the
                // item hidden.
                EXPECT_EQ(item->is_visible(), s.visible == 1) << state << ": " << s.item << " visible";
            }
            if (s.enabled != kAny) {
                EXPECT_EQ(item->is_enabled(), s.enabled == 1) << state << ": " << s.item << " enabled";
            }
            if (s.ticked != kAny) {
                // The tick is compared with the item's value() as it is, so the expected number
                // must be the value the item reports: 0 or 1 here.
                EXPECT_EQ(item->value(), s.ticked) << state << ": " << s.item << " ticked";
            }
        }
    }

    // The ids of a container's items, in order.
    std::vector<std::string> itemsOf(const char* container)
    {
        // If the container is not found, the list stays empty, so it matches an expected empty
        // list instead of failing.
        std::vector<std::string> ids;
        if (GwCore* c = child(container))
            for (int i = 0; i < c->child_count(); ++i)
                ids.push_back(c->nth_child(i)->id().str());
        return ids;
    }

    // The settings ask for an immediate connection and are written before the simulated device and
    // the program start. The assert then checks that the started program holds a repository,
    // meaning something was read.
    void connectAndRead(const std::string& family = "DXP73x")
    {
        writeIni({.immediateConnect = true});
        startDevice(family);
        startProgram();
        ASSERT_NE(doc()->GetRepository(), nullptr);
    }

    // The ids of the device's mode items. They are expected to be shown while a device is
    // connected and hidden once the link is gone.
    static constexpr const char* kModes[] = {"11", "12", "13", "14", "15", "16", "1J", "1K"};
};

}  // namespace

TEST_F(MenusTest, ItemsFollowTheDocumentsState)
{
    // Empty settings and no device type yet: the first state checked below.
    writeIni({});
    startDevice();
    startProgram();
    expectItems("no device type",
                {
                    {"DEVICE_SPECIFIC", 0},
                    {"ID_DEVICE_MENU", 1},
                    {"INTERFACE", 1, 1},
                    {"SAVE", kAny, 0},
                    {"PRINT", kAny, 0},
                    {"EXPORT", kAny, 0},
                    {"PARAMETER_EXPORT", kAny, 0},
                    {"ID_UPLOAD_ONE_PARAMETER", kAny, 0},
                    {"ID_DOWNLOAD_ONE_PARAMETER", kAny, 0},
                    {"TB_SAVE", kAny, 0},
                    {"TB_PRINT", kAny, 0},
                    {"TB_UF", kAny, 0},
                    {"ID_MEASURE_DECODING_TIME", 0},
                    {"ID_DEVICE", 0},
                    {"SCANNER_TYPE", kAny, 1},
                    {"ID_PRJ_CLOSE", kAny, 0},
                });
    // What the menu bar shows: the device's own menu and the members' menu are not there.
    auto onScreen = [this](const char* name) {
        // This reads the menu's own action, which is what the menu bar shows, apart from the item
        // visibility that expectItems checks. It is false when the item's widget is not a QMenu.
        auto* menu = qobject_cast<QMenu*>(child(name)->widget());
        return menu && menu->menuAction()->isVisible();
    };
    EXPECT_FALSE(onScreen("DEVICE_SPECIFIC"));
    EXPECT_FALSE(onScreen("ID_DEVICE"));
    EXPECT_TRUE(onScreen("ID_DEVICE_MENU"));
    // Identify, read the parameters, then read the operating data. Refresh follows so the items
    // are checked against the new state.
    ASSERT_TRUE(doc()->IdentifyConnectedDevice());
    ASSERT_TRUE(doc()->Upload());
    ASSERT_TRUE(doc()->UploadOperatingData());
    m_frame->Refresh();
    expectItems("DXP73x read and connected",
                {
                    {"DEVICE_SPECIFIC", 1},
                    {"SAVE", kAny, 1},
                    {"PRINT", kAny, 1},
                    {"EXPORT", kAny, 1},
                    {"PARAMETER_EXPORT", kAny, 1},
                    {"ID_UPLOAD_ONE_PARAMETER", kAny, 1},
                    {"TB_SAVE", kAny, 1},
                    {"TB_DEVICE_FUNCTIONS", kAny, 1},
                    {"OPERATING_DATA", kAny, 1},
                    {"PROFILES", 1, 1},
                    {"PROFILE_SHEET", 1, 1},
                    {"ID_PRJ_DETECT", kAny, 1},
                    {"ID_NETWORK_CHANNEL", kAny, kAny, 0},
                });
    // The device menu is titled with the connected device's name, with "&" in front as its
    // keyboard mnemonic.
    EXPECT_EQ(child("DEVICE_SPECIFIC")->text(), "&" + doc()->GetInterface()->GetDeviceName());
    EXPECT_TRUE(onScreen("DEVICE_SPECIFIC"));
    // Each mode is checked on its own, so a failure names the missing mode.
    for (const char* mode : kModes)
        expectItems("connected: the device's modes", {{mode, 1}});

    // Transfers through the CAN gateway tick the network channel and disable the project menu. The
    // setting is turned off again right after, so the project state below starts without it.
    doc()->SetCANThrough(true);
    m_frame->Refresh();
    expectItems("through the CAN gateway", {{"ID_NETWORK_CHANNEL", kAny, kAny, 1}, {"ID_PROJECT", kAny, 0}});
    doc()->SetCANThrough(false);

    // The document takes the project over through the unique_ptr. Passing nullptr afterwards drops
    // it, so the link checks run with no project.
    doc()->AdoptProject(std::make_unique<CNetworkProject>());
    m_frame->Refresh();
    expectItems("a project",
                {
                    {"SCANNER_TYPE", kAny, 0},
                    {"ID_DEVICE", 1},
                    {"ID_PRJ_CLOSE", kAny, 1},
                    {"ID_PRJ_SETTINGS", kAny, 1},
                    {"ID_STORE_ENTIRE_PRJ", kAny, 1},
                    {"ID_STORE_SELECTED_PRJ", kAny, 1},
                    {"ID_PROJECT", kAny, 1},
                });
    doc()->AdoptProject(nullptr);

    // The link dies: the modes go, the operating data read before stay reachable.
    m_server->dropLinkAfter(1);
    // Once the server is told to drop the link, the mode change makes the program meet the dead
    // link. ConnectionState 0 asserts that the program saw it.
    doc()->GetInterface()->change_scanner_mode("11");
    m_frame->Refresh();
    ASSERT_EQ(doc()->GetInterface()->ConnectionState(), 0);
    expectItems("link dropped",
                {{"OPERATING_DATA", kAny, 1}, {"TB_OPERATING_DATA", kAny, 1}, {"ID_PRJ_DETECT", kAny, 0}});
    for (const char* mode : kModes)
        expectItems("offline: no modes", {{mode, 0}});
    // A device type without operating data read and without a link: nothing to show.
    ASSERT_TRUE(doc()->SetDeviceType("KWR755"));
    m_frame->Refresh();
    expectItems("KWR755 offline", {{"PROFILES", 0}, {"ID_PROJECT", 0}, {"OPERATING_DATA", kAny, 0}});
}

// After File > Close the Device menu's Upload and Download stay enabled, as the tool bar's do
// not: Upload reads the connected device (its type named by the device), Download says why it
// sends nothing, and so does Upload in a project (its member brings the type) and when no device
// answers.
TEST_F(MenusTest, UploadAndDownloadAfterCloseActOrSayWhyNot)
{
    connectAndRead();
    // The simulated device's value is changed after the program read it. The later Upload can only
    // show 0321 if it really reads the device again.
    m_server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("LKX", "0321")); });
    // After Close the Device menu keeps Upload and Download shown and enabled. Only the tool bar
    // buttons are disabled.
    ASSERT_TRUE(GwTest::click(child("CLOSE")));
    expectItems("closed",
                {{"UPLOAD", 1, 1}, {"DOWNLOAD", 1, 1}, {"TB_UF", kAny, 0}, {"TB_DF", kAny, 0}, {"DEVICE_SPECIFIC", 0}});

    GwTest::reset();
    // The telegram count is taken here so the Download below can be shown to send nothing at all.
    const auto quiet = m_server->receivedTelegrams().size();
    // The answer is queued for the download-mode dialog. It is still pending afterwards, which
    // shows the "nothing to download" message came before that dialog opened.
    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerTemporary);
    ASSERT_TRUE(GwTest::click(child("DOWNLOAD")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{ErrorHandler::GetStr(app::kInfoNothingToDownload, "SetupInfos")});
    EXPECT_EQ(GwTest::pending_scripts(app::kDownloadModeDialog), 1);
    EXPECT_EQ(m_server->receivedTelegrams().size(), quiet);

    GwTest::reset();
    // Upload after Close shows no box, brings a repository back and re-enables the tool bar
    // buttons. Its values match the device: no differences.
    ASSERT_TRUE(GwTest::click(child("UPLOAD")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    ASSERT_NE(doc()->GetRepository(), nullptr);
    expectItems("read again", {{"DEVICE_SPECIFIC", 1}, {"TB_UF", kAny, 1}, {"TB_DF", kAny, 1}});
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    // The pages hold the device's values: a download changes nothing.
    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerTemporary);
    ASSERT_TRUE(GwTest::click(child("DOWNLOAD")));
    EXPECT_EQ(GwTest::pending_scripts(app::kDownloadModeDialog), 0);
    EXPECT_EQ(simValue("LKX"), "0321");
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    // In a project the member brings the type: nothing is asked of the device.
    ASSERT_TRUE(GwTest::click(child("CLOSE")));
    doc()->AdoptProject(std::make_unique<CNetworkProject>());
    GwTest::reset();
    const auto beforeProject = m_server->receivedTelegrams().size();
    ASSERT_TRUE(GwTest::click(child("UPLOAD")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{ErrorHandler::GetStr(app::kInfoChooseMemberToUpload, "SetupInfos")});
    EXPECT_EQ(m_server->receivedTelegrams().size(), beforeProject);
    doc()->AdoptProject(nullptr);

    // No device to name the type.
    const GwString connection = doc()->GetInterface()->GetConnectionParam();
    // Destroying the simulated server leaves no device to answer. Upload then only reports this
    // and leaves the repository null.
    m_server.reset();
    GwTest::reset();
    ASSERT_TRUE(GwTest::click(child("UPLOAD")));
    EXPECT_EQ(boxTexts(),
              std::vector<GwString>{ErrorHandler::GetStr(app::kInfoNoDeviceToUpload, "SetupInfos", connection)});
    EXPECT_EQ(doc()->GetRepository(), nullptr);
}

TEST_F(MenusTest, UnitSwitchKeepsTheUnsavedEditAndTicksOneItem)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    CDlgHandler* root = doc()->GetPageRoot();
    root->ShowDialog("Edit Reading Conf");
    CDlgHandler* page = root->FindPageByName("Edit Reading Conf");
    ASSERT_NE(page, nullptr);
    GwCore* lkx = page->child("LKX");
    ASSERT_NE(lkx, nullptr);
    // Metric is chosen first, so the text typed next is in millimetres.
    ASSERT_TRUE(GwTest::click(child("METRIC")));
    // The text is only in the field here. The switch to INCH is what stores it, since the
    // repository holds 254 afterwards.
    lkx->set_text("254");  // typed, not stored yet
    ASSERT_TRUE(GwTest::click(child("INCH")));
    EXPECT_EQ(doc()->GetRepository()->value("LKX", false), "254");
    EXPECT_EQ(lkx->text(), "0.1");  // 254/100 mm
    expectItems("inch", {{"METRIC", kAny, kAny, 0}, {"INCH", kAny, kAny, 1}});
    // The unit choice is written to the settings file, in section Settings, key Unit.
    EXPECT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings", "Unit"), "Unit=INCH");
    ASSERT_TRUE(GwTest::click(child("METRIC")));
    // Switching back shows the stored 254 again, not 0.1 converted back.
    EXPECT_EQ(lkx->text(), "254");
    expectItems("metric", {{"METRIC", kAny, kAny, 1}, {"INCH", kAny, kAny, 0}});
}

// The language items offer what is installed: with the neutral texts alone both are disabled and
// say why, and a stored language without texts is not shown as ticked; with the German screen
// texts in the main resource file, German can be chosen.
TEST_F(MenusTest, LanguageItemsOfferOnlyInstalledTexts)
{
    // Set before the start, as if the user had chosen German in an earlier run.
    gb_InitMgr->set_language("049");  // stored by an earlier choice
    startProgram();
    // Only the neutral texts exist, so both items are disabled. "000" is ticked even though "049"
    // is stored.
    expectItems("neutral only", {{"000", kAny, 0, 1}, {"049", kAny, 0, 0}});
    EXPECT_EQ(child("049")->tip(), "Only the English texts are installed.");
    EXPECT_EQ(child("000")->tip(), "Only the English texts are installed.");
    // A click on a disabled item reports false and leaves the stored language untouched.
    EXPECT_FALSE(GwTest::click(child("049")));
    EXPECT_EQ(gb_InitMgr->get_language(), "049") << "the stored setting stays";
}

TEST_F(MenusTest, LanguageItemsOfferAnInstalledLanguage)
{
    // The copied data's main resource file, two folders above the family folder, gets a German
    // text for the Contents item. The ASSERTs inside the lambda end only the lambda.
    const GwString data = dataCopy("DXP73x", [](const QString& familyDir) {
        QFile file(familyDir + "/../../dxpmain.cgw");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        text.replace("text=\"&amp;Contents\"", "text=\"&amp;Contents\" text.049=\"&amp;Inhalt\"");
        ASSERT_TRUE(text.contains("text.049"));
        // The file is rewritten from its start. The new text is longer than the old, so no stale
        // tail of the old text remains after it.
        file.seek(0);
        file.write(text);
    });
    // The copy is set as the data folder and also passed to startProgram, so the program runs on
    // the edited resource file.
    gb_InitMgr->SetDataDir(data);
    startProgram(GwString(), data);
    expectItems("German installed", {{"000", kAny, 1, 1}, {"049", kAny, 1, 0}});
    EXPECT_EQ(child("049")->tip(), "");
    ASSERT_TRUE(GwTest::click(child("049")));
    expectItems("German", {{"049", kAny, kAny, 1}, {"000", kAny, kAny, 0}});
    EXPECT_EQ(gb_InitMgr->get_language(), "049");
}

TEST_F(MenusTest, RecentFilesAreShortenedNumberedAndLimitedToTen)
{
    struct Case {
        const char* path;
        const char* shortened;
    } cases[] = {
        {"C:/aaaaaaaaa/bbbbbbbbb/cccccccc/ddddddd/eeeeee/abcdefg.scl", "C:/../../../ddddddd/eeeeee/abcdefg.scl"},
        {"a_very_long_file_name_without_any_folders_at_all.scl",
         "a_very_long_file_name_without_any_folders_at_all.scl"},
        {"/x/a_file_name_that_alone_is_longer_than_forty.scl", "/../a_file_name_that_alone_is_longer_than_forty.scl"},
        {"/h/b/c/a_file_name_of_thirty_five_chars.scl", "/../../../a_file_name_of_thirty_five_chars.scl"},
        {"/home/user/scripts/folder/0123456789.scl", "/home/user/scripts/folder/0123456789.scl"},
        {"/home/user/scripts/folder/01234567890.scl", "/../user/scripts/folder/01234567890.scl"},
    };
    // These pin the lengths the cases depend on. The 58-character path is shortened to 38
    // characters, and a 40-character path is kept whole while the 41-character one below is cut.
    // The cases also show that the file name itself is never cut, even when it alone is longer
    // than 40 characters.
    EXPECT_EQ(std::string(cases[0].path).size(), 58u);
    EXPECT_EQ(std::string(cases[0].shortened).size(), 38u);
    EXPECT_EQ(std::string(cases[4].path).size(), 40u);
    for (const Case& c : cases)
        EXPECT_EQ(ApplFrameMgr::ShortenMenuPath(c.path), c.shortened) << c.path;

    startProgram();
    // Three files are added, newest first: FILE0 holds the last one added, with the mnemonic "&1".
    // FILE2 is the last slot in use, and FILE3 and later stay hidden.
    for (int i = 0; i < 3; ++i)
        m_frame->UpdateFileMenu("/s/" + GwString::number(i) + ".scl");
    expectItems("three files", {{"FILE2", 1}, {"FILE3", 0}, {"FILE9", 0}});
    EXPECT_EQ(child("FILE0")->text(), "&1 /s/2.scl");
    // Eleven files in all, so the list is full at ten (FILE0 to FILE9) and the oldest, /s/0.scl,
    // falls off.
    for (int i = 3; i < 11; ++i)
        m_frame->UpdateFileMenu("/s/" + GwString::number(i) + ".scl");
    EXPECT_EQ(child("FILE9")->text(), "&10 /s/1.scl");  // "/s/0.scl" dropped
    // A file already in the list moves to the top without pushing another entry out. FILE9 still
    // holds /s/1.scl.
    m_frame->UpdateFileMenu("/s/5.scl");
    EXPECT_EQ(child("FILE0")->text(), "&1 /s/5.scl");
    EXPECT_EQ(child("FILE9")->text(), "&10 /s/1.scl");
    // A "&" in a file name is doubled, so the menu shows it instead of taking it as a mnemonic.
    m_frame->UpdateFileMenu("/s/R&D.scl");
    EXPECT_EQ(child("FILE0")->text(), "&1 /s/R&&D.scl");
}

TEST_F(MenusTest, TitleMarksEditsAndShortensTheScriptToTheWindow)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    // The frame timer rebuilds the title at each of its ticks.
    auto tick = [this] { ASSERT_TRUE(GwTest::tick(child("VERSION_LABEL"))); };
    // The folders are created first, because the script is saved into them.
    const GwString deep = path("first/second/third/fourth/fifth/sixth/seventh/parameters.scl");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(deep.str())).path()));
    ASSERT_EQ(doc()->SaveScript(deep), 1);
    // The saved script is opened, so the title names its path.
    doc()->OpenStartupScript(deep);
    m_frame->window()->resize(3200, 600);  // the whole path fits
    tick();
    GwString title = m_frame->window()->title();
    EXPECT_TRUE(title.contains("parameters.scl] ")) << title.str();
    EXPECT_FALSE(title.contains("*]")) << title.str();
    EXPECT_TRUE(title.contains(deep)) << title.str();

    // Marking the repository changed puts "*" before the closing bracket at the next tick.
    // WriteToFile then clears the mark.
    doc()->GetRepository()->SetChanged();  // an edit
    tick();
    EXPECT_TRUE(m_frame->window()->title().contains("parameters.scl*] ")) << m_frame->window()->title().str();
    ASSERT_EQ(doc()->WriteToFile(), 1);
    tick();
    EXPECT_FALSE(m_frame->window()->title().contains("*]"));

    // In a narrow window the title keeps its "DXPMain - [" start and the file name at its end.
    // Leading folders are replaced by "...".
    m_frame->window()->resize(800, 600);
    tick();
    title = m_frame->window()->title();
    EXPECT_TRUE(title.str().find("DXPMain - [") == 0) << title.str();
    EXPECT_TRUE(title.contains("...")) << title.str();
    // 16 is the length of "parameters.scl] ", so this checks that the title ends with it.
    EXPECT_TRUE(title.str().size() > 2 && title.str().rfind("parameters.scl] ") == title.str().size() - 16)
        << title.str();
    EXPECT_FALSE(title.contains("second")) << title.str();
}

TEST_F(MenusTest, StatusBarShowsTheGatewayChannelAndTheTypeReadWithTheOperatingData)
{
    writeIni({.immediateConnect = true});
    // The simulated device is started with gateway channel "01", which leads to a DXP73x.
    startDevice("DXP73x", {{"01", "DXP73x"}});
    // startDevice asserts in a helper, so a failure there does not stop the test by itself. This
    // check does.
    ASSERT_FALSE(HasFatalFailure());
    startProgram();
    GwCore* channel = child("ID_CHANNEL");
    ASSERT_NE(channel, nullptr);

    ASSERT_TRUE(doc()->OpenGateway("01"));
    m_frame->UpdateStatusBar();
    EXPECT_EQ(channel->text(), "CH: 01");
    // "blink" in the channel's user data marks it for the timer's highlight switching.
    EXPECT_EQ(channel->user_data().text(), "blink");
    // Each tick of the frame timer switches between the highlight and the normal background.
    const GwPixel normal = channel->background();
    GwPixel highlight = 0;
    ASSERT_TRUE(GwCore::colour_by_name("blue", &highlight));
    // Three ticks: highlight, normal, then a third. The closing of the gateway that follows must
    // bring back the normal background whatever the last tick left.
    ASSERT_TRUE(GwTest::tick(child("VERSION_LABEL")));
    EXPECT_EQ(channel->background(), highlight);
    ASSERT_TRUE(GwTest::tick(child("VERSION_LABEL")));
    EXPECT_EQ(channel->background(), normal);
    ASSERT_TRUE(GwTest::tick(child("VERSION_LABEL")));
    ASSERT_TRUE(doc()->CloseGateway());
    m_frame->UpdateStatusBar();
    EXPECT_EQ(channel->text(), "");
    EXPECT_EQ(channel->user_data().text(), "no_blink");
    EXPECT_EQ(channel->background(), normal);
    // Chosen for all transfers, the channel shows without blinking.
    gb_StaticRepo->set_value("CHNCANTHROUGH", "01", true);
    doc()->SetCANThrough(true);
    m_frame->UpdateStatusBar();
    EXPECT_EQ(channel->text(), "CH: 01");
    EXPECT_EQ(channel->user_data().text(), "no_blink");
    doc()->SetCANThrough(false);

    ASSERT_TRUE(doc()->UploadOperatingData());
    m_frame->UpdateStatusBar();
    // The type read with the operating data starts the version label, checked as a prefix with
    // rfind(..., 0). It differs from the connected device's name, so the label shows the read type
    // and not the name.
    const GwString type = doc()->GetOperatingDataRepository()->value("IDt", false);
    EXPECT_FALSE(type.isEmpty());
    EXPECT_EQ(child("VERSION_LABEL")->text().str().rfind(type.str(), 0), 0u) << child("VERSION_LABEL")->text().str();
    EXPECT_NE(type, CDevRepoIf::GetConnectedDeviceName());
}

TEST_F(MenusTest, EachDeviceTypeBringsExactlyItsFamilysItems)
{
    startProgram();
    // The wizard count is taken from the FuncPopup definition, loaded and freed again. More than
    // five are expected, so the entry checks below are not run against a near-empty list.
    const int wizards = [] {
        GwCore* popup = gw_def_mgr()->load("FuncPopup");
        const int count = popup ? popup->child_count() : 0;
        gw_def_mgr()->free("FuncPopup");
        return count;
    }();
    ASSERT_GT(wizards, 5);
    // The Device menu as it is before any device type is set. Every family must leave it exactly
    // like this.
    const std::vector<std::string> deviceMenu = itemsOf("ID_DEVICE_MENU");
    struct Family {
        const char* type;
        std::vector<std::string> specific;
        std::vector<std::string> toolbar;
    } families[] = {
        {"DXP73x",
         {"ID_DEVICE_FUNCTIONS", "STATIC", "ID_IO_MONITORING", "ID_ALIGNMENT_CHECK", "ID_BACKGROUND_ANALYSIS"},
         {"STATIC", "TB_CAN_GATEWAY"}},
        {"MPT175",
         {"ID_DEVICE_FUNCTIONS", "STATIC", "ID_START_PICTUREDROP", "ID_IO_MONITORING"},
         {"STATIC", "TB_PICTUREDROP"}},
        {"DXP73x",
         {"ID_DEVICE_FUNCTIONS", "STATIC", "ID_IO_MONITORING", "ID_ALIGNMENT_CHECK", "ID_BACKGROUND_ANALYSIS"},
         {"STATIC", "TB_CAN_GATEWAY"}},
    };
    for (const Family& f : families) {
        ASSERT_TRUE(doc()->SetDeviceType(f.type)) << f.type;
        EXPECT_EQ(itemsOf("DEVICE_SPECIFIC"), f.specific) << f.type;
        EXPECT_EQ(itemsOf("SPECIAL_TOOLBAR"), f.toolbar) << f.type;
        EXPECT_EQ(itemsOf("ID_DEVICE_MENU"), deviceMenu) << f.type;
        const std::vector<std::string> functions = itemsOf("ID_DEVICE_FUNCTIONS");
        // The list holds one entry per wizard plus DEVICE_FUNCTION, which comes first.
        ASSERT_EQ(functions.size(), static_cast<size_t>(wizards + 1)) << f.type;
        EXPECT_EQ(functions.front(), "DEVICE_FUNCTION");
        // Each wizard entry opens the device-function window first and keeps its own function.
        GwCore* entry = child("ID_DEVICE_FUNCTIONS")->nth_child(1);
        EXPECT_EQ(entry->lookup_callback(GwCB_ACTIVATE).name, "ApplFrameMgr::DeviceFunctions_CB");
        EXPECT_EQ(entry->lookup_callback(GwCB_PROCESS).name, "CFuncHnd::Autosetup_CB");
        EXPECT_TRUE(entry->lookup_callback(GwCB_PROCESS).bound());
    }
    // After the loop the last family set is DXP73x, so its gateway button must be shown in the
    // tool bar.
    for (const char* button : {"TB_CAN_GATEWAY"}) {
        GwCore* b = child(button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->action() && b->action()->isVisible());
    }
}

// A wizard entry of the device's own menu opens the device-function window, which starts that
// entry's wizard (auto-setup: its opening question) at its first tick; the user cancels it there,
// before the device was switched to its setup mode.
TEST_F(MenusTest, WizardEntryOpensTheDeviceFunctionWindowAndStartsItsWizard)
{
    connectAndRead("MPT17x");
    const GwString intro = ErrorHandler::GetInfStr(tools::kInfAutosetupIntro);
    bool shown = false;
    GwString beforeTick;
    GwString asked;
    GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
        shown = d->is_shown();
        GwCore* message = d->child("ID_MSG");
        ASSERT_NE(message, nullptr);
        // The message is taken before the tick, to show the wizard is not yet running when the
        // window opens.
        beforeTick = message->text();
        // The user answers the wizard's first question with Cancel.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (asked.isEmpty() && message->text().startsWith(intro)) {
                asked = message->text();
                GwTest::click(d->child("ID_CANCEL"));
            }
        });
        user.start(10);
        GwTest::tick(d);
        user.stop();
        d->hide();
    });
    // Only telegrams sent after this point are searched below for the switch to setup mode.
    const std::size_t sentBefore = telegrams().size();
    GwCore* entry = child("ID_DEVICE_FUNCTIONS")->child("F_AUTOSETUP");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(GwTest::click(entry));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(beforeTick.startsWith(intro));
    EXPECT_TRUE(asked.startsWith(intro)) << asked;
    const auto all = telegrams();
    // No setup-mode telegram went out, so the device was never switched into setup mode before the
    // cancel.
    EXPECT_EQ(std::count(all.begin() + static_cast<long>(sentBefore), all.end(), tools::kModeAutosetup), 0);
    // Nothing is left waiting once the wizard is cancelled.
    EXPECT_EQ(PendingCallbackNames(), std::vector<GwString>{});
}
