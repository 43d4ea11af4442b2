/*
 * Shortens a path to fit a width while keeping its last component. Folders are dropped from the
 * end of the head first and replaced by "...". The first overload works with any width measure.
 * The second measures in the given object's text extent, or in characters when no object is given.
 */
#include "kit/GwCompactPath.h"

#include "kit/GwCore.h"

#include <vector>

namespace {

constexpr const char* kEllipsis = "...";

bool isPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

}  // namespace

GwString GwCompactPath(const GwString& path, int maxWidth, const std::function<int(const GwString&)>& widthOf)
{
    if (path.isEmpty() || widthOf(path) <= maxWidth)
        return path;
    int nameStart = path.length();
    while (nameStart > 0 && !isPathSeparator(path[nameStart - 1]))
        --nameStart;
    const GwString name = path.mid(nameStart);
    const GwString separator = nameStart > 0 ? GwString(path[nameStart - 1]) : GwString("/");
    // The places where a folder of the head ends, from the root on.
    std::vector<int> cuts;
    // The scan starts at 1, so a leading root separator is never a cut. It stops before the
    // separator in front of the name. For "a/b/c/f.txt" the cuts are 2 and 4, so "a/b/.../f.txt"
    // is tried first, then "a/.../f.txt".
    for (int i = 1; i < nameStart - 1; ++i)
        if (isPathSeparator(path[i]))
            cuts.push_back(i + 1);
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        const GwString candidate = path.left(*cut) + kEllipsis + separator + name;
        if (widthOf(candidate) <= maxWidth)
            return candidate;
    }
    const GwString bare = GwString(kEllipsis) + separator + name;
    if (widthOf(bare) <= maxWidth)
        return bare;
    GwString cutName = name;
    // The name loses one character from its end on each pass. If even ".../..." is too wide, the
    // loop ends with an empty name and that text is returned anyway.
    while (!cutName.isEmpty() && widthOf(GwString(kEllipsis) + separator + cutName + kEllipsis) > maxWidth)
        cutName = cutName.left(cutName.length() - 1);
    return GwString(kEllipsis) + separator + cutName + kEllipsis;
}

GwString GwCompactPath(const GwString& path, int maxWidth, const GwCore* measuredIn)
{
    return GwCompactPath(path, maxWidth, [measuredIn](const GwString& text) {
        return measuredIn ? measuredIn->text_extent(text) : text.length();
    });
}
