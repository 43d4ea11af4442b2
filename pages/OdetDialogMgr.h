#pragma once
// The Odette page: seven fields of the Odette data string, each a list of position entries
// ("O<n>P", single blanks between them, at most as many as the parameter's length) and a length
// ("O<n>L"). Each typed character becomes an entry, Backspace removes a whole entry, and a click
// on a row of the page's entry list appends that row's code to the position field left last.

#include "pages/CDlgHandler.h"

class OdetDialogMgr : public CDlgHandler {
public:
    OdetDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~OdetDialogMgr() override;

    int OnFocusOut(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnButton(GwCore* w, GwEvent* e, const GwUD& ud);
    // 1 lets the kit handle the key, 0 means the page consumed it.
    int OnInput(GwCore* w, GwEvent* e, const GwUD& ud);


    // The text after Backspace with the cursor at that position: one whole entry goes with one
    // neighbouring blank. Position 0 changes nothing.
    static GwString RemoveEntryBefore(const GwString& text, int cursor);

private:
    int MaxEntries(const GwString& field) const;
    static void SetTextAtEnd(GwCore* field, const GwString& text);

    GwString m_sLastPositionField;  // the position field that lost the focus last
};
