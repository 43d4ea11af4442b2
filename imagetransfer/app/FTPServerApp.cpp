/*
 * Drives the whole run: Run sets the application names, reads the version, lets
 * CheckSingleInstance decide whether this process goes on, starts the services, runs the main
 * window's event loop and stops the services once the window is gone. StartServices links the log
 * to the file thread for deletions and to a queued error box. It also publishes the log in g_log
 * for the crash handler and installs the crash guard when a state folder exists.
 * m_bServicesStarted makes start and stop each act once per pairing, and the destructor stops
 * whatever is still running.
 */
#include "imagetransfer/app/FTPServerApp.h"

#include "imagetransfer/app/ApplicationDlg.h"
#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/gui/CommandNumbers.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/server/MiniDump.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

#include <atomic>
#include <sys/utsname.h>

namespace {

// This is the whole message a second start writes; the listener only checks that what it reads
// begins with it.
constexpr const char* kActivate = "activate";
// Bounds in milliseconds both the connect to a running instance and the write to it; past the
// bound, no instance is taken to run.
constexpr int kInstanceTimeoutMs = 2000;

// Set in StartServices and cleared in StopServices; the crash handler has no object to reach the
// log through, and the atomic lets it see either null or the whole pointer.
std::atomic<CStdLogFile*> g_log {nullptr};

// A socket name from the title: the same program and version find each other, others do not.
QString InstanceSocketPath(const std::string& title)
{
    // Every character that is not a letter, digit or dot becomes '_', e.g. "A (B) - C 1.2" gives
    // "A__B____C_1.2".
    QString name;
    for (const QChar c : QString::fromStdString(title))
        name += c.isLetterOrNumber() || c == '.' ? c : QChar('_');
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The per-user runtime folder when it is set, the temp folder otherwise.
    const QString folder = runtime.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(runtime);
    return folder + "/" + name + ".instance";
}

}  // namespace

CFTPServerApp::CFTPServerApp() = default;

CFTPServerApp::~CFTPServerApp()
{
    // Covers callers that ran StartServices without Run's own StopServices, such as tests; after a
    // stop it returns at once.
    StopServices();
}

std::string CFTPServerApp::GetTitle() const
{
    return std::string("Norv AG (Tesse Link)  -  ") + kAppName + " " + m_sVersion;
}

