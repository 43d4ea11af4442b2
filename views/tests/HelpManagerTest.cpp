// Context help and quick info: which page a topic opens (language, neutral, index; the climb and its
// limits), the address a stand-in browser takes apart with Python's urlsplit, the browser's order
// and choice, and the quick-info window. The demo families' help pages: every topic of their
// resource files has one, and the checked-in pages are what their generator writes.

#include "platform/testing/TestPaths.h"
#include "views/tests/HelpBrowserStandIn.h"
#include "views/tests/ScriptFileSupport.h"

#include "views/EwCtrlVw.h"
#include "views/HelpBrowserWatch.h"
#include "views/HelpManager.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace scripttest {
namespace {

class HelpTest : public ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(sourceData("dxpdll.cgw")));
        m_sBase = m_dir.filePath("help data");  // a blank in the base folder
        for (const char* file : {"Help/Index_000.htm", "Help/Top_000.htm", "Help/Top_049.htm",
                                 "Help/Devices/Mid_000.htm", "Help/Devices/Fam/Sub/Own_000.htm", "Outside_000.htm"})
            touch(m_sBase + "/" + file);
        gb_InitMgr->SetDataDir(GwString::fromQString(m_sBase));
        gb_InitMgr->set_language("049");
        HelpManager::BuildHelpSubDir("Help\\Devices\\Fam\\Sub", "Fam 7");
    }
    void TearDown() override
    {
        HelpManager::BuildHelpSubDir("", "");
        ScriptFileTest::TearDown();
    }

    static void touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    // The stand-in's report of one help request.
    QJsonObject open(HelpBrowserStandIn& browser, const GwString& topic)
    {
        browser.arm();
        HelpManager::ContextHelp(topic);
        return browser.report();
    }

    static QStringList strings(const QJsonValue& array)
    {
        QStringList list;
        for (const QJsonValue& v : array.toArray())
            list.append(v.toString());
        return list;
    }

    QString m_sBase;
};

TEST_F(HelpTest, TopicOpensTheLanguagePageElseTheNeutralOneElseTheIndex)
{
    const QString help = m_sBase + "/Help";
    struct Case {
        const char* topic;
        QString file;
        const char* parameters;  // Topic|RelPath|Dev|Lang; empty: none
        bool found;
    } const cases[] = {
        {"Top", help + "/Top_049.htm", "Top|./Devices/Fam/Sub|Fam 7|049", true},
        {"Own", help + "/Devices/Fam/Sub/Own_000.htm", "Own|.|Fam 7|000", true},
        {"Mid\r\nsecond line", help + "/Devices/Mid_000.htm", "Mid|./Fam/Sub|Fam 7|000", true},  // two folders up
        {"", help + "/Index_000.htm", "", true},
        // The base folder itself is never searched; topics that could lead elsewhere name no page.
        {"Outside", help + "/Index_000.htm", "", false},
        {"../Outside", help + "/Index_000.htm", "", false},
        {".Top", help + "/Index_000.htm", "", false},
        {"Fam/Sub/Own", help + "/Index_000.htm", "", false},
    };
    for (const Case& c : cases) {
        const HelpManager::Page page = HelpManager::FindPage(c.topic);
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(page.found, c.found);
        EXPECT_EQ(page.file.toQString(), c.file);
        const QString address = page.address.toQString();
        const QString file = "file://" + QString(QUrl::toPercentEncoding(c.file, "/"));
        if (QString(c.parameters).isEmpty()) {
            EXPECT_EQ(address, file);
        } else {
            const QStringList p = QString(c.parameters).split('|');
            EXPECT_EQ(address, file + "?Topic=" + QUrl::toPercentEncoding(p[0]) + "?RelPath=" + p[1] +
                                   "?Dev=Fam%207?Lang=" + p[3]);
        }
    }
    EXPECT_EQ(HelpManager::FindPage("Outside").missingPage, "Outside_049.htm");

    // Without an index in the family's folder the top folder's is used; with none at all, nothing.
    touch(help + "/Devices/Fam/Sub/Index_000.htm");
    EXPECT_EQ(HelpManager::FindPage("Nothing").file.toQString(), help + "/Devices/Fam/Sub/Index_000.htm");
    QDir(help).removeRecursively();
    EXPECT_TRUE(HelpManager::FindPage("Top").address.isEmpty());

    // Dropping the device: "help" finds "Help" (the pages ignore letter case).
    touch(help + "/Top_000.htm");
    HelpManager::BuildHelpSubDir("", "");
    EXPECT_EQ(HelpManager::m_sHelpSubDir, "help");
    EXPECT_EQ(HelpManager::FindPage("Top").file.toQString(), help + "/Top_000.htm");
}

