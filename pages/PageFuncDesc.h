#pragma once
// The callback names of the family resource files and the functions they stand for.

#include "kit/GwFuncDesc.h"

inline constexpr int kPageFuncCount = 71;

// Null-terminated; registered by the page root with the family file.
extern GwFuncDesc g_PageFuncDesc[kPageFuncCount + 1];
