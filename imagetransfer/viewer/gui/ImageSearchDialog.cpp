/*
 * A Find Images dialog that lays out fixed-position controls, copies them into members with
 * ReadControls, and walks the tunnels one request at a time on a CSearchThread. StartSearch builds
 * three parallel lists (tunnel, account, home folder), with the shown tunnel first. SearchNext
 * sends one request, and OnSearchResults adds its rows and then either asks for the next tunnel or
 * finishes. m_results runs parallel to the list rows, so a row index chooses its XML path.
 * Selecting a row posts window messages to the host that load the tunnel's readings and jump to
 * the reading's time stamp.
 */
#include "imagetransfer/viewer/gui/ImageSearchDialog.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/SearchThread.h"
#include "imagetransfer/viewer/gui/ReadingCopyPrompt.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

using namespace imagesearchdlg;

namespace {

// Buttons move with the right edge, the result list and its group grow in both directions, and the
// status line widens and follows the bottom edge; the -1 entry ends the map.
constexpr CAnchorEntry kAnchorMap[] = {
    {kSearch, ANCHOR_MOVE_X},
    {kCopyFiles, ANCHOR_MOVE_X},
    {kClose, ANCHOR_MOVE_X},
    {kResults, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {kResultsGroup, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {kStatus, ANCHOR_SIZE_X | ANCHOR_MOVE_Y},
    {-1, 0},
};

const char* const kNoPatternText =
    "Please enter a search pattern.\nWildcards are not supported but the entered\npattern can be anywhere in the filename.";
const char* const kNoFirstUserText = "Please add an user on the first position.";
const char* const kBadPeriodText = "Invalid time period selected.";
const char* const kAbortedText = "Search aborted by user.";
const char* const kScopeText = "Looks in XML file names (time stamp, count); the boxes narrow the hits.";
const char* const kNoHitHintText = "The pattern is looked for in the XML file names.";

// Whole-hour local time in epoch seconds; the time-range check and the request's from and to
// bounds both use it, so they compare alike.
std::int64_t SecondsAt(const QDate& date, int hour)
{
    return QDateTime(date, QTime(hour, 0)).toSecsSinceEpoch();
}

}  // namespace

// A null parent plus the Dialog flag makes a top-level window. With WA_DeleteOnClose off, closing
// only hides it, so its values and list survive until the next use.
CImageSearchDialog::CImageSearchDialog(CViewerHost& host, CTunnelViewPage& tunnel)
    : CAnchorDialog(nullptr), m_host(host), m_tunnel(tunnel)
{
    setWindowFlag(Qt::Dialog, true);
    setWindowTitle(tr("Find Images"));
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kMinWidth, kMinHeight);
    BuildControls();
    InitLayout(false);
    SetMinimumTrackingSize(kMinWidth, kMinHeight);
    InitValues();
}

// Stops and drops the search thread before the members its callbacks touch are destroyed.
CImageSearchDialog::~CImageSearchDialog()
{
    FinishSearch();
}

const CAnchorEntry* CImageSearchDialog::GetAnchorMap() const
{
    return kAnchorMap;
}

// Each control gets its id's name and a fixed starting rectangle; the anchor map then moves or
// sizes them when the dialog is resized.
void CImageSearchDialog::BuildControls()
{
    const auto named = [this](QWidget* w, int id, const QRect& r) {
        w->setObjectName(ControlName(id));
        w->setGeometry(r);
    };
    const auto label = [this](const QString& text, const QRect& r) { (new QLabel(text, this))->setGeometry(r); };
    label(tr("Search Pattern:"), QRect(10, 12, 90, 20));
    m_pPattern = new QLineEdit(this);
    named(m_pPattern, kPattern, QRect(100, 10, 236, 24));
    // The pattern is looked for in the XML files' names (a reading's time stamp and count), never
    // in what the codes read: the dialog says so where the pattern is typed.
    m_pPattern->setPlaceholderText(tr("part of an XML file name"));

    (new QGroupBox(tr("Restrict to..."), this))->setGeometry(10, 42, 160, 74);
    m_pTrayIndex = new QCheckBox(tr("Tray Index"), this);
    named(m_pTrayIndex, kTrayIndex, QRect(20, 62, 140, 22));
    m_pCodeContent = new QCheckBox(tr("Code Content"), this);
    named(m_pCodeContent, kCodeContent, QRect(20, 86, 140, 22));
    (new QGroupBox(tr("Search in ..."), this))->setGeometry(176, 42, 160, 74);
    m_pSelectedTunnel = new QRadioButton(tr("Selected Tunnel"), this);
    named(m_pSelectedTunnel, kSelectedTunnel, QRect(186, 62, 140, 22));
    m_pAllTunnels = new QRadioButton(tr("All Tunnels"), this);
    named(m_pAllTunnels, kAllTunnels, QRect(186, 86, 140, 22));

    label(tr("Max. Hits:"), QRect(10, 126, 70, 20));
    m_pMaxHits = new QLineEdit(this);
    named(m_pMaxHits, kMaxHitsEdit, QRect(80, 124, 60, 24));
    auto* scope = new QLabel(tr(kScopeText), this);
    named(scope, kScopeLabel, QRect(150, 120, 290, 36));
    scope->setWordWrap(true);

    m_pTimeRange = new QCheckBox(tr(" From:"), this);
    named(m_pTimeRange, kTimeRange, QRect(10, 158, 64, 24));
    const auto dateEdit = [&](int id, int x) {
        auto* edit = new QDateEdit(this);
        edit->setCalendarPopup(true);
        named(edit, id, QRect(x, 158, 104, 24));
        return edit;
    };
    // With the "HH" format the edit shows and changes only the hour; ReadControls keeps just
    // time().hour().
    const auto hourEdit = [&](int id, int x) {
        auto* edit = new QTimeEdit(this);
        edit->setDisplayFormat(QStringLiteral("HH"));
        named(edit, id, QRect(x, 158, 48, 24));
        return edit;
    };
    m_pFromDate = dateEdit(kFromDate, 76);
    m_pFromHour = hourEdit(kFromHour, 182);
    label(tr("to:"), QRect(236, 160, 20, 20));
    m_pToDate = dateEdit(kToDate, 258);
    m_pToHour = hourEdit(kToHour, 364);

    m_pSearch = new QPushButton(tr("Search"), this);
    named(m_pSearch, kSearch, QRect(350, 10, 90, 26));
    auto* copy = new QPushButton(tr("Copy Files"), this);
    named(copy, kCopyFiles, QRect(350, 42, 90, 26));
    auto* close = new QPushButton(tr("Close"), this);
    named(close, kClose, QRect(350, 74, 90, 26));

    auto* group = new QGroupBox(tr("Results"), this);
    named(group, kResultsGroup, QRect(10, 192, 430, 250));
    m_pList = new QTreeWidget(this);
    named(m_pList, kResults, QRect(18, 212, 414, 222));
    m_pList->setColumnCount(kColumnCount);
    m_pList->setHeaderLabels({tr("Tunnel"), tr("Date"), tr("Time"), tr("Tray Index"), tr("Code Content")});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setUniformRowHeights(true);
    // Keeps the list on top of the Results group box it sits inside.
    m_pList->raise();
    AutoSizeListColumns(m_pList);

    // Two lines: the count of a search with no hit comes with the reason, which a line can't hold.
    m_pStatus = new QLabel(QStringLiteral(" "), this);
    named(m_pStatus, kStatus, QRect(10, 450, 430, 40));
    m_pStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pStatus->setWordWrap(true);
    m_pStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(m_pSearch, &QPushButton::clicked, this, [this] { OnSearchButton(); });
    connect(copy, &QPushButton::clicked, this, [this] { CopyFiles(); });
    connect(close, &QPushButton::clicked, this, [this] { CloseDialog(); });
    // Only a row that becomes selected counts; losing the selection changes nothing in the Tunnel
    // View.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem* item = m_pList->currentItem(); item && item->isSelected())
            OnResultSelected(m_pList->indexOfTopLevelItem(item));
    });
}

