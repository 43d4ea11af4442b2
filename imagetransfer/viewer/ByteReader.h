#pragma once
// The one bounded view through which the image headers are read: every read checks its range once,
// here, and reports a short read instead of touching memory past the data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class CByteReader {
public:
    CByteReader() = default;
    explicit CByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::size_t Size() const { return m_data.size(); }
    bool Has(std::size_t offset, std::size_t count) const
    {
        return offset <= m_data.size() && count <= m_data.size() - offset;
    }
    bool U8(std::size_t offset, std::uint8_t& value) const
    {
        if (!Has(offset, 1))
            return false;
        value = m_data[offset];
        return true;
    }
    bool U16BE(std::size_t offset, std::uint16_t& value) const
    {
        if (!Has(offset, 2))
            return false;
        value = static_cast<std::uint16_t>(m_data[offset] << 8 | m_data[offset + 1]);
        return true;
    }
    bool U16LE(std::size_t offset, std::uint16_t& value) const
    {
        if (!Has(offset, 2))
            return false;
        value = static_cast<std::uint16_t>(m_data[offset + 1] << 8 | m_data[offset]);
        return true;
    }
    bool U32BE(std::size_t offset, std::uint32_t& value) const
    {
        std::uint16_t high = 0, low = 0;
        if (!U16BE(offset, high) || !U16BE(offset + 2, low))
            return false;
        value = std::uint32_t{high} << 16 | low;
        return true;
    }
    bool U32LE(std::size_t offset, std::uint32_t& value) const
    {
        std::uint16_t high = 0, low = 0;
        if (!U16LE(offset, low) || !U16LE(offset + 2, high))
            return false;
        value = std::uint32_t{high} << 16 | low;
        return true;
    }
    // The first offset at or after from where byte occurs, or Size().
    std::size_t Find(std::size_t from, std::uint8_t byte) const
    {
        if (from >= m_data.size())
            return m_data.size();
        const void* hit = std::memchr(m_data.data() + from, byte, m_data.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - m_data.data()) : m_data.size();
    }

private:
    std::span<const std::uint8_t> m_data;
};
