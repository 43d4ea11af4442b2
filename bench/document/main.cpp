// bench_document: what the main window adds to the document's work on the demo DXP73x device (the
// simulator on loopback), each against a peer measured in the same run:
//
//   open       File > Open of the program's own script (saved by it first) through the document,
//              every page of the family open, against the script reader alone: a bare repository
//              built from the family's profile and the same file read into it.
//   upload     the document's upload with every page open against the same upload with none open.
//   assistant  Tools > Assistant through the frame (the demo assistant, its script loaded as an
//              unsaved document, every page open) against the demo assistant run alone and its
//              script read by the script reader into a bare repository.
//
//   bench_document [--quick] [--runs N]
//
// Printed per pair: the medians, the ratio of the medians with its range over the runs (run i of
// the one against run i of the other), the longest single step of the window and the goal, and the
// CPU time of the main thread (the assistant's own process is not in the peer's).
// --quick: one run, no verdict (the test run's check that the program works). The exit code says
// whether every step succeeded; the ratios are for the reader.

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CallbackTables.h"
#include "app/DXPMainApplication.h"
#include "app/ProgramStart.h"
#include "bench/common/MainFrame.h"
#include "bench/common/RunOptions.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwCore.h"
#include "kit/GwTest.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "platform/ProcessLauncher.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimLauncher.h"
#include "views/FileRepositoryInterface.h"
#include "views/RepositorySource.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 5;
constexpr const char* kFamily = "DXP73x";
constexpr double kGoalOpen = 1.5;
constexpr double kGoalUpload = 1.2;
constexpr double kGoalAssistant = 2.0;
constexpr double kLongestStepMs = 500.0;  // no single step of the window may take longer
const std::string kDataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
const std::string kAssistant = testpaths::Join(DXP_BINARY_DIR, "/sim/dxpassistant-demo");

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The CPU time of this thread: on a loaded machine it says what the work costs, the clock what the
// user waits.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
    bool ok = true;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    double median() const { return medianOf(ms); }
    double medianCpu() const { return medianOf(cpuMs); }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

void measure(Timing& timing, const std::function<bool()>& step)
{
    const auto start = Clock::now();
    const double cpuStart = threadCpuMs();
    const bool ok = step();
    timing.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    timing.cpuMs.push_back(threadCpuMs() - cpuStart);
    timing.ok = timing.ok && ok;
}

// ---- the peers

// The script reader alone: a bare repository of the family's profile and the file read into it.
bool readIntoBareRepository(const GwString& script)
{
    std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, kFamily));
    const std::unique_ptr<EwRepository> ownedParameters =
        ScanRepoBuilder().build_repo(device->GetDeviceDir() + device->GetFamilyName() + ".prf");
    const std::unique_ptr<EwRepository> ownedOpData(NewOpDtRepo(device->GetFamilyName()));
    // The reader asks this pair for the two repositories: it outlives the reader.
    const RepositoryPair repositories(ownedParameters.get(), ownedOpData.get());
    bool ok = ownedParameters && ownedOpData;
    if (ok) {
        FileRepositoryInterface reader(device.get(), &repositories, nullptr);
        EwExtraCommands extras;
        GwMessageBox* box = nullptr;
        ok = reader.scriptfile_to_repository(&extras, script, box, GwString()) > 0;
        ErrorHandler::msgbox_destroy(box);
    }
    return ok;
}

// The demo assistant alone, waited for as closely as the clock allows, then its script read.
bool assistantAlone(const QTemporaryDir& home)
{
    const std::string output = home.filePath("alone.scl").toStdString();
    const platform::PolledStart start =
        platform::startPolled(kAssistant, {"/OUTPUT", output, "/INI", home.filePath("dxpmain.ini").toStdString()});
    if (!start.started())
        return false;
    int status = -1;
    while (!platform::hasEnded(start.pid, &status))
        QThread::usleep(200);
    return status == 0 && readIntoBareRepository(GwString(output));
}

// ---- the window

// Every page the tree lists, shown once; the number of pages open.
int openEveryPage(CDeviceDoc& doc)
{
    CDlgHandler* root = doc.GetPageRoot();
    GwTreeEntry* device = doc.GetDeviceEntry();
    if (!root || !device)
        return 0;
    std::vector<GwString> names;
    device->walk([&](GwTreeEntry* e) {
        const GwString name = e->user_data().text();
        const CDlgHandler* page = name.isEmpty() ? nullptr : root->FindPageByName(name);
        if (page && page->is_valid() && e->text_colour() != "grey")
            names.push_back(name);
    });
    for (const GwString& name : names)
        root->ShowDialog(name);
    return static_cast<int>(root->ShownPages().size());
}

void closeEveryPage(CDeviceDoc& doc)
{
    if (CDlgHandler* root = doc.GetPageRoot())
        for (const GwString& name : root->ShownPages())
            root->ClosePage(name);
}

struct Pair {
    const char* name;
    const char* against;
    double goal;
    Timing window, peer;
};

