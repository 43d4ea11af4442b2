/*
 * Drives one libcurl easy handle as an FTP pull client. Connect checks the configured host with a
 * URL parse and a ping, opens the handle with fixed options and logs in with a body-less request;
 * later calls reuse that handle through Perform. Each operation is a Request (path, quote
 * commands, write callback, its own time limits) that Perform puts on the handle, runs and partly
 * clears again. Listings go into a bounded buffer parsed by CFtpListingReader, and downloads
 * stream through WriteDownload into a hidden temporary file renamed over the target only on full
 * success. OpenInternetSession must come first, and a failed login drops the handle so the next
 * Connect starts over.
 */
#include "imagetransfer/server/ftpclient/FtpClientSession.h"

#include "imagetransfer/server/IcmpPing.h"
#include "imagetransfer/server/ftpclient/FtpClientConstants.h"
#include "imagetransfer/server/ftpclient/FtpListingReader.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace ftpclient;

namespace {

using Clock = std::chrono::steady_clock;

// std::call_once makes the global libcurl initialisation run a single time, however many sessions
// open and from however many threads.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Measured on the steady clock, so a change of the wall clock can neither cause nor hide a
// time-out.
long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Bounds every request by its own rules besides libcurl's time-outs: no first byte in time, a
// stall in the middle, or the owner asking to stop.
struct ProgressState {
    Clock::time_point start = Clock::now();
    Clock::time_point lastByte = Clock::now();
    // Last received count seen; any change counts as progress and restarts the stall clock.
    curl_off_t bytes = 0;
    // 0 turns the first-byte limit off.
    int firstByteLimitMs = 0;
    // 0 turns the stall limit off.
    int stallLimitMs = 0;
    // The owner's stop flag, possibly null; read on every progress call.
    const std::atomic<bool>* stop = nullptr;
    // Set only when one of the two limits ended the request, so callers can tell a time-out from a
    // stop or another failure.
    bool timedOut = false;
};

// A nonzero return makes libcurl abort the transfer. Only the download count is watched. Example:
// with a 5000 ms first-byte limit and nothing received after 5001 ms, timedOut is set and the
// request aborts; once 100 bytes came, a 3000 ms stall limit is measured from the last change of
// the count instead. A stop returns 1 without setting timedOut.
int OnProgress(void* data, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* s = static_cast<ProgressState*>(data);
    if (s->stop && s->stop->load())
        return 1;
    if (received != s->bytes) {
        s->bytes = received;
        s->lastByte = Clock::now();
        return 0;
    }
    // The first-byte rule applies only while nothing came and the stall rule only after something
    // came, so exactly one of them is in force at a time.
    const bool noFirstByte = s->bytes == 0 && s->firstByteLimitMs > 0 && ElapsedMs(s->start) > s->firstByteLimitMs;
    const bool stalled = s->bytes > 0 && s->stallLimitMs > 0 && ElapsedMs(s->lastByte) > s->stallLimitMs;
    s->timedOut = noFirstByte || stalled;
    return s->timedOut ? 1 : 0;
}

// Drops whatever arrives, for requests whose body is not used; returning the full count tells
// libcurl the write succeeded.
std::size_t IgnoreData(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

struct ListingBuffer {
    std::string text;
};

// Returning fewer bytes than offered makes libcurl end the transfer with a write error, so a
// listing over kMaxListingBytes fails the request instead of growing the buffer.
std::size_t CollectListing(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* buffer = static_cast<ListingBuffer*>(user);
    const std::size_t n = size * count;
    if (buffer->text.size() + n > kMaxListingBytes)
        return 0;  // refused rather than held
    buffer->text.append(data, n);
    return n;
}

// The local side of one download: a hidden temporary file beside the target, created on the first
// block and renamed over the target only when the whole file arrived, so that a broken transfer
// never replaces an earlier good copy nor leaves a partial image where the viewer looks.
struct DownloadTarget {
    // Local folder with its trailing separator; the name is appended to it directly.
    std::string folder;
    std::string name;
    // Empty until Create succeeds; Commit then fails and Remove does nothing on disk.
    std::string tempPath;
    int fd = -1;
    // Latches, so a failed mkostemp is not tried again for every later block.
    bool createFailed = false;
    bool writeFailed = false;
    // When set, blocks are counted but not written.
    bool discard = false;
    std::uint64_t bytes = 0;

    // mkostemp replaces the six X with a unique suffix and creates the file exclusively, and the
    // leading dot hides it. Example: folder "/img/" and name "a.jpg" give "/img/.a.jpg.XXXXXX".
    // O_CLOEXEC keeps the descriptor out of child processes.
    bool Create()
    {
        std::string pattern = folder + "." + name + ".XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        tempPath = pattern;
        ::fchmod(fd, 0644);
        return true;
    }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void Remove()
    {
        Close();
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        tempPath.clear();
    }
    // rename replaces the target in one step when both paths are on the same file system.
    bool Commit()
    {
        Close();
        return !tempPath.empty() && ::rename(tempPath.c_str(), (folder + name).c_str()) == 0;
    }
};

// The file is created on the first block, so a request that delivers no data leaves no temporary
// file. write may take less than asked, so the loop goes on until the block is written; any
// failure returns 0, which libcurl reports as a write error.
std::size_t WriteDownload(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<DownloadTarget*>(user);
    const std::size_t n = size * count;
    if (t->fd < 0 && !t->createFailed && !t->Create())
        t->createFailed = true;
    if (t->createFailed)
        return 0;
    if (!t->discard) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(t->fd, data + done, n - done);
            if (w <= 0) {
                t->writeFailed = true;
                return 0;
            }
            done += static_cast<std::size_t>(w);
        }
    }
    // Counted even when discarded, so the byte statistic gives what the camera sent.
    t->bytes += n;
    return n;
}

}  // namespace

