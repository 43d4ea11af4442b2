// The Image View's other sources and file commands on real widgets, files and folders.

#include "ViewerTestHost.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/gui/GoToImageDlg.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace imageview;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder, which is both the host's base and, under "homes", the
// account root. The page is shown at a fixed 800 x 600, which the canvas-height and
// visible-rectangle checks rely on. "cam1" is selected in the user list, and the user-loaded test
// expects that account to come back when it returns to live mode.
class ImageViewSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir, m_sDir + "/homes");
        m_page = std::make_unique<CImageViewPage>(*m_host);
        m_page->InitDialog();
        m_page->resize(800, 600);
        m_page->show();
        m_page->FillUserList(m_host->m_users, "cam1");
    }
    void TearDown() override
    {
        // The page is released before its folder is removed, the reverse of the order SetUp built
        // them in.
        m_page.reset();
        fs::remove_all(m_sDir);
    }
    std::string Image(const std::string& relative, int w = 64, int h = 48)
    {
        // Image writes a uniform grey (fill 90) w x h picture and creates any missing parent
        // folders. QImage::save picks the format from the file name's suffix, so the extension
        // given decides the file type. It returns the full path, which later assertions compare
        // against.
        const std::string path = m_sDir + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        QImage image(w, h, QImage::Format_Grayscale8);
        image.fill(90);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    void Xml(const std::string& relative)
    {
        // The XML is only there to pair with an image of the same stem; the save test compares
        // copies of it byte for byte.
        basetest::WriteFileBytes(m_sDir + "/" + relative, "<camera name=\"c\" device=\"d\"><image><trayindex>3</trayindex></image></camera>");
    }
    // Controls carry the object name "ctl" followed by their id, so Combo(kOfflineDay) looks up
    // "ctl" plus that number.
    QComboBox* Combo(int id) { return pdtest::Find<QComboBox>(m_page.get(), QStringLiteral("ctl%1").arg(id)); }
    // The deletions of stored files (the temporary copies go the same way).
    std::vector<std::string> Deleted() const
    {
        // A path is kept when it starts with the test folder (rfind at position 0 is a prefix
        // test), in the order the host recorded it; for example m_sDir + "/d/T_2.jpg" is kept and
        // a path elsewhere is dropped.
        std::vector<std::string> stored;
        for (const std::string& path : m_host->m_deleted)
            if (path.rfind(m_sDir, 0) == 0)
                stored.push_back(path);
        return stored;
    }
    // Only the file name and extension are compared, so checks do not depend on the temporary
    // folder's path.
    std::string Shown() const { return GetFileNameWithExt(m_page->ImagePath()); }

    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CImageViewPage> m_page;
};

TEST_F(ImageViewSourcesTest, OfflineHistoryTakesTheLastDayAndHour)
{
    // Two layouts are built: dated year/month/day/hour folders (two days, with hours 08 and 09 on
    // the 4th) and one device folder CAM1/0815/IMG/GRAY.
    for (const char* file : {"homes/cam1/2023/11/04/09/b.jpg", "homes/cam1/2023/11/04/09/a.jpg",
                             "homes/cam1/2023/11/03/08/z.jpg", "homes/cam1/2023/11/04/08/y.jpg",
                             "homes/cam1/CAM1/0815/IMG/GRAY/g.bmp"})
        Image(file);
    m_page->OnCommand(kCreateHistory);
    EXPECT_TRUE(m_page->IsPaused());
    EXPECT_EQ(m_page->ControlText(kModeText), " OFFLINE HISTORY");
    QComboBox* day = Combo(kOfflineDay);
    QComboBox* hour = Combo(kOfflineHour);
    // The three day entries are the two dated days plus the device folder, and the device folder
    // is current after building, with GRAY as its hour and its only image shown.
    ASSERT_EQ(day->count(), 3);
    EXPECT_EQ(day->currentText(), "CAM1/0815/IMG");
    EXPECT_EQ(hour->currentText(), "GRAY");
    EXPECT_EQ(Shown(), "g.bmp");

    day->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the
    // signal is emitted by hand to run the page's handler.
    emit day->activated(1);
    EXPECT_EQ(day->currentText(), "2023/11/04");
    // Day 2023/11/04 holds hours 08 and 09; the last one, 09, is chosen, and of its a.jpg and
    // b.jpg the last listed is shown.
    EXPECT_EQ(hour->count(), 2);
    EXPECT_EQ(hour->currentText(), "09");
    EXPECT_EQ(Shown(), "b.jpg");  // the last listed is the newest
    EXPECT_EQ(m_page->HistoryPaths().size(), 2u);
    // Stepping back from b.jpg lands on a.jpg, the other entry of the two-entry history.
    m_page->OnCommand(kPrevious);
    EXPECT_EQ(Shown(), "a.jpg");
}

