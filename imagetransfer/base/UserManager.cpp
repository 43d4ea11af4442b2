#include "imagetransfer/base/UserManager.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/IniKeyForms.h"
#include "imagetransfer/base/PasswordHash.h"
#include "platform/SafePath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

constexpr unsigned kUsersIniMode = 0600;  // holds password hashes and the camera passwords
constexpr long long kYearShownAfterSeconds = 356LL * 24 * 3600;

std::string LowerLoginName(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// base + "/" + name into out, or false when the name is no plain name.
bool JoinName(const std::string& base, const std::string& name, std::string& out)
{
    std::string joined = platform::joinPlainNames(base, {name});
    if (joined.empty())
        return false;
    out = std::move(joined);
    return true;
}

std::string TrimTrailingSlashes(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The keys of an account's section in Users.ini after its two password keys, in the order they are
// written, each with its member and the value a missing key reads as. Saving and loading both go
// through this table. Rights missing from a file read as a new folder's least privilege. A guarded key
// opens the account wider when a line meant as it is not taken and its default counts instead.
struct AccountKey {
    const char* name;
    bool guarded = false;
    std::string CUser::*text = nullptr;
    int CUser::*number = nullptr;
    std::string CUserDirectory::*homeText = nullptr;  // a folder: loses its trailing slashes on reading
    int CUserDirectory::*homeNumber = nullptr;
    const char* textDefault = "";
    int numberDefault = 0;
};

const CUserDirectory kLeastPrivilege;

const AccountKey kAccountKeys[] = {
    {.name = "Position", .text = &CUser::m_sPosition},
    // A history limit lost reads as 100, and older images then go.
    {.name = "MaxHistory", .guarded = true, .number = &CUser::m_nMaxHistory, .numberDefault = 100},
    {.name = "Directory", .guarded = true, .homeText = &CUserDirectory::m_sPath},
    {.name = "AllowDownload",
     .guarded = true,
     .homeNumber = &CUserDirectory::m_bAllowDownload,
     .numberDefault = kLeastPrivilege.m_bAllowDownload},
    {.name = "AllowUpload",
     .guarded = true,
     .homeNumber = &CUserDirectory::m_bAllowUpload,
     .numberDefault = kLeastPrivilege.m_bAllowUpload},
    {.name = "AllowRename",
     .guarded = true,
     .homeNumber = &CUserDirectory::m_bAllowRename,
     .numberDefault = kLeastPrivilege.m_bAllowRename},
    {.name = "AllowDelete",
     .guarded = true,
     .homeNumber = &CUserDirectory::m_bAllowDelete,
     .numberDefault = kLeastPrivilege.m_bAllowDelete},
    {.name = "AllowCreateDir",
     .guarded = true,
     .homeNumber = &CUserDirectory::m_bAllowCreateDir,
     .numberDefault = kLeastPrivilege.m_bAllowCreateDir},
    {.name = "IP-Address", .text = &CUser::m_sCameraAddress, .textDefault = CUser::kFactoryCameraAddress},
    {.name = "Port", .number = &CUser::m_nCameraPort, .numberDefault = 21},
    {.name = "PassiveMode", .number = &CUser::m_bPassiveMode},
    {.name = "DeleteFiles", .number = &CUser::m_bDeleteFiles},
    {.name = "LoopTime", .number = &CUser::m_nLoopTime, .numberDefault = 100},
    {.name = "FileTime", .number = &CUser::m_nFileTime, .numberDefault = 100},
    {.name = "BufferSize", .number = &CUser::m_nBufferSize, .numberDefault = 64},
};

// The keys written before the table's: the login password (an older file keeps it scrambled as
// EncodedPwd), which a missing line leaves empty so that any password logs in, and the camera's own.
const AccountKey kPasswordKeys[] = {
    {.name = "PwdHash", .guarded = true}, {.name = "EncodedPwd", .guarded = true}, {.name = "CameraPwd"}};

template <typename Visit>
void ForEachAccountKey(Visit&& visit)
{
    for (const AccountKey& key : kPasswordKeys)
        visit(key);
    for (const AccountKey& key : kAccountKeys)
        visit(key);
}

// A value line of one of the keys, as the program writes them: the reader took it.
bool IsTakenKey(const CIniLine& line)
{
    bool taken = false;
    ForEachAccountKey([&](const AccountKey& key) { taken = taken || line.name == key.name; });
    return line.kind == CIniLine::Kind::Value && taken;
}

// The first and the last line of a section that give a key.
struct KeyLines {
    int first = 0;
    int last = 0;
};
using GivenKeys = std::map<std::string, KeyLines>;

// The guarded key that no line of a section gives, from the keys its taken lines give; the password
// counts as given by either of its two keys. Nullptr when every guarded key is given.
const AccountKey* GuardedKeyMissing(const GivenKeys& given)
{
    if (!given.count(kPasswordKeys[0].name) && !given.count(kPasswordKeys[1].name))
        return &kPasswordKeys[0];
    for (const AccountKey& key : kAccountKeys)
        if (key.guarded && !given.count(key.name))
            return &key;
    return nullptr;
}

// The guarded key that lines of the section give both above and below the line. A word there may be a
// section line that lost a bracket, and the lines below it another account's, whose values would count
// for this one.
const AccountKey* GuardedKeyAround(const GivenKeys& given, int line)
{
    const AccountKey* around = nullptr;
    ForEachAccountKey([&](const AccountKey& key) {
        const auto lines = given.find(key.name);
        if (!around && key.guarded && lines != given.end() && lines->second.first < line && line < lines->second.last)
            around = &key;
    });
    return around;
}

// Lines of an account's section that the reader did not take as one of its keys. One that may be meant
// as a guarded key costs the account: the defaults it leaves (an empty password accepts any) may open
// the account wider than its file says. So does any other value line or word of a section that gives a
// guarded key no line (a misspelt name, a stray byte before it): it may be that key; and a word between
// two lines of a guarded key. Any other value line that names a key in another form is passed over and
// named. Gives the lower-case names of the accounts refused.
std::set<std::string> CheckAccountLines(const CIniFile& ini, std::vector<CIniFileError>& errors,
                                        std::vector<CIniFileError>& notes)
{
    std::map<std::string, GivenKeys> given;
    for (const CIniLine& line : ini.GetLines())
        if (IsTakenKey(line)) {
            const auto lines = given[line.section].try_emplace(line.name, KeyLines{line.line, line.line}).first;
            lines->second.last = line.line;
        }
    std::set<std::string> refused;
    std::size_t named = 0;
    for (const CIniLine& line : ini.GetLines()) {
        if (line.section.empty() || IsTakenKey(line))
            continue;
        const AccountKey* meant = nullptr;
        const AccountKey* otherForm = nullptr;
        ForEachAccountKey([&](const AccountKey& key) {
            if (!meant && key.guarded && inikeyforms::MayBeMeantAs(line, key.name))
                meant = &key;
            if (!otherForm && line.kind == CIniLine::Kind::Value && inikeyforms::IsOtherForm(line.name, key.name))
                otherForm = &key;
        });
        if (!meant && line.kind != CIniLine::Kind::Comment)
            meant = GuardedKeyMissing(given[line.section]);
        const AccountKey* around =
            !meant && line.kind == CIniLine::Kind::Word ? GuardedKeyAround(given[line.section], line.line) : nullptr;
        const std::string account = "the account [" + Printable(line.section) + "]";
        if (meant || around) {
            refused.insert(LowerLoginName(line.section));
            const std::string what = meant
                ? std::string("a line that may be ") + meant->name + " of " + account + ", not taken as it"
                : std::string("a line that may begin another account, between two lines of ") + around->name + " of " +
                    account;
            if (named++ < inikeyforms::kMaxNamed)
                errors.push_back({line.line, what + ": the account is not loaded"});
        } else if (otherForm && named++ < inikeyforms::kMaxNamed) {
            notes.push_back({line.line,
                             std::string("ignored, ") + otherForm->name + " of " + account +
                                 " written in another form than \"" + otherForm->name + "=\""});
        }
    }
    return refused;
}

void SaveAccountKeys(CIniFile& ini, const std::string& section, const CUser& user, const CUserDirectory& home)
{
    for (const AccountKey& key : kAccountKeys) {
        if (key.text)
            ini.SetValue(section, key.name, user.*key.text, true);
        else if (key.number)
            ini.SetInt(section, key.name, user.*key.number, true);
        else if (key.homeText)
            ini.SetValue(section, key.name, home.*key.homeText, true);
        else
            ini.SetInt(section, key.name, home.*key.homeNumber, true);
    }
}

void LoadAccountKeys(CIniFile& ini, const std::string& section, CUser& user, CUserDirectory& home)
{
    for (const AccountKey& key : kAccountKeys) {
        if (key.text)
            user.*key.text = ini.GetStringDefault(section, key.name, key.textDefault);
        else if (key.number)
            user.*key.number = ini.GetIntDefault(section, key.name, key.numberDefault);
        else if (key.homeText)
            home.*key.homeText = TrimTrailingSlashes(ini.GetStringDefault(section, key.name, key.textDefault));
        else
            home.*key.homeNumber = ini.GetIntDefault(section, key.name, key.numberDefault);
    }
}

bool HasEveryKey(CIniFile& ini, const std::string& section)
{
    std::string value;
    if (!ini.QueryValue(section, "PwdHash", value) && !ini.QueryValue(section, "EncodedPwd", value))
        return false;
    for (const AccountKey& key : kAccountKeys)
        if (!ini.QueryValue(section, key.name, value))
            return false;
    return true;
}

CUser AccountFromIni(CIniFile& ini, const std::string& s)
{
    CUser user;
    user.m_sName = s;
    user.m_sPasswordHash = ini.GetStringDefault(s, "PwdHash", "");
    std::string camera;
    if (FromHex(ini.GetStringDefault(s, "CameraPwd", ""), camera)) {
        ScrambleText(camera);
        user.m_sPassword = camera;
    }
    // An older file keeps the password only scrambled: it becomes a hash and is not written again.
    std::string legacy;
    if (user.m_sPasswordHash.empty() && ini.QueryValue(s, "EncodedPwd", legacy) && !legacy.empty()) {
        ScrambleText(legacy);
        user.SetPassword(legacy);
    }
    CUserDirectory dir;
    dir.m_bIsHome = 1;
    LoadAccountKeys(ini, s, user, dir);
    user.m_directories.push_back(dir);
    return user;
}

bool Allows(const CUserDirectory& dir, UserRight right)
{
    switch (right) {
    case UserRight::Download: return dir.m_bAllowDownload != 0;
    case UserRight::Upload: return dir.m_bAllowUpload != 0;
    case UserRight::Rename: return dir.m_bAllowRename != 0;
    case UserRight::Delete: return dir.m_bAllowDelete != 0;
    case UserRight::CreateDir: return dir.m_bAllowCreateDir != 0;
    case UserRight::List: return true;
    }
    return false;
}

std::string ListingLine(bool isFolder, unsigned long long size, long long modified, long long now,
                        const std::string& name)
{
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%14llu", size);
    return std::string(isFolder ? "drwx------" : "-rwx------") + " 1 user group " + sizeText +
           FormatListingDate(modified, now) + name + "\r\n";
}

}  // namespace

std::string FormatListingDate(long long modifiedSeconds, long long nowSeconds)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(modifiedSeconds);
    std::tm local {};
    localtime_r(&t, &local);
    char text[64];
    if (nowSeconds - modifiedSeconds > kYearShownAfterSeconds)
        std::snprintf(text, sizeof text, " %s %02d %04d ", kMonths[local.tm_mon], local.tm_mday, local.tm_year + 1900);
    else
        std::snprintf(text, sizeof text, " %s %02d %02d:%02d ", kMonths[local.tm_mon], local.tm_mday, local.tm_hour,
                      local.tm_min);
    return text;
}

