#pragma once
// CTerminal: the terminal window ("Terminal"). The user types telegrams for the device and sees
// the traffic in both directions; one button per operating mode switches the device. Two layouts:
// - normal: a typed text goes out framed with the connection's transmit bytes, and the list shows
//   telegrams without their frame bytes;
// - extended: the user picks the start and the stop character, control characters are typed and
//   (with the conversion on) shown as «tokens».
// The display of received telegrams can be stopped and resumed; a double click on a line copies
// its telegram back into the command field. The window lives for one modal run of the document.

#include "kit/GwConstants.h"
#include "monitor/CMonitor.h"

#include <memory>

class ChooseDistCfgDlgMgr;

class CTerminal : public CMonitor {
public:
    // The requested mode is switched to when the window shows (empty: none); the enabled modes
    // text (such as "OP_MODES: 11,12,13") decides which mode buttons show.
    CTerminal(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
              const GwString& requestedMode, const GwString& enabledModes, CDevConnection* connection);
    ~CTerminal() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    GwString PrepareForShow(const GwString& text) override;
    void ReceiveInform(const GwString& text) override;

    // One telegram in the current layout; false when nothing was sent (an empty text in the
    // normal layout, an unreadable token in the extended one, no connection).
    bool SendText(const GwString& text);
    void ChangeScannerMode(const GwString& mode);
    // "2AA" and the first configuration ticked in the configuration dialog; empty for none.
    GwString SelectedConfigCommand() const;
    void SetExtendedMode();
    void SetNormalMode();
    void StartReceiving();
    void StopReceiving();

    bool IsExtended() const { return m_bExtended; }
    bool IsReceivingStopped() const { return m_bReceivingStopped; }
    ChooseDistCfgDlgMgr* ConfigurationDialog() const { return m_pcoConfigDlg.get(); }

    // ---- the window's events
    int OnWrite(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDelete(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChangeScannerMode(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChangeTerminalMode(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnConvert(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStopReceive(GwCore* w, GwEvent* e, const GwUD& ud);
    // Bound by OnShow as the list's default action (a double click on a line).
    int OnListDefault(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);

    // Set while a mode button's change runs: a second one waits its turn by being dropped, and
    // the device's echoes do not move the buttons meanwhile.
    static bool s_bModeChange;

private:
    // A child of the dialog while the dialog exists.
    GwCore* Part(GwCore* field) const { return dialog() ? field : nullptr; }
    // The «name» of the entry chosen in a frame list.
    static GwString FrameToken(GwCore* list);
    void ShowEnabledModes();
    void ApplyRequestedMode();
    // The configuration step of modes "12" and "1K": the user's choice is sent, nothing when he
    // cancelled or ticked none.
    void ConfigurationStep();
    void SelectChild(const GwString& name);

    std::unique_ptr<ChooseDistCfgDlgMgr> m_pcoConfigDlg;
    GwCore* m_pcoCmd = nullptr;
    GwCore* m_pcoStartFrame = nullptr;
    GwCore* m_pcoStopFrame = nullptr;
    GwCore* m_pcoConvert = nullptr;
    GwRectangle m_ExtendedRect;
    GwRectangle m_NormalRect;
    GwString m_sRequestedMode;
    GwString m_sEnabledModes;
    bool m_bExtended = false;
    bool m_bReceivingStopped = false;
};
