#pragma once
// The two-dimensional codes of the camera readers and their parameter sets: the Data Matrix and QR
// code options, and up to four parameter sets, each a copy of the main decoding and image
// parameters under names of its own. The parameter-set containers depend on the model.

#include "pages/CDlgHandler.h"

class CEditDPSDlgMgr : public CDlgHandler {
public:
    CEditDPSDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditDPSDlgMgr() override;

private:
    void BindSets();
    // Hides the containers the model has not got.
    void FitToModel();
};

class CPageQRConf : public CDlgHandler {
public:
    CPageQRConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageQRConf() override;
    int OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud) override;
};

class CPageDataMatrixConf : public CDlgHandler {
public:
    CPageDataMatrixConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageDataMatrixConf() override;
    int OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud) override;

private:
    // A combo box where the dialog has one, else a radio group.
    void BindChoice(const char* widget);
};