TEST_F(ImageViewSourcesTest, OfflineHistoryWithoutLayoutShowsTheBox)
{
    // misc/a.jpg fits neither folder layout, so no history can be built.
    Image("homes/cam1/misc/a.jpg");
    QString seen;
    // The box is modal and would block OnCommand, so the answer is armed before the command and
    // the box's text is captured into seen.
    pdtest::PressInNextMessageBox(QStringLiteral("OK"), &seen);
    m_page->OnCommand(kCreateHistory);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("Cannot build history from \"") + QString::fromStdString(m_sDir)));
    EXPECT_TRUE(seen.endsWith("- \"USERNAME/DEVICE/SERIAL/IMG/[BIN|GRAY|LIVE]\""));
    EXPECT_FALSE(m_page->HasImage());
    EXPECT_EQ(Combo(kOfflineHour)->count(), 0);
}

TEST_F(ImageViewSourcesTest, LoadFolderAndFilesBecomeUserLoadedHistories)
{
    Image("pick/a.jpg");
    Image("pick/b.bmp");
    Image("pick/c.tif");
    // The static hook answers the folder dialog with the "pick" folder and 1. It is cleared right
    // after, so it cannot answer later commands.
    CFolderDialog::s_answer = [this](QString& folder) {
        folder = QString::fromStdString(m_sDir + "/pick");
        return 1;
    };
    m_page->OnCommand(32807);
    CFolderDialog::s_answer = nullptr;
    // The host remembers the chosen folder with a trailing slash added.
    EXPECT_EQ(m_host->m_sPath, m_sDir + "/pick/");
    EXPECT_EQ(m_page->ControlText(kModeText), " USERLOADED");
    EXPECT_EQ(Shown(), "c.tif");  // the last listed is the newest
    EXPECT_EQ(m_page->HistoryPaths().size(), 3u);
    // A user-loaded history has no account selected.
    EXPECT_TRUE(m_page->SelectedUser().empty());

    // ".jpeg" is offered by the dialog but dropped, as every extension but the three.
    const std::string jpeg = Image("pick/d.jpeg");
    // The file-dialog hook offers c.tif and d.jpeg; only c.tif becomes the new history.
    m_page->m_askImageFiles = [&] {
        return QStringList {QString::fromStdString(m_sDir + "/pick/c.tif"), QString::fromStdString(jpeg)};
    };
    m_page->OnCommand(40204);
    EXPECT_EQ(m_page->HistoryPaths(), std::vector<std::string> {m_sDir + "/pick/c.tif"});
    EXPECT_EQ(Shown(), "c.tif");

    // Back to live with the remembered account.
    m_page->OnCommand(kLiveMode);
    EXPECT_EQ(m_page->SelectedUser(), "cam1");
    EXPECT_EQ(m_page->ControlText(kModeText), " LIVEMODE");
}

TEST_F(ImageViewSourcesTest, ImageListsAndGoToImage)
{
    std::vector<std::string> list;
    for (const char* name : {"l/1.jpg", "l/2.jpg", "l/3.jpg", "l/4.jpg", "l/5.jpg"})
        list.push_back(Image(name));
    // The index is zero-based: 1 selects 2.jpg. The account chosen in SetUp stays selected.
    m_page->ShowImageList(list, 1);
    EXPECT_EQ(Shown(), "2.jpg");
    EXPECT_EQ(m_page->SelectedUser(), "cam1");
    m_page->ShowImageList(list, 99);  // clamped to the last entry
    EXPECT_EQ(Shown(), "5.jpg");

    // The refusal names the history's range: five entries here.
    struct {
        const char* typed;
        bool accepted;
        const char* shown;
    } const cases[] = {{"0", false, "5.jpg"},
                       {"10001", false, "5.jpg"},
                       {"2", true, "2.jpg"},
                       {"6", false, "2.jpg"},
                       {"5", true, "5.jpg"}};
    for (const auto& c : cases) {
        bool refused = false;
        QString said;
        // The callback runs when the modal opens. The refusal box appears inside accept(), so it
        // is armed first. A refused entry leaves the dialog visible, which is how refusal is
        // detected, and reject() then closes it so OnCommand can return.
        pdtest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CGoToImageDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("ctl1066")->setText(c.typed);
            if (!c.accepted)
                pdtest::PressInNextMessageBox(QStringLiteral("OK"), &said);
            dialog->accept();
            refused = dialog->isVisible();
            if (refused)
                dialog->reject();
        });
        m_page->OnCommand(kGoToImage);
        EXPECT_EQ(refused, !c.accepted) << c.typed;
        EXPECT_EQ(said, c.accepted ? "" : "Please enter an integer between 1 and 5.") << c.typed;
        EXPECT_EQ(Shown(), c.shown) << c.typed;
    }
}

