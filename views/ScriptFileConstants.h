#pragma once
// Names, limits and message numbers of the script files (.scl), their templates and the default
// command files.

namespace scriptfile {

// ---- Limits
// A script holds a few hundred lines; anything near this size is not a script. The whole file is
// read at once, so this bounds the memory one open can take.
inline constexpr long long kMaxFileBytes = 16LL * 1024 * 1024;
// Keys are a group code and a parameter code: "=" stands at position 2 to 8 of the trimmed line.
inline constexpr int kKeyMinLength = 2;
inline constexpr int kKeyMaxLength = 8;

// ---- Sections
inline constexpr const char* kIdentSection = "[Norv AG, Script DXP Language]";
inline constexpr const char* kTypeSection = "[DXP_Type_Target]";
inline constexpr const char* kParameterSection = "[Parameter]";
inline constexpr const char* kExtrasSection = "[Extras]";
inline constexpr const char* kOpDataSection = "[Operating_Data_RO]";
inline constexpr const char* kNotebookSection = "[Notebook_RO]";

// ---- Template
inline constexpr const char* kTemplateFile = "scl_000.tpl";
inline constexpr const char* kKeyMark = "$$";
inline constexpr const char* kExtrasMark = "$$Extras";
inline constexpr const char* kProgramName = "DXPMain";
inline constexpr const char* kVersionParameter = "IDv";
inline constexpr const char* kNoName = "NONAME";
inline constexpr const char* kUnnamedGroups[] = {"GN", "BT", "FD"};
inline constexpr int kChannelPrefixLength = 4;  // "{nn}" in front of the controller's group codes
inline constexpr const char* kLineBreak = "\r\n";
// The value of the scan-frequency parameter may itself be ";": on its line the comment begins at
// the second ";".
inline constexpr const char* kSemicolonValueLine = "LKS=;";

// ---- File selector
inline constexpr const char* kFileSelectorDialog = "IDD_FILESELECTOR";
inline constexpr const char* kScriptFilter = "Script language files(*.scl)|*.scl|All files(*.*)|*";
inline constexpr const char* kAnyExtension = ".*";
inline constexpr const char* kNoFileTitle = "No File";
inline constexpr int kSelectorInitial = 15;
inline constexpr int kSelectorAccepted = 6;
inline constexpr int kSelectorShowAgain = 9;
inline constexpr int kQuestionButtons = 0x4200;  // Yes and No
inline constexpr int kAnswerYes = 10;
inline constexpr int kAnswerNo = 17;
inline constexpr int kAnswerForAll = 17;  // the second button of ErrorHandler::MsgOKForAll

// ---- Message numbers
namespace msg {
// Errors
inline constexpr unsigned kCmdFileNotLoaded = 7;
inline constexpr unsigned kSectionMissing = 12;   // "%1" = section header
inline constexpr unsigned kScriptNotRead = 13;
inline constexpr unsigned kOverwriteTitle = 41;
inline constexpr unsigned kCmdFileTitle = 49;
inline constexpr unsigned kTemplateMissing = 50;
inline constexpr unsigned kScriptNotWritten = 51;
// Warnings
inline constexpr unsigned kWritingScript = 1;
inline constexpr unsigned kReadingScript = 8;
inline constexpr unsigned kValuesRefused = 11;
inline constexpr unsigned kBecameExtra = 26;
inline constexpr unsigned kWhereInFile = 27;
inline constexpr unsigned kReadOnlyDropped = 28;
inline constexpr unsigned kBadExtra = 29;
inline constexpr unsigned kExtraOfGroup = 30;
inline constexpr unsigned kExtraOfGroupEnd = 31;
inline constexpr unsigned kSaveButton = 39;
inline constexpr unsigned kOverwriteQuestion = 44;
inline constexpr unsigned kBadLine = 71;
// SetupInfos
inline constexpr unsigned kSaveTitle = 88;
inline constexpr unsigned kOpenTitle = 89;
}  // namespace msg

}  // namespace scriptfile
