#pragma once
// The anchored layout of PictureDrop's resizable windows as pure arithmetic on rectangles: a map of
// control ids with flags becomes a list of records at start, and each size change places every
// recorded control from its initial rectangle.

#include <cstdint>
#include <functional>
#include <vector>

enum AnchorFlags : std::uint32_t {
    ANCHOR_SIZE_X = 0x01,
    ANCHOR_SIZE_Y = 0x02,
    ANCHOR_MOVE_X = 0x04,
    ANCHOR_MOVE_Y = 0x08,
    ANCHOR_REPAINT = 0x10,
    ANCHOR_GROUP_BEGIN = 0x1000,
    ANCHOR_GROUP_END = 0x2000,
};

struct CAnchorEntry {
    std::int32_t id;
    std::uint32_t flags;
};

struct CAnchorRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const CAnchorRect&) const = default;
};

struct CAnchorRecord {
    std::int32_t id;
    std::uint32_t flags;  // the map's flags, the group mark and the member count in bits 16..23
    CAnchorRect initial;
};

// a·b/c with a 64-bit intermediate, rounded to nearest with halves away from zero; -1 when c is 0.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

class AnchorLayout {
public:
    // Finds a control's current rectangle in client coordinates; false when the window has none.
    using FindControl = std::function<bool(std::int32_t id, CAnchorRect& rect)>;
    // Moves a control; repaint says it is to be invalidated first.
    using PlaceControl = std::function<void(std::int32_t id, const CAnchorRect& rect, bool repaint)>;

    // The map ends with (-1, 0); (-1, 0x1000) and (-1, 0x2000) open and close a group.
    void Init(const CAnchorEntry* map, const FindControl& find, std::int32_t clientWidth, std::int32_t clientHeight);
    void Update(std::int32_t cx, std::int32_t cy, const FindControl& current, const PlaceControl& place) const;

    const std::vector<CAnchorRecord>& Records() const { return m_records; }
    std::int32_t InitialWidth() const { return m_nInitialWidth; }
    std::int32_t InitialHeight() const { return m_nInitialHeight; }

private:
    std::vector<CAnchorRecord> m_records;
    std::int32_t m_nInitialWidth = 0;
    std::int32_t m_nInitialHeight = 0;
};
