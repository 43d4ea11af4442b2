#pragma once
// The code properties (image processing), object polling and scanner position pages.

#include "pages/CDlgHandler.h"

class CEditImageProcessing : public CDlgHandler {
public:
    CEditImageProcessing(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditImageProcessing() override;
};

class CEditScannerPosition : public CDlgHandler {
public:
    CEditScannerPosition(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditScannerPosition() override;
};

class CEditObjectPolling : public CDlgHandler {
public:
    CEditObjectPolling(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditObjectPolling() override;
};
