// The Tunnel View's histories with a fake main window and the real drawing thread: pausing and
// stepping all cells together, the slideshows, Go to Image, moves to a token, loads from outside
// and the offline history built from folders on disk.

#include "ViewerTestHost.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tunnelview;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

// Each test gets a temp dir with account homes below "homes", a fake main window over it, and a
// shown 1000x700 page listing the host's accounts.
class TunnelHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir, m_sDir + "/homes");
        m_page = std::make_unique<CTunnelViewPage>(*m_host);
        m_page->InitDialog(m_sDir + "/Projects");
        m_page->resize(1000, 700);
        m_page->show();
        m_page->UpdateUserList(m_host->m_users);
        Settle();
    }
    void TearDown() override
    {
        m_page.reset();
        fs::remove_all(m_sDir);
    }
    // Settle pumps events until the page's drawing thread has nothing under way. Because the
    // ASSERT sits in a helper, a timeout ends only Settle, and the test then goes on.
    void Settle() { ASSERT_TRUE(pdtest::ProcessUntil([&] { return m_page->DrawingsUnderWay() == 0; })); }
    // Each name goes into the cell of its own index, chosen through the clicked cell, so names[0]
    // fills cell 0.
    void AddUsers(const std::vector<std::string>& names)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            m_page->SetClickedCell(static_cast<int>(i));
            m_page->AddUserToCell(names[i]);
        }
        Settle();
    }
    // A small JPEG of the reading in the account's folder below its home.
    std::string Image(const std::string& user, const std::string& folder, int reading)
    {
        char token[32];
        // The token is 1000 + reading, zero-padded to 20 digits. For reading 3 that gives
        // "00000000000000001003", so the tokens of all readings sort in reading order.
        std::snprintf(token, sizeof token, "%020d", 1000 + reading);
        const std::string path = m_sDir + "/homes/" + user + "/" + folder + "/" + user + "_" + token + ".jpg";
        fs::create_directories(fs::path(path).parent_path());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG"));
        return path;
    }
    // Received while live: the account's history of the main window.
    std::string Received(const std::string& user, int reading)
    {
        // Every received image lands in the same hour folder, 2023/11/03/10. Only the tests that
        // build folders on disk use other folders.
        const std::string path = Image(user, "2023/11/03/10", reading);
        m_host->m_history.AddImage(user, path);
        return path;
    }
    const CTunnelCell& Cell(int i) const { return m_page->Cell(i); }
    // Only the file name is compared, because the full path carries the temp dir.
    std::string Shown(int i) const { return GetFileNameWithExt(Cell(i).m_sImagePath); }
    QAction* Button(int command) const
    {
        // The toolbar's actions are found by their object names, "cmd" followed by the command
        // number.
        return pdtest::Find<QAction>(m_page->ToolBar(), QStringLiteral("cmd%1").arg(command));
    }
    // Name applies the same token rule as Image without writing a file, so the expected names can
    // be built for readings that only exist on disk.
    static std::string Name(const std::string& user, int reading)
    {
        char token[32];
        std::snprintf(token, sizeof token, "%020d", 1000 + reading);
        return user + "_" + token + ".jpg";
    }

    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CTunnelViewPage> m_page;
};

