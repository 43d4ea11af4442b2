// bench_doc_transfer: what the document adds to a transfer. The larger demo family is uploaded
// and downloaded (mode 1, temporary) by the document (CDeviceDoc::Upload / Download: the bracket,
// the factory defaults, the page re-reads) and by the bare device interface (Initialize in "11",
// then CDevRepoIf::Upload / Download) over the same serial cable to the simulator at 115200 and
// 9600 baud. Printed: each median, document/bare and document/wire time (characters x 10 / baud).
//
//   bench_doc_transfer [--quick] [--runs N]
//
// --quick: one round at 115200 only, no verdict (the test run's check that the program works).
// The exit code says whether every transfer succeeded; the ratios are for the reader.

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CallbackTables.h"
#include "app/DXPMainApplication.h"
#include "app/ProgramStart.h"
#include "bench/common/MainFrame.h"
#include "bench/common/RunOptions.h"
#include "bench/upload/LineEmulator.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "portserver/dbus/tests/PrivateBus.h"
#include "sim/SimDevice.h"
#include "sim/SimServer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using uploadbench::Clock;
using uploadbench::LineEmulator;

namespace {

// The two line speeds; only kFastBaud is run under --quick.
constexpr int kFastBaud = 115200;
constexpr int kSlowBaud = 9600;
constexpr int kDefaultRuns = 3;
// Limits for the document/bare ratio of medians: 9600 baud is held to 1.10 and 115200 to 1.25.
// They are judged only without --quick.
constexpr double kTargetSlow = 1.10;
constexpr double kTargetFast = 1.25;
const std::string kDataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");

// Results of one kind of transfer over all runs. measure appends to ms and chars together, so
// index i of both belongs to run i. ok stays false once any run failed.
struct Timing {
    bool ok = true;
    std::vector<double> ms;
    std::vector<long long> chars;
    // The upper middle of a sorted copy, so the recorded order survives. For example, {3,1,2,4}
    // sorts to {1,2,3,4}, and index 4/2 = 2 gives 3. An empty list gives 0, which printPair treats
    // as no ratio.
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    // Sorted apart from ms, so the median character count may come from a different run than
    // median().
    long long medianChars() const
    {
        std::vector<long long> sorted = chars;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

// The demo family with more parameters, and the device type the document loads for it.
struct Family {
    std::string name;
    std::string deviceType;
};

// Builds a repository from each candidate's .prf file and sums at(s)->size() over every index. The
// strict comparison keeps the earlier candidate on a tie. A build that fails counts 0, which still
// beats the starting -1, so if both fail DXP73x is returned.
Family largerFamily()
{
    const Family candidates[] = {{"DXP73x", "DXP73x"}, {"MPT17x", "MPT175"}};
    Family best = candidates[0];
    int most = -1;
    for (const Family& f : candidates) {
        const std::unique_ptr<EwRepository> repo =
            ScanRepoBuilder().build_repo(GwString(kDataDir + "/DevDescr/" + f.name + "/" + f.name + ".prf"));
        int count = 0;
        for (int s = 0; repo && s < repo->size(); ++s)
            count += repo->at(s)->size();
        if (count > most) {
            most = count;
            best = f;
        }
    }
    return best;
}

// Configures the simulator for the family with its host line fixed at the given baud and 8N1, then
// serves it on a pseudo-terminal. Any failing step returns null, with the reason in error where
// that call supplied one.
std::unique_ptr<sim::SimServer> startDevice(const Family& family, int baud, std::string& error)
{
    sim::SimDeviceConfig config;
    if (!sim::SimDeviceConfig::forFamily(family.name, kDataDir, config, error))
        return nullptr;
    config.host = sim::SimLineSettings{baud, 'N', 8, 1};
    config.hostFixed = true;
    auto device = sim::SimDevice::create(config, error);
    if (!device)
        return nullptr;
    auto server = std::make_unique<sim::SimServer>(std::move(device));
    if (!server->openPty(error) || !server->start())
        return nullptr;
    return server;
}

// takeLog drains the cable's log, so the count covers only what was logged since the previous
// take.
long long charsOn(LineEmulator& cable)
{
    return static_cast<long long>(cable.takeLog().size());
}

// Ten bit times per character, one start, eight data and one stop bit, matching the 8N1 line. For
// example, 960 characters at 9600 baud give 960 × 10 × 1000 / 9600 = 1000 ms.
double wireMs(long long chars, int baud)
{
    return static_cast<double>(chars) * 10.0 * 1000.0 / baud;
}

// One transfer, timed, with the characters it put on the cable.
void measure(Timing& timing, LineEmulator& cable, const std::function<bool()>& transfer)
{
    // Emptying the log first makes the count belong to this transfer alone, not to link set-up or
    // the previous measurement.
    cable.takeLog();
    const auto start = Clock::now();
    const bool ok = transfer();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    timing.ok = timing.ok && ok;
    timing.ms.push_back(elapsed);
    timing.chars.push_back(charsOn(cable));
}

// One baud rate with its four series: document and bare, for upload and for download.
struct Line {
    int baud;
    Timing docUpload, bareUpload, docDownload, bareDownload;
};

// Starts a fresh simulator and cable for this baud and connects the document over it. It then runs
// document and bare transfers back to back in each run, so drift over the runs touches both. A
// set-up failure returns false with the timings still empty, and main then prints zeros for them.
bool runLine(ApplFrameMgr& frame, const Family& family, Line& line, int runs)
{
    std::string error;
    auto server = startDevice(family, line.baud, error);
    LineEmulator cable(line.baud);
    if (!server || !cable.open(server->ptyPath(), error) || !cable.start()) {
        std::fprintf(stderr, "bench_doc_transfer: %s\n", error.c_str());
        return false;
    }
    // The serial interface, the cable's host-side path and the baud are stored before the frame
    // creates its connection.
    gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
    gb_StaticRepo->set_value("COMID", GwString(cable.hostPath()), true);
    gb_StaticRepo->set_value("COMPARBAUDRATE", GwString(std::to_string(line.baud)), true);
    frame.CreateConnection();
    CDeviceDoc& doc = *frame.Document();
    // The document loads family.deviceType, which for MPT17x is MPT175, not the family name.
    if (!doc.ChangeCom() || !doc.SetDeviceType(GwString(family.deviceType))) {
        std::fprintf(stderr, "bench_doc_transfer: the serial link to the simulator did not come up at %d\n", line.baud);
        return false;
    }
    // The bare transfers use the document's own interface and connection, so both travel the same
    // link and the difference is the document's work.
    CDevRepoIf* device = doc.GetInterface();
    CDevConnection* connection = doc.GetConnection();
    for (int run = 0; run < runs; ++run) {
        measure(line.docUpload, cable, [&] { return doc.Upload(); });
        measure(line.bareUpload, cable, [&] {
            return device->Initialize(connection, app::kModeOperation) &&
                   device->Upload(doc.GetRepository(), doc.GetOperatingDataRepository(), doc.GetExtraCommands());
        });
        // Queued before the document's Download, which asks for the download mode. "Temporary"
        // matches the mode 1 given to the bare Download.
        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerTemporary);
        measure(line.docDownload, cable, [&] { return doc.Download(); });
        measure(line.bareDownload, cable, [&] {
            return device->Initialize(connection, app::kModeOperation) &&
                   device->Download(doc.GetRepository(), doc.GetExtraCommands(), 1);
        });
    }
    // Must come before cable.stop() and server->stop(), so the document holds no open pty when its
    // far end goes away.
    frame.CreateConnection();  // lets go of the cable before it goes
    cable.stop();
    server->stop();
    return line.docUpload.ok && line.bareUpload.ok && line.docDownload.ok && line.bareDownload.ok;
}

// The ratio is 0 when the bare median is 0, and document/wire is 0 when the wire time is 0. For
// example, document 120 ms against bare 100 ms gives 1.200, which is " (target met)" against 1.25.
void printPair(const char* what, const Timing& doc, const Timing& bare, int baud, double target, bool judge)
{
    const double ratio = bare.median() > 0 ? doc.median() / bare.median() : 0;
    const double wire = wireMs(doc.medianChars(), baud);
    std::printf("  %-9s document %8.1f ms  bare %8.1f ms  wire %8.1f ms (%lld chars)  document/bare %.3f%s  "
                "document/wire %.3f\n",
                what, doc.median(), bare.median(), wire, doc.medianChars(), ratio,
                judge ? (ratio <= target ? " (target met)" : " (above target)") : "", wire > 0 ? doc.median() / wire : 0);
}


}  // namespace

int main(int argc, char** argv)
{
    RunOptions options;
    options.runs = kDefaultRuns;
    if (!ParseRunOptions(argc, argv, options))
        return 2;
    // Settings, ini files and the temporary home live in this directory, which is removed when
    // home goes out of scope.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // Settings of this run only, and the port server on a bus of its own.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // The bus address is exported before QApplication exists, so the application's session-bus
    // users find this bus rather than the desktop's.
    fanlink::test::PrivateBus bus;
    if (!bus.started()) {
        std::fprintf(stderr, "bench_doc_transfer: no private bus\n");
        return 2;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QApplication application(argc, argv);
    GwTest::enable(false);  // the dialogs and boxes are answered; the clock is the real one

    QFile ini(home.filePath("dxpmain.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 2;
    // Written and closed before StartMainFrame reads this file.
    ini.write("ImmediateConnect=NO\nWelcomeScreen=NO\nAskForSave=NO\n");
    ini.close();
    gb_InitMgr->SetSettingsFile(GwString(home.filePath("DXPSetup.ini").toStdString()));
    auto frame = StartMainFrame(home.filePath("dxpmain.ini"), kDataDir);
    if (!frame)
        return 2;

    // Chosen once; every line speed transfers the same family.
    const Family family = largerFamily();
    std::vector<Line> lines;
    lines.push_back({kFastBaud, {}, {}, {}, {}});
    if (!options.quick)
        lines.push_back({kSlowBaud, {}, {}, {}, {}});
    bool ok = true;
    std::printf("bench_doc_transfer: %s, %d run(s) per line\n", family.name.c_str(), options.runs);
    for (Line& line : lines) {
        // runLine is called before "&& ok", so a failed line does not skip the next one.
        ok = runLine(*frame, family, line, options.runs) && ok;
        const double target = line.baud == kSlowBaud ? kTargetSlow : kTargetFast;
        std::printf("%d baud (target document/bare <= %.2f):\n", line.baud, target);
        printPair("upload", line.docUpload, line.bareUpload, line.baud, target, !options.quick);
        printPair("download", line.docDownload, line.bareDownload, line.baud, target, !options.quick);
    }
    // Message boxes shown during the run go to stderr only; they do not change the exit code.
    for (const auto& box : GwTest::boxes())
        std::fprintf(stderr, "bench_doc_transfer: box \"%s\"\n", box.text.c_str());
    // The frame goes first, while the error handler and static repository it may use still exist.
    frame.reset();
    ErrorHandler::reset();
    DeleteStaticRepo();
    GwTest::disable();
    // 0 when every transfer succeeded and 1 otherwise. Set-up failures already returned 2.
    return ok ? 0 : 1;
}
