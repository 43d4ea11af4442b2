/*
 * Runs the Preview pane, a grid of thumbnails fed from three sources: live images received for the
 * chosen user, a folder or files the user loads, and the day and hour entries of an offline
 * history. Live images fill a ring of m_nMaxCount slots, with m_paths kept slot for slot beside
 * the rows. A load runs on the m_loader thread, which pushes each picture into m_pLoaded while a
 * modal progress dialog runs; m_paths is shared under m_lock. Slider and checkbox changes only
 * enable Apply, which stores them and reloads. ShowInImageView keeps the selected row's path and
 * posts a command to the host.
 */
#include "imagetransfer/viewer/gui/PreviewPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/OfflineHistory.h"
#include "imagetransfer/viewer/Thumbnail.h"
#include "imagetransfer/viewer/gui/OfflineChoosers.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>

#include <algorithm>

using namespace preview;

namespace {

// The list starts kListGap below the tool bar, under both control rows: the first row starts at 36
// + 3 = 39, the second at 39 + 22 + 6 = 67 and ends at 89, which is 36 + 53.
constexpr int kPreviewToolBarHeight = 36, kPreviewRow = 22, kListGap = 53;
// Only the mode text follows the anchor layout, widening with the page; the tool bar and the list
// are placed by resizeEvent.
constexpr CAnchorEntry kPreviewAnchors[] = {{kModeText, ANCHOR_SIZE_X}, {-1, 0}};
const char* const kPreviewLoadFilter =
    "Image Files (*.bmp, *.jpg, *.tif) (*.bmp *jpg *.jpeg *.tif *.tiff);;Bitmap Files (*.bmp) (*.bmp);;"
    "JPEG Files (*.jpg) (*.jpg *.jpeg);;TIFF Files (*.tif) (*.tif *.tiff)";
const char* const kNoMemoryText = "Not enough GDI memory available,\nplease decrease thumbnail size or number of images.";

// The extension is lowercased first, so ".JPG" and ".jpg" both count; anything else, such as
// ".xml", goes down the other paths of OnImageReceived and is dropped from loaded file lists.
bool IsThumbnailExtension(const std::string& path)
{
    const std::string ext = ToLower(GetFileExtension(path));
    return ext == ".jpg" || ext == ".bmp" || ext == ".tif";
}

QString TimeLabel(const CImageFile& file)
{
    const QString time = file.m_nTime > 0 ? QDateTime::fromSecsSinceEpoch(file.m_nTime).toString(QStringLiteral("HH:mm:ss"))
                                          : QStringLiteral("???");
    return Text(file.m_sName + file.m_sExtension) + QStringLiteral("\nTime: ") + time;
}

}  // namespace

CPreviewPage::CPreviewPage(CViewerHost& host, QWidget* parent) : CAnchorDialog(parent), m_host(host)
{
    // The queue's callback runs OnThumbnailLoaded for each item the loader thread hands over.
    m_pLoaded = std::make_unique<CHandBackQueue<CLoadedThumbnail>>(
        [this](CLoadedThumbnail loaded) { OnThumbnailLoaded(std::move(loaded)); });
    setObjectName(QStringLiteral("Preview"));
    resize(640, 480);
    BuildControls();
    InitLayout(false);
}

CPreviewPage::~CPreviewPage()
{
    // Clearing the flag makes a running loader leave its loop before its next thumbnail, so the
    // join below does not wait for the whole set and the thread is done with this page before it
    // goes.
    m_bLoading = false;
    if (m_loader.joinable())
        m_loader.join();
}

