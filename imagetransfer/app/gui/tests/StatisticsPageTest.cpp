// The Statistics page: counters, partner rows keyed by name and address, the 5-second rates and Kick.

#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/app/gui/StatisticsPage.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Text of one cell of the partner list, with rows and columns numbered as the page numbers them.
QString Cell(const CStatisticsPage& page, int row, int column)
{
    return page.UserList()->topLevelItem(row)->text(column);
}

}  // namespace

TEST(StatisticsPageTest, ServerRowsReplaceOrSum)
{
    CStatisticsPage page;
    // Thirteen rows, with titles padded by spaces; row 3 is a separator.
    ASSERT_EQ(page.ServerList()->topLevelItemCount(), 13);
    EXPECT_EQ(page.ServerList()->topLevelItem(1)->text(0), "Active Connections   ");
    EXPECT_EQ(page.ServerValue(3), "") << "separator rows have no value";
    struct Step {
        int kind;
        std::int64_t value;
        int row;
        const char* shown;
    };
    // Each step sets one counter and names the row it shows in: files per second 12 shows as 1.2;
    // bytes received 1024 twice gives 2.0 KB, so that counter is added up while the others
    // replace; bytes sent 10 shows as "10.0 Byte"; disk full leaves row 12 at the send failures'
    // 4.
    const Step steps[] = {
        {ftp::kCounterTotalConnections, 7, 0, "7"},   {ftp::kCounterCurrentConnections, 2, 1, "2"},
        {ftp::kCounterFilesReceived, 5, 4, "5"},      {ftp::kCounterFilesPerSecond, 12, 5, "1.2"},
        {ftp::kCounterBytesReceived, 1024, 6, "1.0 KB"}, {ftp::kCounterBytesReceived, 1024, 6, "2.0 KB"},
        {ftp::kCounterBytesPerSecond, 2048, 7, "2.0 KB"}, {ftp::kCounterTransferFailures, 1, 8, "1"},
        {ftp::kCounterFilesSent, 3, 10, "3"},         {ftp::kCounterBytesSent, 10, 11, "10.0 Byte"},
        {ftp::kCounterSendFailures, 4, 12, "4"},      {ftp::kCounterDiskFull, 1, 12, "4"},
    };
    for (const auto& s : steps) {
        page.SetCounter(s.kind, s.value);
        EXPECT_EQ(page.ServerValue(s.row), s.shown) << "kind " << s.kind;
    }
    EXPECT_EQ(page.ActiveConnections(), 2);
    EXPECT_EQ(page.FilesUploaded(), 5);
    // The total upload is the sum of both 1024-byte steps.
    EXPECT_EQ(page.TotalUpload(), 2048u);
}

TEST(StatisticsPageTest, PartnerRowsRatesAndLastRefresh)
{
    CStatisticsPage page;
    page.OnClientConnected(11, "cam1", "10.0.0.5", 0);
    page.OnClientConnected(12, "CAM1", "10.0.0.5", 0);  // same partner again: one row, the new id
    page.OnClientConnected(13, "cam1", "10.0.0.6", 0);  // another address: a row of its own
    // The later partner's row (id 13) sits above the first, so the first partner is row 1.
    ASSERT_EQ(page.UserList()->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColThreadId), "12");
    // Role 0 shows as "Server".
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColRole), "Server");

    // Five files of 1048576 bytes: over the 5-second period that gives 1.0 file and 1.0 MB per
    // second, and 5.0 MB in total.
    for (int i = 0; i < 5; ++i)
        page.OnFileReceived(12, "/srv/cam1/", "a" + std::to_string(i) + ".jpg", 1048576);
    page.OnFileReceived(99, "/srv/", "nobody.jpg", 5);  // no record: nothing changes
    // "Cam1" matches cam1 regardless of case and counts in that row; "stranger" counts only on the
    // server's error row, which reaches 2.
    page.OnTraceError("Cam1");
    page.OnTraceError("stranger");
    EXPECT_EQ(page.ServerValue(CStatisticsPage::kErrorRow), "2");

    // Rates and the last file are written only on the timer tick.
    page.OnTimer();
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColFilesRate), "1.0");
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColUploadRate), "1.0 MB");
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColUpload), "5.0 MB");
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColLastFile), "/srv/cam1/a4.jpg");
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColErrors), "1");

    // A disconnect empties the live columns; the next tick shows the totals once more, then no more.
    page.OnFileReceived(12, "/srv/cam1/", "last.jpg", 10);
    page.OnClientDisconnected(11);  // both sessions of the partner end
    page.OnClientDisconnected(12);
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColUploadRate), "");
    // A disconnected row has its live columns emptied at once and 0 stored as its user data.
    EXPECT_EQ(page.UserList()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 0);
    page.OnTimer();
    // The one tick after the disconnect still shows the last file received before it.
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColLastFile), "/srv/cam1/last.jpg");
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColFilesRate), "");
    // A marker written by hand survives the next tick, showing that the disconnected row is no
    // longer refreshed.
    page.UserList()->topLevelItem(1)->setText(CStatisticsPage::kColFiles, "untouched");
    page.OnTimer();
    EXPECT_EQ(Cell(page, 1, CStatisticsPage::kColFiles), "untouched");
}

