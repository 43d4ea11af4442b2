#pragma once
// A TIFF image on libtiff, as the half-size copies need it: the first directory's header always, and
// the pixels of 1-bit single-sample images as top-down rows, most significant bit first.
// libtiff's messages go to this object's error text through per-handle handlers: no global state,
// nothing on stderr, and threads don't interfere.

#include "imagetransfer/viewer/ImageLimits.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class TiffRead { HeaderOnly, Pixels };

class CTiffImage {
public:
    static constexpr std::size_t kMaxErrorLength = imagelimits::kMaxTiffErrorLength;
    static constexpr std::uint64_t kMaxAllocation = imagelimits::kMaxTiffAllocation;

    CTiffImage() = default;
    CTiffImage(const CTiffImage&) = delete;
    CTiffImage& operator=(const CTiffImage&) = delete;

    bool Load(const std::string& path, TiffRead read = TiffRead::Pixels);
    bool LoadFromMemory(std::span<const std::uint8_t> data, TiffRead read = TiffRead::Pixels);

    // A blank 1-bit image of the given size with the source's photometric, colormap, resolution and
    // orientation; false (with the reason in this image's error text) when it cannot be made.
    bool CreateLike(const CTiffImage& source, std::uint32_t width, std::uint32_t height);
    // Takes other's content; other is left empty, its error text kept.
    void MoveFrom(CTiffImage& other);

    // CCITT Group 4, FillOrder MSB2LSB, first page only. Save writes a temporary file in the same
    // folder and renames it over path, so a reader never sees half a file.
    bool Save(const std::string& path);
    bool SaveToMemory(std::vector<std::uint8_t>& out);

    // Set while a long load, halving or save should stop at its next row.
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }
    const std::atomic<bool>* StopFlag() const { return m_pStop; }
    bool StopRequested() const { return m_pStop && m_pStop->load(std::memory_order_relaxed); }

    bool IsValid() const { return m_nWidth > 0 && m_nHeight > 0; }
    bool HasPixels() const { return !m_pixels.empty(); }
    std::uint8_t* Row(std::uint32_t y) { return m_pixels.data() + std::size_t{y} * m_nRowBytes; }
    const std::uint8_t* Row(std::uint32_t y) const { return m_pixels.data() + std::size_t{y} * m_nRowBytes; }
    void SetError(const std::string& text);

    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;
    std::uint16_t m_nBitsPerSample = 0;
    std::uint16_t m_nSamplesPerPixel = 0;
    std::size_t m_nRowBytes = 0;
    std::uint16_t m_nPhotometric = 0;
    std::vector<std::uint16_t> m_colormap;  // red, green, blue: 2^bits entries each, one after the other
    bool m_bHasResolution = false;
    float m_fXResolution = 0;
    float m_fYResolution = 0;
    std::uint16_t m_nResolutionUnit = 0;    // 0: none stored
    std::uint16_t m_nOrientation = 0;       // 0: none stored
    std::string m_sError;

private:
    friend struct CTiffHandle;
    bool ReadFirstDirectory(struct tiff* tif, TiffRead read);
    bool ReadStrips(struct tiff* tif);
    bool ReadTiles(struct tiff* tif);
    bool WriteTo(struct tiff* tif);
    void ClearPaddingBits();
    // Resolution (values and unit) and orientation: what a copy keeps unchanged.
    void CopyImageInformation(const CTiffImage& from);
    void Reset();

    std::vector<std::uint8_t> m_pixels;
    const std::atomic<bool>* m_pStop = nullptr;
};