void CPreviewPage::BuildControls()
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    InitViewerResources();
    m_pToolBar->setIconSize(QSize(28, 28));
    m_pToolBar->setGeometry(0, 0, width(), kPreviewToolBarHeight);
    // Only Live-Mode is checkable; RefreshToolBar keeps its checked state equal to m_bPaused.
    const std::pair<int, const char*> tools[] = {
        {kLiveMode, "Start/Pause Live-Mode [Ctrl+Space]"}, {kCreateHistory, "Create History from Disk [Ctrl+H]"}};
    for (const auto& [command, tip] : tools) {
        QAction* action = m_pToolBar->addAction(command == kLiveMode ? tr("Live") : tr("History"));
        action->setObjectName(QStringLiteral("cmd%1").arg(command));
        action->setToolTip(QString::fromLatin1(tip));
        action->setCheckable(command == kLiveMode);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        m_actions[command] = action;
    }
    const int top = kPreviewToolBarHeight + 3;
    auto* userLabel = new QLabel(tr(" User:"), this);
    userLabel->setGeometry(4, top + 2, 40, kPreviewRow);
    // These helpers name each control after its id, so SetControlLabel, ControlText and the anchor
    // map can find it by ControlName.
    const auto combo = [this](int id, const QRect& r) {
        auto* c = new QComboBox(this);
        c->setObjectName(ControlName(id));
        c->setGeometry(r);
        return c;
    };
    m_pUserChooser = combo(kUserChooser, QRect(46, top, 140, kPreviewRow));
    m_pOfflineDay = combo(kOfflineDay, QRect(192, top, 110, kPreviewRow));
    m_pOfflineHour = combo(kOfflineHour, QRect(308, top, 70, kPreviewRow));
    // The day and hour choosers wait for the offline history, and Apply waits for a settings
    // change.
    m_pOfflineDay->setEnabled(false);
    m_pOfflineHour->setEnabled(false);
    m_pApply = new QPushButton(tr("Apply"), this);
    m_pApply->setObjectName(ControlName(kApply));
    m_pApply->setGeometry(384, top, 70, kPreviewRow);
    m_pApply->setEnabled(false);
    auto* mode = new QLabel(QStringLiteral(" LIVEMODE"), this);
    mode->setObjectName(ControlName(kModeText));
    mode->setGeometry(460, top + 2, 176, kPreviewRow);
    const int row2 = top + kPreviewRow + 6;
    const auto label = [this](int id, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(ControlName(id));
        l->setGeometry(r);
        return l;
    };
    const auto slider = [this](int id, const QRect& r, int low, int high) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(ControlName(id));
        s->setGeometry(r);
        s->setRange(low, high);
        return s;
    };
    label(kMaxText, QRect(4, row2, 110, kPreviewRow));
    m_pMaxSlider = slider(kMaxSlider, QRect(116, row2, 120, kPreviewRow), kMinCount, kMaxCount);
    label(kSizeText, QRect(244, row2, 110, kPreviewRow));
    // The size slider counts tens of pixels: step 12 means a 120-pixel thumbnail.
    m_pSizeSlider = slider(kSizeSlider, QRect(356, row2, 120, kPreviewRow), kMinSizeStep, kMaxSizeStep);
    m_pShowDiagnosis = new QCheckBox(tr("Show Diagnosis"), this);
    m_pShowDiagnosis->setObjectName(ControlName(kShowDiagnosis));
    m_pShowDiagnosis->setGeometry(484, row2, 150, kPreviewRow);
    m_pList = new CThumbnailListCtrl(this);
    m_pList->setObjectName(ControlName(kList));
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(m_pUserChooser, &QComboBox::activated, this, &CPreviewPage::OnUserChanged);
    connect(m_pOfflineDay, &QComboBox::activated, this, &CPreviewPage::OnDayChanged);
    connect(m_pOfflineHour, &QComboBox::activated, this, &CPreviewPage::OnHourChanged);
    connect(m_pApply, &QPushButton::clicked, this, &CPreviewPage::OnApply);
    // Moving a slider only relabels it and enables Apply; the values take effect in OnApply.
    connect(m_pMaxSlider, &QSlider::valueChanged, this, [this](int value) {
        SetControlLabel(kMaxText, QStringLiteral(" Max. Images: %1").arg(value));
        SettingsChanged();
    });
    connect(m_pSizeSlider, &QSlider::valueChanged, this, [this](int value) {
        SetControlLabel(kSizeText, QStringLiteral(" Image Size: %1").arg(value * 10));
        SettingsChanged();
    });
    connect(m_pShowDiagnosis, &QCheckBox::clicked, this, [this] { SettingsChanged(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_nSelected = m_pList->row(item);
        ShowInImageView();
    });
    // The clicked row becomes m_nSelected even when the menu is dismissed without a choice.
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = m_pList->itemAt(at);
        if (!item)
            return;
        m_nSelected = m_pList->row(item);
        QMenu menu(this);
        QAction* show = menu.addAction(tr("Show in Image View"));
        if (menu.exec(m_pList->viewport()->mapToGlobal(at)) == show)
            ShowInImageView();
    });
}

