#pragma once
// FTP servers started as child processes on a free loopback port with their own configuration and
// folders: vsftpd and pyftpdlib as independent peers, and PictureDrop's headless server. The pull
// client's tests and the load benchmark use them; nothing here touches a system-wide service.

#include <chrono>
#include <string>
#include <vector>
#include <sys/types.h>

enum class FtpPeerKind { Vsftpd, Pyftpdlib, PictureDrop };

struct CFtpPeerOptions {
    // The folder the login sees as "/" (created if missing). vsftpd's anonymous login may not write
    // there, only in folders below it.
    std::string root;
    std::string workDir;         // configuration, log and state files of the server (created if missing)
    std::string user = "camera"; // pyftpdlib and PictureDrop; vsftpd serves anonymous logins only
    std::string password = "camera";
    int maxClients = 25;
    int port = 0;                // 0 picks a free one
    bool writable = true;        // uploads, deletes
    std::string stallRetrName;   // pyftpdlib only: a RETR of this name never gets a reply
    int pathSetBy = 0;           // PictureDrop only: 1 files uploads into hour folders
    std::string serverBinary;    // PictureDrop only: the picturedrop-server program
    // PictureDrop only: one more account per name, its home the folder of that name below the root,
    // with the password and rights above.
    std::vector<std::string> accountFolders;
};

class CFtpPeerServer {
public:
    static constexpr const char* kVsftpdPath = "/usr/sbin/vsftpd";
    static constexpr const char* kSystemPython = "/usr/bin/python3";

    CFtpPeerServer() = default;
    ~CFtpPeerServer();
    CFtpPeerServer(const CFtpPeerServer&) = delete;
    CFtpPeerServer& operator=(const CFtpPeerServer&) = delete;

    static const char* Name(FtpPeerKind kind);
    // Empty when the server can run here, otherwise why not.
    static std::string Unavailable(FtpPeerKind kind, const CFtpPeerOptions& options = {});
    // True when what keeps the server from running is a rule of the system (vsftpd serves anonymous
    // logins only when started by root), not a missing package.
    static bool Forbidden(FtpPeerKind kind);

    bool Start(FtpPeerKind kind, const CFtpPeerOptions& options, std::string& error);
    // Ends the whole process group; true when it ended before the deadline.
    bool Stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    bool IsRunning() const { return m_pid > 0; }
    int Port() const { return m_nPort; }
    pid_t Pid() const { return m_pid; }
    FtpPeerKind Kind() const { return m_kind; }

private:
    bool StartVsftpd(const CFtpPeerOptions& options, std::string& error);
    bool StartPyftpdlib(const CFtpPeerOptions& options, std::string& error);
    bool StartPictureDrop(const CFtpPeerOptions& options, std::string& error);
    bool Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, std::string& error);
    // Reads the child's standard output until a line holds the marker, then takes the number after
    // the last ':' as the port.
    bool ReadPortLine(const char* marker, std::chrono::milliseconds timeout, std::string& error);
    bool WaitForGreeting(std::chrono::milliseconds timeout);

    FtpPeerKind m_kind = FtpPeerKind::Vsftpd;
    pid_t m_pid = -1;
    int m_nStdout = -1;
    int m_nPort = 0;
};

// CPU time and memory of a server's processes (the one started and all below it), from /proc.
struct CProcessSample {
    double cpuSeconds = 0;  // user + system, with children already reaped
    long rssKb = 0;         // summed over the processes
    long pssKb = 0;         // proportional set size: shared pages counted once over the processes
    int threads = 0;
    int openFiles = 0;
    int processes = 0;
};
CProcessSample SampleProcessTree(pid_t root);
std::vector<pid_t> ProcessDescendants(pid_t root);
