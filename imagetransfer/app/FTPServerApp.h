#pragma once
// PictureDrop's application object: it brings the program up in a fixed order (names, version,
// single instance, threads, crash guard), owns what lives for the whole run (the FTP server, the
// daily log, the file thread, the locked-folder list, the settings store) and runs the main window.

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/server/FtpServer.h"
#include "imagetransfer/server/LockedFolders.h"
#include "imagetransfer/server/StdLogFile.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QLocalServer;

class CFTPServerApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAppName = "PictureDrop";
    static constexpr const char* kCompanyKey = "Norv AG";

    CFTPServerApp();
    ~CFTPServerApp() override;

    // The whole life of the program after the QApplication exists; returns the exit code.
    int Run(const std::vector<std::string>& arguments);

    // "Norv AG (Tesse Link)  -  PictureDrop <version>"
    std::string GetTitle() const;
    const std::string& GetVersionText() const { return m_sVersion; }
    const std::string& GetSystemText() const { return m_sSystemText; }

    // True when this process may go on; a second start hands "activate" to the first and ends.
    bool CheckSingleInstance();
    void SetLogSettings(int level, const std::string& folder);

    void QueueCopyFile(const std::string& source, const std::string& target);
    void QueueDeleteFile(const std::string& path);
    void QueueRemoveFolder(const std::string& path);
    void AddLockedFolder(const std::string& folder) { m_lockedFolders.AddLockedFolder(folder); }
    bool IsLockedFolder(const std::string& folder) const { return m_lockedFolders.IsLockedFolder(folder); }
    void RetryLockedFolders();

    std::string GetAppDataFolder() const;
    std::string GetAppDataFile(const std::string& name, bool isFolder) const;

    // Called in the crash handler after the report: one ERROR line in the log, written with write().
    static void ReportUnhandledException(int signalNumber);

    CFTPServer& Server() { return m_server; }
    CStdLogFile& Log() { return m_log; }
    CFileThread& FileThread() { return *m_pFileThread; }
    CProgramSettings& Settings() { return m_settings; }
    CLockedFolders& LockedFolders() { return m_lockedFolders; }

    // Set up before the window exists, and torn down after it: public for tests that build a window.
    void StartServices();
    void StopServices();

signals:
    // Another start asked this instance to come to the front.
    void activateRequested();

private:
    CFTPServer m_server;
    CStdLogFile m_log;
    std::unique_ptr<CFileThread> m_pFileThread;
    CLockedFolders m_lockedFolders;
    CProgramSettings m_settings;
    std::string m_sVersion;
    std::string m_sSystemText;
    std::unique_ptr<QLocalServer> m_pInstanceServer;
    bool m_bServicesStarted = false;
};
