#pragma once
// Names, message numbers and texts of the projects: their files, dialogs and member scripts.

namespace project {

// ---- dialogs of "dxpmain.cgw"
inline constexpr const char* kMemberDialog = "ProjectDlg";
inline constexpr const char* kBaseFilePopup = "PRJ_POPUP";
inline constexpr const char* kResultDialog = "Project Result";
inline constexpr const char* kKindDialog = "CreateNewProject";
inline constexpr const char* kFileSelector = "IDD_FILESELECTOR";

// ---- the project file
inline constexpr const char* kDevicesSection = "Devices";
inline constexpr const char* kFilesSection = "Files";
inline constexpr const char* kScriptExtension = ".scl";
// A script beside the project file is written ".\" + its name, as the format has it.
inline constexpr const char* kBesideProjectFile = ".\\";
inline constexpr const char* kNotSupported = "Not supported";
inline constexpr const char* kControllerType = "WQE755";
inline constexpr const char* kControllerIdentifier = "C4";

// ---- the recent-project items of "ID_PROJECT"
inline constexpr const char* kProjectMenu = "ID_PROJECT";
inline constexpr const char* kRecentItemPrefix = "PROJECT";
inline constexpr const char* kMemberMenu = "ID_DEVICE";
inline constexpr const char* kSelectMemberCallback = "ApplFrameMgr::SelectDevice_CB";
inline constexpr const char* kOpenProjectCallback = "ApplFrameMgr::OpenProject_CB";

// ---- the network kind
inline constexpr const char* kNetworkExtension = ".npj";
inline constexpr const char* kNetworkFilterTail = " (*.npj) |*.npj";
inline constexpr const char* kNetworkMemberDialog = "SelectNetworkMembers";
inline constexpr const char* kNetworkDeviceFilter = "GNNONAME DCN";
inline constexpr const char* kNetworkMembersQuery = "O?AD";
inline constexpr int kNetworkCandidates = 63;

// ---- the controller kinds: a network controller with the scanners on its channels "01".."24"
inline constexpr const char* kControllerExtension = ".opj";
inline constexpr const char* kControllerFilterTail = " (*.opj)|*.opj";
inline constexpr const char* kControllerMemberDialog = "SelectNetworkMembersQZT";
inline constexpr const char* kControllerDeviceFilter = "GNNONAME DCN";
inline constexpr const char* kControllerKey = "WQE";
inline constexpr const char* kRedundantExtension = ".rpj";
inline constexpr const char* kRedundantFilterTail = " (*.rpj)|*.rpj";
inline constexpr const char* kRedundantMemberDialog = "SelectNetworkMembersQZTRedundant";
inline constexpr const char* kRedundantDeviceFilter = "GNNONAME DCN CNB";
// Of the controller itself only its role in the pair stays locked.
inline constexpr const char* kRedundantControllerFilter = "OMT";
inline constexpr const char* kPrimaryKey = "WQEP";
inline constexpr const char* kSecondaryKey = "WQES";
inline constexpr const char* kPrimaryGateway = "PR";
inline constexpr const char* kSecondaryGateway = "SE";
// The script entries of a member of a redundant pair: the controller's role, a scanner's bus.
inline constexpr const char* kRoleEntry = "OMT";
inline constexpr const char* kPrimaryRole = "1";
inline constexpr const char* kSecondaryRole = "2";
inline constexpr const char* kBusEntry = "CNB";
inline constexpr const char* kRedundantBus = "1";
inline constexpr int kControllerCandidates = 24;
inline constexpr const char* kControllerMembersQuery = "3?OM";
// The controller's member list: "3OML" ahead of two digits per member; the last "00" after the
// first entry ends the list; fewer than two entries is no list.
inline constexpr int kControllerReplyHead = 4;
inline constexpr int kControllerShortestDigits = 4;
inline constexpr const char* kListEnd = "00";

// ---- parameters a project keeps across the factory defaults
inline constexpr const char* kKeptParameters[] = {"GNNONAME", "DCN"};

// ---- the result list's colours
inline constexpr unsigned kBlack = 0x000000;
inline constexpr unsigned kRed = 0xFF0000;
inline constexpr unsigned kWhite = 0xFFFFFF;

// ---- message numbers
namespace msg {
// "SetupInfos"
inline constexpr unsigned kSelectLabel = 25;       // "%1" a line feed, "%2" the parameter
inline constexpr unsigned kCloseQuestion = 30;     // "%1" the project
inline constexpr unsigned kUploadResult = 31;
inline constexpr unsigned kDownloadResult = 32;
inline constexpr unsigned kNewTitle = 33;
inline constexpr unsigned kOpenTitle = 34;
inline constexpr unsigned kLoadingMember = 35;
inline constexpr unsigned kMemberNotLoaded = 36;
inline constexpr unsigned kControllerBaseWrong = 44;
inline constexpr unsigned kBaseFileTitle = 45;
inline constexpr unsigned kScriptMissing = 46;     // "%1" the script, "%2" a blank line
inline constexpr unsigned kMemberFileTitle = 47;
inline constexpr unsigned kUploadingMember = 48;   // "%1" the member
inline constexpr unsigned kDownloadingMember = 49; // "%1" the member
inline constexpr unsigned kMemberNoGateway = 50;   // "%1" the member
inline constexpr unsigned kMemberFailed = 51;      // "%1" the script
inline constexpr unsigned kScannerBaseWrong = 52;
inline constexpr unsigned kSaveAsTitle = 72;
inline constexpr unsigned kDetecting = 81;
inline constexpr unsigned kSaveItem = 82;          // "%1" the project's name
inline constexpr unsigned kStoreInAll = 101;       // "%1" the parameter
inline constexpr unsigned kControllerKind = 103;
inline constexpr unsigned kNetworkKind = 104;
inline constexpr unsigned kRedundantKind = 105;
inline constexpr unsigned kPrimaryLabel = 107;
inline constexpr unsigned kSecondaryLabel = 108;
inline constexpr unsigned kMemberLabel = 109;
inline constexpr unsigned kControllerLabel = 110;
inline constexpr unsigned kMembersNotAdded = 160;  // "%1" the members' labels, one a line
// "Errors"
inline constexpr unsigned kNotWritten = 4;         // the path follows
inline constexpr unsigned kQuestionTitle = 41;
inline constexpr unsigned kCannotOpen = 74;        // "%1" the path
inline constexpr unsigned kNoProjectFile = 78;
inline constexpr unsigned kStoreFailed = 576;      // the members' scripts follow, one a line
// "Warnings"
inline constexpr unsigned kFileExists = 44;
}  // namespace msg

}  // namespace project
