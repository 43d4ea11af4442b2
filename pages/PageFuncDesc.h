#pragma once
// The callback names of the family resource files and the functions they stand for.

#include "kit/GwFuncDesc.h"

inline constexpr int kPageFuncCount = 71;

// Null-terminated; registered by the page root with the family file. The rows of the device
// functions' windows are filled at start-up by the libraries that own them (SetPageCallback).
extern GwFuncDesc g_PageFuncDesc[kPageFuncCount + 1];

// Puts the function in the row of exactly that name; false for a name the table lacks.
bool SetPageCallback(const char* name, GwCallbackFunc func);
