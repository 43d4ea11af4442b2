#pragma once
// The device, auxiliary input and mirror pages.

#include "pages/CDlgHandler.h"

class CPageDeviceConf : public CDlgHandler {
public:
    CPageDeviceConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageDeviceConf() override;
};

class CPageAuxConf : public CDlgHandler {
public:
    CPageAuxConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageAuxConf() override;
};

class CPageMirrorConf : public CDlgHandler {
public:
    CPageMirrorConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageMirrorConf() override;
};