TEST_F(ImageViewSourcesTest, DeleteKeepsSharedXmlAndStepsToTheNewerEntry)
{
    const std::string t = Image("d/T.jpg"), t2 = Image("d/T_2.jpg"), u = Image("d/U.jpg");
    Xml("d/T.xml");
    Xml("d/U.xml");
    // Index 1 shows T_2.jpg, which shares the T stem with T.jpg and T.xml.
    m_page->ShowImageList({t, t2, u}, 1);
    ASSERT_EQ(Shown(), "T_2.jpg");
    m_page->DeleteImage(true);
    EXPECT_EQ(Deleted(), std::vector<std::string> {t2});  // T.jpg still needs T.xml
    m_page->ShowImageList({t}, 0);
    // With T.jpg gone, no image needs T.xml any more, so the last recorded deletion is the XML.
    m_page->DeleteImage(true);
    EXPECT_EQ(Deleted().back(), m_sDir + "/d/T.xml");
    EXPECT_FALSE(m_page->HasImage());  // the only entry: the logo

    // The oldest entry deleted: the one newer shows.
    const std::string a = Image("e/a.jpg"), b = Image("e/b.jpg");
    m_page->ShowImageList({a, b}, 0);
    // This command asks for confirmation; "Yes" is armed beforehand. a.jpg is removed from disk
    // and the entry after it, b.jpg, shows.
    pdtest::PressInNextMessageBox(QStringLiteral("Yes"));
    m_page->OnCommand(124);
    EXPECT_EQ(Shown(), "b.jpg");
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(ImageViewSourcesTest, SaveCopiesImageAndXmlWhilePaused)
{
    const std::string image = Image("s/T.jpg");
    Xml("s/T.xml");
    fs::create_directories(m_sDir + "/out");
    // The save-path hook replaces the file dialog; it receives the proposed name and returns the
    // target.
    m_page->m_askSavePath = [this](const QString&) { return QString::fromStdString(m_sDir + "/out/saved.jpg"); };
    m_page->ShowImageList({image}, 0);
    m_page->OnCommand(40205);
    EXPECT_EQ(basetest::ReadFileBytes(m_sDir + "/out/saved.jpg"), basetest::ReadFileBytes(image));
    // The XML takes the image's new name, so that the two pair again; a variant keeps its rule.
    EXPECT_EQ(basetest::ReadFileBytes(m_sDir + "/out/saved.xml"), basetest::ReadFileBytes(m_sDir + "/s/T.xml"));
    EXPECT_FALSE(fs::exists(m_sDir + "/out/T.xml"));
    std::string paired;
    EXPECT_TRUE(FindXmlFile(m_sDir + "/out/saved.jpg", paired));
    // V_2.jpg is a variant that pairs with V.xml. Saving it as W_2.jpg writes W.xml, which
    // FindXmlFile then pairs with W_2.jpg.
    const std::string variant = Image("s/V_2.jpg");
    Xml("s/V.xml");
    m_page->m_askSavePath = [this](const QString&) { return QString::fromStdString(m_sDir + "/out/W_2.jpg"); };
    m_page->ShowImageList({variant}, 0);
    m_page->OnCommand(40205);
    EXPECT_EQ(basetest::ReadFileBytes(m_sDir + "/out/W.xml"), basetest::ReadFileBytes(m_sDir + "/s/V.xml"));
    EXPECT_TRUE(FindXmlFile(m_sDir + "/out/W_2.jpg", paired));
    EXPECT_EQ(paired, m_sDir + "/out/W.xml");

    // Live, the image is copied from the file itself and no XML goes with it.
    m_page->OnCommand(kLiveMode);
    const std::string live = Image("s/L.jpg");
    Xml("s/L.xml");
    CImageFile file;
    file.ReadFileInfo(live);
    file.m_sUser = "cam1";
    m_page->OnImageFile(file);
    // OnImageFile hands the file on through a queued call, which sendPostedEvents delivers; the
    // test then waits for decoding to finish before checking what is shown.
    QCoreApplication::sendPostedEvents(m_page.get(), QEvent::MetaCall);
    ASSERT_TRUE(pdtest::ProcessUntil([this] { return !m_page->IsDecoding(); }));
    ASSERT_FALSE(m_page->IsPaused());
    ASSERT_EQ(Shown(), "L.jpg");
    m_page->m_askSavePath = [this](const QString&) { return QString::fromStdString(m_sDir + "/out/live.jpg"); };
    m_page->OnCommand(40205);
    EXPECT_EQ(basetest::ReadFileBytes(m_sDir + "/out/live.jpg"), basetest::ReadFileBytes(live));
    EXPECT_FALSE(fs::exists(m_sDir + "/out/L.xml"));

    // A ".tiff" file ends the command without a dialog.
    const std::string tiff = Image("s/x.tiff");
    int asked = 0;
    // The counter shows that the hook, and so the dialog, is never reached for ".tiff".
    m_page->m_askSavePath = [&](const QString&) { ++asked; return QString(); };
    m_page->ShowImageList({tiff}, 0);
    m_page->OnCommand(40205);
    EXPECT_EQ(asked, 0);
}

TEST_F(ImageViewSourcesTest, ScreenshotAndFullScreen)
{
    // The 2000 x 100 image is wider than the 800-pixel page.
    const std::string image = Image("w/wide.jpg", 2000, 100);
    m_page->ShowImageList({image}, 0);
    // The screenshot is taken only after drawing has settled and the canvas holds a frame, so
    // there is something to capture.
    ASSERT_TRUE(pdtest::ProcessUntil([this] { return m_page->DrawsUnderWay() == 0 && !m_page->Canvas()->Frame().isNull(); }));
    const QString png = QString::fromStdString(m_sDir + "/shot.png");
    m_page->m_askSavePath = [&](const QString& proposed) {
        EXPECT_EQ(proposed, "Screenshot");
        return png;
    };
    m_page->OnCommand(40145);
    // The PNG is read back with PIL, outside Qt, and must have a non-zero width and height.
    const auto check = basetest::RunPython("from PIL import Image\nimport sys\nim = Image.open(sys.argv[1])\nprint(im.size[0] > 0 and im.size[1] > 0)", {png.toStdString()});
    EXPECT_NE(check.output.find("True"), std::string::npos) << check.output;
    // The visible part of the image starts at its left edge.
    EXPECT_EQ(m_page->VisibleImageRect().x(), 0);

    const int canvasHeight = m_page->Canvas()->height();
    // The command toggles full screen: the tool bar and control 1098 hide and the canvas grows.
    // Running it a second time restores the tool bar and the canvas's earlier height.
    m_page->OnCommand(40217);
    EXPECT_TRUE(m_page->IsFullScreen());
    EXPECT_FALSE(m_page->ToolBar()->isVisible());
    EXPECT_FALSE(pdtest::Find<QWidget>(m_page.get(), "ctl1098")->isVisible());
    EXPECT_GT(m_page->Canvas()->height(), canvasHeight);
    EXPECT_EQ(m_host->m_posted, std::vector<int> {kInfoPanes});  // the panes hide
    m_page->OnCommand(40217);
    EXPECT_TRUE(m_page->ToolBar()->isVisible());
    EXPECT_EQ(m_page->Canvas()->height(), canvasHeight);
}

TEST(ImagePropertiesDlgTest, FiveReadOnlyTextsEmptyAtFirst)
{
    CImagePropertiesDlg dialog;
    // Each of the five ids must name a read-only line edit that starts empty.
    for (int id : {10003, 1073, 1005, 1111, 1024}) {
        auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
        ASSERT_NE(text, nullptr) << id;
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->text().isEmpty());
    }
    // The dimension text lands in the field with id 1005.
    dialog.SetText(CImagePropertiesDlg::kDimension, QStringLiteral("640 x 480"));
    EXPECT_EQ(dialog.Text(1005), "640 x 480");
    EXPECT_EQ(dialog.windowTitle(), "Image Properties");
}

}  // namespace
