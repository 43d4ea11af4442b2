#include "pages/MatchCodePages.h"

CMatchCodeDlgMgr::CMatchCodeDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CMatchCodeDlgMgr::~CMatchCodeDlgMgr() = default;

CEditMatchCodeSorting::CEditMatchCodeSorting(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditMatchCodeSorting::~CEditMatchCodeSorting() = default;
