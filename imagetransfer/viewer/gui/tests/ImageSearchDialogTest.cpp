// The Find Images dialog with a fake main window and a real Tunnel View: the checks before a search,
// the hits of the current tunnel first, the moves it posts when a hit is selected, Stop and Close
// with a walk under way (also one held up past the wait), and Copy Files.

#include "ViewerTestHost.h"

#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/gui/ImageSearchDialog.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

using namespace imagesearchdlg;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

constexpr int kLoadTunnel = pdcmd::kLoadTunnelReadings, kGoTo = pdcmd::kGoToToken;

std::string Token(int count, int hour = 10)
{
    char token[32];
    std::snprintf(token, sizeof token, "20231103%02d0000%06d", hour, count);
    return token;
}

class ImageSearchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir, m_sDir + "/homes");
        m_page = std::make_unique<CTunnelViewPage>(*m_host);
        const std::string projects = m_sDir + "/Projects/";
        fs::create_directories(projects);
        // Demo's readings are searched in its controller's folders, Line2's in its first camera's.
        Project(projects + "Demo.tvp", "Controller=cam10\r\n", "cam1");
        Project(projects + "Line2.tvp", "", "cam2");
        m_page->InitDialog(projects);
        m_page->UpdateUserList(m_host->m_users);
        ASSERT_TRUE(m_page->LoadProject("Demo"));
        for (int count : {121, 122, 123})
            Reading("cam10", count, 10);
        Reading("cam10", 124, 11);
        for (int count : {121, 122})
            Reading("cam2", count, 10, true);
        m_dialog = std::make_unique<CImageSearchDialog>(*m_host, *m_page);
        m_dialog->show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_page.reset();
        fs::remove_all(m_sDir);
    }
    static void Project(const std::string& path, const std::string& controller, const std::string& first)
    {
        basetest::WriteFileBytes(path, "[TunnelViewProject]\r\nLayout=0\r\n" + controller + "\r\n[1]\r\nName=" + first +
                                          "\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n");
    }
    // The reading's XML file (tray index = its count, one code "C<count>") in the account's hour folder.
    std::string Reading(const std::string& account, int count, int hour, bool withImage = false)
    {
        const std::string base = m_sDir + "/homes/" + account + "/2023/11/03/" + std::to_string(hour) + "/" + account +
                                 "_" + Token(count, hour);
        fs::create_directories(fs::path(base).parent_path());
        basetest::WriteFileBytes(base + ".xml", "<camera><image><trayindex>" + std::to_string(count) +
                                                   "</trayindex><symbol type=\"DMX\" pos=\"0 0 9 0 9 9 0 9\"><result>C" +
                                                   std::to_string(count) + "</result></symbol></image></camera>");
        m_written[fs::path(base).filename().string() + ".xml"] = base + ".xml";
        if (withImage) {
            basetest::WriteFileBytes(base + ".jpg", "jpeg of " + base);
            m_written[fs::path(base).filename().string() + ".jpg"] = base + ".jpg";
        }
        return base + ".xml";
    }
    template <typename T>
    T* Control(int id) const
    {
        return pdtest::Find<T>(m_dialog.get(), CAnchorDialog::ControlName(id));
    }
    // Fills the controls; restrictions off unless asked.
    void Ask(const QString& pattern, bool allTunnels = false, const QString& maxHits = "10", bool tray = false,
             bool code = false)
    {
        Control<QLineEdit>(kPattern)->setText(pattern);
        Control<QLineEdit>(kMaxHitsEdit)->setText(maxHits);
        Control<QCheckBox>(kTrayIndex)->setChecked(tray);
        Control<QCheckBox>(kCodeContent)->setChecked(code);
        Control<QRadioButton>(allTunnels ? kAllTunnels : kSelectedTunnel)->setChecked(true);
    }
    void Search() { Control<QPushButton>(kSearch)->click(); }
    bool SearchDone() { return pdtest::ProcessUntil([&] { return !m_dialog->IsSearching(); }); }
    QString Row(int row, int column) const { return m_dialog->ResultList()->topLevelItem(row)->text(column); }

    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CTunnelViewPage> m_page;
    std::unique_ptr<CImageSearchDialog> m_dialog;
    std::map<std::string, std::string> m_written;  // file name -> path
};

