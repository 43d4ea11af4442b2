/*
 * Applies an account change to the running server and turns the state of the users file into trace
 * lines. OnAccountsChanged first ensures the anonymous account when a home is given, then creates
 * missing home folders, ends the sessions of names that are gone, and rebuilds the history and, if
 * present, the guard's drives. Each failure and each ended session adds a trace line. The two
 * Users.ini functions only read the manager's last load errors and notes; they write nothing.
 */
#include "imagetransfer/server/AccountsChanged.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/server/FtpServer.h"

#include <sys/stat.h>

#include <algorithm>

namespace {
// Names come in the order GetUserList gives them.
std::vector<std::string> AccountNamesOf(CUserManager& users)
{
    std::vector<CUser> accounts;
    users.GetUserList(accounts);
    std::vector<std::string> names;
    for (const auto& a : accounts)
        names.push_back(a.m_sName);
    return names;
}
}  // namespace

std::vector<std::string> AccountNames(CFTPServer& server)
{
    return AccountNamesOf(server.GetUserManager());
}

std::vector<std::string> OnAccountsChanged(CFTPServer& server, const CAccountsChange& change,
                                           CUserHistoryArray& history, CDiskSpaceGuard* guard)
{
    CUserManager& users = server.GetUserManager();
    std::vector<std::string> traces;
    // With no home given, the anonymous account is left alone; LoadSave(true) runs only when
    // EnsureAnonymousAccount returns true.
    if (!change.anonymousHome.empty() && EnsureAnonymousAccount(users, change.anonymousPasswordHash, change.anonymousHome))
        users.LoadSave(true);

    // The list is read after that step, so a new anonymous account's home is created too and the
    // history includes it.
    std::vector<CUser> accounts;
    users.GetUserList(accounts);
    for (const auto& account : accounts) {
        if (account.m_directories.empty())
            continue;
        // Only the first directory counts as the home.
        const std::string& home = account.m_directories.front().m_sPath;
        // One level is made, group-readable; a missing parent is the operator's to fix.
        if (!home.empty() && !FolderExists(home) && ::mkdir(home.c_str(), 0750) != 0)
            traces.push_back("Cannot create the folder " + home + " of the account " + account.m_sName + ".");
    }

    const std::vector<std::string> now = AccountNames(server);
    for (const auto& before : change.namesBefore) {
        // Names are compared without case, so an account whose name changed only in case keeps its
        // sessions.
        const bool stays = std::any_of(now.begin(), now.end(), [&](const std::string& n) { return EqualNoCase(n, before); });
        // A trace is written only when KickUser reports at least one ended connection.
        if (!stays && server.KickUser(before) > 0)
            traces.push_back("Ended the connections of the removed account " + before + ".");
    }
    // The history is rebuilt from the list read earlier, which already holds the change.
    history.Rebuild(accounts);
    // The guard is optional; when it is null it is skipped.
    if (guard)
        guard->RebuildHomeDrives();
    traces.emplace_back("User Accounts have been updated.");
    return traces;
}

std::vector<std::string> UsersIniDamageTraces(CUserManager& users, bool atStart)
{
    const std::string file = users.GetUsersIniPath();
    std::vector<std::string> traces;
    for (const auto& error : users.GetLoadErrors()) {
        if (error.line == 0)
            traces.push_back("Cannot read " + file + ": " + error.text);
        else
            traces.push_back(file + " is damaged at line " + std::to_string(error.line) + ": " + error.text + ".");
    }
    if (atStart) {
        std::string names;
        for (const auto& name : AccountNamesOf(users))
            names += (names.empty() ? "" : ", ") + Printable(name);
        // Each name is passed through Printable, and an empty list reads as none.
        traces.push_back("The accounts it holds whole are used (" + (names.empty() ? std::string("none") : names) +
                         "); the file is left as it is until the accounts are changed.");
    } else {
        traces.push_back("The accounts in force stay; the file is left as it is.");
    }
    return traces;
}

std::vector<std::string> UsersIniNoteTraces(CUserManager& users)
{
    const std::vector<CIniFileError> notes = users.GetLoadNotes();
    // Without notes there are no lines, even for a file left as it is.
    if (notes.empty())
        return {};
    std::vector<std::string> traces = inidamage::DescribeNotes(users.GetUsersIniPath(), notes);
    // A damaged file says what becomes of it with its faults.
    if (users.IsUsersIniLeftAsItIs() && !users.IsUsersIniDamaged())
        traces.push_back("The accounts it holds are in force; the file is left as it is until the accounts "
                         "are changed, which keeps it as " +
                         users.GetUsersIniPath() + inidamage::kEditedCopySuffix + ".");
    return traces;
}
