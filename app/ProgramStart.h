#pragma once
// The life of the DXPMain process: the arguments, the kit and the splash, the main routine that
// reads the settings, registers the resource files with their callback tables and runs the main
// frame, and the last-resort handlers of unexpected exceptions.

#include "core/MessageCollector.h"
#include "kit/GwString.h"

#include <exception>

class ApplFrameMgr;

struct StartupArguments {
    GwString programPath;
    GwString scriptFile;  // the last argument containing ".scl" (any case)
    GwString iniFile;     // the argument after the last "/INI" (exact case) that has one
    int count = 0;        // entries taken, the program path included
    bool truncated = false;
};

// At most app::kMaxArguments entries are taken (the program path included); the rest are ignored.
StartupArguments ReadArguments(int argc, const char* const* argv);

// The ini file used without "/INI": beside the settings store, never in a program folder.
GwString DefaultIniFile();

// The three readings of the settings (the ini file named, else DefaultIniFile()), the kit language
// after the second and the third, the static repository between them. The messages of the static
// repository's profile go to `profileMessages` when given: the message file is not read yet.
void ReadSettings(const StartupArguments& arguments, const GwString& programFolder,
                  MessageCollector* profileMessages = nullptr);
// Once the message file is read: the messages of the static repository's profile and the lines
// of the ini file whose values were refused, each load in a box of its own.
void ShowSettingsMessages(const GwString& staticRepoFile, const MessageCollector& profileMessages);
// The library's resource file, then the main program's, each with its callback table when it
// registers; the data folder and its bitmaps become the kit's search folders.
void RegisterResourceFiles(const GwString& dataDir);

// The main routine: settings, resource files, the main frame and its loop. Returns the exit code:
// 0, or 2 when the main window cannot be built.
int DXPMainRoutine(const StartupArguments& arguments);

// The process: kit, splash, the main routine inside the last-resort handlers, clean-up.
int RunProgram(int argc, char** argv);

// The three last-resort handlers: the clean-up, then the fatal exit with the text ("Bad pointer
// cast!", a thrown text after a beep, "General C++ exception!"). The kit hands exceptions of
// callbacks here too.
void HandleUnexpectedException(std::exception_ptr error);

// The fatal exit: the text on stderr and, with a display, in a box; then the process ends with
// exit code 3. Tests put their own in place.
using FatalExit = void (*)(const GwString& text);
void SetFatalExit(FatalExit fatalExit);

// The main frame while the loop runs (null otherwise); the termination signals close it.
ApplFrameMgr* RunningFrame();
