// The Configuration and User Accounts pages reach the window only through their signals: each
// question and request the window connects must arrive where it acts (the password prompt, the
// log in use, the file thread, the pull clients).

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"
#include "imagetransfer/gui/PdTest.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>

#include <chrono>
#include <fstream>

using namespace pdapptest;

namespace {

class PageSignalsWindowTest : public WindowFixture {};

bool Exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

}  // namespace

TEST_F(PageSignalsWindowTest, ConfigurationAsksTheWindowsPasswordAndClearsItsLog)
{
    Start();
    CConfigurationPage* page = dlg->ConfigurationPage();
    const int before = page->Values().m_bPwdProtection;
    for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(answer);
        int asked = 0;
        dlg->m_askPassword = [&](const auto&) { ++asked; return answer; };
        page->PasswordBox()->click();
        EXPECT_EQ(asked, 1);
        const int expected = answer == QDialog::Accepted ? !before : before;
        EXPECT_EQ(page->Values().m_bPwdProtection, expected);
        EXPECT_EQ(dlg->Configuration().m_bPwdProtection, expected) << "the switch is applied at once (142)";
    }

    // Clear Log: the program's old log files go through the file thread, another file stays, and the
    // log in use starts again.
    const std::string log = app->Log().GetPath();
    const std::string folder = QFileInfo(QString::fromStdString(log)).absolutePath().toStdString();
    const std::string old = folder + "/20200101_PictureDrop.log", other = folder + "/other.log";
    std::ofstream(old) << "old";
    std::ofstream(other) << "other";
    pdtest::PressInNextMessageBox("Yes");
    page->ClearLog();
    // Every queued delete has run before the log is looked at: a late one would take the new log.
    ASSERT_TRUE(app->FileThread().WaitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return !Exists(old); }));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return ReadFile(log).find("CLEARED LOGFILE") != std::string::npos; }))
        << ReadFile(log);
}

TEST_F(PageSignalsWindowTest, AccountsPageFollowsAndStopsTheWindowsPullClients)
{
    Start();
    CUser camera = AddAccount("cam2", "secret");
    camera.m_sCameraAddress = "127.0.0.1";
    camera.m_nCameraPort = 1;  // nobody listens: the client tries and reports
    dlg->StartFtpClient(camera);
    ASSERT_TRUE(dlg->HasFtpClient("cam2"));

    CUserAccountsPage* page = dlg->UserAccountsPage();
    page->FillUserList();
    const auto items = page->UserList()->findItems("cam2", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    page->ShowUser(page->UserList()->row(items.front()));
    EXPECT_TRUE(page->Button("Stop FTP Client")->isEnabled()) << "the page asks the window whether one runs";
    EXPECT_FALSE(page->Button("Start FTP Client...")->isEnabled());

    page->StopFtpClient();
    EXPECT_FALSE(dlg->HasFtpClient("cam2"));
    EXPECT_FALSE(page->Button("Stop FTP Client")->isEnabled());
    EXPECT_TRUE(page->Button("Start FTP Client...")->isEnabled());
}