TEST_F(TunnelHistoryTest, PausingStepsEveryCellToTheFirstCellsReading)
{
    AddUsers({"cam1", "cam2", "cam10"});
    for (int reading : {1, 2, 3})
        Received("cam1", reading);
    for (int reading : {1, 3})
        Received("cam2", reading);
    // Live, the stepping commands are dropped.
    for (int command : {kPrevious, kNext, kSlideshowForward, kSlideshowBackward}) {
        EXPECT_FALSE(m_page->IsCommandEnabled(command)) << command;
        EXPECT_FALSE(Button(command)->isEnabled()) << command;
    }
    EXPECT_TRUE(Button(kCreateHistory)->isEnabled());
    m_page->OnCommand(kPrevious);
    // While live, a cell's history count reads -1, so the dropped Previous built no history.
    EXPECT_EQ(Cell(0).m_history.GetCount(), -1);

    // kLiveMode toggles the page. From live it pauses and builds each cell's history from the
    // host's received images.
    m_page->OnCommand(kLiveMode);
    Settle();
    EXPECT_EQ(m_page->StatusText(), " PAUSED");
    EXPECT_TRUE(Button(kLiveMode)->isChecked());
    // Pausing starts at the newest reading, 3 of 3.
    EXPECT_EQ(Shown(0), Name("cam1", 3));
    EXPECT_TRUE(m_page->ItemText(0).contains("History: 3/3")) << m_page->ItemText(0).toStdString();
    EXPECT_TRUE(Button(kPrevious)->isEnabled());
    EXPECT_FALSE(Button(kNext)->isEnabled());
    EXPECT_EQ(Cell(2).m_sFileName, "Waiting...") << "an account without images keeps what it showed";

    // cam2 never saw reading 2: it shows nothing and keeps its total.
    m_page->OnCommand(kPrevious);
    Settle();
    EXPECT_EQ(Shown(0), Name("cam1", 2));
    // The first cell steps to its reading 2. cam2 has no image with that token, so its path is
    // empty.
    EXPECT_EQ(Cell(1).m_sImagePath, "");
    EXPECT_TRUE(m_page->ItemText(1).contains("History: 0/2")) << m_page->ItemText(1).toStdString();
    m_page->OnCommand(kPrevious);
    Settle();
    EXPECT_EQ(Shown(0), Name("cam1", 1));
    EXPECT_EQ(Shown(1), Name("cam2", 1));
    // Back at reading 1, cam2 finds its own first image, at position 1 of its 2.
    EXPECT_TRUE(m_page->ItemText(1).contains("History: 1/2"));
    EXPECT_FALSE(Button(kPrevious)->isEnabled());
    m_page->OnCommand(kPrevious);  // the oldest: dropped
    EXPECT_EQ(Shown(0), Name("cam1", 1));

    // Unsynchronised, cam2 steps by its own position.
    m_page->SetSynchronized(false);
    // Unsynchronised, each cell steps from its own position. cam1 goes from reading 1 to 2, while
    // cam2 goes from its first image to its second, reading 3, not to cam1's reading.
    m_page->OnCommand(kNext);
    Settle();
    EXPECT_EQ(Shown(0), Name("cam1", 2));
    EXPECT_EQ(Shown(1), Name("cam2", 3));

    // Toggling again goes back to live, unchecks the button and drops the histories.
    m_page->OnCommand(kLiveMode);
    EXPECT_EQ(m_page->StatusText(), " LIVEMODE");
    EXPECT_FALSE(Button(kLiveMode)->isChecked());
    EXPECT_EQ(Cell(0).m_history.GetCount(), -1);
}

TEST_F(TunnelHistoryTest, SlideshowsStopAtEitherEndOrWhenHidden)
{
    AddUsers({"cam1"});
    for (int reading : {1, 2, 3, 4})
        Received("cam1", reading);
    m_page->OnCommand(kLiveMode);
    // Paused at the newest of four readings, the backward slideshow starts from reading 4.
    m_page->OnCommand(kSlideshowBackward);
    EXPECT_TRUE(m_page->IsSlideshowRunning(false));
    EXPECT_TRUE(Button(kSlideshowBackward)->isChecked());
    for (int expected : {3, 2}) {
        // Each tick is driven by hand and steps back one reading: 4 to 3, then 3 to 2. The
        // slideshow keeps running while older readings remain.
        m_page->OnSlideshowTick(false);
        EXPECT_EQ(Shown(0), Name("cam1", expected));
        EXPECT_TRUE(m_page->IsSlideshowRunning(false));
    }
    m_page->OnSlideshowTick(false);
    EXPECT_EQ(Shown(0), Name("cam1", 1));
    EXPECT_FALSE(m_page->IsSlideshowRunning(false)) << "stops on reaching the oldest";

    // Starting one stops the other; the forward one runs on its timer up to the newest.
    m_page->OnCommand(kSlideshowBackward);
    EXPECT_FALSE(m_page->IsSlideshowRunning(false)) << "the oldest disables it";
    // With a period of 1, the forward slideshow's own timer steps 1 to 4 while ProcessUntil pumps
    // events, until it stops at the newest.
    m_page->SetSlideshowPeriod(1);
    m_page->OnCommand(kSlideshowForward);
    EXPECT_TRUE(m_page->IsSlideshowRunning(true));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !m_page->IsSlideshowRunning(true); }));
    EXPECT_EQ(Shown(0), Name("cam1", 4));
    Settle();

    // Two Previous go from 4 to 2. The forward slideshow starts there, and the page is then
    // hidden.
    m_page->OnCommand(kPrevious);
    m_page->OnCommand(kPrevious);
    m_page->OnCommand(kSlideshowForward);
    m_page->hide();
    // The tick still advances one step, from 2 to 3, and then stops the slideshow because the page
    // is hidden.
    m_page->OnSlideshowTick(true);
    EXPECT_EQ(Shown(0), Name("cam1", 3));
    EXPECT_FALSE(m_page->IsSlideshowRunning(true)) << "a hidden page stops it";
}

