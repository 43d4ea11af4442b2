#pragma once
// Named constants of the core services: settings, messages, dispatch, profiles.

namespace core {

// ---- Settings (dxpmain.ini and the user's settings store) ----
inline constexpr const char* kDefaultIniFile = "dxpmain.ini";
inline constexpr const char* kVersion = "V 5.2";
inline constexpr const char* kSettingsKey = "Settings";
inline constexpr const char* kRecentKey = "Recent File List";

inline constexpr unsigned kTimeoutStandardMs = 2000;
inline constexpr unsigned kTimeoutStandardPlusMs = 3000;
inline constexpr unsigned kTimeoutLongMs = 8000;
inline constexpr unsigned kTimeoutLongPlusMs = 20000;
inline constexpr unsigned kTimeoutNetworkMs = 100000;
// The longest time-out taken from the ini file: the link waits on the GUI thread, so a longer one
// is a typing error that would freeze the program for hours (or, wrapped, days).
inline constexpr unsigned kTimeoutMaxMs = 3600000;
inline constexpr int kTimeoutShownMax = 40;  // characters of a refused line shown in the message

inline constexpr int kIniLineMax = 1023;            // longer lines are ignored whole
inline constexpr int kRecentSlots = 10;             // slots of each recent list and of the tools
inline constexpr int kRecentMax = 9;                // entries counted in a recent list
inline constexpr int kToolsMax = 9;                 // tools kept from the ini file
inline constexpr unsigned kRegStringBuffer = 2000;  // bytes, terminating zero included
inline constexpr unsigned kRegPathBuffer = 4096;    // bytes of a recent-list entry (a path here)

// ---- Numbered messages ----
inline constexpr const char* kTextFile = "txts.ngw";
inline constexpr const char* kCommandTextFile = "cmdtxt.ngw";
inline constexpr const char* kSectionErrors = "Errors";
inline constexpr const char* kSectionWarnings = "Warnings";
inline constexpr const char* kSectionSetupInfos = "SetupInfos";
inline constexpr const char* kSectionAssistInfos = "AssistInfos";
inline constexpr const char* kFallbackKey = "0";
inline constexpr int kErrorYesLabel = 61;
inline constexpr int kErrorNoLabel = 62;
inline constexpr int kErrorCancelLabel = 63;
inline constexpr int kWarningForAllLabel = 70;

// ---- Telegram dispatch ----
inline constexpr int kCallbackSlots = 10;

// ---- Profiles and repository building ----
inline constexpr const char* kStaticRepoFile = "statrepo.ini";
inline constexpr const char* kDeviceDescriptionFolder = "DevDescr";
inline constexpr int kParameterFields = 10;

}  // namespace core