TEST_F(ImageSearchDialogTest, InvalidRequestsGiveTheirBoxAndStartNothing)
{
    struct Case {
        const char* name;
        QString pattern, maxHits;
        bool timeRange;
        const char* box;
    };
    const Case cases[] = {
        {"empty pattern", "", "10", false,
         "Please enter a search pattern.\nWildcards are not supported but the entered\npattern can be anywhere in the "
         "filename."},
        {"only wildcards", "*?", "10", false,
         "Please enter a search pattern.\nWildcards are not supported but the entered\npattern can be anywhere in the "
         "filename."},
        {"maximum 0", "12", "0", false, "Please enter an integer between 1 and 1000."},
        {"maximum 1001", "12", "1001", false, "Please enter an integer between 1 and 1000."},
        {"to not after from", "12", "10", true, "Invalid time period selected."},
    };
    for (const Case& c : cases) {
        Ask(c.pattern, false, c.maxHits);
        Control<QCheckBox>(kTimeRange)->setChecked(c.timeRange);
        Control<QDateEdit>(kToDate)->setDate(Control<QDateEdit>(kFromDate)->date());
        Control<QTimeEdit>(kToHour)->setTime(Control<QTimeEdit>(kFromHour)->time());
        QString seen;
        pdtest::PressInNextMessageBox("OK", &seen);
        Search();
        EXPECT_EQ(seen, QString::fromUtf8(c.box)) << c.name;
        EXPECT_FALSE(m_dialog->IsSearching()) << c.name;
        EXPECT_EQ(m_dialog->ResultCount(), 0) << c.name;
    }
    EXPECT_TRUE(m_host->m_messages.empty());

    // The tunnel on show has no account in its first cell.
    Control<QCheckBox>(kTimeRange)->setChecked(false);
    basetest::WriteFileBytes(m_page->ProjectsFolder() + "Empty.tvp",
                            "[TunnelViewProject]\r\nLayout=0\r\n\r\n[1]\r\nName=\r\nIsEmpty=1\r\n");
    ASSERT_TRUE(m_page->LoadProject("Empty"));
    Ask("12");
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    Search();
    EXPECT_EQ(seen, "Please add an user on the first position.");
    EXPECT_FALSE(m_dialog->IsSearching());
}

