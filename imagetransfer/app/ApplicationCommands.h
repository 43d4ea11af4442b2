#pragma once
// The rows of PictureDrop's main window's menus and accelerators, and the rules that grey their
// entries; CCommandTable builds them and carries the commands out.

#include "imagetransfer/app/AppCommands.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pdcmd {

struct PageMenu {
    const MenuRow* rows;
    std::size_t count;
};

// The Server menu, first on every page, and the Help menu, last.
PageMenu ServerMenu();
PageMenu HelpMenu();
// The popups of the page with this menu resource; none when the page has no menu of its own.
PageMenu PageMenuOf(int menuResource);
// Accelerator table 125.
std::vector<AcceleratorRow> AcceleratorTable();

// What the enable rules look at: the page shown and the state the pages expose.
struct CommandState {
    int page = kImageView;  // index in the page bar
    bool serverRunning = false;
    // Image View: paused, with a valid image file, its XML loaded, how many images the pause shows.
    bool imagePaused = false, imageValid = false, imageXml = false;
    int imageShownCount = -1;
    // Tunnel View: paused, controller on, a first cell with an account, its history count, a project.
    bool tunnelPaused = false, tunnelController = false, tunnelFirstCell = false, tunnelProject = false;
    int tunnelFirstHistory = 0;
};
// Whether the command's menu entry, button or key acts now; empty where the state stays as it is
// (Go to Image on a page that has no history).
std::optional<bool> IsCommandEnabled(int command, const CommandState& state);

}  // namespace pdcmd
