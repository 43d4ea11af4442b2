/*
 * Shows the result of a device's auto-setup and carries out the user's choice about it. OnShow
 * reloads the parameters, asks the device for the setup state and shows the success or failure
 * container. It disables the result widgets and shows the illumination and scan values as text
 * labels. The three buttons share RunButton: it takes the view callback guard, hides the dialog,
 * cancels the setup, runs the button's step and undoes OnShow's layout changes. Every device
 * exchange goes through Request, which gives an empty text when the document has no interface.
 */
#include "pages/CAutoSetupFinishDlg.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwRcMgr.h"
#include "pages/PageConstants.h"
#include "pages/PageFactory.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

using namespace pages;

namespace {

// The result widgets shown read-only.
constexpr const char* kResultWidgets[] = {"TDwL", "TDwB", "TDwI", "IPP", "TDwF", "TDwp", "TDwt"};
// What the shown dialog cannot do without.
constexpr const char* kNeededChildren[] = {"ID_SAVE_TEMP", "ID_SAVE_PERM", "IPP", "TDwS_Data", "AS_STATE", "TDwS"};
// The models whose illumination is fixed: the illumination result means nothing there.
constexpr const char* kFixedIllumination[] = {"MPT172-3L", "MPT170-3L", "MPT174-3L"};
// "TDwS" values with a name.
struct ScanName {
    const char* value;
    unsigned text;
};
// Maps the device's "TDwS" values to message numbers. Values not listed are shown as they are.
constexpr ScanName kScanNames[] = {{"00", kInfScanSingle}, {"01", kInfScanRepeated}, {"10", kInfScanContinuous}};

}  // namespace

CAutoSetupFinishDlg::CAutoSetupFinishDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent)
    : GwView(kAutoSetupFinish, parent, repository, document)
{
    Bind(repository);
}

// Builds its dialog from a freshly loaded definition instead of the named one, so the dialog name
// is set by hand afterwards.
CAutoSetupFinishDlg::CAutoSetupFinishDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent, OwnCopy)
    : GwView(gw_def_mgr()->load(kAutoSetupFinish, parent), false, repository, document)
{
    m_sDialogName = kAutoSetupFinish;
    Bind(repository);
}

void CAutoSetupFinishDlg::Bind(EwRepository* repository)
{
    // BindChild skips a widget the dialog lacks, so the others still bind.
    for (const char* widget : {"LKX", "LKY"})
        BindChild<EwScaledEdtBtn>(widget, 2540.0, "1/100mm", "inch", 4, 1.0);
    BindChild<EwComboBox>("TDwL");
    for (const char* widget : {"TDwB", "DPdG"})
        BindChild<EwComboDotList>(widget, " : ");
    BindChild<EwComboBox>("TDwI");
    for (const char* widget : {"IPB", "IPE", "IPD"})
        BindChild<EwCtrlVw>(widget);
    BindChild<EwComboBox>("IPP");
    for (const char* widget : {"TDwF", "TDwp", "TDwt"})
        BindChild<EwToggle>(widget);
    for (const char* widget : {"TDwT", "TDws", "TDwS"})
        BindChild<EwCtrlVw>(widget);
    AddItems(repository);
}

GwString CAutoSetupFinishDlg::MissingChild() const
{
    // Children are checked in kNeededChildren order, and the first missing one is returned.
    for (const char* name : kNeededChildren)
        if (!const_cast<CAutoSetupFinishDlg*>(this)->child(name))
            return name;
    return {};
}

CDevRepoIf* CAutoSetupFinishDlg::Interface() const
{
    CDocumentSeam* document = GetDocument();
    return document ? document->GetInterface() : nullptr;
}

GwString CAutoSetupFinishDlg::Request(const GwString& telegram)
{
    CDevRepoIf* device = Interface();
    return device ? CDevRepoIf::WithoutStxEtx(device->Command(telegram, true)) : GwString();
}

void CAutoSetupFinishDlg::SetChildText(const char* name, const GwString& text)
{
    if (GwCore* c = child(name))
        c->set_text(text);
}

