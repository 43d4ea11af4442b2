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

    // The friend of "SZS": the code content moves before ("1") or after ("0") the separator and
    // the preview is laid out again.
    static void UpdateFormatChain(GwView* view, GwCore* widget);

private:
    // The preview "ChainedFormat": one chained label per part of the output, in output order.
    void BindFormatChain();
};
