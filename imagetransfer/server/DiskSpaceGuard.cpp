/*
 * Keeps free space on the file systems that hold account homes above a minimum by deleting the
 * oldest hour folders of uploads. RebuildHomeDrives records one root per device from each
 * account's first directory. Run and StatusReport work only on that list, so it must be built
 * first. Homes are laid out as YYYY/MM/DD/HH folders. On a low drive, GuardDrive gets each home's
 * oldest unlocked hour from FindOldestHourFolder, deletes the hour that is oldest across them, and
 * offers its emptied parents for removal. Disk reading, deletion and tracing go through optional
 * callbacks; without the removal callbacks a deletion is only traced.
 */
#include "imagetransfer/server/DiskSpaceGuard.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/LockedFolders.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kLevelWarning = 2;
constexpr int kLevelInfo = 3;

// The first directory of an account: its home.
bool HomeOf(const CUser& user, std::string& home)
{
    // An account with no directory, or with an empty first path, has no home and is skipped.
    if (user.m_directories.empty() || user.m_directories.front().m_sPath.empty())
        return false;
    home = user.m_directories.front().m_sPath;
    // Trailing slashes are removed so that paths joined with "/" and the 13-character tail read by
    // KeyOf line up; "/" itself is kept.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return true;
}

bool DeviceOf(const std::string& path, dev_t& device)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = st.st_dev;
    return true;
}