int AutoSetupStateOf(const GwString& reply, int whenShort)
{
    // Only a "STATE" word found at an index above 0 counts. Any other result of the search gives
    // -1.
    if (reply.find(kAutoSetupStateWord) <= 0)
        return -1;
    // A reply that ends before the digit gives whenShort. A non-digit there gives 0, while a '2',
    // for example, gives 2.
    if (reply.length() <= kAutoSetupStateIndex)
        return whenShort;
    const char digit = reply[kAutoSetupStateIndex];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

int CAutoSetupFinishDlg::QueryState()
{
    const int state = AutoSetupStateOf(Request(kAutoSetupStateRequest), kAutoSetupRunning);
    // An empty reply (no device) or one without "STATE" both read as running, never as success.
    return state < 0 ? kAutoSetupRunning : state;
}

int CAutoSetupFinishDlg::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    ReloadParameters();
    // Reloads first so that lesen shows the values just read from the device.
    lesen();  // this run's own dialog is no page: the document's reload does not reach it
    ShowChild("CONTAINER_SUCCESS", 0);
    ShowChild("CONTAINER_FAIL", 0);
    // Both containers stay hidden. The pointers fetched below for AS_STATE, IPP and TDwS are used
    // unchecked and rely on this check.
    if (!MissingChild().isEmpty())
        return 0;
    for (const char* name : {"ID_SAVE_TEMP", "ID_SAVE_PERM", "IPP", "TDwS"})
        ShowChild(name, 1);
    GwCore* state = child("AS_STATE");
    if (QueryState() == kAutoSetupSuccess) {
        state->set_text(ErrorHandler::GetInfStr(kInfAutoSetupSuccess));
        state->set_foreground(GwCore::rgb(0, 128, 0));
        ShowChild("CONTAINER_SUCCESS", 1);
    } else {
        state->set_text(ErrorHandler::GetInfStr(kInfAutoSetupNoResult));
        state->set_foreground(GwString("red"));
        // When there is no result, both store buttons are hidden.
        ShowChild("ID_SAVE_TEMP", 0);
        ShowChild("ID_SAVE_PERM", 0);
        ShowChild("CONTAINER_FAIL", 1);
    }
    for (const char* name : kResultWidgets)
        EnableChild(name, 0);

    GwCore* illumination = child("IPP");
    illumination->hide();
    GwString words = illumination->text();
    // Keeps only the first word, so a text "3 rest" becomes "3" in both the combo and IPP_TXT.
    const GwString first = words.nextToken(" ");
    illumination->set_text(first);
    SetChildText("IPP_TXT", first);

    GwCore* scans = child("TDwS");
    scans->hide();
    // The device form ("01"): the field shows the number.
    GwString shown = GetRepo() ? GetRepo()->value("TDwS", true) : scans->text();
    for (const ScanName& name : kScanNames)
        if (shown == name.value)
            shown = ErrorHandler::GetInfStr(name.text);
    SetChildText("TDwS_Data", shown);

    CDevRepoIf* device = Interface();
    const GwString model = device ? device->GetDeviceName() : GwString();
    // An exact model match hides the illumination label, combo and text.
    for (const char* fixed : kFixedIllumination)
        if (model == fixed)
            for (const char* name : {"IPP_LABEL", "IPP", "IPP_TXT"})
                ShowChild(name, 0);
    return 1;
}

int CAutoSetupFinishDlg::RunButton(void (CAutoSetupFinishDlg::*step)())
{
    // Taken here and left set: the release scope of the modal run gives the page command its guard back.
    if (GwView::_CBactive)
        return 1;
    // When the guard is already set, a click does nothing and still returns 1.
    GwView::_CBactive = true;
    if (GwCore* d = dialog())
        d->hide();
    // Every button cancels the setup before its own step.
    SendCancel();
    (this->*step)();
    ResetLayout();
    return 1;
}

int CAutoSetupFinishDlg::OnSavePerm(GwCore*, GwEvent*, const GwUD&)
{
    return RunButton(&CAutoSetupFinishDlg::SavePermanentStep);
}

int CAutoSetupFinishDlg::OnSaveTemp(GwCore*, GwEvent*, const GwUD&)
{
    return RunButton(&CAutoSetupFinishDlg::ReloadParameters);
}

int CAutoSetupFinishDlg::OnDiscard(GwCore*, GwEvent*, const GwUD&)
{
    return RunButton(&CAutoSetupFinishDlg::Restore);
}

void CAutoSetupFinishDlg::SavePermanentStep()
{
    StorePermanent();
    ReloadParameters();
}

void CAutoSetupFinishDlg::ResetLayout()
{
    for (const char* name : kResultWidgets)
        EnableChild(name, 1);
    for (const char* name : {"CONTAINER_SUCCESS", "CONTAINER_FAIL", "ID_SAVE_TEMP", "ID_SAVE_PERM", "IPP", "TDwS"})
        ShowChild(name, 1);
}

void CAutoSetupFinishDlg::SendCancel()
{
    Request(kAutoSetupCancel);
}

void CAutoSetupFinishDlg::Restore()
{
    // Reloads only when the device echoes the restore telegram exactly.
    if (Request(kAutoSetupRestore) == kAutoSetupRestore)
        ReloadParameters();
}

bool CAutoSetupFinishDlg::StorePermanent()
{
    // Without an exact echo of parametrisation mode, nothing is stored and the operation-mode
    // request below is skipped.
    if (Request(kModeParametrization) != kModeParametrization) {
        ErrorHandler::show_error(ErrorHandler::GetInfStr(kInfNotStored));
        return false;
    }
    // The store's answer is not read as an echo: devices answer it in more than one way. Only a
    // refusal, or no answer at all, says that nothing was stored, and that must not pass for success.
    bool stored = false;
    {
        // The longer timeout covers only the store request inside this block.
        protocol::TimeoutScope timeout(gb_InitMgr->TimeoutLongPlus());
        const GwString answer = Request(kStorePermanent);
        stored = !answer.isEmpty() && !answer.contains(protocol::kReplyErr);
    }
    // Operation mode is asked for again once when the first echo differs, and the second answer
    // goes unchecked. This runs whether or not the store succeeded.
    if (Request(kModeOperation) != kModeOperation)
        Request(kModeOperation);
    if (!stored)
        ErrorHandler::show_error(ErrorHandler::GetInfStr(kInfNotStored));
    return stored;
}

void CAutoSetupFinishDlg::ReloadParameters()
{
    // Clears the repository's changed marks before the document uploads from the device.
    if (EwRepository* repository = GetRepo())
        repository->ResetChanged();
    if (CDocumentSeam* document = GetDocument())
        document->Upload();
}
