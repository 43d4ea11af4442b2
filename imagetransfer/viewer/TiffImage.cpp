/*
 * Reads the first page of a TIFF from a file or from memory through libtiff. It keeps the header
 * fields and, only for one 1-bit sample per pixel, the packed rows, and writes such 1-bit images
 * back as G4-compressed TIFF into a vector or a file. CTiffHandle gives each libtiff handle open
 * options that cap single allocations at kMaxAllocation and route the first error into m_sError,
 * while warnings are dropped. CMemoryStream with the Memory callbacks is libtiff's seekable stream
 * over a span or a growing vector. Load and LoadFromMemory reset, open and pass to
 * ReadFirstDirectory, which picks ReadStrips or ReadTiles; reads and writes poll StopRequested per
 * row or tile.
 */
#include "imagetransfer/viewer/TiffImage.h"

#include "imagetransfer/viewer/RegularFile.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Formats one libtiff message into at most kMaxErrorLength characters, prefixed "module: " when a
// module is named. Control characters such as newlines become spaces, so the error stays one line.
std::string FormatMessage(const char* module, const char* format, va_list args)
{
    char text[CTiffImage::kMaxErrorLength + 1] = {};
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = module && *module ? std::string(module) + ": " + text : std::string(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return line;
}

int OnTiffError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    // user is the image bound to the handler when CTiffHandle made its options.
    auto* image = static_cast<CTiffImage*>(user);
    // The first error names the cause; later ones only follow from it.
    if (image->m_sError.empty())
        image->SetError(FormatMessage(module, format, args));
    return 1;
}

int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;  // unknown tags and the like: the image still reads, and nothing goes to stderr
}

// A TIFF stream over bytes in memory: read from a span, or write into a growing vector.
struct CMemoryStream {
    // Read from only when out is null; every callback looks at out first.
    std::span<const std::uint8_t> in;
    std::vector<std::uint8_t>* out = nullptr;
    // The current offset. A seek may set it past the end, where reads return 0 and a write first
    // zero-fills the gap.
    std::uint64_t pos = 0;

    std::uint64_t Size() const { return out ? out->size() : in.size(); }
};

tmsize_t MemoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* s = static_cast<CMemoryStream*>(handle);
    const std::uint8_t* data = s->out ? s->out->data() : s->in.data();
    // Example: at pos 40 of 60 bytes, a read of 100 copies 20 and leaves pos at 60, and the next
    // read returns 0.
    if (size <= 0 || s->pos >= s->Size())
        return 0;
    const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s->Size() - s->pos);
    std::memcpy(buffer, data + s->pos, count);
    s->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t MemoryWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* s = static_cast<CMemoryStream*>(handle);
    // A read-only stream refuses writes with -1, libtiff's failure value.
    if (!s->out || size < 0)
        return -1;
    const std::uint64_t end = s->pos + static_cast<std::uint64_t>(size);
    // Growth is capped at the same limit as libtiff's single allocations.
    if (end > CTiffImage::kMaxAllocation)
        return -1;
    // resize zero-fills the bytes between the old end and pos.
    if (end > s->out->size())
        s->out->resize(end);
    std::memcpy(s->out->data() + s->pos, buffer, static_cast<std::size_t>(size));
    s->pos = end;
    return size;
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<CMemoryStream*>(handle);
    std::uint64_t base = 0;
    // SEEK_SET keeps base at 0.
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->Size();
    // A target beyond kMaxAllocation returns (toff_t)-1 and leaves pos as it was.
    if (offset > CTiffImage::kMaxAllocation || base + offset > CTiffImage::kMaxAllocation)
        return static_cast<toff_t>(-1);
    s->pos = base + offset;
    return s->pos;
}

// The caller owns the stream, so closing frees nothing.
int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t handle) { return static_cast<CMemoryStream*>(handle)->Size(); }
// Returning 0 tells libtiff there is no mapping, so all data goes through MemoryRead.
int MemoryMap(thandle_t, void**, toff_t*) { return 0; }
void MemoryUnmap(thandle_t, void*, toff_t) {}

}  // namespace

// One libtiff handle whose messages go to the image's error text; closed on every path.
struct CTiffHandle {
    TIFF* tif = nullptr;
    TIFFOpenOptions* options = nullptr;