// One request's settings; the defaults (server root, a writer that drops data, no limits) fit a
// login or a liveness check.
struct CFtpClientSession::Request {
    std::string path = "/";
    // Becomes CURLOPT_NOBODY: libcurl connects, logs in, changes folder and runs the quote
    // commands but transfers no file.
    bool noBody = false;
    std::vector<std::string> quote;
    curl_write_callback write = IgnoreData;
    void* writeData = nullptr;
    int firstByteLimitMs = 0;
    int stallLimitMs = 0;
    // Written by Perform through a const reference, so callers can tell a limit time-out from
    // other failures.
    mutable bool timedOut = false;
};

// m_pCurl holds a void pointer, so the deleter hands it to curl_easy_cleanup.
void CFtpClientSession::CurlDeleter::operator()(void* handle) const
{
    curl_easy_cleanup(handle);
}

// The default pinger sends an ICMP echo; SetPinger can replace it.
CFtpClientSession::CFtpClientSession()
    : m_pinger([](const std::string& address) { return CIcmpPing().Ping(address); })
{
}

CFtpClientSession::~CFtpClientSession() = default;

bool CFtpClientSession::OpenInternetSession()
{
    InitCurlOnce();
    m_bSession = true;
    return true;
}

// Drops the handle before marking the session closed, so later calls refuse to run until
// OpenInternetSession.
void CFtpClientSession::CloseInternetSession()
{
    m_nLastError = 0;
    Disconnect();
    m_bSession = false;
}

bool CFtpClientSession::CheckServer()
{
    m_bReachable = false;
    CURLU* url = curl_url();
    if (!url)
        return false;
    // A host that is a URL by itself would let the setting pick another protocol or server.
    const bool hostIsUrl = curl_url_set(url, CURLUPART_URL, m_config.host.c_str(), 0) == CURLUE_OK;
    const std::string text = "ftp://" + m_config.host + ":" + std::to_string(m_config.port);
    char* scheme = nullptr;
    char* host = nullptr;
    const bool parsed = !hostIsUrl && curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
                        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // Cleared when parsing failed, which Connect reads as an unusable address.
    m_sScheme = parsed ? scheme : "";
    m_sServer = parsed ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    if (!parsed)
        return false;
    // A null pinger counts as no answer.
    m_bReachable = m_pinger && m_pinger(m_config.host);
    return m_bReachable;
}

