// Fuzz target: the line-count patch on a file of any content. Unpatched files stay byte for byte as
// they were; a patch changes only the two bytes of the frame header's line count.

#include "imagetransfer/viewer/DnlJpegFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In the temporary folder that the fuzz script gives (in memory there).
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pddnlfuzz.XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }();
    const std::string path = dir + "/stream.jpg";
    const std::string before(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
    }
    CDnlJpegFile file;
    const bool patched = file.PatchHeight(path);
    const std::string after = ReadAll(path);
    if (after.size() != before.size())
        __builtin_trap();
    std::size_t changed = 0, first = after.size();
    for (std::size_t k = 0; k < after.size(); ++k)
        if (after[k] != before[k]) {
            ++changed;
            first = std::min(first, k);
        }
    if (!patched && changed != 0)
        __builtin_trap();
    if (patched && (changed > 2 || size < 8 || before.compare(size - 8, 4, "\xFF\xDC\x00\x04", 4) != 0))
        __builtin_trap();
    return 0;
}
