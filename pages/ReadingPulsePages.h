/*
 * Declares five page handlers that add nothing to CDlgHandler's interface except a constructor and
 * an overriding destructor. Each constructor takes the same repository, dialog name, document and
 * parent as the other pages, so callers build these pages and drive them through CDlgHandler
 * alone.
 */
#pragma once
// The reading pulse, OPC, sensor input, redundant mode and KLARO pages.

#include "pages/CDlgHandler.h"

class NorvLTDialogMgr : public CDlgHandler {
public:
    NorvLTDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~NorvLTDialogMgr() override;
};

class OPCDialogMgr : public CDlgHandler {
public:
    OPCDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~OPCDialogMgr() override;
};

class SensorInputDlgMgr : public CDlgHandler {
public:
    SensorInputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~SensorInputDlgMgr() override;
};

class CRedundantMode : public CDlgHandler {
public:
    CRedundantMode(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CRedundantMode() override;
};

class CKLARODlgMgr : public CDlgHandler {
public:
    CKLARODlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CKLARODlgMgr() override;
};
