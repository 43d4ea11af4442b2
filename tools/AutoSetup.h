#pragma once
// Auto-setup of the camera families: the page commands that start it ("2AS_START_BDO", and
// "2AS_START_BDO_CNF" after writing the code properties' "ATS"), the table entry "2AS_CANCEL"
// (sends nothing), and the progress dialog that polls the device until it has finished. The
// result dialog is pages/CAutoSetupFinishDlg.
//
// Each run makes its own pair of dialogs. They run modally with the page callback guard
// released, so that their buttons work, and the guard is taken back after each.

#include "tools/CDeviceCommand.h"
#include "views/GwView.h"

class CAutoSetupProgressDlg : public GwView {
public:
    CAutoSetupProgressDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent);

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCancelAS(GwCore* w, GwEvent* e, const GwUD& ud);
    // The highest percentage the device reported so far (it never goes back).
    int QueryProgress();
    // 3 while running, also for a reply without a state.
    int QueryState();
    int LastProgress() const { return m_nLastProgress; }

private:
    GwString Request(const GwString& telegram);
    void ResetBar();

    int m_nLastProgress = 0;
    bool m_bCancelRequested = false;
};

class CDeviceCommandStartAutoSetupDefault : public CDeviceCommand {
public:
    explicit CDeviceCommandStartAutoSetupDefault(CCommandHandler* handler);
    bool Execute(GwString args) override;
    // The final state; a reply without a state is reported and counts as 3.
    int CheckState();

protected:
    CDeviceCommandStartAutoSetupDefault(CCommandHandler* handler, const GwString& name);
    bool CanStart();

private:
    void ReportNotAccepted();
    bool WaitForOperation();
    bool WaitForStartEcho();
    void ShowResults();
};

class CDeviceCommandStartAutoSetupDownload : public CDeviceCommandStartAutoSetupDefault {
public:
    explicit CDeviceCommandStartAutoSetupDownload(CCommandHandler* handler);
    bool Execute(GwString args) override;
};

class CDeviceCommandCancelAutoSetup : public CDeviceCommand {
public:
    explicit CDeviceCommandCancelAutoSetup(CCommandHandler* handler);
    bool Execute(GwString) override { return true; }
};
