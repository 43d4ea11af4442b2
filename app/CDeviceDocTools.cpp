// The document's tool windows: the device functions, the terminal, the picture output, the I/O
// monitoring and the alignment check.

#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CProjectPause.h"
#include "app/CTransferBracket.h"
#include "app/CallbackTables.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "tools/AlignmentConstants.h"
#include "tools/CAlignmentCheck.h"
#include "tools/CFuncHnd.h"
#include "tools/CIOSignalChoice.h"
#include "tools/CPictureOutput.h"
#include "tools/CTerminal.h"
#include "tools/BackgroundAnalysisConstants.h"
#include "tools/CBckgrndAna.h"
#include "tools/IOMonitoringConstants.h"
#include "tools/PictureConstants.h"
#include "tools/ToolsConstants.h"

#include <memory>
#include <optional>

void CDeviceDoc::DeviceFunctions(GwCore* widget)
{
    unsigned result = 0;
    {
        // The device in operation, the project's mark and the channel for as long as the window
        // is open; a device that cannot be initialised is reported (SetupInfos 83).
        std::optional<GwWaitObject> busy;
        busy.emplace();
        CTransferBracket bracket(*this, tools::kModeOperation);
        busy.reset();
        if (!bracket.IsOpen())
            return;
        const GwCallback process = widget ? widget->lookup_callback(GwCB_PROCESS) : GwCallback();
        CFuncHnd window(tools::kFuncDialog, app::kMainResourceFile, g_MainFuncDesc, ErrorHandler::GetParent(),
                        m_pcoConnection, GetInterface(), GetRepository(), process,
                        widget ? widget->help_id() : GwString());
        if (GwCore* dialog = window.dialog())
            dialog->go();
        result = window.ResultMask();
    }
    // Each transfer the wizards call for brackets itself.
    auto ask = [](unsigned first, unsigned second) {
        GwString text = ErrorHandler::GetInfStr(first);
        if (second)
            text += "\n" + ErrorHandler::GetInfStr(second);
        return ErrorHandler::Question(app::kDeviceFunctionsTitle, text, app::kButtonsYesNo) == app::kAnswerYes;
    };
    if ((result & tools::kResultUpload) && ask(app::kInfFunctionsUpload1, app::kInfFunctionsUpload2))
        Upload();
    if ((result & tools::kResultDownload) && ask(app::kInfFunctionsDownload1, app::kInfFunctionsDownload2))
        Download();
    if (result & tools::kResultProject) {
        if (m_pcoProject) {
            if (ask(app::kInfFunctionsProjectUpload, 0))
                UploadProject();
        } else if (ProjectsOffered() && ask(app::kInfFunctionsProjectDetect, 0)) {
            DetectProject();
        }
    }
}

bool CDeviceDoc::ProjectsOffered() const
{
    // As the Project menu: a device whose family forms no project is never asked to detect one.
    return GetInterface() && GetInterface()->IsProjectEnable();
}

int CDeviceDoc::Terminal(const GwString& mode)
{
    const bool connectFirst = gb_InitMgr->ConnectOnTerminal();
    bool channelSwitched = false;
    {
        GwWaitObject busy;
        if (connectFirst) {
            channelSwitched = SwitchChannel(false);
            if (m_pcoConnection)
                GetInterface()->Initialize(m_pcoConnection, app::kModeOperation);
        } else if (!ReinitialiseConnection()) {
            return 1;
        }
    }
    const GwString enabledModes = GetInterface() ? GetInterface()->GetEnabledOPModes() : GwString();
    auto terminal = std::make_unique<CTerminal>(tools::kTerminalDialog, app::kMainResourceFile, g_MainFuncDesc,
                                                ErrorHandler::GetParent(), mode, enabledModes, m_pcoConnection);
    const int result = RunDialog(terminal->dialog());
    if (connectFirst) {
        if (GetInterface()->ConnectionState() != 0)
            GetInterface()->change_scanner_mode(app::kModeOperation);
        // Also when the device went away meanwhile: an open member channel would take the next
        // telegrams of the document.
        if (channelSwitched)
            SwitchChannel(true);
    }
    if (result == tools::kTerminalResultDeviceFunctions)
        DeviceFunctions(FrameWindow());
    terminal.reset();
    return 1;
}

