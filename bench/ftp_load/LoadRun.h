#pragma once
// One configuration of simulated cameras against one running FTP server: the cameras upload an
// image and its XML per reading for a fixed time; every stored file is then checked against what
// was sent and removed, and what is left over in the storage counts as a partial file.

#include "imagetransfer/server/ftpclient/peers/FtpPeerServer.h"

#include <chrono>
#include <string>
#include <vector>

enum class SessionMode { Persistent, PerReading };

struct CLoadConfig {
    std::string name;
    int cameras = 1;
    SessionMode mode = SessionMode::Persistent;
    bool passive = true;
    // One more camera than the server admits connects once the others are logged in.
    bool refusalProbe = false;
    std::chrono::milliseconds duration {60000};
    // Open loop: each camera starts a reading at this fixed rate whatever the server's speed, so that
    // every server gets the same offered load; 0 = closed loop (the next reading as soon as one is stored).
    double readingsPerSecond = 0;
};

struct CServerTarget {
    FtpPeerKind kind = FtpPeerKind::Vsftpd;
    int port = 0;
    pid_t pid = -1;
    std::string root;         // the storage root as a local folder
    bool hourFolders = false; // files go to YYYY/MM/DD/HH/ below the camera's home instead of into it
    std::string user;
    std::string password;
    // Each camera logs in to an account of its own whose home is the camera's folder; otherwise all
    // log in to one account whose home is the root, and change into their folders.
    bool accountPerCamera = false;
};

// The images (200 KB to 2 MB, JPEG markers around random bytes) and XML files (5 to 20 KB) that
// every server receives alike.
class CFilePool {
public:
    CFilePool();
    const std::string& Image(int camera, long reading) const;
    const std::string& Xml(int camera, long reading) const;

private:
    std::vector<std::string> m_images;
    std::vector<std::string> m_xmls;
};

struct CLatency {
    double p50 = 0, p95 = 0, p99 = 0, max = 0;
    std::size_t samples = 0;
};

struct CLoadResult {
    bool ran = false;
    std::string skipped;
    double seconds = 0;
    long files = 0;
    double bytes = 0;
    CLatency storLatency;
    CLatency greeting;
    CLatency login;
    long errors = 0;
    std::string firstError;
    std::string refusalReply;  // what the camera over the limit was told
    double cpuSeconds = 0;
    long peakRssKb = 0;
    long peakPssKb = 0;
    long lateReadings = 0;  // open loop: readings that began behind their schedule
    long verified = 0;
    long missing = 0;
    long corrupt = 0;
    long leftover = 0;
    long throttled = 0;     // uploads that waited for the checks to catch up
    long checkedEarly = 0;  // checks that had to start inside the timed window
    std::string firstProblem;

    double FilesPerSecond() const { return seconds > 0 ? files / seconds : 0; }
    double MegabytesPerSecond() const { return seconds > 0 ? bytes / 1e6 / seconds : 0; }
    bool CheckPassed() const { return missing == 0 && corrupt == 0 && leftover == 0; }
};

CLoadResult RunLoad(const CLoadConfig& config, const CServerTarget& server, const CFilePool& pool);

// The storage folder of a camera below the root.
std::string CameraFolderName(int camera);
