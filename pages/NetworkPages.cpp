#include "pages/NetworkPages.h"

#include "views/EwCtrlVw.h"

CPageSlaveConf::CPageSlaveConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageSlaveConf::~CPageSlaveConf() = default;

CPageCANConf::CPageCANConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCANConf::~CPageCANConf() = default;

CPageEthernetConf::CPageEthernetConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageEthernetConf::~CPageEthernetConf() = default;

CPageGatewayConf::CPageGatewayConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageGatewayConf::~CPageGatewayConf() = default;

// The member list and the controller's name, shown only.
CPageNetworkConf::CPageNetworkConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"OML", "DIN"});
}

CPageNetworkConf::~CPageNetworkConf() = default;