std::string CUserManager::NormalizeVirtual(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string out;
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out.push_back(c);
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

// ---- accounts ----

bool CUserManager::FindUser(const std::string& name, CUser& account) const
{
    if (!m_sServiceLoginName.empty() && LowerLoginName(name) == m_sServiceLoginName) {
        account = m_serviceUser;
        return true;
    }
    for (const auto& user : m_users) {
        if (EqualNoCase(user.m_sName, name)) {
            account = user;
            return true;
        }
    }
    return false;
}

bool CUserManager::CheckLogin(const std::string& name, const std::string& password, CUser* account)
{
    CUser user;
    {
        std::shared_lock lock(m_lock);
        auto it = std::find_if(m_users.begin(), m_users.end(),
                               [&](const CUser& u) { return EqualNoCase(u.m_sName, name); });
        if (it == m_users.end())
            return false;
        user = *it;
    }
    // The slow hash runs outside the lock so that one login does not hold up every other session, and
    // only when this password has not already passed it against the account's current hash.
    const std::string key = LowerLoginName(user.m_sName);
    if (user.m_sPasswordHash.empty() || !m_loginCache.Matches(key, password, user.m_sPasswordHash)) {
        if (!user.CheckPassword(password))
            return false;
        m_loginCache.Remember(key, password, user.m_sPasswordHash);
    }
    if (account)
        *account = user;
    return true;
}

bool CUserManager::GetUser(const std::string& name, CUser& account)
{
    std::shared_lock lock(m_lock);
    return FindUser(name, account);
}

void CUserManager::GetUserList(std::vector<CUser>& list)
{
    std::shared_lock lock(m_lock);
    list = m_users;
}

bool CUserManager::SetUserList(const std::vector<CUser>& list)
{
    std::lock_guard lock(m_lock);
    m_users = list;
    m_nGeneration.fetch_add(1, std::memory_order_release);
    m_loginCache.Clear();
    return SaveLocked(SaveWhen::Deliberate);
}

void CUserManager::AddOrReplaceUser(const CUser& account)
{
    std::lock_guard lock(m_lock);
    auto it = std::find_if(m_users.begin(), m_users.end(),
                           [&](const CUser& u) { return EqualNoCase(u.m_sName, account.m_sName); });
    if (it != m_users.end())
        *it = account;
    else
        m_users.push_back(account);
    m_nGeneration.fetch_add(1, std::memory_order_release);
    m_loginCache.Forget(LowerLoginName(account.m_sName));
    SaveLocked();
}

void CUserManager::SetServiceCredentials(const CServiceCredentials& credentials)
{
    std::lock_guard lock(m_lock);
    m_service = credentials;
    m_serviceLoginCache.Clear();
    m_notServiceNames.clear();
    m_sKnownServiceName.clear();
}

bool CUserManager::IsServiceName(const std::string& name)
{
    constexpr std::size_t kMaxRememberedNames = 256;
    const std::string lowerName = LowerLoginName(name);
    std::string userHash;
    {
        std::lock_guard lock(m_lock);
        if (!m_service.enabled || m_notServiceNames.count(lowerName))
            return false;
        if (!m_sKnownServiceName.empty() && lowerName == m_sKnownServiceName)
            return true;
        userHash = m_service.userHash;
    }
    const bool match = passwordhash::Verify(lowerName, userHash);
    std::lock_guard lock(m_lock);
    if (match) {
        m_sKnownServiceName = lowerName;
    } else {
        if (m_notServiceNames.size() >= kMaxRememberedNames)
            m_notServiceNames.clear();
        m_notServiceNames.insert(lowerName);
    }
    return match;
}

bool CUserManager::IsServiceLogin(const std::string& name, const std::string& password)
{
    if (!IsServiceName(name))
        return false;
    std::string passwordHash;
    {
        std::lock_guard lock(m_lock);
        passwordHash = m_service.passwordHash;
    }
    const std::string key = LowerLoginName(name);
    const std::string lowerPassword = LowerLoginName(password);
    if (m_serviceLoginCache.Matches(key, lowerPassword, passwordHash))
        return true;
    if (!passwordhash::Verify(lowerPassword, passwordHash))
        return false;
    m_serviceLoginCache.Remember(key, lowerPassword, passwordHash);
    return true;
}

bool CUserManager::IsServiceUser(const std::string& name)
{
    std::shared_lock lock(m_lock);
    return !m_sServiceLoginName.empty() && LowerLoginName(name) == m_sServiceLoginName;
}

void CUserManager::BuildServiceAccount(const std::string& loginName)
{
    std::lock_guard lock(m_lock);
    m_sServiceLoginName = LowerLoginName(loginName);
    m_serviceUser = CUser();
    m_serviceUser.m_sName = loginName;
    m_nGeneration.fetch_add(1, std::memory_order_release);
    for (const auto& user : m_users) {
        if (user.m_directories.empty())
            continue;
        CUserDirectory dir = user.m_directories.front();
        dir.m_sAlias = user.m_sName;
        m_serviceUser.m_directories.push_back(dir);
    }
}

// ---- Users.ini ----

void CUserManager::SetUsersIniPath(const std::string& path)
{
    std::lock_guard lock(m_lock);
    m_sUsersIniPath = path;
}

std::string CUserManager::GetUsersIniPath()
{
    std::shared_lock lock(m_lock);
    return m_sUsersIniPath;
}

bool CUserManager::SaveLocked(SaveWhen when)
{
    if (m_sUsersIniPath.empty())
        return false;
    if (!m_sKeptUsersIni.empty() && m_sUsersIniPath == m_sKeptUsersIni) {
        // The file stays as it is until someone changes the accounts on purpose; then its bytes go
        // beside it first, for whatever the reader could not take or passed over.
        if (when != SaveWhen::Deliberate)
            return false;
        const char* suffix = inidamage::CopySuffix(m_bKeptDamaged);
        if (!CIniFile::CopyFileReplacing(m_sUsersIniPath, m_sUsersIniPath + suffix, kUsersIniMode))
            return false;
        m_sKeptUsersIni.clear();
    }
    CIniFile ini(m_sUsersIniPath);
    for (const auto& user : m_users) {
        const std::string& s = user.m_sName;
        CUserDirectory dir = user.m_directories.empty() ? CUserDirectory() : user.m_directories.front();
        std::string camera = user.m_sPassword;
        ScrambleText(camera);
        ini.SetValue(s, "PwdHash", user.m_sPasswordHash, true);
        ini.SetValue(s, "CameraPwd", ToHex(camera), true);
        SaveAccountKeys(ini, s, user, dir);
    }
    return when == SaveWhen::Changed ? ini.WriteFileIfChanged(kUsersIniMode) : ini.WriteFile(kUsersIniMode);
}

CUserManager::ReadResult CUserManager::ReadAccounts(const std::string& path, std::vector<CUser>& accounts,
                                                    std::vector<CIniFileError>& errors,
                                                    std::vector<CIniFileError>& notes)
{
    CIniFile ini(path);
    if (!ini.ReadFile()) {
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0)
            return ReadResult::Missing;
        errors.push_back({0, ini.GetLastError().empty() ? "Unable to open ini file." : ini.GetLastError()});
        return ReadResult::Damaged;
    }
    errors = ini.GetReadErrors();
    for (auto& ignored : inidamage::IgnoredNotes(ini))
        notes.push_back(std::move(ignored));
    const std::set<std::string> refused = CheckAccountLines(ini, errors, notes);
    inidamage::SortByLine(errors);
    // An account named twice: a section named again goes on there, the later value of a key wins;
    // and of two sections whose names match without case, the later account replaces the earlier
    // one, as adding an account of that name does.
    for (const auto& repeated : ini.GetRepeatedSections())
        notes.push_back(
            {repeated.line, "the account [" + Printable(repeated.text) + "] a second time: its later values count"});
    std::set<std::string> names;
    for (int k = 0; k < ini.GetKeyCount(); ++k) {
        const std::string name = ini.GetKeyName(k);
        if (!names.insert(LowerLoginName(name)).second)
            notes.push_back(
                {ini.GetKeyLine(k), "the account [" + Printable(name) + "] a second time: the later one counts"});
    }
    inidamage::SortByLine(notes);
    const bool damaged = !errors.empty();
    for (int k = 0; k < ini.GetKeyCount(); ++k) {
        const std::string s = ini.GetKeyName(k);
        if (s.empty())
            continue;  // values before any section name no account
        if (ini.IsSectionDamaged(s) || refused.count(LowerLoginName(s)))
            continue;
        // In a damaged file only an account with every key the program writes counts as whole: stray
        // bytes that happen to look like a section must not open an account without a password.
        if (damaged && !HasEveryKey(ini, s))
            continue;
        accounts.push_back(AccountFromIni(ini, s));
    }
    if (damaged)
        return ReadResult::Damaged;
    return notes.empty() ? ReadResult::Sound : ReadResult::Edited;
}

