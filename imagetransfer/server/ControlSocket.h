#pragma once
// The FTP control connection of one client: reads command lines, checks them, runs them against the
// accounts and the data connections, and answers with the reply texts the cameras expect.

#include "imagetransfer/server/ControlLineReader.h"
#include "imagetransfer/server/DataSocket.h"
#include "imagetransfer/server/SocketHandle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CConnectThread;
struct CFtpSession;
enum class UserRight;

class CControlSocket {
public:

    CControlSocket(CConnectThread* thread, const CFtpSession& session, int fd);
    ~CControlSocket();
    CControlSocket(const CControlSocket&) = delete;
    CControlSocket& operator=(const CControlSocket&) = delete;

    void OnReceive();
    bool SendResponse(const std::string& reply);
    void Close();
    bool IsClosed() const { return !m_socket.IsValid(); }
    int GetFd() const { return m_socket.Get(); }

    bool IsLoggedOn() const { return m_bLoggedOn; }
    const std::string& GetUserName() const { return m_sDisplayName; }
    const std::string& GetPeerAddress() const { return m_sPeerAddress; }
    CDataSocket* GetDataSocket() const { return m_pDataSocket.get(); }
    // An upload whose client is connected and sending.
    bool IsReceivingUpload() const;
    // The client said QUIT while such an upload was arriving: the session serves the upload to its end
    // first, even when the client hangs up the control connection meanwhile.
    bool IsQuittingAfterUpload() const { return m_bQuitPending && IsReceivingUpload(); }
    // True when the client has closed the control connection without QUIT, as a client that dies does.
    bool HasClientHungUp() const;
    // A QUIT that waited for such an upload is carried out once the upload has ended.
    void CompletePendingQuit();
    // Data connections destroyed after the current event, as the session loop reaches them.
    void DestroyReleasedDataSockets();

    // Used by the data connection.
    void OnDataReleased(CDataSocket* data);
    void Trace(int logLevel, int traceLevel, const std::string& text);
    // Refuses a transfer or command with the reply, which names the reason, and reports it as an
    // error: the operator sees it in the trace and in the account's error count.
    void Refuse(const std::string& what, const std::string& reply);
    void PostCounter(int kind, std::uint64_t value);
    void RecordSent(std::uint64_t bytes);
    void RecordReceived(std::uint64_t bytes);
    void PostFileReceived(const std::string& folder, const std::string& fileName, std::uint64_t size);
    std::size_t GetUploadBufferSize() const;
    // The session's one upload buffer of the given size: one data connection receives at a time, and
    // a buffer per transfer would be allocated and cleared for every file.
    std::vector<char>& UploadBuffer(std::size_t size);

private:
    using Handler = void (CControlSocket::*)(const std::string&);
    struct CommandRow {
        const char* name;
        bool needsArgument;
        bool allowedBeforeLogin;
        Handler handler;
        // Runs when the checks above refuse the command: what an earlier command of its kind left
        // behind must not outlive a refusal. None for most rows.
        Handler refused = nullptr;
    };
    static const std::array<CommandRow, 23> kCommands;

    void HandleLine(const std::string& line);
    void Dispatch(const std::string& command, const std::string& argument);
    void ClearDataFields();
    void DestroyDataSocket();
    void Quit();

    // Command handlers; each takes the argument, used or not, so that one table holds them all.
    void OnUser(const std::string& arg);
    void OnPass(const std::string& arg);
    void OnCwd(const std::string& arg);
    void OnPwd(const std::string& arg);
    void OnPort(const std::string& arg);
    void OnPasv(const std::string& arg);
    void OnType(const std::string& arg);
    void OnList(const std::string& arg);
    void OnRest(const std::string& arg);
    void OnCdup(const std::string& arg);
    void OnRetr(const std::string& arg);
    void OnStor(const std::string& arg);
    void OnSize(const std::string& arg);
    void OnDele(const std::string& arg);
    void OnRmd(const std::string& arg);
    void OnMkd(const std::string& arg);
    void OnRnfr(const std::string& arg);
    void OnRnto(const std::string& arg);
    void ForgetRenameSource(const std::string& arg);
    void OnAbor(const std::string& arg);
    void OnSyst(const std::string& arg);
    void OnNoop(const std::string& arg);
    void OnQuit(const std::string& arg);

    void LogOn();
    void ReplyChangeDirectory(int result, const std::string& target);
    void ChangeToDatedFolder();
    void FinishArrivingUpload();
    bool AcceptFileTransfer(const std::string& arg, UserRight right, const char* notFoundReply,
                            std::string& physical);
    void CreateMissingHome();
    bool StartActiveDownload(int kind, const std::string& data);
    bool StartActiveUpload(const std::string& path);
    bool PreparePassive();
    bool StartPassive(int kind, const std::string& data);

    CConnectThread* m_pThread;
    const CFtpSession& m_session;
    CSocketHandle m_socket;
    CControlLineReader m_reader;
    std::string m_sUserName;
    std::string m_sDisplayName;   // how the session appears in traces and records; hides the service name
    std::string m_sPeerAddress;
    unsigned m_nPeerPort = 0;
    bool m_bLoggedOn = false;
    int m_nDataMode = -1;          // -1 none, 0 active (PORT), 1 passive (PASV)
    int m_nRemotePort = -1;
    std::string m_sRemoteAddress;
    std::unique_ptr<CDataSocket> m_pDataSocket;
    std::vector<std::unique_ptr<CDataSocket>> m_released;
    std::vector<char> m_uploadBuffer;
    std::string m_sControlLocal;  // the addresses of the control connection's two ends
    std::string m_sControlPeer;
    // The hour folder the last upload entered, where it lies and the accounts it was found with.
    struct DatedFolder {
        std::string folder;
        std::string physical;
        unsigned generation = 0;
    };
    DatedFolder m_datedFolder;
    bool m_bRenameIsFile = false;
    std::string m_sRenameSource;
    std::string m_sCurrentDir;
    bool m_bPathSetByServer = false;
    unsigned m_nLiveDataConnections = 0;
    int m_nLoginFailures = 0;
    int m_nUserCommands = 0;      // USER commands before a login succeeded
    bool m_bQuitPending = false;  // QUIT came while an upload was still arriving
};
