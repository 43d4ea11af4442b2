// DeviceTransfers: the document's transfers with the device and the steps of the bracket they run in.

#include "app/DeviceTransfers.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CProject.h"
#include "app/CTransferBracket.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/StaticRepo.h"
#include "devicedialogs/NorvODDialogMgr.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwRcMgr.h"
#include "pages/CDlgHandler.h"
#include "views/EwCtrlVw.h"
#include "views/GwView.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Every parameter's device-form value, to put back when a transfer fails half-way.
std::vector<std::pair<GwString, GwString>> transferSnapshotOf(const EwRepository& repository)
{
    std::vector<std::pair<GwString, GwString>> values;
    for (int s = 0; s < repository.size(); ++s)
        for (int p = 0; p < repository.at(s)->size(); ++p) {
            const GwString name = repository.at(s)->at(p)->name();
            values.emplace_back(name, repository.value(name, true));
        }
    return values;
}

ControlParam transferControlParamOf(const EwCtrlVw& ctrlVw)
{
    return {ctrlVw.id(), ctrlVw.control() ? ctrlVw.control()->help_id() : GwString()};
}

void restoreTransferSnapshot(EwRepository& repository, const std::vector<std::pair<GwString, GwString>>& values)
{
    for (const auto& [name, value] : values)
        repository.set_value(name, value, true);
}

// Whether a failure has been reported already: the device interface shows its own boxes for the
// failures it knows the reason of, and a transfer reports only what nobody said.
class TransferErrorWatch {
public:
    TransferErrorWatch() : m_nBefore(ErrorHandler::ErrorsShown()) {}
    bool silent() const { return ErrorHandler::ErrorsShown() == m_nBefore; }
    void report(const GwString& text) const
    {
        if (silent())
            ErrorHandler::show_error(text);
    }

private:
    unsigned m_nBefore;
};

}  // namespace

bool DeviceTransfers::Upload()
{
    m_rDocument.StoreActiveView();
    if (m_rDocument.QuerySave(false) == app::kAnswerCancel)
        return true;
    if (!repository())
        return false;
    // A failed upload leaves values, changed flag and pages as they were.
    const auto before = transferSnapshotOf(*repository());
    const int changedBefore = repository()->HasChanged();
    repository()->ResetChanged();
    auto keepBefore = [&] {
        restoreTransferSnapshot(*repository(), before);
        changedBefore ? repository()->SetChanged() : repository()->ResetChanged();
    };
    const std::unique_ptr<CTransferBracket> bracket = OpenBracketConnectingAgain();
    if (!bracket->IsOpen()) {
        keepBefore();
        return false;
    }
    const TransferErrorWatch errors;
    m_rDocument.FactoryDefaults(false, false);
    const bool ok = device()->Upload(repository(), opData(), m_rDocument.GetExtraCommands());
    bracket->Close();
    if (!ok) {
        keepBefore();
        errors.report(ErrorHandler::error_msg(app::kMsgUploadFailed));
    }
    m_rDocument.ReadViews();
    RefreshFrame();
    return ok;
}

// A device that was switched off and on by itself has closed the link, and may close the first one
// made while it starts as well: the bracket is opened once more before the user hears of it.
std::unique_ptr<CTransferBracket> DeviceTransfers::OpenBracketConnectingAgain()
{
    std::unique_ptr<CTransferBracket> bracket;
    bool closedByDevice = false;
    {
        CDevConnection::ErrorHold held(m_rDocument.GetConnection());
        bracket = std::make_unique<CTransferBracket>(m_rDocument, app::kModeOperation, CTransferBracket::Report::Quiet);
        closedByDevice = !bracket->IsOnline() && held.PeerClosed();
        if (closedByDevice)
            held.Drop();
    }  // what the link reported is passed on here, before the transfer's own box
    if (closedByDevice) {
        bracket.reset();
        // Opening the bracket opens the link anew; this time every failure is reported.
        return std::make_unique<CTransferBracket>(m_rDocument);
    }
    if (!bracket->IsOnline())
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kInfoNoParameterMode, "SetupInfos"));
    return bracket;
}

