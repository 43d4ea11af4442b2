// The Tunnel View with a fake main window and its real drawing thread: the cells and their
// commands, live updates, the controller's panes, Copy Images and the tunnel projects.

#include "ViewerTestHost.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/TunnelProject.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/SelectUserDlg.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tunnelview;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

// The hour folder below each account's home, used by both Image and Xml.
constexpr const char* kHour = "/2026/12/13/14/";
// The degree sign is written as UTF-8 bytes so it matches the caption text after the rotation
// number.
const char* const kDegree = "\xC2\xB0";

// Besides the page, each test gets the code and parcel info pages. The page is handed these as its
// panes and fills them from the controller's XML.
class TunnelViewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir, m_sDir + "/homes");
        m_code = std::make_unique<CCodeInfoPage>(&m_host->m_settings, [] { return 1; });
        m_parcel = std::make_unique<CParcelInfoPage>(&m_host->m_settings);
        m_code->InitRows();
        m_parcel->InitRows();
        MakePage();
    }
    void TearDown() override
    {
        m_page.reset();
        // The folder dialog's answer is a static hook. Clearing it keeps a lambda that captured a
        // test's locals from outliving that test.
        CFolderDialog::s_answer = nullptr;
        fs::remove_all(m_sDir);
    }
    void MakePage()
    {
        // The old page is destroyed before the new one is built, so only one page exists at a
        // time. A rebuild then reads the host's settings afresh, including a changed current
        // project.
        m_page.reset();
        m_page = std::make_unique<CTunnelViewPage>(*m_host);
        m_page->SetInfoPanes(m_code.get(), m_parcel.get());
        m_page->InitDialog(m_sDir + "/Projects");
        m_page->resize(1000, 700);
        m_page->show();
        m_page->UpdateUserList(m_host->m_users);
        Settle();
    }
    void Settle() { ASSERT_TRUE(pdtest::ProcessUntil([&] { return m_page->DrawingsUnderWay() == 0; })); }
    void AddUser(int cell, const std::string& name)
    {
        m_page->SetClickedCell(cell);
        m_page->AddUserToCell(name);
    }
    // An image of the account in its dated hour folder: the left half red, the right half blue.
    std::string Image(const std::string& user, const std::string& token)
    {
        const std::string path = m_sDir + "/homes/" + user + kHour + user + "_" + token + ".jpg";
        fs::create_directories(fs::path(path).parent_path());
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG", 100));
        return path;
    }
    std::string Xml(const std::string& user, const std::string& token, const std::string& text)
    {
        const std::string path = m_sDir + "/homes/" + user + kHour + user + "_" + token + ".xml";
        fs::create_directories(fs::path(path).parent_path());
        basetest::WriteFileBytes(path, text);
        return path;
    }
    // The file's info is read from disk and its account is set to the cell's user. The page then
    // receives it as a live arrival.
    void Receive(const std::string& path, const std::string& user)
    {
        CImageFile file;
        file.ReadFileInfo(path);
        file.m_sUser = user;
        m_page->OnImageFile(file);
    }
    // Answers the layout dialog with the button of that text.
    static void AnswerLayout(const QString& text)
    {
        pdtest::AnswerNextModal([text](QWidget* modal) {
            for (QRadioButton* button : modal->findChildren<QRadioButton*>())
                if (button->text() == text)
                    button->click();
            static_cast<QDialog*>(modal)->accept();
        });
    }
    // Answers the name dialog; then the message box that may follow, whose text lands in seen.
    static void AnswerName(const QString& name, QString* seen = nullptr)
    {
        // The message box is armed inside the name dialog's handler, so it catches a box opened
        // after the accept and not one before it.
        pdtest::AnswerNextModal([name, seen](QWidget* modal) {
            if (seen)
                pdtest::PressInNextMessageBox("OK", seen);
            static_cast<CEnterNameDialog*>(modal)->Entry()->setText(name);
            static_cast<QDialog*>(modal)->accept();
        });
    }
    // The click point is the centre of the grid item's visual rect, in viewport coordinates.
    QPoint CellCentre(int item) const { return m_page->Grid()->visualItemRect(m_page->Grid()->item(item)).center(); }
    std::string Project(const std::string& name) const { return m_sDir + "/Projects/" + name + ".tvp"; }

    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CCodeInfoPage> m_code;
    std::unique_ptr<CParcelInfoPage> m_parcel;
    std::unique_ptr<CTunnelViewPage> m_page;
};

// Only exact pure green pixels are counted, so the red/blue test image and its JPEG noise count as
// none.
int GreenPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
    return n;
}