void CPreviewPage::SetControlLabel(int id, const QString& text)
{
    // A missing label is passed over; ControlText then gives an empty string.
    if (auto* l = findChild<QLabel*>(ControlName(id)))
        l->setText(text);
}

QString CPreviewPage::ControlText(int id) const
{
    const auto* l = findChild<QLabel*>(ControlName(id));
    return l ? l->text() : QString();
}

const CAnchorEntry* CPreviewPage::GetAnchorMap() const
{
    return kPreviewAnchors;
}

void CPreviewPage::InitDialog()
{
    const CProgramSettings& settings = m_host.ProgramSettings();
    // Stored values are clamped to the sliders' ranges; the size is clamped in pixels, ten times
    // the step range.
    m_nMaxCount = std::clamp(settings.m_nPreviewMaxCount, kMinCount, kMaxCount);
    m_nThumbnailSize = std::clamp(settings.m_nPreviewThumbnailSize, kMinSizeStep * 10, kMaxSizeStep * 10);
    m_nShowDiagnosis = settings.m_nPreviewShowDiagnosis != 0;
    m_pMaxSlider->setValue(m_nMaxCount);
    m_pSizeSlider->setValue(m_nThumbnailSize / 10);
    m_pShowDiagnosis->setChecked(m_nShowDiagnosis != 0);
    SetControlLabel(kMaxText, QStringLiteral(" Max. Images: %1").arg(m_nMaxCount));
    SetControlLabel(kSizeText, QStringLiteral(" Image Size: %1").arg(m_nThumbnailSize));
    // The setValue calls above fire valueChanged, which marks the settings as changed; this reset
    // keeps Apply off for values just read from the settings.
    m_bSettingsChanged = false;
    m_pApply->setEnabled(false);
    m_overlay.LoadSettings(false);
    m_pList->SetThumbnailSize(m_nThumbnailSize);
    RefreshToolBar();
}

void CPreviewPage::ReloadOverlaySettings()
{
    m_overlay.LoadSettings(false);
}

void CPreviewPage::resizeEvent(QResizeEvent* event)
{
    CAnchorDialog::resizeEvent(event);
    // For a page shorter than 89 pixels the list's height is clamped to 0.
    m_pToolBar->setGeometry(0, 0, width(), kPreviewToolBarHeight);
    const int top = kPreviewToolBarHeight + kListGap;
    m_pList->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPreviewPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const auto selected = m_pList->selectedItems();
        // With nothing selected, m_nSelected becomes -1 and ShowInImageView posts nothing.
        m_nSelected = selected.isEmpty() ? -1 : m_pList->row(selected.front());
        ShowInImageView();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape only moves the focus and never reaches the base handler.
        focusNextChild();
        return;
    }
    CAnchorDialog::keyPressEvent(event);
}

void CPreviewPage::SettingsChanged()
{
    m_bSettingsChanged = true;
    m_pApply->setEnabled(true);
}

void CPreviewPage::SetMode(const QString& text)
{
    SetControlLabel(kModeText, text);
}

// ---- commands

bool CPreviewPage::IsCommandEnabled(int) const
{
    return true;
}

void CPreviewPage::OnCommand(int command)
{
    // Unknown commands do nothing but refresh the tool bar.
    switch (command) {
    case kLiveMode: ToggleLiveMode(); break;
    case kCreateHistory: ShowOfflineHistory(); break;
    case kClearView: ClearView(true); break;
    case kLoadFolder: LoadFolder(); break;
    case kLoadImages: LoadImages(); break;
    case kShowInImageView: ShowInImageView(); break;
    default: break;
    }
    RefreshToolBar();
}