// Options set here stay on the handle for every later Perform; Perform sets only the per-request
// ones.
bool CFtpClientSession::OpenConnectionHandle()
{
    CURL* c = curl_easy_init();
    if (!c)
        return false;
    m_pCurl.reset(c);
    // Keeps libcurl from using signals for its time-outs, which matters when several threads use
    // it.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Limits this handle to plain FTP, so no URL can make it speak another protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, m_config.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_config.password.c_str());
    // Null keeps passive mode; "-" selects active mode on the control connection's local address.
    curl_easy_setopt(c, CURLOPT_FTPPORT, m_config.passive ? nullptr : "-");
    // Plain PASV and PORT only, without the extended commands.
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPRT, 0L);
    // The data connection goes to the camera's own address, whatever its PASV reply names.
    curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // A missing remote folder makes the request fail instead of being created.
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
    // Binary mode, so images arrive byte for byte.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Progress calls must be on for OnProgress to apply the per-request limits and the stop flag.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    // Without applyOptions, libcurl's own defaults for connect time, reply time and buffer size
    // apply.
    if (m_config.applyOptions) {
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, kControlReplyTimeoutSec);
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(m_config.readBufferKb) * 512);
    }
    return true;
}

// Escapes each path segment alone so the slashes between them stay. Example: "/DCIM/img 1.jpg"
// splits into "", "DCIM" and "img 1.jpg" and becomes "/DCIM/img%201.jpg". The loop runs until pos
// passes the end, so "/a/" gives segments "", "a", "" and keeps its trailing slash, which marks a
// folder URL.
std::string CFtpClientSession::Url(const std::string& path) const
{
    std::string escaped;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        if (char* e = curl_easy_escape(m_pCurl.get(), part.c_str(), static_cast<int>(part.size()))) {
            escaped += e;
            curl_free(e);
        }
        if (slash < path.size())
            escaped += '/';
        pos = slash + 1;
    }
    // Uses the host libcurl parsed in CheckServer, not the raw setting.
    return "ftp://" + m_sServer + ":" + std::to_string(m_config.port) + escaped;
}

// Turns backslashes into slashes, then collapses runs of slashes. Example: root "/cam" and folder
// "\DCIM" give "/cam/\DCIM/", then "/cam//DCIM/", then "/cam/DCIM/". An empty root with folder "/"
// gives "///" and finally "/".
std::string CFtpClientSession::RemoteFolder(const std::string& folder) const
{
    std::string path = m_config.remoteRoot + "/" + folder + "/";
    for (char& ch : path)
        if (ch == '\\')
            ch = '/';
    std::string out;
    for (char ch : path)
        if (ch != '/' || out.empty() || out.back() != '/')
            out += ch;
    return out;
}

// Puts the request's options on the shared handle, runs it and afterwards clears the quote option
// before freeing its list. libcurl copies string options, so the temporary URL string is enough.
int CFtpClientSession::Perform(const Request& r)
{
    CURL* c = m_pCurl.get();
    if (!c)
        return CURLE_FAILED_INIT;
    curl_slist* quote = nullptr;
    // Each line runs as a raw FTP command before the transfer.
    for (const auto& line : r.quote)
        quote = curl_slist_append(quote, line.c_str());
    ProgressState progress;
    progress.firstByteLimitMs = r.firstByteLimitMs;
    progress.stallLimitMs = r.stallLimitMs;
    progress.stop = m_pStop;
    curl_easy_setopt(c, CURLOPT_URL, Url(r.path).c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, r.noBody ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_QUOTE, quote);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, r.write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, r.writeData);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    // Copied back so the caller can tell a time-out from other failures.
    r.timedOut = progress.timedOut;
    return code;
}

