#pragma once
// NorvStrDialogMgr: the editor "EditStr" of parameters whose display form is a list of tokens:
// printable characters typed one by one and variable codes picked from the list of those the
// parameter allows. Backspace deletes whole tokens; the parameter's length bounds their number.
// The variable codes are described once per process by the dialog "StringVariables".

#include "views/GwView.h"

#include <memory>

class NorvStrDialogMgr : public GwView {
public:
    NorvStrDialogMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document, GwCore* parent);
    // Removes the rows it added and gives the dialog its title back.
    ~NorvStrDialogMgr() override;

    // Shows the control's parameter and its variable codes; 0 without a control or a code list.
    int Init(EwCtrlVw* control);

    int OnKey(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    // A click on a code row inserts its identifier at the cursor.
    int OnButton(GwCore* w, GwEvent* e, const GwUD& ud);
    // Stores the text; a text the parameter refuses keeps the dialog open with the field marked.
    int OnOK(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCancel(GwCore* w, GwEvent* e, const GwUD& ud);

    static int Button_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OK_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The known variable codes and their descriptions, index for index; filled on the first Init.
    static std::unique_ptr<DynGwStringPtrArray> m_papszVarCodeIdent;
    static std::unique_ptr<DynGwStringPtrArray> m_papszVarCodeDescr;

protected:
    void FetchVarcodes();
    // "identifier|description", or the identifier alone when it is not described.
    GwString get_var_text(const GwString& ident) const;
    void RemoveVarcodes();

private:
    int MaxTokens() const;

    GwString m_sParamName;
    GwString m_sCtrlName;
    GwString m_sSavedTitle;
};
