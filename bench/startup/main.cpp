// bench_startup: how long DXPMain takes from its launch to the demo device identified, against a
// minimal Qt window from its launch to its first paint, both started as processes in the same run
// and alternated. DXPMain starts on the settings of run.sh (immediate connect, no welcome screen)
// beside the demo DXP73x device (the simulator in this process, on loopback); "identified" is the
// arrival of its identity request at the device, and the read begins with the next request.
//
//   bench_startup [--quick] [--trace] [--runs N]
//   bench_startup --minimal-window      (the peer: prints one line at its first paint and ends)
//
// Printed: the medians, the ratio identified/first paint (median [min..max] of run i against run i),
// and the time from the identity request to the upload's first group read (of a group the
// identification does not read); --trace lists the requests of the first run with their arrival times. The exit code says whether every
// run reached the device.

#include "core/InitMgr.h"
#include "kit/GwString.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimLauncher.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 7;
constexpr double kGoal = 3.0;
constexpr const char* kIdentityRequest = "3?AQ";
constexpr const char* kGroupRead = "3?";
// The groups the identification reads (again at the upload's start); the read proper is any other.
const std::string kIdentifyGroups[] = {"3?AQ", "3?AP"};
constexpr auto kDeviceWait = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::microseconds(300);
constexpr double kTraceMs = 2000;  // how long --trace follows the requests after the identity request

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The peer: a plain window that says when it is first painted.
class FirstPaint : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_bDone)
            return;
        m_bDone = true;
        std::printf("painted\n");
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_bDone = false;
};

int minimalWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstPaint window;
    window.resize(400, 300);
    window.show();
    return application.exec();
}

// Launch to first paint of the peer, in milliseconds; negative when it failed.
double runMinimalWindow(const QString& self)
{
    QProcess peer;
    const auto start = Clock::now();
    peer.start(self, {"--minimal-window"});
    if (!peer.waitForReadyRead(30000))
        return -1;
    const double ms = msSince(start);
    peer.waitForFinished(30000);
    return ms;
}

struct Startup {
    double identified = -1;  // launch to the identity request at the device
    double silence = -1;     // the identity request to the next request
};

// The requests that arrive at the device after `before`, with their arrival times.
struct Arrival {
    double ms;
    std::string telegram;
};

Startup runDxpMain(sim::SimServer& device, const QString& program, const QString& ini, bool trace)
{
    Startup result;
    const size_t before = device.receivedTelegrams().size();
    std::vector<Arrival> arrivals;
    QProcess dxpmain;
    dxpmain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    dxpmain.start(program, {"/INI", ini});
    while (Clock::now() - start < kDeviceWait) {
        const std::vector<std::string> seen = device.receivedTelegrams();
        const double now = msSince(start);
        for (size_t i = before + arrivals.size(); i < seen.size(); ++i)
            arrivals.push_back({now, seen[i]});
        // The identity request, then the first group read ("3?" and a group) that follows it.
        const auto identity = std::find_if(arrivals.begin(), arrivals.end(),
                                           [](const Arrival& a) { return a.telegram == kIdentityRequest; });
        const auto read = identity == arrivals.end()
            ? arrivals.end()
            : std::find_if(identity + 1, arrivals.end(), [](const Arrival& a) {
                  return a.telegram.rfind(kGroupRead, 0) == 0 &&
                         std::find(std::begin(kIdentifyGroups), std::end(kIdentifyGroups), a.telegram) ==
                             std::end(kIdentifyGroups);
              });
        if (read != arrivals.end()) {
            result.identified = identity->ms;
            result.silence = read->ms - identity->ms;
            if (!trace || now - identity->ms > kTraceMs)
                break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (trace)
        for (const Arrival& a : arrivals)
            std::printf("    %8.1f ms  %s\n", a.ms, a.telegram.substr(0, 40).c_str());
    dxpmain.terminate();
    if (!dxpmain.waitForFinished(10000))
        dxpmain.kill();
    dxpmain.waitForFinished(5000);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--minimal-window") == 0)
        return minimalWindow(argc, argv);
    int runs = kDefaultRuns;
    bool quick = false;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
            runs = 1;
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--trace] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // DXPMain reads the settings this run writes, in a store of its own.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    sim::SimLaunch launch;
    launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
    std::string error;
    auto device = sim::SimLauncher::start(launch, error);
    if (!device) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        return 2;
    }
    gb_InitMgr->SetSettingsFile(GwString());
    gb_InitMgr->WriteReg("SelectedInterface", "TCPIP");
    gb_InitMgr->WriteReg("IPAddress", "127.0.0.1");
    gb_InitMgr->WriteReg("IPPort", GwString::number(device->tcpPort()));
    gb_InitMgr->WriteReg("IPNotFramed", "0");
    gb_InitMgr->WriteReg("DoNotConnect", "0");
    const QString ini = home.filePath("dxpmain.ini");
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write("ImmediateConnect=YES\nWelcomeScreen=NO\nAskForSave=NO\n");
    file.close();
    qputenv("DXP_DATA_DIR", QByteArray::fromStdString(launch.dataDir));

    const QString program = QString::fromStdString(testpaths::Join(DXP_BINARY_DIR, "/app/dxpmain"));
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> identified, silences, painted, ratios;
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        // Alternated, the peer first in odd runs: neither gets the warmer caches throughout.
        double paint = -1;
        Startup start;
        if (run % 2 == 1)
            paint = runMinimalWindow(self);
        start = runDxpMain(*device, program, ini, trace && run == 0);
        if (run % 2 == 0)
            paint = runMinimalWindow(self);
        if (paint <= 0 || start.identified <= 0) {
            ok = false;
            continue;
        }
        painted.push_back(paint);
        identified.push_back(start.identified);
        silences.push_back(start.silence);
        ratios.push_back(start.identified / paint);
    }
    if (identified.empty()) {
        std::fprintf(stderr, "bench_startup: DXPMain never reached the device\n");
        return 1;
    }
    const double ratio = median(identified) / median(painted);
    std::printf("bench_startup: %zu run(s)\n", identified.size());
    std::printf("  device identified %7.1f ms  minimal window painted %7.1f ms  ratio %.2f [%.2f..%.2f] (goal <= "
                "%.1f)%s\n",
                median(identified), median(painted), ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), kGoal,
                quick ? "" : (ratio <= kGoal ? "  met" : "  MISSED"));
    std::printf("  identity request to the first group read: %.1f ms [%.1f..%.1f]\n", median(silences),
                *std::min_element(silences.begin(), silences.end()), *std::max_element(silences.begin(), silences.end()));
    return ok ? 0 : 1;
}
