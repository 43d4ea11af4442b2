// The Preview page with a fake main window: live ring, loaded folders with the progress dialog,
// cancelling, the hand-over to the Image View and the clamped settings.

#include "ViewerTestHost.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

using namespace preview;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

class PreviewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir, m_sDir + "/homes");
        MakePage();
    }
    void MakePage()
    {
        // The old page is destroyed before its replacement is built, so MakePage can be called
        // again after the settings change.
        m_page.reset();
        m_page = std::make_unique<CPreviewPage>(*m_host);
        m_page->InitDialog();
        m_page->resize(800, 600);
        m_page->show();
        m_page->FillUserList(m_host->m_users);
        auto* users = pdtest::Find<QComboBox>(m_page.get(), "ctl1031");
        // Selecting cam1 and emitting activated by hand runs the page's account handler, as a user
        // choice would.
        users->setCurrentIndex(users->findText("cam1"));
        emit users->activated(users->currentIndex());
    }
    void TearDown() override
    {
        m_page.reset();
        fs::remove_all(m_sDir);
    }
    std::string Image(const std::string& relative, QRgb colour = qRgb(90, 90, 90))
    {
        const std::string path = m_sDir + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    void Receive(const std::string& path, const std::string& user = "cam1")
    {
        CImageFile file;
        file.ReadFileInfo(path);
        file.m_sUser = user;
        m_page->OnImageFile(file);
    }
    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CPreviewPage> m_page;
};

TEST_F(PreviewPageTest, LiveRingOverwritesTheOldest)
{
    // The ring holds 10 entries. I10 and I11 overwrite slots 0 and 1 and I2 stays in slot 2, so
    // the oldest entry is replaced first.
    ASSERT_EQ(m_page->MaxCount(), 10);
    for (int i = 0; i < 12; ++i)
        Receive(Image("live/I" + std::to_string(i) + ".jpg"));
    // Files for an account other than the selected one are ignored.
    Receive(Image("live/other.jpg"), "cam2");  // another account: nothing
    const auto paths = m_page->Paths();
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(GetFileNameWithExt(paths[0]), "I10.jpg");
    EXPECT_EQ(GetFileNameWithExt(paths[1]), "I11.jpg");
    EXPECT_EQ(GetFileNameWithExt(paths[2]), "I2.jpg");
    EXPECT_TRUE(m_page->List()->item(1)->text().startsWith("I11.jpg\nTime: "));
    // The actions are found by the object name "cmd" plus their id, and each must carry an icon.
    for (const char* command : {"cmd32806", "cmd40152"}) {
        auto* action = pdtest::Find<QAction>(m_page.get(), command);
        ASSERT_NE(action, nullptr) << command;
        EXPECT_FALSE(action->icon().isNull()) << command;
    }
}

TEST_F(PreviewPageTest, LateXmlRedrawsTheNewestThumbnail)
{
    const std::string image = Image("x/T.bmp", qRgb(128, 128, 128));
    Receive(image);
    const QImage before = m_page->Thumbnail(0);
    // U.xml does not share the stem of T.bmp, so it does not pair with the image.
    basetest::WriteFileBytes(m_sDir + "/x/U.xml", "<camera name=\"c\" device=\"d\"><image><CodeDMx>5 5 60 5 60 40 5 40</CodeDMx></image></camera>");
    Receive(m_sDir + "/x/U.xml");  // another name: nothing changes
    EXPECT_EQ(m_page->Thumbnail(0), before);
    // Renamed to T.xml it pairs with the newest image, and the thumbnail is redrawn differently.
    fs::rename(m_sDir + "/x/U.xml", m_sDir + "/x/T.xml");
    Receive(m_sDir + "/x/T.xml");
    EXPECT_NE(m_page->Thumbnail(0), before);
}

