#pragma once
// The result output and data string pages.

#include "pages/CDlgHandler.h"

class OutputDlgMgr : public CDlgHandler {
public:
    OutputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~OutputDlgMgr() override;
};

class CExtDataStringDlgMgr : public CDlgHandler {
public:
    CExtDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CExtDataStringDlgMgr() override;
};

class CQLMDataStringDlgMgr : public CDlgHandler {
public:
    CQLMDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CQLMDataStringDlgMgr() override;
};
