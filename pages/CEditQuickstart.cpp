#include "pages/CEditQuickstart.h"

CEditQuickstart::CEditQuickstart(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditQuickstart::~CEditQuickstart() = default;
