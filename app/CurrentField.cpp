#include "app/CurrentField.h"

#include "kit/GwCore.h"
#include "pages/CDlgHandler.h"
#include "pages/PageConstants.h"
#include "views/EwCtrlVw.h"
#include "views/GwView.h"

#include <QWidget>

namespace currentfield {

namespace {

bool holdsFocus(const GwCore* control, const QWidget* focus)
{
    const QWidget* widget = control ? control->widget() : nullptr;
    return widget && (widget == focus || widget->isAncestorOf(focus));
}

}  // namespace

EwCtrlVw* Focused(GwCore* mainWindow)
{
    QWidget* window = mainWindow ? mainWindow->widget() : nullptr;
    // The window's own focus child stays while one of its menus is open.
    const QWidget* focus = window ? window->focusWidget() : nullptr;
    GwCore* tabs = focus ? mainWindow->child(pages::kTabContainer) : nullptr;
    GwCore* front = tabs ? tabs->active_tab() : nullptr;
    auto* page = front ? front->user_data().typed_pointer<GwView>() : nullptr;
    if (!page)
        return nullptr;
    for (EwCtrlVw* ctrlVw : *page->GetCtrlArray())
        if (ctrlVw && holdsFocus(ctrlVw->control(), focus))
            return ctrlVw;
    return nullptr;
}

bool IsOnPages(CDlgHandler* root, const EwCtrlVw* ctrlVw)
{
    if (!root || !ctrlVw || !root->GetPageList())
        return false;
    for (GwView* page : *root->GetPageList())
        if (page)
            for (const EwCtrlVw* own : *page->GetCtrlArray())
                if (own == ctrlVw)
                    return true;
    return false;
}

}  // namespace currentfield
