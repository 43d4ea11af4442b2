// The version-block reader on arbitrary file contents, through a memory file (a regular file for
// fstat, so the whole reader runs). Whatever it returns must be entries of the section's bytes.
#include "platform/ElfVersion.h"
#include "platform/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::UniqueFd fd(::memfd_create("elf", MFD_CLOEXEC));
    if (!fd.IsValid() || ::write(fd.Get(), data, size) != static_cast<ssize_t>(size))
        return 0;
    for (const auto& [key, value] : platform::ReadElfVersionBlockFromFd(fd.Get())) {
        // Every entry came from one NUL-terminated text inside the 3000-byte buffer.
        if (key.empty() || key.find('=') != std::string::npos ||
            key.size() + value.size() + 2 > platform::kVersionBufferSize)
            __builtin_trap();
    }
    return 0;
}
