#pragma once
// The host interface and data output pages.

#include "pages/CDlgHandler.h"

#include <memory>

class EwChainedLabel;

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

    // The code content's place in the preview stands for no parameter, so it stays out of the
    // page's list: reading and storing the page pass it by.
    std::unique_ptr<EwChainedLabel> m_pCodeLabel;
};
