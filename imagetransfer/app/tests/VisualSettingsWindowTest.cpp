// "Settings..." in the whole window: the dialog edits the Image View overlay's names and text size;
// OK writes VisualSettings.ini (read back by Python's configparser), closing without OK writes nothing.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/VisualSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace pdapptest;

namespace {

class VisualSettingsWindowTest : public WindowFixture {
protected:
    std::string IniPath() { return SettingsFile("VisualSettings.ini"); }
    // FontScale and the value of one name, as configparser reads the file.
    std::string ReadBack(const std::string& name)
    {
        std::string out;
        const std::string script = "import configparser, sys\nc = configparser.ConfigParser()\nc.optionxform = str\n"
                                   "c.read(sys.argv[1])\nprint(c['Settings']['FontScale'], c['XML-Tags'].get(sys.argv[2]))";
        std::ofstream(Folder("read.py")) << script;
        EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("read.py") + " " + IniPath() + " " + name, &out), 0) << out;
        return out;
    }
    // Deactivates the name, picks the scaling and closes with OK or with the close box.
    void Answer(const QString& name, const QString& scaling, bool ok, bool* parcelEnabled = nullptr,
                const char* button = "ctl1067")
    {
        dlg->m_answerVisualSettings = [=](CVisualSettingsDlg& dialog) {
            dialog.show();
            auto* names = dialog.findChild<QListWidget*>("ctl1040");
            const auto items = names->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(items.size(), 1);
            if (!items.isEmpty())
                items.front()->setSelected(true);
            dialog.findChild<QPushButton*>(button)->click();
            auto* combo = dialog.findChild<QComboBox*>("ctl1053");
            combo->setCurrentIndex(combo->findText(scaling));
            if (parcelEnabled)
                *parcelEnabled = dialog.findChild<QCheckBox*>("ctl1060")->isEnabled();
            if (ok)
                dialog.findChild<QPushButton*>("ctl1")->click();
            else
                dialog.reject();
            return dialog.result();
        };
    }
    // The Image View on cam1, drawn on a mid-grey picture whose XML outlines a box of that name.
    CImageViewPage* ShowImageWithBox(const std::string& stem, const char* box)
    {
        dlg->OnCommand(PageCommand(pdcmd::kImageView));
        CImageViewPage* page = dlg->ImageViewPage();
        ChooseAccount(page, "ctl1103", "cam1");
        QImage picture(200, 100, QImage::Format_Grayscale8);
        picture.fill(128);
        const std::string jpg = Folder(stem + ".jpg"), xml = Folder(stem + ".xml");
        EXPECT_TRUE(picture.save(QString::fromStdString(jpg), "JPEG"));
        std::ofstream(xml) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>1</trayindex><box name=\""
                           << box << "\" pos=\"20 20 180 20 180 80 20 80\" color=\"0 0 255\"/></image></camera>";
        Upload(xml);  // first: the image's decoding reads it beside
        Upload(jpg);
        EXPECT_TRUE(pdtest::ProcessUntil([&] { return page->IsXmlLoaded() && page->DrawsUnderWay() == 0; }, 30000));
        return page;
    }
};

}  // namespace

TEST_F(VisualSettingsWindowTest, DeactivateThenOkWritesTheFile)
{
    Start();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    CDiagOverlay& overlay = dlg->ImageViewPage()->Overlay();
    overlay.m_visibility.Set("Grid", 1);
    bool parcelEnabled = false;
    Answer("Grid", "25%", true, &parcelEnabled);
    dlg->OnCommand(pdcmd::kSettings);
    EXPECT_TRUE(parcelEnabled) << "camera type 1 on the Image View";
    EXPECT_EQ(overlay.m_nFontScale, 25);
    EXPECT_EQ(ReadBack("Grid"), "25 0\n");
}

