// Find Images in the whole window: Ctrl+F brings the dialog up on the screen; a search finds the demo
// feed's readings by their code content in the Demo tunnel's controller folders and moves the tunnel
// there; a hit of another tunnel loads that tunnel and every cell shows the hit's reading; resuming
// live mode closes the dialog.

#include "AppTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/gui/ImageSearchDialog.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

using namespace pdapptest;
using namespace imagesearchdlg;

namespace {

const char* const kCells = "[1]\r\nName=%1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                           "[2]\r\nName=%2\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                           "[3]\r\nName=%3\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n";

class FindImagesWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ShowWithAccounts({"cam1", "cam2", "cam3", "ctrl"}, 1200, 900);
        dlg->activateWindow();
        tunnel = dlg->TunnelViewPage();
        search = dlg->SearchDialog();
        // Demo is searched in its controller's folders, Other (no controller) in its first camera's.
        ftptest::WriteFileBytes(tunnel->ProjectsFolder() + "Demo.tvp",
                                "[TunnelViewProject]\r\nLayout=2\r\nController=ctrl\r\n\r\n" +
                                    QString::fromLatin1(kCells).arg("cam1", "cam2", "cam3").toLatin1().toStdString());
        ftptest::WriteFileBytes(tunnel->ProjectsFolder() + "Other.tvp",
                                "[TunnelViewProject]\r\nLayout=2\r\n\r\n" +
                                    QString::fromLatin1(kCells).arg("cam3", "cam2", "cam1").toLatin1().toStdString());
        ASSERT_TRUE(tunnel->LoadProject("Demo"));
        dlg->OnCommand(PageCommand(pdcmd::kTunnelView));  // Ctrl+3
    }
    template <typename T>
    T* Control(int id) const
    {
        return pdtest::Find<T>(search, CAnchorDialog::ControlName(id));
    }
    void Ask(const QString& pattern, bool allTunnels, bool code)
    {
        Control<QLineEdit>(kPattern)->setText(pattern);
        Control<QCheckBox>(kTrayIndex)->setChecked(false);
        Control<QCheckBox>(kCodeContent)->setChecked(code);
        Control<QRadioButton>(allTunnels ? kAllTunnels : kSelectedTunnel)->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(kSearch), Qt::LeftButton);
    }
    // One camera's picture of a reading, all of one colour, written into its hour folder; cam3, the
    // Other tunnel's first camera, writes its XML file too.
    void Reading(const std::string& camera, const std::string& token, QRgb colour)
    {
        const std::string base = Folder("ftp/" + camera + "/2023/11/03/10/" + camera + "_" + token);
        QDir().mkpath(QString::fromStdString(Folder("ftp/" + camera + "/2023/11/03/10")));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(base + ".jpg"), "JPEG", 100));
        if (camera == "cam3")
            ftptest::WriteFileBytes(base + ".xml", "<camera><image><trayindex>7</trayindex></image></camera>");
    }
    bool CellsShow(const std::string& token)
    {
        return pdtest::ProcessUntil([&] {
            if (tunnel->DrawingsUnderWay() != 0)
                return false;
            for (int i = 0; i < 3; ++i)
                if (tunnel->Cell(i).m_sImagePath.find(token) == std::string::npos || tunnel->CellPicture(i).isNull())
                    return false;
            return true;
        }, 30000);
    }
    // The middle of each cell's picture.
    void ExpectCentres(QRgb colour)
    {
        for (int i = 0; i < 3; ++i) {
            const QImage picture = tunnel->CellPicture(i);
            const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
            EXPECT_NEAR(qRed(centre), qRed(colour), 40) << i;
            EXPECT_NEAR(qGreen(centre), qGreen(colour), 40) << i;
            EXPECT_NEAR(qBlue(centre), qBlue(colour), 40) << i;
        }
    }

    CTunnelViewPage* tunnel = nullptr;
    CImageSearchDialog* search = nullptr;
};

