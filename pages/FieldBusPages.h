/*
 * Declares the five host interface page handlers; each adds only a constructor and a destructor to
 * CDlgHandler.
 */
#pragma once
// The host interface protocols and field-bus pages: RK512, Modbus, DeviceNet, PROFIBUS DP, Ethernet TCP/IP.

#include "pages/CDlgHandler.h"

class RK512DialogMgr : public CDlgHandler {
public:
    // The constructor takes repository, dialogName, document and parent, and passes them on to
    // CDlgHandler in the order dialogName, parent, repository, document.
    RK512DialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~RK512DialogMgr() override;
};

class CEditModbus : public CDlgHandler {
public:
    CEditModbus(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditModbus() override;
};

class CDeviceNetDlgMgr : public CDlgHandler {
public:
    CDeviceNetDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CDeviceNetDlgMgr() override;
};

class CPROFIBUSDPDlgMgr : public CDlgHandler {
public:
    CPROFIBUSDPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPROFIBUSDPDlgMgr() override;
};

class CEthernetTCPIPDlgMgr : public CDlgHandler {
public:
    CEthernetTCPIPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEthernetTCPIPDlgMgr() override;
};
