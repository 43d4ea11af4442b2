/*
 * Searches one account's dated hour folders for diagnostic XML files and turns each into a search
 * hit. SearchFolderTree strips trailing slashes from the home and lists its subfolders with
 * FindSubfolders at depth 3. It keeps those whose path behind the home reads as a dated hour
 * through DatedFolderTime and lies in the optional time range. It passes their matching XML files
 * to EvaluateXml, which parses the file, reads tray index and symbol contents through a
 * CDiagOverlay, and applies the restrictions. CollectTunnelSearchAccounts stands apart: it reads
 * project files to pair each tunnel name with its account.
 */
#include "imagetransfer/viewer/ImageSearch.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/TunnelGeometry.h"
#include "imagetransfer/viewer/TunnelProject.h"

#include <QDateTime>

#include <algorithm>

namespace imagesearch {

namespace {

// The leading decimal digits of text[from, from + count); anything else reads as 0.
int LeadingNumber(const std::string& text, std::size_t from, std::size_t count)
{
    // Digits are read only up to the end of the text, so a short text yields what it has, and the
    // first non-digit stops the reading: "12ab" gives 12, "x5" gives 0.
    int value = 0;
    for (std::size_t i = from; i < std::min(text.size(), from + count); ++i) {
        if (text[i] < '0' || text[i] > '9')
            break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsStopped(const std::atomic<bool>* stop)
{
    // A null flag means the walk is never stopped.
    return stop && stop->load(std::memory_order_relaxed);
}

// The folder's XML files whose names hold the pattern, in name order.
std::vector<std::string> MatchingXmlFiles(const std::string& folder, const std::string& pattern)
{
    // A pattern "AB12" gives the mask "*AB12*.xml", which MatchFileName compares without regard to
    // ASCII case.
    const std::string mask = "*" + pattern + "*.xml";
    std::vector<std::string> files;
    ForEachFolderEntry(folder, [&](const std::string& full, const std::string& name, bool, bool isFile) {
        if (isFile && MatchFileName(mask, name))
            files.push_back(full);
    });
    // All entries share the folder's prefix, so sorting the full paths orders them by name.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool DatedFolderTime(const std::string& rest, std::int64_t& time)
{
    // The fields are read at fixed positions 0, 5, 8 and 11, so any single character may stand
    // between them; a field that doesn't start with a digit reads as 0.
    const int year = LeadingNumber(rest, 0, 4), month = LeadingNumber(rest, 5, 2), day = LeadingNumber(rest, 8, 2),
              hour = LeadingNumber(rest, 11, 2);
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23)
        return false;
    // A day the calendar doesn't have (31 November) still names a folder; it gets no time.
    const QDateTime at(QDate(year, month, day), QTime(hour, 30));
    // The hour is taken at minute 30 of the local time; an impossible calendar day gives time 0
    // but still counts as a dated folder.
    time = at.isValid() ? at.toSecsSinceEpoch() : 0;
    return true;
}

bool EvaluateXml(CSearchHit& hit, const CSearchRequest& request)
{
    diagxml::CXmlFile xml;
    xml.m_sPath = hit.m_sPath;
    // A file that fails to parse, or parses with an error text, is never a hit.
    if (!xml.ReadAndParse() || !xml.GetLastError().empty())
        return false;
    // A file whose name has no timestamp token is not a hit, and the date and time below are cut
    // from this token.
    hit.m_sToken = GetTimestampToken(hit.m_sPath);
    if (hit.m_sToken.empty())
        return false;
    CDiagOverlay overlay;
    overlay.Clear();
    // The overlay points at the local XML only while its tree is read, and the pointer is cleared
    // before the XML goes away.
    overlay.m_pXmlFile = &xml;
    overlay.ReadElementTree(xml.m_document.GetRoot(), nullptr);
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    overlay.CollectSymbols(symbols);
    overlay.m_pXmlFile = nullptr;

    const std::string& t = hit.m_sToken;
    hit.m_sTunnel = request.tunnel;
    hit.m_sDate = t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2);
    hit.m_sTime = t.substr(8, 2) + ":" + t.substr(10, 2) + ":" + t.substr(12, 2);
    hit.m_sTrayIndex = overlay.m_camera.m_data.m_sTrayIndex;
    hit.m_sCodeContent.clear();
    for (const auto& symbol : symbols)
        hit.m_sCodeContent += (hit.m_sCodeContent.empty() ? "" : "; ") + symbol->m_sContent;

    // Without either restriction, every parsed file with a token is a hit.
    if (!request.restrictCode && !request.restrictTray)
        return true;
    // The code test looks for the pattern anywhere in the joined contents, with case kept; the
    // tray test needs the whole tray index to equal the pattern.
    const bool codeHit = request.restrictCode && hit.m_sCodeContent.find(request.pattern) != std::string::npos;
    const bool trayHit = request.restrictTray && hit.m_sTrayIndex == request.pattern;
    return codeHit || trayHit;
}

std::vector<CSearchHit> SearchFolderTree(const CSearchRequest& request,
                                         const std::function<void(const std::string&)>& progress,
                                         const std::atomic<bool>* stop)
{
    std::vector<CSearchHit> hits;
    // An empty folder or pattern finds nothing.
    if (request.folder.empty() || request.pattern.empty())
        return hits;
    std::string home = request.folder;
    // A root of "/" is kept, so that the part behind the home always starts one character past its
    // length: "/data/acct//" becomes "/data/acct".
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    std::vector<std::string> folders;
    FindSubfolders(home, folders, 3);
    for (const std::string& folder : folders) {
        // A remaining count of zero or less ends the walk before the first folder.
        if (IsStopped(stop) || static_cast<int>(hits.size()) >= request.remaining)
            break;
        std::int64_t time = 0;
        // A folder no longer than the home plus its separator has no dated part.
        if (folder.size() <= home.size() + 1 || !DatedFolderTime(folder.substr(home.size() + 1), time))
            continue;
        // Both ends of the range count as inside it.
        if (request.timeRange && (time < request.from || time > request.to))
            continue;
        if (progress)
            progress(folder);
        for (const std::string& file : MatchingXmlFiles(folder, request.pattern)) {
            if (IsStopped(stop) || static_cast<int>(hits.size()) >= request.remaining)
                break;
            // The file search ignores case; the pattern itself must stand in the name as typed.
            if (GetFileTitle(file).find(request.pattern) == std::string::npos)
                continue;
            CSearchHit hit;
            hit.m_sPath = file;
            if (EvaluateXml(hit, request))
                hits.push_back(std::move(hit));
        }
    }
    return hits;
}

std::vector<std::pair<std::string, std::string>> CollectTunnelSearchAccounts(const std::string& projectsFolder,
                                                                             const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> tunnels;
    std::string folder = projectsFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (const std::string& name : names) {
        tunnel::CTunnelProjectData project;
        // Only a project read in full is listed.
        if (project.Read(folder + name + tunnel::kProjectExtension, tunnel::kDefaultCellCount) != tunnel::ReadResult::kRead)
            continue;
        std::string account = project.controller;
        // Without a controller, the first cell's name stands for the account; a project with
        // neither is listed with an empty account.
        if (account.empty() && !project.cells.empty())
            account = project.cells.front().name;
        tunnels.emplace_back(name, account);
    }
    return tunnels;
}

}  // namespace imagesearch
