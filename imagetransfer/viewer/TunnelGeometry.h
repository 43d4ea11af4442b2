#pragma once
// The Tunnel View's grid: the size of its cells for each layout and the texts of its captions.

#include <string>

namespace tunnel {

// Each column and row of the grid gives up this much to the gaps between the cells.
inline constexpr int kCellSpacing = 60;
// Cells never get smaller than this: a work area narrower than the gaps would give none at all.
inline constexpr int kMinCellSide = 40;
inline constexpr int kLayoutCount = 5;
inline constexpr int kDefaultCellCount = 6;

struct CCellGeometry {
    int width = 300;
    int height = 400;
    int count = kDefaultCellCount;
    int spacingX = 360;
    int spacingY = 460;
};

// The cells of the layout in a work area of W x H pixels. An unknown layout keeps the values in g
// (only the spacing follows them); false then.
bool ComputeCellGeometry(int layout, int workWidth, int workHeight, CCellGeometry& g);
// The layout's columns, or 0 for an unknown layout.
int LayoutColumns(int layout);
// "3 x 2", "2 x 1", "3 x 1", "4 x 1", "2 x 2"; empty for an unknown layout.
std::string LayoutText(int layout);

// Rotation code 0..3 (clockwise) and its text; other codes have an empty text.
std::string RotationText(int rotation);

std::string NoAccountCaption();                                   // "Right click to add user"
std::string AccountCaption(const std::string& account);           // "User: %s"
std::string CellCaption(const std::string& account, const std::string& rotation, const std::string& file);
std::string CellHistoryCaption(const std::string& account, const std::string& rotation, int position, int total,
                               const std::string& file);

inline constexpr const char* kWaitingText = "Waiting...";
inline constexpr const char* kLiveText = " LIVEMODE";
inline constexpr const char* kPausedText = " PAUSED";

}  // namespace tunnel
