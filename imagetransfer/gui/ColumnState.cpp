/*
 * Pure helpers for saving a list's column layout. They pack integer blocks into little-endian
 * bytes and unpack them, check that a stored order is a permutation, and rearrange orders. No
 * state is shared between calls.
 */
#include "imagetransfer/gui/ColumnState.h"

#include <algorithm>

namespace columnstate {

std::string EncodeBlock(const std::vector<std::int32_t>& values)
{
    std::string bytes;
    for (const std::int32_t v : values) {
        // Negative values survive the round trip through the unsigned cast, so −1 becomes bytes FF
        // FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
    return bytes;
}

bool DecodeBlock(const std::string& bytes, int count, std::vector<std::int32_t>& values)
{
    // Example: a count of 3 needs exactly 12 bytes. On failure the output vector is left
    // untouched.
    if (count < 0 || bytes.size() != static_cast<std::size_t>(count) * 4)
        return false;
    values.assign(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b)
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i * 4 + static_cast<std::size_t>(b)])) << (8 * b);
        values[i] = static_cast<std::int32_t>(u);
    }
    return true;
}

bool IsValidOrder(const std::vector<std::int32_t>& order, int count)
{
    if (order.size() != static_cast<std::size_t>(count))
        return false;
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (const std::int32_t index : order) {
        // Example: {0, 2, 2} with a count of 3 fails on the repeated 2.
        if (index < 0 || index >= count || seen[static_cast<std::size_t>(index)])
            return false;
        seen[static_cast<std::size_t>(index)] = true;
    }
    return true;
}

std::vector<std::int32_t> VisibleFirst(const std::vector<std::int32_t>& order, const std::vector<bool>& visible)
{
    std::vector<std::int32_t> result(order.size(), 0);
    std::size_t front = 0, back = order.size();
    for (const std::int32_t column : order) {
        // An index outside the visible vector counts as hidden.
        const bool shown = column >= 0 && static_cast<std::size_t>(column) < visible.size() &&
                           visible[static_cast<std::size_t>(column)];
        // Example: order {2, 0, 1, 3} with visible {T, F, T, F} gives {2, 0, 3, 1}.
        if (shown)
            result[front++] = column;
        else
            result[--back] = column;
    }
    return result;
}

std::vector<std::int32_t> MoveShownColumn(const std::vector<std::int32_t>& order, std::int32_t column, int visibleCount)
{
    std::vector<std::int32_t> result = order;
    const auto it = std::find(result.begin(), result.end(), column);
    // A column that is not in the order returns the order unchanged.
    if (it == result.end())
        return result;
    result.erase(it);
    // Example: column 5 with visibleCount 3 goes to index 2, and a visibleCount of 0 still gives
    // index 0. The insert position is further capped at the shortened size.
    const auto target = static_cast<std::size_t>(std::max(0, std::min<int>(column, visibleCount - 1)));
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(std::min(target, result.size())), column);
    return result;
}

}  // namespace columnstate
