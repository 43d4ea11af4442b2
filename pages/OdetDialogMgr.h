#pragma once
// The Odette page.

#include "pages/CDlgHandler.h"

class OdetDialogMgr : public CDlgHandler {
public:
    OdetDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~OdetDialogMgr() override;
};
