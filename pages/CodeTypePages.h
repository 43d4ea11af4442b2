#pragma once
// The pages of the single code types: per code type its lengths, check digit and options. The
// UPC and EAN pages let a choice write its own name into a related parameter; the EAN 128 page
// (and the Data Matrix and QR code pages) open the character editor through CodeCharEdit.

#include "pages/CDlgHandler.h"

// The character editor of the code pages: the view's own, and 0 to the kit whatever it answered.
int CodeCharEdit(GwView& page, GwCore* w, GwEvent* e, const GwUD& ud);

class CPageCodabar : public CDlgHandler {
public:
    CPageCodabar(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCodabar() override;
};

class CPageCode39 : public CDlgHandler {
public:
    CPageCode39(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCode39() override;
};

class CPageUPC : public CDlgHandler {
public:
    CPageUPC(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageUPC() override;
    int OnSetRelated(GwCore* w, GwEvent* e, const GwUD& ud);
};

class CPageEAN : public CDlgHandler {
public:
    CPageEAN(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageEAN() override;
    int OnSetRelated(GwCore* w, GwEvent* e, const GwUD& ud);
};

class CPage25IL : public CDlgHandler {
public:
    CPage25IL(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPage25IL() override;

private:
    // Ten fields and choices when the dialog has "CEeA", else the one compound "CEeC".
    void BindLengths();
};

class CPageCode93 : public CDlgHandler {
public:
    CPageCode93(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCode93() override;
};

class CPageCode128 : public CDlgHandler {
public:
    CPageCode128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCode128() override;
};

class CPageEAN128 : public CDlgHandler {
public:
    CPageEAN128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageEAN128() override;
    int OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud) override;
};

class CPagePharma : public CDlgHandler {
public:
    CPagePharma(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPagePharma() override;
};

class CPagePDF417 : public CDlgHandler {
public:
    CPagePDF417(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPagePDF417() override;
};

class CPage25Ind : public CDlgHandler {
public:
    CPage25Ind(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPage25Ind() override;
};

class CPage25IndB : public CDlgHandler {
public:
    CPage25IndB(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPage25IndB() override;
};
