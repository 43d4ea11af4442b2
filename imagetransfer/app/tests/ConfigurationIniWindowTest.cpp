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

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

#include <fstream>

using namespace pdapptest;

namespace {

// Port 0 takes a free port; every case damages the last section, whose log level then is the default.
constexpr const char* kSound = "[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=1\r\n\r\n"
                               "[Log Settings]\r\nLogLevel=5\r\n\r\n";

class ConfigurationIniWindowTest : public WindowFixture {
protected:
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
    const auto cases = basetest::EditedIniCases(sound, "[FTP Server Settings]", "MaxUsers=7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
        CConfigurationPage* page = dlg->ConfigurationPage();
        EXPECT_EQ(Port(), port);
        EXPECT_EQ(dlg->Configuration().m_nMaxUsers, 7u);
        EXPECT_EQ(dlg->Configuration().m_nLogLevel, 5);
        const std::string kept = "which keeps it as " + ConfigIni() + ".edited.";
        if (c.leftAsItIs)
            ExpectDamageNotice(page, page->DamageNotice(), ConfigIni(),
                               " holds lines PictureDrop does not write at line ");
        else
            EXPECT_TRUE(page->DamageNotice()->isHidden());
        EXPECT_EQ(HasTrace(dlg->TracePage(), QString::fromStdString(kept)), c.leftAsItIs);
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
