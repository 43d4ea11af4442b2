// pd_window: 25 cameras upload an image and its XML reading again and again, first to PictureDrop's
// window (offscreen, in this process) and then to the headless picturedrop-server, for the same time
// each. Prints the files per second of both and their ratio, the window's record backlog every 100 ms
// and the lateness of a 10 ms timer on the window's thread.
//   pd_window [--seconds N] [--mode image|tunnel] [--rounds N] [--stalls]
// Each round runs both, the window first in odd rounds and the headless server first in even ones,
// with a sync and the writeback of the previous run awaited before each run; the ratio is printed per
// round and as the median of the rounds (default 2).
// In the image mode camera 0 uploads a real JPEG with its diagnostic XML and the Image View shows
// that account live: it also prints the drawings finished per image received for the account. In the
// tunnel mode cameras 0 to 5 upload real pictures and the Tunnel View shows them live in "3 x 2": it
// prints the cell drawings done per image received for those accounts.
// Both runs time only the uploads: every camera first logs in (the first logins wait for the slow
// password check, a few at a time), and the clock starts when the last one is in. A camera that is
// not logged in within kLoginWait counts as a failure and uploads nothing.
// --stalls samples the window thread's stack whenever the timer is over 20 ms late and prints, after
// each window run, the functions and stacks the late time went to (see StallSampler.h).
// The uploads go to a scratch folder that is removed however the bench ends, by a signal too (see
// ScratchGroup.h).

#include "bench/common/Writeback.h"
#include "bench/ftp_load/FtpCameraClient.h"
#include "bench/pd_window/ScratchGroup.h"
#include "bench/pd_window/StallSampler.h"
#include "imagetransfer/app/ApplicationDlg.h"
#include "imagetransfer/app/FTPServerApp.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "platform/testing/TestPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kCameras = 25;
constexpr int kTunnelCameras = 6;  // the cells of "3 x 2"

enum class Mode { kPlain, kImage, kTunnel };
constexpr int kImageBytes = 200 * 1024;
constexpr int kXmlBytes = 4 * 1024;
constexpr auto kStepTimeout = std::chrono::milliseconds(20000);
// Greeting, USER and PASS are three steps: a camera that has not logged in by then never will.
constexpr auto kLoginWait = 3 * kStepTimeout;

// A camera's picture for the image mode: 1280 x 1024 grey with a code, and the XML that outlines it.
std::string CameraJpeg()
{
    QImage image(1280, 1024, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = static_cast<uchar>((x / 5 + y / 7 + ((x ^ y) & 15)) & 0xFF);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes.toStdString();
}

const char* const kCameraXml = "<camera name=\"cam0\" device=\"MPT17x\"><image><trayindex>1</trayindex>"
                               "<CodeDMx>400 300 700 300 700 600 400 600</CodeDMx></image></camera>";

struct Load {
    int realCameras = 0;      // cameras 0 .. realCameras - 1 upload a real picture and XML
    std::string realJpeg;     // made once, before the cameras start
    std::atomic<long> images0 {0};
    std::atomic<long> realImages {0};
    std::atomic<long> files {0};
    std::atomic<long> failures {0};
    std::atomic<bool> stop {false};
    std::vector<std::thread> cameras;
    // The login barrier: cameras log in, then wait for Go().
    std::mutex mutex;
    std::condition_variable cond;
    int loggedIn = 0;
    int loginFailures = 0;
    std::vector<bool> in = std::vector<bool>(kCameras, false);
    bool go = false;

    // Starts the cameras; each connects and logs in, then waits for Go().
    void Start(int port)
    {
        if (realCameras > 0 && realJpeg.empty())
            realJpeg = CameraJpeg();
        for (int c = 0; c < kCameras; ++c)
            cameras.emplace_back([this, port, c] { Camera(port, c); });
    }
    // True when every camera has logged in or failed to.
    bool LoginsSettled()
    {
        std::lock_guard lock(mutex);
        return loggedIn + loginFailures == kCameras;
    }
    void WaitForLogins()
    {
        std::unique_lock lock(mutex);
        cond.wait_for(lock, kLoginWait, [this] { return loggedIn + loginFailures == kCameras; });
    }
    // Lets the logged-in cameras upload; a camera still logging in is late and counts as a failure.
    // Returns who is in, final from here on.
    std::string Go()
    {
        std::lock_guard lock(mutex);
        go = true;
        cond.notify_all();
        std::string missing;
        for (int c = 0; c < kCameras; ++c)
            if (!in[static_cast<std::size_t>(c)])
                missing += " cam" + std::to_string(c);
        return std::to_string(loggedIn) + " of " + std::to_string(kCameras) + " cameras logged in" +
               (missing.empty() ? "" : ", not logged in (failures):" + missing);
    }
    void Join()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
            cond.notify_all();
        }
        for (auto& t : cameras)
            t.join();
        cameras.clear();
    }
    // Counts the login and waits for Go(); false when the camera must not upload.
    bool PassBarrier(int c, bool loginOk)
    {
        std::unique_lock lock(mutex);
        if (!loginOk || go) {  // failed, or too late for the measured window
            ++loginFailures;
            ++failures;
            cond.notify_all();
            return false;
        }
        ++loggedIn;
        in[static_cast<std::size_t>(c)] = true;
        cond.notify_all();
        cond.wait(lock, [this] { return go || stop.load(); });
        return !stop;
    }
    void Camera(int port, int c)
    {
        const bool real = c < realCameras;
        const std::string image = real ? realJpeg : std::string(kImageBytes, 'i');
        const std::string xml = real ? std::string(kCameraXml) : std::string(kXmlBytes, 'x');
        CFtpCameraClient client(kStepTimeout);
        double ms = 0;
        const bool loginOk = client.Connect(port, ms) && client.Login("cam" + std::to_string(c), "pw", ms);
        if (!PassBarrier(c, loginOk)) {
            client.Quit();
            return;
        }
        for (long n = 0; !stop; ++n) {
            const std::string base = "img_" + std::to_string(n);
            if (!client.Store(base + ".jpg", image, true, ms) || !client.Store(base + ".xml", xml, true, ms)) {
                ++failures;
                return;
            }
            files += 2;
            if (c == 0)
                ++images0;
            if (real)
                ++realImages;
        }
        client.Quit();
    }
};

