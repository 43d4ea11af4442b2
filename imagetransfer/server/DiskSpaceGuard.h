#pragma once
// Keeps the disks that hold the accounts' homes from filling up: once a minute it warns when a disk
// runs low and, below the configured minimum, has the oldest hour folder of received images deleted
// (the same hour in every account on that disk, one hour per run). Every ten minutes it writes a
// status report. Mount points stand in for drives: a "drive" is one file system, named by its root.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CLockedFolders;
class CUserManager;

struct CHomeDrive {
    dev_t device = 0;
    std::string root;  // the mount root, ending with its separator
};

class CDiskSpaceGuard {
public:
    static constexpr std::uint64_t kLowSpaceBytes = 104857600;  // 100 MiB
    static constexpr int kMinYear = 1970, kMaxYear = 3000;

    struct DiskSpace {
        std::uint64_t freeBytes = 0;   // available to this user
        std::uint64_t totalBytes = 0;
    };

    CDiskSpaceGuard(CUserManager& users, const CLockedFolders& locked);

    // One entry per file system that holds the first directory of at least one account.
    void RebuildHomeDrives();
    const std::vector<CHomeDrive>& HomeDrives() const { return m_drives; }

    // The minute's check; minimumGb 0 never deletes.
    void Run(unsigned minimumGb);
    // The status report, through the posted trace.
    void StatusReport(int cpuLoadPercent, unsigned activeConnections, unsigned filesUploaded,
                      std::uint64_t totalUpload);

    // The oldest hour folder of a home that is not locked, or "" (exact digit names in range only,
    // real folders only, names sorted so the first is the oldest).
    std::string FindOldestHourFolder(const std::string& home) const;

    // Seams. Free space of the file system holding the path (statvfs); false when unreadable.
    std::function<bool(const std::string& path, DiskSpace& space)> m_diskSpace;
    // The file thread: remove an hour folder tree, then remove its parents only while empty.
    std::function<void(const std::string&)> m_removeFolder;
    std::function<void(const std::string&)> m_removeEmptyFolder;
    // Traces: posted through the window's queue, or straight to the trace page and the log.
    std::function<void(int level, const std::string& text)> m_postTrace;
    std::function<void(int level, const std::string& text)> m_directTrace;

private:
    bool ReadDiskSpace(const std::string& path, DiskSpace& space) const;
    void Trace(bool posted, int level, const std::string& text) const;
    void GuardDrive(const CHomeDrive& drive, unsigned minimumGb);

    CUserManager& m_users;
    const CLockedFolders& m_locked;
    std::vector<CHomeDrive> m_drives;
};
