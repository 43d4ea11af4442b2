// Fuzz target: control-channel bytes of any kind are cut into lines, parsed, masked, and every line is
// tried as a path against an account: no physical path may ever leave the account's home.

#include "imagetransfer/server/ControlLineReader.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/SafePath.h"
#include "imagetransfer/server/UserManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string MakeSandbox()
{
    char pattern[] = "/tmp/pdfuzz.XXXXXX";
    const std::string root = ::mkdtemp(pattern) ? pattern : "/tmp";
    ::mkdir((root + "/home").c_str(), 0700);
    ::mkdir((root + "/home/sub").c_str(), 0700);
    ::mkdir((root + "/outside").c_str(), 0700);
    ::symlink((root + "/outside").c_str(), (root + "/home/link").c_str());
    return root;
}

bool Inside(const std::string& home, const std::string& physical)
{
    return physical.empty() || safepath::IsBeneath(home, physical);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string root = MakeSandbox();
    static CUserManager* users = [] {
        auto* manager = new CUserManager;
        CUser user;
        user.m_sName = "cam";
        CUserDirectory dir;
        dir.m_sPath = root + "/home";
        dir.m_bIsHome = 1;
        dir.m_bAllowDownload = dir.m_bAllowRename = dir.m_bAllowDelete = 1;
        user.m_directories.push_back(dir);
        manager->AddOrReplaceUser(user);
        return manager;
    }();
    const std::string home = root + "/home";

    CControlLineReader reader(ftp::kMaxControlLine);
    if (!reader.Append(reinterpret_cast<const char*>(data), size))
        return 0;
    std::string line;
    while (reader.NextLine(line)) {
        const CFtpCommandLine parsed = ParseCommandLine(line);
        const std::string masked = MaskCommandForTrace(line);
        if (parsed.command == "PASS" && !parsed.argument.empty() && masked.find(parsed.argument) != std::string::npos &&
            parsed.argument.find('*') == std::string::npos)
            __builtin_trap();
        std::string target = parsed.argument;
        users->ChangeDirectory("cam", "/sub", target);
        for (UserRight right : {UserRight::Upload, UserRight::Download, UserRight::CreateDir, UserRight::Rename}) {
            std::string physical;
            if (users->CheckFileAccess("cam", parsed.argument, "/sub", right, physical) == kPathOk &&
                right != UserRight::List && !Inside(home, physical))
                __builtin_trap();
            physical.clear();
            users->CheckDirectory("cam", parsed.argument, "/sub", right, physical);
            if (!Inside(home, physical))
                __builtin_trap();
            physical.clear();
            if (users->CheckRenameTarget("cam", parsed.argument, "/sub", right == UserRight::Upload, physical) ==
                    kPathOk &&
                !Inside(home, physical))
                __builtin_trap();
        }
        std::string listing;
        users->BuildListing("cam", parsed.argument, listing);
    }
    return 0;
}
