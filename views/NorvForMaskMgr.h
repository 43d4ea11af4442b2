#pragma once
// NorvForMaskMgr: the editor "EditForMask" of format masks, two-digit codes 01..92 stored one
// after another and closed by "00" when shorter than the parameter. The field shows the codes as
// blank-separated pairs; only digits are taken, and Backspace deletes a whole pair.

#include "views/GwView.h"

class NorvForMaskMgr : public GwView {
public:
    NorvForMaskMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document, GwCore* parent);
    ~NorvForMaskMgr() override = default;

    // Shows the control's mask in pairs; always 0.
    int Init(EwCtrlVw* control);

    int OnKey(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnFocus(GwCore* w, GwEvent* e, const GwUD& ud);
    // Stores the joined pairs; a mask the parameter refuses keeps the dialog open, field marked.
    int OnOK(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCancel(GwCore* w, GwEvent* e, const GwUD& ud);

    static int Focus_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OK_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The edit form of a stored mask, and the stored form of an edit form (without the closing
    // pair, which depends on the parameter's length).
    static GwString EditForm(const GwString& stored);
    static GwString StoredForm(const GwString& edited);

private:
    int Length() const;

    GwString m_sParamName;
};
