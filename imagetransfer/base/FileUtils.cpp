/*
 * Path helpers split on both '/' and '\\' and treat a leading letter and colon as a drive, so both
 * path styles come apart the same way. Folder walks go through ForEachFolderEntry, which reports
 * links as themselves. Its sorted wrapper feeds FindImageFiles and FindSubfolders. The rest are
 * independent text, format, hex and geometry helpers.
 */
#include "imagetransfer/base/FileUtils.h"

#include "platform/HexDigit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ToLower(std::string text)
{
    // The cast to unsigned char keeps bytes above 0x7f from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

namespace {

// The key of the scrambler: the same in every build, so that files stay readable. Its bytes lie below
// 0x20, so printable text stays printable and never turns into a line end.
constexpr unsigned char kScrambleKey[7] = {0x13, 0x05, 0x1a, 0x0e, 0x17, 0x09, 0x1c};

}  // namespace

std::string GetDrive(const std::string& path)
{
    // Only a letter and a colon at the very start count: "C:\\pics" gives "C:", "/pics" gives "".
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return path.substr(0, 2);
    return {};
}

std::string GetFolderPath(const std::string& path)
{
    const auto last = path.find_last_of("/\\");
    // Example: "a/b/c.jpg" gives "a/b/", "C:c.jpg" gives "C:" and a bare "c.jpg" gives "".
    return last == std::string::npos ? GetDrive(path) : path.substr(0, last + 1);
}

std::string GetFileNameWithExt(const std::string& path)
{
    const auto last = path.find_last_of("/\\");
    // Without a separator the drive prefix is cut off, so "C:c.jpg" gives "c.jpg".
    std::string rest = last == std::string::npos ? path.substr(GetDrive(path).size()) : path.substr(last + 1);
    return rest;
}

std::string GetFileTitle(const std::string& path)
{
    const std::string name = GetFileNameWithExt(path);
    // The last dot splits: "a.tar.gz" has title "a.tar" and extension ".gz", and ".jpg" has an
    // empty title.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileExtension(const std::string& path)
{
    const std::string name = GetFileNameWithExt(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForEachFolderEntry(const std::string& folder, const FolderEntryVisitor& visit)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        // lstat describes a link itself, so links arrive with both flags false and the listings
        // below skip them.
        if (::lstat(full.c_str(), &st) != 0)
            continue;
        visit(full, name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode));
    }
    ::closedir(dir);
}

bool IsImageFileName(const std::string& path)
{
    const std::string ext = ToLower(GetFileExtension(path));
    if (ext != ".jpg" && ext != ".bmp" && ext != ".tif" && ext != ".tiff")
        return false;
    const std::string title = GetFileTitle(path);
    // Titles starting with '~' are refused, which covers the copies GetTempCopyPath names
    // "~title.XXXXXX.ext"; an empty title such as ".jpg" passes.
    return title.empty() || title[0] != '~';
}

namespace {
// The entries of one folder sorted by name (byte order): the offline histories take the last day,
// hour and file as the newest, which the file system's own order (hash order here) would not give.
void ForEachFolderEntrySorted(const std::string& folder, const FolderEntryVisitor& visit)
{
    struct Entry {
        std::string full, name;
        bool isDir, isFile;
    };
    std::vector<Entry> entries;
    ForEachFolderEntry(folder, [&](const std::string& full, const std::string& name, bool isDir, bool isFile) {
        entries.push_back({full, name, isDir, isFile});
    });
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& e : entries)
        visit(e.full, e.name, e.isDir, e.isFile);
}
}  // namespace

void FindImageFiles(const std::string& folder, std::vector<std::string>& list, int recursive)
{
    ForEachFolderEntrySorted(folder, [&](const std::string& full, const std::string& name, bool isDir, bool isFile) {
        // Only recursive == 1 descends; any other value lists just this folder.
        if (isFile && IsImageFileName(name))
            list.push_back(full);
        else if (isDir && recursive == 1)
            FindImageFiles(full, list, recursive);
    });
}

std::string StripVariantSuffix(const std::string& title)
{
    const std::size_t n = title.size();
    // n > 2 keeps a bare "_2" whole; "CAM_0012_2" gives "CAM_0012".
    if (n > 2 && title[n - 2] == '_' && (title[n - 1] == '2' || title[n - 1] == '3'))
        return title.substr(0, n - 2);
    return title;
}

bool IsXmlTitleOfImage(const std::string& xmlTitle, const std::string& imageTitle)
{
    // An empty XML title never matches, not even an image with an empty title.
    return !xmlTitle.empty() && (xmlTitle == imageTitle || xmlTitle == StripVariantSuffix(imageTitle));
}

bool FindXmlFile(const std::string& imagePath, std::string& xmlPath)
{
    const std::string folder = GetFolderPath(imagePath);
    const std::string title = GetFileTitle(imagePath);
    xmlPath = folder + title + ".xml";
    if (FileExists(xmlPath))
        return true;
    // Only a variant suffix comes off: "CAM_0012" must not take "CAM_00.xml".
    const std::string stripped = StripVariantSuffix(title);
    if (stripped != title) {
        xmlPath = folder + stripped + ".xml";
        if (FileExists(xmlPath))
            return true;
    }
    std::string lower = ToLower(folder);
    std::replace(lower.begin(), lower.end(), '\\', '/');
    // Example: folder "/data/Cam/IMG/" has "/img/" at offset 9 in its lower-case copy. The base
    // becomes "/data/Cam/IMG", and the path tried is "/data/Cam/IMG/diag/<title>.xml".
    const auto img = lower.find("/img/");
    if (img == std::string::npos)
        return false;
    // Names match without case, but this file system keeps case, so the folder keeps its own.
    std::string base = folder.substr(0, img + 4);
    std::replace(base.begin(), base.end(), '\\', '/');
    xmlPath = base + "/diag/" + title + ".xml";
    return FileExists(xmlPath);
}

