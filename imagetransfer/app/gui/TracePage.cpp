/*
 * Keeps trace records in a bounded ring guarded by a mutex and turns them into coloured lines of
 * the list only in Refresh, which appends a line for each record not yet shown that passes the
 * level and user filters. AddTrace writes into the next free slot, or once the ring is full
 * overwrites the oldest one and moves m_nOldest and m_nShown so the shown count still refers to
 * the same records. Rebuild empties the list and replays the whole ring through the current
 * filters; the two combo boxes and SetUserFilter call it. ClearTrace empties both the ring and the
 * list.
 */
#include "imagetransfer/app/gui/TracePage.h"

#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/gui/ColorListBox.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace {

// The user-filter entry that lets every source through; Refresh compares the filter text with it,
// and the header starts m_sUserFilter at the same text.
constexpr const char* kShowAll = "Show All";

struct TraceLevelEntry {
    const char* text;
    int level;
};
// Each level is stored as the combo item's data; a record is shown when its level is at most the
// chosen value, so "Info" (3) shows levels 1, 2 and 3.
constexpr TraceLevelEntry kLevels[] = {{"Warning", 2}, {"Info", 3}, {"Transfer", 4}, {"FTP", 6}};

// The list and its group box stretch in both directions when the page is resized; the {-1, 0}
// entry ends the table.
constexpr CAnchorEntry kTraceAnchors[] = {
    {CTracePage::kListId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {CTracePage::kGroupId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {-1, 0},
};

}  // namespace

CTracePage::CTracePage(QWidget* parent) : CAnchorDialog(parent)
{
    resize(600, 400);
    auto* group = new QGroupBox(tr("Server Trace"), this);
    group->setObjectName(ControlName(kGroupId));
    group->setGeometry(6, 4, 588, 390);
    auto* userLabel = new QLabel(tr("User:"), this);
    userLabel->setGeometry(16, 24, 40, 22);
    m_pUser = new QComboBox(this);
    m_pUser->setObjectName(ControlName(kUserId));
    m_pUser->setGeometry(60, 24, 180, 22);
    auto* levelLabel = new QLabel(tr("Level:"), this);
    levelLabel->setGeometry(256, 24, 44, 22);
    m_pLevel = new QComboBox(this);
    m_pLevel->setObjectName(ControlName(kLevelId));
    m_pLevel->setGeometry(304, 24, 120, 22);
    for (const auto& entry : kLevels)
        m_pLevel->addItem(entry.text, entry.level);
    // Index 1 is "Info", matching the initial m_nLevelFilter of 3.
    m_pLevel->setCurrentIndex(1);
    m_pList = new CColorListBox(this);
    m_pList->setObjectName(ControlName(kListId));
    m_pList->setGeometry(16, 54, 568, 330);
    // Right clicks on the list go to the page, whose contextMenuEvent offers Clear Trace.
    m_pList->setContextMenuPolicy(Qt::NoContextMenu);
    FillUserFilter({});
    connect(m_pUser, &QComboBox::activated, this, [this](int index) {
        m_sUserFilter = m_pUser->itemText(index);
        Rebuild();
    });
    // The callback runs before the new level is stored and the list rebuilt.
    connect(m_pLevel, &QComboBox::activated, this, [this](int index) {
        if (m_onLevelFilterChanged)
            m_onLevelFilterChanged();
        m_nLevelFilter = m_pLevel->itemData(index).toInt();
        Rebuild();
    });
    InitLayout(false);
}

const CAnchorEntry* CTracePage::GetAnchorMap() const
{
    return kTraceAnchors;
}

// Levels 3 and anything not listed are drawn black.
QColor CTracePage::LevelColor(int level)
{
    switch (level) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(255, 100, 0);
    case 4: return QColor(127, 0, 127);
    case 5: return QColor(0, 0, 150);
    case 6: return QColor(0, 150, 0);
    default: return QColor(0, 0, 0);
    }
}

QString CTracePage::FormatLine(const CTraceRecord& record)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(record.time.time_since_epoch()).count());
    // An empty source stands for the program itself and is shown under its name, the same rule
    // Refresh uses for the user filter.
    const QString source =
        record.source.empty() ? QString::fromLatin1(ftp::kProgramName) : QString::fromStdString(record.source);
    return QStringLiteral(" [") + time.toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss.zzz")) + QStringLiteral("] - ") +
           source + QStringLiteral(" - ") + QString::fromStdString(record.text);
}

void CTracePage::AddTrace(const QDateTime* time, const QString& source, const QString& text, int level)
{
    // A null time stamps the record with the current time; a given time keeps millisecond
    // precision.
    const auto when = time ? std::chrono::system_clock::time_point(std::chrono::milliseconds(time->toMSecsSinceEpoch()))
                           : std::chrono::system_clock::now();
    AddTrace(when, source.toStdString(), text.toStdString(), level);
}

