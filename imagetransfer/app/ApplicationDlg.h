#pragma once
// PictureDrop's main window: a page bar, one page at a time, a status bar with the server LED and an
// icon in the notification area. It is the hub of the program: the server's records, the pages'
// messages and every menu command and accelerator arrive here and are routed on. Its helpers are
// classes of their own: the command table with the menus (CCommandTable), settings import and
// export (SettingsTransfer), the pull clients (PullClients), the event pump (EventPump) and the
// signal pipe (SignalPipe); they tell the window and its pages of changes by Qt signals.

#include "imagetransfer/app/CommandLine.h"
#include "imagetransfer/app/EventPump.h"
#include "imagetransfer/app/PullClients.h"
#include "imagetransfer/base/CPULoad.h"
#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/gui/DesktopOpener.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/server/Configuration.h"
#include "imagetransfer/server/ReceivedFiles.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAnchorDialog;
class CCommandTable;
class CCodeInfoPage;
class CElidedLabel;
class CParcelInfoPage;
class CPreviewPage;
class CVisualSettingsDlg;
class CConfigurationPage;
class CDiskSpaceGuard;
class CUserAccountsPage;
class CFTPServerApp;
class CPageInterface;
class CImageSearchDialog;
class CImageViewPage;
class CTunnelViewPage;
class CScalingThread;
class CSettingsTransfer;
class CSignalPipe;
class CStatisticsPage;
class CSplitterControl;
class CSystemTray;
class CTracePage;
class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QUrl;

class CApplicationDlg : public QMainWindow, public CViewerHost {
    Q_OBJECT
public:
    static constexpr int kRecordsPerTurn = 2000;  // then the window yields to its other events
    static constexpr int kMinWidth = 640, kMinHeight = 580;
    static constexpr int kFirstClientId = CPullClients::kFirstClientId;

    struct TimerPeriods {
        int diskSpaceMs = 60000;       // 122
        int lockedFoldersMs = 3600143; // 145
        int statusReportMs = 600000;   // 146
    };

    CApplicationDlg(CFTPServerApp& app, const std::vector<std::string>& arguments, QWidget* parent = nullptr);
    ~CApplicationDlg() override;

    // The start steps; false when the window ended during them.
    bool Initialize();
    // The program's exit code once the window has closed.
    int ExitCode(int loopCode) const { return m_bClosed ? m_nExitCode : loopCode; }

    // A menu command, accelerator or tray command: the command table carries it out.
    void OnCommand(int command);
    // Window messages of the pages (WM_USER+219 to +222, +225), each handed to the typed member of
    // the page it is for. The Tunnel View's drawings (WM_USER+212) reach its UpdateCellCaption from
    // its own drawing thread and never pass here.
    void OnWindowMessage(int message, const std::vector<std::string>& texts);
    void StartFtpClient(const CUser& account);
    void StopFtpClient(const std::string& accountName);
    bool HasFtpClient(const std::string& accountName) const;

    void SwitchPage(int templateId);
    // Takes the edited configuration over (command 142): restarts the server only when a value it
    // listens with changed, so that the connections of the cameras survive everything else.
    // With restart false a changed server setting other than the port goes to the running server
    // for the connections it accepts next, in place of a restart.
    void ApplyConfiguration(const CConfiguration& edited, bool restart = true);
    CConfigurationPage* ConfigurationPage() const { return m_pConfiguration; }
    // Fills the Configuration page from a file (asking first when ask is set); the values in force
    // change only when the page is applied.
    bool ImportConfigurationFrom(const std::string& path, bool ask);
    CUserAccountsPage* UserAccountsPage() const { return m_pUserAccounts; }
    // Adds the file's accounts to the list (or replaces the list with them); unusable ones are skipped.
    bool ImportAccountsFrom(const std::string& path, bool add);
    bool StartServer();
    // False when the password was wrong or cancelled.
    bool StopServer(bool askPassword);
    // The closing sequence; from a signal no password is asked. False when the user cancelled.
    bool CloseProgram(bool fromSignal);

