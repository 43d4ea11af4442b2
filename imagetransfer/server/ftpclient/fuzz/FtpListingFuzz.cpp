// Fuzz target: a camera's directory listing of any content is read without a crash, and no name
// that passes the file-name check can leave the local folder or break an FTP command line.

#include "imagetransfer/server/ftpclient/FtpClientConstants.h"
#include "imagetransfer/server/ftpclient/FtpListingReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CFtpListingReader reader(text);
    for (const auto& entry : reader.Entries()) {
        if (entry.name.size() > ftpclient::kMaxListingLine)
            std::abort();
        if (!CFtpListingReader::IsSafeFileName(entry.name))
            continue;
        if (entry.name == "." || entry.name == ".." ||
            entry.name.find_first_of(std::string_view("/\\\r\n\0", 5)) != std::string::npos)
            std::abort();
    }
    return 0;
}