TEST_F(TunnelHistoryTest, GoToImageByPositionAndByToken)
{
    AddUsers({"cam1", "cam2"});
    for (int reading : {1, 2, 3, 4, 5})
        Received("cam1", reading);
    // cam2 has only readings 3 and 5. That lets a position that exists for cam1 find nothing for
    // cam2.
    const std::string cam2Reading3 = Received("cam2", 3);
    Received("cam2", 5);

    // Live, a token moves nothing.
    m_page->GoToImage(GetTimestampToken(cam2Reading3));
    // While live, GoToImage builds no history.
    EXPECT_EQ(Cell(0).m_history.GetCount(), -1);

    m_page->OnCommand(kLiveMode);
    // The Go to Image dialog is answered by typing position 2 into its line edit "ctl1066" and
    // accepting.
    pdtest::AnswerNextModal([](QWidget* modal) {
        pdtest::Find<QLineEdit>(modal, "ctl1066")->setText("2");
        static_cast<QDialog*>(modal)->accept();
    });
    m_page->OnCommand(kGoToImage);
    // Position 2 moves the first cell to cam1's reading 2. cam2 has no image with that token, so
    // it shows nothing.
    EXPECT_EQ(Shown(0), Name("cam1", 2));
    EXPECT_EQ(Cell(1).m_sImagePath, "");

    // The token of another camera's image moves every cell to that reading.
    m_page->GoToImage(GetTimestampToken(cam2Reading3));
    EXPECT_EQ(Shown(0), Name("cam1", 3));
    EXPECT_EQ(Shown(1), Name("cam2", 3));
    EXPECT_EQ(Cell(0).m_nHistoryPosition, 3);
    Settle();
}

TEST_F(TunnelHistoryTest, FilesLoadedIntoACellPauseThePage)
{
    AddUsers({"cam1", "cam2"});
    const std::string a = Image("cam2", "2023/11/03/10", 1), b = Image("cam2", "2023/11/03/10", 2);
    // An account that no cell shows is ignored, and the page stays live.
    m_page->LoadFilesIntoUserCell({a, b}, "nobody");
    EXPECT_FALSE(m_page->IsPaused());
    m_page->LoadFilesIntoUserCell({a, b}, "cam2");
    EXPECT_TRUE(m_page->IsPaused());
    EXPECT_EQ(m_page->StatusText(), " PAUSED");
    // The cell shows b, the last file passed. Its list holds b before a, and the position, 2 of 2,
    // points at b.
    EXPECT_EQ(Cell(1).m_sImagePath, b);
    EXPECT_EQ(Cell(1).m_history.List(), (std::vector<std::string> {b, a}));
    EXPECT_EQ(Cell(1).m_nHistoryPosition, 2);
    Settle();

    // The found readings of cam1 bring each camera's own image of them.
    const std::string found = Image("cam1", "2023/11/03/10", 7);
    Image("cam2", "2023/11/03/11", 7);
    m_page->LoadImagesAtTime({found});
    EXPECT_EQ(Shown(0), Name("cam1", 7));
    EXPECT_EQ(Shown(1), Name("cam2", 7));
    Settle();
}

