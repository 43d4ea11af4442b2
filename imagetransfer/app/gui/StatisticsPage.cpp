/*
 * Shows the server's counters in a fixed summary list and one row per account and address in the
 * user list, both fed from server events through OnServerEvent. Per-user events update m_records
 * under m_lock; the timer then writes every changed record into its row, computes rates from the
 * interval counters and resets them. A record is matched to its row by user name, compared without
 * case, and address, and keeps the list of connection ids it has open. Kicking reads the selected
 * rows' ids and calls the kick or stop callbacks outside the lock.
 */
#include "imagetransfer/app/gui/StatisticsPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/server/FtpConstants.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>

namespace {

// One summary row: its label and the counter kind that fills it.
struct ServerRow {
    const char* label;
    int kind;  // -1: no counter
};
// Rows 3 and 9 separate the groups; "Error Count" is counted here.
constexpr ServerRow kServerRows[] = {
    {"Total Connections", ftp::kCounterTotalConnections},
    {"Active Connections   ", ftp::kCounterCurrentConnections},
    {"Error Count", -1},
    {"", -1},
    {"Files Uploaded", ftp::kCounterFilesReceived},
    {"Files Uploaded/s", ftp::kCounterFilesPerSecond},
    {"Total Upload", ftp::kCounterBytesReceived},
    {"Upload/s", ftp::kCounterBytesPerSecond},
    {"Failed Uploads", ftp::kCounterTransferFailures},
    {"", -1},
    {"Files Downloaded", ftp::kCounterFilesSent},
    {"Total Download", ftp::kCounterBytesSent},
    {"Failed Downloads", ftp::kCounterSendFailures},
};

// The order here is the column order the kCol indexes refer to.
constexpr const char* kUserColumns[] = {"User",   "ThreadID", "PictureDrop is...", "IP Address", "Login Time", "Error Count",
                                        "Upload", "Upload/s", "Files",             "Files/s",    "Last File"};
// Minimum widths per column; 0 marks a column sized by SizeUserColumns (User, Last File) or hidden
// (ThreadID).
constexpr int kFixedWidths[] = {0, 0, 80, 90, 130, 70, 70, 70, 50, 50, 0};
constexpr int kTitlePadding = 20;  // the header's margins and sort mark around a column title

constexpr CAnchorEntry kStatisticsAnchors[] = {
    {CStatisticsPage::kServerGroupId, ANCHOR_SIZE_X},
    {CStatisticsPage::kServerListId, ANCHOR_SIZE_X},
    {CStatisticsPage::kUserListId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {CStatisticsPage::kUserGroupId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {-1, 0},
};

// Text for a byte count, formatted by FormatByteSize.
QString ByteSize(std::uint64_t bytes)
{
    return Text(FormatByteSize(bytes));
}

// Image 0 a connected partner, image 1 a disconnected one.
QIcon StateIcon(bool connected)
{
    // A 16×16 circle, green when connected and grey otherwise, on a transparent background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(connected ? QColor(0, 170, 0) : QColor(150, 150, 150));
    painter.setPen(Qt::black);
    painter.drawEllipse(2, 2, 11, 11);
    return QIcon(pixmap);
}

// Named from its id with ControlName, the same id the anchor table uses.
QTreeWidget* MakeReportList(QWidget* parent, int id)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(CAnchorDialog::ControlName(id));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setUniformRowHeights(true);
    list->setIconSize(QSize(16, 16));
    return list;
}

}  // namespace

CStatisticsPage::CStatisticsPage(QWidget* parent) : CAnchorDialog(parent)
{
    auto* serverGroup = new QGroupBox(tr("Server Statistics"), this);
    serverGroup->setObjectName(ControlName(kServerGroupId));
    m_pServerList = MakeReportList(this, kServerListId);
    m_pServerList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pServerList->setHeaderLabels({tr("Statistic"), tr("Value")});
    for (const auto& row : kServerRows) {
        auto* item = new QTreeWidgetItem(m_pServerList, {QString::fromLatin1(row.label)});
        // Blank separator rows get no value, so they stay empty.
        if (row.label[0] != '\0')
            item->setText(1, QStringLiteral("0"));
    }
    for (int column = 0; column < 2; ++column)
        m_pServerList->resizeColumnToContents(column);
    // The summary shows every counter at once: its list is as high as its rows, whatever the font.
    const int rows = m_pServerList->topLevelItemCount();
    // Row height is the list's own hint or the font height plus 4, whichever is larger.
    const int rowHeight = std::max(m_pServerList->sizeHintForRow(0), m_pServerList->fontMetrics().height() + 4);
    const int listHeight =
        m_pServerList->header()->sizeHint().height() + rows * rowHeight + 2 * m_pServerList->frameWidth() + 4;
    // The user group starts below the summary list. For a header of 24, 13 rows of 20 and a frame
    // of 1, listHeight is 24+260+2+4 = 290 and userTop is 4+18+290+14 = 326, so the page becomes
    // 600×566.
    const int userTop = 4 + 18 + listHeight + 14;
    resize(600, userTop + 240);
    serverGroup->setGeometry(6, 4, 588, listHeight + 26);
    m_pServerList->setGeometry(16, 22, 568, listHeight);

    auto* userGroup = new QGroupBox(tr("User Statistics"), this);
    userGroup->setObjectName(ControlName(kUserGroupId));
    userGroup->setGeometry(6, userTop, 588, 234);
    m_pUserList = MakeReportList(this, kUserListId);
    m_pUserList->setGeometry(16, userTop + 18, 568, 208);
    m_pUserList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headers;
    for (const char* column : kUserColumns)
        headers << QString::fromLatin1(column);
    m_pUserList->setHeaderLabels(headers);
    SizeUserColumns();

    // Called after every control has its starting geometry and name.
    InitLayout(false);
    // Each tick refreshes the user rows from the records.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer.start(kTimerMs);
}

const CAnchorEntry* CStatisticsPage::GetAnchorMap() const
{
    return kStatisticsAnchors;
}

// An out-of-range row gives an empty string.
QString CStatisticsPage::ServerValue(int row) const
{
    const QTreeWidgetItem* item = m_pServerList->topLevelItem(row);
    return item ? item->text(1) : QString();
}

void CStatisticsPage::SetServerValue(int row, const QString& text)
{
    if (QTreeWidgetItem* item = m_pServerList->topLevelItem(row))
        item->setText(1, text);
}

// Returns a copy taken under the lock, so the caller can read it while events go on.
std::vector<CUserStatistics> CStatisticsPage::Records() const
{
    std::lock_guard lock(m_lock);
    return m_records;
}

// Finds the summary row of the counter kind; a kind without a row changes nothing.
void CStatisticsPage::SetCounter(int kind, std::int64_t value)
{
    int row = -1;
    for (int i = 0; i < static_cast<int>(std::size(kServerRows)); ++i)
        if (kServerRows[i].kind == kind)
            row = i;
    if (row < 0)
        return;
    switch (kind) {
    // Byte counts sent and received arrive as increments added to the page's totals; the other
    // kinds are absolute values.
    case ftp::kCounterBytesSent:
        // Increments; the totals live as long as the page.
        m_nTotalDownload += static_cast<std::int32_t>(value);
        SetServerValue(row, ByteSize(static_cast<std::uint64_t>(m_nTotalDownload)));
        return;
    case ftp::kCounterBytesReceived:
        m_nTotalUpload += static_cast<std::uint64_t>(static_cast<std::int32_t>(value));
        SetServerValue(row, ByteSize(m_nTotalUpload));
        return;
    // The value counts tenths of a file: 25 shows as "2.5".
    case ftp::kCounterFilesPerSecond: SetServerValue(row, QString::asprintf("%.1f", double(value) / 10.0)); return;
    case ftp::kCounterBytesPerSecond: SetServerValue(row, ByteSize(static_cast<std::uint64_t>(value))); return;
    // Both counts are also kept in members before being written as whole numbers.
    case ftp::kCounterCurrentConnections: m_nActive = static_cast<int>(value); break;
    case ftp::kCounterFilesReceived: m_nFilesUploaded = static_cast<int>(value); break;
    default: break;
    }
    SetServerValue(row, QString::asprintf("%d", static_cast<int>(value)));
}

// The name is compared without case, the address exactly: "Cam1" and "cam1" from the same address
// share a record.
CUserStatistics* CStatisticsPage::FindRecord(const std::string& userName, const std::string& address)
{
    for (auto& record : m_records)
        if (EqualNoCase(record.m_sUserName, userName) && record.m_sAddress == address)
            return &record;
    return nullptr;
}

CUserStatistics* CStatisticsPage::FindRecord(int threadId)
{
    // Id 0 marks a row with no connection, so it never matches.
    if (threadId == 0)
        return nullptr;
    for (auto& record : m_records)
        if (std::find(record.m_sessions.begin(), record.m_sessions.end(), threadId) != record.m_sessions.end())
            return &record;
    return nullptr;
}

// Same match as FindRecord, on the row's texts.
QTreeWidgetItem* CStatisticsPage::FindRow(const CUserStatistics& record) const
{
    const QString name = Text(record.m_sUserName);
    const QString address = Text(record.m_sAddress);
    for (int i = 0; i < m_pUserList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pUserList->topLevelItem(i);
        if (item->text(kColUser).compare(name, Qt::CaseInsensitive) == 0 && item->text(kColAddress) == address)
            return item;
    }
    return nullptr;
}

// A new account and address gets a record and a row inserted at the top; a known one is reused and
// reconnected.
void CStatisticsPage::OnClientConnected(int threadId, const std::string& userName, const std::string& address,
                                        int role)
{
    std::lock_guard lock(m_lock);
    CUserStatistics* record = FindRecord(userName, address);
    if (!record) {
        CUserStatistics fresh;
        fresh.m_sUserName = userName;
        fresh.m_sAddress = address;
        m_records.push_back(std::move(fresh));
        // Taken after push_back, since the vector may have moved its elements.
        record = &m_records.back();
        auto* item = new QTreeWidgetItem;
        item->setText(kColUser, Text(userName));
        item->setText(kColAddress, Text(address));
        m_pUserList->insertTopLevelItem(0, item);
    }
    record->m_bChanged = true;
    record->m_bConnected = true;
    // Adding the id only once lets a repeated connect event leave the session list unchanged.
    if (std::find(record->m_sessions.begin(), record->m_sessions.end(), threadId) == record->m_sessions.end())
        record->m_sessions.push_back(threadId);
    record->m_nThreadId = threadId;
    record->m_nRole = role;
    // The C locale keeps month names the same whatever the system language.
    record->m_sLoginTime = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy - HH:mm:ss")).toStdString();
    if (QTreeWidgetItem* item = FindRow(*record)) {
        // The row's data holds the connection id that KickSelected reads back.
        item->setData(0, Qt::UserRole, threadId);
        item->setText(kColThreadId, QString::number(threadId));
        item->setText(kColRole, role == 0 ? QStringLiteral("Server") : QStringLiteral("Client"));
        item->setText(kColLoginTime, Text(record->m_sLoginTime));
        item->setText(kColErrors, QString::number(record->m_nErrors));
        item->setIcon(kColUser, StateIcon(true));
    }
}

// Drops the id from the record's sessions; the row goes grey only when no session is left.
void CStatisticsPage::OnClientDisconnected(int threadId)
{
    std::lock_guard lock(m_lock);
    CUserStatistics* record = FindRecord(threadId);
    if (!record)
        return;
    std::erase(record->m_sessions, threadId);
    QTreeWidgetItem* item = FindRow(*record);
    if (!record->m_sessions.empty()) {
        // Another session of the account goes on: the row stays connected and names that one.
        record->m_nThreadId = record->m_sessions.back();
        record->m_bChanged = true;
        if (item) {
            item->setData(0, Qt::UserRole, record->m_nThreadId);
            item->setText(kColThreadId, QString::number(record->m_nThreadId));
        }
        return;
    }
    record->m_bConnected = false;
    if (item) {
        // 0 in the row's data makes KickSelected skip it.
        item->setData(0, Qt::UserRole, 0);
        for (const int column : {kColThreadId, kColLoginTime, kColUploadRate, kColFilesRate})
            item->setText(column, QString());
        item->setIcon(kColUser, StateIcon(false));
    }
    // The id may come again for another partner: the record keeps only its totals.
    record->m_nThreadId = 0;
}

// Counts the file in the record's totals and in the interval the timer turns into rates; unknown
// ids are ignored.
void CStatisticsPage::OnFileReceived(int threadId, const std::string& folder, const std::string& fileName,
                                     std::uint64_t size)
{
    std::lock_guard lock(m_lock);
    CUserStatistics* record = FindRecord(threadId);
    if (!record)
        return;
    record->m_sLastFile = folder + fileName;
    ++record->m_nFiles;
    ++record->m_nIntervalFiles;
    record->m_nBytes += size;
    record->m_nIntervalBytes += size;
    record->m_bChanged = true;
}

// The error counts for the first record with that name only, and always for the page's total.
void CStatisticsPage::OnTraceError(const std::string& userName)
{
    std::lock_guard lock(m_lock);
    for (auto& record : m_records) {
        if (EqualNoCase(record.m_sUserName, userName)) {
            ++record.m_nErrors;
            record.m_bChanged = true;
            break;
        }
    }
    ++m_nErrors;
    SetServerValue(kErrorRow, QString::number(m_nErrors));
}

// Writes every changed record into its row; a record without a row is skipped.
void CStatisticsPage::OnTimer()
{
    std::lock_guard lock(m_lock);
    m_pUserList->setUpdatesEnabled(false);
    for (auto& record : m_records) {
        if (!record.m_bChanged)
            continue;
        QTreeWidgetItem* item = FindRow(record);
        if (!item)
            continue;
        item->setText(kColThreadId, record.m_nThreadId ? QString::number(record.m_nThreadId) : QString());
        item->setText(kColErrors, QString::number(record.m_nErrors));
        item->setText(kColLastFile, Text(record.m_sLastFile));
        item->setText(kColUpload, ByteSize(record.m_nBytes));
        item->setText(kColFiles, QString::number(record.m_nFiles));
        if (record.m_bConnected) {
            item->setText(kColLoginTime, Text(record.m_sLoginTime));
            item->setText(kColAddress, Text(record.m_sAddress));
            // Rates come from the interval counters divided by kRateSeconds and are shown only
            // while connected.
            item->setText(kColUploadRate, ByteSize(record.m_nIntervalBytes / kRateSeconds));
            item->setText(kColFilesRate, QString::asprintf("%.1f", record.m_nIntervalFiles / double(kRateSeconds)));
        }
        // Interval counters restart every tick, also for records whose rates are not shown.
        record.m_nIntervalBytes = 0;
        record.m_nIntervalFiles = 0;
        // Connected records stay changed and are refreshed every tick, so their rates fall to zero
        // when idle; a disconnected one is written once more and then left.
        if (!record.m_bConnected)
            record.m_bChanged = false;
    }
    m_pUserList->setUpdatesEnabled(true);
}

// Collects the targets under the lock, then acts after releasing it.
void CStatisticsPage::KickSelected()
{
    std::vector<int> connections;
    std::vector<std::string> clients;
    {
        std::lock_guard lock(m_lock);
        for (QTreeWidgetItem* item : m_pUserList->selectedItems()) {
            const CUserStatistics* record = FindRecord(item->data(0, Qt::UserRole).toInt());
            if (!record)
                continue;  // a disconnected row carries 0
            // Role 0 connections are ended one by one for every session; other roles are stopped
            // by user name.
            if (record->m_nRole == 0)
                // The row stands for the account at its address: every session of it ends.
                connections.insert(connections.end(), record->m_sessions.begin(), record->m_sessions.end());
            else
                clients.push_back(record->m_sUserName);
        }
    }
    // Outside the lock: stopping a pull client comes back here with its disconnect.
    for (const int id : connections)
        if (m_kickConnection)
            m_kickConnection(id);
    for (const auto& name : clients)
        if (m_stopClient)
            m_stopClient(name);
}

void CStatisticsPage::OnCommand(int command)
{
    if (command == kKickCommand)
        KickSelected();
}

// Kick is enabled only while a user row is selected; other commands are always enabled.
bool CStatisticsPage::IsCommandEnabled(int command) const
{
    return command != kKickCommand || !m_pUserList->selectedItems().isEmpty();
}

// Only error-level trace events are counted; connections from events are given role 0.
void CStatisticsPage::OnServerEvent(const CServerEvent& e)
{
    switch (e.code) {
    case kEventTrace:
        if (e.logLevel == ftp::kLevelError)
            OnTraceError(e.userName);
        return;
    case kEventClientConnected: OnClientConnected(e.connectionId, e.userName, e.address, 0); return;
    case kEventClientDisconnected: OnClientDisconnected(e.connectionId); return;
    case kEventCounter: SetCounter(e.kind, static_cast<std::int64_t>(e.value)); return;
    case kEventFileReceived: OnFileReceived(e.connectionId, e.folder, e.fileName, e.size); return;
    default: return;
    }
}

void CStatisticsPage::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu appears only while the user list has focus and a selection.
    if (!m_pUserList->hasFocus() || m_pUserList->selectedItems().isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(tr("Kick User(s)"), this, [this] { KickSelected(); });
    menu.exec(event->globalPos());
}

void CStatisticsPage::resizeEvent(QResizeEvent* event)
{
    CAnchorDialog::resizeEvent(event);
    // Guards the resize made in the constructor before the user list exists.
    if (m_pUserList)
        SizeUserColumns();
}

// Sizes the user columns from their titles and contents, and gives Last File the rest of the
// width.
void CStatisticsPage::SizeUserColumns()
{
    m_pUserList->setUpdatesEnabled(false);
    const QFontMetrics metrics(m_pUserList->font());
    // User column: the widest of its title and its names, each with 24 pixels of room, and at
    // least 100.
    int content = metrics.horizontalAdvance(m_pUserList->headerItem()->text(kColUser)) + 24;
    for (int i = 0; i < m_pUserList->topLevelItemCount(); ++i)
        content = std::max(content, metrics.horizontalAdvance(m_pUserList->topLevelItem(i)->text(kColUser)) + 24);
    const int user = std::max(100, content);
    // A fixed column is never narrower than its title: at the window's smallest size the list
    // scrolls instead of cutting the titles.
    for (int column = 0; column < kUserColumnCount; ++column) {
        // The header draws its titles in a font and with margins of its own: ask it for the width.
        const int title = std::max(metrics.horizontalAdvance(m_pUserList->headerItem()->text(column)) + kTitlePadding,
                                   m_pUserList->header()->sectionSizeHint(column));
        // Fixed columns get their width or their title's, whichever is wider; the others start at
        // 0.
        m_pUserList->setColumnWidth(column, kFixedWidths[column] > 0 ? std::max(kFixedWidths[column], title) : 0);
        // Of no width: a column of the program's own (the header's least width would show a stub).
        m_pUserList->setColumnHidden(column, kFixedWidths[column] == 0 && column != kColUser && column != kColLastFile);
    }
    m_pUserList->setColumnWidth(kColUser, user + 10);
    // Last File takes what the viewport leaves after the user column and 640 pixels, at least 200:
    // a 1000-pixel viewport with a user width of 100 gives 260.
    m_pUserList->setColumnWidth(kColLastFile, std::max(200, m_pUserList->viewport()->width() - user - 640));
    m_pUserList->setUpdatesEnabled(true);
}
