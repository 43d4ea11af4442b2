/*
 * Matches file names against '*' masks, tells image variants apart by the ending of their path,
 * sets an overlay's scale from the image info of its variant, and finds the image that shares a
 * picture's timestamp. FindImageByTimestamp takes the timestamp token out of the reference file's
 * name and checks that the file's folder ends in a dated hour. It then searches the same hour
 * below the given root, followed by the hour before and the hour after. Each folder is scanned by
 * FindInFolder, which uses MatchFileName and returns the first match in name order.
 */
#include "imagetransfer/viewer/ImageVariants.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/DiagOverlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

char LowerAscii(char c)
{
    // Only ASCII letters fold, and every other byte is compared as it stands.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The dated folder "YYYY/MM/DD/HH/" (either separator), read into its numbers; false when the text
// hasn't that shape.
bool ParseDatedFolder(std::string_view tail, int& year, int& month, int& day, int& hour)
{
    // The text must be exactly "YYYY/MM/DD/HH/", with a separator at positions 4, 7, 10 and 13 and
    // digits everywhere else.
    if (tail.size() != 14)
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13;
        const char c = tail[i];
        if (separator ? (c != '/' && c != '\\') : (c < '0' || c > '9'))
            return false;
    }
    const auto number = [&](std::size_t at, std::size_t n) { return std::atoi(std::string(tail.substr(at, n)).c_str()); };
    year = number(0, 4);
    month = number(5, 2);
    day = number(8, 2);
    hour = number(11, 2);
    return true;
}

std::string NeighbourHour(int year, int month, int day, int hour, int deltaSeconds)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // Starting from minute 30 keeps a shift of one hour inside the neighbouring hour. tm_isdst of
    // -1 lets mktime settle daylight saving, and localtime_r carries a shift past midnight into
    // the next day, month or year.
    local.tm_min = 30;
    local.tm_isdst = -1;
    const std::time_t middle = std::mktime(&local);
    if (middle == static_cast<std::time_t>(-1))
        return {};
    const std::time_t shifted = middle + deltaSeconds;
    std::tm result{};
    if (!localtime_r(&shifted, &result))
        return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d/%02d/", result.tm_year + 1900, result.tm_mon + 1,
                  result.tm_mday, result.tm_hour);
    // The result has the same shape as the folder tail, trailing slash included; an empty string
    // means the time could not be formed.
    return buffer;
}

bool FindInFolder(const std::string& folder, const std::string& pattern, std::string& found)
{
    std::vector<std::pair<std::string, std::string>> matches;
    ForEachFolderEntry(folder, [&](const std::string& full, const std::string& name, bool, bool isFile) {
        if (isFile && MatchFileName(pattern, name))
            matches.emplace_back(name, full);
    });
    if (matches.empty())
        return false;
    // Pairs sort by name first, so the match returned is the first name in order; found is left
    // untouched when nothing matches.
    std::sort(matches.begin(), matches.end());
    found = matches.front().second;
    return true;
}

}  // namespace

bool MatchFileName(std::string_view pattern, std::string_view name)
{
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int GetImageType(const std::string& path)
{
    if (path.empty())
        return kImageTypeUnknown;
    // Types are tried in order and the first suffix ending the path wins, compared with case kept.
    // A path holding "_2.jpg" or "_3.jpg" is never type 1.
    for (int type = 1; type <= 5; ++type) {
        if (!EndsWith(path, kImageTypeSuffixes[type]))
            continue;
        if (type == 1 && (path.find("_2.jpg") != std::string::npos || path.find("_3.jpg") != std::string::npos))
            continue;
        return type;
    }
    return kImageTypeUnknown;
}

int SetOverlayVariantScale(CDiagOverlay& overlay, const std::string& path)
{
    const int type = GetImageType(path);
    const std::string_view variant = kVariantNames[type];
    const auto& infos = overlay.m_camera.m_data.m_imageInfos;
    const CDiagImageInfo* found = nullptr;
    for (const auto& info : infos)
        if (diagxml::EqualsNoCase(info->m_sType, variant)) {
            found = info.get();
            break;
        }
    // For type 1 without an info of its own name, the first image info stands in.
    if (!found && type == 1 && !infos.empty())
        found = infos.front().get();
    if (found) {
        if (found->m_sScale.empty()) {
            overlay.m_fF = 1.0f;
        } else {
            const int n = std::atoi(found->m_sScale.c_str());
            if (n == 0) {
                // A scale that isn't a number would collapse the overlay (and divide by zero).
                overlay.m_fF = 1.0f;
                return 0;
            }
            // A negative scale is a divisor: "-4" gives 0.25, "3" gives 3.
            overlay.m_fF = n < 0 ? 1.0f / std::abs(static_cast<float>(n)) : static_cast<float>(n);
        }
    } else if (type != 4) {
        overlay.m_fF = 1.0f;
    }
    // A return of 0 makes DrawOverlay skip the overlay.
    if (!found && diagxml::EqualsNoCase(overlay.m_camera.m_sDevice, "Mpt105-3"))
        return 0;
    return 1;
}

std::string GetTimestampToken(const std::string& path)
{
    const std::string title = GetFileTitle(path);
    std::size_t start = 0;
    // The condition lets the part after the last '_' be checked too; when end reaches the title's
    // size, start passes it and the loop ends.
    while (start <= title.size()) {
        const std::size_t end = std::min(title.find('_', start), title.size());
        const std::string_view part(title.data() + start, end - start);
        // A part qualifies by its length of 20 and a leading run of digits that isn't all zeros,
        // after optional blanks and one sign; the characters after that run aren't checked.
        if (part.size() == 20) {
            std::size_t i = 0;
            while (i < part.size() && (part[i] == ' ' || part[i] == '\t'))
                ++i;
            if (i < part.size() && (part[i] == '+' || part[i] == '-'))
                ++i;
            bool nonZero = false;
            for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
                nonZero = nonZero || part[i] != '0';
            if (nonZero)
                return std::string(part);
        }
        start = end + 1;
    }
    return {};
}

int FindImageByTimestamp(const std::string& referencePath, const std::string& suffix, const std::string& root,
                         std::string& found)
{
    const std::string token = GetTimestampToken(referencePath);
    if (token.empty())
        return 0;
    const std::string folder = GetFolderPath(referencePath);
    // Fourteen characters are the least a dated hour tail "YYYY/MM/DD/HH/" needs.
    if (folder.size() < 14)
        return 0;
    const std::string tail = folder.substr(folder.size() - 14);
    int year = 0, month = 0, day = 0, hour = 0;
    // Only a dated folder is looked up, so no reference path can lead the search outside the root.
    if (!ParseDatedFolder(tail, year, month, day, hour))
        return 0;
    std::string base = root;
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        base += '/';
    const std::string pattern = "*" + token + "*" + suffix;
    std::string normalised = tail;
    for (char& c : normalised)
        if (c == '\\')
            c = '/';
    std::vector<std::string> tries{normalised};
    // The neighbouring hours are added only for numbers mktime can take, and they are tried after
    // the reference's own hour.
    if (year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23) {
        tries.push_back(NeighbourHour(year, month, day, hour, -3600));
        tries.push_back(NeighbourHour(year, month, day, hour, 3600));
    }
    for (std::string dated : tries) {
        // The folder walk puts its own separator before each name.
        while (!dated.empty() && dated.back() == '/')
            dated.pop_back();
        // An empty entry, from a neighbour hour that could not be formed, is skipped.
        if (!dated.empty() && FindInFolder(base + dated, pattern, found))
            return 1;
    }
    return 0;
}
