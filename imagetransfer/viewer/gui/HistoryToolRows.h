#pragma once
// The buttons that open the tool bars of the Image View and the Tunnel View: live mode, history from
// disk, the slideshows and stepping. A page adds its own rows after them.

#include <array>
#include <cstddef>

struct CToolRow {
    int command;       // 0: a separator
    const char* tip;
    bool checkable;
};

inline constexpr std::array<CToolRow, 7> kHistoryToolRows {{
    {32806, "Start/Pause Live-Mode [Ctrl+Space]", true},
    {40152, "Create History from Disk [Ctrl+H]", false},
    {0, nullptr, false},
    {40155, "Start Slideshow Backwards", true},
    {40012, "Previous Image [Ctrl+Left Arrow]", false},
    {40011, "Next Image [Ctrl+Right Arrow]", false},
    {40156, "Start Slideshow", true},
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