void CUserManager::LeaveUsersIni(ReadResult why)
{
    m_sKeptUsersIni = m_sUsersIniPath;
    m_bKeptDamaged = why == ReadResult::Damaged;
}

bool CUserManager::LoadSave(bool save, const std::string& path, bool keep)
{
    std::lock_guard lock(m_lock);
    if (save) {
        if (path.empty())
            return SaveLocked();
        const std::string previous = m_sUsersIniPath;
        m_sUsersIniPath = path;
        const bool ok = SaveLocked();
        m_sUsersIniPath = previous;
        return ok;
    }
    const std::string source = path.empty() ? m_sUsersIniPath : path;
    std::vector<CUser> accounts;
    m_loadErrors.clear();
    m_loadNotes.clear();
    const ReadResult result = ReadAccounts(source, accounts, m_loadErrors, m_loadNotes);
    if (result == ReadResult::Missing || result == ReadResult::Damaged)
        return false;  // the accounts in force stay, and so does the file
    ApplyReadAccounts(accounts, keep);
    if (source == m_sUsersIniPath) {
        m_sKeptUsersIni.clear();
        if (result == ReadResult::Edited) {
            LeaveUsersIni(result);  // what the person wrote stays until the accounts are changed
            return true;
        }
    }
    // Reading writes the file back complete, with every key of every account, when that differs.
    SaveLocked(SaveWhen::Changed);
    return true;
}

