#include "pages/ExtraCodeSettingsPages.h"

C25ILSpecialsDlgMgr::C25ILSpecialsDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

C25ILSpecialsDlgMgr::~C25ILSpecialsDlgMgr() = default;

CDataMatrixSpecialsDlgMgr::CDataMatrixSpecialsDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CDataMatrixSpecialsDlgMgr::~CDataMatrixSpecialsDlgMgr() = default;