void CImageSearchDialog::InitValues()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_fromDate = now.date();
    // The default range runs from today's midnight to the next full hour: at 14:35 it is today 00
    // to today 15, and at 23:20 it is today 00 to tomorrow 00.
    m_nFromHour = 0;
    // The hour after the current one; after 23:xx that is midnight of the next day.
    const QDateTime next = now.addSecs(3600);
    m_toDate = next.date();
    m_nToHour = next.time().hour();

    m_pPattern->setText(Text(m_sPattern));
    m_pTrayIndex->setChecked(m_bRestrictTray);
    m_pCodeContent->setChecked(m_bRestrictCode);
    (m_bAllTunnels ? m_pAllTunnels : m_pSelectedTunnel)->setChecked(true);
    m_pMaxHits->setText(QString::number(m_nMaxHits));
    m_pTimeRange->setChecked(m_bTimeRange);
    m_pFromDate->setDate(m_fromDate);
    m_pFromHour->setTime(QTime(m_nFromHour, 0));
    m_pToDate->setDate(m_toDate);
    m_pToHour->setTime(QTime(m_nToHour, 0));
    m_pPattern->setFocus();
}

bool CImageSearchDialog::ReadControls()
{
    m_sPattern = m_pPattern->text().toStdString();
    m_bRestrictTray = m_pTrayIndex->isChecked();
    m_bRestrictCode = m_pCodeContent->isChecked();
    m_bAllTunnels = m_pAllTunnels->isChecked();
    m_bTimeRange = m_pTimeRange->isChecked();
    m_fromDate = m_pFromDate->date();
    m_nFromHour = m_pFromHour->time().hour();
    m_toDate = m_pToDate->date();
    m_nToHour = m_pToHour->time().hour();
    bool ok = false;
    // " 25 " is trimmed and read as 25; "0", "1001" or "abc" bring the warning and leave
    // m_nMaxHits as it was.
    const int hits = m_pMaxHits->text().trimmed().toInt(&ok);
    if (!ok || hits < kMinHits || hits > kMaxHits) {
        QMessageBox::warning(this, QStringLiteral("PictureDrop"),
                             tr("Please enter an integer between %1 and %2.").arg(kMinHits).arg(kMaxHits));
        m_pMaxHits->setFocus();
        m_pMaxHits->selectAll();
        return false;
    }
    m_nMaxHits = hits;
    return true;
}

