/*
 * Carries one FTP data transfer on a non-blocking socket that the session's poll loop drives.
 * Listen or Connect prepares the connection and StartTransfer picks the mode. GetPollFd and
 * GetPollEvents tell the loop what to wait for, and OnPollEvent then dispatches to accept, connect
 * completion, sending or receiving. Every path ends in Release, which tells the owning control
 * socket once that the transfer is over; replies, counters and traces all go through that owner.
 * Uploads are written to a hidden temporary file in a folder held open by descriptor. FinishUpload
 * renames that file into place, and any failure or destruction unlinks it.
 */
#include "imagetransfer/server/DataSocket.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/ControlSocket.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/SystemErrorText.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kTempFolderName = "Temp";
constexpr int kTempNameAttempts = 16;
// The longest single name the file system accepts; the STOR length check and the temporary name
// are both held to it.
constexpr std::size_t kMaxFileNameBytes = NAME_MAX;

// The reason a file could not be read or written, for the reply and the trace.
std::string CantAccessReply(int error)
{
    return std::string(ftp::kReplyCantAccessFilePrefix) + ftp::SystemErrorText(error) + ".";
}

// Fills an IPv4 address for bind or connect. An empty text means any local address, and text that
// inet_pton cannot parse as dotted IPv4 makes it return false.
bool MakeAddress(const std::string& text, int port, sockaddr_in& addr)
{
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (text.empty()) {
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return ::inet_pton(AF_INET, text.c_str(), &addr.sin_addr) == 1;
}

// A hidden name beside the target that no reader takes for a finished image.
int CreateTempFile(int folderFd, const std::string& fileName, std::string& tempName)
{
    // One generator per thread, seeded once, so sessions on different threads never share its
    // state.
    static thread_local std::mt19937 random(std::random_device {}());
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        char suffix[16];
        // The suffix is a dot, six hex digits and ".part": 12 characters in all.
        std::snprintf(suffix, sizeof suffix, ".%06x.part", static_cast<unsigned>(random() & 0xffffff));
        // The hidden name is longer than the real one; a name near the limit is shortened so that it fits.
        const std::size_t room = kMaxFileNameBytes - 1 - std::strlen(suffix);
        // With NAME_MAX at 255, room is 255 - 1 - 12 = 242. A 250-byte name keeps its first 242
        // bytes, and the leading dot plus the suffix bring the whole name to exactly 255.
        tempName = "." + fileName.substr(0, room) + suffix;
        // O_EXCL makes an existing name fail with EEXIST instead of being overwritten, and
        // O_NOFOLLOW refuses a link under that name. openat resolves the name inside the held
        // folder.
        const int fd = ::openat(folderFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name collision is retried with a new suffix; any other error returns -1 at once,
        // with errno left set for the caller. After 16 collisions the result is -1 with errno
        // EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

CDataSocket::CDataSocket(CControlSocket* owner, int kind, std::string data, std::size_t bufferSize,
                         int receiveBufferKb)
    : m_pOwner(owner), m_nKind(kind), m_nBufferSize(bufferSize), m_nReceiveBufferKb(receiveBufferKb),
      m_sData(std::move(data))
{
    // The create time runs from construction until the data connection is up, and it is the first
    // term of the timing line.
    m_createWatch.Start();
}

CDataSocket::~CDataSocket()
{
    // The sockets go first, then any temporary file. DiscardUploadFile does nothing once an upload
    // has been renamed into place, because its temp name is cleared then.
    m_socket.Reset();
    m_listen.Reset();
    // An upload that never finished leaves nothing behind.
    DiscardUploadFile();
}

// ---- preparation ----

bool CDataSocket::Listen(const std::string& localAddress, const std::string& allowedPeer, int portMin, int portMax)
{
    CSocketHandle fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.IsValid())
        return false;
    sockaddr_in addr {};
    if (!MakeAddress(localAddress, 0, addr))
        return false;
    bool bound = false;
    // A valid range is tried from a random start and wraps around, so each port is tried once. For
    // 5000–5009 with a start of 7, the order is 5007, 5008, 5009, 5000 … 5006. Otherwise port 0 is
    // bound and the system picks a port.
    if (portMin > 0 && portMax >= portMin) {
        static thread_local std::mt19937 random(std::random_device {}());
        const int span = portMax - portMin + 1;
        const int first = static_cast<int>(random() % static_cast<unsigned>(span));
        for (int i = 0; i < span && !bound; ++i) {
            addr.sin_port = htons(static_cast<std::uint16_t>(portMin + (first + i) % span));
            bound = ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        }
    } else {
        bound = ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    // An accepted connection takes its receive buffer from the listening socket.
    sockets::FixReceiveBuffer(fd.Get(), m_nReceiveBufferKb);
    // On failure m_listen keeps its old value and no port is recorded.
    if (!bound || ::listen(fd.Get(), ftp::kListenBacklog) != 0)
        return false;
    unsigned port = 0;
    // The bound port is read back, which matters when the system chose it.
    sockets::LocalAddress(fd.Get(), &port);
    m_nListenPort = static_cast<int>(port);
    m_sAllowedPeer = allowedPeer;
    m_listen = std::move(fd);
    return true;
}

bool CDataSocket::Connect(const std::string& remoteAddress, int remotePort, const std::string& localAddress,
                          int localPort, int* error)
{
    sockaddr_in remote {};
    if (!MakeAddress(remoteAddress, remotePort, remote)) {
        *error = EINVAL;
        return false;
    }
    // At most two sockets are made. The second comes only after connect failed with EADDRINUSE
    // while a fixed local port was used, and it skips that bind. error must point to writable
    // storage, because every failure path writes it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CSocketHandle fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd.IsValid()) {
            *error = errno;
            return false;
        }
        if (localPort > 0 && attempt == 0) {
            // Uploads come from the port below the control port, as FTP expects; any port will do if not.
            sockaddr_in local {};
            const int one = 1;
            ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            // If the fixed port cannot be bound, the same socket is bound to port 0 on the same
            // local address. A failure of that second bind is ignored, and connect then picks the
            // source itself.
            if (MakeAddress(localAddress, localPort, local) &&
                ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 &&
                MakeAddress(localAddress, 0, local))
                ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        // Only an upload sets the receive buffer, and it does so before connect so the size is in
        // place when the connection forms.
        if (m_nKind == kStor)
            sockets::FixReceiveBuffer(fd.Get(), m_nReceiveBufferKb);
        // A non-blocking connect normally returns EINPROGRESS. The outcome arrives later through
        // POLLOUT and OnConnect, so true here only means the attempt started.
        if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 || errno == EINPROGRESS) {
            m_socket = std::move(fd);
            m_bConnecting = true;
            return true;
        }
        *error = errno;
        if (errno != EADDRINUSE || localPort <= 0)
            return false;
        m_pOwner->Trace(ftp::kLevelWarning, ftp::kLevelWarning,
                        "Socket error WSAEADDRINUSE, let WinSock find a valid port.");
    }
    return false;
}

bool CDataSocket::StartTransfer(int kind)
{
    m_nKind = kind;
    // A listing sends m_sData itself as the text, starting at offset 0.
    if (kind == kList) {
        m_nTotal = m_sData.size();
        m_nSent = 0;
        m_nMode = kSendingText;
        return true;
    }
    if (kind == kRetr) {
        // The account's rules let a link through only when it stays inside; open its target itself.
        char* resolved = ::realpath(m_sData.c_str(), nullptr);
        // realpath has already followed every link, so O_NOFOLLOW on the resolved path refuses a
        // final component that is a link by the time it is opened. A null result leaves the handle
        // invalid, with realpath's errno kept for the reply.
        m_file.Reset(resolved ? ::open(resolved, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
        std::free(resolved);
        struct stat st {};
        if (!m_file.IsValid() || ::fstat(m_file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            // errno is used only when the open failed. A folder is reported as EISDIR, and any
            // other file that is not regular as EINVAL.
            const int error = !m_file.IsValid() ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            m_file.Reset();
            m_pOwner->SendResponse(CantAccessReply(error));
            m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
            return false;
        }
        // The size at open time fixes how many bytes SendFile sends.
        m_nTotal = static_cast<std::uint64_t>(st.st_size);
        m_nSent = 0;
        m_sFileName = GetFileNameWithExt(m_sData);
        m_nMode = kSendingFile;
        return true;
    }
    if (kind == kStor) {
        const std::string name = GetFileNameWithExt(m_sData);
        // The name is compared in bytes against NAME_MAX, and the refusal shows at most its first
        // 40 bytes.
        if (name.size() > kMaxFileNameBytes) {
            // Refused before a byte is sent: the file system could never give it its name.
            m_pOwner->Refuse("STOR " + name.substr(0, 40) + "...",
                             std::string(ftp::kReplyCantAccessFilePrefix) + "name too long ("
                                 + std::to_string(name.size()) + " bytes, at most " + std::to_string(kMaxFileNameBytes)
                                 + ").");
            m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
            m_nMode = kFailed;
            return false;
        }
        if (!OpenUploadFile()) {
            // OpenUploadFile has traced the error; the reply says why.
            m_pOwner->SendResponse(CantAccessReply(m_nOpenError));
            m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
            m_nMode = kFailed;
            return false;
        }
        m_nMode = kReceiving;
        return true;
    }
    return false;
}

bool CDataSocket::OpenUploadFile()
{
    // Any temporary file left by an earlier upload on this object is removed before a new one is
    // made.
    DiscardUploadFile();
    m_nReceived = 0;
    m_sFileName = GetFileNameWithExt(m_sData);
    m_sFolder = GetFolderPath(m_sData);
    // The folder is opened once, and every later create, rename and unlink works relative to this
    // descriptor.
    m_folder.Reset(::open(m_sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int fd = m_folder.IsValid() ? CreateTempFile(m_folder.Get(), m_sFileName, m_sTempName) : -1;
    // errno is taken at once, before mkdir, Trace or lstat can change it. The STOR reply reports
    // this value unless the Temp attempt fails with an error of its own.
    m_nOpenError = fd < 0 ? errno : 0;
    if (fd < 0) {
        // A folder that refuses the file: keep the image in a "Temp" folder beside it.
        const std::string fallback = m_sFolder + kTempFolderName + "/";
        ::mkdir(fallback.c_str(), 0777);
        m_pOwner->Trace(ftp::kLevelWarning, ftp::kLevelWarning,
                        "Couldn't access " + m_sFileName + ", save to " + kTempFolderName + ".");
        struct stat st {};
        // mkdir's result is ignored because the folder may already exist. lstat then accepts only
        // a real folder, never a link named Temp.
        if (::lstat(fallback.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // m_sFolder now names the fallback with its trailing slash, so FinishUpload renames
            // inside Temp and reports that folder.
            m_sFolder = fallback;
            m_folder.Reset(::open(m_sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            fd = m_folder.IsValid() ? CreateTempFile(m_folder.Get(), m_sFileName, m_sTempName) : -1;
            if (fd < 0)
                m_nOpenError = errno;
        }
        if (fd < 0) {
            m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, std::string("Couldn't write to ") + kTempFolderName + "!");
            // After a failure no temp name or folder is kept, so a later DiscardUploadFile has
            // nothing to remove.
            m_sTempName.clear();
            m_folder.Reset();
            return false;
        }
    }
    m_file.Reset(fd);
    return true;
}

void CDataSocket::DiscardUploadFile()
{
    if (m_sTempName.empty())
        return;
    // The descriptor closes before the name is unlinked. unlinkat works through the held folder,
    // so the right entry goes even if the folder's path has changed.
    m_file.Reset();
    ::unlinkat(m_folder.Get(), m_sTempName.c_str(), 0);
    m_sTempName.clear();
}

// ---- events ----

int CDataSocket::GetPollFd() const
{
    // Once connected, the data socket takes the listener's place. Before that, in passive mode,
    // the listener is polled for an incoming connection.
    return m_socket.IsValid() ? m_socket.Get() : m_listen.Get();
}

short CDataSocket::GetPollEvents() const
{
    if (!m_socket.IsValid())
        return m_listen.IsValid() ? POLLIN : 0;
    // A pending connect is watched for writability, which is how a non-blocking connect reports
    // completion or error.
    if (m_bConnecting)
        return POLLOUT;
    // A socket whose connect failed asks for no events.
    if (!m_bActive)
        return 0;
    if (m_nMode == kSendingText || m_nMode == kSendingFile)
        return POLLOUT;
    if (m_nMode == kReceiving)
        return POLLIN;
    return 0;  // connected, waiting for its command
}

void CDataSocket::OnPollEvent(short revents)
{
    // The order follows GetPollEvents: the listener first, then a pending connect, then the
    // transfer mode. Events in any other mode are ignored.
    if (!m_socket.IsValid()) {
        if (revents & POLLIN)
            OnAccept();
        return;
    }
    if (m_bConnecting) {
        OnConnect();
        return;
    }
    if (m_nMode == kReceiving) {
        OnReceive();
        return;
    }
    if (m_nMode == kSendingText || m_nMode == kSendingFile)
        OnSend();
}

bool CDataSocket::IsTransferRunning() const
{
    return m_nMode == kSendingText || m_nMode == kSendingFile || m_nMode == kReceiving;
}

void CDataSocket::OnAccept()
{
    const int fd = ::accept4(m_listen.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // A failed accept leaves the listener waiting for the next connection.
    if (fd < 0)
        return;
    CSocketHandle accepted(fd);
    // Only the client of this session may take its data connection.
    if (sockets::PeerAddress(fd) != m_sAllowedPeer) {
        m_pOwner->Trace(ftp::kLevelWarning, ftp::kLevelWarning,
                        "Refused data connection from " + sockets::PeerAddress(fd) + ".");
        // Returning drops the accepted handle while the listener stays open, so the session's own
        // client can still connect.
        return;
    }
    // The listener closes after the first accepted connection, so no second connection can join
    // this transfer.
    m_listen.Reset();
    m_socket = std::move(accepted);
    // Nagle is turned off, so small writes such as listing text go out without delay.
    const int one = 1;
    ::setsockopt(m_socket.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_bActive = true;
    // The create time ends here. The connect watch then runs until the first byte moves.
    m_nCreateTime = m_createWatch.Stop();
    m_connectWatch.Start();
}

void CDataSocket::OnConnect()
{
    m_bConnecting = false;
    int error = 0;
    socklen_t len = sizeof error;
    // SO_ERROR holds the result of the non-blocking connect. A failure replies that the data
    // connection could not be opened, and it is counted only for uploads.
    if (::getsockopt(m_socket.Get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
        m_nMode = kFailed;
        m_pOwner->SendResponse(ftp::kReplyCantOpenData);
        if (m_nKind == kStor)
            m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
        Release();
        return;
    }
    const int one = 1;
    ::setsockopt(m_socket.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_bActive = true;
    m_nCreateTime = m_createWatch.Stop();
    m_connectWatch.Start();
}

void CDataSocket::OnSend()
{
    if (m_nMode == kSendingText)
        SendText();
    else
        SendFile();
}

void CDataSocket::SendText()
{
    // Progress lives in m_nSent, so a return on EAGAIN resumes at the same offset on the next
    // POLLOUT. A zero-byte send counts as a failure.
    while (m_nSent < m_nTotal) {
        const std::size_t chunk = std::min<std::uint64_t>(ftp::kSendChunk, m_nTotal - m_nSent);
        const ssize_t n = ::send(m_socket.Get(), m_sData.data() + m_nSent, chunk, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, "Server Socket failed to send: " + std::to_string(errno));
            m_nMode = kFailed;
            m_pOwner->SendResponse(ftp::kReplyTransferAborted);
            Release();
            return;
        }
        m_nSent += static_cast<std::uint64_t>(n);
        m_pOwner->RecordSent(static_cast<std::uint64_t>(n));
    }
    m_nSent = m_nTotal = 0;
    m_nMode = kIdle;
    m_pOwner->SendResponse(ftp::kReplyTransferComplete);
    Release();
}

void CDataSocket::SendFile()
{
    // m_nSent is 0 only on the first call, which ends the connect time and starts the transfer
    // time.
    if (m_nSent == 0) {
        m_nConnectTime = m_connectWatch.Stop();
        m_transferWatch.Start();
    }
    char buffer[ftp::kSendChunk];
    int sendError = 0;
    while (m_nSent < m_nTotal) {
        // pread at m_nSent needs no file position. If a read gets 8192 bytes and send takes 3000,
        // the next pread starts 3000 bytes further on and reads the unsent rest again.
        const ssize_t got = ::pread(m_file.Get(), buffer, sizeof buffer, static_cast<off_t>(m_nSent));
        // End of file before m_nTotal means the file shrank after StartTransfer; it is reported as
        // EIO.
        if (got <= 0) {
            sendError = got < 0 ? errno : EIO;
            break;
        }
        const ssize_t n = ::send(m_socket.Get(), buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            sendError = errno;
            break;
        }
        m_nSent += static_cast<std::uint64_t>(n);
        m_pOwner->RecordSent(static_cast<std::uint64_t>(n));
    }
    // This is reached on completion or on an error, never on EAGAIN, so the file closes only when
    // the transfer ends.
    m_nTransferTime = m_transferWatch.Stop();
    m_file.Reset();
    if (sendError != 0) {
        m_nMode = kFailed;
        m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, "Server Socket failed to send: " + std::to_string(sendError));
        m_pOwner->SendResponse(ftp::kReplyTransferAborted);
        m_pOwner->PostCounter(ftp::kCounterSendFailures, 1);
        Release();
        return;
    }
    m_pOwner->PostCounter(ftp::kCounterFilesSent, 1);
    m_pOwner->Trace(ftp::kLevelTransfer, ftp::kLevelTransfer, TimingLine(false, m_nTotal));
    m_nSent = m_nTotal = 0;
    m_nMode = kIdle;
    m_pOwner->SendResponse(ftp::kReplyTransferComplete);
    Release();
}

void CDataSocket::OnReceive()
{
    // The owner lends the receive buffer, asked for with this socket's read size on each event.
    std::vector<char>& buffer = m_pOwner->UploadBuffer(m_nBufferSize);
    // A full read says more is waiting, a short one that the socket is empty for now.
    std::size_t budget = ftp::kReceiveBytesPerEvent;
    while (m_nMode == kReceiving) {
        // With a buffer of 65536 bytes and a budget of 262144, at most four full reads happen per
        // event. The fourth read reaches the remaining budget and returns, leaving the rest for
        // the loop's next pass.
        const ssize_t n = ::recv(m_socket.Get(), buffer.data(), buffer.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n < 0) {
            const int error = errno;
            AbortUpload();  // the partial file is gone before the client hears of the failure
            m_pOwner->SendResponse(ftp::kReplyTransferAborted);
            m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, "CDataSocket Error: " + std::to_string(error));
            m_nMode = kFailed;
            Release();
            return;
        }
        if (n == 0 && m_pOwner->HasClientHungUp()) {
            // The client went away as a whole: its data connection ending says nothing about the file.
            AbortUpload();
            m_pOwner->SendResponse(ftp::kReplyTransferAborted);
            m_nMode = kFailed;
            Release();
            return;
        }
        // An orderly end of the data stream while the client is still present marks a complete
        // upload. The transfer time stops, and the close time covers closing and renaming.
        if (n == 0) {
            m_nTransferTime = m_transferWatch.Stop();
            m_closeWatch.Start();
            const bool finished = FinishUpload();
            m_nCloseTime = m_closeWatch.Stop();
            m_nMode = finished ? kIdle : kFailed;
            Release();
            return;
        }
        m_pOwner->RecordReceived(static_cast<std::uint64_t>(n));
        // The first data received ends the connect time.
        if (m_nReceived == 0) {
            m_nConnectTime = m_connectWatch.Stop();
            m_transferWatch.Start();
        }
        std::size_t written = 0;
        // write may take fewer bytes than asked, so it loops until the whole read is on disk.
        // EINTR is retried, and a zero return counts as EIO.
        while (written < static_cast<std::size_t>(n)) {
            const ssize_t w = ::write(m_file.Get(), buffer.data() + written, static_cast<std::size_t>(n) - written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                const int error = w < 0 ? errno : EIO;
                // A full disk (ENOSPC or EDQUOT) gets its own trace and counter. In every case the
                // temporary file is removed before the reply.
                const bool diskFull = w < 0 && (error == ENOSPC || error == EDQUOT);
                m_nMode = kFailed;
                m_transferWatch.Stop();
                DiscardUploadFile();  // a broken upload must not stay as if it were an image
                m_pOwner->SendResponse(CantAccessReply(error));
                m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
                if (diskFull) {
                    m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, "Disk full, shutting down PictureDrop server!");
                    m_pOwner->PostCounter(ftp::kCounterDiskFull, 0);
                } else {
                    m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, "Unknown error!");
                }
                Release();
                return;
            }
            written += static_cast<std::size_t>(w);
        }
        // m_nReceived counts only bytes that reached the file.
        m_nReceived += static_cast<std::uint64_t>(n);
        const auto read = static_cast<std::size_t>(n);
        if (read < buffer.size() || read >= budget)
            return;
        budget -= read;
    }
}

bool CDataSocket::FinishUpload()
{
    // The file gets its name only now, complete; whoever sees the name sees the whole image.
    const bool closed = ::close(m_file.Release()) == 0;
    // The close above is checked because a delayed write error can surface only there; Release
    // hands the descriptor over so the handle does not close it again. renameat in the held folder
    // replaces an existing file of the same name. The errno of whichever call failed goes into the
    // reply.
    if (!closed || ::renameat(m_folder.Get(), m_sTempName.c_str(), m_folder.Get(), m_sFileName.c_str()) != 0) {
        const int error = errno;
        DiscardUploadFile();
        m_pOwner->Refuse("STOR " + m_sFileName, CantAccessReply(error));
        m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
        return false;
    }
    // Clearing the temp name marks the upload as placed, so later DiscardUploadFile calls do
    // nothing.
    m_sTempName.clear();
    m_pOwner->SendResponse(ftp::kReplyTransferComplete);
    m_pOwner->Trace(ftp::kLevelTransfer, ftp::kLevelTransfer, TimingLine(true, m_nReceived));
    m_pOwner->PostCounter(ftp::kCounterFilesReceived, 1);
    m_pOwner->PostFileReceived(m_sFolder, m_sFileName, m_nReceived);
    return true;
}

void CDataSocket::AbortUpload()
{
    m_transferWatch.Stop();
    // The partial upload is traced only if a temporary file existed, but the failure is counted
    // either way.
    if (!m_sTempName.empty()) {
        DiscardUploadFile();
        m_pOwner->Trace(ftp::kLevelError, ftp::kLevelError, TimingLine(true, m_nReceived));
    }
    m_pOwner->PostCounter(ftp::kCounterTransferFailures, 1);
}

void CDataSocket::Abort()
{
    // Only a running upload has files to clean up. Other modes are just marked failed, and the
    // owner is not notified here.
    if (m_nMode == kReceiving)
        AbortUpload();
    m_nMode = kFailed;
}

void CDataSocket::Release()
{
    // The file closes on every call, but the owner hears of the release only the first time.
    m_file.Reset();
    if (!m_bNotReleased)
        return;
    m_bNotReleased = false;
    m_pOwner->OnDataReleased(this);
}

std::string CDataSocket::TimingLine(bool upload, std::uint64_t size) const
{
    // A zero transfer time counts as 1, and the rate uses the sum of all four times. For example,
    // 10,000,000 bytes over times summing to 1000 give 10e6 × 8 / 1e6 / 1.0 = 80.00 Mbit/s.
    const std::uint32_t transfer = m_nTransferTime == 0 ? 1 : m_nTransferTime;
    const double seconds = (m_nCreateTime + m_nConnectTime + transfer + m_nCloseTime) / 1000.0;
    const double rate = seconds > 0 ? size * 8.0 / 1000000.0 / seconds : 0.0;
    char tail[64];
    std::snprintf(tail, sizeof tail, " (Close), Rate: %.2f Mbit/s]", rate);
    return std::string(upload ? "STOR " : "RETR ") + m_sFileName + " [Size: " + FormatByteSize(size) +
           ", Time: " + FormatDuration(m_nCreateTime) + " (Create) / " + FormatDuration(m_nConnectTime) +
           " (Connect) / " + FormatDuration(transfer) + " (Transfer) / " + FormatDuration(m_nCloseTime) + tail;
}
