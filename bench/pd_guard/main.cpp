// Times one disk-space guard run (below the minimum: it finds and queues the oldest hour of every
// account) against `find -maxdepth 4 -type d` over the same tree, in the same run. The guard reads
// only the oldest branch, so the ratio should stay well below 0.1.

#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/server/LockedFolders.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Converts a steady_clock duration into seconds as a double.
double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 365, accounts = 10;
    // Arguments are read in pairs. An unpaired last argument is ignored, and atoi gives 0 for text
    // that is not a number.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--days") == 0)
            days = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--accounts") == 0)
            accounts = std::atoi(argv[i + 1]);
    }
    char pattern[] = "/tmp/pd_guard.XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string root = made;
    CUserManager users;
    for (int a = 0; a < accounts; ++a) {
        CUser user;
        user.m_sName = "cam" + std::to_string(a);
        CUserDirectory home;
        home.m_sPath = root + "/" + user.m_sName;
        user.m_directories.push_back(home);
        users.AddOrReplaceUser(user);
        for (int day = 0; day < days; ++day) {
            char dated[32];
            // Every month is given 28 days. Day 30 maps to /2025/02/03, and from day 336 onward
            // the paths repeat the earlier ones; create_directories simply finds those folders
            // already there.
            std::snprintf(dated, sizeof dated, "/2025/%02d/%02d", day / 28 % 12 + 1, day % 28 + 1);
            for (int hour = 0; hour < 24; ++hour) {
                char h[8];
                std::snprintf(h, sizeof h, "/%02d", hour);
                fs::create_directories(home.m_sPath + dated + h);
            }
        }
    }
    CLockedFolders locked;
    CDiskSpaceGuard guard(users, locked);
    // Replaces the real disk query with 1 GB free out of 100 GB.
    guard.m_diskSpace = [](const std::string&, CDiskSpaceGuard::DiskSpace& space) {
        space.freeBytes = 1ull << 30;  // 1 GB, below the minimum of 5
        space.totalBytes = 100ull << 30;
        return true;
    };
    int removed = 0;
    // Counts the folders instead of deleting them, so the tree stays whole for find.
    guard.m_removeFolder = [&](const std::string&) { ++removed; };
    // Home drives are rebuilt from the users before timing starts, so that step is not in the
    // figure.
    guard.RebuildHomeDrives();

    const auto start = std::chrono::steady_clock::now();
    guard.Run(5);
    const double guardSeconds = Seconds(std::chrono::steady_clock::now() - start);

    // Starting at each account's home, -maxdepth 4 reaches the year/month/day/hour folders.
    const std::string find = "find '" + root + "'/* -maxdepth 4 -type d > /dev/null";
    const auto findStart = std::chrono::steady_clock::now();
    const int findCode = std::system(find.c_str());
    const double findSeconds = Seconds(std::chrono::steady_clock::now() - findStart);

    std::printf("accounts %d, days %d: guard %.4f s (%d hour folders queued), find %.4f s, ratio %.4f (target <= 0.1)\n",
                accounts, days, guardSeconds, removed, findSeconds, findSeconds > 0 ? guardSeconds / findSeconds : 0.0);
    fs::remove_all(root);
    // Exits with 0 only if find succeeded and exactly one hour folder was queued per account.
    return findCode == 0 && removed == accounts ? 0 : 1;
}
