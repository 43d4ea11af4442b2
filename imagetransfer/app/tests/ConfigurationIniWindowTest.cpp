// Configuration.ini through the window's start-up. Damaged: the values it holds whole are in force,
// the Configuration page and the Server Trace name the file and the line, closing leaves the file as it
// is, and only a change applied on the page writes it, keeping the damaged bytes beside it. Imports of
// damaged files are refused with the lines at fault. Edited by hand: all its values are in force, its
// port is the one the server listens on, and what the person wrote stays the same way.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <fstream>

using namespace pdapptest;

namespace {

// Port 0 takes a free port; every case damages the last section, whose log level then is the default.
constexpr const char* kSound = "[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=1\r\n\r\n"
                               "[Log Settings]\r\nLogLevel=5\r\n\r\n";

class ConfigurationIniWindowTest : public WindowFixture {
protected:
    static int FilesBelow(const std::string& folder)
    {
        int count = 0;
        for (QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories); it.hasNext();
             it.next())
            ++count;
        return count;
    }

    std::string ConfigIni() const { return SettingsFile("Configuration.ini"); }

    void WriteBytes(const std::string& bytes) const
    {
        QDir().mkpath(QString::fromStdString(SettingsFile("")));
        std::ofstream(ConfigIni(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // A log level of 4 applied on the page over a file holding `bytes`: the page's notice goes and the
    // old bytes stay beside the new file as Configuration.ini<suffix>. The window stays open.
    void ApplyOnThePageOver(const std::string& bytes, const char* suffix)
    {
        WriteBytes(bytes);
        Start();
        CConfiguration edited = dlg->Configuration();
        edited.m_nLogLevel = 4;
        dlg->ApplyConfiguration(edited);
        EXPECT_TRUE(dlg->ConfigurationPage()->DamageNotice()->isHidden());
        EXPECT_EQ(ReadFile(ConfigIni() + suffix), bytes);
    }
};

}  // namespace

TEST_F(ConfigurationIniWindowTest, DamagedFileIsShownUsedWhereWholeAndLeftAsItIs)
{
    const auto cases = basetest::DamagedIniCases(kSound, "[Log Settings]", "LogLevel=");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
        CConfigurationPage* page = dlg->ConfigurationPage();
        ExpectDamageNotice(page, page->DamageNotice(), ConfigIni());
        EXPECT_TRUE(HasTrace(dlg->TracePage(), "the file is left as it is until the configuration is changed."));
        // The sections read whole are in force; the damaged one's values are the defaults.
        EXPECT_EQ(dlg->Configuration().m_nCameraType, 1);
        EXPECT_EQ(dlg->Configuration().m_nMaxUsers, 7u);
        EXPECT_EQ(dlg->Configuration().m_nLogLevel, 3);
        CloseWindow();
        EXPECT_EQ(ReadFile(ConfigIni()), c.bytes) << "closing writes nothing over the damaged file";
    }

    // A change applied on the page is saved; the damaged bytes stay beside the new file.
    ApplyOnThePageOver(cases.front().bytes, ".damaged");
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_TRUE(reread.m_loadErrors.empty());
    EXPECT_EQ(reread.m_nLogLevel, 4);
}

TEST_F(ConfigurationIniWindowTest, HandEditedFileIsInForceAndKeptAsThePersonWroteIt)
{
    const int port = FreeLoopbackPort();
    const std::string sound = "[FTP Server Settings]\r\nPort=" + std::to_string(port) +
        "\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=1\r\n\r\n[Log Settings]\r\nLogLevel=5\r\n\r\n";
    auto cases = basetest::EditedIniCases(sound, "[FTP Server Settings]", "MaxUsers=7");
    for (auto& c : basetest::OtherFormIniCases(sound, "[FTP Server Settings]", "MaxUsers=7", "9"))
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
        CConfigurationPage* page = dlg->ConfigurationPage();
        EXPECT_EQ(Port(), port);
        EXPECT_EQ(dlg->Configuration().m_nMaxUsers, 7u);
        EXPECT_EQ(dlg->Configuration().m_nLogLevel, 5);
        ExpectHandEditsNamed(page, page->DamageNotice(), ConfigIni(), c.leftAsItIs);
        CloseWindow();
        EXPECT_EQ(ReadFile(ConfigIni()) == c.bytes, c.leftAsItIs) << "closing leaves what the person wrote";
    }