void SetFolders(const QString& root)
{
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = root + "/" + name;
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ::setenv(name, path.toLocal8Bit().constData(), 1);
    }
    QDir().mkpath(root + "/XDG_CONFIG_HOME/Norv/PictureDrop");
    // Port 0: a free port; the server files into hour folders, the log writes warnings and errors.
    std::ofstream((root + "/XDG_CONFIG_HOME/Norv/PictureDrop/Configuration.ini").toStdString())
        << "[FTP Server Settings]\r\nPort=0\r\nMaxUsers=50\r\n[Camera]\r\nType=1\r\n[Log Settings]\r\nLogLevel=2\r\n";
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The calling thread's time on a CPU and waiting for one, in seconds (the scheduler's own count).
std::pair<double, double> ThreadCpuAndWait()
{
    std::ifstream in("/proc/thread-self/schedstat");
    double onCpuNs = 0, waitNs = 0;
    in >> onCpuNs >> waitNs;
    return {onCpuNs / 1e9, waitNs / 1e9};
}

double RunWindow(const QString& root, int seconds, Mode mode, bool stalls)
{
    SetFolders(root);
    CFTPServerApp app;
    app.Settings().m_sBindAddress = "127.0.0.1";
    app.Settings().Write();
    app.StartServices();
    double filesPerSecond = 0;
    {
        CApplicationDlg dialog(app, {});
        if (!dialog.Initialize())
            return 0;
        for (int c = 0; c < kCameras; ++c) {
            CUser user;
            user.m_sName = "cam" + std::to_string(c);
            user.SetPassword("pw");
            CUserDirectory dir;
            dir.m_sPath = (root + "/ftp/cam" + QString::number(c)).toStdString();
            QDir().mkpath(QString::fromStdString(dir.m_sPath));
            dir.m_bIsHome = dir.m_bAllowUpload = dir.m_bAllowCreateDir = 1;
            user.m_directories.push_back(dir);
            app.Server().GetUserManager().AddOrReplaceUser(user);
        }
        dialog.OnCommand(1061);  // the accounts changed: the histories know them
        CImageViewPage* view = dialog.ImageViewPage();
        CTunnelViewPage* tunnel = dialog.TunnelViewPage();
        const bool imageMode = mode == Mode::kImage;
        if (mode == Mode::kTunnel) {
            dialog.resize(1200, 900);
            dialog.show();
            dialog.OnCommand(40165);
            for (int c = 0; c < kTunnelCameras && c < tunnel->CellCount(); ++c) {
                tunnel->SetClickedCell(c);
                tunnel->AddUserToCell("cam" + std::to_string(c));
            }
        }
        if (imageMode) {
            dialog.resize(1000, 800);
            dialog.show();
            dialog.OnCommand(40163);
            auto* users = view->findChild<QComboBox*>("ctl1103");
            const int cam0 = users->findText("cam0");
            users->setCurrentIndex(cam0);
            emit users->activated(cam0);
        }
        // The window keeps serving while the cameras log in; the measured window starts after.
        double loginSeconds = 0;
        Load load;
        load.realCameras = imageMode ? 1 : mode == Mode::kTunnel ? kTunnelCameras : 0;
        load.Start(app.Server().GetListeningPort());
        {
            QElapsedTimer loginClock;
            loginClock.start();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (load.LoginsSettled() || loginClock.elapsed() > kLoginWait.count())
                    QCoreApplication::exit(0);
            });
            poll.start(20);
            QCoreApplication::exec();
            loginSeconds = static_cast<double>(loginClock.elapsed()) / 1000.0;
        }
        const int drawnBefore = view->DrawsFinished();
        const long cellsBefore = tunnel->DrawingsDone();

        std::vector<double> lateness;
        // A beat is due every 10 ms: 30 ms without one is 20 ms late.
        std::unique_ptr<CStallSampler> sampler =
            stalls ? std::make_unique<CStallSampler>(std::chrono::milliseconds(30)) : nullptr;
        QElapsedTimer clock;
        clock.start();
        qint64 expected = 10;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            lateness.push_back(static_cast<double>(std::max<qint64>(0, clock.elapsed() - expected)));
            expected = clock.elapsed() + 10;
            if (sampler)
                sampler->Beat();
        });
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(10);
        QTimer backlogClock;
        std::string backlog;
        QObject::connect(&backlogClock, &QTimer::timeout, [&] {
            backlog += " " + std::to_string(dialog.Backlog() + dialog.Queue().PendingCount());
        });
        backlogClock.start(100);

        QTimer::singleShot(seconds * 1000, [&] { QCoreApplication::exit(0); });
        const qint64 loadStart = clock.elapsed();
        const auto [cpuBefore, waitBefore] = ThreadCpuAndWait();
        const std::string logins = load.Go();
        std::printf("window:   logins in %.1f s: %s\n", loginSeconds, logins.c_str());
        QCoreApplication::exec();
        load.Join();
        tick.stop();
        const auto [cpuAfter, waitAfter] = ThreadCpuAndWait();
        if (sampler)
            sampler->Stop();
        const double elapsed = static_cast<double>(clock.elapsed() - loadStart) / 1000.0;
        filesPerSecond = static_cast<double>(load.files) / elapsed;
        backlog += " |";  // the load has ended: the second after it
        QTimer::singleShot(1000, [&] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        const std::size_t left = dialog.Backlog() + dialog.Queue().PendingCount();
        std::printf("window:   %ld files in %.1f s = %.1f files/s, %ld failures\n", load.files.load(), elapsed,
                    filesPerSecond, load.failures.load());
        std::printf("window backlog every 100 ms (records):%s\n", backlog.c_str());
        std::printf("window backlog 1 s after the load: %zu records (target 0)\n", left);
        std::printf("window 10 ms timer lateness: p50 %.1f ms, p99 %.1f ms, max %.1f ms (target p99 <= 50 ms)\n",
                    Percentile(lateness, 0.5), Percentile(lateness, 0.99), Percentile(lateness, 1.0));
        std::printf("window thread: %.1f s on a CPU, %.1f s runnable but waiting for one\n", cpuAfter - cpuBefore,
                    waitAfter - waitBefore);
        if (imageMode)
            std::printf("image view: %d drawings finished for %ld images of cam0 = %.2f per image\n",
                        view->DrawsFinished() - drawnBefore, load.images0.load(),
                        load.images0 > 0 ? (view->DrawsFinished() - drawnBefore) / static_cast<double>(load.images0) : 0.0);
        if (mode == Mode::kTunnel) {
            const long cells = tunnel->DrawingsDone() - cellsBefore;
            std::printf("tunnel view: %ld cell drawings for %ld images of cam0..cam%d = %.2f per image\n", cells,
                        load.realImages.load(), kTunnelCameras - 1,
                        load.realImages > 0 ? static_cast<double>(cells) / static_cast<double>(load.realImages) : 0.0);
        }
        if (sampler) {
            const std::string report = sampler->Report(40, 6);
            std::printf("%s", report.c_str());
        }
        dialog.CloseProgram(true);
    }
    app.StopServices();
    return filesPerSecond;
}

