#pragma once
// The field the main menu's one-field entries act on (Device > Upload one parameter, Download one
// parameter, Project > Store entire project, Store selected member): the field that holds the
// keyboard focus on the page in front, else the field whose pop-up menu was opened last, as long as
// its page still exists.

#include <QPointer>
#include <QWidget>

class CDlgHandler;
class EwCtrlVw;
class GwCore;

namespace currentfield {

// The main window's focus as the user left it. The Alt key hands the focus to the window's menu
// bar until the chosen entry has run: the entry then asks for the widget that held it before.
class FocusMemory {
public:
    explicit FocusMemory(QWidget* window);
    ~FocusMemory();
    FocusMemory(const FocusMemory&) = delete;
    FocusMemory& operator=(const FocusMemory&) = delete;

    // The window's focus widget, or while its menu bar holds the focus the one before; null when
    // there is none.
    QWidget* FocusBeforeMenu() const;

private:
    QWidget* TopLevel() const;

    QPointer<QWidget> m_pWindow;  // the main window's widget
    QPointer<QWidget> m_pBeforeMenu;  // the widget the menu bar took the focus from
    QMetaObject::Connection m_oConnection;
};

// The control view of the active page whose widget holds (or contains) the focus widget; null when
// the focus is elsewhere or no page is in front.
EwCtrlVw* Focused(GwCore* mainWindow, const QWidget* focus);

// Whether the control view is one of the pages' own: a remembered one may have gone with the pages
// of an earlier device type. Compares addresses only, so a stale pointer is never followed.
bool IsOnPages(CDlgHandler* root, const EwCtrlVw* ctrlVw);

}  // namespace currentfield
