/*
 * Holds the numbers and fixed texts that the profile-sheet code uses. Error and warning numbers
 * are looked up through ErrorHandler. The print job has a name and literal failure texts, the
 * layout file picker has a filter, and the resource dialogs have names.
 */
#pragma once
// Message numbers of the profile sheets (texts in data/txts.ngw) and the printer's literal texts.

namespace sheets {

// Errors
inline constexpr unsigned kNoBaseProfile = 8;
inline constexpr unsigned kSymbolWiderThanPage = 33;
inline constexpr unsigned kSymbolLeftOfPage = 34;
inline constexpr unsigned kSymbolsTooHigh = 35;
inline constexpr unsigned kModuleTooNarrow = 36;
inline constexpr unsigned kRectangleTooLow = 37;
inline constexpr unsigned kRectangleTooNarrow = 38;
inline constexpr unsigned kQuietZonesTooWide = 39;
inline constexpr unsigned kGeometryFailed = 40;
inline constexpr unsigned kQuestionTitle = 41;
inline constexpr unsigned kSaveChangedLayout = 42;
inline constexpr unsigned kLayoutNotSaved = 43;
inline constexpr unsigned kNoAddition = 44;
inline constexpr unsigned kProfileReloadFailed = 45;
inline constexpr unsigned kTextNotCodable = 87;
inline constexpr unsigned kCommandTooLong = 88;
inline constexpr unsigned kLayoutFileRefused = 89;
inline constexpr unsigned kCodesPerPageRefused = 90;

// Warnings
inline constexpr unsigned kSearchingProfile = 17;
// Warnings are looked up through ErrorHandler::warning, as kSearchingProfile is for the search
// box. The errors above go through ErrorHandler::error_msg.
inline constexpr unsigned kOpenLayoutTitle = 41;
inline constexpr unsigned kSaveLayoutTitle = 42;

// Yes and No, Yes the default.
inline constexpr int kSaveQuestionButtons = 0x4200;

inline constexpr const char* kJobName = "Print Barcode";
inline constexpr const char* kStartDocFailed = "InitPrinting:  StartDoc FAILED";
inline constexpr const char* kStartPageFailed = "StartPage failed";
inline constexpr const char* kEndDocFailed = "EndDoc failed";
inline constexpr const char* kLayoutFilter = "Layout files (*.prf)|*.prf";

// Dialogs of the resource files.
inline constexpr const char* kOptionsDialog = "TeachInOptions";
inline constexpr const char* kDefaultMissingDialog = "ProfileDefaultError";
inline constexpr const char* kDiscardDialog = "mb1";
inline constexpr const char* kFileSelectorDialog = "IDD_FILESELECTOR";
// load_printprf compares the missing-default dialog's go() result with this value, and only a
// match opens the layout file selector.
inline constexpr int kDialogYes = 6;

}  // namespace sheets