TEST_F(HelpTest, SearchClimbsAtMostTwentyOneFolders)
{
    QString deep = "Help";
    for (int i = 0; i < 20; ++i)
        deep += "/d";
    touch(m_sBase + "/" + deep + "/Low_000.htm");
    HelpManager::BuildHelpSubDir(GwString::fromQString(deep + "/d"), "");  // 22 folders below the base
    EXPECT_TRUE(HelpManager::FindPage("Low").found);  // one up
    EXPECT_FALSE(HelpManager::FindPage("Top").found);  // 22 folders away
    HelpManager::BuildHelpSubDir(GwString::fromQString(deep), "");
    EXPECT_TRUE(HelpManager::FindPage("Top").found);
}

TEST_F(HelpTest, BrowserGetsTheAddressAsOneArgumentAndStaysRunning)
{
    HelpBrowserStandIn browser(m_dir.filePath("bin"));
    // Arguments behind the program are dropped.
    gb_InitMgr->set_browser(GwString::fromQString(browser.program()) + " --new-window");

    const QJsonObject first = open(browser, "Top\nmore");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(strings(first["argv"]).size(), 1);
    EXPECT_EQ(first["scheme"].toString(), "file");
    EXPECT_EQ(first["path"].toString(), m_sBase + "/Help/Top_049.htm");
    EXPECT_TRUE(first["exists"].toBool());
    EXPECT_EQ(strings(first["names"]), (QStringList{"Topic", "RelPath", "Dev", "Lang"}));
    EXPECT_EQ(strings(first["values"]), (QStringList{"Top", "./Devices/Fam/Sub", "Fam 7", "049"}));

    // The second request leaves the first browser alone; a missing page shows the exact text and
    // opens the index without parameters.
    const QJsonObject second = open(browser, "Missing");
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(HelpBrowserStandIn::running(first["pid"].toInt()));
    EXPECT_EQ(second["path"].toString(), m_sBase + "/Help/Index_000.htm");
    EXPECT_EQ(second["query"].toString(), "");
    EXPECT_EQ(BoxTexts(), (std::vector<GwString>{"Help file: Missing_049.htm could not be found !"}));

    // The kit callback's user data is the topic; an empty one opens the index without parameters.
    browser.arm();
    EXPECT_EQ(HelpManager::ContextHelp(&m_frame, nullptr, GwUD("Own")), 0);
    EXPECT_EQ(strings(browser.report()["values"]), (QStringList{"Own", ".", "Fam 7", "000"}));
    browser.arm();
    HelpManager::ContextHelp(&m_frame, nullptr, GwUD());
    const QJsonObject index = browser.report();
    EXPECT_EQ(index["path"].toString(), m_sBase + "/Help/Index_000.htm");
    EXPECT_TRUE(strings(index["names"]).isEmpty());
    EXPECT_EQ(GwTest::boxes().size(), 1u);
}

