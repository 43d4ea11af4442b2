// Applying an edited configuration in the window: only listening values restart the server, so a
// camera's session survives everything else; the changes are traced and the warning box comes once.

#include "AppTestSupport.h"

#include "bench/ftp_load/FtpCameraClient.h"
#include "imagetransfer/gui/ColorListBox.h"
#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/app/gui/TracePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QTcpServer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace pdapptest;

namespace {

class ApplyConfigurationTest : public WindowFixture {};

}  // namespace

TEST_F(ApplyConfigurationTest, OnlyListeningValuesRestartAndSessionsSurviveTheRest)
{
    Start();
    AddAccount("cam1", "pw");
    const int oldPort = Port();
    CFtpCameraClient camera(std::chrono::milliseconds(10000));
    double ms = 0;
    ASSERT_TRUE(camera.Connect(oldPort, ms));
    ASSERT_TRUE(camera.Login("cam1", "pw", ms));

    // Log level and min disk space only: the server keeps running and the session goes on.
    CConfiguration edited = dlg->Configuration();
    edited.m_nLogLevel = 6;
    edited.m_nMinDiskSpace = 9;
    dlg->ApplyConfiguration(edited);
    EXPECT_EQ(Port(), oldPort);
    EXPECT_TRUE(camera.Store("a.jpg", "jpeg", true, ms));
    EXPECT_EQ(dlg->Configuration().m_nLogLevel, 6);
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - PictureDrop - Changed min. free disk space from "
                                           + QString::number(CConfiguration().m_nMinDiskSpace) + " to 9."));
    EXPECT_FALSE(HasTrace(dlg->TracePage(), "Server Configuration changed."));

    // Path set by the client while deletion is on: the box once, the change applied all the same.
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    edited = dlg->Configuration();
    const int configuredPort = edited.m_nPort;  // 0 in the fixture: a free one
    edited.m_nPathSetBy = 0;
    const int newPort = FreeLoopbackPort();
    edited.m_nPort = newPort;
    dlg->ApplyConfiguration(edited);
    EXPECT_EQ(seen, "Automatic deletion won't work if the upload path is set by the client.");
    EXPECT_EQ(Port(), newPort);
    EXPECT_TRUE(dlg->IsLedOnline());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), QStringLiteral(" - PictureDrop - Changed FTP server port from %1 to %2.")
                                               .arg(configuredPort)
                                               .arg(newPort)));
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - PictureDrop - Changed path level to client."));
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - PictureDrop - Server Configuration changed."));
    CFtpCameraClient late(std::chrono::milliseconds(3000));
    EXPECT_FALSE(late.Connect(oldPort, ms)) << "the old port is closed";
    CFtpCameraClient fresh(std::chrono::milliseconds(10000));
    EXPECT_TRUE(fresh.Connect(newPort, ms));

    // Applying the same values again shows no box and restarts nothing.
    dlg->ApplyConfiguration(dlg->Configuration());
    EXPECT_EQ(Port(), newPort);
}

TEST_F(ApplyConfigurationTest, ImportFillsOnlyThePageAndLeavingItAsksToApply)
{
    Start();
    const int port = Port();
    const std::string file = Folder("import.ini");
    {
        CConfiguration other;
        other.m_nMinDiskSpace = 12;
        other.m_nLogLevel = 4;
        ASSERT_TRUE(other.ReadWriteConfiguration(true, file));
    }
    ASSERT_TRUE(dlg->ImportConfigurationFrom(file, false));
    EXPECT_EQ(dlg->Configuration().m_nMinDiskSpace, CConfiguration().m_nMinDiskSpace) << "not in force yet";
    EXPECT_EQ(Port(), port);
    dlg->OnCommand(PageCommand(pdcmd::kConfiguration));  // to the Configuration page
    QString asked;
    pdtest::PressInNextMessageBox("Yes", &asked);
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));
    EXPECT_EQ(asked, "Apply changes?");
    EXPECT_EQ(dlg->Configuration().m_nMinDiskSpace, 12);
    EXPECT_EQ(dlg->Configuration().m_nLogLevel, 4);
}