    // Each handle caps libtiff's single allocations at kMaxAllocation and binds its error and
    // warning handlers to the image, so that messages land in that image's m_sError.
    explicit CTiffHandle(CTiffImage& image)
    {
        options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(CTiffImage::kMaxAllocation));
        TIFFOpenOptionsSetErrorHandlerExtR(options, OnTiffError, &image);
        TIFFOpenOptionsSetWarningHandlerExtR(options, OnTiffWarning, &image);
    }
    ~CTiffHandle()
    {
        // The TIFF is closed before its options are freed.
        if (tif)
            TIFFClose(tif);
        TIFFOpenOptionsFree(options);
    }
    CTiffHandle(const CTiffHandle&) = delete;
    CTiffHandle& operator=(const CTiffHandle&) = delete;

    // libtiff keeps a pointer to stream, so the stream must outlive the handle. Callers declare
    // the stream first, so it is destroyed last.
    TIFF* OpenMemory(CMemoryStream& stream, const char* mode)
    {
        tif = TIFFClientOpenExt("memory", mode, &stream, MemoryRead, MemoryWrite, MemorySeek, MemoryClose,
                                MemorySize, MemoryMap, MemoryUnmap, options);
        return tif;
    }
    // On success libtiff owns fd and closes it with the handle.
    TIFF* OpenFd(int fd, const std::string& name, const char* mode)
    {
        // On failure fd is still the caller's: Load leaves it to CRegularFile, and Save closes it
        // itself.
        tif = TIFFFdOpenExt(fd, name.c_str(), mode, options);
        return tif;
    }
    // Closes now and reports whether the last buffered writes made it.
    bool Close()
    {
        const bool flushed = TIFFFlush(tif) == 1;
        TIFFClose(tif);
        tif = nullptr;
        return flushed;
    }
};

void CTiffImage::SetError(const std::string& text)
{
    // Longer texts are cut at kMaxErrorLength.
    m_sError = text.substr(0, kMaxErrorLength);
}

void CTiffImage::Reset()
{
    m_nWidth = m_nHeight = 0;
    m_nBitsPerSample = m_nSamplesPerPixel = 0;
    m_nRowBytes = 0;
    m_nPhotometric = 0;
    m_colormap.clear();
    m_bHasResolution = false;
    m_fXResolution = m_fYResolution = 0;
    m_nResolutionUnit = m_nOrientation = 0;
    m_pixels.clear();
    // shrink_to_fit gives back the memory of a large page, not only its size.
    m_pixels.shrink_to_fit();
    m_sError.clear();
}

bool CTiffImage::Load(const std::string& path, TiffRead read)
{
    // The previous image and its error are cleared before anything can fail.
    Reset();
    CRegularFile file;
    const OpenResult opened = file.Open(path);
    if (opened != OpenResult::Ok) {
        SetError(OpenErrorText(opened, path));
        return false;
    }
    CTiffHandle handle(*this);
    // A failed open leaves the descriptor with file, whose destructor closes it.
    if (!handle.OpenFd(file.Fd(), path, "r")) {
        // libtiff's own error, when one came, is kept as the more precise text.
        if (m_sError.empty())
            SetError("Cannot read " + path + " as TIFF");
        return false;
    }
    // Only now does libtiff own the descriptor; releasing it before the open succeeded would leave
    // a failed open's descriptor with no owner.
    file.Release();
    return ReadFirstDirectory(handle.tif, read);
}

bool CTiffImage::LoadFromMemory(std::span<const std::uint8_t> data, TiffRead read)
{
    Reset();
    // Declared before the handle, so the stream outlives it.
    CMemoryStream stream{data, nullptr, 0};
    CTiffHandle handle(*this);
    // The "m" keeps libtiff from trying to map the stream.
    if (!handle.OpenMemory(stream, "rm")) {
        if (m_sError.empty())
            SetError("Not a TIFF image");
        return false;
    }
    return ReadFirstDirectory(handle.tif, read);
}

