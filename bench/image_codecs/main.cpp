// image_codecs [--quick]
//   1. DecodeImageFile of a generated 5-megapixel grey JPEG against tjDecompress2 of the same bytes,
//      with PIL's Image.open().load() as a second reference.
//   2. MakeHalfTiff of a generated 8192 x 16384 1-bit Group 4 TIFF against "tiffcp -c g4" of the
//      same file (a full-size re-encode).
// Each figure is the best of a few runs; the ratios are ours over the reference.

#include "imagetransfer/viewer/HalfSizeTiff.h"
#include "imagetransfer/viewer/ImageCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs work the given number of times and returns the shortest wall time in seconds, measured with
// steady_clock. A false return from any run ends the whole process with status 1, so a failing
// step never produces a figure. With zero runs the result stays at infinity.
double BestSeconds(int runs, const std::function<bool()>& work)
{
    double best = INFINITY;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "a benchmark step failed\n");
            std::exit(1);
        }
        // duration<double> turns the clock ticks into seconds, so the returned figure is already
        // in seconds.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// A camera-like grey picture: gradients and a fine texture, so the entropy coder has work.
std::vector<unsigned char> MakeGreyJpeg(int width, int height)
{
    // One byte per grey pixel. The size is computed in size_t.
    std::vector<unsigned char> pixels(std::size_t(width) * height);
    std::uint32_t noise = 2113;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step that wraps modulo 2^32. The fixed seed makes the picture
            // the same on every run. noise >> 29 keeps the top three bits, which adds 0 to 7.
            noise = noise * 1664525u + 1013904223u;
            // For example x = 9, y = 10 gives 3 + 2 + (9 ^ 10 = 3) + noise. The & 0xFF wraps
            // larger sums back into 0..255.
            pixels[std::size_t(y) * width + x] =
                static_cast<unsigned char>((x / 3 + y / 5 + ((x ^ y) & 31) + (noise >> 29)) & 0xFF);
        }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A pitch of 0 lets TurboJPEG use width times the pixel size. It allocates the output buffer
    // itself, so the bytes are copied out and freed with tjFree.
    tjCompress2(tj, pixels.data(), width, 0, height, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 90, 0);
    std::vector<unsigned char> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

// A scanned-document-like 1-bit page: text lines of blocks and a few rules, which Group 4 packs well.
bool MakeOneBitTiff(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    CTiffImage seed, page;
    if (!page.CreateLike(seed, width, height))
        return false;
    page.m_nPhotometric = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = page.Row(y);
        // Rows come in bands of 48: the first 24 hold text blocks and the rest stay blank. A rule
        // row falls where y % 960 == 40, for example y = 40 or y = 1000, and both of these lie in
        // the blank half.
        const std::uint32_t line = y % 48;
        if (line < 24) {
            // Leaves 8 untouched bytes at each end of the row.
            for (std::size_t b = 8; b + 8 < page.m_nRowBytes; ++b)
                row[b] = ((b * 7 + y / 48) % 11 < 8) ? static_cast<std::uint8_t>(0x3C << (line % 3)) : 0;
        } else if (y % 960 == 40) {
            // The rule spans the row except for 4 bytes at each end.
            std::memset(row + 4, 0xFF, page.m_nRowBytes - 8);
        }
    }
    return page.Save(path);
}

std::vector<char> ReadFile(const std::string& path)
{
    // Opening at the end makes tellg return the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Writes a small Python script next to the image and runs it through popen. The script times
// Image.open().load() itself and prints the best of runs. The result is NAN if the pipe cannot be
// opened or no number comes back.
double PilSeconds(const std::string& path, int runs)
{
    const std::string script =
        "import sys,time\nfrom PIL import Image\nbest=1e9\nfor _ in range(" + std::to_string(runs) +
        "):\n t=time.perf_counter(); Image.open(sys.argv[1]).load(); best=min(best,time.perf_counter()-t)\nprint(best)\n";
    const std::string scriptPath = fs::path(path).parent_path() / "pil_time.py";
    std::ofstream(scriptPath) << script;
    // Quotes both paths for the shell.
    const std::string command = std::string(SYSTEM_PYTHON) + " '" + scriptPath + "' '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    double seconds = NAN;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = NAN;
        ::pclose(pipe);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the first argument is looked at.
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int runs = quick ? 1 : 5;
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/image_codecs.XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const std::string dir = pattern;

    // 1. JPEG decode.
    const int width = quick ? 1024 : 2592, height = quick ? 768 : 1944;
    // The JPEG is built in memory and written to disk, so every decoder reads the same file.
    const std::vector<unsigned char> jpeg = MakeGreyJpeg(width, height);
    const std::string jpegPath = dir + "/grey.jpg";
    std::ofstream(jpegPath, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    const double ours = BestSeconds(runs, [&] { return DecodeImageFile(jpegPath, {}).IsValid(); });
    // The output buffer is allocated once, outside the timed runs.
    std::vector<unsigned char> pixels(std::size_t(width) * height);
    tjhandle tj = tjInitDecompress();
    const double turbo = BestSeconds(runs, [&] {
        // Reading the file is inside the timing so that both sides include the file read.
        const std::vector<char> bytes = ReadFile(jpegPath);  // the same file read as ours does
        return tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels.data(),
                             width, 0, height, TJPF_GRAY, 0) == 0;
    });
    tjDestroy(tj);
    // A NAN here prints as nan in the line below.
    const double pil = PilSeconds(jpegPath, runs);
    std::printf("JPEG %d x %d grey: DecodeImageFile %.2f ms, tjDecompress2 %.2f ms, ratio %.3f (target <= 1.15); "
                "PIL %.2f ms, ratio %.3f (target <= 1)\n",
                width, height, ours * 1e3, turbo * 1e3, ours / turbo, pil * 1e3, ours / pil);

    // 2. Half-size TIFF.
    const std::uint32_t tw = quick ? 2048 : 8192, th = quick ? 4096 : 16384;
    const std::string tiffPath = dir + "/page.tif";
    if (!MakeOneBitTiff(tiffPath, tw, th))
        return 1;
    // The table is built once, before timing, so its cost is not part of the figure.
    auto table = std::make_unique<HalvingTable>();
    BuildHalvingTable(*table);
    const double halve = BestSeconds(runs, [&] {
        // A fresh source image is used for every run.
        CTiffImage source;
        return MakeHalfTiff(source, tiffPath, dir + "/page_2.tif", *table);
    });
    const std::string tiffcp = "tiffcp -c g4 '" + tiffPath + "' '" + dir + "/copy.tif'";
    const double copy = BestSeconds(runs, [&] { return std::system(tiffcp.c_str()) == 0; });
    std::printf("TIFF %u x %u 1-bit G4 (%.1f MB): MakeHalfTiff %.1f ms, tiffcp -c g4 %.1f ms, ratio %.3f (target <= 1.0)\n",
                tw, th, double(fs::file_size(tiffPath)) / 1e6, halve * 1e3, copy * 1e3, halve / copy);

    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
