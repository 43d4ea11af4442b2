/*
 * Checks one framed binary image line as it arrives. wanted() and next() tell the caller how many
 * bytes to read and where to put them, received() advances the state after each read, and
 * silence() turns an early end into a specific failure. Each result is final: once the status
 * leaves More, later calls only return it.
 */
#include "devicelink/ImageLineReader.h"

#include "devicelink/ProtocolConstants.h"

// The reader's framing size must match the protocol's, or the build fails.
static_assert(ImageLineReader::kFraming == protocol::kImageLineFraming);

ImageLineReader::ImageLineReader(std::uint8_t* buffer, int capacity) : m_buffer(buffer), m_capacity(capacity)
{
    // A missing or tiny buffer starts as TooLong, so wanted() is 0 from the start.
    if (!buffer || capacity < kStartBytes)
        m_status = Status::TooLong;
}

int ImageLineReader::wanted() const
{
    if (m_status != Status::More)
        return 0;
    if (m_have < kStartBytes)
        return 1;
    // The four length bytes are asked for together; after six bytes, for example, 2 are still
    // wanted.
    if (m_have < kStartBytes + kLengthBytes)
        return kStartBytes + kLengthBytes - m_have;
    return static_cast<int>(m_length) - m_have;
}

ImageLineReader::Status ImageLineReader::received(int count)
{
    // Calls once the result is set, or with a count that is zero, negative or above wanted(),
    // change nothing.
    if (m_status != Status::More || count <= 0 || count > wanted())
        return m_status;
    if (m_have < kStartBytes) {
        // Only the byte just placed at next() is checked, so a reply that is no image line ends
        // after a single byte.
        if (m_buffer[m_have] != protocol::kImageStart)
            return finish(Status::NoLine);
        ++m_have;
        // A buffer that cannot hold the smallest line takes nothing beyond the start bytes.
        if (m_have == kStartBytes && m_capacity < kFraming)
            return finish(Status::TooLong);
        return m_status;
    }
    m_have += count;
    if (m_have == kStartBytes + kLengthBytes)
        return checkLength();
    // This cannot match at 8, because checkLength demands at least 12 bytes.
    if (m_have > kStartBytes + kLengthBytes && m_have == static_cast<int>(m_length))
        return checkEnd();
    return m_status;
}

ImageLineReader::Status ImageLineReader::silence()
{
    if (m_status != Status::More)
        return m_status;
    if (m_have == 0)
        return finish(Status::Nothing);
    if (m_have < kStartBytes)
        return finish(Status::BadStart);
    if (m_have < kStartBytes + kLengthBytes)
        return finish(Status::BadLength);
    return finish(Status::BadEnd);
}

ImageLineReader::Status ImageLineReader::finish(Status status)
{
    m_status = status;
    return status;
}

ImageLineReader::Status ImageLineReader::checkLength()
{
    const std::uint8_t* field = m_buffer + kStartBytes;
    // Least significant byte first: 0x10 0x00 0x00 0x00 gives 16, which is 12 framing bytes plus 4
    // data bytes.
    m_length = std::uint32_t(field[0]) | (std::uint32_t(field[1]) << 8) | (std::uint32_t(field[2]) << 16)
               | (std::uint32_t(field[3]) << 24);
    // Checked before any data is taken, so the announced length never runs past the caller's
    // buffer.
    if (m_length > static_cast<std::uint32_t>(m_capacity))
        return finish(Status::TooLong);
    if (m_length < static_cast<std::uint32_t>(kFraming))
        return finish(Status::BadLength);
    return m_status;
}

ImageLineReader::Status ImageLineReader::checkEnd()
{
    // The end bytes are the last four within the announced length, so for a length of 16 that is
    // positions 12 to 15.
    for (int i = m_have - kEndBytes; i < m_have; ++i)
        if (m_buffer[i] != protocol::kImageEnd)
            return finish(Status::BadEnd);
    return finish(Status::Line);
}
