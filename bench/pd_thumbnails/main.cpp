// pd_thumbnails [--quick]
//   Makes the thumbnails of a folder of 100 generated 5 MP JPEGs at size 200 without diagnosis, as
//   the Preview's loading thread does per file, and times PIL's draft() plus thumbnail() of the same
//   files in the same run. Prints thumbnails per second of both and the ratio ours / PIL's
//   (target: at least 0.8). --quick uses 5 small images: it only proves the harness.

#include "bench/common/PeerOutput.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/Thumbnail.h"
#include "platform/testing/TestPaths.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const int size = 200;
    const fs::path dir = fs::temp_directory_path() / ("pd_thumbnails." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string python = std::string(SYSTEM_PYTHON) + " " + PEER_PY;
    const std::string made = quick ? " 5 640 480" : " 100 2592 1944";
    if (RunPeer(python + " make " + dir.string() + made + " && echo ok").find("ok") == std::string::npos) {
        std::fprintf(stderr, "pd_thumbnails: the images could not be made\n");
        return 1;
    }
    std::vector<std::string> files;
    FindImageFiles(dir.string(), files, 0);

    const auto start = std::chrono::steady_clock::now();
    int made_ok = 0;
    for (const std::string& path : files)
        made_ok += !MakeThumbnail(path, size, nullptr, nullptr).isNull();
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peer = std::atof(RunPeer(python + " time " + dir.string() + " " + std::to_string(size)).c_str());
    const double n = static_cast<double>(files.size());
    const double oursRate = ours > 0 ? n / ours : 0, peerRate = peer > 0 ? n / peer : 0;
    std::printf("%d thumbnails of %d px: ours %.1f /s  PIL %.1f /s  ratio %.2f\n", made_ok, size, oursRate, peerRate,
                peerRate > 0 ? oursRate / peerRate : 0.0);
    fs::remove_all(dir);
    return made_ok == static_cast<int>(files.size()) ? 0 : 1;
}
