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

    // The timer callback of the pictures "CNM_BMP" and "CNT_BMP" (rules start it when the CAN
    // settings change): picks the topology picture for the mode ("CNM") or the termination ("CNT").
    int OnChooseBitmap(GwCore* w, GwEvent* e, const GwUD& ud);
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

    // Both interface choices "GWH" and "GWA" turn red while they name the same interface.
    static void CheckGatewayChoice(GwView* view, GwCore* widget);
};

class CPageNetworkConf : public CDlgHandler {
public:
    CPageNetworkConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageNetworkConf() override;
};