void FindSubfolders(const std::string& folder, std::vector<std::string>& list, int depth)
{
    ForEachFolderEntrySorted(folder, [&](const std::string& full, const std::string&, bool isDir, bool) {
        if (!isDir)
            return;
        // Depth counts levels below this folder. Depth 0 lists the direct subfolders; depth 1
        // lists only their subfolders, not the direct ones.
        if (depth >= 1)
            FindSubfolders(full, list, depth - 1);
        else
            list.push_back(full);
    });
}

std::string GetTempCopyPath(const std::string& path)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "";
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.cache";
    }
    // The name must not grow with the original's: a title near the file system's 255-byte limit
    // plus the marker and the random part would not fit. A short head of the title (cut on a
    // character boundary) still tells whose copy it is; the extension stays for the decoders.
    constexpr std::size_t kTitleBytes = 32, kExtensionBytes = 16;
    std::string title = GetFileTitle(path);
    if (title.size() > kTitleBytes) {
        std::size_t cut = kTitleBytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it
        // lands on a character's first byte.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
    }
    std::string extension = GetFileExtension(path);
    if (extension.size() > kExtensionBytes || extension.find('/') != std::string::npos)
        extension.clear();
    std::string pattern = base + "/~" + title + ".XXXXXX" + extension;
    // mkstemps replaces the six X before the kept extension with random characters and creates the
    // file exclusively. The descriptor is closed because only the name is returned.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

std::string GetProgramFolder()
{
    char path[4096] = {};
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? GetFolderPath(std::string(path, static_cast<std::size_t>(n))) : std::string();
}

void SetThreadName(const char* name)
{
    char shortName[16] = {};
    // Linux thread names hold 15 bytes plus the NUL and longer names are refused, so the name is
    // cut first.
    std::snprintf(shortName, sizeof shortName, "%s", name);
    ::pthread_setname_np(::pthread_self(), shortName);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string FormatByteSize(std::uint64_t bytes)
{
    static const char* const kFormats[] = {"%.1f Byte", "%.1f KB", "%.1f MB", "%.1f GB",
                                           "%.1f TB",   "%.1f PB", "%.1f EB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Example: 1536 bytes divides once to 1.5 and prints "1.5 KB"; values beyond the last unit
    // stay in EB.
    while (value >= 1024.0 && unit + 1 < std::size(kFormats)) {
        value /= 1024.0;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, kFormats[unit], value);
    return text;
}

std::string FormatDuration(std::uint32_t milliseconds)
{
    char text[64];
    if (milliseconds < 1000) {
        std::snprintf(text, sizeof text, "%u ms", milliseconds);
        return text;
    }
    // Example: 90000 ms is 90 s, not below 60, so it prints 1.5 minutes as "1.50 min".
    const double s = milliseconds / 1000.0;
    const double m = s / 60.0;
    const double h = m / 60.0;
    if (s < 60)
        std::snprintf(text, sizeof text, "%.2f s", s);
    else if (m < 60)
        std::snprintf(text, sizeof text, "%.2f min", m);
    else if (h < 24)
        std::snprintf(text, sizeof text, "%.2f h", h);
    else
        std::snprintf(text, sizeof text, "%.2f d", h / 24.0);
    return text;
}

void RemoveInvalidFileNameChars(std::string& text)
{
    static const std::string kInvalid = "*?/\\<>:\"|";
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return kInvalid.find(c) != std::string::npos; }),
               text.end());
}

void ScrambleText(std::string& text)
{
    // XOR with the repeating seven-byte key, so scrambling a scrambled text gives the original
    // back.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ kScrambleKey[i % 7]);
}

bool IsPointInQuadrangle(const CQuadPoint quad[4], std::int32_t x, std::int32_t y)
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const std::int64_t yi = quad[i].y, yj = quad[j].y, xi = quad[i].x, xj = quad[j].x;
        // The half-open test leaves out horizontal edges, whose yj - yi would be zero, and counts
        // a vertex shared by two edges once.
        const bool spans = (yi <= y && y < yj) || (yj <= y && y < yi);
        if (!spans)
            continue;
        // Coordinates are widened to 64 bits so the product cannot overflow. Each crossed edge
        // right of the point flips inside, the even-odd rule.
        const std::int64_t crossX = xi + (xj - xi) * (y - yi) / (yj - yi);
        if (x < crossX)
            inside = !inside;
    }
    return inside;
}

std::string ToHex(const std::string& bytes)
{
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        // Lower-case digits, high nibble first: byte 0x1f gives "1f".
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

bool FromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2)
        return false;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = platform::HexDigitValue(hex[i]), lo = platform::HexDigitValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    // bytes is written only after every pair has parsed, so on false it keeps its old value.
    bytes = out;
    return true;
}

std::string Printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}