bool CTiffImage::ReadFirstDirectory(TIFF* tif, TiffRead read)
{
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0) {
        SetError("TIFF image without a size");
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    // Missing tags take libtiff's defaults.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &m_nBitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &m_nSamplesPerPixel);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &m_nPhotometric))
        m_nPhotometric = PHOTOMETRIC_MINISWHITE;  // the bilevel default
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (m_nPhotometric == PHOTOMETRIC_PALETTE && m_nBitsPerSample <= 16 &&
        TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        // Example: a 1-bit palette has 1 << 1 = 2 entries per channel, stored channel after
        // channel as R0 R1 G0 G1 B0 B1. CreateLike and WriteTo use this six-value layout.
        const std::size_t entries = std::size_t{1} << m_nBitsPerSample;
        m_colormap.assign(red, red + entries);
        m_colormap.insert(m_colormap.end(), green, green + entries);
        m_colormap.insert(m_colormap.end(), blue, blue + entries);
    }
    // The resolution counts only when both axes are present.
    m_bHasResolution = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &m_fXResolution) &&
                       TIFFGetField(tif, TIFFTAG_YRESOLUTION, &m_fYResolution);
    // Unit and orientation stay 0 when absent, and WriteTo then leaves them out.
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &m_nResolutionUnit);
    TIFFGetField(tif, TIFFTAG_ORIENTATION, &m_nOrientation);
    // Example: 1001 pixels of one 1-bit sample are 1001 bits, so (1001 + 7) / 8 = 126 bytes per
    // row.
    const std::uint64_t rowBits = std::uint64_t{width} * m_nBitsPerSample * m_nSamplesPerPixel;
    m_nRowBytes = static_cast<std::size_t>((rowBits + 7) / 8);

    // Any other layout keeps its header only. Its pixels stay empty and the result is still true,
    // and Save then refuses the image.
    if (read == TiffRead::HeaderOnly || m_nBitsPerSample != 1 || m_nSamplesPerPixel != 1)
        return true;
    // Checked before the allocation, in 64 bits, so that row bytes × height can't wrap.
    if (std::uint64_t{m_nRowBytes} * height > kMaxAllocation) {
        SetError("TIFF image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return false;
    }
    // Uncompressed pixels are in the file byte for byte: a file too short for them is refused before
    // the rows are allocated, or a header of a few bytes would cost the time and memory of the
    // largest page before its first row fails to read.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // The size procedure reports the file's size or the memory stream's, whichever the handle
    // reads.
    if (compression == COMPRESSION_NONE &&
        std::uint64_t{m_nRowBytes} * height > TIFFGetSizeProc(tif)(TIFFClientdata(tif))) {
        SetError("TIFF file shorter than its pixels: " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels");
        return false;
    }
    // Zero-filled before the rows are copied in.
    m_pixels.assign(m_nRowBytes * height, 0);
    const bool read_ok = TIFFIsTiled(tif) ? ReadTiles(tif) : ReadStrips(tif);
    if (!read_ok) {
        // No partial image is kept after a failed read.
        m_pixels.clear();
        if (m_sError.empty())
            SetError("Cannot read the TIFF pixels");
        return false;
    }
    ClearPaddingBits();
    return true;
}

bool CTiffImage::ReadStrips(TIFF* tif)
{
    // libtiff's line size can differ from m_nRowBytes. Only the smaller of the two is copied, so
    // Row(y) is never overrun.
    const std::uint64_t lineSize = TIFFScanlineSize64(tif);
    if (lineSize == 0 || lineSize > kMaxAllocation)
        return false;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
    const std::size_t copy = std::min<std::size_t>(line.size(), m_nRowBytes);
    for (std::uint32_t y = 0; y < m_nHeight; ++y) {
        // The stop flag is polled before every row, and sample 0 is the only one read.
        if (StopRequested() || TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return false;
        std::memcpy(Row(y), line.data(), copy);
    }
    return true;
}

bool CTiffImage::ReadTiles(TIFF* tif)
{
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
    const std::uint64_t tileSize = TIFFTileSize64(tif);
    const std::uint64_t tileRowBytes = TIFFTileRowSize64(tif);
    // Tiles start on whole bytes of a 1-bit row only when their width is a multiple of 8.
    if (tileWidth == 0 || tileHeight == 0 || tileWidth % 8 != 0 || tileSize == 0 || tileSize > kMaxAllocation ||
        tileRowBytes * tileHeight > tileSize) {
        SetError("Unsupported TIFF tile layout");
        return false;
    }
    // Rows read from this buffer stay inside it, since tileRowBytes × tileHeight was checked not
    // to exceed tileSize.
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileSize));
    for (std::uint32_t ty = 0; ty < m_nHeight; ty += tileHeight) {
        for (std::uint32_t tx = 0; tx < m_nWidth; tx += tileWidth) {
            if (StopRequested() || TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0)
                return false;
            // Example: width 1000 (125 row bytes) in 256-wide tiles. The tile at tx 768 starts at
            // byte 96 and copies min(32, 29) = 29 bytes, dropping its part past the row's end.
            const std::size_t start = tx / 8;
            const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(tileRowBytes), m_nRowBytes - start);
            // The bottom tile row copies only the image rows that are left.
            const std::uint32_t rows = std::min(tileHeight, m_nHeight - ty);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(Row(ty + r) + start, tile.data() + r * tileRowBytes, count);
        }
        // Leaving after the last tile row keeps ty from stepping past it, where ty + tileHeight
        // could wrap around 32 bits and start the loop over.
        if (m_nHeight - ty <= tileHeight)
            break;
    }
    return true;
}

