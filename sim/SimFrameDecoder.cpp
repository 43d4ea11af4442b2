/*
 * Splits a byte stream into telegrams between start and stop bytes. The buffer and the
 * inside/discarding flags persist across `feed` calls, so a telegram split over chunks is joined;
 * `reset` clears them.
 */
#include "sim/SimFrameDecoder.h"

namespace sim {

SimFrameDecoder::SimFrameDecoder(unsigned char start, unsigned char stop, std::size_t limit)
    : m_start(start), m_stop(stop), m_limit(limit)
{
}

void SimFrameDecoder::reset()
{
    m_buffer.clear();
    m_inside = false;
    m_discarding = false;
}

SimFrameDecoder::Result SimFrameDecoder::feed(const std::string& bytes)
{
    Result result;
    // Without a stop byte, a chunk over the limit counts as overlong and an empty chunk is
    // dropped; the framing state is left alone.
    if (m_stop == 0) {
        if (bytes.size() > m_limit)
            ++result.overlong;
        else if (!bytes.empty())
            result.telegrams.push_back(bytes);
        return result;
    }
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // A start byte restarts the telegram, dropping any partial one and ending a discard.
        if (m_start != 0 && c == m_start) {
            m_buffer.clear();
            m_inside = true;
            m_discarding = false;
            continue;
        }
        if (!m_inside && m_start != 0)
            continue;
        m_inside = true;
        if (c == m_stop) {
            if (!m_discarding)
                result.telegrams.push_back(m_buffer);
            reset();
            continue;
        }
        if (m_discarding)
            continue;
        // Reaching the limit counts one overlong telegram and drops the rest of its bytes until a
        // stop or start byte.
        if (m_buffer.size() >= m_limit) {
            ++result.overlong;
            m_buffer.clear();
            m_discarding = true;
            continue;
        }
        m_buffer += ch;
    }
    return result;
}

} // namespace sim
