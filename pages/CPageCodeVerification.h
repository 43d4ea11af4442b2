#pragma once
// The code verification page.

#include "pages/CDlgHandler.h"

class CPageCodeVerification : public CDlgHandler {
public:
    CPageCodeVerification(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCodeVerification() override;
};
