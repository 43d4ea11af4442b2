#pragma once
// Names, layout and message numbers of the parameter reports: the printed report and the RTF file,
// both laid out by a family's templates in the report language (ScriptPrintMgr).

namespace report {

// ---- Templates: <device folder> + prefix + language code + ".tpl", else the neutral one
inline constexpr const char* kPrintPrefix = "prt_";
inline constexpr const char* kRtfPrefix = "rtf_";
inline constexpr const char* kTemplateExtension = ".tpl";
inline constexpr const char* kNeutralLanguage = "000";

// ---- Key words of the report language
inline constexpr const char* kIf = "IF";
inline constexpr const char* kContains = "CONTAINS";
inline constexpr const char* kElse = "ELSE";
inline constexpr const char* kEndIf = "ENDIF";
inline constexpr const char* kDecode = "DECODE";
inline constexpr const char* kDecodeIndex = "DECODE_INDEX";
inline constexpr const char* kIndex = "INDEX";
inline constexpr const char* kIndexChar = "INDEX_CHAR";
// Where no parameter bears this name, a condition or translation takes the device's model under
// it ("MPT122"): a camera model reports its speeds in a unit of its own.
inline constexpr const char* kModel = "Model";
// Parameters of these types are reported in display form, all others in device form.
inline constexpr const char* kDisplayFormTypes[] = {"HEXCHAR", "HEXASCIILIST", "SIGNEDINT", "INT"};

// ---- Page layout, in character cells and lines
inline constexpr int kTopMargin = 7;
inline constexpr int kLeftMargin = 7;
inline constexpr int kBottomMargin = 7;
inline constexpr const char* kBodyFont = "8.Courier";
inline constexpr const char* kHeaderFont = "7.Courier.I";
// The cell width is the width of these 52 letters divided by 52.
inline constexpr const char* kCellSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int kCellSampleLength = 52;
inline constexpr const char* kJobName = "DXP Parameter Settings";
inline constexpr const char* kMainDialog = "Main Dialog";

// ---- RTF file name
inline constexpr const char* kRtfFilter = "Rich text format files(*.rtf)|*.rtf|All files(*.*)|*";
inline constexpr const char* kRtfExtension = "RTF";

// ---- Message numbers (those shared with the script files are in ScriptFileConstants.h)
namespace msg {
// Errors
inline constexpr unsigned kCannotOpen = 4;
inline constexpr unsigned kNothingPrinted = 52;
inline constexpr unsigned kPrinting = 56;
inline constexpr unsigned kPrinted = 58;
inline constexpr unsigned kJobNotStarted = 91;
// Warnings
inline constexpr unsigned kReportWritten = 18;
}  // namespace msg

}  // namespace report