    // What tests and the pages read.
    int CurrentPage() const { return m_nCurrentPage; }
    int CurrentPageIndex() const { return m_nCurrentIndex; }
    bool IsLedOnline() const { return m_bLedOnline; }
    QString StatusText() const;
    QString MenuTitles() const;
    CTracePage* TracePage() const { return m_pTrace; }
    CPageInterface* Page(int index) const;
    // The menu entry of the command in the menu shown; null when the page's menu has none.
    QAction* MenuAction(int command) const;
    // The scaling thread runs (TIFF scaling on, or a folder was scaled).
    bool IsScalingThreadRunning() const { return m_pScaling != nullptr; }
    CScalingThread* ScalingThread() const { return m_pScaling.get(); }
    CTunnelViewPage* TunnelViewPage() const { return m_pTunnelView; }
    CCodeInfoPage* TunnelCodePane() const { return m_pTunnelCode; }
    CParcelInfoPage* TunnelParcelPane() const { return m_pTunnelParcel; }
    CImageViewPage* ImageViewPage() const { return m_pImageView; }
    // Find Images: created hidden at start, shown by Ctrl+F.
    CImageSearchDialog* SearchDialog() const { return m_pSearch.get(); }
    // The image thread reads the visual settings again (WM_USER+213), after the settings dialog.
    void ReloadImageThreadSettings();
    // The code and parcel panes beside the Image View and the Tunnel View.
    CCodeInfoPage* ImageCodePane() const { return m_pImageCode; }
    CParcelInfoPage* ImageParcelPane() const { return m_pImageParcel; }
    CPreviewPage* PreviewPage() const { return m_pPreview; }
    // Answers the Visualization Settings dialog in place of a person (tests); empty: the real dialog.
    std::function<int(CVisualSettingsDlg& dialog)> m_answerVisualSettings;
    CStatisticsPage* StatisticsPage() const { return m_pStatistics; }
    const CUserHistoryArray& History() const { return m_history; }
    CReceivedFiles& ReceivedFiles() { return m_received; }
    CDiskSpaceGuard& DiskSpaceGuard() { return *m_pGuard; }
    CSystemTray* Tray() const { return m_pTray.get(); }
    QListWidget* PageBar() const { return m_pPageBar; }
    CEventQueue& Queue() { return m_queue; }
    std::size_t Backlog() const { return m_pump.Backlog(); }
    const CConfiguration& Configuration() const { return m_config; }
    const CHiddenParams& HiddenParams() const { return m_hidden; }
    // CViewerHost: what the image pages read and ask of the window (ApplicationDlgImagePages.cpp).
    int CameraType() const override { return m_config.m_nCameraType; }
    const std::string& CurrentPath() const override { return m_sCurrentPath; }
    void SetCurrentPath(const std::string& path) override;
    const CUserHistoryArray& UserHistory() const override;
    CUserManager& UserManager() override;
    const CProgramSettings& ProgramSettings() const override;
    bool ShowDiagnostics() const override;
    void QueueCopyFile(const std::string& source, const std::string& target) override;
    void QueueDeleteFile(const std::string& path) override;
    bool IsMenuCommandEnabled(int command) const override;
    void PostCommand(int command) override;
    void PostWindowMessage(int message, std::vector<std::string> texts) override;
    std::string RunAccountWizard(const std::string& presetName) override;
    void ForgetImage(const std::string& user, const std::string& path) override { m_history.RemoveImage(user, path); }
    const std::string& CurUser() const { return m_sCurUser; }
    void SetStatusText(const QString& text) override;
    void TraceError(const std::string& text) override { TraceDirect(1, text); }
    void TraceWarning(const std::string& text) override { TraceDirect(2, text); }

    TimerPeriods m_periods;
    std::function<void()> m_onDiskSpaceTimer;   // the disk-space guard's check
    std::function<void()> m_onStatusTimer;      // the periodic status report
    // Hands a file to the desktop's program for its type; false when that failed (tests put their
    // own in; empty: the desktop's opener). Files travel as file URLs, never as command text.
    std::function<bool(const QUrl& url)> m_openUrl;
    CDesktopOpener& Opener() { return m_opener; }
    // Answers the password prompt in place of a person (tests); empty: the real dialog.
    std::function<int(const std::function<bool(const std::string&)>& check)> m_askPassword;

    // Enter and Escape become Tab; the paging and arrow keys (Left and Right without Ctrl) are swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The closing sequence has run: the program may end.
    void programClosed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The command table carries the window's commands out on the window's parts.
    friend class CCommandTable;