TEST_F(TunnelViewPageTest, CellsTakeEachAccountOnceAndIgnoreClicksOutside)
{
    // A new page starts with six cells and is live. The grid fits the 1000-wide page without a
    // horizontal scroll bar.
    ASSERT_EQ(m_page->CellCount(), 6);
    EXPECT_EQ(m_page->StatusText(), " LIVEMODE");
    EXPECT_FALSE(m_page->Grid()->horizontalScrollBar()->isVisible());
    AddUser(0, "cam1");
    EXPECT_EQ(m_page->ItemText(0).toStdString(), std::string("User: cam1  -  Rotation: 0") + kDegree + "\nFile: Waiting...");
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    // "CAM1" is refused as already in use, so account names compare without regard to case. Cell 1
    // stays empty.
    AddUser(1, "CAM1");
    EXPECT_EQ(seen, "CAM1 already in use!");
    EXPECT_EQ(m_page->Cell(1).m_bEmpty, 1);

    // Outside every cell, and on a cell still waiting for its image, a double click opens nothing.
    bool opened = false;
    // watch queues a zero-delay timer that closes any modal widget it finds and flags it.
    // processEvents runs the timer after the double click.
    const auto watch = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
    };
    const QSize viewport = m_page->Grid()->viewport()->size();
    // One point is near the viewport's top right, outside every cell. The other is cell 0, which
    // has an account but no image yet.
    for (const QPoint at : {QPoint(viewport.width() - 5, 5), CellCentre(0)}) {
        watch();
        m_page->OnGridDoubleClick(at);
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened) << at.x() << "," << at.y();
    }
    // On an empty cell it adds the account chosen in Select User.
    pdtest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = static_cast<CSelectUserDlg*>(modal);
        // The Select User dialog is answered by selecting the row whose text is exactly "cam2".
        dialog->List()->setCurrentRow(dialog->List()->row(dialog->List()->findItems("cam2", Qt::MatchExactly).front()));
        dialog->accept();
    });
    m_page->OnGridDoubleClick(CellCentre(2));
    EXPECT_EQ(m_page->Cell(2).m_sUser, "cam2");
}

// A double click anywhere in a cell's place hands its image on, also below its caption, whose lines
// (and with them the item's height) change with every image; the grid's margin is no cell.
TEST_F(TunnelViewPageTest, ADoubleClickAnywhereInACellShowsItsImage)
{
    AddUser(4, "cam1");
    Receive(Image("cam1", "20231103100000000001"), "cam1");
    Settle();
    // The item rect covers only the picture and caption. The grid size is the whole place the cell
    // takes.
    const QRect item = m_page->Grid()->visualItemRect(m_page->Grid()->item(4));
    const QSize place = m_page->Grid()->gridSize();
    ASSERT_LT(item.height(), place.height()) << "the caption leaves room below it";
    struct Click {
        const char* where;
        QPoint at;
        bool shows;
    };
    // left is the left edge of the cell's place: the item's centre minus half the place's width.
    const int left = item.center().x() - place.width() / 2;
    const Click clicks[] = {
        {"picture", item.center(), true},
        {"below the caption", QPoint(item.center().x(), item.top() + place.height() - 2), true},
        {"left of the picture", QPoint(left + 1, item.center().y()), true},
        {"right margin of the grid", QPoint(m_page->Grid()->viewport()->width() - 3, item.center().y()), false},
    };
    for (const Click& c : clicks) {
        // The posted list is cleared before each click. Exactly one kShowHandOver afterwards means
        // that click handed the image on.
        m_host->m_posted.clear();
        m_page->OnGridDoubleClick(c.at);
        const bool shown = std::count(m_host->m_posted.begin(), m_host->m_posted.end(), int(kShowHandOver)) == 1;
        EXPECT_EQ(shown, c.shows) << c.where;
    }
    Settle();
}

TEST_F(TunnelViewPageTest, LayoutKeepsTheFirstCellsAndOnlyTheFirstCellResetsTheHistories)
{
    AddUser(0, "cam1");
    AddUser(1, "cam2");
    AddUser(2, "cam10");
    // 2 x 1 keeps only the first two cells with their accounts, so cam10 in cell 2 is dropped.
    AnswerLayout("2 x 1");
    ASSERT_TRUE(m_page->SetLayout(false));
    Settle();
    ASSERT_EQ(m_page->CellCount(), 2);
    EXPECT_EQ(m_page->Cell(0).m_sUser, "cam1");
    EXPECT_EQ(m_page->Cell(1).m_sUser, "cam2");
    EXPECT_EQ(m_page->Grid()->count(), 2);
    EXPECT_TRUE(m_page->ItemText(1).startsWith("User: cam2  -  Rotation: 0"));
    // The slash binds before the ampersand. So (1000 - 60 - 120) / 2 = 410, and & 0xFFFC clears
    // the two low bits, giving 408, a multiple of 4.
    EXPECT_EQ(m_page->Geometry().width, (1000 - 60 - 120) / 2 & 0xFFFC);
    EXPECT_EQ(m_host->m_posted.back(), kApplyInfoPanes);

    // The offline day chooser, "ctl1027", is filled by hand before each removal to show whether
    // that removal resets the histories.
    auto* offline = pdtest::Find<QComboBox>(m_page.get(), "ctl1027");
    const auto fillOffline = [&] {
        offline->addItem("2026-12-13");
        offline->setEnabled(true);
    };
    struct Case {
        int cell;
        bool resets;
    };
    // Removing cell 1's account leaves the chooser filled and enabled. Removing cell 0's account
    // clears and disables it.
    for (const Case c : {Case {1, false}, Case {0, true}}) {
        fillOffline();
        m_page->SetClickedCell(c.cell);
        pdtest::PressInNextMessageBox("Yes");
        m_page->OnCommand(kRemoveUser);
        EXPECT_EQ(m_page->Cell(c.cell).m_bEmpty, 1);
        EXPECT_EQ(offline->count() == 0, c.resets) << c.cell;
        EXPECT_EQ(!offline->isEnabled(), c.resets) << c.cell;
        offline->clear();
    }
    Settle();
    // Once every account is gone, the first cell's caption asks for one.
    EXPECT_EQ(m_page->ItemText(0), "Right click to add user");
}

