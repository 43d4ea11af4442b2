// DXPMain as a process: the guidance of the start script without a display, a run against the
// simulator that ends on SIGTERM with its settings written, and a main window that cannot be built.

#include "AppFixture.h"
#include "platform/testing/MissingPeer.h"
#include "platform/testing/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

using namespace apptest;

namespace {

// Bounds, not waits: each wait ends as soon as the process has started or ended. A sanitizer build
// starts slowly on a loaded machine, and ends slowly too (the leak check walks the heap at exit); at
// a load of 36 on 8 cores the settings tool alone took 7 s for 1 s of CPU.
constexpr int kStartMs = 60000;
constexpr int kTermMs = 60000;

QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    return env;
}

class ProcessTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        DeviceAppTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("config")));
    }

    QProcessEnvironment programEnvironment(bool offscreen) const
    {
        QProcessEnvironment env = cleanEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("DXP_DATA_DIR", testpaths::Join(DXP_SOURCE_DIR, "/data"));
        if (offscreen) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else if (env.contains("ASAN_OPTIONS")) {
            // The X keyboard library reads a counted string with strndup past its end, which the
            // strict string check reports; the library is not ours, the rest of the checks stay.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS").replace("strict_string_checks=1", "strict_string_checks=0"));
        }
        return env;
    }

    void seedSettings(int port)
    {
        QProcess tool;
        tool.setProcessEnvironment(programEnvironment(true));
        tool.start(DXPCORE_SETTINGS_PROGRAM, {"SelectedInterface=TCPIP", "IPAddress=127.0.0.1",
                                              QString("IPPort=%1").arg(port), "IPNotFramed=0", "DoNotConnect=0"});
        ASSERT_TRUE(tool.waitForFinished(kTermMs));
        ASSERT_EQ(tool.exitCode(), 0);
        QFile ini(m_dir.filePath("dxpmain.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("WelcomeScreen=NO\nTimeoutStandard=1000;\n");
    }

    // Starts the program, waits until the device was identified and its parameters read, then
    // stops it with SIGTERM; its exit code, or -1 when it did not end in time.
    // pidFile: where a wrapper (the virtual display's) lets the program write its process id; the
    // signal goes to the program itself, not to the wrapper.
    int runAgainstDevice(const QString& program, const QStringList& arguments, bool offscreen,
                         const QString& pidFile = QString())
    {
        QProcess process;
        process.setProcessEnvironment(programEnvironment(offscreen));
        // Not the test's own output: a program that outlived a killed test must not hold it open.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(m_dir.filePath("dxpmain.err"));
        process.start(program, arguments);
        if (!process.waitForStarted(kTermMs))
            return -2;
        const std::size_t groups = 10;
        QDeadlineTimer deadline(kStartMs);
        while (!deadline.hasExpired() && !(seen("3?AQ") >= 1 && telegrams().size() >= groups) &&
               process.state() == QProcess::Running)
            m_server->waitForTelegrams(telegrams().size() + 1, std::chrono::milliseconds(200));
        // The reads have been asked; let the last replies arrive before the program is stopped.
        m_server->waitForTelegrams(telegrams().size() + 1000, std::chrono::milliseconds(500));
        EXPECT_GE(seen("3?AQ"), 1);
        EXPECT_GE(telegrams().size(), groups);
        pid_t target = static_cast<pid_t>(process.processId());
        if (!pidFile.isEmpty()) {
            QFile pid(pidFile);
            target = pid.open(QIODevice::ReadOnly) ? static_cast<pid_t>(pid.readAll().trimmed().toInt()) : 0;
            EXPECT_GT(target, 0);
        }
        if (target > 0)
            ::kill(target, SIGTERM);
        if (!process.waitForFinished(kTermMs)) {
            if (target > 0)
                ::kill(target, SIGKILL);
            process.kill();
            process.waitForFinished(kTermMs);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    }

    void expectSettingsWritten(int port)
    {
        const GwString store = GwString(m_dir.filePath("config").toStdString()) + "/Norv AG/DXPSetup.ini";
        EXPECT_EQ(readByConfigparser(store, "Settings", "IPPort,AppFrmWidth"),
                  "IPPort=" + std::to_string(port) + ";AppFrmWidth=dword:000003e8");
        EXPECT_TRUE(QFile::exists(m_dir.filePath("dxpmain.ini")));
    }
};

}  // namespace

TEST_F(ProcessTest, StartScriptWithoutADisplayNamesTheWaysToRunAndStartsNothing)
{
    QProcess script;
    script.setProcessEnvironment(cleanEnvironment());
    script.start("/bin/bash", {testpaths::Join(DXP_SOURCE_DIR, "/scripts/run-dxpmain.sh")});
    ASSERT_TRUE(script.waitForFinished(kTermMs));
    EXPECT_EQ(script.exitCode(), 2);
    const QString said = QString::fromUtf8(script.readAllStandardError());
    EXPECT_TRUE(said.contains("xvfb-run -a ./run.sh")) << said.toStdString();
    EXPECT_TRUE(said.contains("QT_QPA_PLATFORM=offscreen")) << said.toStdString();
    EXPECT_TRUE(said.contains("--sim-only")) << said.toStdString();
}

TEST_F(ProcessTest, ProgramReadsTheDeviceAndEndsOnSigtermWithItsSettingsWritten)
{
    startDevice();
    seedSettings(m_server->tcpPort());
    EXPECT_EQ(runAgainstDevice(DXPMAIN_PROGRAM, {"/INI", m_dir.filePath("dxpmain.ini")}, true), 0);
    expectSettingsWritten(m_server->tcpPort());
}

TEST_F(ProcessTest, ProgramRunsUnderAVirtualDisplay)
{
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty())
        DXP_MISSING_PEER("xvfb-run is not installed");
    startDevice();
    seedSettings(m_server->tcpPort());
    const QString pidFile = m_dir.filePath("dxpmain.pid");
    const QString command = QString("echo $$ > '%1'; exec '%2' /INI '%3'")
                                .arg(pidFile, DXPMAIN_PROGRAM, m_dir.filePath("dxpmain.ini"));
    EXPECT_EQ(runAgainstDevice(xvfb, {"-a", "/bin/sh", "-c", command}, false, pidFile), 0);
    expectSettingsWritten(m_server->tcpPort());
}

TEST_F(ProcessTest, MissingMainWindowEndsWithCodeTwoAndSaysWhy)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QFile cgw(data.filePath("dxpmain.cgw"));
    ASSERT_TRUE(cgw.open(QIODevice::WriteOnly));
    cgw.write("<?xml version=\"1.0\"?><gwresource><dialog name=\"Other\"/></gwresource>\n");
    cgw.close();
    QProcess process;
    QProcessEnvironment env = programEnvironment(true);
    env.insert("DXP_DATA_DIR", data.path());
    process.setProcessEnvironment(env);
    process.start(DXPMAIN_PROGRAM, {"/INI", m_dir.filePath("dxpmain.ini")});
    ASSERT_TRUE(process.waitForFinished(kStartMs));
    EXPECT_EQ(process.exitCode(), 2);
    const QString said = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(said.contains("The main window \"AF\" cannot be loaded")) << said.toStdString();
}
