// The disk-space guard on real folder trees with the free space given by a seam.

#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/server/LockedFolders.h"

#include "FtpTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The guard's seams are replaced. The disk reports m_nFree free out of 100 GiB and returns
// m_bReadable as its success. Removals only record a job. Traces are kept with their level in
// front, and jobs and direct traces have the temporary root cut away, so the tests compare short
// relative strings.
class DiskSpaceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sRoot = ftptest::MakeTempDir();
        ASSERT_FALSE(m_sRoot.empty());
        m_guard.m_diskSpace = [this](const std::string&, CDiskSpaceGuard::DiskSpace& space) {
            space.freeBytes = m_nFree;
            space.totalBytes = 100ull << 30;
            return m_bReadable;
        };
        m_guard.m_removeFolder = [this](const std::string& p) { m_jobs.push_back("remove " + Relative(p)); };
        m_guard.m_removeEmptyFolder = [this](const std::string& p) { m_jobs.push_back("empty " + Relative(p)); };
        m_guard.m_postTrace = [this](int level, const std::string& t) { m_posted.push_back(std::to_string(level) + " " + t); };
        m_guard.m_directTrace = [this](int level, const std::string& t) { m_direct.push_back(std::to_string(level) + " " + Relative(t)); };
    }
    void TearDown() override { ftptest::RemoveTree(m_sRoot); }

    // Adds a user whose single home folder is created under the root, and returns that folder's
    // path.
    std::string AddAccount(const std::string& name)
    {
        CUser user;
        user.m_sName = name;
        CUserDirectory home;
        home.m_sPath = m_sRoot + "/" + name;
        user.m_directories.push_back(home);
        fs::create_directories(home.m_sPath);
        m_users.AddOrReplaceUser(user);
        return home.m_sPath;
    }
    void Make(const std::string& relative) { fs::create_directories(m_sRoot + "/" + relative); }
    // Cuts every occurrence of the root and its slash, wherever it stands in the text.
    std::string Relative(std::string text) const
    {
        for (auto at = text.find(m_sRoot + "/"); at != std::string::npos; at = text.find(m_sRoot + "/"))
            text.erase(at, m_sRoot.size() + 1);
        return text;
    }

    std::string m_sRoot;
    CUserManager m_users;
    CLockedFolders m_locked;
    // Declared after the user manager and locked folders it refers to, so those are built first.
    CDiskSpaceGuard m_guard {m_users, m_locked};
    std::uint64_t m_nFree = 0;
    bool m_bReadable = true;
    std::vector<std::string> m_jobs, m_posted, m_direct;
};

constexpr std::uint64_t kGiB = 1ull << 30;

}  // namespace

// Only names made of a four-digit year and a two-digit month, day and hour count; Backup2019,
// 19999, 1969, month 13 and month 1 are left alone. The oldest hour, 2019/12/31/07, goes in cam1
// and cam2, and an empty-folder job is asked for each parent up to the year. The symlink in cam3
// is not followed, so cam2's folders are not reached twice.
TEST_F(DiskSpaceGuardTest, OldestHourGoesInEveryAccountAndOnlyDatedTreesAreTouched)
{
    AddAccount("cam1");
    AddAccount("cam2");
    AddAccount("cam3");
    // Made out of order, with names that only look dated.
    for (const char* dir : {"cam1/2021/03/04/05", "cam1/2019/12/31/23", "cam1/2019/12/31/07", "cam1/Backup2019/01/01/01",
                            "cam1/19999/01/01/01", "cam1/1969/01/01/01", "cam1/2019/13/01/01", "cam1/2019/1/01/01",
                            "cam2/2019/12/31/07", "cam2/2020/01/01/00", "cam3/2020/01/01/00"})
        Make(dir);
    fs::create_directory_symlink(m_sRoot + "/cam2/2019", m_sRoot + "/cam3/2018");
    m_guard.RebuildHomeDrives();
    // All three homes sit on the same file system, so they share one drive entry.
    ASSERT_EQ(m_guard.HomeDrives().size(), 1u);

    struct Case {
        std::uint64_t free;
        unsigned minimum;
        bool deletes;
    };
    // 2.9 GiB free is under the 3 GiB minimum and deletes. Exactly 3 GiB is not under it. A
    // minimum of 0 deletes nothing, even with nothing free.
    const Case cases[] = {{2900 * kGiB / 1000, 3, true}, {3 * kGiB, 3, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        m_jobs.clear();
        m_nFree = c.free;
        m_guard.Run(c.minimum);
        if (!c.deletes) {
            EXPECT_TRUE(m_jobs.empty());
            continue;
        }
        EXPECT_EQ(m_jobs, (std::vector<std::string> {"remove cam1/2019/12/31/07", "empty cam1/2019/12/31",
                                                     "empty cam1/2019/12", "empty cam1/2019",
                                                     "remove cam2/2019/12/31/07", "empty cam2/2019/12/31",
                                                     "empty cam2/2019/12", "empty cam2/2019"}));
        // The direct trace names the last folder removed, at level 3.
        EXPECT_EQ(m_direct.back(), "3 Delete folder cam2/2019/12/31/07");
    }
    // The minimum 0 still warns under 100 MiB.
    EXPECT_EQ(m_posted.back(), "2 Low disk space on drive " + m_guard.HomeDrives()[0].root + ", 0.0 Byte left.");
}

// A locked hour is passed over, so the next hour counts as oldest. A disk whose free space cannot
// be read yields neither deletions nor warnings, even with nothing free.
TEST_F(DiskSpaceGuardTest, LockedHourIsPassedAndUnreadableDiskIsSkipped)
{
    const std::string home = AddAccount("cam1");
    Make("cam1/2020/05/06/07");
    Make("cam1/2020/05/06/08");
    m_locked.AddLockedFolder(home + "/2020/05/06/07");
    EXPECT_EQ(Relative(m_guard.FindOldestHourFolder(home)), "cam1/2020/05/06/08");
    m_guard.RebuildHomeDrives();
    m_nFree = 0;
    m_bReadable = false;
    m_guard.Run(5);
    EXPECT_TRUE(m_jobs.empty());
    EXPECT_TRUE(m_posted.empty());

    m_bReadable = true;
    m_nFree = 5 * kGiB;
    // The arguments are a CPU load of 42 %, 3 connections, 17 files and 2048 bytes, the last shown
    // as 2.0 KB. The second line gives the drive's free and total space, here 5.0 GB of 100.0 GB.
    m_guard.StatusReport(42, 3, 17, 2048);
    ASSERT_EQ(m_posted.size(), 7u);
    EXPECT_EQ(m_posted[0], "3 ==================== Begin Status Report ====================");
    EXPECT_NE(m_posted[1].find(" - 5.0 GB of 100.0 GB"), std::string::npos) << m_posted[1];
    EXPECT_EQ(m_posted[2], "3 Current CPU load: 42 %");
    EXPECT_EQ(m_posted[3], "3 Active connections: 3");
    EXPECT_EQ(m_posted[4], "3 Files uploaded: 17");
    EXPECT_EQ(m_posted[5], "3 Total upload: 2.0 KB");
}
