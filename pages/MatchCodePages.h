#pragma once
// The match code pages: the match codes and their sorting.

#include "pages/CDlgHandler.h"

class CMatchCodeDlgMgr : public CDlgHandler {
public:
    CMatchCodeDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CMatchCodeDlgMgr() override;
};

class CEditMatchCodeSorting : public CDlgHandler {
public:
    CEditMatchCodeSorting(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditMatchCodeSorting() override;
};
