#pragma once
// CAutoSetupFinishDlg: the results of a device's auto-setup ("AutoSetup_Finish"). Shown, it
// reads every parameter from the device and shows the found ones read-only with the outcome;
// its buttons store the results permanently, keep them only in the device's working set, or have
// the device restore its settings from before the run. The page factory keeps one as a page (the
// start command reads the result parameters through it); each run shows one of its own.

#include "views/GwView.h"

#include <memory>
#include <utility>

class CDevRepoIf;

// The state in a reply to "2AS_STATE": the digit after "STATE" (found at an index above 0);
// `whenShort` when the reply ends there; -1 when the reply holds no such "STATE".
int AutoSetupStateOf(const GwString& reply, int whenShort);

class CAutoSetupFinishDlg : public GwView {
public:
    // The page: the dialog of the resource files (the factory's one).
    CAutoSetupFinishDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent);
    // One run's dialog: a copy of its own, so that the page keeps its dialog and bindings.
    struct OwnCopy {};
    CAutoSetupFinishDlg(EwRepository* repository, CDocumentSeam* document, GwCore* parent, OwnCopy);

    // The first child the shown dialog needs and lacks; empty when it has them all.
    GwString MissingChild() const;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnSavePerm(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSaveTemp(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDiscard(GwCore* w, GwEvent* e, const GwUD& ud);

    // The device's auto-setup state: 3 running (also for a reply without "STATE"), 1 success,
    // 2 no result.
    int QueryState();
    void SendCancel();
    void Restore();
    // False when the device refused parametrisation or did not confirm the storage (both shown).
    bool StorePermanent();
    void ReloadParameters();

private:
    void Bind(EwRepository* repository);
    // A control view on the child of that name, appended; nothing when the dialog lacks it.
    template <class V, class... A>
    void BindChild(const char* widget, A&&... args)
    {
        if (GwCore* w = child(widget))
            AddCtrlVw(std::make_unique<V>(w, std::forward<A>(args)...).release());
    }
    // The buttons' shared sequence around their own step.
    int RunButton(void (CAutoSetupFinishDlg::*step)());
    void SavePermanentStep();
    void ResetLayout();
    GwString Request(const GwString& telegram);
    CDevRepoIf* Interface() const;
    void SetChildText(const char* name, const GwString& text);
};