TEST(StatisticsPageTest, KickEndsServerConnectionsStopsClientsAndPassesDisconnectedRows)
{
    CStatisticsPage page;
    std::vector<int> kicked;
    std::vector<std::string> stopped;
    // The callbacks record what Kick would end, in place of the real actions.
    page.m_kickConnection = [&](int id) { kicked.push_back(id); };
    page.m_stopClient = [&](const std::string& name) { stopped.push_back(name); };
    page.OnClientConnected(21, "cam1", "10.0.0.1", 0);
    // Role 1 with an id of 1000000: this partner is stopped by name rather than kicked by id.
    page.OnClientConnected(1000000, "puller", "10.0.0.2", 1);
    page.OnClientConnected(23, "gone", "10.0.0.3", 0);
    // The row of "gone" is disconnected before the selection, so Kick does nothing for it.
    page.OnClientDisconnected(23);
    // Kick is off while no row is selected.
    EXPECT_FALSE(page.IsCommandEnabled(CStatisticsPage::kKickCommand));
    page.UserList()->selectAll();
    EXPECT_TRUE(page.IsCommandEnabled(CStatisticsPage::kKickCommand));
    page.OnCommand(CStatisticsPage::kKickCommand);
    EXPECT_EQ(kicked, std::vector<int> {21});
    EXPECT_EQ(stopped, std::vector<std::string> {"puller"});
}

// At the page's first (and the window's smallest) size every column title is shown whole.
TEST(StatisticsPageTest, ColumnTitlesAreNotCut)
{
    CStatisticsPage page;
    const QTreeWidget* list = page.UserList();
    // Title widths are measured with the header's own font; hidden columns are skipped.
    const QFontMetrics metrics(list->header()->font());
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        const QString title = list->headerItem()->text(column);
        EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(title)) << title.toStdString();
    }
}

// An account with two sessions at once from one address: both sessions' files count, the row stays
// connected while either lives, and Kick ends both.
TEST(StatisticsPageTest, SessionsAtOnceShareTheirRow)
{
    CStatisticsPage page;
    std::vector<int> kicked;
    page.m_kickConnection = [&](int id) { kicked.push_back(id); };
    page.OnClientConnected(31, "cam7", "10.0.0.7", 0);
    page.OnClientConnected(32, "cam7", "10.0.0.7", 0);
    page.OnFileReceived(31, "/srv/cam7/", "a.jpg", 100);
    page.OnFileReceived(32, "/srv/cam7/", "b.jpg", 100);
    // Session 32 ends while 31 lives, so the row stays connected, and c.jpg brings the file count
    // to 3.
    page.OnClientDisconnected(32);
    page.OnFileReceived(31, "/srv/cam7/", "c.jpg", 100);
    page.OnTimer();
    ASSERT_EQ(page.UserList()->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(page, 0, CStatisticsPage::kColFiles), "3");
    EXPECT_EQ(Cell(page, 0, CStatisticsPage::kColLastFile), "/srv/cam7/c.jpg");
    // The row shows the surviving session's id.
    EXPECT_EQ(Cell(page, 0, CStatisticsPage::kColThreadId), "31");
    EXPECT_FALSE(Cell(page, 0, CStatisticsPage::kColLoginTime).isEmpty());

    // A third session joins the same row; Kick ends both live sessions, 31 and 33, but not the
    // ended 32.
    page.OnClientConnected(33, "cam7", "10.0.0.7", 0);
    page.UserList()->selectAll();
    page.OnCommand(CStatisticsPage::kKickCommand);
    EXPECT_EQ(kicked, (std::vector<int>{31, 33}));
    page.OnClientDisconnected(31);
    page.OnClientDisconnected(33);
    // Only when the last session ends is the login time cleared and the user data set to 0.
    EXPECT_TRUE(Cell(page, 0, CStatisticsPage::kColLoginTime).isEmpty());
    EXPECT_EQ(page.UserList()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
}
