#pragma once
// The menus and accelerators of PictureDrop's main window and the routing of their commands: the
// window's own commands run in CApplicationDlg, the others go to the page they belong to.

#include "imagetransfer/server/app/AppCommands.h"

#include <cstddef>
#include <vector>

namespace pdcmd {

struct PageMenu {
    const MenuRow* rows;
    std::size_t count;
};

// The popups of the page with this menu resource; none when the page has no menu of its own.
PageMenu PageMenuOf(int menuResource);
// Accelerator table 125.
std::vector<AcceleratorRow> AcceleratorTable();

}  // namespace pdcmd
