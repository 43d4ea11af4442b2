/*
 * Builds one settings page per code type: each constructor hands its arguments to CDlgHandler in
 * that class's own order and then binds the dialog's widgets by name to view classes such as radio
 * containers, toggles, control views and combo boxes. The UPC and EAN pages route their
 * OnSetRelated handlers through the shared SetRelated helper. The EAN 128 page sends its character
 * editing through CodeCharEdit. Only CPage25IL chooses widgets from what the dialog contains, and
 * only it calls AddItems, after all of its bindings.
 */
#include "pages/CodeTypePages.h"

#include "core/EwRepository.h"
#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwIntArrayCont.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwToggle.h"

int CodeCharEdit(GwView& page, GwCore* w, GwEvent* e, const GwUD& ud)
{
    // The call is qualified so the base GwView handler runs without virtual dispatch; an
    // unqualified call from CPageEAN128::OnCharEdit would land in that override again and recurse
    // without end.
    page.GwView::OnCharEdit(w, e, ud);
    return 0;
}

// A choice on the page writes its own name into the parameter that the user data names.
static void SetRelated(EwRepository* repository, GwCore* w, const GwUD& ud)
{
    // Nothing is written if there is no repository or widget, or if the user data names no
    // parameter; otherwise the widget's id becomes the value.
    if (repository && w && !ud.text().isEmpty())
        repository->set_value(ud.text(), w->id(), false);
}

CPageCodabar::CPageCodabar(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COaL");
    Bind<EwToggle>("COaP");
    Bind<EwCtrlVw>("COaM");
    Bind<EwCOxC_Ctrl>("COaC");
    Bind<EwRadioCont>("COaT");
    // BindEach binds every listed name with the same view type, here two toggles.
    BindEach<EwToggle>({"COaZ", "COaB"});
    Bind<EwRadioCont>("COaE");
}

CPageCodabar::~CPageCodabar() = default;

CPageCode39::CPageCode39(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("CObL");
    Bind<EwToggle>("CObP");
    Bind<EwCtrlVw>("CObM");
    Bind<EwCOxC_Ctrl>("CObC");
    Bind<EwToggle>("CObX");
    Bind<EwRadioCont>("CObT");
    BindEach<EwToggle>({"CObZ", "CObI", "CObN"});
}

CPageCode39::~CPageCode39() = default;

CPageUPC::CPageUPC(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COcL");
    Bind<EwToggle>("COcP");
    Bind<EwCtrlVw>("COcM");
    Bind<EwRadioCont>("COcD");
    Bind<EwCOxC_Ctrl>("COcC");
    BindEach<EwRadioCont>({"COcG", "COcH"});
    Bind<EwToggle>("COcK");
}

CPageUPC::~CPageUPC() = default;

int CPageUPC::OnSetRelated(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    // The event is not needed: the widget and the user data carry all SetRelated uses.
    SetRelated(m_pRepository, w, ud);
    return 1;
}

CPageEAN::CPageEAN(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COdL");
    Bind<EwToggle>("COdP");
    Bind<EwCtrlVw>("COdM");
    Bind<EwRadioCont>("COdD");
    Bind<EwCOxC_Ctrl>("COdC");
    BindEach<EwRadioCont>({"COdS", "COdH"});
    Bind<EwToggle>("COdK");
}

CPageEAN::~CPageEAN() = default;

int CPageEAN::OnSetRelated(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    SetRelated(m_pRepository, w, ud);
    return 1;
}

CPage25IL::CPage25IL(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COeL");
    Bind<EwToggle>("COeP");
    Bind<EwCtrlVw>("COeM");
    Bind<EwCOxC_Ctrl>("COeC");
    // The extra argument 2 is passed through to the EwIntArrayCont view as given.
    Bind<EwIntArrayCont>("CEeM", 2);
    // "CEeC" is bound exactly once, either as one of the five control views or as the compound
    // container, depending on which branch BindLengths takes.
    BindLengths();
    Bind<EwCtrlVw>("CEeR");
    Bind<EwRadioCont>("COeT");
    Bind<EwToggle>("COeE");
    // AddItems runs last, after every widget of this page has been bound.
    AddItems(repository);
}

CPage25IL::~CPage25IL() = default;

void CPage25IL::BindLengths()
{
    // Only the presence of "CEeA" is tested; the other nine names of that branch are bound without
    // their own check.
    if (child("CEeA")) {
        BindEach<EwCtrlVw>({"CEeA", "CEeB", "CEeC", "CEeD", "CEeE"});
        BindEach<EwComboBox>({"CEea", "CEeb", "CEec", "CEed", "CEee"});
    } else {
        Bind<EwCEeCCont>("CEeC");
    }
}

CPageCode93::CPageCode93(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COiL");
    Bind<EwCtrlVw>("COiM");
    Bind<EwToggle>("COiC");
    Bind<EwRadioCont>("COiD");
}

CPageCode93::~CPageCode93() = default;

CPageCode128::CPageCode128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COjL");
    Bind<EwCtrlVw>("COjM");
    Bind<EwToggle>("COjC");
    Bind<EwRadioCont>("COjD");
    // The Code 93 group's "I" is shown here too, as the devices have always had it.
    Bind<EwToggle>("COiI");
}

CPageCode128::~CPageCode128() = default;

CPageEAN128::CPageEAN128(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COnL");
    Bind<EwToggle>("COnP");
    Bind<EwCtrlVw>("COnM");
    Bind<EwCOxC_Ctrl>("COnC");
    Bind<EwRadioCont>("COnD");
    Bind<EwCOxC_Ctrl>("COnF");
    Bind<EwToggle>("COnI");
}

CPageEAN128::~CPageEAN128() = default;

int CPageEAN128::OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return CodeCharEdit(*this, w, e, ud);
}

CPagePharma::CPagePharma(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COoL");
    Bind<EwToggle>("COoP");
    Bind<EwCtrlVw>("COoM");
    Bind<EwCOxC_Ctrl>("COoC");
    // 2540 is the number of 1/100 mm in one inch (25.4 mm), so 2540 in the field reads as 1 inch;
    // the unit is written without a blank here.
    Bind<EwScaledEdtBtn>("COoS", 2540.0, "1/100mm", "inch", 4, 1.0);
    Bind<EwToggle>("COoR");
    Bind<EwRadioCont>("COoW");
    BindEach<EwCtrlVw>({"COoD", "COoT"});
}

CPagePharma::~CPagePharma() = default;

CPagePDF417::CPagePDF417(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // This page binds only the one control view and no options.
    Bind<EwCtrlVw>("TDvm");
}

CPagePDF417::~CPagePDF417() = default;

CPage25Ind::CPage25Ind(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COfL");
    Bind<EwToggle>("COfP");
    Bind<EwCtrlVw>("COfM");
    Bind<EwToggle>("COfC");
}

CPage25Ind::~CPage25Ind() = default;

CPage25IndB::CPage25IndB(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCORadioCont>("COqL");
    Bind<EwToggle>("COqP");
    Bind<EwCtrlVw>("COqM");
    Bind<EwToggle>("COqC");
}

CPage25IndB::~CPage25IndB() = default;