TEST_F(TunnelViewPageTest, AnXmlAfterItsImageRedrawsTheCellWithItsOverlayOnlyWhileShown)
{
    AddUser(0, "cam1");
    const std::string token = "20261213140000000001";
    Receive(Image("cam1", token), "cam1");
    Settle();
    EXPECT_EQ(m_page->Cell(0).m_sFileName, "cam1_" + token + ".jpg");
    EXPECT_EQ(GreenPixels(m_page->CellPicture(0)), 0);
    // The four CodeDMx points frame a box inside the 200x100 image, which the overlay draws in
    // green over the cell picture.
    const std::string xml = Xml("cam1", token, "<camera name=\"c\" device=\"d\"><image><CodeDMx>20 20 180 20 180 80 20 80"
                                               "</CodeDMx></image></camera>");
    // While the page is hidden, the XML arrives and starts no drawing.
    m_page->hide();
    Receive(xml, "cam1");
    EXPECT_EQ(m_page->DrawingsUnderWay(), 0) << "a hidden page draws nothing";
    m_page->show();
    // Shown again, the same XML is redrawn over the image. The caption keeps the image's file
    // name, not the XML's.
    Receive(xml, "cam1");
    Settle();
    EXPECT_GT(GreenPixels(m_page->CellPicture(0)), 40);
    EXPECT_TRUE(m_page->ItemText(0).endsWith(QString::fromStdString("File: cam1_" + token + ".jpg")));
}

TEST_F(TunnelViewPageTest, TenDrawingsUnderWayDropAReceivedImage)
{
    AddUser(0, "cam1");
    Settle();
    // Drawing requests fill the drawing thread up to kMaxDrawingsUnderWay, so the image received
    // next is not taken.
    for (int i = 0; i < kMaxDrawingsUnderWay; ++i)
        m_page->RequestCellDrawing(0);
    const std::string image = Image("cam1", "20261213140000000002");
    Receive(image, "cam1");
    EXPECT_TRUE(m_page->Cell(0).m_sImagePath.empty());
    Settle();
    // After Settle, the same image is taken.
    Receive(image, "cam1");
    EXPECT_EQ(m_page->Cell(0).m_sImagePath, image);
    Settle();
}

// Two images of a cell arrive while the first is still being drawn: the first one's drawing comes back
// late and is dropped, so the cell never shows a picture under another file's caption.
TEST_F(TunnelViewPageTest, ALateDrawingOfACellsOlderImageIsDropped)
{
    AddUser(0, "cam1");
    Settle();
    const std::string first = Image("cam1", "20261213140000000001");
    // The second image is 50x150 and green, a size unlike the first's 200x100. The cell's final
    // size then shows which drawing was kept.
    const std::string second = m_sDir + "/homes/cam1" + kHour + "cam1_20261213140000000002.jpg";
    QImage tall(50, 150, QImage::Format_RGB32);
    tall.fill(Qt::green);
    ASSERT_TRUE(tall.save(QString::fromStdString(second), "JPEG"));
    // The dropped count is read before the two arrivals, so only the drop they cause is counted.
    const int dropped = m_page->DrawingsDropped();
    Receive(first, "cam1");
    Receive(second, "cam1");
    Settle();
    EXPECT_EQ(m_page->DrawingsDropped(), dropped + 1);
    // The cell holds the second image's 50x150 size and caption, so the first image's late drawing
    // did not overwrite them.
    EXPECT_EQ(m_page->Cell(0).m_nImageWidth, 50);
    EXPECT_EQ(m_page->Cell(0).m_nImageHeight, 150);
    EXPECT_NE(m_page->ItemText(0).toStdString().find("cam1_20261213140000000002.jpg"), std::string::npos);
}

