/*
 * Writes the daily text log: one file per local date in the log folder, each line a timestamp,
 * level tag, source and text, filtered by the threshold. Open starts the day's file with banner
 * lines and prunes older daily files; Write reopens when a line's date differs from the open
 * file's and clears the file once its counted size passes the maximum. While m_pFile is null
 * nothing is written until SetLogSettings opens a file.
 */
#include "imagetransfer/server/StdLogFile.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/FtpConstants.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kKeepLogFiles = 90;
constexpr const char* kStartBanner = "======================== START LOGGING ========================";
constexpr const char* kStopBanner = "======================== STOP LOGGING =========================\n";
constexpr const char* kClearedBanner = "======================= CLEARED LOGFILE =======================";

const char* Tag(int level)
{
    static const char* const kTags[] = {"[BASIC]    ", "[ERROR]    ", "[WARNING]  ",
                                        "[INFO]     ", "[TRANSFER] ", "[FTP]      "};
    // Levels 0 to 5 pick their tag; any other level gets no tag.
    return level >= 0 && level < 6 ? kTags[level] : "";
}

std::tm LocalTime(std::chrono::system_clock::time_point time, int* milliseconds)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local {};
    localtime_r(&t, &local);
    if (milliseconds) {
        // Folded into 0 to 999 even for times before 1970, where the remainder is negative.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
        *milliseconds = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    }
    return local;
}

std::string DateKey(std::chrono::system_clock::time_point time)
{
    const std::tm local = LocalTime(time, nullptr);
    char key[48];
    std::snprintf(key, sizeof key, "%04i%02i%02i", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return key;
}

std::string SystemText()
{
    utsname u {};
    if (::uname(&u) != 0)
        return "unknown";
    return std::string(u.sysname) + " " + u.release + " " + u.version;
}

std::string UserHostText()
{
    const passwd* pw = ::getpwuid(::getuid());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(pw ? pw->pw_name : "unknown") + " is logged on to " + host;
}

}  // namespace

CStdLogFile::~CStdLogFile()
{
    CloseStream();
}

