#pragma once
// The buttons that open the tool bars of the Image View and the Tunnel View: live mode, history from
// disk, the slideshows and stepping. A page adds its own rows after them.

#include "imagetransfer/gui/CommandNumbers.h"

#include <array>
#include <cstddef>

struct CToolRow {
    int command;       // 0: a separator
    const char* tip;
    bool checkable;
};

inline constexpr std::array<CToolRow, 7> kHistoryToolRows {{
    {pdcmd::kLiveMode, "Start/Pause Live-Mode [Ctrl+Space]", true},
    {pdcmd::kCreateHistory, "Create History from Disk [Ctrl+H]", false},
    {0, nullptr, false},
    {pdcmd::kSlideshowBackward, "Start Slideshow Backwards", true},
    {pdcmd::kPrevious, "Previous Image [Ctrl+Left Arrow]", false},
    {pdcmd::kNext, "Next Image [Ctrl+Right Arrow]", false},
    {pdcmd::kSlideshowForward, "Start Slideshow", true},
}};

// The history rows followed by a page's own.
template <std::size_t N>
constexpr std::array<CToolRow, 7 + N> WithHistoryRows(const std::array<CToolRow, N>& own)
{
    std::array<CToolRow, 7 + N> rows {};
    for (std::size_t i = 0; i < 7; ++i)
        rows[i] = kHistoryToolRows[i];
    for (std::size_t i = 0; i < N; ++i)
        rows[7 + i] = own[i];
    return rows;
}
