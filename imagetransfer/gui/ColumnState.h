#pragma once
// What a column-configurable list keeps in the settings store and the rules it applies: display
// order, widths and visibility as blocks of little-endian 32-bit numbers, and the order with the
// visible columns in front.

#include <cstdint>
#include <string>
#include <vector>

namespace columnstate {

constexpr int kMinShownWidth = 40;     // a column shown again is at least this wide
constexpr int kAutoSizeMargin = 12;    // added to the widest text on a divider double click
constexpr int kMenuTextLength = 63;    // header texts in the column menu

std::string EncodeBlock(const std::vector<std::int32_t>& values);
// False unless the block holds exactly count values.
bool DecodeBlock(const std::string& bytes, int count, std::vector<std::int32_t>& values);
// True when the order names every index 0 .. count-1 exactly once.
bool IsValidOrder(const std::vector<std::int32_t>& order, int count);
// Visible columns keep the given order at the front; hidden ones fill from the back, so the last
// hidden one in the given order ends up first among the hidden.
std::vector<std::int32_t> VisibleFirst(const std::vector<std::int32_t>& order, const std::vector<bool>& visible);
// The order after a hidden column is shown again: moved to min(its index, visible count - 1), the
// columns in between shifted one place right. visibleCount counts the column itself.
std::vector<std::int32_t> MoveShownColumn(const std::vector<std::int32_t>& order, std::int32_t column, int visibleCount);

}  // namespace columnstate
