/*
 * Handles one client's FTP control connection: it reads command lines, checks them against a
 * command table and answers each on the control socket, leaving folder, file and account checks to
 * the session's CUserManager. Commands that move data prepare at most one CDataSocket at a time,
 * either listening after PASV (data mode 1) or connecting back to the client after PORT (data mode
 * 0). The mode, address and port fields hold what the next LIST, RETR or STOR uses. Data sockets
 * that report their end move to m_released and are destroyed by the owning loop, and a QUIT during
 * an upload waits until that upload is answered.
 */
#include "imagetransfer/server/ControlSocket.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/ConnectThread.h"
#include "imagetransfer/server/FtpSession.h"
#include "imagetransfer/server/SystemErrorText.h"
#include "platform/SafePath.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Makes a folder with every missing level above it; failures of single levels show in later checks.
// 0 when the folder itself was made now, else the error of its own level.
int MakeEveryLevel(const std::string& path)
{
    // Makes each prefix that ends before a '/', then the whole path, starting at 1 so the root's
    // empty prefix is never tried. For example, "/a/b" makes "/a" then "/a/b" and returns 0, or
    // EEXIST when "/a/b" already existed; an empty path returns ENOENT.
    int error = ENOENT;
    for (std::size_t pos = 1; pos <= path.size(); ++pos)
        if (pos == path.size() || path[pos] == '/')
            error = ::mkdir(path.substr(0, pos).c_str(), 0777) == 0 ? 0 : errno;
    return error;
}

// Why one part of a folder path is no plain name: "." or "..", or the first control character in it.
std::string NotPlainFolderName(const std::string& part)
{
    if (part == "." || part == "..")
        return ftp::kReplyFolderNameDots;
    // Control characters are those below 0x20 and DEL. The first one found is named in the reply,
    // and a part without any gets the general invalid-name reply.
    const auto control = std::find_if(part.begin(), part.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (control == part.end())
        return ftp::kReplyFilenameInvalid;
    char reply[128];
    std::snprintf(reply, sizeof reply, ftp::kReplyFolderNameControlFormat, static_cast<unsigned char>(*control));
    return reply;
}

// Why a folder name from a client can never be made, or empty when it could: names the account
// rules refuse ("..", control characters) and names longer than a file system takes.
std::string RefusedFolderName(const std::string& argument)
{
    // The argument is normalized by CUserManager and split into parts, and each part is checked on
    // its own.
    for (const auto& part : platform::splitVirtualPath(CUserManager::NormalizeVirtual(argument))) {
        if (!platform::isPlainName(part))
            return NotPlainFolderName(part);
        // NAME_MAX limits a single part, not the whole path, and the reply names both lengths.
        if (part.size() > NAME_MAX) {
            char reply[128];
            std::snprintf(reply, sizeof reply, ftp::kReplyFolderNameTooLongFormat, part.size(),
                          static_cast<std::size_t>(NAME_MAX));
            return reply;
        }
    }
    return {};
}

// TYPE takes the representations whose bytes travel unchanged: files always go as they are stored.
bool IsSupportedType(std::string type)
{
    // For example, "a n" and "l 8" pass after upper-casing, while "E" or "A T" is refused.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    return type == "A" || type == "A N" || type == "I" || type == "L 8";
}

bool SameAddress(const std::string& a, const std::string& b)
{
    in_addr x {}, y {};
    // IPv4 only: any text inet_pton cannot read as an IPv4 address makes the two addresses count
    // as different.
    return ::inet_pton(AF_INET, a.c_str(), &x) == 1 && ::inet_pton(AF_INET, b.c_str(), &y) == 1 &&
           x.s_addr == y.s_addr;
}

// Columns of the command table.
constexpr bool kArgument = true;
constexpr bool kNoArgument = false;
constexpr bool kBeforeLogin = true;  // a client may send it before it has logged in
constexpr bool kAfterLogin = false;

}  // namespace

// The command table: every row says what its command needs; the order carries no meaning.
const std::array<CControlSocket::CommandRow, 23> CControlSocket::kCommands = {{
    {"USER", kArgument, kBeforeLogin, &CControlSocket::OnUser},
    {"PASS", kArgument, kBeforeLogin, &CControlSocket::OnPass},
    {"CWD", kArgument, kAfterLogin, &CControlSocket::OnCwd},
    {"PWD", kNoArgument, kAfterLogin, &CControlSocket::OnPwd},
    {"PORT", kArgument, kAfterLogin, &CControlSocket::OnPort},
    {"PASV", kNoArgument, kAfterLogin, &CControlSocket::OnPasv},
    {"TYPE", kArgument, kAfterLogin, &CControlSocket::OnType},
    {"LIST", kNoArgument, kAfterLogin, &CControlSocket::OnList},
    {"REST", kArgument, kAfterLogin, &CControlSocket::OnRest},
    {"CDUP", kNoArgument, kAfterLogin, &CControlSocket::OnCdup},
    {"RETR", kArgument, kAfterLogin, &CControlSocket::OnRetr},
    {"STOR", kArgument, kAfterLogin, &CControlSocket::OnStor},
    {"SIZE", kArgument, kAfterLogin, &CControlSocket::OnSize},
    {"DELE", kArgument, kAfterLogin, &CControlSocket::OnDele},
    {"RMD", kArgument, kAfterLogin, &CControlSocket::OnRmd},
    {"MKD", kArgument, kAfterLogin, &CControlSocket::OnMkd},
    {"RNFR", kArgument, kAfterLogin, &CControlSocket::OnRnfr, &CControlSocket::ForgetRenameSource},
    {"RNTO", kArgument, kAfterLogin, &CControlSocket::OnRnto},
    {"ABOR", kNoArgument, kAfterLogin, &CControlSocket::OnAbor},
    {"SYST", kNoArgument, kAfterLogin, &CControlSocket::OnSyst},
    {"NOOP", kNoArgument, kAfterLogin, &CControlSocket::OnNoop},
    {"BYE", kNoArgument, kAfterLogin, &CControlSocket::OnQuit},
    {"QUIT", kNoArgument, kAfterLogin, &CControlSocket::OnQuit},
}};
// Shown instead of the service login's name in every trace and notification.
constexpr const char* kServiceDisplayName = "Service";

