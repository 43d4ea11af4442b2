#include "pages/FieldBusPages.h"

RK512DialogMgr::RK512DialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

RK512DialogMgr::~RK512DialogMgr() = default;

CEditModbus::CEditModbus(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditModbus::~CEditModbus() = default;

CDeviceNetDlgMgr::CDeviceNetDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CDeviceNetDlgMgr::~CDeviceNetDlgMgr() = default;

CPROFIBUSDPDlgMgr::CPROFIBUSDPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPROFIBUSDPDlgMgr::~CPROFIBUSDPDlgMgr() = default;

CEthernetTCPIPDlgMgr::CEthernetTCPIPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEthernetTCPIPDlgMgr::~CEthernetTCPIPDlgMgr() = default;
