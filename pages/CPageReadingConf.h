#pragma once
// The reading configuration page.

#include "pages/CDlgHandler.h"

class CPageReadingConf : public CDlgHandler {
public:
    CPageReadingConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageReadingConf() override;
};
