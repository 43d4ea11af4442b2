#pragma once
// The device, auxiliary input and mirror pages.

#include "pages/CDlgHandler.h"

class CPageDeviceConf : public CDlgHandler {
public:
    CPageDeviceConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageDeviceConf() override;

    // While the external illumination of a "-3L" camera uses output 1 ("IPe" "1"), the output's
    // controls "ROA"/"ROW" are greyed and "BMP Output1Info" tells why.
    int OnShowOutput1(GwCore* w, GwEvent* e, const GwUD& ud);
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
