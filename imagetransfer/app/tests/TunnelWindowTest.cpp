// The Tunnel View in the whole window: three cameras and a controller upload a reading with curl;
// Ctrl+3 shows the three cells side by side, one turned by 180 degrees, with the controller's codes
// and parcel beside them; Settings redraws them, Enter hands a cell to the Image View; the project
// and the synchronised flag come back after a restart; Save keeps the project, Remove All empties it.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "imagetransfer/viewer/gui/VisualSettingsDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <QImage>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace pdapptest;

namespace {

// A reading of this hour: the Tunnel View files readings under the hour they were taken.
const std::string& Token()
{
    static const std::string token =
        QDateTime::currentDateTime().toString("yyyyMMddhhmmss").toStdString() + "000042";
    return token;
}

class TunnelWindowTest : public WindowFixture {
protected:
    void Upload(const std::string& account, const std::string& file)
    {
        std::string out;
        ASSERT_EQ(RunCommand("curl -sS -T " + file + " --user " + account + ":" + account + " ftp://127.0.0.1:" +
                                 std::to_string(Port()) + "/",
                             &out),
                  0)
            << out;
    }
    // A reading's picture of one colour, uploaded by the camera.
    void UploadReading(const std::string& camera, const std::string& token, QRgb colour)
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(colour);
        const std::string jpg = Folder(camera + "_" + token + ".jpg");
        ASSERT_TRUE(picture.save(QString::fromStdString(jpg), "JPEG", 100));
        Upload(camera, jpg);
    }

