#include "pages/CodeConfPages.h"

CPageCodeConf::CPageCodeConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageCodeConf::~CPageCodeConf() = default;

CPageOptimization::CPageOptimization(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageOptimization::~CPageOptimization() = default;
