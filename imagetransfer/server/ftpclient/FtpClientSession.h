#pragma once
// One pull-client connection to a camera's FTP server, over libcurl: reachability check and login,
// the remote folder, the listing, the download of one file into a local folder and the delete.
// libcurl keeps the control connection open between requests and logs in again by itself when
// the camera dropped it.

#include "imagetransfer/base/QPCTimer.h"
#include "imagetransfer/server/ftpclient/FtpClientConfig.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CFtpTransferItem {
    std::string localName;
    std::string remoteName;
    std::string remoteFolder = "/";
    std::string localFolder;  // with a trailing separator
};

class CFtpClientSession {
public:
    using Pinger = std::function<bool(const std::string& address)>;
    // Why the last Connect failed: the camera was never reached, or it refused the login.
    enum class ConnectFailure {
        None,
        UnusableAddress,
        NoPingAnswer,
        Refused,
        Unreachable,
        TimedOut,
        LoginRefused,
        Other
    };

    CFtpClientSession();
    ~CFtpClientSession();
    CFtpClientSession(const CFtpClientSession&) = delete;
    CFtpClientSession& operator=(const CFtpClientSession&) = delete;

    bool OpenInternetSession();
    void CloseInternetSession();
    bool HasInternetSession() const { return m_bSession; }
    void UpdateConfig(const CFtpClientConfig& config) { m_config = config; }
    const CFtpClientConfig& Config() const { return m_config; }
    // Replaces the ICMP echo of the reachability check (the default pings the camera).
    void SetPinger(Pinger pinger) { m_pinger = std::move(pinger); }
    // Set by the owner to end a running request early.
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }

    bool CheckServer();
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return m_pCurl != nullptr; }
    // Proves the connection still works (reconnecting if the camera closed it); false when the
    // camera cannot be reached.
    bool QueryCurrentDirectory();
    // Folders are below the remote root (empty for a camera: its root).
    bool ChangeRemoteDirectory(const std::string& folder);
    // Up to the per-cycle limit of plain files in the remote root, as full remote paths, in the
    // camera's order. Names that cannot safely become local files go to rejected. True when the
    // folder read found at least one entry.
    bool ListFiles(std::vector<std::string>& paths, std::vector<std::string>* rejected = nullptr);
    bool Download(const CFtpTransferItem& item, bool discardData);
    // True when the camera agreed.
    bool DeleteRemoteFile(const std::string& folder, const std::string& name);

    bool IsReachable() const { return m_bReachable; }
    int LastError() const { return m_nLastError; }
    ConnectFailure LastConnectFailure() const { return m_connectFailure; }
    // libcurl's words for the last failure of Connect (for the failures without words of their own).
    std::string LastErrorText() const;
    std::uint64_t LastByteCount() const { return m_nByteCount; }
    std::uint32_t OpenTimeMs() const { return m_nOpenTime; }
    std::uint32_t TransferTimeMs() const { return m_nTransferTime; }
    std::uint32_t CloseTimeMs() const { return m_nCloseTime; }
    int DownloadCount() const { return m_nDownloads; }
    CQPCTimer& Stopwatch() { return m_timer; }

private:
    struct CurlDeleter {
        void operator()(void* handle) const;
    };
    struct Request;

    std::string Url(const std::string& path) const;
    // The camera-side folder below the remote root, with '/' at both ends.
    std::string RemoteFolder(const std::string& folder) const;
    // Runs one request on the connection; returns libcurl's code.
    int Perform(const Request& request);
    bool OpenConnectionHandle();
    // Sorts a failed login request by what the socket and the camera said.
    ConnectFailure ClassifyConnectFailure(int code) const;

    CFtpClientConfig m_config;
    bool m_bSession = false;
    std::unique_ptr<void, CurlDeleter> m_pCurl;
    std::string m_sScheme;
    std::string m_sServer;
    bool m_bReachable = false;
    int m_nLastError = 0;
    ConnectFailure m_connectFailure = ConnectFailure::None;
    std::string m_sCurrentFolder;
    CQPCTimer m_timer;
    std::uint32_t m_nOpenTime = 0;
    std::uint32_t m_nTransferTime = 0;
    std::uint32_t m_nCloseTime = 0;
    std::uint64_t m_nByteCount = 0;
    int m_nDownloads = 0;
    Pinger m_pinger;
    const std::atomic<bool>* m_pStop = nullptr;
};
