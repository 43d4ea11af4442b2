#pragma once
// The fieldbus gateway, slave, CAN and Ethernet pages, and the network controller's member page.

#include "pages/CDlgHandler.h"

class CPageSlaveConf : public CDlgHandler {
public:
    CPageSlaveConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageSlaveConf() override;
};

class CPageCANConf : public CDlgHandler {
public:
    CPageCANConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCANConf() override;
};

class CPageEthernetConf : public CDlgHandler {
public:
    CPageEthernetConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageEthernetConf() override;
};

class CPageGatewayConf : public CDlgHandler {
public:
    CPageGatewayConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageGatewayConf() override;
};

class CPageNetworkConf : public CDlgHandler {
public:
    CPageNetworkConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageNetworkConf() override;
};
