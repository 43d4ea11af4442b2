#pragma once
// PictureDrop's main window: a page bar, one page at a time, a status bar with the server LED and an
// icon in the notification area. It is the hub of the program: the server's records, the pages'
// messages and every menu command and accelerator arrive here and are routed on.

#include "imagetransfer/server/Configuration.h"
#include "imagetransfer/server/ServerNotifier.h"
#include "imagetransfer/server/User.h"
#include "imagetransfer/server/app/CommandLine.h"
#include "imagetransfer/server/gui/SmallDialogs.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAnchorDialog;
class CFTPClientThread;
class CFTPServerApp;
class CPageInterface;
class CPendingPage;
class CSplitterControl;
class CSystemTray;
class CTracePage;
class QAction;
class QLabel;
class QListWidget;
class QSocketNotifier;
class QStackedWidget;

class CApplicationDlg : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRecordsPerTurn = 2000;  // then the window yields to its other events
    static constexpr int kMinWidth = 640, kMinHeight = 580;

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

    // A menu command, accelerator or tray command.
    void OnCommand(int command);
    // Window messages of the pages (WM_USER+212, +219 to +222, +225).
    void OnWindowMessage(int message, const std::vector<std::string>& texts);
    void StartFtpClient(const CUser& account);
    void StopFtpClient(const std::string& accountName);
    bool HasFtpClient(const std::string& accountName) const;

    void SwitchPage(int templateId);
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
    CPendingPage* Page(int index) const;
    CPendingPage* StatisticsInterface() const { return m_pStatistics; }
    CPendingPage* ReceivedFileInterface() const { return m_pReceived; }
    CSystemTray* Tray() const { return m_pTray.get(); }
    QListWidget* PageBar() const { return m_pPageBar; }
    CEventQueue& Queue() { return m_queue; }
    std::size_t Backlog() const { return m_backlog.size(); }
    const CConfiguration& Configuration() const { return m_config; }
    const CHiddenParams& HiddenParams() const { return m_hidden; }
    int CameraType() const { return m_config.m_nCameraType; }
    const std::string& CurrentPath() const { return m_sCurrentPath; }
    const std::string& FtpRoot() const { return m_sFtpRoot; }
    void SetStatusText(const QString& text);
    bool IsHiddenByFlag() const { return !m_bVisible; }

    TimerPeriods m_periods;
    std::function<void()> m_onDiskSpaceTimer;   // the disk-space guard's check
    std::function<void()> m_onStatusTimer;      // the periodic status report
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
    void BuildWindow();
    void BuildMenu(int pageIndex);
    void BuildAccelerators();
    void HandleCommandLine();
    void ReadSettings();
    void ApplyPlacement();
    void ApplyImageInfoPanes();
    void ApplyTunnelInfoPanes();
    void ApplyServerSettings();
    void AccountsChanged();
    void ShowDialog();
    void SetLed(bool online);
    bool AskPassword();
    void OnPageBarSelection(int index);
    void OnRecordsWaiting();
    void ProcessBacklog();
    void Dispatch(const CServerEvent& e);
    void Trace(int level, const QString& text);
    void ScheduleIdle();
    void Refresh();
    void ForwardToPage(int command);
    void StopAllFtpClients();
    void InstallSignalHandlers();
    void SaveAtClosing();
    int IndexOfTemplate(int templateId) const;

    CFTPServerApp& m_app;
    CCommandLine m_commandLine;
    CConfiguration m_config;
    CEventQueue m_queue;
    std::deque<CServerEvent> m_backlog;
    bool m_bBacklogPosted = false;

    CAnchorDialog* m_pClient = nullptr;
    QListWidget* m_pPageBar = nullptr;
    QStackedWidget* m_pPageArea = nullptr;
    QLabel* m_pStatusText = nullptr;
    QLabel* m_pLed = nullptr;
    CPendingPage* m_pImageView = nullptr;
    CPendingPage* m_pImageCode = nullptr;
    CPendingPage* m_pImageParcel = nullptr;
    CPendingPage* m_pPreview = nullptr;
    CPendingPage* m_pTunnelView = nullptr;
    CPendingPage* m_pTunnelCode = nullptr;
    CPendingPage* m_pTunnelParcel = nullptr;
    CPendingPage* m_pConfiguration = nullptr;
    CPendingPage* m_pUserAccounts = nullptr;
    CPendingPage* m_pStatistics = nullptr;
    CPendingPage* m_pReceived = nullptr;
    CTracePage* m_pTrace = nullptr;
    CSplitterControl* m_pImageInfoSplit = nullptr;
    CSplitterControl* m_pImageSplit = nullptr;
    CSplitterControl* m_pTunnelInfoSplit = nullptr;
    CSplitterControl* m_pTunnelSplit = nullptr;
    std::unique_ptr<CSystemTray> m_pTray;
    std::map<int, QAction*> m_menuActions;
    std::vector<QAction*> m_accelerators;
    std::map<std::string, std::unique_ptr<CFTPClientThread>> m_ftpClients;  // by lower-case name

    QTimer m_diskSpaceTimer, m_lockedFoldersTimer, m_statusTimer;
    QSocketNotifier* m_pSignalNotifier = nullptr;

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
    std::string m_sCurUser;
    std::string m_sFtpRoot;
};
