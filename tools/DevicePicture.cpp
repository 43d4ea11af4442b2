/*
 * Each picture's constructor makes one line object per row, and the caller fills each line's
 * buffer. SaveAsBmp then fills a width-by-height buffer with the background and decodes each line
 * into its row. It hands that buffer to CBitmapCreator, which puts the rows in bottom-up order,
 * pads each row to four bytes and replaces the file through the platform writer.
 */
#include "tools/DevicePicture.h"

#include "platform/PrivateFiles.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Stores the low byte first, the byte order every BMP header field uses; 0x1234 is stored as 34
// 12.
void putLe16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// ---- lines

CImageLine::CImageLine(int dataLength)
    : m_nDataLength(std::max(0, dataLength)),
      m_aBuffer(static_cast<std::size_t>(kHeaderSize + m_nDataLength + kTrailerSize), 0)
{
}

std::uint32_t CImageLine::LengthField() const
{
    std::uint32_t length = 0;
    // Builds the value from the highest byte (offset 7) down to the lowest (offset 4), shifting
    // left each time, so bytes 10 00 00 00 give 16; if any byte lies outside the buffer, the whole
    // field is 0.
    for (int i = 3; i >= 0; --i) {
        std::uint8_t byte = 0;
        if (!ByteAt(kLengthOffset + i, &byte))
            return 0;
        length = (length << 8) | byte;
    }
    return length;
}

bool CImageLine::ByteAt(int offset, std::uint8_t* value) const
{
    // Every read the decoders make goes through this check, so a length field that overstates the
    // data never reads past the buffer.
    if (offset < 0 || offset >= Size())
        return false;
    *value = m_aBuffer[static_cast<std::size_t>(offset)];
    return true;
}

bool CImageLine::Word16At(int offset, std::uint16_t* value) const
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (!ByteAt(offset, &low) || !ByteAt(offset + 1, &high))
        return false;
    *value = static_cast<std::uint16_t>(low | (high << 8));
    return true;
}

void CGreyImageLine::DecodeLine(std::uint8_t* out)
{
    // Only whole groups of four are decoded: with a width of 10, groups is 2, and pixels 8 and 9
    // keep the background.
    const int groups = DataLength() / 4;
    for (int k = 0; k < groups; ++k) {
        for (int j = 0; j < 4; ++j) {
            std::uint8_t pixel = 0;
            if (ByteAt(kHeaderSize + 4 * k + 3 - j, &pixel))
                out[4 * k + j] = pixel;
        }
    }
}

CRLCImageLine::CRLCImageLine(int leftColumn, int rightColumn)
    : CImageLine(kDataLength), m_nLeft(leftColumn), m_nRight(rightColumn)
{
}

void CRLCImageLine::DecodeLine(std::uint8_t* out)
{
    const int rowWidth = m_nRight - m_nLeft + 1;
    const std::uint32_t length = LengthField();
    // A length field below the framing counts as no values; one above the buffer reads only what
    // the buffer holds (Word16At ends the list there).
    const long long values = length < static_cast<std::uint32_t>(kHeaderSize + kTrailerSize)
                                 ? 0
                                 : (static_cast<long long>(length) - kHeaderSize - kTrailerSize) / 2;
    std::uint16_t first = 0;
    // The first position only seeds previous; with fewer than two values there is no run to draw.
    if (values <= 1 || rowWidth < 1 || !Word16At(kHeaderSize, &first))
        return;
    int previous = first;
    std::uint8_t colour = 0x00;
    int position = 0;
    for (long long i = 1; i < values; ++i) {
        std::uint16_t value = 0;
        if (!Word16At(kHeaderSize + static_cast<int>(2 * i), &value) || value == kEndOfRuns)
            return;
        const int current = value;
        int run = current - previous;
        if (run > 0) {
            // For example, with window 10..19, previous 5 and current 25, the run of 20 loses 6
            // past the right edge and 5 before the left, leaving 9.
            if (current > m_nRight)
                run -= current - m_nRight;
            if (previous < m_nLeft)
                run -= m_nLeft - previous;
            if (current >= m_nLeft && run >= 0) {
                // Decoding stops at the first run that would reach the row's end, and those pixels
                // keep the background.
                if (position + run >= rowWidth)
                    return;
                std::memset(out + position, colour, static_cast<std::size_t>(run));
                position += run;
            }
            // The colour switches on every positive run, even one clipped away entirely, so runs
            // left of the window keep the black-and-white alternation in step.
            colour = colour == 0x00 ? 0xFF : 0x00;
        }
        previous = current;
    }
}

