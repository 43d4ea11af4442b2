#pragma once
// The auto-focus pages: focus mode and distances, focus limits and the optimisation of the focus
// search. They only bind their dialogs' widgets; the rest is the control views' and the rules'.

#include "pages/CDlgHandler.h"

class CPageAutoFocus : public CDlgHandler {
public:
    CPageAutoFocus(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageAutoFocus() override;
};

class CPageAutoFocusLimits : public CDlgHandler {
public:
    CPageAutoFocusLimits(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageAutoFocusLimits() override;
};

class CPageAutoFocusOptimizations : public CDlgHandler {
public:
    CPageAutoFocusOptimizations(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                GwCore* parent);
    ~CPageAutoFocusOptimizations() override;
};
