/*
 * Binds the widgets of three auto-focus dialogs to control views and does nothing else. Each
 * constructor hands its dialog name, parent, repository and document to CDlgHandler, then binds
 * widgets by name, with lengths going through BindMillimetres. CPageAutoFocus and
 * CPageAutoFocusOptimizations end with AddItems(repository). CPageAutoFocusLimits does not call
 * it.
 */
#include "pages/AutoFocusPages.h"

#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

CPageAutoFocus::CPageAutoFocus(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                               GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Each Bind names the view type for one widget.
    Bind<EwRadioCont>("AFV");
    BindMillimetres("AFW");
    Bind<EwRadioCont>("ADR");
    BindMillimetres("ADD");
    Bind<EwComboBox>("ADN");
    Bind<EwToggle>("ADO");
    BindMillimetres("ADP");
    AddItems(repository);
}

CPageAutoFocus::~CPageAutoFocus() = default;

// Only numbers and lengths: nothing to fill from the repository.
CPageAutoFocusLimits::CPageAutoFocusLimits(EwRepository* repository, const char* dialogName,
                                           CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // BindEach gives every listed widget the same view type.
    BindEach<EwCtrlVw>({"AFA", "AFB", "AFC", "AFD"});
    for (const char* widget : {"AFL", "AFU", "BLL", "BLR", "BLD", "BLT"})
        BindMillimetres(widget);
}

CPageAutoFocusLimits::~CPageAutoFocusLimits() = default;

CPageAutoFocusOptimizations::CPageAutoFocusOptimizations(EwRepository* repository, const char* dialogName,
                                                         CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindMillimetres("AFH");
    // The extra argument 10 goes to the EwScaledCtrlVw constructor.
    Bind<EwScaledCtrlVw>("AFT", 10);
    BindMillimetres("AFO");
    BindMillimetres("AFP");
    Bind<EwRadioCont>("AFX");
    BindEach<EwToggle>({"AFE", "AFF"});
    Bind<EwSpinButton>("AFK");
    Bind<EwRadioCont>("AFS");
    Bind<EwToggle>("AFR");
    Bind<EwCtrlVw>("ADE");
    AddItems(repository);
}

CPageAutoFocusOptimizations::~CPageAutoFocusOptimizations() = default;