void CTracePage::AddTrace(std::chrono::system_clock::time_point time, std::string_view source, std::string_view text,
                          int level)
{
    std::lock_guard lock(m_lock);
    std::size_t slot = 0;
    // While the ring is not full the next slot follows the newest record; as m_nOldest stays 0
    // while it grows, that slot equals m_ring.size() and the vector grows by one.
    if (m_nRecords < kMaxRecords) {
        slot = (m_nOldest + m_nRecords) % kMaxRecords;
        if (slot == m_ring.size())
            m_ring.emplace_back();
        ++m_nRecords;
    } else {
        // Full ring: the oldest slot is overwritten and m_nOldest moves on. Indices count from the
        // oldest, so the record at index m_nShown is now at m_nShown - 1; with m_nShown 0 the
        // overwritten record was never shown.
        slot = m_nOldest;
        m_nOldest = (m_nOldest + 1) % kMaxRecords;
        if (m_nShown > 0)
            --m_nShown;
    }
    // Assigned, not replaced: the slot's buffers are reused.
    CTraceRecord& record = m_ring[slot];
    record.time = time;
    record.level = level;
    record.source.assign(source);
    record.text.assign(text);
    // The list is trimmed here as well as in Refresh, so it never holds more than kMaxRecords
    // lines for long.
    if (m_pList->count() > static_cast<int>(kMaxRecords))
        delete m_pList->takeItem(0);
}

CTraceRecord& CTracePage::Record(std::size_t i)
{
    // With kMaxRecords 5000 and m_nOldest 4998, index 3 maps to slot 1.
    return m_ring[(m_nOldest + i) % kMaxRecords];
}

void CTracePage::Refresh()
{
    std::lock_guard lock(m_lock);
    if (m_nShown >= m_nRecords)
        return;
    m_pList->setUpdatesEnabled(false);
    int lastIndex = -1;
    const bool allUsers = m_sUserFilter == QLatin1String(kShowAll);
    // m_nShown advances past filtered-out records too, so the next Refresh starts after them.
    for (; m_nShown < m_nRecords; ++m_nShown) {
        const CTraceRecord& r = Record(m_nShown);
        if (r.level > m_nLevelFilter)
            continue;
        const QString source =
            r.source.empty() ? QString::fromLatin1(ftp::kProgramName) : QString::fromStdString(r.source);
        if (!allUsers && m_sUserFilter.compare(source, Qt::CaseInsensitive) != 0)
            continue;
        const QString line = FormatLine(r);
        lastIndex = m_pList->AddString(line, LevelColor(r.level));
        // Warnings, errors and levels above 6 are also put in the status bar pane.
        if ((r.level <= 2 || r.level > 6) && m_setStatusText)
            m_setStatusText(line);
    }
    // Keep the only bounded list bounded also when records arrive faster than the list is trimmed.
    while (m_pList->count() > static_cast<int>(kMaxRecords)) {
        delete m_pList->takeItem(0);
        // lastIndex keeps pointing at the last added line while lines above it are removed.
        --lastIndex;
    }
    if (lastIndex >= 0)
        m_pList->scrollToItem(m_pList->item(std::max(0, lastIndex - 1)), QAbstractItemView::PositionAtTop);
    m_pList->setUpdatesEnabled(true);
}

void CTracePage::Rebuild()
{
    {
        // The lock is released before Refresh, which takes the same non-recursive mutex itself.
        std::lock_guard lock(m_lock);
        m_pList->clear();
        m_nShown = 0;
    }
    Refresh();
    if (QWidget* top = window())
        top->setFocus();
}

void CTracePage::ClearTrace()
{
    m_pList->clear();
    std::lock_guard lock(m_lock);
    m_ring.clear();
    m_nOldest = 0;
    m_nRecords = 0;
    m_nShown = 0;
}

void CTracePage::FillUserFilter(const std::vector<std::string>& accounts)
{
    m_pUser->clear();
    // The list always starts with "Show All" and the program name, then the accounts, with "Show
    // All" selected; m_sUserFilter is not changed here.
    m_pUser->addItem(QString::fromLatin1(kShowAll));
    m_pUser->addItem(QString::fromLatin1(ftp::kProgramName));
    for (const auto& name : accounts)
        m_pUser->addItem(QString::fromStdString(name));
    m_pUser->setCurrentIndex(0);
}

void CTracePage::SetLevelFilter(int level)
{
    // Matching is by item data, and the list is not rebuilt here.
    for (int i = 0; i < m_pLevel->count(); ++i) {
        if (m_pLevel->itemData(i).toInt() == level) {
            m_pLevel->setCurrentIndex(i);
            m_nLevelFilter = level;
            return;
        }
    }
}

void CTracePage::SetUserFilter(const QString& user)
{
    m_sUserFilter = user;
    Rebuild();
}

std::size_t CTracePage::RecordCount() const
{
    std::lock_guard lock(m_lock);
    return m_nRecords;
}

std::size_t CTracePage::ShownCount() const
{
    std::lock_guard lock(m_lock);
    return m_nShown;
}

void CTracePage::showEvent(QShowEvent* event)
{
    CAnchorDialog::showEvent(event);
    // Brings the combo box into line with the stored level each time the page is shown.
    SetLevelFilter(m_nLevelFilter);
}

void CTracePage::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("&Clear Trace"), this, [this] { ClearTrace(); });
    menu.exec(event->globalPos());
}
