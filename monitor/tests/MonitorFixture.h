#pragma once
// Common set-up of the monitor tests: the kit's driver with a manual clock, the message file and
// the library's dialogs with the monitor callbacks, an application object to register with, and
// a temporary folder for log files.

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "monitor/CCtrlMonitor.h"
#include "monitor/CMonitor.h"
#include "platform/testing/TestPaths.h"
#include "views/GwView.h"
#include "views/ViewCallbacks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline const GwFuncDesc g_MonitorTestFuncDesc[] = {
    {"CCtrlMonitor::Show_CB", &GwView::Show_CB},
    {"CCtrlMonitor::Hide_CB", ViewTrampoline<CCtrlMonitor, &CCtrlMonitor::OnHide>},
    {"CTerminal::Logfile_CB", ViewTrampoline<CMonitor, &CMonitor::OnLogfile>},
    {nullptr, nullptr},
};

class MonitorTestApplication : public DXPApplication {
protected:
    DXPPopupCallback GetOpenPopupCallback() override { return nullptr; }
};

// A monitor as the terminal is one: texts shown as they come, on the observer's dialog.
class PlainMonitor : public CMonitor {
public:
    explicit PlainMonitor(DXPApplication* application, const char* dialog = "CommunicationMonitor",
                          const char* file = testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"))
        : CMonitor(dialog, file, g_MonitorTestFuncDesc, nullptr, nullptr, application)
    {
        SetList(child("CTRL_LIST"));
    }
    GwString PrepareForShow(const GwString& text) override { return text; }
    void ReceiveInform(const GwString& text) override { informed.push_back(text); }

    std::vector<GwString> informed;
};

class MonitorTest : public ::testing::Test {
protected:
    // Tests with a link run on the real clock (the link waits on it); the others on the manual one.
    explicit MonitorTest(bool manualClock = true) : m_bManualClock(manualClock) {}

    void SetUp() override
    {
        GwTest::enable(m_bManualClock);
        gw_def_mgr()->reset();
        ASSERT_TRUE(gw_def_mgr()->use(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/txts.ngw"))));
        m_pFrame = std::make_unique<GwCore>(GwKind::Frame, "TestFrame");
        ErrorHandler::init(m_pFrame.get(), GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/txts.ngw")));
        ASSERT_TRUE(m_dir.isValid());
        m_app.InitApplication();
        gb_InitMgr->SetLogOnlyReceive(false);
    }
    void TearDown() override
    {
        gb_InitMgr->SetLogOnlyReceive(false);
        ErrorHandler::reset();
        m_pFrame.reset();
        gw_def_mgr()->reset();
        GwTest::disable();
    }

    GwString path(const char* name) const { return GwString(m_dir.filePath(name).toStdString()); }

    static std::string readFile(const GwString& file)
    {
        std::ifstream in(file.str(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The rows of a list, whole.
    static std::vector<GwString> rows(const GwCore* list)
    {
        std::vector<GwString> out;
        for (int i = 0; i < list->item_count(); ++i)
            out.push_back(list->item_text(i));
        return out;
    }

    bool m_bManualClock;
    MonitorTestApplication m_app;
    std::unique_ptr<GwCore> m_pFrame;
    QTemporaryDir m_dir;
};