bool CUserManager::LoadAtStart()
{
    std::lock_guard lock(m_lock);
    std::vector<CUser> accounts;
    m_loadErrors.clear();
    m_loadNotes.clear();
    const ReadResult result = ReadAccounts(m_sUsersIniPath, accounts, m_loadErrors, m_loadNotes);
    if (result == ReadResult::Missing)
        return false;
    ApplyReadAccounts(accounts, false);
    if (result == ReadResult::Damaged || result == ReadResult::Edited) {
        LeaveUsersIni(result);
        return result == ReadResult::Edited;
    }
    SaveLocked(SaveWhen::Changed);
    return true;
}

void CUserManager::ApplyReadAccounts(const std::vector<CUser>& accounts, bool keep)
{
    m_loginCache.Clear();
    if (!keep)
        m_users.clear();
    m_nGeneration.fetch_add(1, std::memory_order_release);
    for (const auto& user : accounts) {
        auto it = std::find_if(m_users.begin(), m_users.end(),
                               [&](const CUser& u) { return EqualNoCase(u.m_sName, user.m_sName); });
        if (it != m_users.end())
            *it = user;
        else
            m_users.push_back(user);
    }
}

std::vector<CIniFileError> CUserManager::GetLoadErrors()
{
    std::shared_lock lock(m_lock);
    return m_loadErrors;
}

