#pragma once
// Numbers, names and limits of the communication monitors, in one place.

#include "kit/GwConstants.h"

namespace monitor {

// Messages (section and number of the message file).
inline constexpr unsigned kErrFileNotOpened = 4;      // Errors: the file could not be opened, + path
inline constexpr unsigned kWarnLogfileQuestion = 45;  // Warnings: question text of the log selector

// The list keeps at most this many rows after an entry; an entry that goes over drops the oldest
// ones in one block, so that the list is not redrawn for every further row.
inline constexpr int kMaxListRows = 200;
inline constexpr int kDroppedRows = 30;

// The dialog's timer, started while a monitor is shown (derived windows bind a handler to it).
inline constexpr int kTimerMs = 500;
// The connection's mode after a monitor is hidden: asynchronous, every telegram to the dispatch.
inline constexpr int kModeAfterHide = 4;

inline constexpr const char* kFileSelectorDialog = "IDD_FILESELECTOR";
inline constexpr const char* kLogFileFilter = "Log files(*.log)|*.log|All files(*.*)|*";

// Log lines: the times are local; two blanks between date and time on the opening line, one on
// the closing line.
inline constexpr const char* kLogOnFormat = "@LogOn = %d.%m.%Y  %H:%M:%S \t";
inline constexpr const char* kLogOffFormat = "\n@LogOff = %d.%m.%Y %H:%M:%S\n";
inline constexpr const char* kLogProgram = "DXPMain ";
inline constexpr const char* kLogSent = " PC --> ";
inline constexpr const char* kLogReceived = " --> PC ";

// List rows: direction column, "|", text column.
inline constexpr const char* kRowSent = "To|";
inline constexpr const char* kRowReceived = "From|";
inline constexpr const char* kRowContinued = " |";
// "|" separates the list's columns, so the list shows it as its token.
inline constexpr const char* kBarToken = "\xAB" "7Ch\xBB";

// Tokens: « and » in the program's 8-bit text.
inline constexpr char kTokenOpen = '\xAB';
inline constexpr char kTokenClose = '\xBB';

// The observer.
inline constexpr const char* kObserverDialog = "CommunicationMonitor";
inline constexpr const char* kObserverResourceFile = "dxpdll.cgw";
inline constexpr const char* kObserverList = "CTRL_LIST";
inline constexpr const char* kObserverContainer = "main_cont";
inline constexpr const char* kObserverMenuToggle = "CTRL_MONITOR";
inline constexpr const char* kLogfileToggle = "LOGFILE";

}  // namespace monitor
