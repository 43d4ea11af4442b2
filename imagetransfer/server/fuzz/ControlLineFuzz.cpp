// Fuzz target: control-channel bytes of any kind are cut into lines, parsed, masked, and every line is
// tried as a path against an account: no physical path may ever leave the account's home, and a
// password line is traced as "PASS" and one star for each byte of the password, nothing else.
// The server's tests run this harness on a few lines too (ControlLineReaderTest).

#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/ControlLineReader.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/SafePath.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A home with a folder and a link that leads outside it, in the temporary folder, gone at exit.
struct Sandbox {
    Sandbox()
    {
        if (!dir.isValid())
            std::abort();
        ::mkdir((root + "/home").c_str(), 0700);
        ::mkdir((root + "/home/sub").c_str(), 0700);
        ::mkdir((root + "/outside").c_str(), 0700);
        ::symlink((root + "/outside").c_str(), (root + "/home/link").c_str());
    }
    QTemporaryDir dir {QDir::tempPath() + "/pdfuzz.XXXXXX"};
    std::string root = dir.path().toStdString();
};

bool Inside(const std::string& home, const std::string& physical)
{
    return physical.empty() || safepath::IsBeneath(home, physical);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Sandbox sandbox;
    const std::string& root = sandbox.root;
    static CUserManager* users = [] {
        auto* manager = new CUserManager;
        CUser user;
        user.m_sName = "cam";
        CUserDirectory dir;
        dir.m_sPath = sandbox.root + "/home";
        dir.m_bIsHome = 1;
        dir.m_bAllowDownload = dir.m_bAllowRename = dir.m_bAllowDelete = 1;
        user.m_directories.push_back(dir);
        manager->AddOrReplaceUser(user);
        return manager;  // check-source: allow raw-owner (kept for the life of the process)
    }();
    const std::string home = root + "/home";

    CControlLineReader reader(ftp::kMaxControlLine);
    if (!reader.Append(reinterpret_cast<const char*>(data), size))
        return 0;
    std::string line;
    while (reader.NextLine(line)) {
        const CFtpCommandLine parsed = ParseCommandLine(line);
        // The masked line as a whole: a search for the password inside it would find a blank password
        // in the blank that follows "PASS".
        if (parsed.command == "PASS") {
            const std::string expected =
                line.size() > 4 ? "PASS " + std::string(parsed.argument.size(), '*') : std::string("PASS");
            if (MaskCommandForTrace(line) != expected)
                __builtin_trap();
        }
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