// Names a camera may send that look like a comment, a section line or a value of their own, or that
// are no UTF-8 (a Latin-1 "Gruen"): hidden with OK, they are listed hidden after a restart, and the
// file stays the program's own (no notice, and a second OK keeps no copy of it).
TEST_F(VisualSettingsWindowTest, OddNamesStayHiddenAfterARestart)
{
    const std::vector<std::string> odd = {"#1", ";x", "  [a", "a=b", "[x]", "Gr\xfcn"};
    const QImage hidden = QIcon(":/picturedrop/viewer/icon_280.png").pixmap(16).toImage();
    // The list's items of the names, each as the user sees it.
    const auto itemsOf = [&odd](CVisualSettingsDlg& dialog) {
        std::vector<QListWidgetItem*> items;
        for (const std::string& name : odd)
            for (QListWidgetItem* item :
                 dialog.findChild<QListWidget*>("ctl1040")->findItems(QString::fromStdString(name), Qt::MatchExactly))
                items.push_back(item);
        return items;
    };
    Start();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    for (const std::string& name : odd)
        dlg->ImageViewPage()->Overlay().m_visibility.Set(name, 1);
    dlg->m_answerVisualSettings = [&](CVisualSettingsDlg& dialog) {
        dialog.show();
        for (QListWidgetItem* item : itemsOf(dialog))
            item->setSelected(true);
        dialog.findChild<QPushButton*>("ctl1067")->click();
        dialog.findChild<QPushButton*>("ctl1")->click();
        return dialog.result();
    };
    dlg->OnCommand(pdcmd::kSettings);
    CloseWindow();

    Start();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    std::size_t listedHidden = 0;
    bool notice = true;
    dlg->m_answerVisualSettings = [&](CVisualSettingsDlg& dialog) {
        dialog.show();
        auto* label = dialog.findChild<QLabel*>("VisualSettingsIniDamage");
        notice = label && label->isVisible();
        for (QListWidgetItem* item : itemsOf(dialog))
            listedHidden += item->icon().pixmap(16).toImage() == hidden;
        dialog.findChild<QPushButton*>("ctl1")->click();
        return dialog.result();
    };
    dlg->OnCommand(pdcmd::kSettings);
    EXPECT_EQ(listedHidden, odd.size());
    EXPECT_FALSE(notice);
    EXPECT_FALSE(std::filesystem::exists(IniPath() + ".edited"));
    EXPECT_FALSE(std::filesystem::exists(IniPath() + ".damaged"));
    for (const std::string& name : odd) {
        const int* shown = dlg->ImageViewPage()->Overlay().m_visibility.Find(name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(*shown, 0) << name;
    }
}

TEST_F(VisualSettingsWindowTest, CloseBoxKeepsTheFileButNotTheMap)
{
    Start();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    CDiagOverlay& overlay = dlg->ImageViewPage()->Overlay();
    overlay.m_visibility.Set("Grid", 1);
    Answer("Grid", "200%", true);
    dlg->OnCommand(pdcmd::kSettings);
    ASSERT_EQ(ReadBack("Grid"), "200 0\n");
    overlay.m_visibility.Set("Grid", 1);
    Answer("Grid", "50%", true);
    dlg->OnCommand(pdcmd::kSettings);
    ASSERT_EQ(ReadBack("Grid"), "50 0\n");

    overlay.m_visibility.Set("Mark", 1);
    Answer("Mark", "100%", false);
    const auto before = std::filesystem::last_write_time(IniPath());
    dlg->OnCommand(pdcmd::kSettings);
    EXPECT_EQ(std::filesystem::last_write_time(IniPath()), before);
    EXPECT_EQ(ReadBack("Mark"), "50 None\n");
    ASSERT_NE(overlay.m_visibility.Find("Mark"), nullptr);
    EXPECT_EQ(*overlay.m_visibility.Find("Mark"), 0) << "Deactivate acts at once";
    EXPECT_EQ(overlay.m_nFontScale, 50) << "the scaling needs OK";
}

TEST_F(VisualSettingsWindowTest, ReloadShowsAndHidesTheNamedPrimitives)
{
    ShowWithAccounts({"cam1"});
    CImageViewPage* page = ShowImageWithBox("V", "Info");
    ASSERT_FALSE(HasFailure());
    dlg->OnCommand(pdcmd::kLiveMode);  // paused: the drawings follow the reloads only
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->DrawsUnderWay() == 0; }));
    const auto blueAfter = [&](const char* button) {
        Answer("Info", "100%", true, nullptr, button);
        const int finished = page->DrawsFinished();
        dlg->OnCommand(pdcmd::kSettings);
        EXPECT_TRUE(pdtest::ProcessUntil([&] { return page->DrawsFinished() > finished && page->DrawsUnderWay() == 0; }));
        const std::string png = Folder("grab.png");
        EXPECT_TRUE(pdtest::GrabPng(page->Canvas(), QString::fromStdString(png)));
        std::ofstream(Folder("blue.py")) << "from PIL import Image\nimport sys\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                            "print(sum(1 for p in im.getdata() if p == (0, 0, 255)))\n";
        std::string out;
        EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("blue.py") + " " + png, &out), 0) << out;
        return std::atoi(out.c_str());
    };
    EXPECT_GT(blueAfter("ctl1041"), 100) << "activated: the Info box is drawn";
    EXPECT_EQ(blueAfter("ctl1067"), 0) << "deactivated: no Info pixel";
    EXPECT_EQ(ReadBack("Info"), "100 0\n");
}

