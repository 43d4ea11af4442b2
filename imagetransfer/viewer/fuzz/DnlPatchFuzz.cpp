// Fuzz target: the line-count patch on a file of any content. Unpatched files stay byte for byte as
// they were; a patch changes only the two bytes of the frame header's line count.

#include "imagetransfer/viewer/DnlJpegFile.h"
#include "platform/testing/ScratchFolder.h"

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
    // In a folder of its own under the temporary folder that the fuzz script gives (in memory
    // there); it goes when the run ends, as the replay test runs this target on every test run.
    static const testpaths::ScratchFolder folder("pddnlfuzz.");
    if (folder.Path().empty()) {
        std::fprintf(stderr, "DnlPatchFuzz: no scratch folder could be made\n");
        std::exit(2);
    }
    const std::string path = folder.Path() + "/stream.jpg";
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