    // The window with three camera accounts and the controller's, the project "Demo" loaded (the
    // third camera turned by 180 degrees, the controller on) and the Tunnel View shown (Ctrl+3).
    void ShowDemoProject()
    {
        WriteConfiguration();
        ShowWithAccounts({"cam1", "cam2", "cam3", "ctrl"}, 1200, 900);
        tunnel = dlg->TunnelViewPage();
        ftptest::WriteFileBytes(tunnel->ProjectsFolder() + "Demo.tvp",
                                "[TunnelViewProject]\r\nLayout=2\r\nController=ctrl\r\n\r\n"
                                "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                                "[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                                "[3]\r\nName=cam3\r\nIsEmpty=0\r\nRotation=2\r\nDescription=180\xB0\r\n\r\n");
        ASSERT_TRUE(tunnel->LoadProject("Demo"));
        dlg->OnCommand(PageCommand(pdcmd::kTunnelView));  // Ctrl+3
        ASSERT_EQ(dlg->CurrentPage(), 103);
    }

    // The project shown, then the controller's reading (one code, one parcel) and each camera's
    // picture of it (red left half, blue right half), every cell drawn.
    void ShowDemoReading()
    {
        ShowDemoProject();
        if (HasFatalFailure())
            return;
        // The cells take their size from the laid-out grid; on a loaded machine the layout may come
        // after the first drawings, so the images arrive once the grid has the window's width and the
        // drawings of its empty cells are done: with ten drawings under way the page skips a received
        // image, as it does when the camera feed outruns the drawing thread.
        ASSERT_TRUE(pdtest::ProcessUntil(
            [&] { return tunnel->Grid()->width() > 1000 && tunnel->DrawingsUnderWay() == 0; }, 30000));

        const std::string xml = Folder("ctrl_" + Token() + ".xml");
        std::ofstream(xml) << "<camera name=\"ctrl\" device=\"Controller\"><image><trayindex>4</trayindex>"
                              "<parcel pos=\"0 0 199 0 199 99 0 99\"><dimension length=\"1\" width=\"2\" height=\"3\" unit=\"mm\"/>"
                              "<volume value=\"6\" unit=\"l\"/></parcel><symbol type=\"DMX\" pos=\"50 20 150 20 150 80 50 80\">"
                              "<result coding=\"HexAscii\">616263</result></symbol></image></camera>";
        Upload("ctrl", xml);
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        for (const std::string camera : {"cam1", "cam2", "cam3"}) {
            const std::string jpg = Folder(camera + "_" + Token() + ".jpg");
            ASSERT_TRUE(picture.save(QString::fromStdString(jpg), "JPEG", 100));
            Upload(camera, jpg);
        }
        CCodeInfoPage* codes = dlg->TunnelCodePane();
        ASSERT_TRUE(pdtest::ProcessUntil([&] {
            // Every cell has its reading and the grid shows the reading's picture.
            for (int i = 0; i < 3; ++i)
                if (tunnel->Cell(i).m_sImagePath.empty() || tunnel->CellPicture(i).isNull())
                    return false;
            return tunnel->DrawingsUnderWay() == 0 && codes->List()->topLevelItemCount() == 1;
        }, 30000));
    }

    // The program closed as the user closes it and started again on the same settings.
    void Restart()
    {
        dlg->CloseProgram(true);
        dlg.reset();
        app->StopServices();
        app.reset();
        Start();
        tunnel = dlg->TunnelViewPage();
    }

    // The path of the project the next start loads: the current one at the last close.
    std::string CurrentProjectAfterAFirstStart()
    {
        Start();
        AddAccount("cam1", "cam1");
        const std::string project = dlg->TunnelViewPage()->CurrentProjectPath();
        CloseWindow();
        return project;
    }

    // A right click on the cell, then the entry of its menu, as the user chooses them.
    void ChooseInCellMenu(int cell, const QString& entry)
    {
        QWidget* viewport = tunnel->Grid()->viewport();
        const QPoint at = tunnel->Grid()->visualItemRect(tunnel->Grid()->item(cell)).center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QString chosen;
        // The menu is up when its own loop runs: the answer comes from there.
        QTimer::singleShot(0, viewport, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == entry)
                    menu->setActiveAction(action);
            chosen = menu->activeAction() ? menu->activeAction()->text() : QString();
            QTest::keyClick(menu, chosen.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &request);
        EXPECT_EQ(chosen, entry);
    }

    CTunnelViewPage* tunnel = nullptr;
};

TEST_F(TunnelWindowTest, ThreeCamerasSideBySideWithTheControllersCodeAndParcel)
{
    ShowDemoReading();
    ASSERT_FALSE(HasFatalFailure());
    CCodeInfoPage* codes = dlg->TunnelCodePane();
    EXPECT_EQ(codes->List()->topLevelItem(0)->text(1), "abc");
    EXPECT_EQ(dlg->TunnelParcelPane()->List()->topLevelItemCount(), 1);

    CThumbnailListCtrl* grid = tunnel->Grid();
    ASSERT_TRUE(grid->isVisible());
    ASSERT_TRUE(codes->isVisible());
    EXPECT_FALSE(codes->size().isEmpty());
    EXPECT_TRUE(dlg->rect().contains(QRect(grid->mapTo(dlg.get(), QPoint(0, 0)), grid->size())));
    ASSERT_EQ(grid->count(), 3);
    // The page area follows the window: the grid takes the width of the window but for the page bar.
    EXPECT_GT(grid->width(), 1000);
    // The grab, judged by PIL: in each third of the grid the picture's red half lies left of its blue
    // half, except in the third cell, turned by 180 degrees.
    const std::string png = Folder("tunnel.png");
    ASSERT_TRUE(pdtest::GrabPng(grid, QString::fromStdString(png)));
    if (const char* keep = std::getenv("PD_KEEP_GRAB"))
        pdtest::GrabPng(dlg.get(), keep);
    const ftptest::ProcessResult r = ftptest::RunPython(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
step = int(sys.argv[2])
out = []
for cell in range(3):
    reds, blues = [], []
    for x in range(cell * step, min((cell + 1) * step, im.width)):
        for y in range(0, im.height, 3):
            r, g, b = im.getpixel((x, y))
            if r > 200 and g < 60 and b < 60:
                reds.append(x)
            elif b > 200 and r < 60 and g < 60:
                blues.append(x)
    if len(reds) < 500 or len(blues) < 500:
        out.append("none")
    else:
        out.append("upright" if sum(reds) / len(reds) < sum(blues) / len(blues) else "turned")
print(" ".join(out))
)", {png, std::to_string(tunnel->Geometry().spacingX)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "upright upright turned\n");
    EXPECT_TRUE(tunnel->ItemText(2).startsWith(QString::fromUtf8("User: cam3  -  Rotation: 180\xC2\xB0\nFile: cam3_")));
}

// The Settings dialog's OK redraws every cell with the settings read again.
TEST_F(TunnelWindowTest, SettingsOkRedrawsEveryCell)
{
    ShowDemoReading();
    ASSERT_FALSE(HasFatalFailure());
    const long drawn = tunnel->DrawingsDone();
    dlg->m_answerVisualSettings = [](CVisualSettingsDlg&) { return int(QDialog::Accepted); };
    dlg->OnCommand(pdcmd::kSettings);
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsDone() >= drawn + 3 && tunnel->DrawingsUnderWay() == 0; }));
}