bool DeviceTransfers::ConnectAndUpload()
{
    return m_rDocument.IdentifyConnectedDevice() && Upload();
}

bool DeviceTransfers::Download()
{
    m_rDocument.StoreActiveView();
    const int mode = AskDownloadMode();
    if (mode == 0 || !repository())
        return false;
    CTransferBracket bracket(m_rDocument);
    if (!bracket.IsOpen())
        return false;
    const TransferErrorWatch errors;
    const bool ok = device()->Download(repository(), m_rDocument.GetExtraCommands(), mode);
    if (ok)
        m_rDocument.ReadViews();
    bracket.Close();
    if (!ok)
        errors.report(ErrorHandler::error_msg(app::kErrNotDownloaded));
    RefreshFrame();
    return ok;
}

int DeviceTransfers::AskDownloadMode()
{
    GwCore* dialog = gw_def_mgr()->load(app::kDownloadModeDialog, ErrorHandler::GetParent());
    if (!dialog)
        return 0;
    const bool temporaryDefaults = device()->IsDefaultTmpOnEnable();
    GwCore* defaultsOff = dialog->child("ID_DFTMPOFF");
    if (defaultsOff && temporaryDefaults)
        defaultsOff->show();
    else if (defaultsOff)
        defaultsOff->hide();
    const int result = RunDialog(dialog);
    const bool switchOff = temporaryDefaults && defaultsOff && defaultsOff->value() == 1;
    gw_def_mgr()->free(app::kDownloadModeDialog);
    // Only the two storage buttons confirm; closing the window is a cancel.
    if (result != app::kAnswerPermanent && result != app::kAnswerTemporary)
        return 0;
    return (result == app::kAnswerPermanent ? 2 : 1) + (switchOff ? 2 : 0);
}

bool DeviceTransfers::InParametrization(const std::function<bool()>& step, unsigned failureText, const GwString& name)
{
    CTransferBracket bracket(m_rDocument);
    if (!bracket.IsOpen())
        return false;
    bracket.EnterMode(app::kModeParametrization);
    const TransferErrorWatch errors;
    const bool ok = step();
    bracket.Close();
    if (!ok)
        errors.report(ErrorHandler::GetStr(failureText, "SetupInfos", name));
    RefreshFrame();
    return ok;
}

bool DeviceTransfers::DownloadOneParameter()
{
    EwCtrlVw* ctrlVw = m_rDocument.GetCurrentCtrlVw();
    if (!ctrlVw || !repository())
        return false;
    // The value goes into the repository first, as the page stores it: a value the control holds
    // without showing it goes down as it came.
    ctrlVw->Store(*repository());
    return InParametrization(
        [&] { return device()->DownloadOneParameter(repository(), transferControlParamOf(*ctrlVw)); },
        app::kInfoNotWritten, ctrlVw->id());
}

bool DeviceTransfers::UploadOneParameter()
{
    EwCtrlVw* ctrlVw = m_rDocument.GetCurrentCtrlVw();
    if (!ctrlVw || !repository())
        return false;
    return InParametrization(
        [&] {
            if (device()->UploadOneParameter(repository(), transferControlParamOf(*ctrlVw)).isEmpty())
                return false;
            // As the page reads it: a value the control cannot show is held with its raw text.
            if (GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw)) {
                page->ReadControl(ctrlVw);
            } else {
                const GwString v = repository()->value(ctrlVw->DataBaseID(), false);
                ctrlVw->NoteRead(v, ctrlVw->ReadValue(v));
            }
            if (!ctrlVw->HoldsUnshownValue())
                ctrlVw->CheckRange(repository());
            return true;
        },
        app::kInfoNotRead, ctrlVw->id());
}

bool DeviceTransfers::DownloadView()
{
    EwCtrlVw* ctrlVw = m_rDocument.GetCurrentCtrlVw();
    if (!ctrlVw || !repository())
        return false;
    ctrlVw->Store(*repository());
    GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw);
    return InParametrization(
        [&] {
            if (!page)
                return false;
            page->speichern();
            return device()->DownloadView(repository(), CDlgHandler::ControlParamsOf(*page));
        },
        app::kInfoNotWritten, page ? page->GetDialogName() : ctrlVw->id());
}

