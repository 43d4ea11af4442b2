#include "pages/OutputPages.h"

OutputDlgMgr::OutputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

OutputDlgMgr::~OutputDlgMgr() = default;

CExtDataStringDlgMgr::CExtDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CExtDataStringDlgMgr::~CExtDataStringDlgMgr() = default;

CQLMDataStringDlgMgr::CQLMDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CQLMDataStringDlgMgr::~CQLMDataStringDlgMgr() = default;