TEST_F(ImageSearchDialogTest, HitsAreListedAndTheSelectedOneMovesTheTunnel)
{
    // Only the tunnel on show: its four readings, whatever the hour, and the last one selected.
    Ask("00012");
    Search();
    ASSERT_TRUE(SearchDone());
    ASSERT_EQ(m_dialog->ResultCount(), 4);
    EXPECT_EQ(m_dialog->StatusText(), " Search returned 4 result(s).");
    EXPECT_EQ(Row(3, kTunnelColumn), "Demo");
    EXPECT_EQ(Row(3, kDateColumn), "2023/11/03");
    EXPECT_EQ(Row(3, kTimeColumn), "11:00:00");
    EXPECT_EQ(Row(3, kTrayColumn), "124");
    EXPECT_EQ(Row(3, kCodeColumn), "C124");
    EXPECT_EQ(Control<QPushButton>(kSearch)->text(), "Search");
    ASSERT_EQ(m_host->m_messages.size(), 2u);
    EXPECT_EQ(m_host->m_messages[0].first, kLoadTunnel);
    const std::vector<std::string>& load = m_host->m_messages[0].second;
    ASSERT_EQ(load.size(), 5u);
    EXPECT_EQ(load[0], "Demo");
    EXPECT_EQ(fs::path(load[4]).filename(), "cam10_" + Token(124, 11) + ".xml");
    EXPECT_EQ(m_host->m_messages[1], std::make_pair(kGoTo, std::vector<std::string> {Token(124, 11)}));

    // Another hit of the tunnel just loaded: only the move.
    m_host->m_messages.clear();
    m_dialog->ResultList()->setCurrentItem(m_dialog->ResultList()->topLevelItem(1));
    ASSERT_EQ(m_host->m_messages.size(), 1u);
    EXPECT_EQ(m_host->m_messages[0], std::make_pair(kGoTo, std::vector<std::string> {Token(122)}));

    // All tunnels, the one on show first; the restrictions narrow the hits: tray index 122 or code 121.
    m_host->m_messages.clear();
    Ask("122", true, "10", true, true);
    Search();
    ASSERT_TRUE(SearchDone());
    ASSERT_EQ(m_dialog->ResultCount(), 2);
    EXPECT_EQ(Row(0, kTunnelColumn), "Demo");
    EXPECT_EQ(Row(1, kTunnelColumn), "Line2");
    EXPECT_EQ(m_dialog->SearchedTunnels(), (std::vector<std::string> {"Demo", "Line2"}));
    Ask("121", true, "10", false, true);
    Search();
    ASSERT_TRUE(SearchDone());
    EXPECT_EQ(m_dialog->ResultCount(), 2);
    // The last hit is Line2's: that tunnel is loaded with its readings; back on Demo, Demo is loaded.
    m_host->m_messages.clear();
    m_dialog->ResultList()->setCurrentItem(m_dialog->ResultList()->topLevelItem(0));
    ASSERT_EQ(m_host->m_messages.size(), 2u);
    EXPECT_EQ(m_host->m_messages[0].first, kLoadTunnel);
    EXPECT_EQ(m_host->m_messages[0].second.front(), "Demo");

    // The maximum holds over all tunnels: two hits of Demo end the search.
    Ask("00012", true, "2");
    Search();
    ASSERT_TRUE(SearchDone());
    EXPECT_EQ(m_dialog->ResultCount(), 2);
    EXPECT_EQ(Row(1, kTunnelColumn), "Demo");

    // Close hides the dialog and drops the hits.
    Control<QPushButton>(kClose)->click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->ResultCount(), 0);
    EXPECT_EQ(m_dialog->ResultList()->topLevelItemCount(), 0);
}

TEST_F(ImageSearchDialogTest, TheTimeRangeTakesWholeHours)
{
    Control<QCheckBox>(kTimeRange)->setChecked(true);
    Control<QDateEdit>(kFromDate)->setDate(QDate(2023, 11, 3));
    Control<QTimeEdit>(kFromHour)->setTime(QTime(10, 0));
    Control<QDateEdit>(kToDate)->setDate(QDate(2023, 11, 3));
    Control<QTimeEdit>(kToHour)->setTime(QTime(11, 0));
    Ask("00012");
    Search();
    ASSERT_TRUE(SearchDone());
    ASSERT_EQ(m_dialog->ResultCount(), 3);
    EXPECT_EQ(Row(2, kTimeColumn), "10:00:00");
}

TEST_F(ImageSearchDialogTest, StartsWithTheDefaultsAndTheHourAfterNow)
{
    EXPECT_EQ(m_dialog->windowTitle(), "Find Images");
    EXPECT_EQ(m_dialog->minimumSize(), QSize(kMinWidth, kMinHeight));
    EXPECT_EQ(Control<QLineEdit>(kMaxHitsEdit)->text(), "10");
    EXPECT_TRUE(Control<QCheckBox>(kTrayIndex)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(kCodeContent)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(kSelectedTunnel)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(kTimeRange)->isChecked());
    EXPECT_EQ(Control<QTimeEdit>(kFromHour)->displayFormat(), "HH");
    EXPECT_EQ(Control<QTimeEdit>(kFromHour)->time().hour(), 0);
    const QDateTime to(Control<QDateEdit>(kToDate)->date(), Control<QTimeEdit>(kToHour)->time());
    const qint64 ahead = QDateTime::currentDateTime().secsTo(to);
    EXPECT_GT(ahead, 0);
    EXPECT_LE(ahead, 3600);
    // Growing the dialog grows the list and moves the buttons with the right edge.
    QWidget* list = Control<QWidget>(kResults);
    QWidget* close = Control<QWidget>(kClose);
    const QRect listBefore = list->geometry(), closeBefore = close->geometry();
    m_dialog->resize(kMinWidth + 100, kMinHeight + 80);
    EXPECT_EQ(list->width(), listBefore.width() + 100);
    EXPECT_EQ(list->height(), listBefore.height() + 80);
    EXPECT_EQ(close->x(), closeBefore.x() + 100);
    EXPECT_EQ(Control<QWidget>(kStatus)->y() + Control<QWidget>(kStatus)->height(), m_dialog->height() - 10);
}

