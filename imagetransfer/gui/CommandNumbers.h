#pragma once
// Every command number of PictureDrop's window, in one place: the main window's menus, accelerators
// and tray, the commands the pages carry out on their own tool bars, menus and buttons, and the
// window messages the pages send the window. Each number names one command. A page may call a
// command after what it does there (Save on the Tunnel View saves its project, "Remove All Users
// And Images" clears the tunnel), but it takes the number from here.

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
    kSaveImage = 40205,  // on the Tunnel View: saves its project
    kViewXml = 40001,
    kManual = 40185,
    kAbout = 40009,
    kNewTunnel = 40209,
    kImportTunnel = 40211,
    kExportTunnel = 40210,
    kDeleteTunnel = 40213,
    kSetLayout = 40215,
    kRemoveAllUsers = 40018,  // "Remove All Users And Images": clears the Tunnel View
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
    // The Image View's and the Tunnel View's slideshows.
    kSlideshowBackward = 40155,
    kSlideshowForward = 40156,
    // The menu of a Tunnel View cell.
    kAddUser = 40005,
    kCreateUser = 40194,
    kRemoveUser = 40006,
    kImageProperties = 40007,
    kLoadImage = 40008,
    kNoRotation = 40024,
    kRotate90 = 40022,
    kRotate180 = 40023,
    kRotate270 = 40021,
    // The server pages' own buttons: Kick on Statistics, Clear on Server Trace.
    kKickUser = 32790,
    kClearTrace = 32787,
};

// Window messages that the pages and threads send the window (WM_USER + n).
enum Message : int {
    kWmUser = 0x400,
    kShowImageList = kWmUser + 219,
    kLoadIntoUserCell = kWmUser + 220,
    kShowImageAtToken = kWmUser + 221,
    kGoToToken = kWmUser + 222,
    kLoadTunnelReadings = kWmUser + 225,
};

}  // namespace pdcmd