TEST_F(TunnelViewPageTest, RotationTurnsTheCellPicture)
{
    AddUser(0, "cam1");
    Receive(Image("cam1", "20261213140000000003"), "cam1");
    m_page->SetClickedCell(0);
    // One turn of kRotate90 on the clicked cell turns it 90 degrees, as its caption shows.
    m_page->OnCommand(kRotate90);
    Settle();
    EXPECT_TRUE(m_page->ItemText(0).contains(QString::fromUtf8("Rotation: 90\xC2\xB0")));
    const std::string png = m_sDir + "/cell.png";
    ASSERT_TRUE(m_page->CellPicture(0).save(QString::fromStdString(png)));
    // Turned clockwise, the red left half of the picture lies above its blue right half.
    const basetest::ProcessResult r = basetest::RunPython(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
def colour(p):
    r, g, b = p
    return "red" if r > 200 and b < 60 else "blue" if b > 200 and r < 60 else "other"
print(colour(im.getpixel((w // 2, h // 2 - 50))), colour(im.getpixel((w // 2, h // 2 + 50))), w, h)
)", {png});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "red blue " + std::to_string(m_page->Geometry().width) + " " +
                            std::to_string(m_page->Geometry().height) + "\n");
}

TEST_F(TunnelViewPageTest, ControllerPanesFollowTheFirstCellsReading)
{
    // The controller XML holds one parcel with one symbol, so each pane shows one row for it.
    const std::string controllerXml =
        "<camera name=\"ctrl\" device=\"Controller\"><image><trayindex>7</trayindex>"
        "<parcel pos=\"10 10 90 10 90 60 10 60\"><dimension length=\"800\" width=\"500\" height=\"300\" unit=\"MM\"/>"
        "<symbol type=\"DataMatrix\" pos=\"20 20 40 20 40 40 20 40\" index=\"0\"><result length=\"4\" coding=\"ASCII\" "
        "status=\"OK\">ABCD</result></symbol></parcel></image></camera>";
    const std::string first = "20261213140000000004", second = "20261213140000000005";
    // Only the controller account cam10 gets XMLs. The panes fill from cam10's XML with the same
    // token as the image cam1 receives.
    Xml("cam10", first, controllerXml);
    // Too large to be read: the file is found, but its data can't be shown.
    fs::resize_file(Xml("cam10", second, ""), 17 << 20);
    AddUser(0, "cam1");
    // The chooser is set to cam10 and its activated signal is emitted as a user's choice would.
    // The check box then turns the controller on.
    m_page->ControllerChooser()->setCurrentIndex(m_page->ControllerChooser()->findText("cam10"));
    emit m_page->ControllerChooser()->activated(m_page->ControllerChooser()->currentIndex());
    m_page->ControllerCheck()->click();
    ASSERT_TRUE(m_page->IsControllerOn());
    EXPECT_EQ(m_page->ControllerAccount(), "cam10");
    EXPECT_EQ(m_host->m_posted.back(), kApplyInfoPanes);

    const std::string image = Image("cam1", first);
    Receive(image, "cam1");
    EXPECT_EQ(m_code->List()->topLevelItemCount(), 1);
    EXPECT_EQ(m_parcel->List()->topLevelItemCount(), 1);
    Receive(Image("cam1", second), "cam1");
    EXPECT_EQ(m_code->List()->topLevelItemCount(), 1) << "an unreadable XML keeps the panes";
    Receive(Image("cam1", "20261213140000000006"), "cam1");
    EXPECT_EQ(m_code->List()->topLevelItemCount(), 0) << "no XML of that reading clears them";

    // Copy Images names each copy after its account and counts what it copied.
    Receive(image, "cam1");
    Xml("cam1", first, "<camera/>");
    Settle();
    const std::string destination = m_sDir + "/copies";
    fs::create_directories(destination);
    // The folder dialog's hook fills in the destination and returns 1 in place of the dialog.
    CFolderDialog::s_answer = [&](QString& folder) {
        folder = QString::fromStdString(destination);
        return 1;
    };
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->CopyImages();
    // One image is copied, along with two XML files: cam1's own and the controller cam10's of that
    // reading.
    EXPECT_EQ(seen.toStdString(), "Copied 1 images and 2 XML files to\n" + destination + "/.");
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(destination))
        copies.push_back(entry.path().filename().string());
    std::sort(copies.begin(), copies.end());
    // Each copy keeps its file name and adds "_" and its account before the extension.
    EXPECT_EQ(copies, (std::vector<std::string> {"cam10_" + first + "_cam10.xml", "cam1_" + first + "_cam1.jpg",
                                                  "cam1_" + first + "_cam1.xml"}));

    // Without the account the panes are cleared; with camera type 0 there is no controller.
    Receive(image, "cam1");
    ASSERT_EQ(m_code->List()->topLevelItemCount(), 1);
    std::vector<CUser> accounts;
    m_host->m_users.GetUserList(accounts);
    // Removing cam10 from the accounts makes the next reading find no controller, which clears the
    // panes.
    accounts.erase(std::remove_if(accounts.begin(), accounts.end(), [](const CUser& u) { return u.m_sName == "cam10"; }),
                   accounts.end());
    m_host->m_users.SetUserList(accounts);
    Receive(image, "cam1");
    EXPECT_EQ(m_code->List()->topLevelItemCount(), 0);
    // With camera type 0, hiding and showing the page turns the controller off and disables its
    // check box.
    m_host->m_nType = 0;
    m_page->hide();
    m_page->show();
    EXPECT_FALSE(m_page->IsControllerOn());
    EXPECT_FALSE(m_page->ControllerCheck()->isEnabled());
    Settle();
}

TEST_F(TunnelViewPageTest, ProjectChooserCommands)
{
    // With no project yet, filling the list creates Default.tvp and selects it.
    m_page->FillProjectList();
    ASSERT_TRUE(basetest::PathExists(Project("Default")));
    EXPECT_EQ(m_page->ProjectChooser()->count(), 1);
    EXPECT_EQ(m_page->ProjectChooser()->currentText(), "Default");

    struct Refused {
        const char* name;
        const char* text;
    };
    // "default" clashes with Default regardless of case. "../x" and ".hidden" are refused as
    // tunnel names, and no file is written outside the projects folder.
    const Refused refused[] = {{"default", "This name is already in use, please choose another one!"},
                               {"../x", "This name can't be the name of a tunnel."},
                               {".hidden", "This name can't be the name of a tunnel."}};
    for (const Refused& r : refused) {
        QString seen;
        AnswerName(r.name, &seen);
        m_page->NewTunnel();
        EXPECT_EQ(seen, r.text) << r.name;
    }
    EXPECT_FALSE(basetest::PathExists(m_sDir + "/x.tvp"));
    EXPECT_EQ(m_page->ProjectChooser()->count(), 1);

    AddUser(0, "cam1");
    // The name holds a dot, which later loads must not take for an extension. The new tunnel gets
    // a 3 x 1 layout.
    AnswerName("Line 2.5");
    AnswerLayout("3 x 1");
    m_page->NewTunnel();
    EXPECT_EQ(m_page->CurrentProjectPath(), Project("Line 2.5"));
    EXPECT_EQ(m_page->ProjectChooser()->currentText(), "Line 2.5");
    EXPECT_EQ(m_page->CellCount(), 3);
    // The new tunnel's cells start empty, while the tunnel left behind, Default, was saved with
    // cam1.
    EXPECT_EQ(m_page->Cell(0).m_bEmpty, 1) << "a new tunnel starts empty";
    EXPECT_NE(basetest::ReadFileBytes(Project("Default")).find("Name=cam1"), std::string::npos) << "the former one was saved";
    ASSERT_TRUE(m_page->LoadProject("Default")) << "by name, not by its dot";
    EXPECT_EQ(m_page->Cell(0).m_sUser, "cam1");
    ASSERT_TRUE(m_page->LoadProject("Line 2.5"));
    EXPECT_EQ(m_host->m_sStatus, "Loaded Tunnel from Line 2.5.tvp");

    // An export moves the current path outside; Delete still removes only the chooser's project.
    const std::string outside = m_sDir + "/outside";
    fs::create_directories(outside);
    // The export hook gives a path without extension, and ".tvp" is appended.
    m_page->m_askExportFile = [&] { return QString::fromStdString(outside + "/exported"); };
    m_page->OnCommand(kExportTunnel);
    EXPECT_EQ(m_page->CurrentProjectPath(), outside + "/exported.tvp");
    EXPECT_EQ(m_page->ProjectChooser()->currentText(), "Line 2.5");
    pdtest::PressInNextMessageBox("Yes");
    m_page->OnCommand(kDeleteTunnel);
    EXPECT_TRUE(basetest::PathExists(outside + "/exported.tvp"));
    EXPECT_FALSE(basetest::PathExists(Project("Line 2.5")));
    EXPECT_EQ(m_page->CurrentProjectPath(), Project("Default"));
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    // With only Default left, Delete refuses.
    m_page->OnCommand(kDeleteTunnel);
    EXPECT_EQ(seen, "You cannot delete the last tunnel.");

    // Importing a title that is taken asks first; No changes nothing.
    basetest::WriteFileBytes(outside + "/Default.tvp", "[TunnelViewProject]\r\nLayout=1\r\n");
    m_page->m_askImportFile = [&] { return QString::fromStdString(outside + "/Default.tvp"); };
    pdtest::PressInNextMessageBox("No", &seen);
    m_page->OnCommand(kImportTunnel);
    EXPECT_EQ(seen, "A tunnel named Default exists. Replace it?");
    EXPECT_EQ(m_page->Layout(), 0);
    pdtest::PressInNextMessageBox("Yes");
    m_page->OnCommand(kImportTunnel);
    // Yes loads the imported layout and writes it over the projects folder's Default.tvp.
    EXPECT_EQ(m_page->Layout(), 1);
    EXPECT_NE(basetest::ReadFileBytes(Project("Default")).find("Layout=1"), std::string::npos);
    Settle();
}

TEST_F(TunnelViewPageTest, LoadingTakesTheFileOrKeepsTheGridAndTheCurrentProjectSurvivesARestart)
{
    AddUser(0, "cam1");
    // A file whose section is not TunnelViewProject fails to load. The current project, the six
    // cells and cam1 all stay.
    basetest::WriteFileBytes(m_sDir + "/bad.tvp", "[Other]\r\nLayout=1\r\n");
    EXPECT_FALSE(m_page->LoadProject(m_sDir + "/bad.tvp"));
    EXPECT_EQ(m_host->m_sStatus, "Couldn't load Tunnel from bad.tvp");
    EXPECT_EQ(m_page->CurrentProjectPath(), Project("Default"));
    EXPECT_EQ(m_page->CellCount(), 6);
    EXPECT_EQ(m_page->Cell(0).m_sUser, "cam1");

    // Unknown accounts start the wizard once each, an account without a name with an empty preset.
    basetest::WriteFileBytes(m_sDir + "/odd.tvp", "[TunnelViewProject]\r\nLayout=7\r\nController=gone\r\n"
                                                 "[1]\r\nIsEmpty=0\r\n[2]\r\nName=gone\r\nIsEmpty=0\r\nRotation=2\r\n");
    // Every wizard call is recorded. "gone" is asked once though the controller and a cell share
    // it, and "" is asked for the nameless cell. The answer cam2 replaces both.
    m_host->m_sWizardAnswer = "cam2";
    ASSERT_TRUE(m_page->LoadProject(m_sDir + "/odd.tvp"));
    EXPECT_EQ(m_host->m_wizard, (std::vector<std::string> {"gone", ""}));
    EXPECT_EQ(m_page->Layout(), 7);
    EXPECT_EQ(m_page->CellCount(), 6) << "an unknown layout keeps the count";
    EXPECT_EQ(m_page->ControllerAccount(), "cam2");
    EXPECT_EQ(m_page->Cell(1).m_sUser, "cam2");
    EXPECT_EQ(m_page->Cell(1).m_nRotation, 2);
    // The rotation number is taken while its text field, absent from the file, stays empty.
    EXPECT_EQ(m_page->Cell(1).m_sRotation, "") << "the text is read as it stands";
    Settle();
    // Wizards left without an account leave the names as the file has them.
    m_host->m_wizard.clear();
    m_host->m_sWizardAnswer.clear();
    ASSERT_TRUE(m_page->LoadProject(m_sDir + "/odd.tvp"));
    EXPECT_EQ(m_host->m_wizard, (std::vector<std::string>{"gone", ""}));
    EXPECT_EQ(m_page->ControllerAccount(), "gone");
    EXPECT_TRUE(m_page->IsControllerOn());
    EXPECT_EQ(m_page->Cell(0).m_sUser, "");
    EXPECT_EQ(m_page->Cell(1).m_sUser, "gone");
    EXPECT_EQ(m_page->Cell(1).m_bEmpty, 0);
    Settle();

    struct Case {
        const char* what;
        std::string stored;
        bool kept;
    };
    // A capitalised extension and a non-project extension, both in the projects folder.
    basetest::WriteFileBytes(m_sDir + "/Projects/X.TVP", "[TunnelViewProject]\r\n");
    basetest::WriteFileBytes(m_sDir + "/Projects/Setup.ini", "[TunnelViewProject]\r\n");
    const Case cases[] = {{"capital extension", m_sDir + "/Projects/X.TVP", true},
                          {"missing file", Project("Missing"), false},
                          {"not a project extension", m_sDir + "/Projects/Setup.ini", false}};
    // Each case stores a current project in the settings and rebuilds the page. Only an existing
    // file with the project extension, in either case, is kept; the others fall back to Default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host->m_settings.m_sCurrentProject = c.stored;
        MakePage();
        EXPECT_EQ(m_page->CurrentProjectPath(), c.kept ? c.stored : Project("Default"));
    }
    // Close writes the page's settings, and reading them from the file's path shows they reached
    // disk.
    m_page->SetSynchronized(false);
    m_page->Close();
    CProgramSettings stored(m_host->m_settings.GetPath());
    stored.Read();
    EXPECT_EQ(stored.m_sCurrentProject, Project("Default"));
    EXPECT_EQ(stored.m_bSynchronized, 0);
}

}  // namespace