TEST_F(HelpTest, BrowserIsTheSettingThenTheDesktopsThenTheUsersChoice)
{
    const QString bin = m_dir.filePath("bin");
    HelpBrowserStandIn desktop(bin, "x-www-browser");
    HelpBrowserStandIn chosen(m_dir.filePath("my programs"), "browser");
    struct PathScope {
        QByteArray kept = qgetenv("PATH");
        ~PathScope() { qputenv("PATH", kept); }
    } const path;
    qputenv("PATH", bin.toUtf8());

    // No setting: the desktop's browser, and the setting stays empty.
    ASSERT_FALSE(open(desktop, "Top").isEmpty());
    EXPECT_EQ(gb_InitMgr->get_browser(), "");

    // Neither: the user is asked; an executable with a blank in its path is stored quoted.
    qputenv("PATH", "/nonexistent");
    GwTest::queue_file(GwString::fromQString(chosen.program()));
    ASSERT_FALSE(open(chosen, "Top").isEmpty());
    ASSERT_EQ(GwTest::file_selectors().size(), 1u);
    EXPECT_EQ(GwTest::file_selectors()[0].title, ErrorHandler::warning(40));
    EXPECT_EQ(GwTest::file_selectors()[0].filter, "All files(*)|*");
    EXPECT_EQ(GwTest::file_selectors()[0].directory, "/usr/bin");
    EXPECT_EQ(gb_InitMgr->get_browser(), "") << "only the menu's choice is stored";
    EXPECT_EQ(HelpManager::SetBrowser(nullptr, nullptr, GwUD()), 0);  // cancelled: nothing stored
    EXPECT_EQ(gb_InitMgr->get_browser(), "");
    GwTest::queue_file(GwString::fromQString(m_sBase + "/Help/Top_000.htm"));  // not executable
    HelpManager::SetBrowser(nullptr, nullptr, GwUD());
    EXPECT_EQ(gb_InitMgr->get_browser(), "");
    GwTest::queue_file(GwString::fromQString(chosen.program()));
    HelpManager::SetBrowser(nullptr, nullptr, GwUD());
    EXPECT_EQ(gb_InitMgr->get_browser().toQString(), "\"" + chosen.program() + "\"");
    qputenv("PATH", path.kept);
    EXPECT_EQ(strings(open(chosen, "Own")["argv"]).size(), 1);
    EXPECT_TRUE(GwTest::boxes().empty());

    // A browser that cannot start: the box names the page and the browser setting; with no page
    // at all nothing starts.
    const GwString missing = GwString::fromQString(m_dir.filePath("no such browser"));
    gb_InitMgr->set_browser(missing);
    HelpManager::ContextHelp("Top");
    const GwString page = GwString::fromQString(m_sBase + "/Help/Top_049.htm");
    EXPECT_EQ(BoxTexts(), (std::vector<GwString>{ErrorHandler::GetStr(630, "Errors", "\"" + page + "\"",
                                                                        "\"" + missing + "\"")}));
    EXPECT_NE(BoxTexts()[0].find("Choose browser"), -1);
    gb_InitMgr->SetDataDir(GwString::fromQString(m_dir.filePath("empty")));
    HelpManager::ContextHelp("Top");
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[1], "Help file: Top_049.htm could not be found !");
}

// A browser that starts but ends at once with an error (it cannot show the page) is reported as
// well, once; one that ends without error, as a desktop opener handing the page on does, is not.
TEST_F(HelpTest, ABrowserEndingAtOnceWithAnErrorIsReported)
{
    const struct {
        const char* script;
        size_t boxes;
    } cases[] = {{"#!/bin/sh\necho cannot open display >&2\nexit 1\n", 1}, {"#!/bin/sh\nexit 0\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const size_t before = GwTest::boxes().size();
        const QString program = m_dir.filePath("broken browser");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(c.script);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        gb_InitMgr->set_browser("\"" + GwString::fromQString(program) + "\"");
        HelpManager::ContextHelp("Own");
        // The watch runs on the real clock: it reports within its window, and a little longer
        // shows that nothing more comes.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < HelpBrowserWatch::kFailureWindowMs + 1000 &&
               GwTest::boxes().size() < before + std::max<size_t>(c.boxes, 1))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(GwTest::boxes().size(), before + c.boxes);
        if (c.boxes && GwTest::boxes().size() > before) {
            const std::string text = BoxTexts()[before].str();
            EXPECT_NE(text.find(m_sBase.toStdString() + "/Help/Devices/Fam/Sub/Own_000.htm"), std::string::npos) << text;
            EXPECT_NE(text.find(program.toStdString()), std::string::npos) << text;
        }
    }
}

// Records the help callbacks that reach it.
std::vector<std::pair<GwCore*, GwString>> g_helpCalls;
int recordHelp(GwCore* w, GwEvent* e, const GwUD& ud)
{
    EXPECT_EQ(e, nullptr);
    g_helpCalls.emplace_back(w, ud.text());
    return 1;
}

