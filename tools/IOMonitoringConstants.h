#pragma once
// Names, telegrams and limits of the I/O monitoring: the signal choice, the trend window and the
// device's I/O record stream, in one place.

namespace tools::io {

// ---- dialogs and the telegrams that set the device up for monitoring
inline constexpr const char* kSignalChoiceDialog = "SignalChoice";
inline constexpr const char* kMonitoringDialog = "Monitoring";
inline constexpr const char* kQueryOutput = "3?BT";  // the device's output setting, kept for the end
inline constexpr const char* kOutputRecords = "3BT0";  // the device sends its I/O records
inline constexpr const char* kOutputReplyHead = "3BT";
inline constexpr const char* kArchiveName = "ARCHIV";

// ---- the trend chart
inline constexpr int kCurves = 15;
inline constexpr int kChannels = kCurves + 1;  // channel 0 is the time
inline constexpr double kSampleRate = 100.0;  // samples per second the archive keeps
inline constexpr int kArchiveMinutes = 3;
inline constexpr double kShiftLevel = 20.0;  // percent of the span the axis runs ahead
inline constexpr double kGridWidth = 500.0;
inline constexpr double kGridHeight = 14.0;
inline constexpr double kChosenLineWidth = 2.0;
inline constexpr double kFreeLineWidth = 1.0;
inline constexpr const char* kFreeColour = "grey";
inline constexpr int kTrendTimerMs = 1000;  // the chart's timer, restarted after every line
inline constexpr int kStaleMs = 1000;  // a sample older than this is written again ...
inline constexpr int kRestampMs = 900;  // ... stamped this far in the past
inline constexpr int kFirstSampleLeadMs = 500;  // the first record's zero sample comes this early
inline constexpr int kAxisSpanMs = 5000;
inline constexpr int kPulseMs = 1;  // telegram pulses and hold points

// ---- the record stream
inline constexpr int kMinLineLength = 16;  // with the line feed appended
inline constexpr int kMaxPendingText = 4096;  // an unfinished record kept for the next piece
inline constexpr int kTimeListMax = 2730;
inline constexpr int kInputListMax = 2743;
inline constexpr int kOutputListMax = 2776;
inline constexpr int kInputTextKept = 12;
inline constexpr int kOutputTextKept = 45;
inline constexpr double kDayRolloverHours = 12.0;  // a record this much earlier is the next day

// ---- the cursor measurement
inline constexpr int kSignals = 15;  // signals the plot list takes at most
inline constexpr int kCursorMarkOffset = 2;
inline constexpr double kCursorMarkY = 175.0;
inline constexpr int kCursorLateSeconds = 10;  // cursor 1 is accepted this far past the axis end
inline constexpr int kIncrementModulo = 1024;

}  // namespace tools::io
