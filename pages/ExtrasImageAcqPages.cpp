#include "pages/ExtrasImageAcqPages.h"

CPageImageAcqConf::CPageImageAcqConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageImageAcqConf::~CPageImageAcqConf() = default;

CPageExtrasConf::CPageExtrasConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageExtrasConf::~CPageExtrasConf() = default;