bool DeviceTransfers::UploadView()
{
    EwCtrlVw* ctrlVw = m_rDocument.GetCurrentCtrlVw();
    if (!ctrlVw || !repository())
        return false;
    GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw);
    return InParametrization(
        [&] {
            if (!page)
                return false;
            const bool ok = device()->UploadView(repository(), CDlgHandler::ControlParamsOf(*page));
            page->lesen();
            return ok;
        },
        app::kInfoNotRead, page ? page->GetDialogName() : ctrlVw->id());
}

void DeviceTransfers::SetDefaultValue()
{
    EwCtrlVw* ctrlVw = m_rDocument.GetCurrentCtrlVw();
    if (!ctrlVw || !repository())
        return;
    ctrlVw->ChooseValue(repository()->Default(ctrlVw->DataBaseID(), false));
    ctrlVw->CheckRange(repository());
}

void DeviceTransfers::OperatingData()
{
    if (!opData())
        return;
    const GwString title = opData()->get_name();
    // The dialog is the one named like the repository; a family without one is told so before
    // anything goes to the device.
    if (!gw_def_mgr()->load(title)) {
        ErrorHandler::show_data(
            ErrorHandler::GetStr(app::kInfoNoOperatingDataDialog, "SetupInfos", device()->GetDeviceName(), title));
        return;
    }
    gw_def_mgr()->free(title);
    CTransferBracket bracket(m_rDocument, app::kModeOperatingData);
    // Online but without a channel: nothing to show of this device.
    if (bracket.ChannelFailed())
        return;
    if (bracket.IsOpen())
        device()->compare_scanner();
    NorvODDialogMgr dialog(opData(), title, ErrorHandler::GetParent(), device());
    dialog.SetOnline(bracket.IsOpen());
    RunDialog(dialog.dialog());
}

bool DeviceTransfers::UploadOperatingData()
{
    m_rDocument.CreateOperatingDataRepository(CDevRepoIf::GetConnectedID());
    if (!opData() || !device()->change_scanner_mode(app::kModeOperatingData))
        return false;
    const bool ok = device()->UploadEntireParameterSetWithQuery2Repo(nullptr, opData(), app::kQueryOperatingData, 0);
    device()->change_scanner_mode(app::kModeOperation);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// the bracket's steps

bool DeviceTransfers::SetProjectTransferMode(bool after)
{
    if (!m_rDocument.GetProject() || !device())
        return false;
    const int type = m_rDocument.GetProject()->GetType();
    if (type != CProject::kControllerProject && type != CProject::kControllerNetworkProject)
        return false;
    device()->Command(after ? app::kProjectTransferEnd : app::kProjectTransferStart, true);
    return true;
}

bool DeviceTransfers::SwitchChannel(bool after)
{
    bool result = true;
    if (m_rDocument.GetCANThrough()) {
        result = after ? CloseGateway() : OpenGateway(gb_StaticRepo->value("CHNCANTHROUGH", true));
    } else if (m_rDocument.GetProject() && device()) {
        result = after ? m_rDocument.GetProject()->CloseMemberChannel(device())
                       : m_rDocument.GetProject()->OpenMemberChannel(device());
    }
    if (m_rDocument.Frame())
        m_rDocument.Frame()->UpdateStatusBar();
    return result;
}

bool DeviceTransfers::OpenGateway(const GwString& channel)
{
    return device() && device()->OpenGateway(channel, true);
}

bool DeviceTransfers::CloseGateway()
{
    return device() && device()->CloseGateway(true);
}

// ---------------------------------------------------------------------------------------------

CDevRepoIf* DeviceTransfers::device() const
{
    return m_rDocument.GetInterface();
}

EwRepository* DeviceTransfers::repository() const
{
    return m_rDocument.GetRepository();
}

EwRepository* DeviceTransfers::opData() const
{
    return m_rDocument.GetOperatingDataRepository();
}

void DeviceTransfers::RefreshFrame() const
{
    if (ApplFrameMgr* frame = m_rDocument.Frame())
        frame->Refresh();
}