std::vector<CIniFileError> CUserManager::GetLoadNotes()
{
    std::shared_lock lock(m_lock);
    return m_loadNotes;
}

bool CUserManager::IsUsersIniDamaged()
{
    std::shared_lock lock(m_lock);
    return !m_sKeptUsersIni.empty() && m_bKeptDamaged;
}

bool CUserManager::IsUsersIniLeftAsItIs()
{
    std::shared_lock lock(m_lock);
    return !m_sKeptUsersIni.empty();
}

// ---- virtual paths ----

int CUserManager::Resolve(const std::string& path, const std::string& userName, Resolved& out)
{
    CUser user;
    bool isService = false;
    {
        std::shared_lock lock(m_lock);
        if (!FindUser(userName, user))
            return kPathDenied;
        isService = !m_sServiceLoginName.empty() && LowerLoginName(userName) == m_sServiceLoginName;
    }
    auto parts = platform::splitVirtualPath(path);
    for (const auto& part : parts)
        if (!platform::isPlainName(part))
            return kPathNotFound;

    std::size_t next = 0;
    const CUserDirectory* start = nullptr;
    if (isService) {
        if (parts.empty()) {
            out = Resolved();
            out.isVirtualRoot = true;
            out.isRoot = true;
            out.directory.m_bAllowDownload = 1;  // may be entered and listed, nothing else
            out.directory.m_bAllowUpload = out.directory.m_bAllowCreateDir = 0;
            return kPathOk;
        }
        for (const auto& dir : user.m_directories)
            if (EqualNoCase(dir.m_sAlias, parts[0])) {
                start = &dir;
                break;
            }
        if (!start)
            return kPathNotFound;
        next = 1;
    } else {
        for (const auto& dir : user.m_directories)
            if (dir.m_bIsHome) {
                start = &dir;
                break;
            }
        if (!start)
            return kPathDenied;
    }
    std::string physical = TrimTrailingSlashes(start->m_sPath);
    std::string root = physical;
    if (physical.empty() || physical[0] != '/')
        return kPathDenied;  // never a path built on an empty or relative base
    for (; next < parts.size(); ++next) {
        std::string candidate;
        JoinName(physical, parts[next], candidate);
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) == 0) {
            physical = candidate;
            continue;
        }
        const CUserDirectory* alias = nullptr;
        for (const auto& dir : user.m_directories)
            if (!dir.m_bIsHome && !dir.m_sAlias.empty() && EqualNoCase(dir.m_sAlias, parts[next])) {
                alias = &dir;
                break;
            }
        if (!alias)
            return kPathNotFound;
        physical = TrimTrailingSlashes(alias->m_sPath);
        root = physical;
        if (physical.empty() || physical[0] != '/')
            return kPathDenied;
    }
    if (!platform::isBeneath(root, physical))
        return kPathNotFound;

    // The rights are those of the nearest configured folder that holds the path.
    std::string probe = physical;
    bool fullMatch = true;
    for (;;) {
        for (const auto& dir : user.m_directories) {
            if (TrimTrailingSlashes(dir.m_sPath) == probe) {
                out = Resolved();
                out.directory = dir;
                out.directory.m_sPath = physical;
                out.isRoot = fullMatch;
                if (!fullMatch)
                    out.directory.m_bIsHome = 0;
                out.root = root;
                return kPathOk;
            }
        }
        const auto slash = probe.find_last_of('/');
        if (slash == std::string::npos)
            return kPathDenied;
        probe.resize(slash);
        fullMatch = false;
        if (probe.empty())
            return kPathNotFound;
    }
}