    void BuildWindow();
    void HandleCommandLine();
    // What the start leaves to the user (the command line's boxes, the tunnel's missing accounts):
    // asked once the server listens, so that an unattended start takes uploads meanwhile.
    void AskStartQuestions();
    // The camera type the load took for a file without one, until the user chooses; another choice is
    // applied as a change on the Configuration page.
    void AskCameraType();
    int MinDiskSpaceOfTheFile(const std::string& configPath) const;
    void ReadSettings();
    void ApplyPlacement();
    void ApplyImageInfoPanes();
    void ApplyTunnelInfoPanes();
    void ApplyServerSettings();
    void ApplyLogSettings();
    void AccountsChanged();
    void WireReceivedFiles();
    void WireConfigurationPage();
    void CopyConfigurationToPage();
    void ApplyConfigurationPage();
    CPageInterface* EditingPage(int index) const;
    void ShowDialog();
    void SetLed(bool online);
    // Clears a status message whose page, or (after a drawing) whose image, is no longer shown.
    void ClearStaleStatus(bool afterDrawing);
    bool AskPassword();
    void OnPageBarSelection(int index);
    void Dispatch(const CServerEvent& e);
    void Trace(int level, const QString& text);
    // Straight to the Server Trace page and the log, not through the queue; an error also counts in
    // the Statistics.
    void TraceDirect(int level, const std::string& text);
    void ScheduleIdle();
    void Refresh();
    void FillImageViewUsers();
    void WireInfoPanes();
    // Names the panes' column layouts for the camera type and builds their columns (command 123).
    void ReloadInfoColumns();
    // "Settings..." (command 32812): the visualization settings and what follows their OK.
    void ShowVisualSettings();
    // "Show in Image View" of the Preview (command 61455).
    void ShowPreviewInImageView();
    // "Show in Image View" of a tunnel cell (command 61456): its hand-over list.
    void ShowTunnelHandOver();
    // Find Images (command 40190): the dialog comes up over the window, inside the screen.
    void ShowSearchDialog();
    // The Tunnel View's set-up comes back: accounts, projects, the last project (start step 18); the
    // accounts it names that don't exist are asked for later (AskStartQuestions).
    void StartTunnelView();
    void StartScalingThread();
    void StopScalingThread();
    void WireHelpers();
    void SaveAtClosing();
    // Writes Configuration.ini. The program's own save leaves a damaged file as it is; a deliberate
    // one keeps its bytes beside it first.
    void SaveConfiguration(bool deliberate);
    // Says on the Server Trace and the Configuration page what the reader could not take.
    void ReportConfigurationDamage();
    int IndexOfTemplate(int templateId) const;

    CFTPServerApp& m_app;
    CCommandLine m_commandLine;
    CConfiguration m_config;
    // A Configuration.ini read at start and left as it is: damaged, or with lines of the operator's own.
    std::string m_sKeptConfig;
    bool m_bKeptConfigDamaged = false;
    // The file named no valid camera type and nobody has chosen one yet.
    bool m_bCameraTypeDue = false;
    // The disk-space guard's minimum until then: the file's own value, or 0.
    int m_nMinDiskSpaceUntilAnswered = 0;
    CEventQueue m_queue;
    CEventPump m_pump {m_queue, kRecordsPerTurn};
    CPullClients m_pullClients {m_queue};
    CSettingsTransfer* m_pTransfer = nullptr;
    std::unique_ptr<CSignalPipe> m_pSignalPipe;

    CAnchorDialog* m_pClient = nullptr;
    QListWidget* m_pPageBar = nullptr;
    QStackedWidget* m_pPageArea = nullptr;
    CElidedLabel* m_pStatusText = nullptr;  // a long path in a message is cut in the middle
    QLabel* m_pLed = nullptr;
    CImageViewPage* m_pImageView = nullptr;
    CCodeInfoPage* m_pImageCode = nullptr;
    CParcelInfoPage* m_pImageParcel = nullptr;
    CPreviewPage* m_pPreview = nullptr;
    CTunnelViewPage* m_pTunnelView = nullptr;
    std::unique_ptr<CImageSearchDialog> m_pSearch;
    CCodeInfoPage* m_pTunnelCode = nullptr;
    CParcelInfoPage* m_pTunnelParcel = nullptr;
    CConfigurationPage* m_pConfiguration = nullptr;
    CUserAccountsPage* m_pUserAccounts = nullptr;
    CStatisticsPage* m_pStatistics = nullptr;
    CTracePage* m_pTrace = nullptr;
    CSplitterControl* m_pImageInfoSplit = nullptr;
    CSplitterControl* m_pImageSplit = nullptr;
    CSplitterControl* m_pTunnelInfoSplit = nullptr;
    CSplitterControl* m_pTunnelSplit = nullptr;
    std::unique_ptr<CSystemTray> m_pTray;
    CUserHistoryArray m_history;
    CReceivedFiles m_received {m_history};
    std::unique_ptr<CScalingThread> m_pScaling;
    std::unique_ptr<CDiskSpaceGuard> m_pGuard;
    CCPULoad m_cpuLoad;
    CDesktopOpener m_opener;
    std::unique_ptr<CCommandTable> m_pCommands;

    QTimer m_diskSpaceTimer, m_lockedFoldersTimer, m_statusTimer;

    int m_nCurrentPage = 207;
    int m_nCurrentIndex = 0;
    bool m_bInitialised = false;
    bool m_bVisible = true;
    bool m_bLedOnline = false;
    bool m_bIdlePosted = false;
    bool m_bClosed = false;
    bool m_bClosing = false;
    int m_nExitCode = 0;
    int m_nShowDiagnostics = 1;
    int m_nTestYValue = 0;
    // The hidden disk settings reach the server when it starts: its connections read them meanwhile.
    CHiddenParams m_hidden;
    std::string m_sCurrentPath;
    // What the status message concerns: its page and, on the Image View, its image.
    int m_nStatusPage = -1;
    std::string m_sStatusImage;
    std::string m_sCurUser;
    std::vector<std::string> m_accountNames;  // as of the last accounts change
    std::string m_sFtpRoot;
};