void CTiffImage::ClearPaddingBits()
{
    // Example: width 1001 leaves 1 used bit in the last byte, and the mask 0xFF << 7 cut to 0x80
    // sets the other seven bits to 0, whatever the file held.
    const unsigned used = m_nWidth % 8;
    if (used == 0 || m_pixels.empty())
        return;
    const auto mask = static_cast<std::uint8_t>(0xFF << (8 - used));
    for (std::uint32_t y = 0; y < m_nHeight; ++y)
        Row(y)[m_nRowBytes - 1] &= mask;
}

bool CTiffImage::CreateLike(const CTiffImage& source, std::uint32_t width, std::uint32_t height)
{
    Reset();
    // Example: width 500 gives (500 + 7) / 8 = 63 row bytes.
    const std::size_t rowBytes = (std::size_t{width} + 7) / 8;
    if (width == 0 || height == 0 || std::uint64_t{rowBytes} * height > kMaxAllocation) {
        SetError("Cannot create a 1-bit image of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels");
        return false;
    }
    // One sample of one bit means black and white or a two-entry palette; any other kind (a YCbCr
    // or RGB tag on 1-bit data) would make a file no reader opens.
    const bool bilevel = source.m_nPhotometric == PHOTOMETRIC_MINISWHITE || source.m_nPhotometric == PHOTOMETRIC_MINISBLACK;
    // A palette needs at least two entries per channel, six values in all.
    const bool palette = source.m_nPhotometric == PHOTOMETRIC_PALETTE && source.m_colormap.size() >= 6;
    if (!bilevel && !palette) {
        SetError("Cannot create a 1-bit image of photometric type " + std::to_string(source.m_nPhotometric));
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerSample = 1;
    m_nSamplesPerPixel = 1;
    m_nRowBytes = rowBytes;
    m_nPhotometric = source.m_nPhotometric;
    // A 1-bit palette has two entries per channel: the first two of the source's.
    if (source.m_colormap.size() >= 6) {
        const std::size_t entries = source.m_colormap.size() / 3;
        for (int channel = 0; channel < 3; ++channel)
            for (std::size_t k = 0; k < 2; ++k)
                m_colormap.push_back(source.m_colormap[channel * entries + k]);
    }
    // Resolution and orientation are copied unchanged.
    CopyImageInformation(source);
    m_pixels.assign(rowBytes * height, 0);
    return true;
}

void CTiffImage::CopyImageInformation(const CTiffImage& from)
{
    m_bHasResolution = from.m_bHasResolution;
    m_fXResolution = from.m_fXResolution;
    m_fYResolution = from.m_fYResolution;
    m_nResolutionUnit = from.m_nResolutionUnit;
    m_nOrientation = from.m_nOrientation;
}

void CTiffImage::MoveFrom(CTiffImage& other)
{
    if (&other == this)
        return;
    // Reset clears m_sError, so the other's error is saved here and put back after its own Reset.
    const std::string otherError = other.m_sError;
    Reset();
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nBitsPerSample = other.m_nBitsPerSample;
    m_nSamplesPerPixel = other.m_nSamplesPerPixel;
    m_nRowBytes = other.m_nRowBytes;
    m_nPhotometric = other.m_nPhotometric;
    m_colormap = std::move(other.m_colormap);
    CopyImageInformation(other);
    m_pixels = std::move(other.m_pixels);
    // other ends empty but keeps its error text.
    other.Reset();
    other.m_sError = otherError;
}

bool CTiffImage::WriteTo(TIFF* tif)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, m_nWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, m_nHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    // G4 fax compression with the most significant bit first.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, m_nPhotometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole image is written as one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, m_nHeight);
    // Only the two-entry, six-value layout is written as a colormap.
    if (m_nPhotometric == PHOTOMETRIC_PALETTE && m_colormap.size() == 6) {
        TIFFSetField(tif, TIFFTAG_COLORMAP, m_colormap.data(), m_colormap.data() + 2, m_colormap.data() + 4);
    }
    if (m_bHasResolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, m_fXResolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, m_fYResolution);
    }
    if (m_nResolutionUnit)
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, m_nResolutionUnit);
    if (m_nOrientation)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, m_nOrientation);
    for (std::uint32_t y = 0; y < m_nHeight; ++y) {
        // Polled before each row; a stopped write reports "Stopped".
        if (StopRequested()) {
            SetError("Stopped");
            return false;
        }
        if (TIFFWriteScanline(tif, Row(y), y, 0) < 0)
            return false;
    }
    // Writing the directory completes the page; only a return of 1 counts as success.
    return TIFFWriteDirectory(tif) == 1;
}

