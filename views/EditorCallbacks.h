#pragma once
// The names the editor dialogs' resources give their callbacks, with the library's functions. The
// aliases name the view's own trampolines after the dialog class that answers them; the program's
// tables bind these names together with their resource files.

#include "kit/GwFuncDesc.h"

// Ends with a {nullptr, nullptr} row.
extern const GwFuncDesc g_EditorFuncDesc[];
