#include "pages/ExtraCodeSettingsPages.h"

#include "views/EwIntArrayCont.h"
#include "views/EwNumberViews.h"
#include "views/EwToggle.h"

// "COeT" is also on "Edit 25IL", there as a radio group: each page binds its own widget.
C25ILSpecialsDlgMgr::C25ILSpecialsDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                         GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"COeU", "COeV", "COeW"});
    BindEach<EwIntArrayCont>({"COeR", "COeT"}, 2);
    Bind<EwDigitArrayCont>("COeS");
}

C25ILSpecialsDlgMgr::~C25ILSpecialsDlgMgr() = default;

// The names differ in letter case only ("TDwp" and "TDwP"): each binds the widget of exactly its name.
CDataMatrixSpecialsDlgMgr::CDataMatrixSpecialsDlgMgr(EwRepository* repository, const char* dialogName,
                                                     CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCtrlVw>("TDwW");
    BindEach<EwToggle>({"TDwF", "TDwV", "TDwK", "TDwN", "TDwO"});
    BindEach<EwCtrlVw>({"TDwT", "TDwP"});
    Bind<EwToggle>("TDwQ");
    Bind<EwCtrlVw>("TDwZ");
    BindEach<EwToggle>({"TDwH", "TDwU"});
    Bind<EwSliderCont>("TDws");
    BindEach<EwToggle>({"TDwp", "TDwt"});
}

CDataMatrixSpecialsDlgMgr::~CDataMatrixSpecialsDlgMgr() = default;
