#pragma once
// The trigger and parametrisation-mode page commands.
//
// "21" and "22" send themselves and expect their echo. "2TRIGGER_ON", "2TRIGGER_OFF", "2BEGIN" and
// "2END" run the echo exchange: the device is put into operation ("11"), then the command is
// sent and its echo read. "2BEGIN" opens the parametrisation bracket: the request time-out and
// the five settings time-outs go to 10000 ms and the settings lose their ini file name, so that
// nothing of the bracket is written; "2END" (linked to it) closes the bracket and puts the old
// values back. A bracket that fails to open, and a program that ends with it open, restore too.

#include "tools/CDeviceCommand.h"

// "21" / "22": the trigger telegram and its echo.
class CTriggerTelegramCommand : public CDeviceCommand {
public:
    CTriggerTelegramCommand(CCommandHandler* handler, const GwString& name, unsigned infoText);
    bool Execute(GwString args) override;

private:
    unsigned m_uInfoText;
};

class CDeviceCommand21 : public CTriggerTelegramCommand {
public:
    explicit CDeviceCommand21(CCommandHandler* handler);
};

class CDeviceCommand22 : public CTriggerTelegramCommand {
public:
    explicit CDeviceCommand22(CCommandHandler* handler);
};

// The echo exchange: stage A "11", stage B the name and its echo.
class CEchoCommand : public CDeviceCommand {
public:
    CEchoCommand(CCommandHandler* handler, const GwString& name, unsigned infoText, const char* errEnding);
    bool Execute(GwString args) override;

protected:
    virtual void BeforeModeChange() {}
    virtual void AfterModeChangeFailed() {}
    virtual void AfterEcho() {}

private:
    enum class Echo { Seen, Refused, Busy, Nothing, Other };
    // Reads until the echo, "ERR" or "DEVICE BUSY" shows, nothing more comes, or the request
    // time-out has passed since the stage began.
    Echo ReadEcho();
    GwString EndingText(const char* ending) const;

    unsigned m_uInfoText;
    const char* m_pErrEnding;
};

class CDeviceCommand2TRIGGER_ON : public CEchoCommand {
public:
    explicit CDeviceCommand2TRIGGER_ON(CCommandHandler* handler);

protected:
    void BeforeModeChange() override;
};

class CDeviceCommand2TRIGGER_OFF : public CEchoCommand {
public:
    explicit CDeviceCommand2TRIGGER_OFF(CCommandHandler* handler);
};

// The values the bracket replaced.
struct BracketValues {
    unsigned long connectionTimeout = 0;
    unsigned standard = 0;
    unsigned standardPlus = 0;
    unsigned longTimeout = 0;
    unsigned longPlus = 0;
    unsigned network = 0;
    GwString iniFile;
};

class CDeviceCommand2END : public CEchoCommand {
public:
    explicit CDeviceCommand2END(CCommandHandler* handler);
    void SetTimeouts(const BracketValues& saved);
    bool HoldsBracket() const { return m_bSaved; }
    // Puts the saved values back and forgets them; the connection's time-out only with one.
    void Restore(bool connection);
    void RestoreBeforeExit() override { Restore(false); }

protected:
    void AfterEcho() override { Restore(true); }

private:
    BracketValues m_saved;
    bool m_bSaved = false;
};

class CDeviceCommand2BEGIN : public CEchoCommand {
public:
    explicit CDeviceCommand2BEGIN(CCommandHandler* handler);
    void SetEndCommand(CDeviceCommand2END* end) { m_pEnd = end; }

protected:
    void BeforeModeChange() override;
    void AfterModeChangeFailed() override;

private:
    CDeviceCommand2END* m_pEnd = nullptr;
    unsigned long m_ulPreviousTimeout = 0;
};
