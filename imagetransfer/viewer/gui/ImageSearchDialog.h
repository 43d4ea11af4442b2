#pragma once
// The Find Images dialog (template 326): a pattern that must stand in the names of the tunnels'
// stored XML files, narrowed to the tray index or the code content and to a time range, searched in
// the current tunnel or in all of them. The walk runs on the search thread, one tunnel at a time;
// each hit becomes a row, and selecting a row moves the Tunnel View to that reading. The main window
// creates the dialog hidden at start and shows it for Find Images (Ctrl+F).

#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/viewer/ImageSearch.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSearchThread;
class CTunnelViewPage;
class CViewerHost;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;

namespace imagesearchdlg {
enum Control : int {
    kTemplateId = 326,
    kPattern = 1118,
    kTrayIndex = 1139,
    kCodeContent = 1138,
    kMaxHitsEdit = 1124,
    kSelectedTunnel = 1140,
    kAllTunnels = 1141,
    kTimeRange = 1117,
    kFromDate = 1119,
    kFromHour = 1120,
    kToDate = 1121,
    kToHour = 1122,
    kSearch = 1123,
    kCopyFiles = 1102,
    kClose = 2,
    kResults = 1069,
    kResultsGroup = 1135,
    kStatus = 1125,
    kScopeLabel = 1151,  // what the pattern is looked for in
};
enum Column : int { kTunnelColumn, kDateColumn, kTimeColumn, kTrayColumn, kCodeColumn, kColumnCount };
// The maximum number of hits the user may ask for, and what the dialog starts with.
inline constexpr int kMinHits = 1, kMaxHits = 1000, kDefaultHits = 10;
// The dialog can't be made smaller than this.
inline constexpr int kMinWidth = 450, kMinHeight = 500;
// How long Finish waits for the search thread before leaving it to end alone.
inline constexpr std::chrono::milliseconds kFinishWait {5000};
}  // namespace imagesearchdlg

class CImageSearchDialog : public CAnchorDialog {
    Q_OBJECT
public:
    // The dialog reads the tunnels from the page and posts its moves to the host's window.
    CImageSearchDialog(CViewerHost& host, CTunnelViewPage& tunnel);
    ~CImageSearchDialog() override;
    const CAnchorEntry* GetAnchorMap() const override;

    // The Search button and Enter: Stop while searching, else a search when the controls are valid.
    void OnSearchButton();
    // Starts a search with the controls' values; false when none started.
    bool StartSearch();
    void FinishSearch();
    void ResetSearch();
    // The Close button: hides the dialog and drops the search and its results.
    void CloseDialog();
    // "Copy Files": the hits' images and XML files of every search account, into a chosen folder.
    void CopyFiles();

    bool IsSearching() const { return m_bSearching; }
    int ResultCount() const { return static_cast<int>(m_results.size()); }
    const std::vector<std::string>& SearchedTunnels() const { return m_tunnels; }
    QString StatusText() const;
    QTreeWidget* ResultList() const { return m_pList; }
    // Tests: runs on the search thread before each folder's walk, to hold a walk up; and the wait of
    // Finish.
    std::function<void()> m_beforeFolder;
    std::chrono::milliseconds m_finishWait = imagesearchdlg::kFinishWait;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void InitValues();
    // The controls' values; false (after saying why) when the maximum is out of range.
    bool ReadControls();
    void PrepareSearchLists();
    void SearchNext();
    void OnSearchResults(std::vector<imagesearch::CSearchHit> hits);
    void OnSearchProgress(const std::string& folder);
    void OnResultSelected(int row);
    void SetStatus(const QString& text);
    std::string HomeOf(const std::string& account) const;

    CViewerHost& m_host;
    CTunnelViewPage& m_tunnel;
    std::unique_ptr<CSearchThread> m_pThread;
    // One entry per tunnel to search, in search order.
    std::vector<std::string> m_tunnels, m_accounts, m_folders;
    // The XML file of every row, in row order.
    std::vector<std::string> m_results;
    bool m_bSearching = false;
    bool m_bTimeRange = false, m_bRestrictCode = true, m_bRestrictTray = true;
    bool m_bAllTunnels = false;
    std::string m_sPattern;
    QDate m_fromDate, m_toDate;
    int m_nFromHour = 0, m_nToHour = 0;
    std::string m_sCopyFolder;
    std::string m_sLastLoadedTunnel;
    std::size_t m_nNextTunnel = 0;
    int m_nMaxHits = imagesearchdlg::kDefaultHits;
    int m_nHits = 0;

    QLineEdit* m_pPattern = nullptr;
    QLineEdit* m_pMaxHits = nullptr;
    QCheckBox* m_pTrayIndex = nullptr;
    QCheckBox* m_pCodeContent = nullptr;
    QCheckBox* m_pTimeRange = nullptr;
    QRadioButton* m_pSelectedTunnel = nullptr;
    QRadioButton* m_pAllTunnels = nullptr;
    QDateEdit* m_pFromDate = nullptr;
    QDateEdit* m_pToDate = nullptr;
    QTimeEdit* m_pFromHour = nullptr;
    QTimeEdit* m_pToHour = nullptr;
    QPushButton* m_pSearch = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pStatus = nullptr;
};
