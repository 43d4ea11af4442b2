#pragma once
// What the device-function tests share: the program started on a simulated device over TCP and
// connected, the pages of its family, the page buttons, and the boxes and telegrams since a mark.

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "devicelink/CDevConnection.h"
#include "pages/CCommandHandler.h"
#include "pages/CDlgHandler.h"
#include "tools/Pause.h"

namespace toolstest {

class ToolsTest : public apptest::DeviceAppTest {
protected:
    void SetUp() override
    {
        apptest::DeviceAppTest::SetUp();
        // The image-transfer program is not what these tests look at.
        gb_InitMgr->WriteReg("PictureDropProgram", "/bin/true");
    }

    void TearDown() override
    {
        CDlgHandler::ResetCommandHandler();
        apptest::DeviceAppTest::TearDown();
    }

    // The program connected to a device of the family; the command handler starts afresh.
    void connectTo(const std::string& family)
    {
        startDevice(family);
        connectProgram();
    }

    // The program started on the settings seeded (and a data folder) and connected; the handler
    // starts afresh.
    void connectProgram(const GwString& dataDir = apptest::kDataDir)
    {
        writeIni({.immediateConnect = true});
        startProgram(GwString(), dataDir);
        ASSERT_TRUE(doc()->ChangeCom());
        ASSERT_EQ(doc()->GetInterface()->ConnectionState(), 2);
        CDlgHandler::ResetCommandHandler();
        mark();
    }

    // The device of the family on a pseudo-terminal at 9600,N,8,1, and the settings to reach it.
    void startSerialDevice(const std::string& family)
    {
        sim::SimLaunch launch;
        launch.family = family;
        launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
        launch.tcp = false;
        launch.pty = true;
        launch.line = "9600,N,8,1";
        std::string error;
        m_server = sim::SimLauncher::start(launch, error);
        ASSERT_TRUE(m_server) << error;
        for (const auto& [name, value] : {std::pair{"SelectedInterface", "SERIAL"}, {"Baudrate", "9600"},
                                          {"Databits", "8"}, {"Stopbits", "1"}, {"Parity", "N"}})
            gb_InitMgr->WriteReg(name, value);
        gb_InitMgr->WriteReg("Comport", GwString(m_server->ptyPath()));
    }

    // The program connected to a device of the family on a pseudo-terminal, at 9600,N,8,1, reached
    // through the port server (the caller provides its session bus).
    void connectSerial(const std::string& family)
    {
        startSerialDevice(family);
        if (HasFatalFailure())
            return;
        connectProgram();
    }

    // A stand-in program that appends "run" to the marker file and ends with the exit code.
    GwString markerProgram(const char* name, const GwString& marker, int exitCode = 0)
    {
        const GwString program = path(name);
        QFile script(QString::fromStdString(program.str()));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho run >> '" + marker.str() + "'\nexit " + std::to_string(exitCode) + "\n").c_str());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }

    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }

    // Shows the page and clicks its button.
    bool press(const char* pageName, const char* button)
    {
        doc()->GetPageRoot()->ShowDialog(pageName);
        CDlgHandler* p = page(pageName);
        return p && GwTest::click(p->child(button));
    }

    // A page button that carries this command text.
    void runText(const char* pageName, const GwString& text)
    {
        CDlgHandler* p = page(pageName);
        ASSERT_NE(p, nullptr);
        CDlgHandler::RunCommand_CB(p->dialog(), nullptr, GwUD(text));
    }

    void mark()
    {
        m_nTelegramMark = telegrams().size();
        m_nBoxMark = GwTest::boxes().size();
    }
    std::vector<std::string> sent() const
    {
        const auto all = telegrams();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(m_nTelegramMark, all.size())), all.end());
    }
    std::vector<GwString> boxes() const
    {
        std::vector<GwString> texts;
        const auto& all = GwTest::boxes();
        for (std::size_t i = m_nBoxMark; i < all.size(); ++i)
            texts.push_back(all[i].text);
        return texts;
    }

    std::size_t m_nTelegramMark = 0;
    std::size_t m_nBoxMark = 0;
};

inline GwString err(unsigned number) { return ErrorHandler::error_msg(number); }

// A tools test whose pauses take no time and are recorded, so the test sees the waits a device
// function asked for without sitting them out.
class PauselessToolsTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        tools::SetPauseScale(0);
        tools::ClearRecordedPauses();
    }
    void TearDown() override
    {
        tools::SetPauseScale(1);
        ToolsTest::TearDown();
    }
};

}  // namespace toolstest
