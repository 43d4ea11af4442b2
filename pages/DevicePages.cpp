#include "pages/DevicePages.h"

CPageDeviceConf::CPageDeviceConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageDeviceConf::~CPageDeviceConf() = default;

CPageAuxConf::CPageAuxConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageAuxConf::~CPageAuxConf() = default;

CPageMirrorConf::CPageMirrorConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageMirrorConf::~CPageMirrorConf() = default;