bool CDeviceDoc::PicturesFromDevice() const
{
    return GetRepository() && !GetRepository()->value(tools::picture::kEnabled, true).isEmpty();
}

int CDeviceDoc::PictureOutput()
{
    // Without an interface nothing is switched, so no channel can be left open.
    if (!GetInterface())
        return 1;
    // Saved pictures are opened, zoomed, saved and printed without the device: for a family that
    // sends none, before a device type is chosen, and while no device is connected. Nothing is
    // sent to the device then.
    if (!PicturesFromDevice() || GetInterface()->ConnectionState() == 0) {
        CPictureOutput window(tools::picture::kDialog, ErrorHandler::GetParent(), nullptr);
        RunDialog(window.dialog());
        return 1;
    }
    // A device that does not answer leaves the window to its files, without a message.
    CTransferBracket bracket(*this, tools::picture::kModeOperation, CTransferBracket::Report::Quiet,
                             CTransferBracket::Mark::EachTransfer);
    if (bracket.ChannelFailed())
        return 1;
    {
        CPictureOutput window(tools::picture::kDialog, ErrorHandler::GetParent(),
                              bracket.IsOnline() ? GetInterface() : nullptr, CProjectPause::For(*this));
        RunDialog(window.dialog());
        if (bracket.IsOnline())
            GetInterface()->change_scanner_mode(tools::picture::kModeOperation);
    }
    return 1;
}

int CDeviceDoc::IOMonitoring()
{
    // The interface is asked for before anything is switched, so no channel can be left open.
    if (!GetInterface())
        return 1;
    if (!GetInterface()->Initialize(m_pcoConnection, app::kModeOperation)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kInfoNoParameterMode, "SetupInfos"));
        return 1;
    }
    if (!SwitchChannel(false))
        return 1;
    {
        CIOSignalChoice choice(tools::io::kSignalChoiceDialog, FrameWindow(), GetInterface());
        if (GwCore* dialog = choice.dialog())
            dialog->go();
    }
    SwitchChannel(true);
    return 1;
}

int CDeviceDoc::BackgroundAnalysis(const GwString& entry)
{
    namespace bg = tools::background;
    // The interface is asked for before anything is switched, so no channel can be left open.
    if (!GetInterface())
        return 1;
    if (!GetInterface()->Initialize(m_pcoConnection, bg::kModeOperation)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kInfoNoParameterMode, "SetupInfos"));
        return 1;
    }
    if (!SwitchChannel(false))
        return 1;
    {
        std::unique_ptr<CBckgrndAna> window;
        if (entry == bg::kEntryTwoHeads)
            window = std::make_unique<CBckgrndAnaX>(bg::kDialog, FrameWindow(), GetInterface());
        else if (entry == bg::kEntryController)
            window = std::make_unique<CBckgrndAnaKWR755>(bg::kDialog, FrameWindow(), GetInterface());
        else
            window = std::make_unique<CBckgrndAnaStd>(bg::kDialog, FrameWindow(), GetInterface());
        RunDialog(window->dialog());
    }
    SwitchChannel(true);
    return 1;
}

int CDeviceDoc::AlignmentCheck()
{
    if (!GetInterface())
        return 1;
    bool changed = false;
    bool online = false;
    {
        // A device that does not answer leaves the window to its geometry, without a message.
        CTransferBracket bracket(*this, app::kModeOperation, CTransferBracket::Report::Quiet,
                                 CTransferBracket::Mark::EachTransfer);
        if (bracket.ChannelFailed())
            return 1;
        online = bracket.IsOnline();
        CAlignmentCheck window(tools::alignment::kDialog, FrameWindow(), GetInterface(), online, GetRepository(),
                               CProjectPause::For(*this));
        const int result = RunDialog(window.dialog());
        changed = result == tools::alignment::kResultOK && window.Connected() && window.ParametersChanged();
        if (changed
            && ErrorHandler::Question(app::kDeviceFunctionsTitle,
                                      ErrorHandler::GetInfStr(app::kInfFunctionsDownload1, 1)
                                          + ErrorHandler::GetInfStr(app::kInfFunctionsDownload2),
                                      app::kButtonsYesNo)
                   == app::kAnswerYes)
            Download();
        // The window sends the device's own settings back as it goes, after the download.
    }
    ReadViews();
    return 1;
}