double RunHeadless(const QString& root, int seconds)
{
    SetFolders(root);
    QStringList args {"-port:0", "-bind:127.0.0.1", "-maxusers:50"};
    for (int c = 0; c < kCameras; ++c) {
        const QString home = root + "/ftp/cam" + QString::number(c);
        QDir().mkpath(home);
        args << QStringLiteral("-user:cam%1:pw:%2:uc").arg(c).arg(home);
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(PICTUREDROP_SERVER_BIN, args);
    int port = 0;
    QByteArray output;
    while (port == 0 && server.waitForReadyRead(20000)) {
        output += server.readAll();
        const auto at = output.indexOf("listening on 127.0.0.1:");
        const auto end = output.indexOf('\n', at);
        if (at >= 0 && end > at)
            port = output.mid(at + 23, end - at - 23).trimmed().toInt();
    }
    if (port == 0) {
        std::printf("headless: did not start: %s\n", output.constData());
        return 0;
    }
    Load load;
    QElapsedTimer loginClock;
    loginClock.start();
    load.Start(port);
    load.WaitForLogins();
    const double loginSeconds = static_cast<double>(loginClock.elapsed()) / 1000.0;
    QElapsedTimer clock;
    clock.start();
    std::printf("headless: logins in %.1f s: %s\n", loginSeconds, load.Go().c_str());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    load.Join();
    const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
    const double filesPerSecond = static_cast<double>(load.files) / elapsed;
    server.terminate();
    server.waitForFinished(20000);
    std::printf("headless: %ld files in %.1f s = %.1f files/s, %ld failures\n", load.files.load(), elapsed, filesPerSecond,
                load.failures.load());
    return filesPerSecond;
}


// The bench proper, in the child of RunInScratchGroup: the runs' folders go below `scratch`.
int Bench(int& argc, char** argv, const QString& scratch, int seconds, int rounds, Mode mode, bool stalls)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const QDir dir(scratch);
    std::printf("pd_window: %d cameras, %d s each against the window and the headless server%s\n", kCameras, seconds,
                mode == Mode::kImage    ? ", the Image View live on cam0"
                : mode == Mode::kTunnel ? ", the Tunnel View live on cam0..cam5 in 3 x 2"
                                        : "");
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const QString tag = QString::number(round);
        double window = 0, headless = 0;
        // The run that goes second must not pay for the first one's writeback, nor always go second.
        const bool windowFirst = round % 2 == 0;
        for (int run = 0; run < 2; ++run) {
            WaitForWriteback();
            const QString root = dir.filePath(((run == 0) == windowFirst ? "window" : "headless") + tag);
            if ((run == 0) == windowFirst)
                window = RunWindow(root, seconds, mode, stalls);
            else
                headless = RunHeadless(root, seconds);
            // A quiet machine stores several GB a run: keeping them all until the end filled the disk
            // in the second round, and every camera failed.
            QDir(root).removeRecursively();
        }
        ratios.push_back(headless > 0 ? window / headless : 0.0);
        std::printf("round %d (%s first): ratio window / headless %.2f\n", round + 1, windowFirst ? "window" : "headless",
                    ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio window / headless: %.2f, median of %d round(s) (target >= %s)\n", ratios[ratios.size() / 2],
                rounds, mode == Mode::kTunnel ? "0.85" : "0.9");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    int rounds = 2;
    Mode mode = Mode::kPlain;
    bool stalls = false;
    for (int i = 1; i < argc; ++i)
        stalls = stalls || std::string(argv[i]) == "--stalls";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--mode")
            mode = std::string(argv[i + 1]) == "image" ? Mode::kImage
                   : std::string(argv[i + 1]) == "tunnel" ? Mode::kTunnel
                                                          : Mode::kPlain;
    }
    return bench::RunInScratchGroup("pd_window", [&](const std::string& folder) {
        return Bench(argc, argv, QString::fromStdString(folder), seconds, rounds, mode, stalls);
    });
}
