#include "pages/CanIoPages.h"

CEditCANOutputs::CEditCANOutputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditCANOutputs::~CEditCANOutputs() = default;

CEditCANInputs::CEditCANInputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditCANInputs::~CEditCANInputs() = default;
