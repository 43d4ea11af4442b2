#pragma once
// NorvCharDialogMgr: the editor "EditChar" of one-character parameters. The character is picked
// from the dialog's list of all characters less the parameter's exceptions, or typed. In direct
// mode the editor writes to a target widget instead of the repository.

#include "views/GwView.h"

#include <memory>

class NorvCharDialogMgr : public GwView {
public:
    NorvCharDialogMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document, GwCore* parent);
    ~NorvCharDialogMgr() override;

    // 0 without a control or a character list. Direct mode works on the target (the control's own
    // widget when none is given).
    int Init(EwCtrlVw* control, bool direct = false, GwCore* target = nullptr);

    int OnKey(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnButton(GwCore* w, GwEvent* e, const GwUD& ud);
    // Stores the character; one the parameter refuses keeps the dialog open with the field marked.
    int OnOK(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCancel(GwCore* w, GwEvent* e, const GwUD& ud);

    static int Button_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OK_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // Every row of the list as the resource has it, taken on the first Init.
    static std::unique_ptr<DynGwStringPtrArray> m_papszAll;

protected:
    void FetchChars(GwCore* list);
    void SetChars(GwCore* list);

private:
    GwString m_sParamName;
    GwString m_sCtrlName;
    GwString m_sSavedTitle;
    GwCore* m_pcoTarget = nullptr;
    std::shared_ptr<bool> m_pTargetAlive;
    GwString m_sStartText;
};