TEST_F(HelpTest, ControlHelpCallsTheNearestHelpCallbackWithItsOwnData)
{
    GwCore page(GwKind::Container, "PAGE");
    auto* box = new GwCore(GwKind::Container, "BOX", &page);
    auto* plain = new GwCore(GwKind::Edit, "PLAIN", box);
    auto* own = new GwCore(GwKind::Edit, "OWN", box);
    page.add_callback(GwCB_HELP, &recordHelp, GwUD("page topic"));
    own->add_callback(GwCB_HELP, &recordHelp, GwUD("own topic"));
    EwCtrlVw plainView(plain);
    EwCtrlVw ownView(own);
    g_helpCalls.clear();
    EXPECT_EQ(HelpManager::ContextHelp(&plainView), 1);
    EXPECT_EQ(HelpManager::ContextHelp(&ownView), 1);
    EXPECT_EQ(HelpManager::ContextHelp(static_cast<EwCtrlVw*>(nullptr)), 1);
    EXPECT_EQ(g_helpCalls, (std::vector<std::pair<GwCore*, GwString>>{{&page, "page topic"}, {own, "own topic"}}));
}

TEST_F(HelpTest, QuickInfoFitsTheTipAndSitsAtTheControlsCorner)
{
    GwCore frame(GwKind::DialogFrame, "Page");
    frame.set_rectangle({200, 100, 400, 300});
    auto* body = new GwCore(GwKind::Container, "BODY", &frame);
    body->set_rectangle({10, 20, 380, 260});
    auto* field = new GwCore(GwKind::Edit, "LKX", body);
    field->set_rectangle({30, 40, 90, 22});
    field->set_tip("Nearest reading distance\nin 1/100 mm");
    auto* other = new GwCore(GwKind::Edit, "LKY", body);
    other->set_tip("Far");
    EwCtrlVw view(field);
    EwCtrlVw otherView(other);

    int height = 0;
    int width = 0;
    field->text_extent(field->tip(), &width, &height);

    EXPECT_EQ(HelpManager::QuickHelp(&view), 1);
    GwCore* info = field->child("QuickInfoDlg");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->is_visible());
    EXPECT_FALSE(info->in_modal_run());
    EXPECT_EQ(info->rectangle(), (GwRectangle{240, 160, width + 90, height + 50}));
    EXPECT_EQ(info->child("ID_CNT_QUICK_INFO")->rectangle(), (GwRectangle{0, 0, width + 90, height + 50}));
    EXPECT_EQ(info->child("ID_LBL_QUICK_INFO")->rectangle(), (GwRectangle{0, 0, width + 90, height + 30}));
    EXPECT_EQ(info->child("ID_LBL_QUICK_INFO")->text(), field->tip());
    EXPECT_EQ(info->child("ID_BTN_QUICK_INFO")->rectangle(), (GwRectangle{0, height + 30, width + 90, 20}));

    // One window at a time: the next one replaces it.
    HelpManager::QuickHelp(&otherView);
    EXPECT_EQ(field->child("QuickInfoDlg"), nullptr);
    ASSERT_NE(other->child("QuickInfoDlg"), nullptr);
    EXPECT_EQ(other->child("QuickInfoDlg")->child("ID_LBL_QUICK_INFO")->text(), "Far");
    EXPECT_EQ(HelpManager::QuickHelp(nullptr), 1);
}

// The topics of a resource file, read with Qt's own XML reader: help callbacks' data (first line)
// and the help ids of the page tree's entries.
QStringList resourceTopics(const QString& file)
{
    QFile input(file);
    EXPECT_TRUE(input.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&input);
    QStringList topics;
    bool inTree = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"frame")
            inTree = a.value("name") == u"ParentDialog";
        else if (xml.name() == u"container" && inTree && !a.value("help").isEmpty())
            topics.append(a.value("help").toString());
        else if (xml.name() == u"callback" && a.value("event") == u"help" &&
                 a.value("name") == u"HelpManager::ContextHelp")
            topics.append(xml.readElementText().section('\n', 0, 0));
    }
    EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
    topics.removeAll(QString());
    return topics;
}

