#include "pages/TwoDCodePages.h"

CEditDPSDlgMgr::CEditDPSDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditDPSDlgMgr::~CEditDPSDlgMgr() = default;

CPageQRConf::CPageQRConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageQRConf::~CPageQRConf() = default;

CPageDataMatrixConf::CPageDataMatrixConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageDataMatrixConf::~CPageDataMatrixConf() = default;
