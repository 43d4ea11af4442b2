#include "pages/CodeTypePages.h"

CPageCodabar::CPageCodabar(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCodabar::~CPageCodabar() = default;

CPageCode39::CPageCode39(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCode39::~CPageCode39() = default;

CPageUPC::CPageUPC(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageUPC::~CPageUPC() = default;

CPageEAN::CPageEAN(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageEAN::~CPageEAN() = default;

CPage25IL::CPage25IL(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPage25IL::~CPage25IL() = default;

CPageCode93::CPageCode93(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCode93::~CPageCode93() = default;

CPageCode128::CPageCode128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCode128::~CPageCode128() = default;

CPageEAN128::CPageEAN128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageEAN128::~CPageEAN128() = default;

CPagePharma::CPagePharma(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPagePharma::~CPagePharma() = default;

CPagePDF417::CPagePDF417(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPagePDF417::~CPagePDF417() = default;

CPage25Ind::CPage25Ind(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPage25Ind::~CPage25Ind() = default;

CPage25IndB::CPage25IndB(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPage25IndB::~CPage25IndB() = default;
