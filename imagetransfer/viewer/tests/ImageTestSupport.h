#pragma once
// Shared by the viewer's tests: the generated fixtures, outside programs and file helpers.

#include "imagetransfer/base/tests/FileTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imagetest {

// The folder with every fixture of make_images.py, made once per test program run.
const std::string& FixtureDir();
// A fresh private folder, removed when the program ends.
std::string MakeTempDir();
using basetest::ReadFileBytes;
using basetest::WriteFileBytes;
inline std::string Quote(const std::string& text) { return basetest::ShellQuote(text); }
std::string Sha256(const std::string& path);

// Runs a command line through the shell, bounded in time; gives its standard output and exit code.
std::string RunCommand(const std::string& commandLine, int* exitCode = nullptr);
// make_images.py with its arguments, through the system's python.
std::string RunPython(const std::string& arguments, int* exitCode = nullptr);

// PIL's decode of an image as RGB bytes, or an empty vector when PIL refuses it.
struct CRgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};
CRgbImage PilDecode(const std::string& path);
// PIL's decode of several images in one Python run; an empty image where one failed.
std::vector<CRgbImage> PilDecodeAll(const std::vector<std::string>& paths);

// A 1-bit TIFF written through libtiff: rows top-down, MSB first.
struct CTiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t photometric = 1;
    bool palette = false;
    std::uint32_t tileSize = 0;  // 0: strips
    bool lsbFillOrder = false;
};
bool WriteOneBitTiff(const std::string& path, const CTiffLayout& layout, const std::vector<std::vector<std::uint8_t>>& rows);

}  // namespace imagetest