TEST_F(HelpTest, EveryHelpTopicOfTheDemoFamiliesHasAPage)
{
    gb_InitMgr->SetDataDir(sourceData(""));
    gb_InitMgr->set_language("000");
    const QStringList shared = resourceTopics(sourceData("dxpmain.cgw").toQString()) +
                               resourceTopics(sourceData("dxpdll.cgw").toQString());
    int checked = 0;
    for (const auto& [family, device] : {std::pair{"DXP73x", "DXP73x"}, {"MPT17x", "MPT175"}, {"KWR755", "KWR755"}}) {
        useFamily(family, device);
        GwString folder = m_pDevice->GetHelpSubdir();
        folder.replaceAll("\\", "/");
        EXPECT_TRUE(QFileInfo(sourceData("").toQString() + folder.toQString()).isDir()) << family << " " << folder.str();
        HelpManager::BuildHelpSubDir(m_pDevice->GetHelpSubdir(), m_pDevice->GetFamilyName());
        const QStringList topics =
            shared + resourceTopics(sourceData("DevDescr/").toQString() + family + "/" + family + ".cgw");
        checked += static_cast<int>(topics.size());
        for (const QString& topic : topics + QStringList{"Device"})
            EXPECT_TRUE(HelpManager::FindPage(GwString::fromQString(topic)).found)
                << family << " " << topic.toStdString() << " in " << HelpManager::m_sHelpSubDir.str();
        EXPECT_TRUE(HelpManager::FindPage("Device").address.toQString().contains("?RelPath=.?Dev=" + QString(family)));
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(HelpTest, HelpPagesAreWhatTheGeneratorWrites)
{
    const QString out = m_dir.filePath("Help");
    int code = -1;
    const std::string output =
        runProgram("/usr/bin/python3", {testpaths::Join(DXP_SOURCE_DIR, "/data/tools/make_help_pages.py"), out}, code);
    ASSERT_EQ(code, 0) << output;
    const QString checkedIn = testpaths::Join(DXP_SOURCE_DIR, "/data/Help");
    auto files = [](const QString& root) {
        QStringList list;
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            list.append(QDir(root).relativeFilePath(it.next()));
        list.sort();
        return list;
    };
    ASSERT_EQ(files(out), files(checkedIn));
    for (const QString& file : files(out))
        EXPECT_EQ(readBytes(GwString::fromQString(out + "/" + file)), readBytes(GwString::fromQString(checkedIn + "/" + file)))
            << file.toStdString();
    EXPECT_TRUE(files(out).contains("Index_049.htm"));
}

// A real browser engine runs the page's script: the page shows the four parameters it was given.
TEST_F(HelpTest, ChromiumShowsTheParametersInThePage)
{
    QString chromium;
    for (const char* name : {"chromium", "chromium-browser"})
        if (chromium.isEmpty())
            chromium = QStandardPaths::findExecutable(name);
    if (chromium.isEmpty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            GTEST_FAIL() << "chromium is not installed (CI=true: every peer of the tests must be installed)";
        GTEST_SKIP() << "chromium is not installed: the page's script is not run by a browser engine";
    }
    gb_InitMgr->SetDataDir(sourceData(""));
    HelpManager::BuildHelpSubDir("Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_73x", "DXP73x");
    const HelpManager::Page page = HelpManager::FindPage("Edit Reading Conf");
    ASSERT_TRUE(page.found);
    int code = -1;
    // Headless in a private profile; no sandbox, which cannot start as root; no name resolves, so
    // nothing leaves the machine, and nothing runs in the background.
    const std::string dom = runProgram(chromium,
                                       {"--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                                        "--user-data-dir=" + m_dir.filePath("chromium"), "--no-first-run",
                                        "--disable-background-networking", "--disable-component-update",
                                        "--disable-sync", "--disable-extensions", "--host-resolver-rules=MAP * ~NOTFOUND",
                                        "--dump-dom", page.address.toQString()},
                                       code);
    EXPECT_NE(dom.find("<dd id=\"Topic\">Edit Reading Conf</dd>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<dd id=\"RelPath\">.</dd>"), std::string::npos);  // the family's own page
    EXPECT_NE(dom.find("<dd id=\"Dev\">DXP73x</dd>"), std::string::npos);
    EXPECT_NE(dom.find("<dd id=\"Lang\">000</dd>"), std::string::npos);  // only the neutral page exists
    EXPECT_NE(dom.find("./Device_000.htm"), std::string::npos);
}

}  // namespace
}  // namespace scripttest
