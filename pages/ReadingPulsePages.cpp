#include "pages/ReadingPulsePages.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwToggle.h"

NorvLTDialogMgr::NorvLTDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwToggle>("LTI");
    Bind<EwComboBox>("LTM");
    Bind<EwCtrlVw>("LTW");
    AddItems(repository);
}

NorvLTDialogMgr::~NorvLTDialogMgr() = default;

OPCDialogMgr::OPCDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

OPCDialogMgr::~OPCDialogMgr() = default;

SensorInputDlgMgr::SensorInputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

SensorInputDlgMgr::~SensorInputDlgMgr() = default;

CRedundantMode::CRedundantMode(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CRedundantMode::~CRedundantMode() = default;

CKLARODlgMgr::CKLARODlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CKLARODlgMgr::~CKLARODlgMgr() = default;