// ---- pictures

int CImage::LineSize(int index) const
{
    return index >= 0 && index < static_cast<int>(m_aLines.size()) ? m_aLines[static_cast<std::size_t>(index)]->Size()
                                                                    : 0;
}

CImageLine* CImage::Line(int index)
{
    return index >= 0 && index < static_cast<int>(m_aLines.size()) ? m_aLines[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

void CImage::Decode(std::uint8_t* out)
{
    // Line i writes at row i and never more than width bytes, so out must hold width times height
    // bytes.
    for (std::size_t i = 0; i < m_aLines.size(); ++i)
        m_aLines[i]->DecodeLine(out + static_cast<std::size_t>(m_nWidth) * i);
}

bool CImage::SaveAsBmp(const GwString& path)
{
    if (m_nWidth < 1 || m_nHeight < 1)
        return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight),
                                     Background());
    Decode(pixels.data());
    return CBitmapCreator().WriteBmpFile(path, m_nWidth, m_nHeight, pixels.data());
}

CGreyImage::CGreyImage(int width, int lineCount) : CImage(width, std::max(0, lineCount))
{
    for (int i = 0; i < Height(); ++i)
        m_aLines.push_back(std::make_unique<CGreyImageLine>(width));
}

CRLCImage::CRLCImage(int leftColumn, int rightColumn, int lineCount)
    : CImage(rightColumn - leftColumn + 1, std::max(0, lineCount))
{
    for (int i = 0; i < Height(); ++i)
        m_aLines.push_back(std::make_unique<CRLCImageLine>(leftColumn, rightColumn));
}

// ---- BMP files

void CBitmapCreator::FillBmpHeader(std::uint8_t* header, int width, int height) const
{
    std::memset(header, 0, kHeaderSize);
    // The image size comes from the padded rows: width 10 gives stride 12, so height 5 makes 60
    // bytes and a file size of 1138.
    const std::uint32_t rows = static_cast<std::uint32_t>(RowStride(width)) * static_cast<std::uint32_t>(height);
    header[0] = 'B';
    header[1] = 'M';
    putLe32(header + 0x02, rows + kHeaderSize);
    putLe32(header + 0x0A, kHeaderSize);
    putLe32(header + 0x0E, 40);
    putLe32(header + 0x12, static_cast<std::uint32_t>(width));
    putLe32(header + 0x16, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    putLe16(header + 0x1A, 1);
    putLe16(header + 0x1C, 8);
    putLe32(header + 0x22, rows);
    // Palette entry i is grey level i in blue, green and red, with the fourth byte left 0, so a
    // pixel value maps directly to its brightness.
    putLe32(header + 0x2E, 256);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* entry = header + 0x36 + 4 * i;
        entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(i);
    }
}

std::vector<std::uint8_t> CBitmapCreator::BmpBytes(int width, int height, const std::uint8_t* pixels) const
{
    const long long stride = RowStride(std::max(width, 0));
    // Rejects any picture whose file size would not fit the header's signed 32-bit fields; stride
    // is long long, so the product cannot overflow before the comparison.
    if (width < 1 || height < 1 || !pixels
        || stride * height > std::numeric_limits<std::int32_t>::max() - kHeaderSize)
        return {};
    std::vector<std::uint8_t> file(static_cast<std::size_t>(kHeaderSize + stride * height), 0);
    FillBmpHeader(file.data(), width, height);
    // Picture row height-1 is written first; only width bytes are copied per row, and the padding
    // stays zero from the vector's fill.
    for (int row = height - 1, line = 0; row >= 0; --row, ++line)
        std::memcpy(file.data() + kHeaderSize + stride * line, pixels + static_cast<std::size_t>(width) * row,
                    static_cast<std::size_t>(width));
    return file;
}

bool CBitmapCreator::WriteBmpFile(const GwString& path, int width, int height, const std::uint8_t* pixels) const
{
    const std::vector<std::uint8_t> file = BmpBytes(width, height, pixels);
    return !file.empty() && !path.isEmpty() && platform::writeFileReplacing(path.str(), file.data(), file.size());
}
