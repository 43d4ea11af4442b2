/*
 * Declares the two CAN pages. Their work is done in their constructors and destructors; everything
 * else comes from CDlgHandler.
 */
#pragma once
// The CAN output and input pages.

#include "pages/CDlgHandler.h"

class CEditCANOutputs : public CDlgHandler {
public:
    CEditCANOutputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditCANOutputs() override;
};

class CEditCANInputs : public CDlgHandler {
public:
    CEditCANInputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditCANInputs() override;
};