// Enter on the grid hands the selected cell's image to the Image View.
TEST_F(TunnelWindowTest, EnterOnTheGridShowsTheSelectedCellsImage)
{
    ShowDemoReading();
    ASSERT_FALSE(HasFatalFailure());
    CThumbnailListCtrl* grid = tunnel->Grid();
    grid->setCurrentRow(1);
    grid->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &enter);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->CurrentPage() == 207 && dlg->ImageViewPage()->IsImageShown(); }));
    EXPECT_EQ(dlg->ImageViewPage()->ImagePath(), tunnel->Cell(1).m_sImagePath);
    // The greyed account chooser names the cell's account, whose images these are.
    auto* users = dlg->ImageViewPage()->findChild<QComboBox*>("ctl1103");
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->isEnabled());
    EXPECT_EQ(users->currentText(), "cam2");
    EXPECT_EQ(dlg->ImageViewPage()->SelectedUser(), "cam2");
}

// The project, its cells and the synchronised flag come back after a restart.
TEST_F(TunnelWindowTest, ProjectAndSynchronisedFlagComeBackAfterARestart)
{
    ShowDemoProject();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(tunnel->IsSynchronized());
    dlg->OnCommand(pdcmd::kSynchronize);  // Synchronize: off
    ASSERT_FALSE(tunnel->IsSynchronized());
    Restart();
    EXPECT_EQ(tunnel->CurrentProjectPath(), tunnel->ProjectsFolder() + "Demo.tvp");
    EXPECT_FALSE(tunnel->IsSynchronized());
    ASSERT_EQ(tunnel->CellCount(), 3);
    EXPECT_EQ(tunnel->Cell(2).m_sUser, "cam3");
    EXPECT_EQ(tunnel->Cell(2).m_nRotation, 2);
    EXPECT_TRUE(tunnel->IsControllerOn());
    EXPECT_EQ(tunnel->ControllerAccount(), "ctrl");
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
}

// Ctrl+S on the Tunnel View saves the project; "Remove All Users And Images" asks, then empties
// every cell and switches the controller off, and the panes give way to the grid.
TEST_F(TunnelWindowTest, SaveKeepsTheProjectAndRemoveAllEmptiesEveryCell)
{
    ShowDemoProject();
    ASSERT_FALSE(HasFatalFailure());
    dlg->OnCommand(pdcmd::kSaveImage);
    EXPECT_EQ(dlg->StatusText(), "Saved Tunnel to Demo.tvp");
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->TunnelCodePane()->isVisible(); }));
    QString asked;
    pdtest::PressInNextMessageBox("Yes", &asked);
    dlg->OnCommand(pdcmd::kRemoveAllUsers);
    EXPECT_EQ(asked, "Clear Tunnel View?");
    for (int i = 0; i < tunnel->CellCount(); ++i)
        EXPECT_EQ(tunnel->Cell(i).m_bEmpty, 1) << i;
    EXPECT_FALSE(tunnel->IsControllerOn());
    EXPECT_TRUE(pdtest::ProcessUntil([&] {
        return !dlg->TunnelCodePane()->isVisible() || dlg->TunnelCodePane()->height() == 0;
    }));
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
}