TEST_F(PreviewPageTest, FolderLoadsWithProgressAndHandsOver)
{
    for (int i = 0; i < 30; ++i)
        Image("folder/F" + QString::number(i).rightJustified(2, '0').toStdString() + ".jpg");
    CFolderDialog::s_answer = [this](QString& folder) {
        folder = QString::fromStdString(m_sDir + "/folder");
        return 1;
    };
    int shown = 0;
    // The hook counts how often the progress dialog is visible when shown; exactly once is
    // expected.
    m_page->m_onProgressShown = [&](CThumbnailProgressDlg& dialog) { shown += dialog.isVisible(); };
    m_page->OnCommand(kLoadFolder);
    CFolderDialog::s_answer = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_page->ControlText(kModeText), " USERLOADED");
    ASSERT_EQ(m_page->List()->count(), 30);
    EXPECT_EQ(m_page->List()->item(29)->text(), "F29.jpg");
    EXPECT_FALSE(m_page->Thumbnail(29).isNull());

    // Double-clicking item 4 posts kShowInImageView to the host and records F04.jpg as the chosen
    // path.
    emit m_page->List()->itemDoubleClicked(m_page->List()->item(4));
    EXPECT_EQ(m_host->m_posted, std::vector<int> {kShowInImageView});
    EXPECT_EQ(GetFileNameWithExt(m_page->ChosenPath()), "F04.jpg");
}

TEST_F(PreviewPageTest, CancelKeepsWhatWasDrawn)
{
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
        files.push_back(Image("many/M" + std::to_string(i) + ".bmp"));
    m_page->m_askImageFiles = [&] {
        QStringList list;
        for (const auto& f : files)
            list << QString::fromStdString(f);
        return list;
    };
    // Cancel is pressed while the thread stands before thumbnail 5: it draws that one and stops.
    std::promise<void> atFive;
    // Two handshakes are set up. The loading thread signals reaching index 5 and waits for the
    // press; the dialog hook waits for that signal, rejects the dialog, then releases the thread.
    // The 60-second waits keep a stuck run from blocking forever.
    std::shared_future<void> reached = atFive.get_future().share();
    std::promise<void> cancelled;
    std::shared_future<void> pressed = cancelled.get_future().share();
    m_page->m_beforeThumbnail = [&atFive, pressed](int index) {
        if (index == 5) {
            atFive.set_value();
            pressed.wait_for(std::chrono::seconds(60));
        }
    };
    m_page->m_onProgressShown = [&](CThumbnailProgressDlg& dialog) {
        reached.wait_for(std::chrono::seconds(60));
        dialog.reject();
        cancelled.set_value();
    };
    m_page->OnCommand(kLoadImages);
    const int drawn = m_page->List()->count();
    // Thumbnails 0 to 5 are drawn, six in all, and each one is complete.
    EXPECT_EQ(drawn, 6);
    for (int i = 0; i < drawn; ++i)
        EXPECT_FALSE(m_page->Thumbnail(i).isNull()) << i;
    // All 40 chosen paths are kept even though only six were drawn.
    EXPECT_EQ(m_page->Paths().size(), 40u);
}

TEST_F(PreviewPageTest, OfflineHourAndClampedSettings)
{
    Image("homes/cam1/2023/11/04/09/a.jpg");
    Image("homes/cam1/2023/11/04/09/b.jpg");
    m_page->OnCommand(kCreateHistory);
    EXPECT_EQ(m_page->ControlText(kModeText), " OFFLINE HISTORY");
    EXPECT_EQ(m_page->List()->count(), 2);

    {
        QSettings s(QString::fromStdString(m_sDir + "/settings.ini"), QSettings::IniFormat);
        s.setValue("PictureDropSettings/PreviewMaxCount", 100000);
        s.setValue("PictureDropSettings/PreviewThumbnailSize", 99999999);
    }
    m_host->m_settings.Read();
    // A fresh page reads the oversized values clamped to 100 entries and a size of 300.
    MakePage();
    EXPECT_EQ(m_page->MaxCount(), 100);
    EXPECT_EQ(m_page->ThumbnailSize(), 300);
}

}  // namespace
