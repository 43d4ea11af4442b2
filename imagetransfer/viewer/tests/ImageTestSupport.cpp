/*
 * Helpers for the viewer tests. Temp folders are recorded in one static list and deleted when the
 * program exits. The fixture images are made once by make_images.py. Shell and Python commands run
 * with standard error dropped. PIL decodes are read back from files the script writes, and a
 * libtiff writer makes 1-bit G4 TIFFs. FixtureDir and PilDecodeAll both go through RunPython,
 * which goes through RunCommand, and both put their output in folders from MakeTempDir.
 */
#include "ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/base/tests/FileTestSupport.h"

#include <QCryptographicHash>

#include <tiffio.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace imagetest {

namespace {

struct CTempDirs {
    std::vector<std::string> dirs;
    ~CTempDirs()
    {
        // The error_code overload keeps a failed removal from throwing during static destruction.
        std::error_code ec;
        for (const auto& d : dirs)
            fs::remove_all(d, ec);
    }
};

CTempDirs& TempDirs()
{
    // Built on first use and destroyed at program exit, which is when the recorded folders are
    // deleted.
    static CTempDirs dirs;
    return dirs;
}

}  // namespace

std::string MakeTempDir()
{
    std::string dir = basetest::MakeTempDir();
    TempDirs().dirs.push_back(dir);
    return dir;
}

const std::string& FixtureDir()
{
    // The lambda runs once, on the first call. If the script fails, it reports on stderr but still
    // returns the folder, so the tests then fail on missing fixtures.
    static const std::string dir = [] {
        std::string d = MakeTempDir();
        int code = -1;
        RunPython("make " + Quote(d), &code);
        if (code != 0)
            std::fprintf(stderr, "make_images.py failed\n");
        return d;
    }();
    return dir;
}

std::string Sha256(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    // Gives the lowercase hex SHA-256 of the file's bytes.
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256).toHex().toStdString();
}

std::string RunCommand(const std::string& commandLine, int* exitCode)
{
    // Standard output only: Qt's and libjpeg's warnings go to stderr.
    const basetest::ProcessResult result = basetest::RunCommand("sh -c " + Quote(commandLine + " 2>/dev/null"));
    // The exit code is written back only when the caller asked for it.
    if (exitCode)
        *exitCode = result.exitCode;
    return result.output;
}

std::string RunPython(const std::string& arguments, int* exitCode)
{
    return RunCommand(std::string(SYSTEM_PYTHON) + " " + Quote(MAKE_IMAGES_PY) + " " + arguments, exitCode);
}

CRgbImage PilDecode(const std::string& path)
{
    return PilDecodeAll({path}).front();
}

std::vector<CRgbImage> PilDecodeAll(const std::vector<std::string>& paths)
{
    // There is one CRgbImage per path, and it stays empty wherever the run or the reading fails,
    // so the result always has one entry per input.
    std::vector<CRgbImage> images(paths.size());
    const std::string dir = MakeTempDir();
    // A single run handles every path: "rgb", then each input followed by its output file rgb0,
    // rgb1, and so on.
    std::string arguments = "rgb";
    for (std::size_t i = 0; i < paths.size(); ++i)
        arguments += " " + Quote(paths[i]) + " " + Quote(dir + "/rgb" + std::to_string(i));
    int code = -1;
    RunPython(arguments, &code);
    // A failed run leaves every image empty.
    if (code != 0)
        return images;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        CRgbImage& image = images[i];
        const std::string bytes = ReadFileBytes(dir + "/rgb" + std::to_string(i));
        // Each output file starts with a text line "width height", and the raw RGB bytes follow
        // the newline.
        const std::size_t newline = bytes.find('\n');
        if (newline == std::string::npos || std::sscanf(bytes.c_str(), "%d %d", &image.width, &image.height) != 2)
            continue;
        image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(newline) + 1, bytes.end());
    }
    return images;
}

bool WriteOneBitTiff(const std::string& path, const CTiffLayout& layout, const std::vector<std::vector<std::uint8_t>>& rows)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_FILLORDER, layout.lsbFillOrder ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.palette ? PHOTOMETRIC_PALETTE : layout.photometric);
    std::uint16_t red[2] = {0, 65535}, green[2] = {0, 32768}, blue[2] = {65535, 0};
    if (layout.palette)
        TIFFSetField(tif, TIFFTAG_COLORMAP, red, green, blue);
    bool ok = true;
    // A tileSize of 0 writes one strip holding all rows; any other value writes square tiles of
    // that size.
    if (layout.tileSize) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tileSize);
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
        // Bytes per tile row. tileSize must be a multiple of 8, and tx / 8 is the tile's first
        // byte within a source row.
        const std::size_t tileRow = layout.tileSize / 8;
        for (std::uint32_t ty = 0; ty < layout.height; ty += layout.tileSize)
            for (std::uint32_t tx = 0; tx < layout.width; tx += layout.tileSize) {
                std::fill(tile.begin(), tile.end(), 0);
                // Rows below the image and bytes past the end of a short source row keep the 0
                // from the fill above.
                for (std::uint32_t r = 0; r < layout.tileSize && ty + r < layout.height; ++r)
                    for (std::size_t b = 0; b < tileRow && tx / 8 + b < rows[ty + r].size(); ++b)
                        tile[r * tileRow + b] = rows[ty + r][tx / 8 + b];
                // After the first failed write ok is false, and && skips all the remaining writes.
                ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.height);
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            // The row is copied because TIFFWriteScanline takes a non-const buffer. Each row needs
            // at least (width + 7) / 8 bytes.
            std::vector<std::uint8_t> row = rows[y];
            ok = ok && TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
    }
    // The result covers only the writes; TIFFClose returns nothing.
    TIFFClose(tif);
    return ok;
}

}  // namespace imagetest