// An existing handle counts as connected without contacting the camera. Otherwise the order is
// check, handle, login; each failing step sets its own ConnectFailure, and the reset to Other at
// entry covers the early return for a closed session.
bool CFtpClientSession::Connect()
{
    m_nLastError = 0;
    m_connectFailure = ConnectFailure::Other;
    if (!m_bSession)
        return false;
    if (m_pCurl) {
        m_connectFailure = ConnectFailure::None;
        return true;
    }
    // A new connection begins at the root, so an old cached folder must not skip the next folder
    // change.
    m_sCurrentFolder.clear();
    if (!CheckServer()) {
        // CheckServer clears m_sServer only when parsing failed, so an empty one means a bad
        // address and a set one means the ping went unanswered.
        m_connectFailure = m_sServer.empty() ? ConnectFailure::UnusableAddress : ConnectFailure::NoPingAnswer;
        return false;
    }
    if (m_sScheme != "ftp" || m_sServer.empty()) {
        m_connectFailure = ConnectFailure::UnusableAddress;
        return false;
    }
    if (!OpenConnectionHandle()) {
        m_nLastError = kErrorOther;
        return false;
    }
    Request login;
    login.noBody = true;
    // A body-less request on "/" makes libcurl connect and log in without a transfer.
    if (const int code = Perform(login); code != CURLE_OK) {
        m_nLastError = code;
        m_connectFailure = ClassifyConnectFailure(code);
        // Classification runs before the reset because it reads the handle; with no handle left,
        // the next Connect starts from scratch.
        m_pCurl.reset();
        return false;
    }
    m_connectFailure = ConnectFailure::None;
    return true;
}

// CURLINFO_OS_ERRNO gives the socket error behind CURLE_COULDNT_CONNECT, which separates a refused
// port from a time-out; other codes map directly.
CFtpClientSession::ConnectFailure CFtpClientSession::ClassifyConnectFailure(int code) const
{
    long osError = 0;
    curl_easy_getinfo(m_pCurl.get(), CURLINFO_OS_ERRNO, &osError);
    switch (code) {
    case CURLE_LOGIN_DENIED: return ConnectFailure::LoginRefused;
    case CURLE_OPERATION_TIMEDOUT: return ConnectFailure::TimedOut;
    case CURLE_COULDNT_CONNECT:
        if (osError == ECONNREFUSED)
            return ConnectFailure::Refused;
        if (osError == ETIMEDOUT)
            return ConnectFailure::TimedOut;
        return ConnectFailure::Unreachable;
    default: return ConnectFailure::Other;
    }
}

// 0 and values outside libcurl's code range give an empty string.
std::string CFtpClientSession::LastErrorText() const
{
    if (m_nLastError <= 0 || m_nLastError >= CURL_LAST)
        return {};
    return curl_easy_strerror(static_cast<CURLcode>(m_nLastError));
}

void CFtpClientSession::Disconnect()
{
    m_pCurl.reset();
    m_sCurrentFolder.clear();
}

// Runs a body-less request on the server root and reports only whether libcurl succeeded.
bool CFtpClientSession::QueryCurrentDirectory()
{
    if (!m_pCurl)
        return false;
    Request pwd;
    pwd.noBody = true;
    return Perform(pwd) == CURLE_OK;
}

// The cached folder lets repeated calls skip the round trip. Example: two downloads from "DCIM"
// change folder once.
bool CFtpClientSession::ChangeRemoteDirectory(const std::string& folder)
{
    if (!m_bSession || !m_pCurl)
        return false;
    if (folder == m_sCurrentFolder)
        return true;
    // A folder missing on the camera is an error: the client never creates folders there.
    Request cwd;
    cwd.noBody = true;
    cwd.path = RemoteFolder(folder);
    // A failure keeps the old cached folder and replaces libcurl's code with kErrorFolder.
    if (Perform(cwd) != CURLE_OK) {
        m_nLastError = kErrorFolder;
        return false;
    }
    m_sCurrentFolder = folder;
    return true;
}