void printPair(const Pair& pair, bool judge)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < pair.window.ms.size() && i < pair.peer.ms.size(); ++i)
        if (pair.peer.ms[i] > 0)
            ratios.push_back(pair.window.ms[i] / pair.peer.ms[i]);
    const double ratio = pair.peer.median() > 0 ? pair.window.median() / pair.peer.median() : 0;
    const double low = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    const double high = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    const bool met = ratio <= pair.goal && pair.window.longest() <= kLongestStepMs;
    std::printf("  %-9s window %8.1f ms  %-26s %8.1f ms  ratio %.3f [%.3f..%.3f] (goal <= %.1f)  longest step "
                "%.0f ms%s\n",
                pair.name, pair.window.median(), pair.against, pair.peer.median(), ratio, low, high, pair.goal,
                pair.window.longest(), judge ? (met ? "  met" : "  MISSED") : "");
    std::printf("  %-9s (main thread on CPU: window %.1f ms, peer %.1f ms)\n", "", pair.window.medianCpu(),
                pair.peer.medianCpu());
}


void seedSettings(const QTemporaryDir& home, int port)
{
    gb_InitMgr->SetSettingsFile(GwString(home.filePath("DXPSetup.ini").toStdString()));
    gb_InitMgr->WriteReg("SelectedInterface", "TCPIP");
    gb_InitMgr->WriteReg("IPAddress", "127.0.0.1");
    gb_InitMgr->WriteReg("IPPort", GwString::number(port));
    gb_InitMgr->WriteReg("IPNotFramed", "0");
    gb_InitMgr->WriteReg("AssistantProgram", GwString(kAssistant));
}

}  // namespace

int main(int argc, char** argv)
{
    RunOptions options;
    options.runs = kDefaultRuns;
    if (!ParseRunOptions(argc, argv, options))
        return 2;
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QApplication application(argc, argv);
    GwTest::enable(false);  // the boxes are answered; the clock is the real one

    sim::SimLaunch launch;
    launch.family = kFamily;
    launch.dataDir = kDataDir;
    std::string error;
    auto device = sim::SimLauncher::start(launch, error);
    if (!device) {
        std::fprintf(stderr, "bench_document: %s\n", error.c_str());
        return 2;
    }
    QFile ini(home.filePath("dxpmain.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 2;
    ini.write("ImmediateConnect=NO\nWelcomeScreen=NO\nAskForSave=NO\n");
    ini.close();
    seedSettings(home, device->tcpPort());
    auto frame = StartMainFrame(home.filePath("dxpmain.ini"), kDataDir);
    if (!frame)
        return 2;
    QCoreApplication::processEvents();

    CDeviceDoc& doc = *frame->Document();
    frame->CreateConnection();
    bool ok = doc.ConnectAndUpload();
    const int pages = openEveryPage(doc);
    // The program's own script of the device it has just read.
    const GwString script(home.filePath("demo.scl").toStdString());
    ok = ok && doc.SaveScript(script) == 1;
    if (!ok || pages == 0) {
        std::fprintf(stderr, "bench_document: the demo device was not read or its script not written\n");
        return 1;
    }
    gb_InitMgr->WriteReg("LastShownDialogs", GwString());
    std::printf("bench_document: %s, %d page(s) open, script %lld bytes, %d run(s)\n", kFamily, pages,
                static_cast<long long>(QFile(home.filePath("demo.scl")).size()), options.runs);

    Pair open{"open", "script reader alone", kGoalOpen, {}, {}};
    Pair upload{"upload", "upload with no page open", kGoalUpload, {}, {}};
    Pair assistant{"assistant", "assistant + reader alone", kGoalAssistant, {}, {}};
    GwCore* recent = frame->window()->child("FILE0");
    for (int run = 0; run < options.runs; ++run) {
        openEveryPage(doc);
        measure(open.window, [&] { return recent && doc.ReadFromFile(recent) > 0; });
        measure(open.peer, [&] { return readIntoBareRepository(script); });

        openEveryPage(doc);
        measure(upload.window, [&] { return doc.Upload(); });
        closeEveryPage(doc);
        measure(upload.peer, [&] { return doc.Upload(); });

        openEveryPage(doc);
        measure(assistant.window, [&] {
            doc.StartAssistantFromFrame();
            return doc.GetRepository() && doc.GetRepository()->value("LTW", true) == "1500";
        });
        measure(assistant.peer, [&] { return assistantAlone(home); });
        if (!frame->Document()->GetConnection() || !doc.ConnectAndUpload())
            ok = false;
    }
    std::printf("ratios window/peer (median [min..max] of the runs):\n");
    for (const Pair* pair : {&open, &upload, &assistant}) {
        printPair(*pair, !options.quick);
        ok = ok && pair->window.ok && pair->peer.ok;
    }
    for (const auto& box : GwTest::boxes())
        if (box.bitmap == "mb_stop")  // errors only: every open says it has read the script
            std::fprintf(stderr, "bench_document: box \"%s\"\n", box.text.c_str());
    frame.reset();
    ErrorHandler::reset();
    DeleteStaticRepo();
    GwTest::disable();
    return ok ? 0 : 1;
}