// m_bPathSetByServer is copied from the settings once, and this copy stays fixed for the
// connection.
CControlSocket::CControlSocket(CConnectThread* thread, const CFtpSession& session, int fd)
    : m_pThread(thread), m_session(session), m_socket(fd), m_reader(ftp::kMaxControlLine),
      m_bPathSetByServer(session.settings.m_bPathSetByServer)
{
}

CControlSocket::~CControlSocket()
{
    // The current data socket goes first, then those waiting in m_released, and the control socket
    // last.
    DestroyDataSocket();
    m_released.clear();
    Close();
}

void CControlSocket::Close()
{
    m_socket.Reset();
}

void CControlSocket::Quit()
{
    // Only asks the thread to stop; the control socket stays open until Close.
    m_pThread->RequestQuit();
}

// ---- reading ----

void CControlSocket::OnReceive()
{
    char buffer[ftp::kControlReadSize];
    const ssize_t n = ::recv(m_socket.Get(), buffer, sizeof buffer, 0);
    if (n < 0) {
        // Interrupted or would-block reads are no error and leave everything as it was.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        Trace(ftp::kLevelError, ftp::kLevelError, "OnReceive error: " + std::to_string(errno));
        Close();  // the session ends, after an upload that QUIT still waits for
        return;
    }
    // Zero bytes means the client has closed its side of the connection.
    if (n == 0) {
        Close();
        return;
    }
    RecordReceived(static_cast<std::uint64_t>(n));
    if (!m_reader.Append(buffer, static_cast<std::size_t>(n))) {
        // A line without end is either broken or hostile; it never gets a bigger buffer.
        Refuse("Command line", ftp::kReplyLineTooLong);
        Close();
        Quit();
        return;
    }
    std::string line;
    // Stops as soon as a handled command closes the connection, leaving later lines unread;
    // released data sockets are destroyed after each line.
    while (!IsClosed() && m_reader.NextLine(line)) {
        HandleLine(line);
        DestroyReleasedDataSockets();
    }
}

void CControlSocket::HandleLine(const std::string& line)
{
    // The USER count below rises with every USER sent before login, so the limit holds per
    // connection, not per name; past it the connection closes without dispatching.
    const CFtpCommandLine parsed = ParseCommandLine(line);
    // Every new name costs a slow hash below, so names cannot be tried without end either.
    if (parsed.command == "USER" && !m_bLoggedOn && ++m_nUserCommands > ftp::kMaxUserCommandsBeforeLogin) {
        Trace(ftp::kLevelFtp, ftp::kLevelFtp, "USER " + std::string(parsed.argument.size(), '*'));
        SendResponse(ftp::kReplyLoginIncorrect);
        Close();
        Quit();
        return;
    }
    // The service login's name is half of its secret: it never shows in a trace.
    if (parsed.command == "USER" && !parsed.argument.empty() &&
        m_session.users.IsServiceName(parsed.argument))
        Trace(ftp::kLevelFtp, ftp::kLevelFtp, "USER " + std::string(parsed.argument.size(), '*'));
    else
        Trace(ftp::kLevelFtp, ftp::kLevelFtp, MaskCommandForTrace(line));
    // A line that starts with a blank is traced but never answered.
    if (parsed.ignored)
        return;
    Dispatch(parsed.command, parsed.argument);
}

void CControlSocket::Dispatch(const std::string& command, const std::string& argument)
{
    // Names are compared exactly, since ParseCommandLine has already upper-cased them.
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandRow& r) { return command == r.name; });
    if (row == std::end(kCommands)) {
        SendResponse(ftp::kReplyUnknownCommand);
        return;
    }
    // The argument check comes before the login check, so USER without an argument gets a syntax
    // error. Either refusal first runs the row's refused hook, which only RNFR has.
    if (row->needsArgument && argument.empty()) {
        if (row->refused)
            (this->*(row->refused))(argument);
        SendResponse(ftp::kReplySyntaxError);
        return;
    }
    if (!row->allowedBeforeLogin && !m_bLoggedOn) {
        if (row->refused)
            (this->*(row->refused))(argument);
        SendResponse(ftp::kReplyLoginFirst);
        return;
    }
    (this->*(row->handler))(argument);
}

