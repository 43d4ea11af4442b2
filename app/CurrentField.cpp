/*
 * Finds the field a one-field menu entry acts on. FocusMemory listens to the application's focus
 * changes to remember the widget the menu bar took the focus from. Focused maps a focus widget to
 * a control view of the front tab's page, and IsOnPages checks by address that a remembered view
 * still belongs to a live page.
 */
#include "app/CurrentField.h"

#include "kit/GwCore.h"
#include "pages/CDlgHandler.h"
#include "pages/PageConstants.h"
#include "views/EwCtrlVw.h"
#include "views/GwView.h"

#include <QApplication>
#include <QMenuBar>

namespace currentfield {

namespace {

bool holdsFocus(const GwCore* control, const QWidget* focus)
{
    const QWidget* widget = control ? control->widget() : nullptr;
    // A compound control counts when the focus is on one of its child widgets.
    return widget && (widget == focus || widget->isAncestorOf(focus));
}

bool isMenuBar(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) != nullptr;
}

}  // namespace

FocusMemory::FocusMemory(QWidget* window) : m_pWindow(window)
{
    // The lambda captures this, so the destructor must disconnect it before the object is gone.
    m_oConnection = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget* now) {
        // Only moves from a widget of this window into a menu bar are kept.
        if (isMenuBar(now) && old && old->window() == TopLevel())
            m_pBeforeMenu = old;
    });
}

FocusMemory::~FocusMemory()
{
    QObject::disconnect(m_oConnection);
}

QWidget* FocusMemory::TopLevel() const
{
    // The window's widget is placed into its top-level window only when it is shown: the top
    // level is asked for each time.
    return m_pWindow ? m_pWindow->window() : nullptr;
}

QWidget* FocusMemory::FocusBeforeMenu() const
{
    QWidget* focus = TopLevel() ? TopLevel()->focusWidget() : nullptr;
    // The QPointer yields null once the remembered widget has been deleted.
    return isMenuBar(focus) ? m_pBeforeMenu.data() : focus;
}

EwCtrlVw* Focused(GwCore* mainWindow, const QWidget* focus)
{
    // A null focus or window ends the search at once.
    GwCore* tabs = focus && mainWindow ? mainWindow->child(pages::kTabContainer) : nullptr;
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
