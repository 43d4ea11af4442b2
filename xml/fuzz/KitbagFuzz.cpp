// The XML reader on arbitrary bytes: it must end, stay inside its bounds and never crash.
#include "xml/CXmlParser.h"
#include "xml/KitbagLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kitbag;

namespace {

// Checks every element recursively and traps on any of three faults: a depth beyond kMaxDepth + 1,
// more than kMaxAttributes attributes, or a child whose parent pointer is not its holder. The
// count returned includes the element itself.
int CountAndCheck(const CXmlElement& element, int depth)
{
    if (depth > kitbag::kMaxDepth + 1 || element.Attributes().size() > kitbag::kMaxAttributes)
        __builtin_trap();
    int count = 1;
    for (const auto& child : element.Children()) {
        if (child->Parent() != &element)
            __builtin_trap();
        count += CountAndCheck(*child, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXmlParser parser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The result is ignored: even a refused or truncated parse must leave a tree that passes the
    // checks.
    parser.FillAndParse(text);
    if (CountAndCheck(*parser.Document().GetRootElement(), 0) > kitbag::kMaxElements)
        __builtin_trap();
    parser.GetValue("Item", "key", "IPAddress", "value");
    parser.GetValue("NetScanResult", "MACAddr", "", "");
    return 0;
}