// Every way of leaving a tunnel writes its changes back first: a choice, New, Import, and Delete of
// the chooser's project while the tunnel shown was exported elsewhere.
TEST_F(TunnelViewPageTest, LeavingATunnelKeepsItsChanges)
{
    m_page->FillProjectList();
    const std::string outside = m_sDir + "/outside";
    fs::create_directories(outside);
    basetest::WriteFileBytes(outside + "/Other.tvp", "[TunnelViewProject]\r\nLayout=1\r\n");
    m_page->m_askImportFile = [&] { return QString::fromStdString(outside + "/Other.tvp"); };
    m_page->m_askExportFile = [&] { return QString::fromStdString(outside + "/Exported.tvp"); };
    // Each way of leaving first changes the layout to 4 x 1 and puts cam2 in cell 3. keptIn is the
    // file those changes must reach.
    struct Leave {
        const char* how;
        std::function<void()> run;
        std::string keptIn;
    };
    const Leave leaves[] = {
        {"New Tunnel",
         [&] {
             AnswerName("Line 1");
             AnswerLayout("2 x 1");
             m_page->NewTunnel();
         },
         Project("Default")},
        {"Import Tunnel", [&] { m_page->OnCommand(kImportTunnel); }, Project("Line 1")},
        {"Delete Tunnel after an export",
         [&] {
             pdtest::PressInNextMessageBox("Yes");
             m_page->OnCommand(kDeleteTunnel);  // Other, the chooser's, goes
         },
         outside + "/Exported.tvp"},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        // Only the last case exports first, which moves the current path outside while the chooser
        // keeps Other.
        if (leave.keptIn == outside + "/Exported.tvp")
            m_page->OnCommand(kExportTunnel);
        AnswerLayout("4 x 1");
        m_page->OnCommand(kSetLayout);
        AddUser(3, "cam2");
        leave.run();
        const std::string kept = basetest::ReadFileBytes(leave.keptIn);
        // 4 x 1 is stored as Layout=3. Cell sections count from 1, so cell 3 is section [4].
        EXPECT_NE(kept.find("Layout=3"), std::string::npos) << kept;
        EXPECT_NE(kept.find("[4]\r\nName=cam2\r\nIsEmpty=0"), std::string::npos) << kept;
        Settle();
    }
    EXPECT_FALSE(basetest::PathExists(Project("Other")));
}

