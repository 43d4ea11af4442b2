#pragma once
// ImageLineReader: the framing of one binary image line from a device, bytes in, a checked line out.
// A line is four start bytes, its whole length (four bytes, least significant first, the framing
// counted in), the picture data and four end bytes. The bytes come from the device and are
// untrusted: the length is checked against the caller's buffer before any data is taken, and the
// end bytes are looked for where the length puts them, so a short line never passes on the end
// bytes of an earlier line still in the buffer. No other code indexes into an image line's framing.
//
// The reader asks for exactly what its next step needs (wanted()): the start bytes one at a time,
// so that a reply which is no image line loses only its first byte.

#include <cstdint>

class ImageLineReader {
public:
    enum class Status {
        More,       // put wanted() bytes (or fewer) at next() and call received()
        Line,       // a whole line is in the buffer: length() bytes
        Nothing,    // the device said nothing
        NoLine,     // a byte where a start byte belongs is none
        BadStart,   // the device fell silent among the start bytes
        BadLength,  // it fell silent among the length bytes, or the length is shorter than the framing
        TooLong,    // the length exceeds the buffer
        BadEnd,     // it fell silent before the end, or the end bytes are not there
    };

    static constexpr int kStartBytes = 4;
    static constexpr int kLengthBytes = 4;
    static constexpr int kEndBytes = 4;
    static constexpr int kFraming = kStartBytes + kLengthBytes + kEndBytes;

    // The buffer holds capacity bytes; one too small for the start bytes gets nothing (TooLong).
    ImageLineReader(std::uint8_t* buffer, int capacity);

    // How many bytes the next step needs (0 once the reader has its result) and where they go.
    int wanted() const;
    std::uint8_t* next() const { return m_buffer + m_have; }
    // The source put count bytes (at most wanted()) at next().
    Status received(int count);
    // The source has nothing more: the result for what arrived so far.
    Status silence();

    int have() const { return m_have; }
    bool startComplete() const { return m_have >= kStartBytes; }
    // The length the line announced (0 before its length bytes arrived).
    int length() const { return static_cast<int>(m_length); }
    Status status() const { return m_status; }

private:
    Status finish(Status status);
    Status checkLength();
    Status checkEnd();

    std::uint8_t* m_buffer;
    int m_capacity;
    int m_have = 0;
    std::uint32_t m_length = 0;
    Status m_status = Status::More;
};
