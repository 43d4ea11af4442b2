#pragma once
// The Find Images search without a window: the walk through one account's dated hour folders for
// XML files whose names hold a pattern, the test of each file's tray index and code contents, and
// the tunnels with the account whose folders stand for each. The walk runs on the search thread;
// it reads only the folder it is given and checks a stop flag between folders and files.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace imagesearch {

struct CSearchHit {
    std::string m_sPath;         // the XML file
    std::string m_sToken;        // its timestamp token
    std::string m_sDate;         // "YYYY/MM/DD" of the token
    std::string m_sTime;         // "hh:mm:ss" of the token
    std::string m_sTrayIndex;
    std::string m_sCodeContent;  // every symbol's content, joined by "; "
    std::string m_sTunnel;
};

// What one tunnel's walk needs: everything by value, so that the thread shares nothing.
struct CSearchRequest {
    std::string pattern;  // already free of characters that can't stand in file names
    std::string folder;   // the account's home; empty finds nothing
    std::string tunnel;
    bool restrictCode = true;
    bool restrictTray = true;
    bool timeRange = false;
    std::int64_t from = 0, to = 0;  // local time in seconds, used with timeRange
    int remaining = 0;              // at most this many hits
};

// Dated folders outside these years are not ours.
inline constexpr int kMinYear = 1971, kMaxYear = 2999;

// The hour folder's time, taken at minute 30; false when the part behind the home isn't a dated hour.
bool DatedFolderTime(const std::string& rest, std::int64_t& time);
// Reads the XML file and fills the hit; true when it is a hit for the pattern under the restrictions.
bool EvaluateXml(CSearchHit& hit, const CSearchRequest& request);
// The hits below the request's folder, in name order. progress gets each folder searched; a set
// stop flag ends the walk between files.
std::vector<CSearchHit> SearchFolderTree(const CSearchRequest& request,
                                         const std::function<void(const std::string&)>& progress,
                                         const std::atomic<bool>* stop = nullptr);
// For each project name in order: its controller, or its first cell's account. Projects that can't
// be read are passed over.
std::vector<std::pair<std::string, std::string>> CollectTunnelSearchAccounts(const std::string& projectsFolder,
                                                                             const std::vector<std::string>& names);

}  // namespace imagesearch