// A damaged project: the cells read whole are taken, the status and the trace name the line, the
// page's own saves leave the file as it is, and only the user's Save Tunnel replaces it, keeping the
// damaged bytes beside it.
TEST_F(TunnelViewPageTest, DamagedProjectIsShownAndOnlySaveTunnelReplacesIt)
{
    m_page->FillProjectList();
    // A sound project with two cells, cam1 and cam2. The damage cases are built from these bytes
    // around section [2] and cam2.
    const std::string sound = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                              "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=\r\n\r\n"
                              "[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\nDescription=\r\n\r\n";
    const std::string path = Project("Line");
    for (const auto& c : basetest::DamagedIniCases(sound, "[2]", "cam2")) {
        SCOPED_TRACE(c.name);
        basetest::WriteFileBytes(path, c.bytes);
        // Errors are cleared for each case, so the trace checked belongs to that case's load.
        m_host->m_errors.clear();
        ASSERT_TRUE(m_page->LoadProject(path));
        EXPECT_TRUE(m_host->m_sStatus.startsWith("Loaded Tunnel from Line.tvp, which is damaged at line "))
            << m_host->m_sStatus.toStdString();
        ASSERT_FALSE(m_host->m_errors.empty());
        EXPECT_EQ(m_host->m_errors.front().rfind(path + " is damaged at line ", 0), 0u) << m_host->m_errors.front();
        EXPECT_EQ(m_page->Cell(0).m_sUser, "cam1");
        // cam1's cell is read whole, while the damaged cam2 cell is loaded empty.
        EXPECT_EQ(m_page->Cell(1).m_bEmpty, 1) << "the damaged cell is empty";
        Settle();
        // A save with an empty argument leaves the damaged file byte for byte as it was.
        m_page->SaveProject({});  // as leaving the tunnel does
        EXPECT_EQ(m_host->m_sStatus, "Line.tvp is damaged and is left as it is: Save Tunnel replaces it");
        EXPECT_EQ(basetest::ReadFileBytes(path), c.bytes);
    }

    // Save Tunnel replaces the first damage case's file. The damaged bytes go to ".damaged" beside
    // it, and the rewritten file is no longer reported damaged.
    const auto cut = basetest::DamagedIniCases(sound, "[2]", "cam2").front();
    basetest::WriteFileBytes(path, cut.bytes);
    ASSERT_TRUE(m_page->LoadProject(path));
    Settle();
    m_page->OnCommand(kSaveTunnel);
    EXPECT_EQ(m_host->m_sStatus, "Saved Tunnel to Line.tvp");
    EXPECT_EQ(basetest::ReadFileBytes(path + ".damaged"), cut.bytes);
    EXPECT_NE(tunnel::ProjectFileState(path), tunnel::FileState::kDamaged);
}

