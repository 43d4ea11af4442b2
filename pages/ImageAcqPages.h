/*
 * Declares the six page handlers whose constructors bind each page's widgets. Every class derives
 * from CDlgHandler and is built from a repository, a dialog name, a document seam and a parent
 * widget. Only the image acquisition condition page adds an event handler of its own.
 */
#pragma once
// The reading space, gain control, code length list, region, specials and image acquisition condition pages.

#include "pages/CDlgHandler.h"

class CReadingSpaceDlgMgr : public CDlgHandler {
public:
    CReadingSpaceDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CReadingSpaceDlgMgr() override;
};

class CPageGainControl : public CDlgHandler {
public:
    CPageGainControl(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageGainControl() override;
};

class NorvTFLDialogMgr : public CDlgHandler {
public:
    NorvTFLDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~NorvTFLDialogMgr() override;
};

class CPageRoiSettings : public CDlgHandler {
public:
    CPageRoiSettings(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageRoiSettings() override;
};

class SpecialsDialogMgr : public CDlgHandler {
public:
    SpecialsDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~SpecialsDialogMgr() override;
};

class CImageAcqConditionDlgMgr : public CDlgHandler {
public:
    // Its constructor binds three combo boxes and two control views before AddItems.
    CImageAcqConditionDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CImageAcqConditionDlgMgr() override;

    // A condition was chosen: enables "ID_LIMIT" and "ID_REFERENCE" by the chosen texts.
    int OnSelect(GwCore* w, GwEvent* e, const GwUD& ud);
};
