#pragma once
// Application set-up and clean-up of the kit, its optional start and end hooks, the debug level and
// the start of an external program.

#include "kit/GwString.h"

#include <exception>

using GwHook = void (*)();

// Optional hooks; null unless a part of the kit sets them. Callers test before calling.
extern GwHook inter_init;
extern GwHook inter_exit;
extern GwHook gwsql_init;
extern GwHook gwsql_exit;

// 1 when the kit is ready (a QApplication exists), 0 otherwise.
int GwInitApplication();
// Creates the application when there is none yet (it lives until GwCleanupApplication); 0 when
// there is no GUI application afterwards (another kind of application object exists already).
int GwInitApplication(int& argc, char** argv);
// The full path of the program file, empty when it cannot be told.
GwString GwApplicationFileName();
// Deletes the default manager's objects, then the application if GwInitApplication made it; call
// before a QApplication made elsewhere goes.
void GwCleanupApplication(int how = 1);

void GwSetDebugLevel(int level);
int GwDebugLevel();

// The warning beep (counted by the test driver instead).
void GwBeep();

// Starts the program of a command line without waiting for it. The line is split into the program
// and its arguments (quotes group); no shell sees it. False when the program could not be started.
bool GwExecute(const GwString& commandLine);

// Where an exception thrown by a callback goes: the kit catches it where it dispatches the event
// and hands it to this handler, so that it never unwinds through Qt's event loop. Without a handler
// the exception goes on to the caller of the dispatch.
using GwExceptionHandler = void (*)(std::exception_ptr error);
void GwSetExceptionHandler(GwExceptionHandler handler);
GwExceptionHandler GwGetExceptionHandler();