// A project with lines a person wrote: the load names them (status, trace, the notice above the grid),
// and leaving the tunnel writes its changes, the person's bytes kept as <file>.edited.
TEST_F(TunnelViewPageTest, HandEditedProjectIsNamedAndLeavingItWritesTheChanges)
{
    m_page->FillProjectList();
    const std::string sound = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                              "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                              "[2]\r\nName=\r\nIsEmpty=1\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n";
    const std::string path = Project("Line");
    // Each case says, in leftAsItIs, whether its edit is named on load. That one flag drives the
    // status, the notice, the warning and the ".edited" copy below.
    for (const auto& c : basetest::EditedIniCases(sound, "[1]", "Name=cam1")) {
        SCOPED_TRACE(c.name);
        basetest::WriteFileBytes(path, c.bytes);
        // Any ".edited" copy from the previous case is removed, so the check after the save sees
        // only this case's copy.
        fs::remove(path + ".edited");
        m_host->m_warnings.clear();
        ASSERT_TRUE(m_page->LoadProject(path));
        EXPECT_EQ(m_host->m_sStatus.contains("which holds lines PictureDrop does not write at line "), c.leftAsItIs)
            << m_host->m_sStatus.toStdString();
        const QLabel* notice = m_page->DamageNotice();
        EXPECT_EQ(notice->isVisible(), c.leftAsItIs);
        if (c.leftAsItIs) {
            EXPECT_TRUE(notice->text().contains(QString::fromStdString(path + ".edited")))
                << notice->text().toStdString();
        }
        ASSERT_EQ(m_host->m_warnings.empty(), !c.leftAsItIs);
        if (c.leftAsItIs) {
            EXPECT_EQ(m_host->m_warnings.front().rfind(path + ", line ", 0), 0u) << m_host->m_warnings.front();
        }
        EXPECT_TRUE(m_host->m_errors.empty());
        Settle();

        // Rotating cell 0 gives the tunnel a change to write. One 90-degree turn is stored as
        // Rotation=1.
        m_page->SetClickedCell(0);
        m_page->OnCommand(kRotate90);
        m_page->SaveProject({});  // as leaving the tunnel does
        EXPECT_TRUE(m_host->m_sStatus.startsWith("Saved Tunnel to Line.tvp")) << m_host->m_sStatus.toStdString();
        EXPECT_NE(basetest::ReadFileBytes(path).find("[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=1\r\n"),
                  std::string::npos);
        // The ".edited" copy exists only for cases named on load, and it holds the person's bytes.
        // After the save the notice is hidden.
        EXPECT_EQ(basetest::PathExists(path + ".edited"), c.leftAsItIs);
        if (c.leftAsItIs) {
            EXPECT_EQ(basetest::ReadFileBytes(path + ".edited"), c.bytes);
        }
        EXPECT_FALSE(m_page->DamageNotice()->isVisible());
        Settle();
    }
}