int CUserManager::ResolvePath(const std::string& path, const std::string& userName, CUserDirectory& directory,
                              bool& isRoot)
{
    Resolved resolved;
    const int result = Resolve(path, userName, resolved);
    if (result == kPathOk) {
        directory = resolved.directory;
        isRoot = resolved.isRoot;
    }
    return result;
}

int CUserManager::ChangeDirectory(const std::string& userName, const std::string& currentDir, std::string& target)
{
    target = NormalizeVirtual(target);
    if (target.empty())
        target = "/";
    else if (target[0] != '/')
        target = NormalizeVirtual(currentDir) + "/" + target;
    if (target.size() >= 2 && target.compare(target.size() - 2, 2, "..") == 0) {
        while (!target.empty() && target.back() == '.')
            target.pop_back();
        while (!target.empty() && target.back() == '/')
            target.pop_back();
        const auto slash = target.find_last_of('/');
        target = slash == std::string::npos ? std::string() : target.substr(0, slash);
        if (target.empty())
            target = "/";
    }
    Resolved resolved;
    const int result = Resolve(target, userName, resolved);
    if (result != kPathOk)
        return result;
    // Entering a folder to store into it is part of uploading, so either right lets a client in.
    if (!resolved.directory.m_bAllowDownload && !resolved.directory.m_bAllowUpload)
        return kPathDenied;
    if (!resolved.isVirtualRoot && !FolderExists(resolved.directory.m_sPath))
        return kPathNotFound;
    return kPathOk;
}

