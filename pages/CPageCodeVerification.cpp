#include "pages/CPageCodeVerification.h"

CPageCodeVerification::CPageCodeVerification(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCodeVerification::~CPageCodeVerification() = default;