// A cell whose account doesn't exist is drawn as a cell without one, not as waiting for an image,
// until the account is created.
TEST_F(TunnelViewPageTest, ACellWhoseAccountIsMissingShowsNoAccount)
{
    // The project has three cells: cell 0 empty, cell 1 with the unknown account "gone", and cell
    // 2 with cam1.
    basetest::WriteFileBytes(Project("Gone"),
                             "[TunnelViewProject]\r\nLayout=2\r\n\r\n"
                             "[1]\r\nName=\r\nIsEmpty=1\r\n\r\n"
                             "[2]\r\nName=gone\r\nIsEmpty=0\r\n\r\n"
                             "[3]\r\nName=cam1\r\nIsEmpty=0\r\n\r\n");
    ASSERT_TRUE(m_page->LoadProject("Gone", false));
    Settle();
    // Cell 0 shows how a cell without an account is drawn, and cam1's cell shows how a cell
    // waiting for an image is drawn. The two pictures must differ.
    const QImage withoutAccount = m_page->CellPicture(0), waiting = m_page->CellPicture(2);
    ASSERT_FALSE(withoutAccount.isNull());
    ASSERT_NE(withoutAccount, waiting);
    // The cell with the missing account is drawn as if it had none.
    EXPECT_EQ(m_page->CellPicture(1), withoutAccount);
    EXPECT_EQ(m_page->Cell(1).m_sUser, "gone") << "the project's name stays";

    std::vector<CUser> accounts;
    m_host->m_users.GetUserList(accounts);
    // Once an account named "gone" exists and the page is told of it, that cell is drawn as
    // waiting.
    accounts.emplace_back().m_sName = "gone";
    m_host->m_users.SetUserList(accounts);
    m_page->UpdateUserList(m_host->m_users);
    Settle();
    EXPECT_EQ(m_page->CellPicture(1), waiting);
}
