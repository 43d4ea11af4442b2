#pragma once
// The host interface and data output pages.

#include "pages/CDlgHandler.h"

class CPageHostConf : public CDlgHandler {
public:
    CPageHostConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageHostConf() override;
};

class CPageDataConf : public CDlgHandler {
public:
    CPageDataConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageDataConf() override;
};
