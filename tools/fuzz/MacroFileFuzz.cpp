// Any bytes as a macro file: every line read is within the limit or marked too long, the reads end,
// the count matches a second pass, and every parsed wait is non-negative.
#include "tools/MacroFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    macro::MacroFile file(std::make_unique<std::istringstream>(bytes));
    const int count = file.CountLines();
    if (count < 1 || static_cast<std::size_t>(count) > size + 1)
        __builtin_trap();
    int reads = 0;
    while (!file.AtEnd()) {
        const macro::Line line = file.Next();
        ++reads;
        if (line.text.size() > static_cast<std::size_t>(macro::kMaxLine) || (line.tooLong && !line.text.empty()))
            __builtin_trap();
        const macro::Command command = macro::ParseMacroLine(line);
        if (command.waitMs < 0 || (command.kind == macro::Command::Send && command.text.empty()))
            __builtin_trap();
    }
    if (reads != count)
        __builtin_trap();
    return 0;
}