TEST_F(TunnelHistoryTest, OfflineHistoryFromDatedFolders)
{
    QString seen;
    // The answer is armed before the call that opens the box. The box's text lands in seen.
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->StartOfflineHistory();
    EXPECT_EQ(seen, "There are no users on the Tunnel View page!");
    // cam2 sits in cell 1 while cell 0 stays empty, which brings the second box. No offline
    // history starts and the page stays live.
    m_page->SetClickedCell(1);
    m_page->AddUserToCell("cam2");
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->OnCommand(kCreateHistory);
    EXPECT_EQ(seen, "Please add a user on the first position.");
    EXPECT_FALSE(m_page->IsPaused());

    m_page->SetClickedCell(0);
    m_page->AddUserToCell("cam1");
    // Made out of order, so that listing order can't pass for sorting.
    for (const char* folder : {"2023/11/03/11", "2023/11/02/08", "2023/11/03/10"})
        Image("cam1", folder, 1);
    Image("cam1", "2023/11/03/11", 2);
    Image("cam2", "2023/11/03/11", 2);
    m_page->OnCommand(kCreateHistory);
    Settle();
    EXPECT_TRUE(m_page->IsPaused());
    EXPECT_EQ(m_page->StatusText(), " OFFLINE HISTORY: Scanned Folder of User \"cam1\".");
    QComboBox* days = m_page->OfflineFolderChooser();
    QComboBox* hours = m_page->OfflineSubfolderChooser();
    // The days are listed in date order, with 2023/11/02 first, and the newest day is chosen. Its
    // hours 10 and 11 fill the second box, and the newest hour is chosen.
    ASSERT_EQ(days->count(), 2);
    EXPECT_EQ(days->itemText(0), "2023/11/02");
    EXPECT_EQ(days->currentText(), "2023/11/03");
    ASSERT_EQ(hours->count(), 2);
    EXPECT_EQ(hours->itemText(0), "10");
    EXPECT_EQ(hours->currentText(), "11");
    // Hour 11 gives cam1 two images and shows the newest, reading 2. cam2 shows its own reading 2
    // from the same hour.
    EXPECT_EQ(Cell(0).m_history.GetCount(), 2);
    EXPECT_EQ(Shown(0), Name("cam1", 2));
    EXPECT_EQ(Shown(1), Name("cam2", 2));

    // Another hour: cam2 has nothing there.
    hours->setCurrentIndex(0);
    m_page->LoadOfflineHistory();
    Settle();
    EXPECT_EQ(Shown(0), Name("cam1", 1));
    EXPECT_EQ(Cell(1).m_sImagePath, "");
    EXPECT_EQ(Cell(1).m_nHistoryTotal, 0);

    // An account that no longer exists: its box, and the cell keeps its image.
    hours->setCurrentIndex(1);
    m_page->LoadOfflineHistory();
    Settle();
    std::vector<CUser> accounts;
    m_host->m_users.GetUserList(accounts);
    // This removes the second account of the host's list, which the box below names as cam2.
    accounts.erase(accounts.begin() + 1);
    m_host->m_users.SetUserList(accounts);
    pdtest::PressInNextMessageBox("OK", &seen);
    // Switching back to hour 10 makes the load look for cam2 and report it missing. cam2's cell
    // keeps the reading 2 it got from hour 11.
    hours->setCurrentIndex(0);
    m_page->LoadOfflineHistory();
    Settle();
    EXPECT_EQ(seen, "User account \"cam2\" doesn't exist!");
    EXPECT_EQ(Shown(1), Name("cam2", 2));
}

TEST_F(TunnelHistoryTest, FoldersWithoutADayOrDeviceGiveTheRulesBox)
{
    AddUsers({"cam1"});
    // Neither folder has the dated layout: one is four levels of non-date names, the other a
    // single name. The build is refused with the rules box, and both choosers stay empty.
    for (const char* folder : {"x/y/z/w", "LIVE"})
        fs::create_directories(m_sDir + "/homes/cam1/" + folder);
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->OnCommand(kCreateHistory);
    EXPECT_TRUE(seen.startsWith("Cannot build history from \"")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("\"USERNAME/YYYY/MM/DD/HH\""));
    EXPECT_EQ(m_page->OfflineFolderChooser()->count(), 0);
    EXPECT_EQ(m_page->OfflineSubfolderChooser()->count(), 0);
}

}  // namespace
