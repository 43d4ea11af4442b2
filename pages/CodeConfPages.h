#pragma once
// The code configuration and the decoder optimisation.

#include "pages/CDlgHandler.h"

class CPageCodeConf : public CDlgHandler {
public:
    CPageCodeConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCodeConf() override;
};

class CPageOptimization : public CDlgHandler {
public:
    CPageOptimization(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageOptimization() override;
};