void CControlSocket::OnType(const std::string& arg)
{
    // The reply echoes the argument as sent, and SendResponse keeps it on one line.
    SendResponse(IsSupportedType(arg) ? ftp::kReplyTypeSetPrefix + arg : std::string(ftp::kReplyTypeNotSupported));
}

void CControlSocket::OnRest(const std::string&)
{
    // REST is always answered as not implemented.
    SendResponse(ftp::kReplyNotImplemented);
}

void CControlSocket::OnSyst(const std::string&)
{
    SendResponse(ftp::kReplySyst);
}

void CControlSocket::OnNoop(const std::string&)
{
    SendResponse(ftp::kReplyNoop);
}

// ---- replies and reports ----

bool CControlSocket::SendResponse(const std::string& reply)
{
    if (IsClosed())
        return false;
    // An argument echoed in a reply must not start a reply line of its own.
    std::string line = reply;
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
    Trace(ftp::kLevelFtp, ftp::kLevelReply, Printable(line));
    line += "\r\n";
    // A reply that cannot be sent within kReplySendTimeoutMs ends the session.
    if (!sockets::SendAll(m_socket.Get(), line.data(), line.size(), ftp::kReplySendTimeoutMs)) {
        Close();
        Trace(ftp::kLevelError, ftp::kLevelError, "Could not send reply, disconnected.");
        Quit();
        return false;
    }
    RecordSent(line.size());
    return true;
}

void CControlSocket::Refuse(const std::string& what, const std::string& reply)
{
    SendResponse(reply);
    Trace(ftp::kLevelError, ftp::kLevelError, what + " refused: " + Printable(reply));
}

void CControlSocket::Trace(int logLevel, int traceLevel, const std::string& text)
{
    m_session.notifier.PostTrace(m_pThread->GetId(), m_sDisplayName, logLevel, traceLevel, text);
}

void CControlSocket::PostCounter(int kind, std::uint64_t value)
{
    m_session.counters.Update(kind, value);
}

void CControlSocket::RecordSent(std::uint64_t bytes)
{
    m_pThread->RecordActivity();
    m_session.counters.Update(ftp::kCounterBytesSent, bytes);
}

void CControlSocket::RecordReceived(std::uint64_t bytes)
{
    m_pThread->RecordActivity();
    m_session.counters.Update(ftp::kCounterBytesReceived, bytes);
}

void CControlSocket::PostFileReceived(const std::string& folder, const std::string& fileName, std::uint64_t size)
{
    // The notice carries the current wall-clock time in seconds.
    m_session.notifier.PostFileReceived(m_pThread->GetId(), folder, fileName, m_sDisplayName, size,
                                static_cast<std::int64_t>(std::time(nullptr)));
}

std::size_t CControlSocket::GetUploadBufferSize() const
{
    // m_nReceiveBuffer is in kilobytes, and 0 or less means 64. For example, 64 gives 65536 bytes,
    // and any result is capped at kMaxUploadBuffer.
    const std::size_t kb = m_session.settings.m_nReceiveBuffer > 0 ? static_cast<std::size_t>(m_session.settings.m_nReceiveBuffer) : 64;
    return std::min(kb * 1024, ftp::kMaxUploadBuffer);
}

std::vector<char>& CControlSocket::UploadBuffer(std::size_t size)
{
    // The buffer lives as long as the control socket and is resized only when the requested size
    // differs, so transfers of equal size reuse it.
    if (m_uploadBuffer.size() != size)
        m_uploadBuffer.resize(size);
    return m_uploadBuffer;
}

// ---- data connection bookkeeping ----

void CControlSocket::ClearDataFields()
{
    // A mode of -1 means no data connection is arranged, and AcceptFileTransfer and OnList refuse
    // transfers in that state.
    m_nDataMode = -1;
    m_nRemotePort = -1;
    m_sRemoteAddress.clear();
}

void CControlSocket::OnDataReleased(CDataSocket* data)
{
    // A socket that is no longer current is ignored, so a late report cannot retire the data
    // socket that replaced it.
    if (m_pDataSocket.get() != data)
        return;
    // Kept alive until DestroyReleasedDataSockets, which runs after the data socket's own handler
    // has returned.
    m_released.push_back(std::move(m_pDataSocket));
    ClearDataFields();
}

void CControlSocket::DestroyReleasedDataSockets()
{
    if (m_released.empty())
        return;
    // The live count drops by the number released, but never below zero.
    m_nLiveDataConnections -= static_cast<unsigned>(std::min<std::size_t>(m_released.size(), m_nLiveDataConnections));
    m_released.clear();
}

void CControlSocket::DestroyDataSocket()
{
    if (m_pDataSocket) {
        // Destroying the current socket also counts it off, and the fields are cleared even when
        // there was no socket.
        m_pDataSocket.reset();
        if (m_nLiveDataConnections > 0)
            --m_nLiveDataConnections;
    }
    ClearDataFields();
}

// ---- login ----

void CControlSocket::OnUser(const std::string& arg)
{
    // A new USER always logs the previous account off, even in the middle of a session.
    m_bLoggedOn = false;
    // A source found by the account logged off here is no source for the next one.
    ForgetRenameSource(arg);
    m_sUserName = arg;
    // The name goes into every record of the session before any login proved it, so it carries no line ends.
    m_sDisplayName = m_session.users.IsServiceName(arg) ? std::string(kServiceDisplayName) : Printable(arg);
    m_sPeerAddress = sockets::PeerAddress(m_socket.Get(), &m_nPeerPort);
    SendResponse(ftp::kReplyPasswordRequiredFor + m_sPeerAddress);
}

