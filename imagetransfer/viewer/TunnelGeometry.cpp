/*
 * Turns a layout index into cell sizes and builds the Tunnel View's caption texts. Every lookup
 * checks the index against the layout table first; the caption builders only join strings.
 */
#include "imagetransfer/viewer/TunnelGeometry.h"

#include <algorithm>
#include <array>

namespace tunnel {

namespace {

struct LayoutRow {
    int columns;
    int rows;
    const char* text;
};

// Indexed by layout number, so the order of these rows fixes which number means which grid.
constexpr std::array<LayoutRow, kLayoutCount> kLayouts {{
    {3, 2, "3 x 2"}, {2, 1, "2 x 1"}, {3, 1, "3 x 1"}, {4, 1, "4 x 1"}, {2, 2, "2 x 2"},
}};

bool IsKnown(int layout)
{
    return layout >= 0 && layout < kLayoutCount;
}

}  // namespace

bool ComputeCellGeometry(int layout, int workWidth, int workHeight, CCellGeometry& g)
{
    const bool known = IsKnown(layout);
    if (known) {
        const LayoutRow& row = kLayouts[static_cast<std::size_t>(layout)];
        // Integer division truncates toward zero, as the gaps are taken off before dividing.
        g.width = (workWidth - kCellSpacing * row.columns) / row.columns;
        // One row takes a single gap off the height, as the general formula does with rows = 1.
        // Example: layout 0 (3 x 2) in 1200 x 1000 gives width (1200 - 180) / 3 = 340 and height
        // (1000 - 120) / 2 = 440.
        g.height = row.rows == 1 ? workHeight - kCellSpacing : (workHeight - kCellSpacing * row.rows) / row.rows;
        g.count = row.columns * row.rows;
    }
    // The lower limit comes first: masking a negative width would give a huge one.
    g.width = std::max(g.width, kMinCellSide) & 0xFFFC;
    g.height = std::max(g.height, kMinCellSide);
    // The spacing is the step from one cell's origin to the next, cell plus gap: 340 gives 400.
    g.spacingX = g.width + kCellSpacing;
    g.spacingY = g.height + kCellSpacing;
    return known;
}

int LayoutColumns(int layout)
{
    return IsKnown(layout) ? kLayouts[static_cast<std::size_t>(layout)].columns : 0;
}

std::string LayoutText(int layout)
{
    return IsKnown(layout) ? kLayouts[static_cast<std::size_t>(layout)].text : std::string();
}

std::string RotationText(int rotation)
{
    static const char* const texts[] = {"0\xC2\xB0", "90\xC2\xB0", "180\xC2\xB0", "270\xC2\xB0"};
    return rotation >= 0 && rotation <= 3 ? texts[rotation] : std::string();
}

std::string NoAccountCaption()
{
    return "Right click to add user";
}

std::string AccountCaption(const std::string& account)
{
    return "User: " + account;
}

std::string CellCaption(const std::string& account, const std::string& rotation, const std::string& file)
{
    return "User: " + account + "  -  Rotation: " + rotation + "\nFile: " + file;
}

std::string CellHistoryCaption(const std::string& account, const std::string& rotation, int position, int total,
                               const std::string& file)
{
    return "User: " + account + "  -  Rotation: " + rotation + " - History: " + std::to_string(position) + "/" +
           std::to_string(total) + "\nFile: " + file;
}

}  // namespace tunnel
