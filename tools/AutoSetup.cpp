/*
 * Starts the device's automatic setup and follows it to its result. The start command checks the
 * connection and the device ID, ends the page command, puts the device into operation mode, sends
 * its own name and waits for the echo, and then holds a modal progress dialog open. That dialog
 * polls the progress and state every 500 ms until both show an end, or until Cancel stops it. The
 * timer and Cancel share the cancel flag and the last progress value. Afterwards the state is read
 * once more: success or no result makes the result parameter current and opens the finish dialog.
 * The download variant first downloads the code-properties parameter.
 */
#include "tools/AutoSetup.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"
#include "pages/CAutoSetupFinishDlg.h"
#include "pages/CDlgHandler.h"
#include "pages/PageConstants.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"
#include "views/CDocumentSeam.h"
#include "views/EwCtrlVw.h"

#include <cstdlib>

namespace {

constexpr const char* kProgressDialog = "AutoSetupProgress";
constexpr const char* kProgressText = "AS_PROGRESS_TXT";
constexpr const char* kProgressBar = "ASProgBar";
constexpr const char* kProgressRequest = "2AS_PROGRESS";
constexpr const char* kProgressWord = "PROGRESS";
constexpr int kProgressIndex = 12;  // "2AS_PROGRESS" + three digits
constexpr int kProgressDigits = 3;
constexpr int kPollMs = 500;
// Cancel waits at most five polls of 500 ms for the device to leave the running state.
constexpr int kCancelPolls = 5;
constexpr int kCancelPollPauseMs = 500;
constexpr int kFurtherReads = 3;  // reads after the first reply in the mode and echo waits
constexpr unsigned kInfBlink = 129;
constexpr const char* kCodePropertiesPage = "Edit Code Properties";
constexpr const char* kCodePropertiesParameter = "ATS";
constexpr const char* kResultParameter = "LKX";

// The last control view of that widget id on the pages of that dialog name.
EwCtrlVw* findCtrlVw(CDocumentSeam* document, const GwString& dialogName, const GwString& id)
{
    CDlgHandler* root = document ? document->GetPageRoot() : nullptr;
    DynVwPtrArray* pages = root ? root->GetPageList() : nullptr;
    EwCtrlVw* found = nullptr;
    for (int i = 0; pages && i < pages->size(); ++i) {
        GwView* page = pages->at(i);
        if (!page || page->GetDialogName() != dialogName)
            continue;
        DynEwCtrlVwPtrArray* ctrls = page->GetCtrlArray();
        for (int k = 0; k < ctrls->size(); ++k)
            if (EwCtrlVw* c = ctrls->at(k); c && c->id() == id)
                found = c;
    }
    return found;
}

// Runs a dialog of this run modally with the page callback guard released: opened from a guarded
// page command, its timer, Cancel and buttons must run. The command gets its guard back after.
// The image-transfer program started for the run opens its window while the dialog waits, often
// after it: the dialog stays above it, so that the user sees what to answer.
void runReleased(GwView& view)
{
    const GwCallbackRelease release;
    if (GwCore* d = view.dialog()) {
        d->set_stays_on_top(true);
        d->go();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the progress dialog

CAutoSetupProgressDlg::CAutoSetupProgressDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent)
    : GwView(kProgressDialog, parent, repository, document)
{
}

// Without a document or an interface, an empty string is stripped and returned.
GwString CAutoSetupProgressDlg::Request(const GwString& telegram)
{
    CDocumentSeam* document = GetDocument();
    CDevRepoIf* device = document ? document->GetInterface() : nullptr;
    GwString reply = device ? device->Command(telegram, true) : GwString();
    return CDeviceCommand::StripStxEtx(reply);
}

int CAutoSetupProgressDlg::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    // The flag is cleared on each show, so a cancel from an earlier showing cannot stop the new
    // polling.
    m_bCancelRequested = false;
    if (GwCore* d = dialog())
        d->start_timer(kPollMs);
    return 1;
}

void CAutoSetupProgressDlg::ResetBar()
{
    if (GwCore* bar = child(kProgressBar))
        bar->set_slider_value(0);
    m_nLastProgress = 0;
}

int CAutoSetupProgressDlg::OnTimer(GwCore* w, GwEvent*, const GwUD&)
{
    // The timer is stopped first and restarted only after this poll, so polls never overlap and
    // stop once the dialog is hidden or cancelled. Each tick toggles the text between empty and
    // the info string.
    GwCore* d = dialog();
    if (w)
        w->stop_timer();
    if (m_bCancelRequested || !d)
        return 0;
    if (GwCore* text = child(kProgressText))
        text->set_text(text->text().isEmpty() ? ErrorHandler::GetInfStr(kInfBlink) : GwString());
    GwCore* bar = child(kProgressBar);
    if (!bar)
        return 1;
    bar->set_slider_value(QueryProgress());
    // The state is queried only after progress reaches 100, and a running state then keeps
    // polling; an unreadable state counts as running.
    if (m_nLastProgress < 100 || QueryState() == pages::kAutoSetupRunning) {
        if (!m_bCancelRequested && d->is_visible())
            d->start_timer(kPollMs);
        return 1;
    }
    d->hide();
    ResetBar();
    return 1;
}

int CAutoSetupProgressDlg::OnCancelAS(GwCore*, GwEvent*, const GwUD&)
{
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    GwCore* d = dialog();
    if (d)
        d->stop_timer();
    // The timer is stopped before the cancel request, so no poll runs in between; the dialog is
    // hidden even if the device still reports running after the last poll.
    Request(tools::kCmdAutoSetupCancel);
    m_bCancelRequested = true;
    int state = QueryState();
    for (int pass = 0; state == pages::kAutoSetupRunning && pass < kCancelPolls; ++pass) {
        state = QueryState();
        tools::Pause(kCancelPollPauseMs);
    }
    if (d)
        d->hide();
    ResetBar();
    return 1;
}

// "2AS_PROGRESS045" contains the word after position 0 and is longer than 12, so atoi reads "045"
// as 45. A lower value, including atoi's 0 from garbled digits, never moves the bar back.
int CAutoSetupProgressDlg::QueryProgress()
{
    const GwString reply = Request(kProgressRequest);
    if (reply.find(kProgressWord) > 0 && reply.length() > kProgressIndex) {
        const int progress = std::atoi(reply.mid(kProgressIndex).left(kProgressDigits).c_str());
        if (progress >= m_nLastProgress)
            m_nLastProgress = progress;
    }
    return m_nLastProgress;
}

int CAutoSetupProgressDlg::QueryState()
{
    const int state = AutoSetupStateOf(Request(pages::kAutoSetupStateRequest), pages::kAutoSetupRunning);
    return state < 0 ? pages::kAutoSetupRunning : state;
}

// ---------------------------------------------------------------------------------------------
// the start commands

CDeviceCommandStartAutoSetupDefault::CDeviceCommandStartAutoSetupDefault(CCommandHandler* handler)
    : CDeviceCommandStartAutoSetupDefault(handler, tools::kCmdAutoSetup)
{
}

CDeviceCommandStartAutoSetupDefault::CDeviceCommandStartAutoSetupDefault(CCommandHandler* handler, const GwString& name)
    : CDeviceCommand(handler, name, false, true)
{
}

void CDeviceCommandStartAutoSetupDefault::ReportNotAccepted()
{
    ReportError(ErrorHandler::error_msg(tools::kErrNotAccepted) + " <STX>" + Name() + "<ETX>");
}

// Each reply that is not the mode echo uses up one of three further reads, so a fourth mismatch
// fails.
bool CDeviceCommandStartAutoSetupDefault::WaitForOperation()
{
    GwString reply = SendAndReceive(tools::kModeOperation);
    StripStxEtx(reply);
    for (int read = 0; reply != tools::kModeOperation && read < kFurtherReads; ++read) {
        reply = Receive();
        StripStxEtx(reply);
    }
    return reply == tools::kModeOperation;
}

// An error reply fails at once; any other mismatch uses up one of three further reads.
bool CDeviceCommandStartAutoSetupDefault::WaitForStartEcho()
{
    GwString reply = SendAndReceive(Name());
    StripStxEtx(reply);
    for (int read = 0; reply != Name(); ++read) {
        if (reply == tools::kReplyErr || read == kFurtherReads)
            return false;
        reply = Receive();
        StripStxEtx(reply);
    }
    return true;
}

bool CDeviceCommandStartAutoSetupDefault::CanStart()
{
    // Without a usable connection there is nothing to start: said once.
    CDevRepoIf* device = Interface();
    if (Document() && device && device->ConnectionState() == pages::kConnected)
        return true;
    ReportError(ErrorHandler::error_msg(tools::kErrNoConnection));
    return false;
}

// The braces end the wait cursor and destroy the progress dialog before the final state query.
// Execute returns true once the dialog has run, whatever state follows.
bool CDeviceCommandStartAutoSetupDefault::Execute(GwString)
{
    if (!CanStart())
        return false;
    CDocumentSeam* document = Document();
    CDevRepoIf* device = Interface();
    {
        protocol::WaitCursor busy;
        if (EwRepository* repository = Repository())
            repository->ResetChanged();
        // The device must be accepted as a camera before anything is sent or the page command is
        // ended.
        if (!IsCameraId(device->GetDeviceID())) {
            ReportNotAccepted();
            return false;
        }
        document->StartPictureDrop();
        Handler()->RunCommand(Page(), tools::kCmdEnd);
        if (!WaitForOperation() || !WaitForStartEcho()) {
            ReportNotAccepted();
            return false;
        }
        CAutoSetupProgressDlg progress(Repository(), document, ErrorHandler::GetParent());
        runReleased(progress);
    }
    const int state = CheckState();
    if (state == pages::kAutoSetupSuccess || state == pages::kAutoSetupNoResult)
        ShowResults();
    return true;
}

void CDeviceCommandStartAutoSetupDefault::ShowResults()
{
    CDocumentSeam* document = Document();
    // When the page holds the result parameter, its control view is made current and UploadView is
    // called before the finish dialog opens.
    if (EwCtrlVw* result = findCtrlVw(document, pages::kAutoSetupFinish, kResultParameter)) {
        document->SetCurrentCtrlVw(result);
        document->UploadView();
    }
    CAutoSetupFinishDlg finish(Repository(), document, ErrorHandler::GetParent(), CAutoSetupFinishDlg::OwnCopy{});
    const GwString missing = finish.MissingChild();
    // A finish dialog lacking its window or a child is reported and cancelled instead of being
    // run.
    if (!finish.dialog() || !missing.isEmpty()) {
        ReportError(ErrorHandler::GetStr(pages::kErrMissingChild, "Errors", pages::kAutoSetupFinish, missing));
        finish.SendCancel();
        return;
    }
    runReleased(finish);
}

int CDeviceCommandStartAutoSetupDefault::CheckState()
{
    GwString reply = SendAndReceive(pages::kAutoSetupStateRequest);
    const int state = AutoSetupStateOf(StripStxEtx(reply), 0);
    // An unreadable state is reported as not accepted and returned as running, so Execute shows no
    // results.
    if (state < 0) {
        ReportNotAccepted();
        return pages::kAutoSetupRunning;
    }
    return state;
}

CDeviceCommandStartAutoSetupDownload::CDeviceCommandStartAutoSetupDownload(CCommandHandler* handler)
    : CDeviceCommandStartAutoSetupDefault(handler, tools::kCmdAutoSetupDownload)
{
}

bool CDeviceCommandStartAutoSetupDownload::Execute(GwString)
{
    if (!CanStart())
        return false;
    CDocumentSeam* document = Document();
    // Without the code-properties page the setup starts without that download; the connection is
    // checked again in the base Execute.
    if (EwCtrlVw* codeProperties = findCtrlVw(document, kCodePropertiesPage, kCodePropertiesParameter)) {
        document->SetCurrentCtrlVw(codeProperties);
        document->DownloadOneParameter();
    }
    return CDeviceCommandStartAutoSetupDefault::Execute(GwString());
}

CDeviceCommandCancelAutoSetup::CDeviceCommandCancelAutoSetup(CCommandHandler* handler)
    : CDeviceCommand(handler, tools::kCmdAutoSetupCancel, true, true)
{
}
