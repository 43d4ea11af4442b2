#pragma once
// CIOSignalChoice: the signal choice ("SignalChoice") in front of the I/O monitoring. The user
// picks up to 15 signals from the source lists (triggers, sensors, relay, outputs, the host line),
// orders them in the plot list and starts the trend window, as often as he likes. Opening it sets
// the device to send its I/O records ("BT" 0); closing it gives the device its own setting back.

#include "views/GwView.h"

class CDevRepoIf;

class CIOSignalChoice : public GwView {
public:
    CIOSignalChoice(const GwString& dialogName, GwCore* parent, CDevRepoIf* device);
    ~CIOSignalChoice() override;

    int OnComboSelect(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnComboFocus(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFocus(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnAdd(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnRemove(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUpwards(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDownwards(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStart(GwCore* w, GwEvent* e, const GwUD& ud);
    // The trend window's modal run with this dialog disabled; 0 without a window.
    int RunMonitoring(GwCore* window);

    static int ComboSelect_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ComboFocus_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Focus_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Add_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Remove_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Upwards_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Downwards_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Start_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- state (tests)
    const GwString& SavedOutputReply() const { return m_sSavedBT; }
    const GwString& PendingSignal() const { return m_sPending; }
    int PlotCount() const { return m_iPlotCount; }
    GwCore* PlotList() const { return m_pcoPlotList; }

private:
    void SelectedText(GwCore* list);
    void EnableStart();

    CDevRepoIf* m_pcoDevIf = nullptr;
    GwCore* m_pcoPlotList = nullptr;
    GwString m_sSavedBT;
    GwString m_sPending;
    int m_iPlotCount = 0;
};
