#pragma once
// CFuncHnd: the device-function window ("DeviceFunctions"). The user starts the wizards from the
// entries of its execute button, one at a time, answers them with its answer buttons and watches
// the traffic in its list ("MCSL"). It lends the running wizard its dialog, its send path, the
// device interface and the repository, and hands it every telegram received, whole: what the
// link delivers is assembled from start to stop byte first. The result bits of every wizard run
// are OR-ed into the result mask, which the opener reads after the window closed.

#include "monitor/CMonitor.h"
#include "tools/CFuncBase.h"

#include <functional>
#include <memory>

class CDevRepoIf;

class CFuncHnd : public CMonitor {
public:
    // The wizards of the window, one per entry callback.
    enum class WizardKind {
        Autosetup, MatchCodeTeachInDynamic, MatchCodeTeachInStaticWithPharma, MatchCodeTeachInStaticWithoutPharma,
        BackgroundTeachIn, BackgroundReset, FirstGeometryTeachIn, RepeatedGeometryTeachIn, AutoDetectSlaves,
        ShowCPLimits, AdjustingMode, InitializeQZT, ExternalToInternal, InternalToExternal, PercentageEvaluation,
        AnalyseScannerNetwork, LoadDefaultsInDevice, ClearCMC,
    };

    CFuncHnd(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
             CDevConnection* connection, CDevRepoIf* device, EwRepository* repository, const GwCallback& processCallback,
             const GwString& parameter);
    ~CFuncHnd() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    GwString PrepareForShow(const GwString& text) override;
    void ReceiveInform(const GwString& text) override;
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUserButton(GwCore* w, GwEvent* e, const GwUD& ud);

    // Frames the command as the connection does and writes it; nothing is awaited.
    void Send(const GwString& command);

    // A wizard run: stored, prepared, run, finished. A missing wizard is not run.
    void RunWizard(std::unique_ptr<CFuncBase> wizard);
    bool PrepareFunction();
    void ExecuteFunction();
    void FinishFunction();
    bool IsRunning() const { return m_pcoFunction != nullptr; }
    unsigned ResultMask() const { return m_nResultMask; }
    const GwString& Parameter() const { return m_sParameter; }

    // The wizard of a kind (gateway list in the parameter for the forms that take one); null for
    // the kinds this program does not offer yet.
    static std::unique_ptr<CFuncBase> CreateWizard(WizardKind kind, const GwString& parameter);

    // The entry callbacks: each runs its wizard.
    int OnWizard(GwCore* w, WizardKind kind);
    int OnMeasureDecodingTime(GwCore* w, GwEvent* e, const GwUD& ud);

    // The window's own receive callback: whole telegrams to the shown window.
    static int ReceiveChunk_CB(const GwString& chunk);

private:
    void TakeChunk(const GwString& chunk);
    void Deliver(const GwString& telegram);
    void ShowIdle();

    GwCore* m_pcoExecuteBtn = nullptr;
    std::unique_ptr<CFuncBase> m_pcoFunction;
    CDevRepoIf* m_pcoDevRepoIf;
    EwRepository* m_pcoRepo;
    GwCallback m_pcoProcessCB;
    GwString m_sParameter;
    unsigned m_nResultMask = 0;
    GwString m_sPending;  // received bytes of a telegram not yet complete
    bool m_bReceiving = false;  // the window's receive callback is registered
};

// The entry callbacks by name, for the callback-name table.
template <CFuncHnd::WizardKind Kind>
int FuncHndWizard_CB(GwCore* w, GwEvent*, const GwUD&)
{
    CFuncHnd* window = dynamic_cast<CFuncHnd*>(GwView::GET_VIEW_FROM(w));
    return window ? window->OnWizard(w, Kind) : 1;
}
