#pragma once
// What the main program's tests share: a private settings store and ini file in a temporary folder,
// the data folder of the sources, the simulator on loopback, and the start-up of the main frame as
// the main routine does it (settings, resource files, frame, message file), shown as the event loop
// would show it.

#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CallbackTables.h"
#include "app/DXPMainApplication.h"
#include "app/ProfileErrors.h"
#include "app/ProgramStart.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimDevice.h"
#include "sim/SimLauncher.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

inline const GwString kDataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");

// The names of the objects a resource file defines at its top level, of the element kinds given.
inline std::vector<GwString> topLevelObjects(const QString& path, std::initializer_list<const char*> kinds)
{
    std::vector<GwString> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QXmlStreamReader xml(&file);
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString tag = xml.name().toString();
            if (++depth == 2 && std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return tag == k; }))
                names.emplace_back(xml.attributes().value("name").toString().toStdString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return names;
}

struct IniFlags {
    bool immediateConnect = false;
    bool welcome = false;
    bool askForSave = true;
};

class AppTest : public ::testing::Test {
protected:
    // Device tests run on the real clock (the links wait on it); the others on the manual one.
    explicit AppTest(bool manualClock = true) : m_bManualClock(manualClock) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        gw_def_mgr()->reset();
        GwTest::enable(m_bManualClock);
        GwView::ResetCallBackMutex();
        gb_InitMgr->SetSettingsFile(path("DXPSetup.ini"));
        gb_InitMgr->SetDataDir(kDataDir);
        gb_InitMgr->SetWelcomeScreen(false);
        seedTcp(1);  // nothing listens there: a link that fails at once, unless a device is started
    }

    void TearDown() override
    {
        m_frame.reset();
        ErrorHandler::reset();
        DeleteStaticRepo();
        m_server.reset();
        gw_def_mgr()->reset();
        gw_def_mgr()->clear_search_dirs();
        GwView::ResetCallBackMutex();
        GwTest::disable();
        gb_InitMgr->SetSettingsFile(GwString());
        gb_InitMgr->SetDataDir(GwString());
        gb_InitMgr->SetFN(GwString());
    }

    GwString path(const char* name) const { return GwString(m_dir.filePath(name).toStdString()); }

    // A data folder of our own: the program's files and one family copied, with a change.
    GwString dataCopy(const char* family, const std::function<void(const QString& familyDir)>& change)
    {
        const QString root = m_dir.filePath("data");
        const QString familyDir = root + "/DevDescr/" + family;
        EXPECT_TRUE(QDir().mkpath(familyDir));
        for (const char* file : {"dxpmain.cgw", "dxpdll.cgw", "txts.ngw", "statrepo.ini", "cmdtxt.ngw"})
            QFile::copy(QString::fromStdString((kDataDir + "/" + file).str()), root + "/" + file);
        const QDir source(QString::fromStdString((kDataDir + "/DevDescr/").str()) + family);
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), familyDir + "/" + file);
        change(familyDir);
        return GwString(root.toStdString());
    }

    void writeIni(const IniFlags& flags)
    {
        const std::string text = std::string("ImmediateConnect=") + (flags.immediateConnect ? "YES" : "NO") +
                                 "\nWelcomeScreen=" + (flags.welcome ? "YES" : "NO") +
                                 "\nAskForSave=" + (flags.askForSave ? "YES" : "NO") +
                                 "\nTimeoutStandard=1000;\nTimeoutStandardPlus=1000;\nTimeoutLong=1000;\n"
                                 "TimeoutLongPlus=1000;\n";
        QFile file(m_dir.filePath("dxpmain.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    // A simulated device on a free loopback port, with the devices behind its channels, and the
    // settings that reach it.
    void startDevice(const std::string& family = "DXP73x",
                     std::vector<std::pair<std::string, std::string>> members = {})
    {
        sim::SimLaunch launch;
        launch.family = family;
        launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
        launch.subDevices = std::move(members);
        std::string error;
        m_server = sim::SimLauncher::start(launch, error);
        ASSERT_TRUE(m_server) << error;
        seedTcp(m_server->tcpPort());
    }

    void seedTcp(int port)
    {
        gb_InitMgr->WriteReg("SelectedInterface", "TCPIP");
        gb_InitMgr->WriteReg("IPAddress", "127.0.0.1");
        gb_InitMgr->WriteReg("IPPort", GwString::number(port));
        gb_InitMgr->WriteReg("IPNotFramed", "0");
    }

    // The main routine's start-up up to the loop, then the first show.
    void startProgram(const GwString& script = GwString(), const GwString& dataDir = kDataDir)
    {
        StartupArguments arguments;
        arguments.programPath = testpaths::Join(DXP_BINARY_DIR, "/app/dxpmain");
        arguments.iniFile = path("dxpmain.ini");
        arguments.scriptFile = script;
        MessageCollector staticRepoMessages;
        ReadSettings(arguments, testpaths::Join(DXP_BINARY_DIR, "/app"), &staticRepoMessages);
        const GwString staticRepoFile = gb_InitMgr->data_file("statrepo.ini");
        gb_InitMgr->SetDataDir(dataDir);
        RegisterResourceFiles(dataDir);
        m_frame = std::make_unique<ApplFrameMgr>("AF", (dataDir + "/dxpmain.cgw").c_str(), g_MainFuncDesc);
        ASSERT_NE(m_frame->window(), nullptr) << gw_def_mgr()->last_error();
        ErrorHandler::init(m_frame->window(), dataDir + "/txts.ngw");
        ShowSettingsMessages(staticRepoFile, staticRepoMessages);
        theApp.InitApplication();
        theApp.AddReceive_CB(&CDevRepoIf::ReceivedData_CB);
        theApp.AddSend_CB(&CDevRepoIf::SendData_CB);
        m_frame->SetScriptFile(script);
        m_frame->window()->show();
    }

    CDeviceDoc* doc() const { return m_frame->Document(); }
    GwCore* child(const char* name) const { return m_frame->window()->child(name); }

    std::vector<std::string> telegrams() const { return m_server ? m_server->receivedTelegrams() : std::vector<std::string>{}; }
    long seen(const std::string& telegram) const
    {
        const auto all = telegrams();
        return std::count(all.begin(), all.end(), telegram);
    }

    std::string simValue(const std::string& name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = d.value(name); });
        return value;
    }

    // Every parameter whose device-form value differs from the simulator's.
    std::vector<std::string> differences(const EwRepository& repository)
    {
        std::vector<std::string> diffs;
        for (int s = 0; s < repository.size(); ++s)
            for (int p = 0; p < repository.at(s)->size(); ++p) {
                const std::string name = repository.at(s)->at(p)->name().str();
                const std::string mine = repository.value(GwString(name), true).str();
                const std::string theirs = simValue(name);
                if (mine != theirs)
                    diffs.push_back(name + ": " + mine + " / " + theirs);
            }
        return diffs;
    }

    static std::vector<GwString> boxTexts()
    {
        std::vector<GwString> texts;
        for (const auto& box : GwTest::boxes())
            texts.push_back(box.text);
        return texts;
    }

    // Python's own reader of ini files on the settings store: the values it finds, "key=value".
    std::string readByConfigparser(const GwString& file, const std::string& section, const std::string& keys)
    {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import configparser,sys\n"
                      "c=configparser.ConfigParser(interpolation=None); c.optionxform=str\n"
                      "c.read(sys.argv[1])\n"
                      "print(';'.join(k+'='+c[sys.argv[2]].get(k,'') for k in sys.argv[3].split(',')))",
                      QString::fromStdString(file.str()), QString::fromStdString(section), QString::fromStdString(keys)});
        if (!python.waitForFinished(20000))
            return "python did not finish";
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString();
    }

    bool m_bManualClock;
    QTemporaryDir m_dir;
    std::unique_ptr<sim::SimServer> m_server;
    std::unique_ptr<ApplFrameMgr> m_frame;
};

class DeviceAppTest : public AppTest {
protected:
    DeviceAppTest() : AppTest(false) {}
};

}  // namespace apptest
