/*
 * Computes anchored control rectangles from a map of ids and flags. Init records each control that
 * is found, with its initial rectangle, and writes the member count of each group into the group's
 * first record. Update measures how far the client size has moved from the recorded size. Single
 * controls shift or stretch by that offset. Group members scale in proportion inside their shared
 * bounding box. Controls are read and moved only through the FindControl and PlaceControl
 * callbacks, so Init must run before Update.
 */
#include "imagetransfer/gui/AnchorLayout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// A record with none of these bits is still computed but never placed.
constexpr std::uint32_t kPlacingBits = ANCHOR_SIZE_X | ANCHOR_SIZE_Y | ANCHOR_MOVE_X | ANCHOR_MOVE_Y | ANCHOR_REPAINT;

std::uint32_t GroupCount(std::uint32_t flags)
{
    // Bits 16..23 hold the group's member count, written by Init on the first member.
    return (flags >> 16) & 0xFF;
}

void Finish(const CAnchorRecord& r, const CAnchorRect& rect, const AnchorLayout::PlaceControl& place)
{
    if (r.flags & kPlacingBits)
        place(r.id, rect, (r.flags & ANCHOR_REPAINT) != 0);
}

}  // namespace

// Example: 5·3/2 gives product 15 and magnitude (30+2)/4 = 8, so 7.5 rounds to 8, and −5·3/2 gives
// −8.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t magnitude = (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<std::int64_t>(c)));
    return static_cast<std::int32_t>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

void AnchorLayout::Init(const CAnchorEntry* map, const FindControl& find, std::int32_t clientWidth,
                        std::int32_t clientHeight)
{
    m_records.clear();
    m_nInitialWidth = clientWidth;
    m_nInitialHeight = clientHeight;
    constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);
    std::size_t groupStart = kNoGroup;
    // The loop stops only at an entry (-1, 0), so the map has to carry one.
    for (const CAnchorEntry* e = map; e; ++e) {
        if (e->id == -1) {
            if (e->flags == 0)
                break;
            // A group end with no open group, and any other id −1 entry, is skipped.
            if (e->flags == ANCHOR_GROUP_BEGIN) {
                groupStart = m_records.size();
            } else if (e->flags == ANCHOR_GROUP_END && groupStart != kNoGroup) {
                if (groupStart < m_records.size()) {
                    // The count covers only the members that were found and is capped at 255 to
                    // fit 8 bits. Example: three found members from index 2 make flags |= 3 << 16
                    // on record 2.
                    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(m_records.size() - groupStart, 255));
                    m_records[groupStart].flags = (m_records[groupStart].flags & ~0xFF0000u) | (count << 16);
                }
                groupStart = kNoGroup;
            }
            continue;
        }
        CAnchorRect rect;
        // A control the window lacks is left out, so it neither counts in a group nor gets placed.
        if (!find(e->id, rect))
            continue;
        std::uint32_t flags = e->flags;
        // Only the first found member of an open group gets the group mark.
        if (groupStart != kNoGroup && groupStart == m_records.size())
            flags |= ANCHOR_GROUP_BEGIN;
        m_records.push_back({e->id, flags, rect});
    }
}

void AnchorLayout::Update(std::int32_t cx, std::int32_t cy, const FindControl& current, const PlaceControl& place) const
{
    // Example: recorded width 400 and new width 450 give dx = 50.
    const std::int32_t dx = cx - m_nInitialWidth;
    const std::int32_t dy = cy - m_nInitialHeight;
    for (std::size_t i = 0; i < m_records.size();) {
        const CAnchorRecord& r = m_records[i];
        const std::uint32_t n = GroupCount(r.flags);
        if (!(r.flags & ANCHOR_GROUP_BEGIN) || n == 0) {
            CAnchorRect rect;
            if (current(r.id, rect)) {
                const CAnchorRect& R = r.initial;
                // With R = 10..100 and dx = 50, SIZE_X gives 10..150 and MOVE_X gives 60..150. An
                // axis with neither flag keeps the control's current edges.
                if (r.flags & (ANCHOR_SIZE_X | ANCHOR_MOVE_X)) {
                    rect.right = R.right + dx;
                    if (r.flags & ANCHOR_MOVE_X)
                        rect.left = R.left + dx;
                }
                if (r.flags & (ANCHOR_SIZE_Y | ANCHOR_MOVE_Y)) {
                    rect.bottom = R.bottom + dy;
                    if (r.flags & ANCHOR_MOVE_Y)
                        rect.top = R.top + dy;
                }
                Finish(r, rect, place);
            }
            ++i;
            continue;
        }
        // A group scales in proportion: G is the bounding box of its members' initial rectangles.
        const std::size_t end = std::min(m_records.size(), i + n);
        CAnchorRect G = r.initial;
        for (std::size_t k = i; k < end; ++k) {
            const CAnchorRect& R = m_records[k].initial;
            G.left = std::min(G.left, R.left), G.top = std::min(G.top, R.top);
            G.right = std::max(G.right, R.right), G.bottom = std::max(G.bottom, R.bottom);
        }
        // Only the box's right and bottom edges follow the size change, and its left and top stay
        // fixed.
        const std::int32_t newRight = G.right + dx, newBottom = G.bottom + dy;
        // Example: G.left 0, G.right 200, dx 100 give newRight 300, so v = 100 maps to 0 +
        // 100·300/200 = 150.
        auto scaleX = [&](std::int32_t v) { return G.left + MulDiv(v - G.left, newRight - G.left, G.right - G.left); };
        auto scaleY = [&](std::int32_t v) { return G.top + MulDiv(v - G.top, newBottom - G.top, G.bottom - G.top); };
        for (std::size_t k = i; k < end; ++k) {
            const CAnchorRecord& m = m_records[k];
            CAnchorRect rect;
            if (!current(m.id, rect))
                continue;
            std::optional<std::int32_t> edgeX, edgeY;
            // When this member and the next both stretch on x and the next lies to the right, this
            // member's right edge keeps its original gap to the scaled left edge of the next.
            // Example: R.right 90 and next initial left 100 scaled to 150 give 140. The y case is
            // tried only when the two do not both stretch on x.
            if (k + 1 < end) {
                const CAnchorRecord& next = m_records[k + 1];
                CAnchorRect N;
                if (current(next.id, N)) {
                    if ((m.flags & ANCHOR_SIZE_X) && (next.flags & ANCHOR_SIZE_X)) {
                        if (N.left >= rect.right)
                            edgeX = next.initial.left;
                    } else if ((m.flags & ANCHOR_SIZE_Y) && (next.flags & ANCHOR_SIZE_Y) && N.top >= rect.bottom) {
                        edgeY = next.initial.top;
                    }
                }
            }
            const CAnchorRect& R = m.initial;
            if (m.flags & (ANCHOR_SIZE_X | ANCHOR_MOVE_X)) {
                rect.left = scaleX(R.left);
                if (m.flags & ANCHOR_SIZE_X)
                    rect.right = edgeX ? scaleX(*edgeX) + (R.right - *edgeX) : scaleX(R.right);
                else
                    rect.right = rect.left + R.Width();
            }
            if (m.flags & (ANCHOR_SIZE_Y | ANCHOR_MOVE_Y)) {
                rect.top = scaleY(R.top);
                if (m.flags & ANCHOR_SIZE_Y)
                    rect.bottom = edgeY ? scaleY(*edgeY) + (R.bottom - *edgeY) : scaleY(R.bottom);
                else
                    rect.bottom = rect.top + R.Height();
            }
            Finish(m, rect, place);
        }
        // Continues after the group's last member.
        i = end;
    }
}