bool CFTPServerApp::CheckSingleInstance()
{
    // Read here, before any window, because m_bAllowMultInst decides whether the check runs at
    // all: non-zero lets any number of instances run, and no socket is made.
    m_settings.Read();
    if (m_settings.m_bAllowMultInst != 0)
        return true;
    // The name comes from the title, which carries the version, so a different version gets a
    // different socket and never sees this one.
    const QString path = InstanceSocketPath(GetTitle());
    QLocalSocket other;
    other.connectToServer(path);
    // A running instance of the same title answered: it is told to come forward and this process
    // stops, so Run returns 0.
    if (other.waitForConnected(kInstanceTimeoutMs)) {
        other.write(kActivate);
        other.flush();
        other.waitForBytesWritten(kInstanceTimeoutMs);
        other.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed run is taken over.
    QLocalServer::removeServer(path);
    // Made only when no other instance answers; if listen fails, the process still goes on, just
    // without a socket later starts could reach.
    m_pInstanceServer = std::make_unique<QLocalServer>();
    m_pInstanceServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_pInstanceServer->listen(path)) {
        connect(m_pInstanceServer.get(), &QLocalServer::newConnection, this, [this] {
            // Drains every pending connection; each peer deletes itself once it disconnects, so
            // the server keeps no sockets.
            while (QLocalSocket* peer = m_pInstanceServer->nextPendingConnection()) {
                connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                    if (peer->readAll().startsWith(kActivate))
                        emit activateRequested();
                });
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }
    return true;
}

void CFTPServerApp::StartServices()
{
    if (m_bServicesStarted)
        return;
    m_bServicesStarted = true;
    SetThreadName("MainThread");
    m_pFileThread = std::make_unique<CFileThread>(&m_server);
    // Folders the file thread cannot use go to the locked-folder list, which RetryLockedFolders
    // later works through.
    m_pFileThread->m_onLockedFolder = [this](const std::string& folder) { m_lockedFolders.AddLockedFolder(folder); };
    m_pFileThread->Start();
    // Old log files are deleted on the file thread, not on the thread that writes the log.
    m_log.m_deleteFile = [this](const std::string& path) { m_pFileThread->QueueDeleteFile(path); };
    // Shown from the event loop: the start goes on to the server meanwhile.
    m_log.m_reportError = [](const std::string& text) {
        // Queued on qApp, the box needs a running event loop to appear; the text is copied into
        // the functor.
        QMetaObject::invokeMethod(
            qApp,
            [message = QString::fromStdString(text)] {
                QMessageBox::critical(nullptr, QStringLiteral("Error in CStdLogFile::Open()"), message);
            },
            Qt::QueuedConnection);
    };
    m_log.m_sVersion = m_sVersion;
    g_log = &m_log;
    const std::string stateFolder = apppaths::GetStateFolder();
    if (!stateFolder.empty()) {
        // Without a state folder no crash report is set up at all.
        CMiniDump::Install(stateFolder, "CFTPServerApp");
        CMiniDump::SetAfterReport(&CFTPServerApp::ReportUnhandledException);
    }
    utsname u {};
    // Kept for display as system name, release and machine; "unknown" when uname fails.
    m_sSystemText = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release + " " + u.machine : "unknown";
}

void CFTPServerApp::StopServices()
{
    if (!m_bServicesStarted)
        return;
    m_bServicesStarted = false;
    m_log.Close();
    // Jobs already queued run first.
    m_pFileThread->Quit();
    CMiniDump::SetAfterReport(nullptr);
    g_log = nullptr;
}

int CFTPServerApp::Run(const std::vector<std::string>& arguments)
{
    QCoreApplication::setApplicationName(kAppName);
    QCoreApplication::setOrganizationName(kCompanyKey);
    // Read from the running executable's own file; the title, and with it the instance socket
    // name, depends on it, so it must be set before CheckSingleInstance.
    m_sVersion = GetFileVersionString("/proc/self/exe");
    if (!CheckSingleInstance())
        return 0;
    StartServices();
    int code = 0;
    {
        // The window lives in its own scope so it is destroyed before StopServices runs.
        CApplicationDlg dialog(*this, arguments);
        connect(this, &CFTPServerApp::activateRequested, &dialog,
                [&dialog] { dialog.OnCommand(pdcmd::kShowDialogTray); });
        // Queued, so quit runs only after the handler that emitted programClosed has returned.
        connect(&dialog, &CApplicationDlg::programClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // A window that fails to initialize skips the event loop; ExitCode then receives 0 and
        // settles the exit code in both cases.
        if (dialog.Initialize())
            code = QApplication::exec();
        code = dialog.ExitCode(code);
    }
    StopServices();
    return code;
}

void CFTPServerApp::SetLogSettings(int level, const std::string& folder)
{
    m_log.SetLogSettings(level, folder);
}

void CFTPServerApp::QueueCopyFile(const std::string& source, const std::string& target)
{
    m_pFileThread->QueueCopyFile(source, target);
}

void CFTPServerApp::QueueDeleteFile(const std::string& path)
{
    m_pFileThread->QueueDeleteFile(path);
}

void CFTPServerApp::QueueRemoveFolder(const std::string& path)
{
    m_pFileThread->QueueRemoveFolder(path);
}

void CFTPServerApp::RetryLockedFolders()
{
    m_lockedFolders.RetryLockedFolders(&m_server, *m_pFileThread, kAppName);
}

std::string CFTPServerApp::GetAppDataFolder() const
{
    return apppaths::GetAppDataFolder();
}

std::string CFTPServerApp::GetAppDataFile(const std::string& name, bool isFolder) const
{
    return apppaths::GetAppDataFile(name, isFolder);
}

void CFTPServerApp::ReportUnhandledException(int signalNumber)
{
    const CStdLogFile* log = g_log.load();
    // Nothing is written when no log is published or its threshold is below 1.
    if (log && log->GetThreshold() >= 1)
        CMiniDump::WriteUnhandledLogLine(log->GetDescriptor(), kAppName, signalNumber);
}
