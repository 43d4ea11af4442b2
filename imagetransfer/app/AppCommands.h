#pragma once
// The main window's page table and the rows of its menus and accelerator table 125 (the command
// numbers are in imagetransfer/gui/CommandNumbers.h): a new entry is one row.

#include "imagetransfer/gui/CommandNumbers.h"

#include <QKeySequence>

#include <array>

namespace pdcmd {

struct PageRow {
    const char* text;
    int templateId;
    const char* icon;
    int menu;
};

inline constexpr std::array<PageRow, 7> kPages {{
    {"Image View", 207, ":/picturedrop/page_imageview.png", 189},
    {"Preview", 184, ":/picturedrop/page_preview.png", 190},
    {"Tunnel View", 103, ":/picturedrop/page_tunnelview.png", 131},
    {"Configuration", 204, ":/picturedrop/page_configuration.png", 329},
    {"User Accounts", 107, ":/picturedrop/page_useraccounts.png", 328},
    {"Server Trace", 205, ":/picturedrop/page_servertrace.png", 191},
    {"Statistics", 206, ":/picturedrop/page_statistics.png", 191},
}};

enum PageIndex : int { kImageView, kPreview, kTunnelView, kConfiguration, kUserAccounts, kServerTrace, kStatistics };

// One entry of a menu: 0 as the command is a separator; a popup title starts with "#".
struct MenuRow {
    int command;
    const char* text;
    const char* key;
};

struct AcceleratorRow {
    QKeyCombination keys;
    int command;
};

}  // namespace pdcmd
