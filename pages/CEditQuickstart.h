#pragma once
// The quick start page of the camera readers.

#include "pages/CDlgHandler.h"

class CEditQuickstart : public CDlgHandler {
public:
    CEditQuickstart(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditQuickstart() override;
};