int CUserManager::CheckFileAccess(const std::string& userName, const std::string& argument,
                                  const std::string& currentDir, UserRight right, std::string& physicalPath)
{
    const std::string arg = NormalizeVirtual(argument);
    if (arg.empty())
        return kPathNotFound;
    std::string directory, name;
    if (const auto slash = arg.find_last_of('/'); slash != std::string::npos) {
        directory = slash == 0 ? "/" : arg.substr(0, slash);
        name = arg.substr(slash + 1);
    } else {
        directory = currentDir;
        name = arg;
    }
    if (!platform::isPlainName(name))
        return kPathNotFound;
    Resolved resolved;
    const int result = Resolve(directory, userName, resolved);
    if (result != kPathOk)
        return result;
    if (resolved.isVirtualRoot)
        return right == UserRight::Upload ? kPathDenied : kPathNotFound;
    if (!FolderExists(resolved.directory.m_sPath))
        return kPathNotFound;
    std::string physical;
    if (!JoinName(resolved.directory.m_sPath, name, physical))
        return kPathNotFound;
    struct stat st {};
    const bool exists = ::lstat(physical.c_str(), &st) == 0;
    if (exists && !platform::isBeneath(resolved.root, physical))
        return kPathNotFound;
    if (right != UserRight::Upload && (!exists || FolderExists(physical)))
        return kPathNotFound;
    if (right == UserRight::Upload && exists && FolderExists(physical))
        return kPathNotFound;
    if (right != UserRight::List && !Allows(resolved.directory, right))
        return kPathDenied;
    physicalPath = right == UserRight::List ? (directory == "/" ? "/" + name : directory + "/" + name) : physical;
    return kPathOk;
}

