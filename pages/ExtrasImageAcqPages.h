#pragma once
// The image acquisition and the extra commands pages.

#include "pages/CDlgHandler.h"

class CPageImageAcqConf : public CDlgHandler {
public:
    CPageImageAcqConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageImageAcqConf() override;
};

class CPageExtrasConf : public CDlgHandler {
public:
    CPageExtrasConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageExtrasConf() override;
};