// Ctrl+Space pauses the tunnel on its newest reading; Ctrl+Left moves every camera to the reading
// before, found by its timestamp in each camera's own history.
TEST_F(TunnelWindowTest, PausedTunnelStepsAllCamerasToTheSameReading)
{
    WriteConfiguration();
    ShowWithAccounts({"cam1", "cam2", "cam3"}, 1200, 900);
    dlg->activateWindow();
    tunnel = dlg->TunnelViewPage();
    ftptest::WriteFileBytes(tunnel->ProjectsFolder() + "Demo.tvp",
                            "[TunnelViewProject]\r\nLayout=2\r\n\r\n"
                            "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                            "[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                            "[3]\r\nName=cam3\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n");
    ASSERT_TRUE(tunnel->LoadProject("Demo"));
    dlg->OnCommand(PageCommand(pdcmd::kTunnelView));  // Ctrl+3
    ASSERT_EQ(dlg->CurrentPage(), 103);

    // Reading 1 is red, reading 2 blue; cam3 missed reading 2, cam2 sent an extra one in between.
    const std::string first = "20261213140000000001", between = "20261213140000000002", second = "20261213140000000003";
    for (const char* camera : {"cam1", "cam2", "cam3"})
        UploadReading(camera, first, qRgb(255, 0, 0));
    UploadReading("cam2", between, qRgb(0, 255, 0));
    for (const char* camera : {"cam1", "cam2"})
        UploadReading(camera, second, qRgb(0, 0, 255));
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        return tunnel->Cell(1).m_sImagePath.find(second) != std::string::npos && tunnel->DrawingsUnderWay() == 0;
    }, 30000));

    QTest::keyClick(dlg.get(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(tunnel->IsPaused());
    EXPECT_EQ(tunnel->StatusText(), " PAUSED");
    QTest::keyClick(dlg.get(), Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        return tunnel->DrawingsUnderWay() == 0 && tunnel->ItemText(1).contains("History: 1/3");
    }, 30000)) << tunnel->ItemText(1).toStdString();
    EXPECT_TRUE(tunnel->ItemText(0).contains("History: 1/2")) << tunnel->ItemText(0).toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(tunnel->Cell(i).m_sImagePath.find(first), std::string::npos) << i;
        const QImage picture = tunnel->CellPicture(i);
        ASSERT_FALSE(picture.isNull()) << i;
        const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
        EXPECT_GT(qRed(centre), 200) << i;
        EXPECT_LT(qBlue(centre), 60) << i;
    }
    // Back to the newest reading: cam3 has none of it.
    QTest::keyClick(dlg.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NE(tunnel->Cell(1).m_sImagePath.find(second), std::string::npos);
    EXPECT_EQ(tunnel->Cell(2).m_sImagePath, "");
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
}

// An unattended start whose tunnel names a controller and a cell account that don't exist: the server
// takes a camera's upload (Python's ftplib) while the New Account wizard waits, and wizards left with
// Cancel leave both names in the project as they were.
TEST_F(TunnelWindowTest, UploadsGoOnWhileTheStartAsksForMissingAccounts)
{
    const std::string project = CurrentProjectAfterAFirstStart();
    const std::string bytes = "[TunnelViewProject]\r\nLayout=1\r\nController=ctrlgone\r\n\r\n"
                              "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                              "[2]\r\nName=gone\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n";
    ftptest::WriteFileBytes(project, bytes);
    const std::string jpg = Folder("while_asked.jpg");
    std::ofstream(jpg) << "jpeg";

    QStringList presets;
    ftptest::ProcessResult upload;
    bool uploadedWhileOpen = false;
    std::function<void(QWidget*)> cancel = [&](QWidget* modal) {
        auto* wizard = qobject_cast<CWizardSheet*>(modal);
        ASSERT_NE(wizard, nullptr);
        presets << wizard->Page1()->NameEdit()->text();
        if (presets.size() == 1) {
            std::atomic<bool> done{false};
            std::thread camera([&, port = std::to_string(Port())] {
                upload = ftptest::RunPython(
                    "import ftplib, sys\nf = ftplib.FTP()\nf.connect('127.0.0.1', int(sys.argv[1]), timeout=20)\n"
                    "f.login('cam1', 'cam1')\nf.storbinary('STOR while_asked.jpg', open(sys.argv[2], 'rb'))\nf.quit()\n",
                    {port, jpg});
                done = true;
            });
            const bool received = pdtest::ProcessUntil(
                [&] { return done && (upload.exitCode != 0 || dlg->StatisticsPage()->FilesUploaded() == 1); }, 60000);
            camera.join();
            uploadedWhileOpen = received && upload.exitCode == 0 && wizard->isVisible();
            pdtest::AnswerNextModal(cancel);  // the cell's wizard comes next
        }
        wizard->reject();
    };
    pdtest::AnswerNextModal(cancel);
    Start();
    EXPECT_TRUE(dlg->IsLedOnline()) << "the server listens before anything is asked";
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return presets.size() == 2 && !QApplication::activeModalWidget(); }, 90000))
        << presets.join(", ").toStdString();
    EXPECT_EQ(presets, QStringList({"ctrlgone", "gone"}));
    EXPECT_TRUE(uploadedWhileOpen) << upload.output;

    tunnel = dlg->TunnelViewPage();
    EXPECT_EQ(tunnel->ControllerAccount(), "ctrlgone");
    EXPECT_TRUE(tunnel->IsControllerOn());
    ASSERT_EQ(tunnel->CellCount(), 2);
    EXPECT_EQ(tunnel->Cell(1).m_sUser, "gone");
    EXPECT_EQ(tunnel->Cell(1).m_bEmpty, 0);
    CloseWindow();
    EXPECT_EQ(ReadFile(project), bytes) << "the names stay, for the next start to ask again";
}