int CUserManager::CheckDirectory(const std::string& userName, const std::string& argument,
                                 const std::string& currentDir, UserRight right, std::string& physicalPath)
{
    std::string arg = NormalizeVirtual(argument);
    if (arg.empty())
        return kPathNotFound;
    if (arg[0] != '/')
        arg = NormalizeVirtual(currentDir) + "/" + arg;
    const auto slash = arg.find_last_of('/');
    std::string parent = slash == 0 ? "/" : arg.substr(0, slash);
    std::string name = arg.substr(slash + 1);

    Resolved resolved;
    int result = Resolve(parent, userName, resolved);
    // Making a folder may make missing parents too: find the deepest ancestor that exists.
    while (result == kPathNotFound && right == UserRight::CreateDir) {
        if (parent == "/")
            return kPathNotFound;
        const auto cut = parent.find_last_of('/');
        name = parent.substr(cut + 1) + "/" + name;
        parent = cut == 0 ? "/" : parent.substr(0, cut);
        result = Resolve(parent, userName, resolved);
    }
    if (result != kPathOk)
        return result;
    if (resolved.isVirtualRoot)
        return kPathDenied;  // the aliases at the service root are not folders of their own
    if ((right == UserRight::Delete || right == UserRight::Rename || right == UserRight::CreateDir) &&
        !Allows(resolved.directory, right))
        return kPathDenied;
    std::string physical = resolved.directory.m_sPath;
    for (const auto& segment : platform::splitVirtualPath(name)) {
        std::string joined;
        if (!JoinName(physical, segment, joined))
            return kPathNotFound;
        physical = joined;
    }
    if (name.empty() || !platform::isBeneath(resolved.root, physical))
        return kPathNotFound;
    physicalPath = physical;
    struct stat st {};
    return ::lstat(physical.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kPathOk : kPathNotFound;
}

int CUserManager::BuildListing(const std::string& userName, const std::string& path, std::string& text)
{
    CUser user;
    if (!GetUser(userName, user))
        return kPathDenied;
    const long long now = static_cast<long long>(std::time(nullptr));
    const bool atRoot = platform::splitVirtualPath(NormalizeVirtual(path)).empty();
    text.clear();
    Resolved resolved;
    const int result = Resolve(path, userName, resolved);
    if (result != kPathOk)
        return result;
    if (!resolved.isVirtualRoot) {
        const std::string& physical = resolved.directory.m_sPath;
        auto addEntry = [&](const std::string& full, const std::string& name) {
            struct stat st {};
            if (::lstat(full.c_str(), &st) != 0)
                return;
            if (S_ISLNK(st.st_mode) && (!platform::isBeneath(resolved.root, full) || ::stat(full.c_str(), &st) != 0))
                return;  // a link that leads out of the account shows nothing of its target
            text += ListingLine(S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size), st.st_mtime, now,
                                name);
        };
        if (FolderExists(physical)) {
            DIR* dir = ::opendir(physical.c_str());
            if (!dir)
                return kPathNotFound;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    addEntry(physical + "/" + name, name);
            }
            ::closedir(dir);
        } else {
            addEntry(physical, GetFileNameWithExt(physical));
        }
    }
    if (atRoot) {
        for (const auto& dir : user.m_directories) {
            struct stat st {};
            if (dir.m_sAlias.empty() || dir.m_sPath.empty() || ::stat(dir.m_sPath.c_str(), &st) != 0)
                continue;
            text += std::string("drwx------") + " 1 user group " + std::string(13, ' ') + "0" + FormatListingDate(st.st_mtime, now) +
                    dir.m_sAlias + "\r\n";
        }
    }
    return kPathOk;
}

int CUserManager::CheckRenameTarget(const std::string& userName, const std::string& argument,
                                    const std::string& currentDir, bool isFile, std::string& physicalPath)
{
    std::string arg = NormalizeVirtual(argument);
    if (arg.empty())
        return kPathNotFound;
    // Files name a relative target from the current folder, folders from the current folder too.
    std::string parent, name;
    const auto slash = arg.find_last_of('/');
    if (slash == std::string::npos) {
        parent = currentDir;
        name = arg;
    } else {
        parent = slash == 0 ? "/" : arg.substr(0, slash);
        name = arg.substr(slash + 1);
        if (!isFile && arg[0] != '/')
            parent = NormalizeVirtual(currentDir) + "/" + parent;
    }
    Resolved resolved;
    const int result = Resolve(parent, userName, resolved);
    if (result != kPathOk)
        return result;
    if (resolved.isVirtualRoot)
        return kPathDenied;
    std::string physical;
    if (!FolderExists(resolved.directory.m_sPath) ||
        !JoinName(resolved.directory.m_sPath, name, physical) ||
        !platform::isBeneath(resolved.root, resolved.directory.m_sPath))
        return kPathNotFound;
    if (!Allows(resolved.directory, UserRight::Rename))
        return kPathDenied;
    struct stat st {};
    if (::lstat(physical.c_str(), &st) == 0)
        return kRenameTargetExists;
    physicalPath = physical;
    return kPathOk;
}
