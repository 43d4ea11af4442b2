/*
 * Binds the callback names used in the editor dialogs' resources to the functions that answer
 * them: each row pairs one name with one function, and an all-null row ends the list.
 */
#include "views/EditorCallbacks.h"

#include "views/ListDlgMgr.h"
#include "views/NorvCharDialogMgr.h"
#include "views/NorvForMaskMgr.h"
#include "views/NorvStrDialogMgr.h"

// Readers of the table stop at the {nullptr, nullptr} row, so new rows belong above it; each name
// appears once, and the last three rows point three dialog names at the one shared
// GwView::Show_CB.
const GwFuncDesc g_EditorFuncDesc[] = {
    {"NorvStrDialogMgr::Key_CB", &NorvStrDialogMgr::Key_CB},
    {"NorvStrDialogMgr::Show_CB", &NorvStrDialogMgr::Show_CB},
    {"NorvStrDialogMgr::Button_CB", &NorvStrDialogMgr::Button_CB},
    {"NorvStrDialogMgr::OK_CB", &NorvStrDialogMgr::OK_CB},
    {"NorvStrDialogMgr::Cancel_CB", &NorvStrDialogMgr::Cancel_CB},
    {"NorvCharDialogMgr::Key_CB", &NorvCharDialogMgr::Key_CB},
    {"NorvCharDialogMgr::Show_CB", &NorvCharDialogMgr::Show_CB},
    {"NorvCharDialogMgr::Button_CB", &NorvCharDialogMgr::Button_CB},
    {"NorvCharDialogMgr::OK_CB", &NorvCharDialogMgr::OK_CB},
    {"NorvCharDialogMgr::Cancel_CB", &NorvCharDialogMgr::Cancel_CB},
    {"NorvForMaskMgr::Key_CB", &NorvForMaskMgr::Key_CB},
    {"NorvForMaskMgr::Focus_CB", &NorvForMaskMgr::Focus_CB},
    {"NorvForMaskMgr::OK_CB", &NorvForMaskMgr::OK_CB},
    {"NorvForMaskMgr::Cancel_CB", &NorvForMaskMgr::Cancel_CB},
    {"ListDlgMgr::Quit_CB", &ListDlgMgr::Quit_CB},
    {"ListDlgMgr::Hide_CB", &ListDlgMgr::Hide_CB},
    // Views of other dialogs whose resources name the view's show trampoline after their class.
    {"DetectDlgMgr::Show_CB", &GwView::Show_CB},
    {"CCtrlMonitor::Show_CB", &GwView::Show_CB},
    {"TeachInProfiles::Show_CB", &GwView::Show_CB},
    {nullptr, nullptr},
};
