// bench_detect: a serial detection through the whole list, through the port server on a pty,
// against a device that answers only at the last setting. In the same run a plain pyserial loop
// makes the same tries with the same time-outs on a fresh pty. Prints the ratio of our time to
// that reference and to the floor the prescribed time-outs set.
//
//   bench_detect [--quick] [--standard MS]
//
// --quick: the device answers at the fifth setting of the list (the test run's check that the
// program works; no verdict). The standard time-out (the second attempt of every try) is 300 ms
// unless given; the product's 2000 ms would only make the run longer, not the comparison fairer.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/tests/DetectTestSupport.h"
#include "kit/GwCore.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "portserver/dbus/tests/PrivateBus.h"
#include "sim/SimDevice.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

constexpr double kTargetRatio = 1.10;
constexpr unsigned kDefaultStandardMs = 300;
constexpr const char* kStatusChildren[] = {"OFFLINE", "NOCONNECT", "CONNECT", "ID_GENERAL_STATE", "ID_REC_SIGN",
                                           "ID_SND_SIGN"};

// The floor the time-outs set: every try before the answering one waits both its attempts out.
double FloorMs(const std::vector<GwString>& tries, unsigned standardMs)
{
    double total = 0;
    for (std::size_t i = 0; i + 1 < tries.size(); ++i)
        total += autodetect::TryTimeoutMs(tries[i]) + standardMs;
    return total + autodetect::TryTimeoutMs(tries.back());  // the answer's read lasts its time-out
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool quick = false;
    unsigned standardMs = kDefaultStandardMs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--standard") == 0 && i + 1 < argc)
            standardMs = static_cast<unsigned>(std::max(50, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr, "usage: %s [--quick] [--standard MS]\n", argv[0]);
            return 2;
        }
    }
    const std::vector<GwString> list = autodetect::ParameterList();
    const GwString answering = quick ? list[4] : list.back();
    std::vector<GwString> tries{"9600,N,8,1", "57600,N,8,1"};
    for (const GwString& p : list) {
        tries.push_back(p);
        if (p == answering)
            break;
    }

    GwCore frame(GwKind::Frame, "AF");
    for (const char* name : kStatusChildren)
        new GwCore(GwKind::Label, name, &frame);
    ErrorHandler::init(&frame, "txts.ngw");
    GwTest::enable(false);
    InitStaticRepo();
    gb_InitMgr->SetTimeoutStandard(standardMs);
    gb_InitMgr->SetSendDFTMPON(false);
    CDevConnection::SetTimeout(standardMs);

    fanlink::test::PrivateBus bus;
    if (!bus.started()) {
        std::printf("bench_detect: no private session bus\n");
        return 1;
    }
    std::string error;
    auto device = StartPtyDevice(answering.str(), {}, 9600, error);
    if (!device) {
        std::printf("bench_detect: %s\n", error.c_str());
        return 1;
    }
    auto* serial = new TrackedSerial(&frame, bus.connection());
    CDevConnectionPtr connection(serial);
    connection->Enable(true);
    device->setClientFormatSource([serial] { return serial->Line(); });
    device->start();
    gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
    gb_StaticRepo->set_value("COMID", GwString(device->ptyPath()), true);
    // No device interface: the run ends at the find, as the reference does (connecting the
    // interface afterwards is no part of the tries being compared).
    CAutoBaudDetect detector(nullptr, serial);
    const auto started = std::chrono::steady_clock::now();
    const int result = detector.Detect();
    const double oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const bool oursFound = result == autodetect::kInitFailed && detector.GetSucPars() == answering;
    device->stop();

    // The reference on a fresh pty, learning the format through a file.
    QTemporaryDir dir;
    const std::string formatFile = dir.filePath("format").toStdString();
    auto reference = StartPtyDevice(answering.str(), {}, 9600, error);
    if (!reference) {
        std::printf("bench_detect: %s\n", error.c_str());
        return 1;
    }
    reference->setClientFormatSource([formatFile] {
        std::ifstream in(formatFile);
        std::string line;
        std::getline(in, line);
        return line;
    });
    reference->start();
    QStringList args{testpaths::Join(DXP_SOURCE_DIR, "/bench/detect/reference_detect.py"),
                     QString::fromStdString(reference->ptyPath()), QString::fromStdString(formatFile),
                     QString::number(standardMs)};
    for (const GwString& t : tries)
        args << t.toQString();
    QProcess python;
    python.start("/usr/bin/python3", args);
    const bool pythonRan = python.waitForFinished(600000) && python.exitCode() == 0;
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    reference->stop();
    if (!pythonRan)
        std::printf("  reference: %s\n", python.readAllStandardError().toStdString().c_str());
    const double referenceMs = pythonRan && out.size() >= 2 ? out[1].toDouble() * 1000.0 : 0;

    const double floorMs = FloorMs(tries, standardMs);
    std::printf("bench_detect: %zu tries (answer at %s), standard time-out %u ms\n", tries.size(), answering.c_str(),
                standardMs);
    std::printf("  ours      %9.1f ms  %s\n", oursMs, oursFound ? "found" : "NOT FOUND");
    std::printf("  pyserial  %9.1f ms  %s\n", referenceMs, pythonRan ? "found" : "FAILED");
    std::printf("  floor     %9.1f ms  (the time-outs alone)\n", floorMs);
    if (pythonRan && referenceMs > 0) {
        const double ratio = oursMs / referenceMs;
        std::printf("  ratio to the reference %.3f", ratio);
        if (!quick)
            std::printf("  (target <= %.2f: %s)", kTargetRatio, ratio <= kTargetRatio ? "met" : "MISSED");
        std::printf("\n");
    }
    std::printf("  ratio to the floor     %.3f; reference to the floor %.3f\n", oursMs / floorMs, referenceMs / floorMs);
    for (const auto& box : GwTest::boxes())
        std::printf("  box: %s\n", box.text.c_str());
    connection.reset();
    DeleteStaticRepo();
    ErrorHandler::reset();
    return oursFound && pythonRan ? 0 : 1;
}