void CImageSearchDialog::OnSearchButton()
{
    // The controls are read even when the button means Stop, so a bad maximum still shows its
    // warning, but the stop goes ahead whether or not the values are valid.
    const bool valid = ReadControls();
    if (m_bSearching) {
        FinishSearch();
        SetStatus(QStringLiteral(" ") + tr(kAbortedText));
        return;
    }
    if (valid)
        StartSearch();
}

bool CImageSearchDialog::StartSearch()
{
    // The cleaned pattern is written back to the field, so the user sees what is searched; a
    // pattern made only of removed characters ends up empty and is refused.
    RemoveInvalidFileNameChars(m_sPattern);
    m_pPattern->setText(Text(m_sPattern));
    if (m_sPattern.empty()) {
        QMessageBox::critical(this, tr("Error"), tr(kNoPatternText));
        return false;
    }
    if (m_pThread && m_pThread->IsRunning())
        return false;
    // Clears the previous rows and results before the lists are rebuilt; a refusal after this
    // point leaves an empty list.
    ResetSearch();
    PrepareSearchLists();
    if (m_tunnels.empty())
        return false;
    // m_tunnels is not empty here and the three lists are filled in step, so front() exists. In
    // "Selected Tunnel" mode only the first entry is searched, and it needs an account.
    if (!m_bAllTunnels && m_accounts.front().empty()) {
        QMessageBox::warning(this, QStringLiteral("PictureDrop"), tr(kNoFirstUserText));
        return false;
    }
    // The end must fall strictly after the start: From and To on the same day at the same hour
    // give equal seconds and are refused.
    if (m_bTimeRange && SecondsAt(m_toDate, m_nToHour) <= SecondsAt(m_fromDate, m_nFromHour)) {
        QMessageBox::critical(this, tr("Error"), tr(kBadPeriodText));
        return false;
    }
    m_bSearching = true;
    m_pSearch->setText(tr("Stop"));
    // The thread's answers arrive as queued calls on this thread, and only while it is ours.
    m_pThread = std::make_unique<CSearchThread>(
        this, [this](std::vector<imagesearch::CSearchHit> hits) { OnSearchResults(std::move(hits)); },
        [this](const std::string& folder) { OnSearchProgress(folder); });
    // Set before Start so the hook is in place before the thread's first walk.
    m_pThread->m_beforeFolder = m_beforeFolder;
    if (!m_pThread->Start()) {
        FinishSearch();
        return false;
    }
    // Counters restart here: m_nNextTunnel indexes the three lists, and m_nHits counts rows across
    // all tunnels.
    m_nNextTunnel = 0;
    m_nHits = 0;
    SearchNext();
    return true;
}