void CStdLogFile::CloseStream()
{
    m_nDescriptor = -1;
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

std::string CStdLogFile::FileNameFor(std::chrono::system_clock::time_point time)
{
    return DateKey(time) + "_PictureDrop.log";
}

bool CStdLogFile::IsOwnLogFileName(const std::string& name)
{
    // Matches exactly the names FileNameFor builds: eight digits, then the fixed suffix.
    static const std::regex kPattern(R"(^[0-9]{8}_PictureDrop\.log$)");
    return std::regex_match(name, kPattern);
}

std::string CStdLogFile::Folder() const
{
    return GetFolderPath(m_sPath);
}

void CStdLogFile::SetLogSettings(int threshold, const std::string& folder)
{
    m_nThreshold = threshold;
    // A changed folder reopens there; an unchanged one keeps the open file, so repeated calls only
    // move the threshold.
    if (m_pFile && folder != Folder())
        CloseStream();
    if (!m_pFile)
        Open(folder);
}

void CStdLogFile::Open(const std::string& pathInLogFolder)
{
    CloseStream();
    const auto now = std::chrono::system_clock::now();
    m_sDateKey = DateKey(now);
    const std::string folder = GetFolderPath(pathInLogFolder);
    m_sPath = folder + FileNameFor(now);
    struct stat st {};
    // Takes the size of today's existing file, so appending continues its count toward the limit.
    m_nSize = ::stat(m_sPath.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // The log names users, addresses and files: only its owner may read it.
    const int fd = ::open(m_sPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_pFile = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    m_nDescriptor = m_pFile ? fd : -1;
    if (!m_pFile) {
        if (fd >= 0)
            ::close(fd);
        m_sLastError = "Cannot create or open file: '" + m_sPath + "'";
        if (m_reportError)
            m_reportError(m_sLastError);
        else
            std::fprintf(stderr, "Error in CStdLogFile::Open(): %s\n", m_sLastError.c_str());
        m_nSize = 0;
    } else {
        WriteBanner(kStartBanner);
        WriteBanner(std::string("Version: ") + ftp::kProgramName + " " + m_sVersion);
        WriteBanner("System: " + SystemText());
        WriteBanner("User/Host: " + UserHostText());
    }
    // Pruning runs even when the file could not be opened.
    RemoveOldLogFiles(folder);
}

void CStdLogFile::RemoveOldLogFiles(const std::string& folder)
{
    // Only the program's own daily files count; other programs' logs in the folder stay untouched.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (IsOwnLogFileName(entry->d_name))
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    // yyyymmdd names sort in date order, so the oldest come first and are deleted until 90 remain:
    // with 93 files, the first three go.
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; names.size() - i > kKeepLogFiles; ++i) {
        // The folder must end with its separator for this join; an empty folder means the working
        // directory.
        const std::string path = folder + names[i];
        if (m_deleteFile)
            m_deleteFile(path);
        else
            ::unlink(path.c_str());
    }
}

void CStdLogFile::WriteBanner(const std::string& text)
{
    const int level = m_nLevel;
    const int threshold = m_nThreshold;
    // Lifts a negative threshold to 0 so banners, at level 0, are written even when logging is
    // off. Both values are restored because Write overwrites m_nLevel, and this may run inside an
    // outer Write that rechecks it.
    m_nThreshold = std::max(threshold, 0);
    Write(ftp::kProgramName, text, 0);
    m_nThreshold = threshold;
    m_nLevel = level;
}

void CStdLogFile::Write(const std::string& source, const std::string& text, int level,
                        const std::chrono::system_clock::time_point* time)
{
    m_nLevel = level;
    if (!m_pFile || level > m_nThreshold)
        return;
    const auto when = time ? *time : std::chrono::system_clock::now();
    if (DateKey(when) != m_sDateKey) {
        // Passing the current file's path makes Open take the same folder and start the new day's
        // file there.
        Open(m_sPath);
        if (!m_pFile)
            return;
    }
    int ms = 0;
    const std::tm local = LocalTime(when, &ms);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d.%03d ", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ms);
    char sourceText[256];
    // The source may be a name a client chose: like the text, it never starts a line of its own.
    const std::string printableSource = Printable(source.empty() ? std::string(ftp::kProgramName) : source);
    std::snprintf(sourceText, sizeof sourceText, "%10s", printableSource.c_str());
    std::string line = std::string(stamp) + Tag(level) + " " + sourceText + "  " + Printable(text) + "\n";
    // Text ending in a newline loses it and gets a blank line after it; the stop banner ends this
    // way.
    if (text.size() && text.back() == '\n')
        line = std::string(stamp) + Tag(level) + " " + sourceText + "  " + Printable(text.substr(0, text.size() - 1)) +
               "\n\n";
    // Checked before writing, so the line that finds the file too big goes first into the cleared
    // file.
    if (m_nSize > m_nMaxSize) {
        m_nSize = 0;
        Clear();
        if (!m_pFile)
            return;
    }
    if (m_nLevel <= m_nThreshold)
        WriteLine(line);
}

void CStdLogFile::WriteLine(const std::string& line)
{
    // Line ends reach the file as CR LF; the size counts each as one character.
    std::string out;
    out.reserve(line.size() + 4);
    for (char c : line) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    std::fwrite(out.data(), 1, out.size(), m_pFile);
    // Flushed after every line so the file holds complete lines even if the process ends abruptly.
    std::fflush(m_pFile);
    m_nSize += line.size();
}

void CStdLogFile::Close()
{
    // Only writes the stop banner; the stream stays open until the destructor.
    if (m_pFile)
        WriteBanner(kStopBanner);
}

void CStdLogFile::Clear()
{
    CloseStream();
    ::unlink(m_sPath.c_str());
    // The file was just unlinked, so Open finds no size, starts the count at zero and writes a
    // fresh start banner before the cleared banner.
    Open(m_sPath);
    if (m_pFile)
        WriteBanner(kClearedBanner);
}
