// The Statistics page in the whole window, fed by real FTP sessions (Python's ftplib): an account that
// holds two sessions at once from one address, and the summary after the server stops; the errors of
// damaged settings files, whichever part of the program read them.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/gui/ColorListBox.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTreeWidget>

#include <chrono>
#include <fstream>
#include <set>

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

// Every damaged settings file is named in red in the Server Trace, and every red line counts in "Error
// Count", whoever read the file: the server (Users.ini), the window at its start (Configuration.ini,
// VisualSettings.ini), a category key (Categories.ini) or the Tunnel View (a project).
TEST_F(StatisticsWindowTest, EveryDamagedSettingsFileCountsItsRedLines)
{
    const std::string nul(1, '\0');
    const std::string sort = Folder("sort");
    QDir().mkpath(QString::fromStdString(SettingsFile("")));
    const std::pair<const char*, std::string> settings[] = {
        {"Configuration.ini",
         "[FTP Server Settings]\r\nPort=0\r\n[Camera]\r\nType=1\r\n[Log Settings]\r\nLogLevel=" + nul + "3\r\n"},
        {"Users.ini", "[cam9]\r\nPassword=" + nul + "\r\n"},
        {"VisualSettings.ini", "[Settings]\r\nFontScale=" + nul + "150\r\n"},
        {"Categories.ini",
         "[Settings]\r\nRootFolder=" + sort +
             "\r\nUseRootFolder=1\r\nAction=0\r\n\r\n"
             "[Good]\r\nPath=\r\n\r\n[Bad]\r\nPath=" +
             nul + "\r\n"},
    };
    std::set<std::string> damaged;
    for (const auto& [name, bytes] : settings) {
        ftptest::WriteFileBytes(SettingsFile(name), bytes);
        damaged.insert(SettingsFile(name));
    }
    Start();
    dlg->resize(1000, 800);
    dlg->show();

    const std::string project = dlg->TunnelViewPage()->ProjectsFolder() + "Damaged.tvp";
    ftptest::WriteFileBytes(
        project, "[TunnelViewProject]\r\nLayout=1\r\n\r\n[1]\r\nName=\r\nIsEmpty=1\r\nRotation=" + nul + "0\r\n\r\n");
    damaged.insert(project);
    dlg->OnCommand(PageCommand(pdcmd::kTunnelView));
    dlg->TunnelViewPage()->LoadProject(project);

    const std::string image = Folder("a.jpg");
    QImage picture(64, 32, QImage::Format_Grayscale8);
    picture.fill(100);
    ASSERT_TRUE(picture.save(QString::fromStdString(image), "JPEG"));
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    dlg->OnWindowMessage(pdcmd::kShowImageList, {image});
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->ImageViewPage()->HasValidImage(); }));
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_1));
    ASSERT_TRUE(app->FileThread().WaitIdle(std::chrono::seconds(10)));
    ASSERT_TRUE(WaitIdle());

    CTracePage* trace = dlg->TracePage();
    trace->Refresh();
    int red = 0;
    std::set<std::string> named;
    for (int i = 0; i < trace->List()->count(); ++i) {
        if (trace->List()->ItemColor(i) != CTracePage::LevelColor(ftp::kLevelError))
            continue;
        ++red;
        const std::string line = trace->List()->item(i)->text().toStdString();
        for (const auto& file : damaged)
            if (line.find(" - " + file + " is damaged at line ") != std::string::npos)
                named.insert(file);
    }
    EXPECT_EQ(named, damaged);
    EXPECT_EQ(dlg->StatisticsPage()->ServerValue(CStatisticsPage::kErrorRow).toStdString(), std::to_string(red));
}