TEST_F(ImageSearchDialogTest, StopAndCloseEndAWalkUnderWayAndALateOneIsLeftBehind)
{
    // Shared with the walks left behind, which may outlive this test.
    auto release = std::make_shared<std::atomic<bool>>(false), entered = std::make_shared<std::atomic<bool>>(false);
    m_dialog->m_beforeFolder = [release, entered] {
        *entered = true;
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    m_dialog->m_finishWait = std::chrono::milliseconds(50);
    Ask("00012");
    Search();
    ASSERT_TRUE(m_dialog->IsSearching());
    EXPECT_EQ(Control<QPushButton>(kSearch)->text(), "Stop");
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return entered->load(); }));
    Search();
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_EQ(m_dialog->StatusText(), " Search aborted by user.");
    *release = true;
    // The walk left behind reaches nothing: no rows, no moves.
    pdtest::ProcessUntil([] { return false; }, 300);
    EXPECT_EQ(m_dialog->ResultCount(), 0);
    EXPECT_TRUE(m_host->m_messages.empty());

    // Close while a walk runs: the thread ends within the wait.
    *release = true;
    *entered = false;
    m_dialog->m_finishWait = kFinishWait;
    Search();
    ASSERT_TRUE(m_dialog->IsSearching());
    m_dialog->CloseDialog();
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_FALSE(m_dialog->isVisible());

    // A walk held up while the dialog goes: the dialog is destroyed, the walk ends later on its own.
    *release = false;
    *entered = false;
    m_dialog->m_finishWait = std::chrono::milliseconds(50);
    m_dialog->show();
    Search();
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return entered->load(); }));
    m_dialog.reset();
    *release = true;
    pdtest::ProcessUntil([] { return false; }, 300);
    EXPECT_TRUE(m_host->m_messages.empty());
}

TEST_F(ImageSearchDialogTest, CopyFilesCopiesEverySearchAccountsFilesOfTheHits)
{
    Ask("00012", true);
    Search();
    ASSERT_TRUE(SearchDone());
    ASSERT_EQ(m_dialog->ResultCount(), 6);
    const std::string destination = m_sDir + "/copies";
    fs::create_directories(destination);
    CFolderDialog::s_answer = [&](QString& folder) {
        folder = QString::fromStdString(destination);
        return 1;
    };
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    m_dialog->CopyFiles();
    CFolderDialog::s_answer = nullptr;
    // cam10 has the XML files of Demo's four readings, cam2 both files of its two; hits found twice
    // are copied twice.
    EXPECT_EQ(seen, QString::fromStdString("Copied 4 images and 10 XML files to\n" + destination + "/."));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(destination)) {
        const std::string name = entry.path().filename().string();
        names.push_back(name);
        // "<title>_<account><ext>" is a copy of "<title><ext>", the account's own file.
        const std::string account = name.rfind("cam10", 0) == 0 ? "cam10" : "cam2";
        const std::string original = name.substr(0, name.size() - account.size() - 5) + name.substr(name.size() - 4);
        ASSERT_TRUE(m_written.count(original)) << name;
        const basetest::ProcessResult r =
            basetest::RunCommand("cmp " + basetest::ShellQuote(m_written[original]) + " " + basetest::ShellQuote(entry.path().string()));
        EXPECT_EQ(r.exitCode, 0) << name << r.output;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {
                         "cam10_" + Token(121) + "_cam10.xml", "cam10_" + Token(122) + "_cam10.xml",
                         "cam10_" + Token(123) + "_cam10.xml", "cam10_" + Token(124, 11) + "_cam10.xml",
                         "cam2_" + Token(121) + "_cam2.jpg", "cam2_" + Token(121) + "_cam2.xml",
                         "cam2_" + Token(122) + "_cam2.jpg", "cam2_" + Token(122) + "_cam2.xml"}));
}

}  // namespace
