#pragma once
// Pictures a device sends line by line over its image-line transfer, and their BMP files.
//
// A picture is a fixed number of raw lines, each held byte for byte as it arrived (framing
// included): grey lines (one byte a pixel, in groups of four sent back to front) or run-length
// lines of a black-and-white picture (a list of 16-bit column positions). The lines come from the
// device, so the decoders read them only through CImageLine's bounded accessors: whatever a
// length field says, nothing outside a line's buffer is read. Decoding turns every line into one
// row of an 8-bit pixel buffer; CBitmapCreator writes that buffer as an 8-bit grey BMP file.

#include "kit/GwString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CImageLine {
public:
    static constexpr int kHeaderSize = 20;  // start bytes, length, 12 further header bytes
    static constexpr int kTrailerSize = 8;  // 4 bytes, then the end bytes
    static constexpr int kLengthOffset = 4;

    explicit CImageLine(int dataLength);
    virtual ~CImageLine() = default;
    CImageLine(const CImageLine&) = delete;
    CImageLine& operator=(const CImageLine&) = delete;

    // Decodes the line into one row of the picture.
    virtual void DecodeLine(std::uint8_t* out) = 0;

    // Header, data and trailer: what the owner may write into the buffer.
    int Size() const { return kHeaderSize + m_nDataLength + kTrailerSize; }
    int DataLength() const { return m_nDataLength; }
    std::uint8_t* Buffer() { return m_aBuffer.data(); }
    const std::uint8_t* Buffer() const { return m_aBuffer.data(); }

    // The line length field (offset 4, least significant byte first); 0 when the buffer is too short.
    std::uint32_t LengthField() const;
    // The byte at the offset, false outside the buffer.
    bool ByteAt(int offset, std::uint8_t* value) const;
    // The 16-bit value (least significant byte first) at the offset, false unless both bytes lie
    // inside the buffer.
    bool Word16At(int offset, std::uint16_t* value) const;

private:
    int m_nDataLength;
    std::vector<std::uint8_t> m_aBuffer;
};

class CGreyImageLine : public CImageLine {
public:
    explicit CGreyImageLine(int width) : CImageLine(width) {}
    // Pixel 4k + j is data byte 4k + 3 - j; the last width mod 4 pixels are not written.
    void DecodeLine(std::uint8_t* out) override;
};

class CRLCImageLine : public CImageLine {
public:
    static constexpr int kDataLength = 2076;
    static constexpr std::uint16_t kEndOfRuns = 0xFFFF;

    CRLCImageLine(int leftColumn, int rightColumn);
    // Runs alternate black (0x00) and white (0xFF) from the first position on, clipped to the
    // column window and placed one after another from row position 0.
    void DecodeLine(std::uint8_t* out) override;

private:
    int m_nLeft;
    int m_nRight;
};

class CImage {
public:
    CImage(int width, int height) : m_nWidth(width), m_nHeight(height) {}
    virtual ~CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The buffer size of the line, 0 when the line does not exist.
    int LineSize(int index) const;
    // The line, null when it does not exist.
    CImageLine* Line(int index);

    // Every line into out + width * i; out holds width * height bytes, set beforehand to the
    // picture's background (the pixels no run or group covers keep it).
    virtual void Decode(std::uint8_t* out);
    // Decodes into a fresh buffer and writes the BMP file; false when the file could not be written.
    virtual bool SaveAsBmp(const GwString& path);
    // What the pixels no line covers show: black in grey pictures, white in run-length ones.
    virtual std::uint8_t Background() const = 0;

protected:
    std::vector<std::unique_ptr<CImageLine>> m_aLines;

private:
    int m_nWidth;
    int m_nHeight;
};

class CGreyImage : public CImage {
public:
    CGreyImage(int width, int lineCount);
    std::uint8_t Background() const override { return 0x00; }
};

class CRLCImage : public CImage {
public:
    CRLCImage(int leftColumn, int rightColumn, int lineCount);
    std::uint8_t Background() const override { return 0xFF; }
};

// The 8-bit grey BMP: a 1078-byte header (file and information header, 256 grey palette entries),
// then the rows from the last picture row up, each padded to a multiple of 4 bytes.
class CBitmapCreator {
public:
    static constexpr int kHeaderSize = 1078;

    // The padded length of a row of that width.
    static int RowStride(int width) { return (width + 3) / 4 * 4; }
    // Fills the kHeaderSize bytes of header.
    void FillBmpHeader(std::uint8_t* header, int width, int height) const;
    // The whole file as bytes; empty for a width or height below 1 or a size beyond what a BMP holds.
    std::vector<std::uint8_t> BmpBytes(int width, int height, const std::uint8_t* pixels) const;
    // Replaces the file at path; false when it cannot be written (the old file, if any, stays).
    bool WriteBmpFile(const GwString& path, int width, int height, const std::uint8_t* pixels) const;
};
