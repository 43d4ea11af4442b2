#pragma once
// The page commands that run a reading action with the device's "LTI" set to 1 for the time of
// the action: one trigger cycle ("TRIGGER_ON_OFF"), and the teach-in of the camera's region of
// interest ("2TEACH_IN_ROI"), which then shows the new region and runs a cycle.
//
// Prepare raises the request time-out, keeps "LTI" and writes 1; Finish writes the kept value
// back (up to ten attempts) and restores the time-out. A Finish before any Prepare that read
// "LTI" writes nothing of it.

#include "tools/CDeviceCommand.h"

#include <optional>

namespace protocol {
class InfoBox;
}

class CTriggerCycleCommand : public CDeviceCommand {
public:
    CTriggerCycleCommand(CCommandHandler* handler, const GwString& name, const char* prepareText,
                         const char* finishText, unsigned refusedMessage);
    bool Prepare(GwString args) override;
    bool Finish(GwString args) override;

protected:
    // The request sent with wait; STX and ETX removed.
    GwString Request(const GwString& telegram);
    // Reports a refusal, a busy device or silence (the box closed first); false for any other reply.
    bool ReportedFailure(const GwString& reply, unsigned refusedMessage, std::optional<protocol::InfoBox>& box);
    GwString NoAnswerText() const;
    // "21", a pause, "22", a pause, each through the handler.
    void TriggerCycle();

private:
    // One attempt at writing the kept value back; true when the device is back in operation.
    bool RestoreAttempt(bool& result, std::optional<protocol::InfoBox>& box);

    const char* m_pPrepareText;
    const char* m_pFinishText;
    unsigned m_uRefusedMessage;
    unsigned long m_ulSavedTimeout = 0;
    bool m_bTimeoutSaved = false;
    GwString m_sSavedLti;
};

class CDeviceCommandTriggerOnOff : public CTriggerCycleCommand {
public:
    explicit CDeviceCommandTriggerOnOff(CCommandHandler* handler);
    bool Execute(GwString args) override;
};

class CDeviceCommand2TeachInRoi : public CTriggerCycleCommand {
public:
    explicit CDeviceCommand2TeachInRoi(CCommandHandler* handler);
    bool Execute(GwString args) override;
    // Reads the page "Edit ROI settings" from the device again; nothing without that page.
    void RefreshRoiPage();

private:
    enum class Outcome { Taught, NotTaught, Failed };
    // Reads the device's messages until its teach-in answer, a failure or the bound.
    Outcome AwaitTeachIn(std::optional<protocol::InfoBox>& box);
    void ShowTaughtRegion(std::optional<protocol::InfoBox>& box);
};
