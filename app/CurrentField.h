#pragma once
// The field the main menu's one-field entries act on (Device > Upload one parameter, Download one
// parameter, Project > Store entire project, Store selected member): the field that holds the
// keyboard focus on the page in front, else the field whose pop-up menu was opened last, as long as
// its page still exists.

class CDlgHandler;
class EwCtrlVw;
class GwCore;

namespace currentfield {

// The control view of the active page whose widget holds (or contains) the main window's focus
// widget; null when the focus is elsewhere or no page is in front.
EwCtrlVw* Focused(GwCore* mainWindow);

// Whether the control view is one of the pages' own: a remembered one may have gone with the pages
// of an earlier device type. Compares addresses only, so a stale pointer is never followed.
bool IsOnPages(CDlgHandler* root, const EwCtrlVw* ctrlVw);

}  // namespace currentfield
