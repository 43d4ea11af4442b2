// Applying an edited configuration in the window: only listening values restart the server, so a
// camera's session survives everything else; the changes are traced and the warning box comes once.

#include "AppTestSupport.h"

#include "bench/ftp_load/FtpCameraClient.h"
#include "imagetransfer/server/gui/ColorListBox.h"
#include "imagetransfer/server/gui/PdTest.h"
#include "imagetransfer/server/gui/TracePage.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace pdapptest;

namespace {

class ApplyConfigurationTest : public WindowFixture {};

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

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
    const int newPort = FreePort();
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
