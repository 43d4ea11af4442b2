#pragma once
// The two-dimensional codes and the parameter sets: DPS, QR code, Data Matrix.

#include "pages/CDlgHandler.h"

class CEditDPSDlgMgr : public CDlgHandler {
public:
    CEditDPSDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditDPSDlgMgr() override;
};

class CPageQRConf : public CDlgHandler {
public:
    CPageQRConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageQRConf() override;
};

class CPageDataMatrixConf : public CDlgHandler {
public:
    CPageDataMatrixConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageDataMatrixConf() override;
};
