#pragma once
// The account list with the login check, the service login and the rules that map virtual FTP
// paths onto physical folders with their rights. Every outside path goes through safepath.

#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/LoginCache.h"
#include "imagetransfer/base/User.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>
#include <string>
#include <vector>

enum class UserRight { Download, Upload, Rename, Delete, CreateDir, List };

// Results of the path operations.
enum PathResult : int { kPathOk = 0, kPathDenied = 1, kPathNotFound = 2, kRenameTargetExists = 3 };

// The service login: its name and password as salted hashes of their lower-case forms.
struct CServiceCredentials {
    bool enabled = true;
    std::string userHash;
    std::string passwordHash;
};

class CUserManager {
public:
    CUserManager() = default;
    CUserManager(const CUserManager&) = delete;
    CUserManager& operator=(const CUserManager&) = delete;

    bool CheckLogin(const std::string& name, const std::string& password, CUser* account = nullptr);
    bool GetUser(const std::string& name, CUser& account);
    void GetUserList(std::vector<CUser>& list);
    // The accounts as someone chose them: saved also over a Users.ini left as it is, whose bytes are
    // kept beside it first (".damaged" or ".edited" appended). False when the file could not be written.
    bool SetUserList(const std::vector<CUser>& list);
    void AddOrReplaceUser(const CUser& account);

    // The service login: true when name and password match the configured service credentials.
    void SetServiceCredentials(const CServiceCredentials& credentials);
    bool IsServiceLogin(const std::string& name, const std::string& password);
    // True when the name is the service login's name (compared without case).
    bool IsServiceName(const std::string& name);
    bool IsServiceUser(const std::string& name);
    void BuildServiceAccount(const std::string& loginName);

    void SetUsersIniPath(const std::string& path);
    std::string GetUsersIniPath();
    // Reading refuses a damaged file whole (false, and the accounts and the file stay as they are);
    // GetLoadErrors says what was wrong. A file with lines of a person's own (GetLoadNotes) is taken,
    // and Users.ini itself is then left as it is. Saving skips a Users.ini left as it is.
    bool LoadSave(bool save, const std::string& path = {}, bool keep = false);
    // The first reading of Users.ini: a damaged file still gives the accounts it holds whole, and it is
    // neither rewritten nor replaced until the accounts are changed on purpose (SetUserList); nor is a
    // file with lines of a person's own. False for a missing, unreadable or damaged file.
    bool LoadAtStart();
    // What the last reading found wrong, each with its line; line 0: the file itself.
    std::vector<CIniFileError> GetLoadErrors();
    // What the last reading passed over or joined in a file it took: lines it ignored, and accounts
    // named twice (names match without case), of which the later one counts. In line order.
    std::vector<CIniFileError> GetLoadNotes();
    // True while the accounts come from a damaged Users.ini that was left as it is.
    bool IsUsersIniDamaged();
    // True while Users.ini is left as it is: damaged, or holding lines a rewrite would lose.
    bool IsUsersIniLeftAsItIs();

    // Changes with every change of the accounts: a session may keep what it worked out from them
    // while this stays the same.
    unsigned GetGeneration() const { return m_nGeneration.load(std::memory_order_acquire); }

    int ResolvePath(const std::string& path, const std::string& userName, CUserDirectory& directory, bool& isRoot);
    int ChangeDirectory(const std::string& userName, const std::string& currentDir, std::string& target);
    int CheckFileAccess(const std::string& userName, const std::string& argument, const std::string& currentDir,
                        UserRight right, std::string& physicalPath);
    int CheckDirectory(const std::string& userName, const std::string& argument, const std::string& currentDir,
                       UserRight right, std::string& physicalPath);
    int BuildListing(const std::string& userName, const std::string& path, std::string& text);
    // Where RNTO may move a file or folder: the parent must resolve inside the account with the rename
    // right, and nothing may stand at the target yet (kRenameTargetExists).
    int CheckRenameTarget(const std::string& userName, const std::string& argument, const std::string& currentDir,
                          bool isFile, std::string& physicalPath);

    // Backslashes become '/', runs of '/' one, and trailing '/' go.
    static std::string NormalizeVirtual(std::string path);

private:
    struct Resolved {
        CUserDirectory directory;
        std::string root;          // the configured folder the path started from: it must contain the path
        bool isRoot = false;
        bool isVirtualRoot = false;  // the service login's "/", a listing of aliases with no folder behind
    };
    bool FindUser(const std::string& name, CUser& account) const;
    int Resolve(const std::string& path, const std::string& userName, Resolved& out);
    // Always: every save of the program's own; Changed: only when the bytes differ; Deliberate: the
    // accounts as someone chose them, saved even over a file left as it is.
    enum class SaveWhen { Always, Changed, Deliberate };
    bool SaveLocked(SaveWhen when = SaveWhen::Always);
    // The whole accounts of a Users.ini into accounts, in file order; a damaged file also gives its
    // errors, and a file with lines of a person's own (Edited) its notes. A file that exists but cannot
    // be read is damaged: nothing may be written over it either.
    enum class ReadResult { Missing, Sound, Edited, Damaged };
    static ReadResult ReadAccounts(const std::string& path, std::vector<CUser>& accounts,
                                   std::vector<CIniFileError>& errors, std::vector<CIniFileError>& notes);
    void LeaveUsersIni(ReadResult why);
    void ApplyReadAccounts(const std::vector<CUser>& accounts, bool keep);

    // Every command of every session reads the accounts; only the window and a reload change them.
    std::shared_mutex m_lock;
    std::atomic<unsigned> m_nGeneration {0};
    std::vector<CUser> m_users;
    CUser m_serviceUser;
    std::string m_sServiceLoginName;  // the name the service login used, lower case, kept in memory only
    // Login names already found not to be the service name: cameras log in again and again, and the
    // slow hash need not run for their name each time.
    std::unordered_set<std::string> m_notServiceNames;
    std::string m_sKnownServiceName;
    CServiceCredentials m_service;
    std::string m_sUsersIniPath;
    // The path of a Users.ini left as it is until the accounts are changed on purpose, and why.
    std::string m_sKeptUsersIni;
    bool m_bKeptDamaged = false;
    std::vector<CIniFileError> m_loadErrors;
    std::vector<CIniFileError> m_loadNotes;
    // Passwords that already passed the slow hash: emptied whenever the accounts or the service
    // credentials change, and useless anyway once an account's stored hash differs.
    CLoginCache m_loginCache;
    CLoginCache m_serviceLoginCache;
};

// The listing's date column for a modification time, relative to now.
std::string FormatListingDate(long long modifiedSeconds, long long nowSeconds);
