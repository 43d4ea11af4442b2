#pragma once
// DXPMain's main window started as the program starts it, for the benchmarks that time work through
// the window: the settings the ini file names, the data folder with its resource and text files, the
// link's callbacks, the window shown.

#include "app/ApplFrameMgr.h"
#include "app/CallbackTables.h"
#include "app/DXPMainApplication.h"
#include "app/ProgramStart.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "platform/testing/TestPaths.h"

#include <QString>

#include <memory>
#include <string>

// Null when the window cannot be built.
inline std::unique_ptr<ApplFrameMgr> StartMainFrame(const QString& iniFile, const std::string& dataDir)
{
    StartupArguments arguments;
    arguments.programPath = testpaths::Join(DXP_BINARY_DIR, "/app/dxpmain");
    arguments.iniFile = GwString(iniFile.toStdString());
    ReadSettings(arguments, testpaths::Join(DXP_BINARY_DIR, "/app"));
    gb_InitMgr->SetDataDir(GwString(dataDir));
    RegisterResourceFiles(GwString(dataDir));
    auto frame = std::make_unique<ApplFrameMgr>("AF", (dataDir + "/dxpmain.cgw").c_str(), g_MainFuncDesc);
    if (!frame->window())
        return nullptr;
    ErrorHandler::init(frame->window(), GwString(dataDir + "/txts.ngw"));
    theApp.InitApplication();
    theApp.AddReceive_CB(&CDevRepoIf::ReceivedData_CB);
    theApp.AddSend_CB(&CDevRepoIf::SendData_CB);
    frame->window()->show();
    return frame;
}