// A damaged file: the Server Trace and the dialog name the line, closing the program leaves the file
// as it is, and only the dialog's OK replaces it, keeping the damaged bytes beside it.
TEST_F(VisualSettingsWindowTest, DamagedFileIsShownAndOnlyOkReplacesIt)
{
    const std::string sound = "[Settings]\r\nFontScale=150\r\n\r\n[XML-Tags]\r\nInfo=1\r\nGrid=1\r\n\r\n";
    const auto cases = basetest::DamagedIniCases(sound, "[XML-Tags]", "Grid=");
    const auto run = [&](const basetest::DamagedIni& c, bool ok) {
        std::filesystem::create_directories(Folder("XDG_CONFIG_HOME") + "/Norv/PictureDrop");
        std::ofstream(IniPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        Start();
        EXPECT_TRUE(HasTrace(dlg->TracePage(), "the file is left as it is until they are changed."));
        EXPECT_EQ(dlg->ImageViewPage()->Overlay().m_nFontScale, 150);
        QString notice;
        dlg->m_answerVisualSettings = [&](CVisualSettingsDlg& dialog) {
            dialog.show();
            if (auto* label = dialog.findChild<QLabel*>("VisualSettingsIniDamage"); label && label->isVisible())
                notice = label->text();
            if (ok)
                dialog.findChild<QPushButton*>("ctl1")->click();
            else
                dialog.reject();
            return dialog.result();
        };
        dlg->OnCommand(PageCommand(pdcmd::kImageView));
        dlg->OnCommand(pdcmd::kSettings);
        EXPECT_TRUE(notice.startsWith(QString::fromStdString(IniPath()) + " is damaged at line "))
            << notice.toStdString();
        CloseWindow();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c, false);
        EXPECT_EQ(ReadFile(IniPath()), c.bytes) << "closing writes nothing over the damaged file";
    }
    run(cases.front(), true);
    EXPECT_EQ(ReadFile(IniPath() + ".damaged"), cases.front().bytes);
    CDiagOverlay reread;
    ASSERT_TRUE(reread.LoadSettingsFile(IniPath(), false));
    EXPECT_TRUE(reread.SettingsErrors().empty());
    EXPECT_EQ(reread.m_nFontScale, 150);
}

// The dialog names a damaged file also after the Image View has drawn an image with its XML, whose
// overlay is built beside the decoding from the settings in force, not from the file.
TEST_F(VisualSettingsWindowTest, DamageNoticeOutlastsAnImageWithXml)
{
    const struct {
        const char* name;
        const char* bytes;
        const char* says;
    } cases[] = {
        {"damaged", "[Settings]\r\nFontScale=150\r\n\r\n[XML-Tags\r\nInfo=1\r\n", " is damaged at line "},
        {"edited by hand", "; kept by hand\r\n[Settings]\r\nFontScale=150\r\n",
         " holds lines PictureDrop does not write at line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(SettingsFile(""));
        std::ofstream(IniPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        ShowWithAccounts({"cam1"});
        ShowImageWithBox("D", "Grid");
        ASSERT_FALSE(HasFailure());
        bool shown = false;
        dlg->m_answerVisualSettings = [&](CVisualSettingsDlg& dialog) {
            dialog.show();
            ExpectDamageNotice(&dialog, dialog.findChild<QLabel*>("VisualSettingsIniDamage"), IniPath(), c.says);
            shown = true;
            dialog.reject();
            return dialog.result();
        };
        dlg->OnCommand(pdcmd::kSettings);
        EXPECT_TRUE(shown);
        CloseWindow();
    }
}
