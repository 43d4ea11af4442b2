#pragma once
// The world of the model tests: the demo plug-ins loaded from the build, the library's dialogs and
// texts, settings and temporary files in folders of the test's own, and a simulated device run
// as its own program on loopback, driven through its control socket.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CTCPIPConnection.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/DXPScannerCreator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modeltest {

constexpr int kWaitMs = 10000;  // the simulator's start and each control answer, at most

// dxpsim as a program: its own process, like a device on the network.
class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { stop(); }

    // Starts the simulator of the family on a free loopback port; false with the reason in error.
    bool start(const QString& family, const QString& dataDir, QString& error, const QStringList& extra = {})
    {
        m_socketPath = m_dir.filePath("control");
        m_process.setProgram(DXPSIM_PROGRAM);
        const QStringList arguments{"--family", family, "--data", dataDir, "--tcp", "127.0.0.1:0", "--control-socket",
                                    m_socketPath};
        m_process.setArguments(arguments + extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(kWaitMs)) {
            error = "dxpsim does not start";
            return false;
        }
        QByteArray out;
        while (!out.contains(" ready")) {
            if (!m_process.waitForReadyRead(kWaitMs)) {
                error = "dxpsim not ready: " + QString::fromLatin1(out + m_process.readAllStandardError());
                return false;
            }
            out += m_process.readAllStandardOutput();
        }
        const int tcp = out.indexOf("tcp 127.0.0.1:");
        m_port = tcp < 0 ? 0 : out.mid(tcp + 14).split(' ').first().split('\n').first().toInt();
        const int udp = out.indexOf("udp 127.0.0.1:");
        m_udpPort = udp < 0 ? 0 : out.mid(udp + 14).split('\n').first().toInt();
        const int pty = out.indexOf("pty ");
        if (pty >= 0)
            m_ptyPath = QString::fromLatin1(out.mid(pty + 4).split(' ').first());
        m_control.connectToServer(m_socketPath);
        if (m_port <= 0 || !m_control.waitForConnected(kWaitMs)) {
            error = "dxpsim gave no port or control socket: " + QString::fromLatin1(out);
            return false;
        }
        return true;
    }

    int port() const { return m_port; }
    int udpPort() const { return m_udpPort; }  // with "--udp 127.0.0.1:0" among the extras
    const QString& ptyPath() const { return m_ptyPath; }

    // The answer lines of a control command, without the closing "OK"; "ERROR ..." when refused.
    std::string control(const std::string& command)
    {
        m_control.write((command + "\n").c_str());
        m_control.waitForBytesWritten(kWaitMs);
        std::string answer;
        while (true) {
            while (!m_control.canReadLine())
                if (!m_control.waitForReadyRead(kWaitMs))
                    return "ERROR no answer to " + command;
            const std::string line = m_control.readLine().toStdString();
            if (line == "OK\n")
                return answer;
            if (line.rfind("ERROR", 0) == 0)
                return line;
            answer += line;
        }
    }

    // The working values of the device ("W name=value" lines of the dump).
    std::vector<std::string> workingValues()
    {
        std::vector<std::string> values;
        const std::string dump = control("dump");
        size_t start = 0;
        while (start < dump.size()) {
            size_t end = dump.find('\n', start);
            if (end == std::string::npos)
                end = dump.size();
            const std::string line = dump.substr(start, end - start);
            if (line.rfind("W ", 0) == 0)
                values.push_back(line.substr(2));
            start = end + 1;
        }
        return values;
    }

    std::string value(const std::string& name)
    {
        std::string v = control("get " + name);
        if (!v.empty() && v.back() == '\n')
            v.pop_back();
        return v;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_control.abort();
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitMs)) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_socketPath;
    QProcess m_process;
    QLocalSocket m_control;
    int m_port = 0;
    int m_udpPort = 0;
    QString m_ptyPath;
};

// What the program sent to the device, in order (the simulator received the same).
inline std::vector<std::string>& SentTelegrams()
{
    static std::vector<std::string> sent;
    return sent;
}

inline int RecordSent(const GwString& telegram)
{
    std::string text = telegram.str();
    if (text.size() >= 2 && text.front() == '\x02' && text.back() == '\x03')
        text = text.substr(1, text.size() - 2);
    SentTelegrams().push_back(text);
    return CDevRepoIf::SendData_CB(telegram);
}

// The demo line scanner with the code-type switches its real counterparts have: "CO" + letter +
// "A" (active) and "C" (UPC/EAN variants) beside each type's length.
inline void AddCodeTypeSwitches(QByteArray& profile, QByteArray& defaults)
{
    profile.replace("OneOf: a,b,c,F,n\nL: Code length;STRING;4;NA;NA;NA;NA;NA;NA;NA",
                    "OneOf: a,b,c,d,e,i,j,n,F\n"
                    "A: Code active;ENUMERATEDINT;1;0,1;NA;NA;NA;NA;NA;NA\n"
                    "L: Code length;STRING;4;NA;NA;NA;NA;NA;NA;NA\n"
                    "C: Variants;STRING;13;NA;NA;NA;NA;NA;NA;NA");
    for (const char* letter : {"a", "b", "c", "d", "e", "i", "j", "n", "F"})
        defaults += QByteArray("3CO") + letter + "A0\n3CO" + letter + "LF\n3CO" + letter + "C000\n";
}

class ModelWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        GwTest::enable(false);  // real clock: the device is a real peer
        for (const char* name : {"OFFLINE", "NOCONNECT", "CONNECT", "ID_GENERAL_STATE", "ID_REC_SIGN", "ID_SND_SIGN"})
            new GwCore(GwKind::Label, name, &m_frame);
        ASSERT_EQ(ErrorHandler::init(&m_frame, "txts.ngw"), 0);
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw")))
            << gw_def_mgr()->last_error();
        gw_def_mgr()->use_func_desc(DetectDlgMgr::FuncDesc());
        InitStaticRepo();
        m_aSavedTimeouts = {gb_InitMgr->TimeoutStandard(), gb_InitMgr->TimeoutStandardPlus(),
                            gb_InitMgr->TimeoutLong(), gb_InitMgr->TimeoutLongPlus()};
        for (auto set : {&InitMgr::SetTimeoutStandard, &InitMgr::SetTimeoutStandardPlus, &InitMgr::SetTimeoutLong,
                         &InitMgr::SetTimeoutLongPlus})
            (gb_InitMgr->*set)(kDeviceTimeoutMs);
        SentTelegrams().clear();
        DXPScannerCreator::LoadScannerDLLs(RB_PLUGIN_DIR, "*.so");
    }

    void TearDown() override
    {
        m_model.reset();
        m_connection.reset();
        if (m_bDataDirChanged)
            gb_InitMgr->SetDataDir(GwString());
        m_sim.stop();
        DXPScannerCreator::FreeScannerDLLs();
        DeleteStaticRepo();
        gb_InitMgr->SetTimeoutStandard(m_aSavedTimeouts[0]);
        gb_InitMgr->SetTimeoutStandardPlus(m_aSavedTimeouts[1]);
        gb_InitMgr->SetTimeoutLong(m_aSavedTimeouts[2]);
        gb_InitMgr->SetTimeoutLongPlus(m_aSavedTimeouts[3]);
        gw_def_mgr()->reset();
        GwBitmap::clear_registered();
        ErrorHandler::reset();
        GwTest::disable();
    }

    // Starts the simulated device and opens a TCP link to it, as the host would before asking
    // for the model.
    bool StartDevice(const QString& family = "DXP73x",
                     const QString& dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data"), const QStringList& extra = {})
    {
        QString error;
        if (!m_sim.start(family, dataDir, error, extra)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        OpenLink(m_sim.port());
        return true;
    }

    void OpenLink(int port)
    {
        gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
        for (const char* name : {"FRAMEStartRx", "FRAMEStartTx"})
            gb_StaticRepo->set_value(name, "02", true);
        for (const char* name : {"FRAMEStopRx", "FRAMEStopTx"})
            gb_StaticRepo->set_value(name, "03", true);
        gb_StaticRepo->set_value("IPADRESS", "127.0.0.1", true);
        gb_StaticRepo->set_value("IPPORT", GwString::number(port), true);
        m_connection.reset(new CTCPIPConnection(&m_frame, &CDevRepoIf::ReceivedError_CB,
                                                &CDevRepoIf::ReceivedData_CB, &RecordSent));
        m_connection->Enable(true);
    }

    bool Connect()
    {
        m_model.reset(DXPReaderBasis::TryToConnect(&m_frame, m_connection.get()));
        if (!m_model)
            for (const auto& box : GwTest::boxes())
                ADD_FAILURE() << "box: " << box.text;
        return m_model != nullptr;
    }

    // A copy of a demo family's description folder (and the command texts) in a data folder of the
    // test, changed by `patch` (profile text, default command file text); the model reads it
    // from there from now on, and so can the simulator.
    QString CopyOfDemoData(const QString& family, const std::function<void(QByteArray&, QByteArray&)>& patch)
    {
        const QString source = testpaths::Join(DXP_SOURCE_DIR, "/data");
        const QString target = m_home.filePath("datacopy");
        const QString folder = target + "/DevDescr/" + family;
        QDir().mkpath(folder);
        QFile::copy(source + "/cmdtxt.ngw", target + "/cmdtxt.ngw");
        for (const QString& name : QDir(source + "/DevDescr/" + family).entryList(QDir::Files))
            QFile::copy(source + "/DevDescr/" + family + "/" + name, folder + "/" + name);
        QByteArray profile = ReadAll(folder + "/" + family + ".prf");
        QByteArray defaults = ReadAll(folder + "/3PRF1");
        if (patch)
            patch(profile, defaults);
        WriteAll(folder + "/" + family + ".prf", profile);
        WriteAll(folder + "/3PRF1", defaults);
        gb_InitMgr->SetDataDir(GwString::fromQString(target));
        m_bDataDirChanged = true;
        return target;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool WriteAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    static GwString Assist(unsigned number, const GwString& first = {}, const GwString& second = {})
    {
        return ErrorHandler::GetStr(number, "AssistInfos", first, second);
    }

    bool AnyBoxIs(const GwString& text) const
    {
        for (const auto& box : GwTest::boxes())
            if (box.text == text)
                return true;
        return false;
    }

    std::string BoxTexts() const
    {
        std::string all;
        for (const auto& box : GwTest::boxes())
            all += box.text.str() + " | ";
        return all;
    }

    static constexpr unsigned kDeviceTimeoutMs = 1500;

    QTemporaryDir m_home;
    prototest::ScopedHomeDir m_config{"XDG_CONFIG_HOME"};
    prototest::ScopedDataHome m_data;
    prototest::ScopedHomeDir m_tmp{"TMPDIR"};  // the kept settings' private folder lies below
    GwCore m_frame{GwKind::Frame, "AF"};
    std::array<unsigned, 4> m_aSavedTimeouts{};
    SimProcess m_sim;
    CDevConnectionPtr m_connection;
    std::unique_ptr<DXPReaderBasis> m_model;
    bool m_bDataDirChanged = false;
};

}  // namespace modeltest