// Every entry is inserted at the same position in all three lists, which keeps index i meaning the
// same tunnel in each. An account with no name gets an empty folder.
void CImageSearchDialog::PrepareSearchLists()
{
    m_tunnels.clear();
    m_accounts.clear();
    m_folders.clear();
    const std::string current = GetFileTitle(m_tunnel.CurrentProjectPath());
    for (const auto& [tunnel, account] : m_tunnel.CollectTunnelSearchAccounts()) {
        const std::string folder = account.empty() ? std::string() : HomeOf(account);
        // The tunnel on show is searched first: "Selected Tunnel" searches only it.
        const bool first = EqualNoCase(tunnel, current);
        m_tunnels.insert(first ? m_tunnels.begin() : m_tunnels.end(), tunnel);
        m_accounts.insert(first ? m_accounts.begin() : m_accounts.end(), account);
        m_folders.insert(first ? m_folders.begin() : m_folders.end(), folder);
    }
}

// An empty result means the account is unknown to the user manager; CopyFiles skips such accounts.
std::string CImageSearchDialog::HomeOf(const std::string& account) const
{
    CUser user;
    return m_host.UserManager().GetUser(account, user) ? user.GetHomeDirectory() : std::string();
}

void CImageSearchDialog::SearchNext()
{
    // The search ends after the last tunnel, when the hit limit is reached, or when the thread has
    // gone or stopped.
    if (m_nNextTunnel >= m_tunnels.size() || m_nHits >= m_nMaxHits || !m_pThread || !m_pThread->IsRunning()) {
        FinishSearch();
        return;
    }
    imagesearch::CSearchRequest request;
    request.pattern = m_sPattern;
    request.folder = m_folders[m_nNextTunnel];
    request.tunnel = m_tunnels[m_nNextTunnel];
    request.restrictCode = m_bRestrictCode;
    request.restrictTray = m_bRestrictTray;
    request.timeRange = m_bTimeRange;
    request.from = SecondsAt(m_fromDate, m_nFromHour);
    request.to = SecondsAt(m_toDate, m_nToHour);
    // Only the hits still allowed are asked for: with a maximum of 10 and 7 rows already listed,
    // this tunnel may return 3.
    request.remaining = m_nMaxHits - m_nHits;
    // The index moves on before the request is sent, so a tunnel whose request fails is not asked
    // for again.
    ++m_nNextTunnel;
    if (!m_pThread->Search(std::move(request)))
        FinishSearch();
}

void CImageSearchDialog::OnSearchResults(std::vector<imagesearch::CSearchHit> hits)
{
    for (imagesearch::CSearchHit& hit : hits) {
        // Paths and rows are appended together, keeping m_results in row order for
        // OnResultSelected and CopyFiles.
        m_results.push_back(hit.m_sPath);
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(kTunnelColumn, Text(hit.m_sTunnel));
        row->setText(kDateColumn, Text(hit.m_sDate));
        row->setText(kTimeColumn, Text(hit.m_sTime));
        row->setText(kTrayColumn, Text(hit.m_sTrayIndex));
        row->setText(kCodeColumn, Text(hit.m_sCodeContent));
    }
    if (!hits.empty())
        AutoSizeListColumns(m_pList);
    // The count is taken from the whole list, so it adds up over tunnels and feeds the limit check
    // in SearchNext.
    m_nHits = m_pList->topLevelItemCount();
    SetStatus(QStringLiteral(" ") + tr("Search returned %1 result(s).").arg(m_nHits)
              + (m_nHits == 0 ? QStringLiteral(" ") + tr(kNoHitHintText) : QString()));
    // The last row is selected as if the user had clicked it: the Tunnel View follows the search.
    if (m_nHits > 0) {
        QTreeWidgetItem* last = m_pList->topLevelItem(m_nHits - 1);
        {
            // Blocking signals keeps the selection lambda from firing while the current row
            // changes; OnResultSelected is then called exactly once below.
            const QSignalBlocker quiet(m_pList);
            m_pList->clearSelection();
            m_pList->setCurrentItem(last);
        }
        m_pList->scrollToItem(last);
        OnResultSelected(m_nHits - 1);
    }
    // "Selected Tunnel" sends one request for the first entry, which is the shown tunnel when it
    // was found, and ends after its answer.
    if (m_bAllTunnels)
        SearchNext();
    else
        FinishSearch();
}

