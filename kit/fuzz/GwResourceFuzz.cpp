// Resource files (.cgw, .ngw) as the resource manager reads them.
#include "kit/GwResource.h"

#include <cstddef>
#include <cstdint>

namespace {

int countNodes(const GwResourceNode& node, int depth)
{
    if (depth > GwResourceFile::MaxDepth)
        __builtin_trap();  // the reader must refuse deeper files
    int n = 1;
    for (const auto& child : node.children)
        n += countNodes(*child, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GwResourceFile file;
    if (!file.parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        return 0;
    int nodes = 0;
    for (const auto& object : file.objects())
        nodes += countNodes(*object, 1);
    if (nodes > GwResourceFile::MaxNodes)
        __builtin_trap();
    return 0;
}