// The highest folder above the path that is still on its file system.
std::string MountRoot(const std::string& path, dev_t device)
{
    std::string root = path;
    // The climb goes up one folder at a time while the parent is on the same device. For
    // /data/cams/a on a file system mounted at /data, /data/cams and /data match and / does not,
    // giving "/data/". A parent that cannot be stat'ed also stops the climb.
    for (;;) {
        const auto slash = root.find_last_of('/');
        if (slash == std::string::npos || root == "/")
            break;
        const std::string parent = slash == 0 ? std::string("/") : root.substr(0, slash);
        dev_t parentDevice = 0;
        if (!DeviceOf(parent, parentDevice) || parentDevice != device)
            break;
        root = parent;
    }
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

// A name of exactly `digits` decimal digits whose value lies in [low, high].
bool DatedName(const std::string& name, std::size_t digits, int low, int high, int& value)
{
    // Digits are checked first, so stoi never throws. For a month, "07" gives 7 and passes, while
    // "7", "7a" and "13" fail.
    if (name.size() != digits || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(name);
    return value >= low && value <= high;
}

// The real sub-folders (never links) of a folder whose names fit, sorted: oldest first.
std::vector<std::string> DatedFolders(const std::string& folder, std::size_t digits, int low, int high)
{
    std::vector<std::string> names;
    ForEachFolderEntry(folder, [&](const std::string& full, const std::string& name, bool, bool) {
        int value = 0;
        struct stat st {};
        // lstat is used rather than stat, so a link to a folder is never walked into or deleted.
        if (DatedName(name, digits, low, high, value) && ::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            names.push_back(name);
    });
    // Every name has the same width, so text order equals numeric order.
    std::sort(names.begin(), names.end());
    return names;
}

struct HourKey {
    std::array<int, 4> parts {};  // year, month, day, hour
};

HourKey KeyOf(const std::string& hourFolder)
{
    // The last 13 characters are YYYY/MM/DD/HH: every part was checked on the way down.
    const std::string tail = hourFolder.substr(hourFolder.size() - 13);
    // The offsets 0, 5, 8 and 11 skip the slashes between parts. The array compares part by part,
    // year first, so keys order hours by time.
    return {{std::stoi(tail.substr(0, 4)), std::stoi(tail.substr(5, 2)), std::stoi(tail.substr(8, 2)),
             std::stoi(tail.substr(11, 2))}};
}

}  // namespace

CDiskSpaceGuard::CDiskSpaceGuard(CUserManager& users, const CLockedFolders& locked) : m_users(users), m_locked(locked)
{
}

void CDiskSpaceGuard::RebuildHomeDrives()
{
    // Accounts whose home is missing or cannot be stat'ed add nothing. Homes on one device share a
    // single entry, rooted at the mount of the first such home.
    m_drives.clear();
    std::vector<CUser> accounts;
    m_users.GetUserList(accounts);
    for (const auto& account : accounts) {
        std::string home;
        dev_t device = 0;
        if (!HomeOf(account, home) || !DeviceOf(home, device))
            continue;
        if (std::none_of(m_drives.begin(), m_drives.end(), [&](const CHomeDrive& d) { return d.device == device; }))
            m_drives.push_back({device, MountRoot(home, device)});
    }
}

bool CDiskSpaceGuard::ReadDiskSpace(const std::string& path, DiskSpace& space) const
{
    if (m_diskSpace)
        return m_diskSpace(path, space);
    struct statvfs vfs {};
    if (::statvfs(path.c_str(), &vfs) != 0)
        return false;
    // f_bavail counts the blocks free to unprivileged users, which can be fewer than f_bfree.
    space.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return true;
}

void CDiskSpaceGuard::Trace(bool posted, int level, const std::string& text) const
{
    // posted chooses between the two trace outputs, and an unset output drops the text.
    const auto& out = posted ? m_postTrace : m_directTrace;
    if (out)
        out(level, text);
}

std::string CDiskSpaceGuard::FindOldestHourFolder(const std::string& home) const
{
    // The walk is depth-first over sorted levels, so the first unlocked hour reached is this
    // home's oldest. A locked hour is skipped, and an empty string means none was found.
    for (const auto& year : DatedFolders(home, 4, kMinYear, kMaxYear)) {
        const std::string yearPath = home + "/" + year;
        for (const auto& month : DatedFolders(yearPath, 2, 1, 12)) {
            const std::string monthPath = yearPath + "/" + month;
            for (const auto& day : DatedFolders(monthPath, 2, 1, 31)) {
                const std::string dayPath = monthPath + "/" + day;
                for (const auto& hour : DatedFolders(dayPath, 2, 0, 23)) {
                    const std::string hourPath = dayPath + "/" + hour;
                    if (!m_locked.IsLockedFolder(hourPath))
                        return hourPath;
                }
            }
        }
    }
    return {};
}

void CDiskSpaceGuard::Run(unsigned minimumGb)
{
    for (const auto& drive : m_drives)
        GuardDrive(drive, minimumGb);
}

void CDiskSpaceGuard::GuardDrive(const CHomeDrive& drive, unsigned minimumGb)
{
    DiskSpace space;
    if (!ReadDiskSpace(drive.root, space))
        return;
    char text[512];
    // The low-space warning does not depend on the minimum and deletes nothing by itself.
    if (space.freeBytes < kLowSpaceBytes) {
        std::snprintf(text, sizeof text, "Low disk space on drive %s, %s left.", drive.root.c_str(),
                      FormatByteSize(space.freeBytes).c_str());
        Trace(true, kLevelWarning, text);
    }
    // Gigabytes as the high and low 32-bit halves give them (4 GiB per unit of the high half).
    const double freeGb = (static_cast<double>(space.freeBytes >> 32) +
                           static_cast<double>(space.freeBytes & 0xffffffffu) / 4294967295.0) * 4.0;
    // For example, 6 GiB free is a high half of 1 and a low half of 0x80000000, giving (1 + about
    // 0.5) × 4 = 6.0. The value is truncated, so 9.7 against a minimum of 10 still triggers
    // deletion.
    if (static_cast<unsigned>(freeGb) >= minimumGb)
        return;
    std::snprintf(text, sizeof text, "Free disk space on drive %s dropped below the minimum: %.3f GB < %u GB",
                  drive.root.c_str(), freeGb, minimumGb);
    Trace(false, kLevelInfo, text);

    std::vector<CUser> accounts;
    m_users.GetUserList(accounts);
    std::vector<std::string> candidates;
    for (const auto& account : accounts) {
        std::string home;
        dev_t device = 0;
        // Only homes on this device compete, and each offers at most its own oldest unlocked hour.
        if (!HomeOf(account, home) || !DeviceOf(home, device) || device != drive.device)
            continue;
        if (std::string hour = FindOldestHourFolder(home); !hour.empty())
            candidates.push_back(std::move(hour));
    }
    if (candidates.empty())
        return;
    // The earliest key is picked, and every candidate with that key is deleted. Homes sharing the
    // same oldest hour are therefore cleared together, and at most one hour per home goes in a
    // run.
    HourKey oldest {{kMaxYear, 12, 31, 0}};
    for (const auto& candidate : candidates)
        if (KeyOf(candidate).parts < oldest.parts)
            oldest = KeyOf(candidate);
    for (const auto& hour : candidates) {
        if (KeyOf(hour).parts != oldest.parts)
            continue;
        if (m_removeFolder)
            m_removeFolder(hour);
        Trace(false, kLevelInfo, "Delete folder " + hour);
        // Cutting three characters at a time turns .../YYYY/MM/DD/HH into the day, month and year
        // folders in turn.
        std::string parent = hour;
        for (int level = 0; level < 3; ++level) {
            parent.resize(parent.size() - 3);  // day, month, year: each only once it is empty
            if (m_removeEmptyFolder)
                m_removeEmptyFolder(parent);
        }
    }
}

void CDiskSpaceGuard::StatusReport(int cpuLoadPercent, unsigned activeConnections, unsigned filesUploaded,
                                   std::uint64_t totalUpload)
{
    char text[512];
    // Every report line goes through the posted output, and drives whose space cannot be read are
    // left out.
    Trace(true, kLevelInfo, "==================== Begin Status Report ====================");
    for (const auto& drive : m_drives) {
        DiskSpace space;
        if (!ReadDiskSpace(drive.root, space))
            continue;
        std::snprintf(text, sizeof text, "Free disk space on drive %s - %s of %s", drive.root.c_str(),
                      FormatByteSize(space.freeBytes).c_str(), FormatByteSize(space.totalBytes).c_str());
        Trace(true, kLevelInfo, text);
    }
    std::snprintf(text, sizeof text, "Current CPU load: %i %%", cpuLoadPercent);
    Trace(true, kLevelInfo, text);
    Trace(true, kLevelInfo, "Active connections: " + std::to_string(activeConnections));
    Trace(true, kLevelInfo, "Files uploaded: " + std::to_string(filesUploaded));
    Trace(true, kLevelInfo, "Total upload: " + FormatByteSize(totalUpload));
    Trace(true, kLevelInfo, "===================== End Status Report =====================");
}