void CPreviewPage::RefreshToolBar()
{
    m_actions[kLiveMode]->setChecked(m_bPaused);
    // The first two tiles of the Image View's strips are these two buttons, in the same looks.
    const std::vector<QPixmap> shown = LoadToolStrip(m_bPaused ? 256 : 254);
    const std::vector<QPixmap> disabled = LoadToolStrip(255);
    const int commands[] = {kLiveMode, kCreateHistory};
    // A strip with fewer tiles leaves the icon without that state's pixmap.
    for (std::size_t tile = 0; tile < 2; ++tile) {
        QIcon icon;
        if (tile < shown.size())
            icon.addPixmap(shown[tile], QIcon::Normal);
        if (tile < disabled.size())
            icon.addPixmap(disabled[tile], QIcon::Disabled);
        m_actions[commands[tile]]->setIcon(icon);
    }
}

// ---- the grid

std::vector<std::string> CPreviewPage::Paths() const
{
    // The copy is taken under m_lock, so the caller holds nothing that other code could change.
    std::lock_guard lock(m_lock);
    return m_paths;
}

QImage CPreviewPage::Thumbnail(int item) const
{
    const auto it = m_thumbnails.find(item);
    // Rows that never got a picture give a null image.
    return it == m_thumbnails.end() ? QImage() : it->second;
}

void CPreviewPage::SetItem(int index, const QString& label, const QImage& thumbnail)
{
    // The list grows with empty items up to index, so rows can be set out of order; a null
    // thumbnail sets only the label and keeps the earlier icon and stored picture.
    while (m_pList->count() <= index)
        m_pList->addItem(new QListWidgetItem);
    QListWidgetItem* item = m_pList->item(index);
    item->setText(label);
    if (!thumbnail.isNull()) {
        item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        m_thumbnails[index] = thumbnail;
    }
}

void CPreviewPage::ClearView(bool clearPaths)
{
    std::lock_guard lock(m_lock);
    // With clearPaths false the path list stays, so OnApply can reload the same set at a new size;
    // resetting m_nReceived restarts the ring at slot 0.
    if (clearPaths)
        m_paths.clear();
    m_pList->clear();
    m_thumbnails.clear();
    m_nReceived = 0;
    m_nSelected = -1;
    m_pList->SetThumbnailSize(m_nThumbnailSize);
}

QImage CPreviewPage::MakeLiveThumbnail(const std::string& path)
{
    return MakeThumbnail(path, m_nThumbnailSize, m_nShowDiagnosis ? &m_overlay : nullptr, &m_xmlFile);
}

void CPreviewPage::OnImageReceived(const CImageFile& file)
{
    // Images are dropped while the page is hidden or paused, and when their user differs from the
    // chosen one, compared case-insensitively.
    if (!isVisible() || m_bPaused || !EqualNoCase(file.m_sUser, m_sUser))
        return;
    const std::string path = file.m_sFolder + file.m_sName + file.m_sExtension;
    std::lock_guard lock(m_lock);
    if (IsThumbnailExtension(path)) {
        const QImage thumbnail = MakeLiveThumbnail(path);
        if (thumbnail.isNull())
            return;
        const unsigned max = static_cast<unsigned>(m_nMaxCount);
        // With a maximum of 10, images 0 to 9 fill slots 0 to 9, the 11th (m_nReceived 10)
        // replaces slot 0 and the 12th slot 1; the path goes to the same slot, so a row always
        // maps to its path.
        const int slot = static_cast<int>(m_nReceived < max ? m_nReceived : m_nReceived % max);
        if (m_nReceived < max)
            m_paths.push_back(path);
        else
            m_paths[static_cast<std::size_t>(slot)] = path;
        SetItem(slot, TimeLabel(file), thumbnail);
        m_pList->setCurrentRow(slot);
        ++m_nReceived;
    } else if (EqualNoCase(file.m_sExtension, ".xml") && m_nReceived > 0) {
        // The XML of the newest image may come after it: that thumbnail gets its overlay now.
        const std::size_t slot = (m_nReceived - 1) % static_cast<unsigned>(m_nMaxCount);
        // The XML belongs to the newest thumbnail only when its name equals that path's file
        // title; the row keeps its label, and a failed rebuild keeps the old icon.
        if (slot < m_paths.size() && GetFileTitle(m_paths[slot]) == file.m_sName)
            SetItem(static_cast<int>(slot), m_pList->item(static_cast<int>(slot))->text(), MakeLiveThumbnail(m_paths[slot]));
    }
}

