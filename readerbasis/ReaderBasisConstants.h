#pragma once
// Message numbers, parameter names and limits of the model layer, in one place.

namespace readerbasis {

inline constexpr const char* kSectionAssistInfos = "AssistInfos";

// "AssistInfos" messages.
inline constexpr unsigned kMsgUnknownModel = 2;          // no plug-in knows the identifier
inline constexpr unsigned kMsgConnecting = 3;
inline constexpr unsigned kMsgLoadingFile = 7;
inline constexpr unsigned kMsgModelNotCreated = 8;
inline constexpr unsigned kMsgFileNotLoaded = 12;
inline constexpr unsigned kMsgDownloading = 16;
inline constexpr unsigned kMsgValueRefused = 46;
inline constexpr unsigned kMsgStaticValueRefused = 47;
inline constexpr unsigned kMsgUnknownCodeType = 48;
inline constexpr unsigned kMsgLengthKindMissing = 49;
inline constexpr unsigned kMsgIntervalLowOutside = 50;
inline constexpr unsigned kMsgIntervalHighOutside = 51;
inline constexpr unsigned kMsgFixedLengthOutside = 52;
inline constexpr unsigned kMsgIntervalReversed = 53;
inline constexpr unsigned kMsgOddLength = 54;
inline constexpr unsigned kMsgValueNotSent = 59;
inline constexpr unsigned kMsgNoDeviceAnswers = 90;
inline constexpr unsigned kMsgSettingsKept = 91;
inline constexpr unsigned kMsgOfflineNotDownloaded = 92;
inline constexpr unsigned kMsgNotRestored = 93;

}  // namespace readerbasis
