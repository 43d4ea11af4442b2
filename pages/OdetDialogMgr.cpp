#include "pages/OdetDialogMgr.h"

OdetDialogMgr::OdetDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

OdetDialogMgr::~OdetDialogMgr() = default;
