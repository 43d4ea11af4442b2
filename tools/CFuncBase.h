#pragma once
// CFuncBase: the base of the wizards of the device-function window. A wizard is a script of
// telegrams, pauses, reply waits and questions, run inside one call of Run. The window lends it
// its dialog (message area and answer buttons), its send path, the device interface and the
// repository, and hands it every telegram received.
//
// Replies are kept from the last Send on, so a reply that came during a pause or a modal dialog
// still counts; a reply wait matches any of them. A reply wait ends after TimeoutLong unless the
// message area offers Cancel (then the user ends it). Once the window has gone, the run is
// cancelled for good: every later wait and message answers Cancel, and only the telegrams that
// put the device back are sent.

#include "kit/GwString.h"

#include <functional>
#include <optional>
#include <vector>

class CDevRepoIf;
class CFuncHnd;
class EwRepository;
class GwCore;

class CFuncBase {
public:
    CFuncBase();
    virtual ~CFuncBase();
    CFuncBase(const CFuncBase&) = delete;
    CFuncBase& operator=(const CFuncBase&) = delete;

    // ---- the virtual slots, in order
    // The result bits for the window's result mask.
    virtual unsigned Run() = 0;
    virtual void Attach(GwCore* dialog, CFuncHnd* handler, CDevRepoIf* device, EwRepository* repository);
    virtual void OnOk();
    virtual void OnCancel();
    virtual void OnNext();
    virtual void OnYes();
    virtual void OnNo();
    virtual void SetReceived(const GwString& text);
    virtual int StateMask() { return 0; }
    virtual void SetParameter(const GwString& text) { m_sParameter = text; }
    // The members chosen in the member dialog, in the order of the members text; nothing when the
    // dialog is missing, lacks one of its items (shown) or was cancelled.
    virtual std::optional<std::vector<GwString>> SelectNetworkMembers(const GwString& members, const GwString& label);

    // ---- services of the scripts
    // Shows the text with the buttons of the mask and, with wait, returns the answer; 0 when the
    // dialog lacks a child of the message area.
    int ShowMessage(const GwString& text, int mask, bool wait);
    void ShowIdleText();
    void Send(const GwString& command);
    // Sends also after the window has gone: only for the telegrams that put the device back (the
    // closing "11", "13" and a kept value, the end of a teach-in).
    void SendRestore(const GwString& command);
    void SendAndSleep(const GwString& command, int ms);
    bool WaitForReply(const GwString& expected, const GwString& errorText);
    bool WaitForReplyContaining(const GwString& expected, const GwString& errorText);
    // A containing wait that neither a button nor the window's going ends: it ends on a match (or
    // the error text) or after ms on the kit's clock. Restoring walks use it.
    bool WaitBounded(const GwString& expected, const GwString& errorText, int ms);
    // One step per gateway of the ";"-list, in order, with the gateway opened for it; a gateway
    // that does not open gets the step with opened false and nothing is sent to it. The step
    // returns false to end the walk. The gateway is closed at the end, however the walk ended.
    // True when every step ran and none asked to stop.
    using GatewayStep = std::function<bool(const GwString& gateway, bool opened)>;
    bool ForEachGateway(const GwString& list, const GatewayStep& step);
    // The configuration chosen in "Choose Configuration" ("2AA" + n), sent with a pause when
    // asked to; false (nothing sent) on Cancel or with none ticked.
    bool ChooseConfiguration(bool send);

    // The window went away: this and every later wait answers Cancel.
    void CancelForGood();
    bool IsCancelled() const { return m_bCancelled; }
    int Answer() const { return m_nAnswer; }
    const GwString& LastReply() const { return m_sLastReply; }
    const GwString& ConfigurationCommand() const { return m_sConfigCommand; }
    const GwString& Parameter() const { return m_sParameter; }

protected:
    GwCore* Dialog() const { return m_pcoDialog; }
    CFuncHnd* Handler() const { return m_pcoHandler; }
    CDevRepoIf* Device() const { return m_pcoDevRepoIf; }
    EwRepository* Repository() const { return m_pcoRepo; }

private:
    void Answered(int code);
    // The first kept reply that matches (exactly or containing); empty when none does.
    bool FindReply(const GwString& wanted, bool containing, GwString* found) const;
    bool WaitFor(const GwString& expected, const GwString& errorText, bool containing);
    void TimedOut(int ms);
    void Transmit(const GwString& command);

    bool m_bWaiting = false;
    int m_nAnswer = 0;
    GwString m_sLastReply;
    GwCore* m_pcoDialog = nullptr;
    CFuncHnd* m_pcoHandler = nullptr;
    EwRepository* m_pcoRepo = nullptr;
    CDevRepoIf* m_pcoDevRepoIf = nullptr;
    GwString m_sParameter;
    GwString m_sConfigCommand;
    std::vector<GwString> m_aReplies;  // since the last Send
    bool m_bCancelled = false;
    bool m_bCancelPending = false;  // Cancel pressed between two waits
    bool m_bInWait = false;         // a message or reply wait is open
};
