// Typed and received texts through the token conversions: any text read as tokens either converts
// or is refused without a crash, and every byte string survives the round trip through its token
// form (the line break written after «LF» taken out again).
#include "monitor/CMonitor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const GwString text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    bool ok = false;
    const GwString bytes = CMonitor::TokenStr2HexStr(text, &ok);
    if (!ok && !bytes.isEmpty())
        __builtin_trap();
    if (bytes.length() > text.length())
        __builtin_trap();

    GwString shown = CMonitor::HexStr2TokenStr(text);
    shown.replaceAll("\xBB\n", "\xBB");
    const GwString back = CMonitor::TokenStr2HexStr(shown, &ok);
    if (!ok || back != text)
        __builtin_trap();
    return 0;
}