// A value that the reader corrects is said so when a file is imported; the page shows what is taken.
TEST_F(ApplyConfigurationTest, ImportSaysWhichValuesWereCorrected)
{
    Start();
    struct Case {
        const char* lines;
        unsigned maxUsers;
        int logLevel;
        const char* said;  // after the box's first line; empty: no box
    };
    const Case cases[] = {
        {"[FTP Server Settings]\r\nMaxUsers=30\r\n", 25, 3,
         "MaxUsers=30 is outside what the server takes: Max. Users shows 25."},
        {"[FTP Server Settings]\r\nMaxUsers=-1\r\n[Log Settings]\r\nLogLevel=9\r\n", 25, 3,
         "MaxUsers=-1 is outside what the server takes: Max. Users shows 25.\n"
         "LogLevel=9 is no log level: the log level shows 3."},
        {"[FTP Server Settings]\r\nMaxUsers=24\r\n[Log Settings]\r\nLogLevel=5\r\n", 24, 5, ""},
        {"", 25, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string file = Folder("import.ini");
        std::ofstream(file, std::ios::trunc) << "[Camera]\r\nType=1\r\n" << c.lines;
        QString seen;
        if (*c.said)
            pdtest::PressInNextMessageBox("OK", &seen);
        ASSERT_TRUE(dlg->ImportConfigurationFrom(file, false));
        EXPECT_EQ(seen,
                  *c.said ? "import.ini holds values that PictureDrop does not take:\n" + QString::fromLatin1(c.said)
                          : QString());
        EXPECT_EQ(dlg->ConfigurationPage()->Values().m_nMaxUsers, c.maxUsers);
        EXPECT_EQ(dlg->ConfigurationPage()->Values().m_nLogLevel, c.logLevel);
    }
}

// Switching the camera type away and back without the defaults keeps the MPT105 settings that the
// other type only hides: the guard stays on with its minimum, on the page, in force and in the file.
TEST_F(ApplyConfigurationTest, CameraTypeThereAndBackKeepsMinDiskSpace)
{
    WriteConfiguration("MinDiskSpace=1\r\n");
    Start();
    dlg->show();
    ASSERT_EQ(dlg->Configuration().m_nMinDiskSpace, 1);
    dlg->OnCommand(PageCommand(pdcmd::kConfiguration));
    CConfigurationPage* page = dlg->ConfigurationPage();
    for (const int type : {0, 1}) {
        QString asked;
        pdtest::PressInNextMessageBox("No", &asked);
        page->CameraTypeBox()->setCurrentIndex(type);
        emit page->CameraTypeBox()->activated(type);
        EXPECT_EQ(asked, "Load default server and upload settings for this camera type?");
        EXPECT_EQ(dlg->Configuration().m_nCameraType, type);
        EXPECT_EQ(page->MinDiskBox()->isVisible(), type == 1);
    }
    EXPECT_TRUE(page->MinDiskBox()->isChecked());
    EXPECT_TRUE(page->MinDiskValue()->isEnabled());
    EXPECT_EQ(page->MinDiskValue()->value(), 1);
    EXPECT_EQ(dlg->Configuration().m_nMinDiskSpace, 1);
    const std::string saved = ReadFile(Folder("XDG_CONFIG_HOME") + "/Norv/PictureDrop/Configuration.ini");
    EXPECT_NE(saved.find("MinDiskSpace=1\r\n"), std::string::npos) << saved;
}

// Uploads the server refuses are errors of their account, traced where the default level shows
// them, and their reply says why.
TEST_F(ApplyConfigurationTest, RefusedUploadsCountAsErrorsAndSayWhy)
{
    Start();
    AddAccount("cam1", "pw");
    CUser reader = AddAccount("cam2", "pw");
    reader.m_directories[0].m_bAllowUpload = 0;
    app->Server().GetUserManager().AddOrReplaceUser(reader);
    double ms = 0;
    CFtpCameraClient cam1(std::chrono::milliseconds(10000)), cam2(std::chrono::milliseconds(10000));
    ASSERT_TRUE(cam1.Connect(Port(), ms));
    ASSERT_TRUE(cam1.Login("cam1", "pw", ms));
    ASSERT_TRUE(cam2.Connect(Port(), ms));
    ASSERT_TRUE(cam2.Login("cam2", "pw", ms));
    const std::string longName = std::string(300, 'n') + ".jpg";
    EXPECT_FALSE(cam1.Store(longName, "jpeg", true, ms));
    EXPECT_EQ(cam1.LastReply(),
              "STOR " + longName + ": 450 can't access file: name too long (304 bytes, at most 255).");
    EXPECT_FALSE(cam2.Store("a.jpg", "jpeg", true, ms));
    EXPECT_EQ(cam2.LastReply(), "STOR a.jpg: 550 Permission denied");
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(dlg->TracePage()->GetLevelFilter(), 3) << "the default level shows them";
    EXPECT_TRUE(HasTrace(dlg->TracePage(),
                         " - cam1 - STOR " + QString::fromStdString(std::string(40, 'n'))
                             + "... refused: 450 can't access file: name too long (304 bytes, at most 255)."));
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - cam2 - STOR a.jpg refused: 550 Permission denied"));
    CStatisticsPage* statistics = dlg->StatisticsPage();
    statistics->OnTimer();
    EXPECT_EQ(statistics->ServerValue(CStatisticsPage::kErrorRow), "2");
    std::map<QString, QString> errors;
    for (int i = 0; i < statistics->UserList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = statistics->UserList()->topLevelItem(i);
        errors[row->text(CStatisticsPage::kColUser)] = row->text(CStatisticsPage::kColErrors);
    }
    EXPECT_EQ(errors["cam1"], "1");
    EXPECT_EQ(errors["cam2"], "1");
}