    // A change applied on the page is saved; the person's bytes stay beside the new file.
    const auto& comments = cases.front();
    ApplyOnThePageOver(comments.bytes, ".edited");

    // Importing a file edited by hand takes it.
    const std::string file = Folder("import.ini");
    std::ofstream(file, std::ios::binary) << comments.bytes;
    EXPECT_TRUE(dlg->ImportConfigurationFrom(file, false));
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_TRUE(reread.m_loadNotes.empty());
    EXPECT_EQ(reread.m_nPort, port);
    EXPECT_EQ(reread.m_nLogLevel, 4);
}

// A file without a valid camera type: the question comes once the server listens, and an upload goes
// through while it waits. Answering "MPT17x/12x" then gives what answering it before the start gave:
// the type's defaults for what the file leaves out, on the page and in the file.
TEST_F(ConfigurationIniWindowTest, CameraTypeIsAskedWhileTheServerTakesUploads)
{
    WriteBytes("[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=7\r\n\r\n"
               "[Log Settings]\r\nLogLevel=5\r\n\r\n");
    CConfiguration upFront;
    upFront.m_chooseCameraType = [](int) { return CConfiguration::kCameraTypeMpt17x; };
    ASSERT_TRUE(upFront.ReadWriteConfiguration(false, ConfigIni()));
    const std::string image = Folder("shot.jpg");
    std::ofstream(image) << std::string(2000, 'j');

    QString title;
    bool onlineWhileAsked = false;
    Start();
    AddAccount("cam1", "cam1");
    pdtest::AnswerNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        onlineWhileAsked = dlg->IsLedOnline();
        Upload(image);
        auto* types = modal->findChild<QComboBox*>();
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->currentText(), "MPT105");
        types->setCurrentIndex(0);
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(title, "Choose Camera Type");
    EXPECT_TRUE(onlineWhileAsked);
    EXPECT_EQ(FilesBelow(Folder("ftp/cam1")), 1);

    const CConfiguration& inForce = dlg->Configuration();
    EXPECT_EQ(inForce.m_nCameraType, upFront.m_nCameraType);
    EXPECT_EQ(inForce.m_nConnectionTimeout, upFront.m_nConnectionTimeout);
    EXPECT_EQ(inForce.m_nMinDiskSpace, upFront.m_nMinDiskSpace);
    EXPECT_EQ(inForce.m_nMaxUsers, 7u);
    EXPECT_EQ(inForce.m_nLogLevel, 5);
    EXPECT_TRUE(dlg->IsLedOnline());
    ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
    CConfigurationPage* page = dlg->ConfigurationPage();
    EXPECT_EQ(page->findChild<QComboBox*>("Camera Type")->currentIndex(), 0);
    EXPECT_EQ(page->findChild<QSpinBox*>("Connection Timeout")->value(), 1);
    // The Image View's tool bar is the one of that type: without the test pattern's button.
    EXPECT_EQ(dlg->ImageViewPage()->findChild<QAction*>("cmd40179"), nullptr);
    EXPECT_NE(dlg->ImageViewPage()->findChild<QAction*>("cmd40013"), nullptr);
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_EQ(reread.m_nCameraType, 0);
    EXPECT_EQ(reread.m_nConnectionTimeout, 1);
    EXPECT_EQ(reread.m_nMinDiskSpace, 0);
}

TEST_F(ConfigurationIniWindowTest, ImportOfADamagedFileNamesTheLine)
{
    WriteConfiguration();
    Start();
    const std::string file = Folder("import.ini");
    std::ofstream(file, std::ios::binary) << "[Camera]\r\nType=1\r\n[Log Settings\r\nLogLevel=5\r\n";
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    EXPECT_FALSE(dlg->ImportConfigurationFrom(file, false));
    EXPECT_EQ(seen,
              QString::fromStdString("Cannot read " + file + ".\n" + file +
                                     " is damaged at line 3: section line without \"]\"."));

    const std::string accounts = Folder("users.ini");
    std::ofstream(accounts, std::ios::binary) << "[alice]\r\nPass\x01word=x\r\n";
    pdtest::PressInNextMessageBox("OK", &seen);
    EXPECT_FALSE(dlg->ImportAccountsFrom(accounts, true));
    EXPECT_EQ(seen,
              QString::fromStdString("Cannot read " + accounts + ".\n" + accounts +
                                     " is damaged at line 2: control character."));
}
