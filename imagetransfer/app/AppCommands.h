#pragma once
// The main window's commands, its page table, the menu of each page and accelerator table 125, as
// tables: a new command is one row.

#include <QKeySequence>

#include <array>

namespace pdcmd {

enum Command : int {
    kStartServer = 32773,
    kStopServer = 32775,
    kExit = 57665,
    kShowDialog = 40207,
    kShowDialogTray = 1248,
    kPage1 = 40163,  // Ctrl+1 .. Ctrl+7: 40163 .. 40169
    kPage7 = 40169,
    kHiddenParams = 120,
    kLoadFolder = 32807,
    kLoadFolderNoMenu = 40025,  // a rule and no action
    kTunnelNoMenu = 40016,      // a rule (always) and no action
    kLoadImages = 40204,
    kSaveImage = 40205,
    kViewXml = 40001,
    kManual = 40185,
    kAbout = 40009,
    kNewTunnel = 40209,
    kImportTunnel = 40211,
    kExportTunnel = 40210,
    kDeleteTunnel = 40213,
    kSetLayout = 40215,
    kRemoveAllUsers = 40018,
    kSynchronize = 40019,
    kSaveTunnel = 40017,
    kCopyImages = 40174,
    kGoToImage = 40170,
    kPrevious = 40012,
    kNext = 40011,
    kLiveMode = 32806,
    kHistory = 40020,
    kCreateHistory = 40152,
    kRefresh = 119,
    kZoom = 32808,
    kMark = 40013,
    kPipette = 32809,
    kTestPattern = 40179,
    kScreenshot = 40145,
    kXmlOverlay = 135,
    kFullScreen = 40217,
    kInfoPanes = 40135,
    kTunnelInfoPanes = 144,
    kClearView = 40147,
    kSettings = 32812,
    kCategorize = 40171,
    kDeleteImage = 124,
    kCategory1 = 125,  // .. kCategory10 = 134
    kCategory10 = 134,
    kScaleTiff = 40175,
    kFind = 40190,
    kApplyConfiguration = 142,
    kAccountsChanged = 1061,
    kReloadColumns = 123,
    kShowInImageView = 61455,
    kShowTunnelHandOver = 61456,
    kExportConfiguration = 40197,
    kImportConfiguration = 40198,
    kExportAccounts = 40195,
    kImportAccounts = 40196,
};

// Window messages that the pages and threads send the window (WM_USER + n).
enum Message : int {
    kWmUser = 0x400,
    kStartFtpClient = kWmUser + 217,
    kStopFtpClient = kWmUser + 218,
    kShowImageList = kWmUser + 219,
    kLoadIntoUserCell = kWmUser + 220,
    kShowImageAtToken = kWmUser + 221,
    kGoToToken = kWmUser + 222,
    kLoadTunnelReadings = kWmUser + 225,
};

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