void CImageSearchDialog::OnSearchProgress(const std::string& folder)
{
    SetStatus(QStringLiteral(" ") + Text(folder));
}

// Also used to abort: the button goes back to "Search" and the thread is asked to finish within
// m_finishWait before it is dropped.
void CImageSearchDialog::FinishSearch()
{
    m_pSearch->setText(tr("Search"));
    m_bSearching = false;
    if (m_pThread) {
        // A walk that is late even so is left to end alone; its results never reach this dialog.
        m_pThread->Finish(m_finishWait);
        m_pThread.reset();
    }
}

// Clearing the list with signals blocked keeps a selection change from reaching OnResultSelected
// with stale rows. Forgetting the last loaded tunnel makes the next selection load its readings
// again.
void CImageSearchDialog::ResetSearch()
{
    FinishSearch();
    m_results.clear();
    {
        const QSignalBlocker quiet(m_pList);
        m_pList->clear();
    }
    m_tunnels.clear();
    m_accounts.clear();
    m_folders.clear();
    m_sLastLoadedTunnel.clear();
}

// The accounts are cleared with the search, so Copy Files after Close finds nothing to copy until
// the next search.
void CImageSearchDialog::CloseDialog()
{
    hide();
    SetStatus(QStringLiteral(" "));
    ResetSearch();
}

// A result whose path yields no time-stamp token is ignored, because there is nothing to move the
// Tunnel View to.
void CImageSearchDialog::OnResultSelected(int row)
{
    if (row < 0 || row >= static_cast<int>(m_results.size()))
        return;
    const std::string token = GetTimestampToken(m_results[static_cast<std::size_t>(row)]);
    if (token.empty())
        return;
    const std::string tunnel = m_pList->topLevelItem(row)->text(kTunnelColumn).toStdString();
    // Readings are reloaded when the row's tunnel differs from the one this dialog last loaded, or
    // from the project now shown. The message carries the tunnel name followed by the XML paths of
    // every row in that tunnel.
    if (tunnel != m_sLastLoadedTunnel || tunnel != GetFileTitle(m_tunnel.CurrentProjectPath())) {
        m_sLastLoadedTunnel = tunnel;
        std::vector<std::string> texts {tunnel};
        for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
            if (m_pList->topLevelItem(i)->text(kTunnelColumn).toStdString() == tunnel)
                texts.push_back(m_results[static_cast<std::size_t>(i)]);
        m_host.PostWindowMessage(pdcmd::kLoadTunnelReadings, std::move(texts));
    }
    // The jump is posted even when no reload happens, so picking another row of the same tunnel
    // only moves within the readings already loaded.
    m_host.PostWindowMessage(pdcmd::kGoToToken, {token});
}

// Every search account is visited, not just the tunnels that produced rows. For each result, the
// matching .xml and .jpg are looked up by time stamp under the account's home, and only copies
// that succeed are counted.
void CImageSearchDialog::CopyFiles()
{
    CopyReadingsToChosenFolder(this, m_sCopyFolder, [this](const CReadingCopier& copier, CopiedReadings& copied) {
        for (const std::string& account : m_accounts) {
            const std::string home = account.empty() ? std::string() : HomeOf(account);
            if (home.empty())
                continue;
            for (const std::string& result : m_results) {
                std::string found;
                if (FindImageByTimestamp(result, ".xml", home, found))
                    copied.xmls += copier.Copy(found, account) ? 1 : 0;
                if (FindImageByTimestamp(result, ".jpg", home, found))
                    copied.images += copier.Copy(found, account) ? 1 : 0;
            }
        }
    });
}

QString CImageSearchDialog::StatusText() const
{
    return m_pStatus->text();
}

void CImageSearchDialog::SetStatus(const QString& text)
{
    m_pStatus->setText(text);
}

void CImageSearchDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Search is the default button: Enter in any field acts on it.
        OnSearchButton();
        return;
    case Qt::Key_Escape: CloseDialog(); return;
    default: CAnchorDialog::keyPressEvent(event); return;
    }
}

void CImageSearchDialog::closeEvent(QCloseEvent* event)
{
    // The window's own close button acts as Close: the dialog stays, hidden, for the next Ctrl+F.
    CloseDialog();
    // The event is accepted after CloseDialog, which has already hidden the window and dropped the
    // search.
    event->accept();
}