// ---- user-loaded sets and loading

void CPreviewPage::TakeOverUserForLoading()
{
    // The current user is kept in m_sPreviousUser so that live mode can return to it, and live
    // mode is paused so received images do not mix with the loaded set.
    ClearView(true);
    LeaveOfflineHistory();
    if (!m_sUser.empty()) {
        m_sPreviousUser = m_sUser;
        m_sUser.clear();
    }
    m_pUserChooser->setCurrentIndex(-1);
    m_pUserChooser->setEnabled(false);
    if (!m_bPaused)
        ToggleLiveMode();
    SetMode(QStringLiteral(" USERLOADED"));
}

void CPreviewPage::LoadFolder()
{
    // Only one load runs at a time.
    if (m_bLoading)
        return;
    CFolderDialog dialog(this, tr("Select an image folder:"), Text(m_sFolder));
    if (dialog.DoModal() != 1)
        return;
    TakeOverUserForLoading();
    m_sFolder = dialog.GetFolderPath().toStdString();
    // With no given list, StartLoading searches m_sFolder itself.
    m_bListGiven = false;
    if (!m_sFolder.empty())
        StartLoading();
}

void CPreviewPage::LoadImages()
{
    if (m_bLoading)
        return;
    QStringList chosen;
    // When set, m_askImageFiles takes the place of the file dialog.
    if (m_askImageFiles) {
        chosen = m_askImageFiles();
    } else {
        QFileDialog dialog(this, tr("Select Image(s)"), Text(m_sFolder), QString::fromLatin1(kPreviewLoadFilter));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }
    if (chosen.isEmpty())
        return;
    TakeOverUserForLoading();
    m_bListGiven = true;
    {
        std::lock_guard lock(m_lock);
        m_paths.clear();
        // Only thumbnail extensions are kept; when none are, the view is already cleared and
        // nothing loads.
        for (const QString& file : chosen)
            if (IsThumbnailExtension(file.toStdString()))
                m_paths.push_back(file.toStdString());
    }
    m_sFolder = GetFolderPath(chosen.front().toStdString());
    if (!Paths().empty())
        StartLoading();
}

void CPreviewPage::StartLoading()
{
    // A joinable std::thread must be joined before it is assigned again, or the program
    // terminates.
    if (m_loader.joinable())
        m_loader.join();
    std::vector<std::string> paths;
    {
        std::lock_guard lock(m_lock);
        if (!m_bListGiven) {
            m_paths.clear();
            std::string folder = m_sFolder;
            // Trailing slashes are trimmed, but a lone "/" stays.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            FindImageFiles(folder, m_paths, 0);
        }
        paths = m_paths;
    }
    // Four bytes per pixel of a square thumbnail for each path: 500 paths at 120 pixels take 500 ×
    // 120 × 120 × 4 = 28,800,000 bytes, about 27.5 MiB, compared with the limit in MiB shifted to
    // bytes.
    const std::uint64_t bytes = static_cast<std::uint64_t>(paths.size()) * static_cast<std::uint64_t>(m_nThumbnailSize) *
                                static_cast<std::uint64_t>(m_nThumbnailSize) * 4u;
    if (bytes > (static_cast<std::uint64_t>(m_host.ProgramSettings().m_nMaxImageMegabytes) << 20)) {
        QMessageBox::critical(this, tr("PictureDrop"), tr(kNoMemoryText));
        return;
    }
    if (paths.empty())
        return;
    m_bLoading = true;
    CThumbnailProgressDlg progress(this);
    m_pProgress = &progress;
    // Cancel stops the thread before its next thumbnail.
    connect(&progress, &QDialog::rejected, this, [this] { m_bLoading = false; });
    // The thread gets its own copy of the paths, size and diagnosis flag, so an Apply during the
    // load does not change them; it reads m_bLoading and pushes into m_pLoaded through this.
    m_loader = std::thread([this, paths, size = m_nThumbnailSize, diagnosis = m_nShowDiagnosis != 0] {
        LoadThumbnails(paths, size, diagnosis);
    });
    if (m_onProgressShown)
        QMetaObject::invokeMethod(this, [this, &progress] { m_onProgressShown(progress); }, Qt::QueuedConnection);
    // The dialog blocks here in its own event loop; the loader runs meanwhile.
    if (progress.exec() != QDialog::Accepted)
        m_bLoading = false;  // the thread stops before its next thumbnail
    m_loader.join();
    // Cleared before TakeAll, so late items only set their rows and OnThumbnailLoaded leaves the
    // closed dialog alone.
    m_pProgress = nullptr;
    // What the thread handed over after the dialog ended arrives now.
    m_pLoaded->TakeAll();
    m_bLoading = false;
}

