/*
 * Runs the steps of a wizard function. It shows a message with chosen buttons and waits for the
 * user's answer, sends telegrams through the handler, and waits until a matching reply turns up
 * among the kept replies. It also walks network gateways and lets the user pick a configuration or
 * members. Attach comes first: without a dialog, handler or device, the steps show nothing, send
 * nothing or open no gateway. The flags m_bWaiting, m_bInWait, m_bCancelPending and m_bCancelled
 * are shared between the button handlers and the waits, and after CancelForGood every later
 * message and wait answers Cancel at once.
 */
#include "tools/CFuncBase.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "pages/PageConstants.h"
#include "tools/CFuncHnd.h"
#include "tools/ChooseDistCfgDlgMgr.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"
#include "views/GwView.h"

#include <algorithm>
#include <cstdio>

using namespace tools;

namespace {

// The message area and its buttons; the wizard shows nothing without all of them.
constexpr const char* kMessageChildren[] = {"ID_MSG", "ID_NXT", "ID_CANCEL", "ID_OK", "ID_CONT", "ID_YES", "ID_NO"};

// Marks the time a wait is open, however it ends.
class InWait {
public:
    // The flag is set when on is true or when it was already set, so a nested guard never clears
    // an outer one; the destructor restores the value from before.
    InWait(bool& flag, bool on) : m_flag(flag), m_before(flag) { m_flag = on || m_before; }
    ~InWait() { m_flag = m_before; }
    InWait(const InWait&) = delete;
    InWait& operator=(const InWait&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

// Two digits with a leading zero: 3 gives "03". The four-byte buffer holds three digits and the
// terminator, so a value of four digits or more is cut to three.
GwString memberName(int n)
{
    char name[4];
    std::snprintf(name, sizeof name, "%02d", n);
    return name;
}

}  // namespace

CFuncBase::CFuncBase() = default;
CFuncBase::~CFuncBase() = default;

void CFuncBase::Attach(GwCore* dialog, CFuncHnd* handler, CDevRepoIf* device, EwRepository* repository)
{
    m_pcoDialog = dialog;
    m_pcoHandler = handler;
    m_pcoDevRepoIf = device;
    m_pcoRepo = repository;
}

// Clearing m_bWaiting ends any loop that polls it; the code stays in m_nAnswer for ShowMessage or
// the caller to read.
void CFuncBase::Answered(int code)
{
    m_bWaiting = false;
    m_nAnswer = code;
}

void CFuncBase::OnOk() { Answered(kAnswerOk); }
void CFuncBase::OnCancel()
{
    // Pressed while no wait was open (during a pause): the next reply wait ends at once, or the
    // press would be lost and that wait would go on until pressed again.
    if (!m_bInWait)
        m_bCancelPending = true;
    Answered(kAnswerCancel);
}
void CFuncBase::OnNext() { Answered(kAnswerNext); }
void CFuncBase::OnYes() { Answered(kAnswerYes); }
void CFuncBase::OnNo() { Answered(kAnswerNo); }

void CFuncBase::CancelForGood()
{
    m_bCancelled = true;
    OnCancel();
}

// At most kMaxKeptReplies replies are kept, and the oldest is dropped first; m_sLastReply holds
// the newest until a match in a wait replaces it.
void CFuncBase::SetReceived(const GwString& text)
{
    m_sLastReply = text;
    if (m_aReplies.size() >= kMaxKeptReplies)
        m_aReplies.erase(m_aReplies.begin());
    m_aReplies.push_back(text);
}

int CFuncBase::ShowMessage(const GwString& text, int mask, bool wait)
{
    // After CancelForGood every message answers Cancel and shows nothing.
    if (m_bCancelled) {
        Answered(kAnswerCancel);
        return m_nAnswer;
    }
    // A new message asks afresh.
    m_bCancelPending = false;
    m_bWaiting = wait;
    // Returns 0 when the dialog or any child is missing; no wait is entered then.
    if (!m_pcoDialog)
        return 0;
    GwCore* c[std::size(kMessageChildren)];
    for (std::size_t i = 0; i < std::size(kMessageChildren); ++i)
        if (!(c[i] = m_pcoDialog->child(kMessageChildren[i])))
            return 0;
    GwCore *msg = c[0], *next = c[1], *cancel = c[2], *ok = c[3], *cont = c[4], *yes = c[5], *no = c[6];
    // Every child starts hidden, so only the buttons the mask names appear.
    for (GwCore* child : c)
        child->hide();
    // In this order, so that the last one shown keeps the focus: OK before Next before Cancel
    // before Yes.
    if (mask & kMaskYesNo) {
        yes->show();
        no->show();
        yes->set_focus();
    }
    if (mask & kMaskCancel) {
        cancel->show();
        cancel->set_focus();
    }
    if (mask & kMaskNext) {
        next->show();
        next->set_focus();
    }
    if (mask & kMaskOk) {
        ok->show();
        ok->set_focus();
    }
    // An empty text leaves the message area and the continue child hidden.
    if (!text.isEmpty()) {
        msg->show();
        msg->set_text(text);
        cont->show();
    }
    // The user answers; the window's hide answers Cancel.
    const InWait inWait(m_bInWait, wait);
    while (m_bWaiting && !m_bCancelled)
        GwWaitFor([this] { return !m_bWaiting || m_bCancelled; }, kWaitSliceMs);
    if (m_bCancelled)
        Answered(kAnswerCancel);
    return m_nAnswer;
}

void CFuncBase::ShowIdleText()
{
    ShowMessage(ErrorHandler::GetInfStr(kInfIdle), 0, false);
}

void CFuncBase::Send(const GwString& command)
{
    // After CancelForGood only the commands listed in kSendAfterCancel go out; SendRestore skips
    // this check.
    if (m_bCancelled && std::none_of(std::begin(kSendAfterCancel), std::end(kSendAfterCancel),
                                     [&](const char* allowed) { return command == allowed; }))
        return;
    Transmit(command);
}

void CFuncBase::SendRestore(const GwString& command)
{
    Transmit(command);
}

void CFuncBase::Transmit(const GwString& command)
{
    // The kept replies are cleared before sending, so a wait that follows cannot match a reply
    // that was kept before this command.
    m_aReplies.clear();
    if (m_pcoHandler)
        m_pcoHandler->Send(command);
}

void CFuncBase::SendAndSleep(const GwString& command, int ms)
{
    Send(command);
    Pause(ms);
}

// Returns the first kept reply that equals the wanted text, or contains it when containing is set;
// found must not be null.
bool CFuncBase::FindReply(const GwString& wanted, bool containing, GwString* found) const
{
    for (const GwString& reply : m_aReplies)
        if (containing ? reply.contains(wanted) : reply == wanted) {
            *found = reply;
            return true;
        }
    return false;
}

bool CFuncBase::WaitFor(const GwString& expected, const GwString& errorText, bool containing)
{
    // A cancel pressed outside a wait ends this wait at once, and the pending cancel is used up.
    if (m_bCancelled || m_bCancelPending) {
        m_bCancelPending = false;
        Answered(kAnswerCancel);
        return false;
    }
    m_bWaiting = true;
    const InWait inWait(m_bInWait, true);
    GwString found;
    // The error text is checked first, so a reply that holds both leaves the error text in
    // m_sLastReply; in both cases WaitFor returns true. An empty error text is skipped.
    auto matched = [&] {
        return (!errorText.isEmpty() && FindReply(errorText, containing, &found)) ||
               FindReply(expected, containing, &found);
    };
    const int limit = static_cast<int>(gb_InitMgr->TimeoutLong());
    // The deadline is fixed once: with a TimeoutLong of 5000 ms, the wait ends 5000 ms after it
    // began, however many slices passed.
    const long long deadline = GwClock::now_ms() + limit;
    for (;;) {
        if (matched()) {
            m_sLastReply = found;
            return true;
        }
        if (!m_bWaiting || m_bCancelled)
            return false;
        // Only a wait the user can end himself may go on without end.
        GwCore* cancel = m_pcoDialog ? m_pcoDialog->child("ID_CANCEL") : nullptr;
        // Visibility is checked on each pass, so showing or hiding Cancel during the wait switches
        // between a wait without end and a timed one.
        const bool userCanEnd = cancel && cancel->is_visible();
        const long long left = deadline - GwClock::now_ms();
        if (!userCanEnd && left <= 0) {
            TimedOut(limit);
            return false;
        }
        // A slice is cut to the time left, so the last slice ends at the deadline.
        const int slice = userCanEnd ? kWaitSliceMs : static_cast<int>(std::min<long long>(left, kWaitSliceMs));
        GwWaitFor([&] { return matched() || !m_bWaiting || m_bCancelled; }, slice);
    }
}

void CFuncBase::TimedOut(int ms)
{
    // Called while the InWait guard is still open, so OnCancel sets the answer to Cancel but
    // leaves no pending cancel for the next wait.
    OnCancel();
    if (GwCore* msg = m_pcoDialog ? m_pcoDialog->child("ID_MSG") : nullptr) {
        msg->show();
        msg->set_text(ErrorHandler::GetStr(kInfNoAnswerIn, "SetupInfos", GwString::number(ms)));
    }
}

bool CFuncBase::WaitForReply(const GwString& expected, const GwString& errorText)
{
    return WaitFor(expected, errorText, false);
}

bool CFuncBase::WaitForReplyContaining(const GwString& expected, const GwString& errorText)
{
    return WaitFor(expected, errorText, true);
}

// Unlike WaitFor, this ignores cancels and the wait flags, always matches by containing, and
// leaves m_sLastReply alone on a miss. matched runs again after the wait because the end of
// GwWaitFor does not tell whether it matched.
bool CFuncBase::WaitBounded(const GwString& expected, const GwString& errorText, int ms)
{
    GwString found;
    auto matched = [&] {
        return (!errorText.isEmpty() && FindReply(errorText, true, &found)) || FindReply(expected, true, &found);
    };
    GwWaitFor(matched, ms);
    if (!matched())
        return false;
    m_sLastReply = found;
    return true;
}

bool CFuncBase::ForEachGateway(const GwString& list, const GatewayStep& step)
{
    bool walkedAll = true;
    GwString rest = list;
    // Tokens are taken from a copy of the list. An empty list never calls step and returns true; a
    // step that returns false stops the walk and makes the result false.
    for (GwString gateway = rest.nextToken(kGatewaySeparator); !gateway.isEmpty();
         gateway = rest.nextToken(kGatewaySeparator)) {
        const bool opened = m_pcoDevRepoIf && m_pcoDevRepoIf->OpenGateway(gateway, false);
        if (!step(gateway, opened)) {
            walkedAll = false;
            break;
        }
    }
    // Never leave the controller switched to a member: the document's later telegrams would
    // reach the wrong device.
    if (m_pcoDevRepoIf)
        m_pcoDevRepoIf->CloseGateway(false);
    return walkedAll;
}

bool CFuncBase::ChooseConfiguration(bool send)
{
    if (m_bCancelled)
        return false;
    ChooseDistCfgDlgMgr chooser(m_pcoDialog);
    GwCore* dialog = chooser.dialog();
    // Returns false when cancelled, when the dialog is missing or when the user cancels;
    // m_sConfigCommand is replaced only when a command is selected, and with send it goes out
    // followed by the configuration pause.
    if (!dialog || dialog->go() == kAnswerCancel)
        return false;
    const GwString command = chooser.SelectedCommand();
    if (command.isEmpty())
        return false;
    m_sConfigCommand = command;
    if (send)
        SendAndSleep(m_sConfigCommand, kConfigurationPauseMs);
    return true;
}

std::optional<std::vector<GwString>> CFuncBase::SelectNetworkMembers(const GwString& members, const GwString& label)
{
    if (m_bCancelled)
        return std::nullopt;
    GwCore* dialog = gw_def_mgr()->load(kSelectMembersDialog, m_pcoDialog);
    if (!dialog)
        return std::nullopt;
    // Frees the loaded dialog on every return below.
    struct Free {
        ~Free() { gw_def_mgr()->free(kSelectMembersDialog); }
    } freeAfter;
    GwCore* select = dialog->child("ID_SELECT");
    if (GwCore* caption = dialog->child("ID_LBL"))
        caption->set_text(label);
    std::vector<GwString> items;
    for (int n = 1; n <= kNetworkMembers; ++n)
        items.push_back(memberName(n));
    items.push_back(kControllerItem);
    for (const GwString& item : items) {
        GwCore* box = select ? select->child(item.c_str()) : nullptr;
        if (!box) {
            ErrorHandler::show_error(ErrorHandler::GetStr(pages::kErrMissingChild, "Errors", kSelectMembersDialog,
                                                          select ? item : GwString("ID_SELECT")));
            return std::nullopt;
        }
        // Every box starts disabled; only the members named in the list are enabled again.
        box->disable();
    }
    GwString tokens = members;
    for (GwString t = tokens.nextToken(kMemberSeparators); !t.isEmpty(); t = tokens.nextToken(kMemberSeparators))
        if (GwCore* box = select->child(t.c_str()))
            box->enable();
    if (dialog->go() == kAnswerCancel)
        return std::nullopt;
    std::vector<GwString> chosen;
    tokens = members;
    // The result follows the list's order, takes only checked boxes and may be empty.
    for (GwString t = tokens.nextToken(kMemberSeparators); !t.isEmpty(); t = tokens.nextToken(kMemberSeparators))
        if (GwCore* box = select->child(t.c_str()); box && box->value() == 1)
            chosen.push_back(t);
    return chosen;
}
