#pragma once
// DetectDlgMgr: the dialog "Auto Detect" in which a detector runs. It starts the detection by
// itself shortly after it is shown, shows the setting being tried and the progress, reports the
// outcome in words, and on confirmation stores the found settings and closes with 6; cancel
// closes with 15 in any phase. The dialog does not own the detector.
//
// The detection runs inside the button callback and pumps the event queue, so a second press or
// cancel arrives while it runs; both only raise the detector's stop flag.

#include "views/GwView.h"

class CAutoDetect;

class DetectDlgMgr : public GwView {
public:
    enum Phase { Ready = 0, Running = 1, Found = 2 };

    DetectDlgMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent, CAutoDetect* detector);
    ~DetectDlgMgr() override;

    static int Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Button_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Timer_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ChooseCom_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    // The view's show callback under the name the dialog binds.
    static int Show_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return GwView::Show_CB(w, e, ud); }

    int OnCancel(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnButton(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChooseCom(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;

    // The name of the first switched-on toggle among the group's children; empty when none is.
    GwString GetRadioValue(const GwString& groupName) const;

    int GetPhase() const { return m_nPhase; }
    GwString FoundParameters() const { return m_sFoundPars; }

    // The callback names of the dialog, for the tables of the programs (and the tests).
    static const GwFuncDesc* FuncDesc();

private:
    void Report(int result);
    void FillPortList();
    void SetTexts(unsigned button, const GwString& state);

    CAutoDetect* m_pDetector;
    int m_nPhase = Ready;
    GwCore* m_pcoButton = nullptr;
    GwCore* m_pcoState = nullptr;
    GwCore* m_pcoPara = nullptr;
    GwString m_sFoundPars;
    bool m_bCancelled = false;
};