void CPreviewPage::LoadThumbnails(std::vector<std::string> paths, int size, bool diagnosis)
{
    // The thread's own overlay: the page's belongs to the GUI thread.
    CDiagOverlay overlay;
    diagxml::CXmlFile xml;
    overlay.LoadSettings(false);
    const int total = static_cast<int>(paths.size());
    for (int i = 0; i < total && m_bLoading; ++i) {
        // The optional callback runs on the loader thread with the index of the next picture.
        if (m_beforeThumbnail)
            m_beforeThumbnail(i);
        const std::string& path = paths[static_cast<std::size_t>(i)];
        // Through a queue under a standard mutex: the page takes the picture on its own thread.
        m_pLoaded->Push({i, total, Text(GetFileNameWithExt(path)),
                         MakeThumbnail(path, size, diagnosis ? &overlay : nullptr, &xml)});
    }
}

void CPreviewPage::OnThumbnailLoaded(CLoadedThumbnail loaded)
{
    SetItem(loaded.index, loaded.label, loaded.thumbnail);
    // The third item of 40 shows as 3 of 40.
    if (m_pProgress && m_pProgress->IsOpen())
        m_pProgress->UpdateProgress(loaded.index + 1, loaded.total);
}

// ---- live mode, accounts and the offline history

void CPreviewPage::ToggleLiveMode()
{
    m_bPaused = !m_bPaused;
    if (m_bPaused) {
        // In the offline history the user stays selectable while paused.
        if (!m_bOffline)
            m_pUserChooser->setEnabled(false);
        SetMode(QStringLiteral(" PAUSED"));
    } else {
        // Resuming leaves the offline history first, so OnUserChanged below clears the view
        // instead of reloading the history.
        LeaveOfflineHistory();
        if (m_sUser.empty())
            m_sUser = m_sPreviousUser;
        SelectUser(m_sUser);
        m_pUserChooser->setEnabled(true);
        OnUserChanged(m_pUserChooser->currentIndex());
        SetMode(QStringLiteral(" LIVEMODE"));
    }
    RefreshToolBar();
}

void CPreviewPage::FillUserList(CUserManager& users, const std::string& initialUser)
{
    // The initial user is taken only when no user has been chosen before.
    if (m_sUser.empty() && m_sPreviousUser.empty())
        m_sUser = initialUser;
    std::vector<CUser> list;
    users.GetUserList(list);
    m_pUserChooser->clear();
    QStringList names;
    for (const CUser& user : list)
        names << Text(user.m_sName);
    names.sort(Qt::CaseInsensitive);
    m_pUserChooser->addItems(names);
    SelectUser(m_sUser);
}

void CPreviewPage::SelectUser(const std::string& prefix)
{
    // The search starts after the first entry and wraps around to it.
    const int count = m_pUserChooser->count();
    int found = -1;
    // With entries A, B and C the order is B, C, A; with no entries the loop never runs and the
    // selection is cleared; an empty prefix matches the first entry it tries.
    for (int k = 1; k <= count && found < 0; ++k) {
        const int i = k % count;
        if (m_pUserChooser->itemText(i).startsWith(Text(prefix), Qt::CaseInsensitive))
            found = i;
    }
    m_pUserChooser->setCurrentIndex(found);
    if (found >= 0 && m_sUser.empty() && !prefix.empty())
        m_sUser = m_pUserChooser->itemText(found).toStdString();
}

