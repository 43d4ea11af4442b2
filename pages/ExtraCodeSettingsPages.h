#pragma once
// The special settings of the 2/5 interleaved and Data Matrix codes.

#include "pages/CDlgHandler.h"

class C25ILSpecialsDlgMgr : public CDlgHandler {
public:
    C25ILSpecialsDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~C25ILSpecialsDlgMgr() override;
};

class CDataMatrixSpecialsDlgMgr : public CDlgHandler {
public:
    CDataMatrixSpecialsDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CDataMatrixSpecialsDlgMgr() override;
};
