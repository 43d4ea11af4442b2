// Account changes on the User Accounts page take effect at once while cameras stay connected.

#include "AppTestSupport.h"

#include "bench/ftp_load/FtpCameraClient.h"
#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pdapptest;

namespace {

class LiveAccountsTest : public WindowFixture {};

int RowOf(CUserAccountsPage* page, const QString& name)
{
    const auto items = page->UserList()->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? -1 : page->UserList()->row(items.front());
}

}  // namespace

// The window is told about cam1 and cam3 before the page's list is filled and before either camera
// logs in with them.
TEST_F(LiveAccountsTest, PageChangesApplyWhileCamerasStayConnected)
{
    Start();
    AddAccount("cam1", "pw");
    AddAccount("cam3", "pw");
    dlg->OnCommand(pdcmd::kAccountsChanged);
    CUserAccountsPage* page = dlg->UserAccountsPage();
    page->FillUserList();
    double ms = 0;
    // Each client waits up to 10 seconds for a reply. ms is handed to every call and never checked
    // afterwards.
    CFtpCameraClient first(std::chrono::milliseconds(10000)), third(std::chrono::milliseconds(10000));
    ASSERT_TRUE(first.Connect(Port(), ms) && first.Login("cam1", "pw", ms));
    ASSERT_TRUE(third.Connect(Port(), ms) && third.Login("cam3", "pw", ms));

    // A new account through the wizard.
    const QString root = QString::fromStdString(Folder("ftp"));
    // The wizard opens as a modal dialog, so its answer is registered before RunAccountWizard
    // opens it. The handler enters the name and a matching password pair, moves on to the second
    // page for the home folder, and accepts.
    pdtest::AnswerNextModal([root](QWidget* modal) {
        auto* wizard = qobject_cast<CWizardSheet*>(modal);
        ASSERT_NE(wizard, nullptr);
        wizard->Page1()->NameEdit()->setText("cam2");
        wizard->Page1()->PasswordEdit()->setText("pw2");
        wizard->Page1()->ConfirmEdit()->setText("pw2");
        wizard->next();
        wizard->Page2()->HomeEdit()->setText(root);
        wizard->accept();
    });
    page->RunAccountWizard({});
    // cam1's history and position change.
    page->ShowUser(RowOf(page, "cam1"));
    // The click flips the history box from whatever it showed. ApplyUser must succeed for the
    // change to be stored while cam1 stays logged in.
    page->HistoryBox()->click();
    ASSERT_TRUE(page->ApplyUser());
    // cam3 goes while it is logged in.
    page->ShowUser(RowOf(page, "cam3"));
    // Deleting asks for confirmation, so the Yes press is queued before DeleteUser and answers the
    // box as soon as it opens.
    pdtest::PressInNextMessageBox("Yes");
    page->DeleteUser();

    // cam1's session survives both the edit of its own account and the removal of cam3.
    EXPECT_TRUE(first.Store("after.jpg", "jpeg", true, ms)) << "the remaining session goes on";
    CFtpCameraClient second(std::chrono::milliseconds(10000));
    EXPECT_TRUE(second.Connect(Port(), ms) && second.Login("cam2", "pw2", ms)) << "a new account logs in at once";
    // Command returns false once NOOP no longer gets its expected reply. Events are processed
    // while polling for up to 10 seconds.
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return !third.Command("NOOP", '2'); }, 10000))
        << "the removed account's session ends";

    std::string output;
    const std::string users = app->GetAppDataFile("Users.ini", false);
    // configparser runs without interpolation, so values with percent signs still parse. Sorting
    // the sections gives a fixed order to compare.
    EXPECT_EQ(RunCommand("/usr/bin/python3 -c \"import configparser,sys; p=configparser.ConfigParser(interpolation=None); "
                         "p.read(sys.argv[1]); print(sorted(p.sections()))\" '" + users + "'",
                         &output),
              0);
    // anonymous stays alongside the accounts, cam2 has been added and cam3 is gone.
    EXPECT_EQ(output, "['anonymous', 'cam1', 'cam2']\n");
}

TEST_F(LiveAccountsTest, AnUploadReachesHistoryAndStatisticsAndKickEndsTheSession)
{
    Start();
    AddAccount("cam1", "pw");
    dlg->OnCommand(pdcmd::kAccountsChanged);
    double ms = 0;
    CFtpCameraClient camera(std::chrono::milliseconds(10000));
    ASSERT_TRUE(camera.Connect(Port(), ms) && camera.Login("cam1", "pw", ms));
    // The stored file holds 5000 bytes of 'j'.
    ASSERT_TRUE(camera.Store("a.jpg", std::string(5000, 'j'), true, ms));
    CStatisticsPage* statistics = dlg->StatisticsPage();
    // Statistics arrive asynchronously, so polling goes on until there is exactly one record and
    // it counts one file.
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        const auto records = statistics->Records();
        return records.size() == 1 && records[0].m_nFiles == 1;
    }));
    std::vector<std::string> history;
    dlg->History().GetUserHistory("cam1", history);
    ASSERT_EQ(history.size(), 1u);
    // The history entry is a longer path, so only its last six characters, the slash and the file
    // name, are compared.
    EXPECT_EQ(history[0].substr(history[0].size() - 6), "/a.jpg");

    // The rates are those of the first 5-second tick after the upload. Under load the page's own
    // tick may already have come; a second one would show the next, empty interval.
    const QTreeWidgetItem* row = statistics->UserList()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    // One manual tick runs only if the page's own timer has not filled the row yet. An
    // unconditional call could move the row on to the next, empty interval.
    if (row->text(CStatisticsPage::kColFiles) != "1")
        statistics->OnTimer();
    EXPECT_EQ(row->text(CStatisticsPage::kColFiles), "1");
    // 5000 bytes are shown as 4.9 KB: 5000 / 1024 ≈ 4.88, rounded to one decimal.
    EXPECT_EQ(row->text(CStatisticsPage::kColUpload), "4.9 KB");
    // One file in a 5-second tick gives 1 / 5 = 0.2 files per second.
    EXPECT_EQ(row->text(CStatisticsPage::kColFilesRate), "0.2");
    EXPECT_EQ(row->text(CStatisticsPage::kColRole), "Server");

    // Kick acts on the selected rows, so every row is selected first.
    statistics->UserList()->selectAll();
    statistics->OnCommand(CStatisticsPage::kKickCommand);
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return !camera.Command("NOOP", '2'); }, 10000)) << "Kick ends the session";
}
