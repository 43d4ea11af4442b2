/*
 * Runs the three device-finding actions on the document's connection. Each one shows a modal
 * dialog (the CAN channel dialog, or DetectDlgMgr with a detector) and, on success, lets the
 * document read the device. ThroughCAN puts back the stored channel and the CAN flag whenever the
 * reconnect or the gateway switch fails. The serial detections refuse any other connection with a
 * warning.
 */
#include "app/DeviceDetection.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CANThroughDlgMgr.h"
#include "app/CDeviceDoc.h"
#include "core/ErrorHandler.h"
#include "core/StaticRepo.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"

int DeviceDetection::ThroughCAN()
{
    // The channel and the flag are saved first so that every failure after the dialog can put both
    // back.
    const GwString before = gb_StaticRepo->value(app::kCanThroughParameter, true);
    const bool flagBefore = m_rDocument.GetCANThrough();
    GwString channel;
    {
        // The dialog lives only in this block, so it is destroyed before the connection is
        // reinitialised; a cancel, or a dialog that could not be built, returns 0 with nothing
        // changed.
        CANThroughDlgMgr dialog(gb_StaticRepo, app::kCanThroughDialog, nullptr, ErrorHandler::GetParent());
        if (!dialog.dialog() || RunDialog(dialog.dialog()) != app::kAnswerOk)
            return 0;
        channel = gb_StaticRepo->value(app::kCanThroughParameter, true);
    }
    // A gateway that does not switch leaves the channel and the flag as they were.
    auto keepBefore = [&] {
        gb_StaticRepo->set_value(app::kCanThroughParameter, before, true);
        m_rDocument.SetCANThrough(flagBefore);
        return 0;
    };
    if (!m_rDocument.ReinitialiseConnection())
        return keepBefore();
    m_rDocument.SetCANThrough(true);
    // The no-channel choice closes the gateway and clears the flag again; any other channel opens
    // the gateway on it.
    if (channel == app::kNoCanChannel) {
        if (!m_rDocument.CloseGateway())
            return keepBefore();
        m_rDocument.SetCANThrough(false);
    } else if (!m_rDocument.OpenGateway(channel)) {
        return keepBefore();
    }
    m_rDocument.StoreActiveView();
    if (m_rDocument.GetInterface()->change_scanner_mode(app::kModeOperatingData))
        m_rDocument.ConnectAndUpload();
    m_rDocument.SwitchChannel(true);
    return channel.toInt();
}

int DeviceDetection::AutoBaudDetect()
{
    auto* serial = dynamic_cast<CRS232Connection*>(m_rDocument.GetConnection());
    // The connection must be serial both by its class and by the interface's type; otherwise a
    // warning is shown and 0 is returned.
    if (!serial || m_rDocument.GetInterface()->ConnectionType() != 1) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnSerialOnly));
        return 0;
    }
    m_rDocument.StoreActiveView();
    CAutoBaudDetect detector(m_rDocument.GetInterface(), serial);
    detector.PublishParameterRepository(m_rDocument.GetRepository());
    // A cancelled or failed detection marks the device disconnected but still returns 1, as
    // success does.
    if (RunDetection(detector) != app::kAnswerOk) {
        CDevRepoIf::set_connection_status(false);
        return 1;
    }
    if (AskToUploadFound(app::kAutoBaudTitle))
        m_rDocument.ConnectAndUpload();
    return 1;
}

int DeviceDetection::NetworkDetect()
{
    auto* serial = dynamic_cast<CRS232Connection*>(m_rDocument.GetConnection());
    if (!serial || m_rDocument.GetInterface()->ConnectionType() != 1) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnSerialOnly));
        return 0;
    }
    CAutoNetworkDetect detector(m_rDocument.GetInterface(), serial);
    if (RunDetection(detector) != app::kAnswerOk) {
        CDevRepoIf::set_connection_status(false);
        return 1;
    }
    // The interface is set up on the found connection before the question is asked; if that fails,
    // nothing is read.
    if (m_rDocument.GetInterface()->Initialize(m_rDocument.GetConnection(), app::kModeOperation) &&
        AskToUploadFound(app::kNetworkDetectTitle))
        m_rDocument.ConnectAndUpload();
    return 1;
}

int DeviceDetection::RunDetection(CAutoDetect& detector)
{
    DetectDlgMgr dialog(gb_StaticRepo, app::kDetectDialog, ErrorHandler::GetParent(), &detector);
    // 0 when the dialog could not be built.
    return dialog.dialog() ? RunDialog(dialog.dialog()) : 0;
}

bool DeviceDetection::AskToUploadFound(const char* title)
{
    const GwString text = ErrorHandler::error_msg(app::kErrDetectFound) + " " + CDevRepoIf::GetConnectedDeviceName() +
        ".\n \n" + ErrorHandler::error_msg(app::kErrDetectUpload);
    return ErrorHandler::Question(title, text, app::kButtonsYesNo) == app::kAnswerYes;
}
