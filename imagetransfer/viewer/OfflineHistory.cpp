/*
 * Builds an offline history from the folders below a home directory. FindKeys walks those folders
 * and keeps the ones behind the account's segment. It turns each remainder into a key: either a
 * dated folder or a device path ending in GRAY, LIVE or BIN. FindEntries then sorts one key's
 * subfolders into hour entries and kind entries. EntryFolder joins home, key and entry back into a
 * path, and FindImagesNewestFirst lists that folder's images in reverse order.
 */
#include "imagetransfer/viewer/OfflineHistory.h"

#include "imagetransfer/base/FileUtils.h"

#include <algorithm>
#include <cctype>

namespace offline {
namespace {

constexpr int kFolderDepth = 3;  // year, month, day and hour below the home

// Returns false rather than throwing when the text is too short, so callers test here before
// NumberAt's stoi sees the text.
bool IsDigits(const std::string& text, std::size_t from, std::size_t count)
{
    if (text.size() < from + count)
        return false;
    return std::all_of(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(from + count),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

int NumberAt(const std::string& text, std::size_t from, std::size_t count)
{
    return std::stoi(text.substr(from, count));
}

// Only the digit positions are checked, so the separators at 4 and 7 may be any character, and day
// 31 passes for every month.
bool IsDatedRest(const std::string& rest)
{
    if (!IsDigits(rest, 0, 4) || !IsDigits(rest, 5, 2) || !IsDigits(rest, 8, 2))
        return false;
    const int year = NumberAt(rest, 0, 4), month = NumberAt(rest, 5, 2), day = NumberAt(rest, 8, 2);
    return year >= 1001 && year <= 2999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool NameEndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string TrimSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

}  // namespace

// A dated rest gives its first 10 characters, so all hour folders below one day share a key.
// "D/S/IMG/LIVE" (12 characters) drops 5, the separator and the kind, and gives "D/S/IMG".
std::string KeyOfRest(const std::string& rest)
{
    if (IsDatedRest(rest))
        return rest.substr(0, 10);
    // A kind alone ("LIVE") names no image folder: the key would be empty.
    if ((NameEndsWith(rest, "GRAY") || NameEndsWith(rest, "LIVE")) && rest.size() > 5)
        return rest.substr(0, rest.size() - 5);
    if (NameEndsWith(rest, "BIN") && rest.size() > 4)
        return rest.substr(0, rest.size() - 4);
    return {};
}

// The search for the account segment starts at home's last '/', so an account name earlier in home
// itself does not count. Matching uses lowered copies, but rest is cut from the original folder
// and keeps its case.
bool RestBehindAccount(const std::string& home, const std::string& account, const std::string& folder,
                       std::string& rest)
{
    const std::string trimmed = TrimSeparators(home);
    const std::size_t lastSegment = trimmed.find_last_of('/');
    const std::string segment = "/" + ToLower(account) + "/";
    const std::string lowered = ToLower(folder);
    const std::size_t at = lowered.find(segment, lastSegment == std::string::npos ? 0 : lastSegment);
    if (account.empty() || at == std::string::npos)
        return false;
    rest = folder.substr(at + segment.size());
    return true;
}

std::vector<std::string> FindKeys(const std::string& home, const std::string& account, ForeignFolder rule)
{
    std::vector<std::string> folders, keys;
    FindSubfolders(TrimSeparators(home), folders, kFolderDepth);
    for (const std::string& folder : folders) {
        std::string rest;
        // A folder outside the account is skipped under kSkip; under the other rules it ends the
        // walk with the keys found so far.
        if (!RestBehindAccount(home, account, folder, rest)) {
            if (rule == ForeignFolder::kSkip)
                continue;
            break;
        }
        const std::string key = KeyOfRest(rest);
        if (key.empty())
            continue;
        // Keys compare without case only under kEndWalkSortedNoCase. Otherwise they keep the order
        // they were found in, and only that rule sorts them (the sort itself compares with case).
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
            return rule == ForeignFolder::kEndWalkSortedNoCase ? EqualNoCase(k, key) : k == key;
        });
        if (!known)
            keys.push_back(key);
    }
    if (rule == ForeignFolder::kEndWalkSortedNoCase)
        std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> FindEntries(const std::string& home, const std::string& key)
{
    std::vector<std::string> folders, entries;
    FindSubfolders(TrimSeparators(home) + "/" + key, folders, 0);
    for (const std::string& folder : folders) {
        const std::string name = GetFileNameWithExt(folder);
        // A name shorter than 2 gives an empty last2, which IsDigits rejects. A name ending in
        // "11" gives the entry "11", while "24" falls through to the kind tests.
        const std::string last2 = name.size() >= 2 ? name.substr(name.size() - 2) : std::string();
        if (IsDigits(last2, 0, 2) && (last2 == "00" || (NumberAt(last2, 0, 2) >= 1 && NumberAt(last2, 0, 2) <= 23)))
            entries.push_back(last2);
        else if (NameEndsWith(name, "GRAY") || NameEndsWith(name, "LIVE"))
            entries.push_back(name.substr(name.size() - 4));
        else if (NameEndsWith(name, "BIN"))
            entries.push_back("BIN");
    }
    return entries;
}

std::string EntryFolder(const std::string& home, const std::string& key, const std::string& entry)
{
    return TrimSeparators(home) + "/" + key + "/" + entry;
}

std::vector<std::string> FindImagesNewestFirst(const std::string& home, const std::string& key, const std::string& entry)
{
    std::vector<std::string> files;
    FindImageFiles(EntryFolder(home, key, entry), files, 1);
    // Reverses the order in which FindImageFiles returns the files.
    std::reverse(files.begin(), files.end());
    return files;
}

std::string NoHistoryText(const std::string& home)
{
    return "Cannot build history from \"" + home + "\".\n\n"
           "Folder structure has to follow one of these rules:\n"
           "- \"USERNAME/YYYY/MM/DD/HH\"\n"
           "- \"USERNAME/DEVICE/SERIAL/IMG/[BIN|GRAY|LIVE]\"";
}

}  // namespace offline