// A damaged project at start is named above the grid, where the Tunnel View shows, and stays named
// after the start's own messages; the program's saves leave the file, and Save Tunnel replaces it.
TEST_F(TunnelWindowTest, DamagedProjectIsNamedAboveTheGridUntilSaveTunnel)
{
    const std::string project = CurrentProjectAfterAFirstStart();
    struct Row {
        const char* what;
        std::string bytes;
        bool loaded;
    };
    const std::string cells = "[1]\r\nName=\r\nIsEmpty=1\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                              "[2]\r\nName=\r\nIsEmpty=1\r\nRotation=2\r\nDescription=180\xB0\r\n\r\n";
    const std::string head = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n";
    std::string cut = head + cells, nul = head + cells;
    cut.replace(cut.find("[2]"), 3, "[2");
    nul.insert(nul.find("Layout=1") + 8, 1, '\0');
    const Row rows[] = {{"a cell's section line cut short", cut, true},
                        {"a NUL byte in the project's section", nul, false}};
    const auto startOn = [&](const std::string& bytes) {
        ftptest::WriteFileBytes(project, bytes);
        Start();
        ShowPage(pdcmd::kTunnelView);
        tunnel = dlg->TunnelViewPage();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        startOn(row.bytes);
        QLabel* notice = tunnel->DamageNotice();
        ExpectDamageNotice(tunnel, notice, project);
        EXPECT_EQ(notice->text().contains("couldn't be loaded"), !row.loaded) << notice->text().toStdString();
        EXPECT_GE(tunnel->Grid()->geometry().top(), notice->geometry().bottom()) << "the grid gives way";
        CloseWindow();
        EXPECT_EQ(ReadFile(project), row.bytes) << "closing writes nothing over the damaged file";
    }
    startOn(cut);
    const int belowNotice = tunnel->Grid()->geometry().top();
    dlg->OnCommand(pdcmd::kSaveTunnel);
    EXPECT_FALSE(tunnel->DamageNotice()->isVisible());
    EXPECT_LT(tunnel->Grid()->geometry().top(), belowNotice) << "the grid takes the notice's place";
    EXPECT_EQ(ReadFile(project + ".damaged"), cut);
}

// A hand-edited project at start is named in the Server Trace and above the grid; a rotation made in
// it with the cell's menu is written when the program closes, the person's bytes kept as
// <file>.edited, and comes back after a restart.
TEST_F(TunnelWindowTest, RotationInAHandEditedProjectSurvivesLeavingIt)
{
    const std::string project = CurrentProjectAfterAFirstStart();
    const std::string sound = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                              "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                              "[2]\r\nName=\r\nIsEmpty=1\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n";
    for (const auto& c : basetest::EditedIniCases(sound, "[1]", "Name=cam1")) {
        SCOPED_TRACE(c.name);
        ftptest::WriteFileBytes(project, c.bytes);
        QFile::remove(QString::fromStdString(project + ".edited"));
        Start();
        ShowPage(pdcmd::kTunnelView);
        tunnel = dlg->TunnelViewPage();
        ASSERT_EQ(tunnel->CurrentProjectPath(), project);
        ExpectHandEditsNamed(tunnel, tunnel->DamageNotice(), project, c.leftAsItIs);
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
        ChooseInCellMenu(0, QString::fromUtf8("Rotate 90\xC2\xB0"));
        Restart();
        ASSERT_GE(tunnel->CellCount(), 1);
        EXPECT_EQ(tunnel->Cell(0).m_nRotation, 1);
        EXPECT_EQ(tunnel->Cell(0).m_sRotation, "90\xC2\xB0");
        EXPECT_FALSE(tunnel->DamageNotice()->isVisible());
        EXPECT_EQ(QFile::exists(QString::fromStdString(project + ".edited")), c.leftAsItIs);
        if (c.leftAsItIs) {
            EXPECT_EQ(ReadFile(project + ".edited"), c.bytes);
        }
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
        CloseWindow();
    }
}

}  // namespace
