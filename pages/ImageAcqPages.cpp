#include "pages/ImageAcqPages.h"

CReadingSpaceDlgMgr::CReadingSpaceDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CReadingSpaceDlgMgr::~CReadingSpaceDlgMgr() = default;

CPageGainControl::CPageGainControl(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageGainControl::~CPageGainControl() = default;

NorvTFLDialogMgr::NorvTFLDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

NorvTFLDialogMgr::~NorvTFLDialogMgr() = default;

CPageRoiSettings::CPageRoiSettings(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CPageRoiSettings::~CPageRoiSettings() = default;

SpecialsDialogMgr::SpecialsDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

SpecialsDialogMgr::~SpecialsDialogMgr() = default;

CImageAcqConditionDlgMgr::CImageAcqConditionDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
}

CImageAcqConditionDlgMgr::~CImageAcqConditionDlgMgr() = default;
