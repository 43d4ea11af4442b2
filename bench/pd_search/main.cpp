// Times one tunnel's Find Images walk (the search thread's work for one account) over a tree of
// dated hour folders against the peer `find <home> -mindepth 4 -name '*p*.xml'` followed by Python's
// ElementTree parsing every match, in the same run. The walk takes the pattern into its file listing
// and skips hours outside the range before opening anything, so it opens only matching files inside
// the range; it prints the time ratio (target <= 1.5) and the files each side opened.

#include "bench/common/PeerOutput.h"
#include "imagetransfer/viewer/ImageSearch.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kLanes = 100;          // one name in this many holds the pattern
constexpr const char* kPattern = "L42";
constexpr int kRangeHours = 6;

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// "<home>/YYYY/MM/DD/HH/ctrl_<token>_L<lane>.xml", each a small controller document.
int WriteTree(const std::string& home, const QDate& first, int days, int perHour)
{
    int count = 0;
    for (int day = 0; day < days; ++day) {
        const QDate date = first.addDays(day);
        for (int hour = 0; hour < 24; ++hour) {
            char folder[64];
            std::snprintf(folder, sizeof folder, "/%04d/%02d/%02d/%02d", date.year(), date.month(), date.day(), hour);
            fs::create_directories(home + folder);
            for (int n = 0; n < perHour; ++n, ++count) {
                char name[96];
                std::snprintf(name, sizeof name, "/ctrl_%04d%02d%02d%02d%02d%02d%06d_L%02d.xml", date.year(), date.month(),
                              date.day(), hour, n, n, count % 1000000, count % kLanes);
                std::ofstream(home + folder + name)
                    << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<camera name=\"ctrl\" device=\"Controller\">"
                       "<image objectid=\""
                    << count << "\"><trayindex>" << count % 1000
                    << "</trayindex><parcel pos=\"10 10 500 10 500 400 10 400\"><symbol type=\"DataMatrix\" "
                       "pos=\"50 50 150 50 150 150 50 150\"><result coding=\"ASCII\">DEMO"
                    << count << "</result></symbol></parcel></image></camera>\n";
            }
        }
    }
    return count;
}

struct Run {
    double seconds = 0;
    int opened = 0;
};

Run Ours(const imagesearch::CSearchRequest& request)
{
    const auto start = std::chrono::steady_clock::now();
    // Without restrictions every opened file is a hit: the hits are the files opened.
    const auto hits = imagesearch::SearchFolderTree(request, nullptr, nullptr);
    return {Seconds(std::chrono::steady_clock::now() - start), static_cast<int>(hits.size())};
}

Run Peer(const std::string& home)
{
    const std::string command = "find '" + home + "' -mindepth 4 -name '*" + kPattern + "*.xml' | " SYSTEM_PYTHON
                                " -c 'import sys, xml.etree.ElementTree as ET\n"
                                "n = 0\n"
                                "for line in sys.stdin:\n"
                                "    ET.parse(line.rstrip(\"\\n\")); n += 1\n"
                                "print(n)'";
    const auto start = std::chrono::steady_clock::now();
    const std::string out = RunPeer(command);
    return {Seconds(std::chrono::steady_clock::now() - start), out.empty() ? -1 : std::atoi(out.c_str())};
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 30, perHour = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--days") == 0)
            days = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--per-hour") == 0)
            perHour = std::max(1, std::atoi(argv[i + 1]));
    }
    char pattern[] = "/tmp/pd_search.XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = std::string(made) + "/ctrl";
    const QDate first(2025, 3, 1);
    const int files = WriteTree(home, first, days, perHour);

    imagesearch::CSearchRequest request;
    request.pattern = kPattern;
    request.folder = home;
    request.tunnel = "Bench";
    request.restrictCode = request.restrictTray = false;
    request.remaining = files;
    // The range: six hours of the last day, from 06:00 to 12:00.
    imagesearch::CSearchRequest ranged = request;
    ranged.timeRange = true;
    ranged.from = QDateTime(first.addDays(days - 1), QTime(6, 0)).toSecsSinceEpoch();
    ranged.to = QDateTime(first.addDays(days - 1), QTime(6 + kRangeHours, 0)).toSecsSinceEpoch();

    // Warm the page cache for both sides alike.
    Peer(home);
    const Run peer = Peer(home);
    const Run all = Ours(request);
    const Run range = Ours(ranged);
    std::printf("%d XML files, pattern '%s' in 1 of %d names\n", files, kPattern, kLanes);
    std::printf("peer (find + ElementTree): %.4f s, %d files opened\n", peer.seconds, peer.opened);
    std::printf("walk, whole tree:          %.4f s, %d files opened, ratio %.3f (target <= 1.5)\n", all.seconds,
                all.opened, peer.seconds > 0 ? all.seconds / peer.seconds : 0.0);
    std::printf("walk, %d-hour range:        %.4f s, %d files opened, ratio %.3f\n", kRangeHours, range.seconds,
                range.opened, peer.seconds > 0 ? range.seconds / peer.seconds : 0.0);
    fs::remove_all(made);
    // Both sides must have found the same files, and the range no more than the whole tree.
    return peer.opened == all.opened && all.opened > 0 && range.opened <= all.opened ? 0 : 1;
}
