#pragma once
// The kit's codes and small value types, in one place.

#include "kit/GwString.h"

#include <cstdint>

using GwAtom = GwString;
// 0x00RRGGBB
using GwPixel = std::uint32_t;

struct GwRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const GwRectangle&, const GwRectangle&) = default;
};

// Answer codes of modal runs and message boxes.
inline constexpr int GwANSWER_NONE = 0;
inline constexpr int GwANSWER_OK = 6;
inline constexpr int GwANSWER_NEXT = 8;
inline constexpr int GwANSWER_YES = 10;
inline constexpr int GwANSWER_CANCEL = 15;
inline constexpr int GwANSWER_NO = 17;

// Message-box button masks.
inline constexpr int GwMB_NONE = 0;
inline constexpr int GwMB_OK = 0x20;
inline constexpr int GwMB_YES = 0x200;
inline constexpr int GwMB_NO = 0x4000;
inline constexpr int GwMB_CANCEL = 0x10000;

// The answer code of one message-box button mask bit, 0 for anything else.
int GwAnswerOfButton(int buttonMask);

// Number format types of edit fields: whole numbers, and decimal numbers with a point or a comma.
inline constexpr int GwFORMAT_INTEGER = 2;
inline constexpr int GwFORMAT_REAL = 3;

// Load flag of the resource manager: build the object under the given parent.
inline constexpr int GwLOAD_CHILD = 1;

// The lowest bit of an object's kit flags: the object takes part in enable/disable rules.
inline constexpr int GwFLAG_ENABLE_RULES = 0x1;
