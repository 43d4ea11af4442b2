#pragma once
// The match code pages: ten match codes "a".."j" with their options and outputs, and their
// sorting with a part of the match-code options. At most three of the twelve outputs may be on.

#include "pages/CDlgHandler.h"

class CMatchCodeDlgMgr : public CDlgHandler {
public:
    CMatchCodeDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CMatchCodeDlgMgr() override;

    // The toggle enables or disables the container "MC1" beside it, with every child.
    int OnCodeValue(GwCore* w, GwEvent* e, const GwUD& ud);
    // An output toggle: the third one on greys the others; a fourth is switched off again.
    int OnYBF755Value(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    // The output toggles the page has, in their order.
    std::vector<GwCore*> Outputs() const;
};

class CEditMatchCodeSorting : public CDlgHandler {
public:
    CEditMatchCodeSorting(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditMatchCodeSorting() override;
};
