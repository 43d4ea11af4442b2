#include "pages/DevicePages.h"

#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"

// The device's address on its network, its device number and the network bus (a project locks the
// first two for a member).
CPageDeviceConf::CPageDeviceConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"GNNONAME", "DCN"});
    BindEach<EwRadioCont>({"CNB"});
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