void CControlSocket::OnPass(const std::string& arg)
{
    // PASS after a successful login is a sequence error and checks nothing.
    if (m_bLoggedOn) {
        SendResponse(ftp::kReplyBadSequence);
        return;
    }
    CUserManager& users = m_session.users;
    // The service login is tried first; the name is checked as an ordinary account only when that
    // fails.
    if (users.IsServiceLogin(m_sUserName, arg)) {
        users.BuildServiceAccount(m_sUserName);
        LogOn();
        return;
    }
    if (users.CheckLogin(m_sUserName, arg)) {
        LogOn();
        return;
    }
    // Guessing costs time, and a connection gets only a few guesses.
    ++m_nLoginFailures;
    // The delay comes before the reply, and a thread message ends it early.
    m_pThread->WaitInterruptible(m_session.settings.m_nLoginFailDelayMs);
    SendResponse(ftp::kReplyLoginIncorrect);
    // For example, with a limit of 3, the third wrong password is still answered and the
    // connection is then closed.
    if (m_nLoginFailures >= ftp::kMaxLoginFailures) {
        Trace(ftp::kLevelWarning, ftp::kLevelWarning, "Too many failed logins from " + m_sPeerAddress + ".");
        Close();
        Quit();
    }
}

void CControlSocket::LogOn()
{
    // Every login starts at the account's root "/".
    m_sCurrentDir.assign(1, '/');
    m_bLoggedOn = true;
    m_nLoginFailures = 0;
    SendResponse(ftp::kReplyLoggedOn);
    m_pThread->SetLoggedOnAccount(m_sUserName);
    m_session.notifier.PostClientConnected(m_pThread->GetId(), m_sDisplayName, m_sPeerAddress);
    Trace(ftp::kLevelInfo, ftp::kLevelInfo,
          "User " + Quoted(Printable(m_sDisplayName)) + " (" + m_sPeerAddress + ") logged on");
}

bool CControlSocket::IsReceivingUpload() const
{
    // An upload counts as being received only while the current data socket is in receive mode and
    // connected.
    return m_pDataSocket && m_pDataSocket->GetMode() == CDataSocket::kReceiving && m_pDataSocket->IsConnected();
}