// Lists the remote root with both limits set to the connect time-out. Only File entries count, up
// to kMaxFilesPerCycle; each path is "/" plus the name. The result is true when any entry was
// read, even if none of them is a file.
bool CFtpClientSession::ListFiles(std::vector<std::string>& paths, std::vector<std::string>* rejected)
{
    paths.clear();
    if (!m_bSession || !m_bReachable || !m_pCurl)
        return false;
    ListingBuffer buffer;
    Request list;
    list.path = RemoteFolder("/");
    list.write = CollectListing;
    list.writeData = &buffer;
    list.firstByteLimitMs = kConnectTimeoutMs;
    list.stallLimitMs = kConnectTimeoutMs;
    if (const int code = Perform(list); code != CURLE_OK) {
        // A limit time-out is reported as kErrorTimeout instead of libcurl's abort code.
        m_nLastError = list.timedOut ? kErrorTimeout : code;
        return false;
    }
    const CFtpListingReader reader(buffer.text);
    for (const auto& entry : reader.Entries()) {
        // Files over the limit are dropped without going to rejected; only unsafe names go there.
        if (entry.kind != FtpEntryKind::File || static_cast<int>(paths.size()) >= kMaxFilesPerCycle)
            continue;
        if (!CFtpListingReader::IsSafeFileName(entry.name)) {
            if (rejected)
                rejected->push_back(entry.name);
            continue;
        }
        paths.push_back("/" + entry.name);
    }
    return !reader.Entries().empty();
}

// Resets the statistics first, so a refused call reports zeros. A failed folder change drops the
// handle, forcing a fresh Connect. Both names are checked here because they become a local path
// and part of the remote URL.
bool CFtpClientSession::Download(const CFtpTransferItem& item, bool discardData)
{
    m_nByteCount = 0;
    m_nTransferTime = 0;
    m_nOpenTime = 0;
    m_nCloseTime = 0;
    if (!m_bSession || !m_pCurl || !m_bReachable)
        return false;
    m_nLastError = 0;
    if (!ChangeRemoteDirectory(item.remoteFolder)) {
        Disconnect();
        return false;
    }
    if (!CFtpListingReader::IsSafeFileName(item.remoteName) || !CFtpListingReader::IsSafeFileName(item.localName)) {
        m_nLastError = kErrorOther;
        return false;
    }
    DownloadTarget target;
    target.folder = item.localFolder;
    target.name = item.localName;
    target.discard = discardData;
    Request retr;
    retr.path = RemoteFolder(item.remoteFolder) + item.remoteName;
    retr.write = WriteDownload;
    retr.writeData = &target;
    retr.firstByteLimitMs = kOpenFileLimitMs;
    retr.stallLimitMs = kReceiveStallLimitMs;
    const int code = Perform(retr);
    // libcurl gives microseconds; start-transfer time runs until the first byte, the rest is
    // transfer. Example: start 120000 and total 870000 give 120 ms open and 750 ms transfer.
    curl_off_t startUs = 0, totalUs = 0;
    curl_easy_getinfo(m_pCurl.get(), CURLINFO_STARTTRANSFER_TIME_T, &startUs);
    curl_easy_getinfo(m_pCurl.get(), CURLINFO_TOTAL_TIME_T, &totalUs);
    m_nOpenTime = static_cast<std::uint32_t>(startUs / 1000);
    m_nTransferTime = static_cast<std::uint32_t>((totalUs - startUs) / 1000);
    m_nByteCount = target.bytes;

    // The close time covers only the commit or removal of the local file.
    m_timer.Start();
    // Zero bytes counts as failure, so an empty remote file never replaces a local one; Commit
    // runs only after libcurl succeeded.
    const bool complete = code == CURLE_OK && target.bytes > 0 && target.Commit();
    if (!complete)
        target.Remove();
    m_nCloseTime = m_timer.Stop();
    // A libcurl failure wins, a success that could not be committed is kErrorOther, and an empty
    // success leaves the error at 0.
    if (code != CURLE_OK)
        m_nLastError = retr.timedOut ? kErrorTimeout : code;
    else if (!complete && target.bytes > 0)
        m_nLastError = kErrorOther;
    if (!complete)
        return false;
    ++m_nDownloads;
    return true;
}

// DELE runs as a quote command before a body-less request on the root and names the full path from
// RemoteFolder, so the cached folder does not matter. The error is cleared only on success.
bool CFtpClientSession::DeleteRemoteFile(const std::string& folder, const std::string& name)
{
    if (!m_bSession || !m_pCurl || !m_bReachable || !CFtpListingReader::IsSafeFileName(name))
        return false;
    Request dele;
    dele.noBody = true;
    dele.quote = {"DELE " + RemoteFolder(folder) + name};
    if (Perform(dele) != CURLE_OK)
        return false;
    m_nLastError = 0;
    return true;
}
