// The Statistics page in the whole window, fed by real FTP sessions (Python's ftplib): an account that
// holds two sessions at once from one address, and the summary after the server stops.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/gui/PdTest.h"

#include <QProcess>
#include <QTreeWidget>

#include <fstream>

using namespace pdapptest;

namespace {

class StatisticsWindowTest : public WindowFixture {};

// Two sessions of cam7: the first uploads 20 files while the second uploads one and leaves; the first
// uploads once more, says "ready" and waits for a line before it downloads a file and leaves.
constexpr const char* kTwoSessions = R"(import ftplib, io, sys
port = int(sys.argv[1])
def session():
    s = ftplib.FTP()
    s.connect('127.0.0.1', port, timeout=30)
    s.login('cam7', 'cam7')
    return s
first, second = session(), session()
for i in range(20):
    first.storbinary('STOR a%02d.jpg' % i, io.BytesIO(b'a' * 1000))
second.storbinary('STOR b.jpg', io.BytesIO(b'b' * 500))
second.quit()
first.storbinary('STOR a20.jpg', io.BytesIO(b'a' * 1000))
print('ready', flush=True)
sys.stdin.readline()
got = io.BytesIO()
first.retrbinary('RETR a00.jpg', got.write)
first.quit()
print('done', len(got.getvalue()), flush=True)
)";

}  // namespace

TEST_F(StatisticsWindowTest, TwoSessionsOfOneAccountAllCountAndTheSummaryEndsWithTheServer)
{
    Start();
    CUser cam7 = AddAccount("cam7", "cam7");
    cam7.m_directories.front().m_bAllowDownload = 1;
    app->Server().GetUserManager().AddOrReplaceUser(cam7);
    dlg->OnCommand(pdcmd::kAccountsChanged);
    dlg->resize(1000, 800);
    dlg->show();
    dlg->OnCommand(PageCommand(pdcmd::kStatistics));
    CStatisticsPage* page = dlg->StatisticsPage();
    ASSERT_TRUE(page->isVisible());

    const std::string script = Folder("two_sessions.py");
    std::ofstream(script) << kTwoSessions;
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(SYSTEM_PYTHON), {QString::fromStdString(script), QString::number(Port())});
    ASSERT_TRUE(client.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] {
            said += client.readAll();
            const auto records = page->Records();
            return said.contains("ready") && records.size() == 1 && records[0].m_nFiles == 22 && true;
        },
        60000))
        << said.toStdString();

    // One row for the account at its address: every upload of both sessions, the newest file, and
    // connected while its first session goes on.
    page->OnTimer();
    QTreeWidget* users = page->UserList();
    ASSERT_EQ(users->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = users->topLevelItem(0);
    EXPECT_EQ(row->text(CStatisticsPage::kColUser), "cam7");
    EXPECT_EQ(row->text(CStatisticsPage::kColAddress), "127.0.0.1");
    EXPECT_EQ(row->text(CStatisticsPage::kColFiles), "22");
    EXPECT_EQ(row->text(CStatisticsPage::kColUpload), "21.0 KB");
    EXPECT_TRUE(row->text(CStatisticsPage::kColLastFile).endsWith("a20.jpg"))
        << row->text(CStatisticsPage::kColLastFile).toStdString();
    EXPECT_FALSE(row->text(CStatisticsPage::kColLoginTime).isEmpty()) << "connected";
    EXPECT_FALSE(row->text(CStatisticsPage::kColFilesRate).isEmpty()) << "connected";
    EXPECT_NE(row->data(0, Qt::UserRole).toInt(), 0) << "Kick reaches it";
    const QRect shown = users->visualItemRect(row);
    EXPECT_TRUE(users->viewport()->rect().contains(shown.topLeft()));

    // The server's own tick of the period with the uploads shows a rate.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->ServerValue(5).toDouble() > 0; }, 15000));

    client.write("go\n");
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] {
            said += client.readAll();
            return client.state() == QProcess::NotRunning && true;
        },
        60000))
        << said.toStdString();
    EXPECT_TRUE(said.contains("done 1000")) << said.toStdString();
    page->OnTimer();
    EXPECT_TRUE(row->text(CStatisticsPage::kColLoginTime).isEmpty()) << "disconnected";
    EXPECT_EQ(row->text(CStatisticsPage::kColFiles), "22");

    // Stopped: the counts as they end, no rates, no connections.
    dlg->OnCommand(pdcmd::kStopServer);
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] { return page->ServerValue(5) == "0.0" && page->ServerValue(1) == "0" && page->ServerValue(10) == "1"; },
        15000))
        << page->ServerValue(5).toStdString() << " " << page->ServerValue(10).toStdString();
    EXPECT_EQ(page->ServerValue(0), "2") << "Total Connections";
    EXPECT_EQ(page->ServerValue(4), "22") << "Files Uploaded";
    EXPECT_EQ(page->ServerValue(7), "0.0 Byte") << "Upload/s";
    EXPECT_EQ(page->ServerValue(12), "0") << "Failed Downloads";
}