bool CControlSocket::HasClientHungUp() const
{
    // While a QUIT waits for an upload, the client counts as present even after it has closed its
    // side.
    if (m_bQuitPending)
        return false;
    if (IsClosed())
        return true;
    char next = 0;
    const ssize_t n = ::recv(m_socket.Get(), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    // A peeked 0 means an orderly close and a hard error means a broken connection; no data
    // waiting means the client is still there.
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void CControlSocket::CompletePendingQuit()
{
    // Called from the loop on every pass; it does nothing until the upload that deferred QUIT is
    // no longer being received.
    if (!m_bQuitPending || IsReceivingUpload())
        return;
    // The flag is cleared first, and OnQuit then finds no upload running and sends its goodbye.
    m_bQuitPending = false;
    OnQuit({});
}

void CControlSocket::OnQuit(const std::string&)
{
    // A transfer in progress is finished and answered before the goodbye, so that a client that says
    // QUIT right after its last byte does not lose the file.
    if (IsReceivingUpload()) {
        m_bQuitPending = true;
        return;
    }
    // The goodbye is sent before the socket closes, and the disconnect notice goes out only for a
    // session that had logged on.
    SendResponse(ftp::kReplyGoodbyeCode + m_session.settings.m_sGoodbyeMessage);
    Close();
    const bool wasLoggedOn = m_bLoggedOn;
    m_bLoggedOn = false;
    Trace(ftp::kLevelInfo, ftp::kLevelInfo,
          "User " + Quoted(Printable(m_sDisplayName)) + " (" + m_sPeerAddress + ") logged off");
    if (wasLoggedOn)
        m_session.notifier.PostClientDisconnected(m_pThread->GetId(), m_sDisplayName);
    Quit();
}

// ---- folders ----

void CControlSocket::ReplyChangeDirectory(int result, const std::string& target)
{
    // Success names the new current folder; a failure names the target as ChangeDirectory left it,
    // with a denied or a not-found reply.
    if (result == kPathOk)
        SendResponse(ftp::kReplyCwdOkPrefix + Quoted(m_sCurrentDir) + ftp::kReplyIsCurrentDirectory);
    else if (result == kPathDenied)
        SendResponse(ftp::kReplyCwdFailedPrefix + Quoted(target) + ftp::kReplyCwdDenied);
    else
        SendResponse(ftp::kReplyCwdFailedPrefix + Quoted(target) + ftp::kReplyCwdNotFound);
}

void CControlSocket::OnCwd(const std::string& arg)
{
    // While the server chooses the folders, CWD is answered with success but never changes the
    // current folder.
    if (m_bPathSetByServer) {
        SendResponse(ftp::kReplyCwdOkPrefix + Quoted(m_sCurrentDir) + ftp::kReplyIsCurrentDirectory);
        return;
    }
    std::string target = arg;
    // ChangeDirectory rewrites target, which becomes the new folder only on kPathOk and is named
    // in the failure reply otherwise.
    const int result = m_session.users.ChangeDirectory(m_sUserName, m_sCurrentDir, target);
    if (result == kPathOk)
        m_sCurrentDir = target;
    ReplyChangeDirectory(result, target);
}

void CControlSocket::OnCdup(const std::string&)
{
    // CDUP is handled as CWD "..", but unlike OnCwd it moves even while the server chooses the
    // folders.
    std::string target = "..";
    const int result = m_session.users.ChangeDirectory(m_sUserName, m_sCurrentDir, target);
    if (result == kPathOk)
        m_sCurrentDir = target;
    ReplyChangeDirectory(result, target);
}

void CControlSocket::OnPwd(const std::string&)
{
    SendResponse(ftp::kReplyPwdPrefix + Quoted(m_sCurrentDir) + ftp::kReplyIsCurrentDirectory);
}

void CControlSocket::ChangeToDatedFolder()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char folder[64];
    // The folder is the local year in four digits, then month, day and hour in two digits each, so
    // the seventh hour gives a last level of "07".
    std::snprintf(folder, sizeof folder, "/%04d/%02d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour);
    CUserManager& users = m_session.users;
    // Read before the checks, so a cached folder is tied to the account state it was proved
    // against; any account change makes the generation differ and the next upload checks again.
    const unsigned generation = users.GetGeneration();
    // Within the hour every upload lands in the folder the last one entered: while it stands and the
    // accounts are unchanged, the checks below would find it and change nothing. The upload's own
    // check still proves that the folder lies inside the account.
    if (folder == m_datedFolder.folder && m_sCurrentDir == folder && generation == m_datedFolder.generation &&
        FolderExists(m_datedFolder.physical))
        return;
    m_datedFolder = {};
    CreateMissingHome();
    std::string physical;
    // Every missing level below the account's folder; single failures show in the change below.
    const int found = users.CheckDirectory(m_sUserName, folder, m_sCurrentDir, UserRight::CreateDir, physical);
    if (found == kPathNotFound)
        MakeEveryLevel(physical);
    std::string target = folder;
    if (users.ChangeDirectory(m_sUserName, m_sCurrentDir, target) == kPathOk) {
        m_sCurrentDir = target;
        // The folder is cached only when it was not refused and its physical path is known;
        // otherwise the next upload checks again.
        if (found != kPathDenied && !physical.empty())
            m_datedFolder = {folder, physical, generation};
    }
}

// The dated folders lie below the home, and a home that is gone comes back with them: the operator
// named it, so making it again stores the camera's images where they belong instead of losing them.
void CControlSocket::CreateMissingHome()
{
    CUserManager& users = m_session.users;
    CUser account;
    // Service logins and unknown names have no home to make.
    if (users.IsServiceUser(m_sUserName) || !users.GetUser(m_sUserName, account))
        return;
    const auto home = std::find_if(account.m_directories.begin(), account.m_directories.end(),
                                   [](const CUserDirectory& dir) { return dir.m_bIsHome != 0; });
    // Only a home that allows folder creation, has an absolute path and no longer exists is made
    // again.
    if (home == account.m_directories.end() || !home->m_bAllowCreateDir || home->m_sPath.empty() ||
        home->m_sPath[0] != '/' || FolderExists(home->m_sPath))
        return;
    MakeEveryLevel(home->m_sPath);
}

void CControlSocket::OnSize(const std::string& arg)
{
    std::string physical;
    const int result =
        m_session.users.CheckFileAccess(m_sUserName, arg, m_sCurrentDir, UserRight::Download, physical);
    if (result == kPathDenied) {
        SendResponse(ftp::kReplyPermissionDenied);
        return;
    }
    struct stat st {};
    // Any result other than allowed or denied, or a failing stat, is answered as file not found.
    if (result != kPathOk || ::stat(physical.c_str(), &st) != 0) {
        SendResponse(ftp::kReplyFileNotFound);
        return;
    }
    SendResponse(ftp::kReplySizePrefix + std::to_string(static_cast<unsigned long long>(st.st_size)));
}

void CControlSocket::OnDele(const std::string& arg)
{
    std::string physical;
    const int result =
        m_session.users.CheckFileAccess(m_sUserName, arg, m_sCurrentDir, UserRight::Delete, physical);
    if (result == kPathDenied)
        SendResponse(ftp::kReplyPermissionDenied);
    else if (result != kPathOk)
        SendResponse(ftp::kReplyFileNotFound);
    else if (::unlink(physical.c_str()) == 0)
        SendResponse(ftp::kReplyFileDeleted);
    else
        SendResponse(ftp::kReplyDeleteFileError);
}

void CControlSocket::OnRmd(const std::string& arg)
{
    std::string physical;
    const int result =
        m_session.users.CheckDirectory(m_sUserName, arg, m_sCurrentDir, UserRight::Delete, physical);
    // Denied, missing, removed, not empty (rmdir reports ENOTEMPTY or EEXIST) and any other
    // failure each get their own reply.
    if (result == kPathDenied)
        SendResponse(ftp::kReplyPermissionDenied);
    else if (result != kPathOk)
        SendResponse(ftp::kReplyDirectoryNotFound);
    else if (::rmdir(physical.c_str()) == 0)
        SendResponse(ftp::kReplyDirectoryDeleted);
    else if (errno == ENOTEMPTY || errno == EEXIST)
        SendResponse(ftp::kReplyDirectoryNotEmpty);
    else
        SendResponse(ftp::kReplyDeleteDirectoryError);
}

void CControlSocket::OnMkd(const std::string& arg)
{
    std::string physical;
    const int result =
        m_session.users.CheckDirectory(m_sUserName, arg, m_sCurrentDir, UserRight::CreateDir, physical);
    // kPathOk means the folder already exists, so MKD answers with that and makes nothing.
    if (result == kPathOk) {
        SendResponse(ftp::kReplyDirectoryExists);
        return;
    }
    if (result == kPathDenied) {
        SendResponse(ftp::kReplyCreateDirDenied);
        return;
    }
    // The name checks come after the access check, so a denied path is refused as denied whatever
    // its name.
    if (const std::string refused = RefusedFolderName(arg); !refused.empty()) {
        SendResponse(refused);
        return;
    }
    if (physical.empty()) {
        SendResponse(ftp::kReplyDirectoryNotFound);  // nothing of the path lies in the account
        return;
    }
    // The result is the error of the last level alone; the levels above it may already have
    // existed or failed.
    const int error = MakeEveryLevel(physical);
    if (error == 0)
        SendResponse(ftp::kReplyDirectoryCreated);
    else if (error == EEXIST)
        SendResponse(ftp::kReplyDirectoryExists);  // another client made it a moment ago
    else
        SendResponse(ftp::kReplyCreateDirErrorPrefix + ftp::SystemErrorText(error) + ".");
}

// A refused source leaves none behind: the next RNTO must not move an earlier file instead.
void CControlSocket::ForgetRenameSource(const std::string&)
{
    m_sRenameSource.clear();
}

void CControlSocket::OnRnfr(const std::string& arg)
{
    CUserManager& users = m_session.users;
    std::string physical;
    ForgetRenameSource(arg);
    // The file check comes first. The name is tried as a folder only when that fails, and the
    // denied or not-found reply comes from the folder check.
    if (users.CheckFileAccess(m_sUserName, arg, m_sCurrentDir, UserRight::Rename, physical) == kPathOk) {
        m_sRenameSource = physical;
        m_bRenameIsFile = true;
        SendResponse(ftp::kReplyRenameFileReady);
        return;
    }
    physical.clear();
    const int result = users.CheckDirectory(m_sUserName, arg, m_sCurrentDir, UserRight::Rename, physical);
    if (result == kPathOk) {
        m_sRenameSource = physical;
        m_bRenameIsFile = false;
        SendResponse(ftp::kReplyRenameDirReady);
    } else if (result == kPathDenied) {
        SendResponse(ftp::kReplyPermissionDenied);
    } else {
        SendResponse(ftp::kReplyRenameNotFound);
    }
}

void CControlSocket::OnRnto(const std::string& arg)
{
    // RNTO without a standing source from RNFR is a sequence error.
    if (m_sRenameSource.empty()) {
        SendResponse(ftp::kReplyBadSequenceRename);
        return;
    }
    std::string target;
    // The target is checked as a file or as a folder, following what RNFR found.
    const int result =
        m_session.users.CheckRenameTarget(m_sUserName, arg, m_sCurrentDir, m_bRenameIsFile, target);
    if (result == kRenameTargetExists) {
        SendResponse(m_bRenameIsFile ? ftp::kReplyRenameFileExists : ftp::kReplyRenameDirExists);
        return;
    }
    if (result == kPathDenied) {
        SendResponse(ftp::kReplyPermissionDenied);
        return;
    }
    // The target never replaces anything: it was absent a moment ago and must still be.
    if (result != kPathOk ||
        ::renameat2(AT_FDCWD, m_sRenameSource.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        SendResponse(ftp::kReplyRenameError);
        return;
    }
    SendResponse(ftp::kReplyRenamed);
    // Only renamed files are traced and reported to the notifier; a renamed folder gets just the
    // reply.
    if (m_bRenameIsFile) {
        Trace(ftp::kLevelTransfer, ftp::kLevelTransfer, "RNFR " + m_sRenameSource + " RNTO " + target);
        m_session.notifier.PostFileRenamed(m_pThread->GetId(), m_sDisplayName, m_sRenameSource, target);
    }
}

// ---- data connections ----

// A client that asks for its next transfer before it read the reply to an upload has usually sent
// the whole upload already: it is taken in and answered first, instead of going with its connection.
void CControlSocket::FinishArrivingUpload()
{
    // Repeats while the upload is still being received, and each pass waits at most
    // kUploadFinishWaitMs for more data.
    while (IsReceivingUpload()) {
        pollfd ready[2] = {{m_pDataSocket->GetPollFd(), POLLIN, 0}, {m_pThread->GetWakeFd(), POLLIN, 0}};
        if (::poll(ready, 2, ftp::kUploadFinishWaitMs) <= 0 || ready[1].revents)
            return;  // nothing more came, or the server wants the session to end
        m_pDataSocket->OnPollEvent(ready[0].revents);
    }
}

void CControlSocket::OnPort(const std::string& arg)
{
    FinishArrivingUpload();
    // A data socket still present after that wait belongs to an unfinished transfer, and PORT is
    // refused rather than replacing it.
    if (m_pDataSocket) {
        Trace(ftp::kLevelWarning, ftp::kLevelWarning,
              "Error 503: Received PORT and last data connection wasn't closed yet.");
        SendResponse(ftp::kReplyBadSequence);
        return;
    }
    std::string address;
    int port = 0;
    // Data goes only back to the client itself, and never to a privileged port (no FTP bounce).
    if (!ParsePortArgument(arg, address, port) || !SameAddress(address, m_sPeerAddress.empty()
                                                                             ? sockets::PeerAddress(m_socket.Get())
                                                                             : m_sPeerAddress) ||
        port < ftp::kMinActivePort) {
        Trace(ftp::kLevelWarning, ftp::kLevelWarning, "Refused PORT " + Printable(arg));
        SendResponse(ftp::kReplyIllegalPort);
        return;
    }
    m_sRemoteAddress = address;
    m_nRemotePort = port;
    // Data mode 0: the next transfer connects out to the saved address and port.
    m_nDataMode = 0;
    SendResponse(ftp::kReplyPortOk);
}

void CControlSocket::OnPasv(const std::string&)
{
    FinishArrivingUpload();
    // One data connection at a time: an earlier one that was never used ends here.
    if (m_pDataSocket)
        DestroyDataSocket();
    if (!PreparePassive())
        return;
    std::string local = m_sRemoteAddress;
    std::replace(local.begin(), local.end(), '.', ',');
    char reply[128];
    std::snprintf(reply, sizeof reply, ftp::kReplyPasvFormat, local.c_str(), m_nRemotePort / 256, m_nRemotePort % 256);
    SendResponse(reply);
}

bool CControlSocket::PreparePassive()
{
    // The socket is made without a mode; StartPassive hands over the data and the kind when a
    // transfer comes.
    auto data = std::make_unique<CDataSocket>(this, CDataSocket::kNone, std::string(), GetUploadBufferSize(),
                                             m_session.settings.m_nReceiveBuffer);
    // The ends of the control connection never change: asked once, not for every transfer.
    if (m_sControlLocal.empty())
        m_sControlLocal = sockets::LocalAddress(m_socket.Get());
    if (m_sControlPeer.empty())
        m_sControlPeer = sockets::PeerAddress(m_socket.Get());
    const std::string& local = m_sControlLocal;
    const std::string& peer = m_sControlPeer;
    bool listening = false;
    // Makes up to three attempts at a listening port in the configured range, and errno from the
    // last failure is reported.
    for (int attempt = 0; attempt < 3 && !listening; ++attempt)
        listening = data->Listen(local, peer, m_session.settings.m_nPasvPortMin, m_session.settings.m_nPasvPortMax);
    if (!listening) {
        SendResponse(ftp::kReplyCantCreateSocket);
        Trace(ftp::kLevelError, ftp::kLevelError, "Couldn't create passive connection, error code: " +
                                                      std::to_string(errno) + ".");
        ClearDataFields();
        return false;
    }
    // The socket is counted and kept as m_pDataSocket only once it is listening.
    m_nDataMode = 1;
    m_sRemoteAddress = local;
    m_nRemotePort = data->GetListenPort();
    m_pDataSocket = std::move(data);
    ++m_nLiveDataConnections;
    return true;
}

bool CControlSocket::StartPassive(int kind, const std::string& data)
{
    // Only a socket left by PASV is used, and the listing or path is handed over before the
    // transfer starts.
    if (m_nDataMode != 1 || !m_pDataSocket)
        return false;
    m_pDataSocket->SetData(data);
    return m_pDataSocket->StartTransfer(kind);
}

bool CControlSocket::StartActiveDownload(int kind, const std::string& data)
{
    // A PORT must have saved an address and port first.
    if (m_sRemoteAddress.empty() || m_nRemotePort == -1) {
        SendResponse(ftp::kReplyCantOpenData);
        return false;
    }
    auto socket = std::make_unique<CDataSocket>(this, kind, data, GetUploadBufferSize(),
                                                m_session.settings.m_nReceiveBuffer);
    // If the transfer cannot be prepared, the data fields are cleared and this method sends no
    // reply.
    if (!socket->StartTransfer(kind)) {
        ClearDataFields();
        return false;
    }
    int error = 0;
    if (!socket->Connect(m_sRemoteAddress, m_nRemotePort, std::string(), -1, &error)) {
        // Running out of descriptors gets its own reply, and any other connect error gets the
        // cannot-open reply.
        SendResponse(error == EMFILE || error == ENFILE ? ftp::kReplyFailedCreateData : ftp::kReplyCantOpenData);
        ClearDataFields();
        return false;
    }
    m_pDataSocket = std::move(socket);
    ++m_nLiveDataConnections;
    return true;
}

bool CControlSocket::StartActiveUpload(const std::string& path)
{
    if (m_sRemoteAddress.empty() || m_nRemotePort == -1) {
        SendResponse(ftp::kReplyCantOpenData);
        return false;
    }
    auto socket = std::make_unique<CDataSocket>(this, CDataSocket::kStor, path, GetUploadBufferSize(),
                                                m_session.settings.m_nReceiveBuffer);
    if (!socket->StartTransfer(CDataSocket::kStor)) {
        ClearDataFields();
        return false;
    }
    unsigned localPort = 0;
    const std::string local = sockets::LocalAddress(m_socket.Get(), &localPort);
    int error = 0;
    // The upload connects from the control connection's local address and its port minus one, for
    // example 20 for a control port of 21. At port 1 or less, -1 is passed instead.
    if (!socket->Connect(m_sRemoteAddress, m_nRemotePort, local, localPort > 1 ? static_cast<int>(localPort) - 1 : -1,
                         &error)) {
        if (error == EMFILE || error == ENFILE) {
            SendResponse(ftp::kReplyCantCreateSocket);
            Trace(ftp::kLevelError, ftp::kLevelError,
                  "Couldn't create upload connection, error code: " + std::to_string(error) + ".");
        } else {
            SendResponse(ftp::kReplyCantOpenData);
        }
        ClearDataFields();
        return false;
    }
    m_pDataSocket = std::move(socket);
    ++m_nLiveDataConnections;
    return true;
}

void CControlSocket::OnList(const std::string& arg)
{
    FinishArrivingUpload();
    CUserManager& users = m_session.users;
    // With no argument the current folder is listed; an argument that names a file the account may
    // list is replaced by its physical path.
    std::string path = arg.empty() ? m_sCurrentDir : arg;
    std::string filePath;
    if (!arg.empty() && users.CheckFileAccess(m_sUserName, arg, m_sCurrentDir, UserRight::List, filePath) == kPathOk)
        path = filePath;
    std::string listing;
    const int result = users.BuildListing(m_sUserName, path, listing);
    if (result == kPathDenied) {
        SendResponse(ftp::kReplyPermissionDenied);
        return;
    }
    if (result != kPathOk) {
        SendResponse(ftp::kReplyDirectoryNotFound);
        return;
    }
    // Without an earlier PORT or PASV, LIST is a sequence error; the opening reply goes out only
    // after the data side has started.
    if (m_nDataMode == 0) {
        if (StartActiveDownload(CDataSocket::kList, listing))
            SendResponse(ftp::kReplyOpeningList);
    } else if (m_nDataMode == 1 && m_pDataSocket) {
        if (StartPassive(CDataSocket::kList, listing))
            SendResponse(ftp::kReplyOpeningList);
    } else {
        SendResponse(ftp::kReplyBadSequence);
    }
}

// A transfer needs a data connection on the way (PASV, or PORT with its address) and the right to the
// file; when either is missing the client has its answer and false comes back.
bool CControlSocket::AcceptFileTransfer(const std::string& arg, UserRight right, const char* notFoundReply,
                                        std::string& physical)
{
    // Mode 0 also needs the address and port that PORT saved, and a mode of -1 means neither PORT
    // nor PASV came.
    if (m_nDataMode == -1 || (m_nDataMode == 0 && (m_sRemoteAddress.empty() || m_nRemotePort == -1))) {
        SendResponse(ftp::kReplyBadSequence);
        return false;
    }
    const int result = m_session.users.CheckFileAccess(m_sUserName, arg, m_sCurrentDir, right, physical);
    // A refused upload loses an image: it counts as an error; a missing download is the client's affair.
    const auto refuse = [&](const char* reply) {
        if (right == UserRight::Upload)
            Refuse("STOR " + Printable(arg), reply);
        else
            SendResponse(reply);
        return false;
    };
    if (result == kPathDenied)
        return refuse(ftp::kReplyPermissionDenied);
    if (result != kPathOk)
        return refuse(notFoundReply);
    return true;
}

void CControlSocket::OnRetr(const std::string& arg)
{
    FinishArrivingUpload();
    std::string physical;
    if (!AcceptFileTransfer(arg, UserRight::Download, ftp::kReplyFileNotFound, physical))
        return;
    // Active mode connects out; otherwise the PASV socket is used, and StartPassive fails when
    // there is none.
    if (m_nDataMode == 0) {
        if (StartActiveDownload(CDataSocket::kRetr, physical))
            SendResponse(ftp::kReplyOpeningRetr);
    } else if (StartPassive(CDataSocket::kRetr, physical)) {
        SendResponse(ftp::kReplyOpeningRetr);
    }
}

void CControlSocket::OnStor(const std::string& arg)
{
    FinishArrivingUpload();
    // With server-chosen paths, the file name is resolved inside the dated folder of the current
    // hour.
    if (m_bPathSetByServer)
        ChangeToDatedFolder();
    std::string physical;
    if (!AcceptFileTransfer(arg, UserRight::Upload, ftp::kReplyFilenameInvalid, physical))
        return;
    if (m_nDataMode == 0) {
        if (StartActiveUpload(physical))
            SendResponse(ftp::kReplyOpeningStor);
    } else if (StartPassive(CDataSocket::kStor, physical)) {
        // A passive upload gets a different opening reply from an active one.
        SendResponse(ftp::kReplyConnectionAccepted);
    }
}

void CControlSocket::OnAbor(const std::string&)
{
    // Only a running transfer is aborted and answered as aborted. The data socket is dropped in
    // every case and ABOR is then answered as done, so a running transfer gets two replies.
    if (m_pDataSocket && m_pDataSocket->IsTransferRunning()) {
        m_pDataSocket->Abort();
        SendResponse(ftp::kReplyTransferAborted);
    }
    DestroyDataSocket();
    SendResponse(ftp::kReplyAborOk);
}
