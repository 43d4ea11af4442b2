#pragma once
// Telegrams, settings, message numbers and limits of the picture output, in one place.

namespace tools::picture {

// ---- telegrams and modes
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kGroupQuery = "3?PI";
inline constexpr const char* kGroupReply = "3PI";  // the start of a reply that is the group
inline constexpr const char* kStartImmediate = "230";
inline constexpr const char* kStartOnTrigger = "231";
inline constexpr int kConnectionTcp = 2;  // CDevRepoIf::ConnectionType of a TCP/IP link

// ---- settings of the static repository
inline constexpr const char* kTrigger = "PITrigger";
inline constexpr const char* kGreyscale = "PIGreyscale";
inline constexpr const char* kBinary = "PIBinary";
inline constexpr const char* kRows = "PIN";
inline constexpr const char* kKind = "PIF";
inline constexpr const char* kEnabled = "PIE";
inline constexpr const char* kLeft = "PIL";
inline constexpr const char* kRight = "PIR";
inline constexpr const char* kFirstGrey = "PIA";
inline constexpr const char* kLastGrey = "PIB";
inline constexpr int kKindGrey = 1;
inline constexpr int kKindBinary = 2;
inline constexpr int kKindBoth = 3;

// ---- lines
inline constexpr int kMaxLineBytes = 2076;  // the first line and every run-length line
inline constexpr int kFramingBytes = 28;    // a line shorter than its framing carries nothing
// Widest window a picture is built for: the device's columns run from 0 to 2047.
inline constexpr int kMaxPictureWidth = 2048;
inline constexpr int kMaxPictureLines = 9999;  // the rows the device's "PIN" holds

// ---- files
inline constexpr const char* kFolderPrefix = "dxp-pictures";  // the user's own folder below the temporary one
inline constexpr const char* kGreyFile = "~tmpgr.bmp";
inline constexpr const char* kBinaryFile = "~tmprlc.bmp";
inline constexpr const char* kSaveFilter = "Bitmap files(*.bmp)|*.bmp|All files(*.*)|*";
inline constexpr const char* kOpenSelector = "BMP_OPEN";
inline constexpr const char* kSaveSelector = "IDD_FILESELECTOR";
inline constexpr const char* kPrintJob = "BMP_PRINT";
inline constexpr int kCenterBoth = 4;

// ---- zoom
inline constexpr double kZoomIn = 1.5;
inline constexpr double kZoomOut = 0.6666666666666666;
// A zoomed copy larger than this on a side or in bytes is refused (SetupInfos 92) rather than
// allocated: repeated zooming in, or a selection of one pixel, cannot exhaust the memory.
inline constexpr int kMaxZoomedSide = 16384;
inline constexpr long long kMaxZoomedBytes = 256LL * 1024 * 1024;

// ---- the window
inline constexpr const char* kDialog = "PictureOutput";
inline constexpr const char* kOptionsDialog = "PictureOutputOptions";
inline constexpr const char* kDrawingArea = "DrawingArea";
inline constexpr const char* kProgress = "ID_PROGRESS";
inline constexpr const char* kStateBitmap = "ID_STATE_BMP";
inline constexpr const char* kStateColour = "ID_STATE_COLOR";
inline constexpr const char* kStateContainer = "ID_STATE_CONT";
inline constexpr const char* kReceiveEntries[] = {"PI_RECEIVE", "TB_RECEIVE"};
inline constexpr const char* kPictureEntries[] = {"PI_SAVE_AS", "TB_SAVE_AS", "PI_PRINT", "TB_PRINT", "ZOOM_IN",
                                                  "ZOOM_OUT", "ZOOM_ORG", "TB_ZOOM_IN", "TB_ZOOM_OUT"};
inline constexpr const char* kSelectionColour = "#FF0000";
inline constexpr int kSelectionLineStyle = 2;

// ---- message numbers
inline constexpr unsigned kErrSaveFailed = 75;     // "Errors", the file name as %1
inline constexpr unsigned kErrNotShown = 76;       // "Errors"
inline constexpr unsigned kErrOutputOff = 77;      // "Errors"
inline constexpr unsigned kErrNoPicture = 515;     // "Errors", the settings as %1
inline constexpr unsigned kInfWaiting = 90;        // "SetupInfos"
inline constexpr unsigned kInfZoomRefused = 92;    // "SetupInfos"
inline constexpr unsigned kInfReceiving = 102;     // "SetupInfos"

// ---- results of a receive
inline constexpr int kShown = 1;
inline constexpr int kStopped = 0;
inline constexpr int kCancelled = -1;

}  // namespace tools::picture