void CPreviewPage::OnUserChanged(int index)
{
    // An index of -1 leaves no user chosen.
    m_sUser = index >= 0 ? m_pUserChooser->itemText(index).toStdString() : std::string();
    if (m_bOffline)
        ShowOfflineHistory();
    else
        ClearView(true);
}

void CPreviewPage::LeaveOfflineHistory()
{
    m_bOffline = false;
    m_pOfflineDay->clear();
    m_pOfflineHour->clear();
    m_pOfflineDay->setEnabled(false);
    m_pOfflineHour->setEnabled(false);
}

void CPreviewPage::ShowOfflineHistory()
{
    // The flag is set before pausing, so the pause inside ToggleLiveMode leaves the user chooser
    // enabled.
    m_bOffline = true;
    if (!m_bPaused)
        ToggleLiveMode();
    SetMode(QStringLiteral(" OFFLINE HISTORY"));
    m_pUserChooser->setEnabled(true);
    m_pOfflineDay->setEnabled(true);
    m_pOfflineHour->setEnabled(true);
    if (m_sUser.empty()) {
        m_sUser = m_sPreviousUser;
        SelectUser(m_sUser);
    }
    CUser account;
    m_host.UserManager().GetUser(m_sUser, account);
    m_sOfflineHome = account.GetHomeDirectory();
    m_pOfflineDay->clear();
    // Day keys of foreign folders are skipped; the last key is then selected and its hours are
    // listed.
    for (const std::string& key : offline::FindKeys(m_sOfflineHome, m_sUser, offline::ForeignFolder::kSkip))
        m_pOfflineDay->addItem(Text(key));
    // With no days the view and the hour chooser are emptied before the message.
    if (m_pOfflineDay->count() == 0) {
        ClearView(true);
        m_pOfflineHour->clear();
        QMessageBox::critical(this, tr("Offline History"), Text(offline::NoHistoryText(m_sOfflineHome)));
        return;
    }
    m_pOfflineDay->setCurrentIndex(m_pOfflineDay->count() - 1);
    OnDayChanged(m_pOfflineDay->currentIndex());
}

void CPreviewPage::OnDayChanged(int index)
{
    if (index < 0)
        return;
    // When the day has no entries, the view keeps what it showed.
    if (FillOfflineHours(*m_pOfflineHour, m_sOfflineHome, m_pOfflineDay->itemText(index).toStdString()))
        OnHourChanged(m_pOfflineHour->currentIndex());
}

void CPreviewPage::OnHourChanged(int index)
{
    // No reload starts during a load, so the running load keeps its path list.
    if (index < 0 || m_bLoading)
        return;
    ClearView(true);
    std::vector<std::string> files;
    FindImageFiles(offline::EntryFolder(m_sOfflineHome, m_pOfflineDay->currentText().toStdString(),
                                        m_pOfflineHour->itemText(index).toStdString()),
                   files, 1);
    {
        std::lock_guard lock(m_lock);
        m_paths = files;
    }
    if (!files.empty()) {
        // A given list makes StartLoading use these files instead of searching m_sFolder.
        m_bListGiven = true;
        StartLoading();
    }
}

// ---- settings and the hand-over

void CPreviewPage::OnApply()
{
    m_nMaxCount = m_pMaxSlider->value();
    m_nThumbnailSize = m_pSizeSlider->value() * 10;
    m_nShowDiagnosis = m_pShowDiagnosis->isChecked() ? 1 : 0;
    m_bSettingsChanged = false;
    m_pApply->setEnabled(false);
    m_host.ProgramSettings().WritePreviewOptions(m_nMaxCount, m_nThumbnailSize, m_nShowDiagnosis);
    // While paused, the same set reloads at the new size, and a folder is searched again; in live
    // mode the view empties and the ring restarts with the new maximum.
    if (m_bPaused) {
        ClearView(false);
        StartLoading();
    } else {
        ClearView(true);
    }
}

void CPreviewPage::ShowInImageView()
{
    {
        std::lock_guard lock(m_lock);
        // A selection of -1, or a row past the paths, posts nothing.
        if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_paths.size()))
            return;
        m_sChosenPath = m_paths[static_cast<std::size_t>(m_nSelected)];
    }
    // The host gets the command only after m_sChosenPath holds the path.
    m_host.PostCommand(kShowInImageView);
}
