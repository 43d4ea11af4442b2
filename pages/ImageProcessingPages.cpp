#include "pages/ImageProcessingPages.h"

#include "views/EwComboBox.h"

CEditImageProcessing::CEditImageProcessing(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwComboBox>("ATS");
    AddItems(repository);
}

CEditImageProcessing::~CEditImageProcessing() = default;

CEditScannerPosition::CEditScannerPosition(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditScannerPosition::~CEditScannerPosition() = default;

CEditObjectPolling::CEditObjectPolling(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CEditObjectPolling::~CEditObjectPolling() = default;