TEST_F(FindImagesWindowTest, HitsMoveTheTunnelToTheirReading)
{
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isVisible());
    // The window's keys work once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTest::keyClick(dlg.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(search->windowTitle(), "Find Images");
    EXPECT_FALSE(search->size().isEmpty());
    EXPECT_TRUE(search->screen()->availableGeometry().contains(search->frameGeometry()))
        << search->frameGeometry().x() << "," << search->frameGeometry().y() << " " << search->frameGeometry().width() << "x"
        << search->frameGeometry().height() << " in " << search->screen()->availableGeometry().width() << "x"
        << search->screen()->availableGeometry().height() << " main " << dlg->frameGeometry().x() << "," << dlg->frameGeometry().y();
    QWidget* list = Control<QWidget>(kResults);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(search->rect().contains(QRect(list->pos(), list->size())));

    // The dialog says what its pattern is looked for in.
    EXPECT_EQ(Control<QLineEdit>(kPattern)->placeholderText(), "part of an XML file name");
    auto* scope = Control<QLabel>(kScopeLabel);
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->isVisible());
    EXPECT_EQ(scope->text(), "Looks in XML file names (time stamp, count); the boxes narrow the hits.");
    EXPECT_TRUE(search->rect().contains(scope->geometry()));

    // The feed's second reading, by its file name and its code content, in the controller's folders.
    std::string out;
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + testpaths::Join(" ", DXP_SOURCE_DIR, "/scripts/pd-demo-feed.py --port ") +
                             std::to_string(Port()) + " --interval 0 --count 3",
                         &out),
              0)
        << out;
    Ask("000002", false, true);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !search->IsSearching(); }));
    ASSERT_EQ(search->ResultCount(), 1) << search->StatusText().toStdString();
    QTreeWidget* rows = search->ResultList();
    EXPECT_EQ(rows->topLevelItem(0)->text(kTunnelColumn), "Demo");
    EXPECT_EQ(rows->topLevelItem(0)->text(kTrayColumn), "2");
    EXPECT_EQ(rows->topLevelItem(0)->text(kCodeColumn), "DEMO000002; DEMO000002-2");
    EXPECT_EQ(search->StatusText(), " Search returned 1 result(s).");
    // A code's whole content is no part of a file name: nothing, and the status says where it looked.
    Ask("DEMO000002", false, true);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !search->IsSearching(); }));
    EXPECT_EQ(search->ResultCount(), 0);
    EXPECT_EQ(search->StatusText(), " Search returned 0 result(s). The pattern is looked for in the XML file names.");
    auto* status = Control<QLabel>(kStatus);
    ASSERT_TRUE(status->isVisible());
    EXPECT_TRUE(search->rect().contains(status->geometry()));
    const QRect room = status->contentsRect();
    EXPECT_LE(status->fontMetrics().boundingRect(room, Qt::TextWordWrap, status->text()).height(), room.height())
        << "the whole explanation shows";
    Ask("000002", false, true);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !search->IsSearching(); }));
    ASSERT_EQ(search->ResultCount(), 1);
    ASSERT_TRUE(CellsShow("000002"));
    EXPECT_TRUE(tunnel->IsPaused());
    EXPECT_EQ(dlg->CurrentPage(), 103);

    // Another tunnel's readings: the last hit (blue) loads Other and every cell shows it; the first
    // hit (red) then moves the cells.
    const std::string red = "20231103100000777001", blue = "20231103100000777002";
    for (const char* camera : {"cam1", "cam2", "cam3"}) {
        Reading(camera, red, qRgb(255, 0, 0));
        Reading(camera, blue, qRgb(0, 0, 255));
    }
    Ask("777", true, false);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !search->IsSearching(); }));
    ASSERT_EQ(search->ResultCount(), 2);
    EXPECT_EQ(rows->topLevelItem(1)->text(kTunnelColumn), "Other");
    ASSERT_TRUE(CellsShow(blue));
    EXPECT_EQ(tunnel->CurrentProjectPath(), tunnel->ProjectsFolder() + "Other.tvp");
    EXPECT_EQ(tunnel->Cell(0).m_sUser, "cam3");
    ExpectCentres(qRgb(0, 0, 255));
    EXPECT_TRUE(tunnel->ItemText(0).contains("History: 2/2")) << tunnel->ItemText(0).toStdString();

    rows->setCurrentItem(rows->topLevelItem(0));
    ASSERT_TRUE(CellsShow(red));
    ExpectCentres(qRgb(255, 0, 0));
    EXPECT_TRUE(tunnel->ItemText(0).contains("History: 1/2")) << tunnel->ItemText(0).toStdString();

    // Live again: the dialog closes and forgets its hits.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTest::keyClick(dlg.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(tunnel->IsPaused());
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(search->ResultCount(), 0);
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return tunnel->DrawingsUnderWay() == 0; }));
}

}  // namespace