bool CTiffImage::SaveToMemory(std::vector<std::uint8_t>& out)
{
    // Only the error is cleared, since the pixels are what gets written.
    m_sError.clear();
    out.clear();
    if (m_nBitsPerSample != 1 || m_nSamplesPerPixel != 1 || m_pixels.empty()) {
        SetError("Only 1-bit images are saved");
        return false;
    }
    // Declared before the handle, so the vector's stream outlives it.
    CMemoryStream stream{{}, &out, 0};
    CTiffHandle handle(*this);
    // The flush in Close counts too. Short-circuiting calls Close only on a handle that opened and
    // wrote.
    if (!handle.OpenMemory(stream, "w") || !WriteTo(handle.tif) || !handle.Close()) {
        if (m_sError.empty())
            SetError("Cannot write the TIFF image");
        // On failure the caller never sees partial bytes.
        out.clear();
        return false;
    }
    return true;
}

bool CTiffImage::Save(const std::string& path)
{
    m_sError.clear();
    if (m_nBitsPerSample != 1 || m_nSamplesPerPixel != 1 || m_pixels.empty()) {
        SetError("Only 1-bit images are saved");
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Example: "/d/a_2.tif" becomes "/d/.a_2.tif.XXXXXX". The temp file sits in the target's
    // folder, so the final rename replaces the target in one step and readers never see a
    // half-written file.
    std::string temp = folder + "." + name + ".XXXXXX";
    // mkostemp replaces the six X's and creates the file for its owner only; fchmod then widens it
    // to 0644.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError("Cannot create a temporary file beside " + path);
        return false;
    }
    ::fchmod(fd, 0644);
    bool saved = false;
    {
        CTiffHandle handle(*this);
        // After a successful open libtiff owns fd; otherwise it is closed here.
        if (handle.OpenFd(fd, path, "w")) {
            // The data is flushed and synced before the rename, so the new name never points at
            // bytes not yet on disk.
            saved = WriteTo(handle.tif) && TIFFFlush(handle.tif) == 1 && ::fsync(fd) == 0;
            // Close runs even after a failed write, and its result joins the rest.
            saved = handle.Close() && saved;
        } else {
            ::close(fd);
        }
    }
    // On any failure the temp file is removed and the target is left as it was.
    if (saved && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    if (m_sError.empty())
        SetError("Cannot write " + path);
    return false;
}
