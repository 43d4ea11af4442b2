/*
 * Splits and joins paths as plain strings, treating both '/' and '\\' as separators, so
 * Windows-style and POSIX-style paths go through the same code.
 */
#include "platform/PlatformPath.h"

namespace platform {

namespace {

size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

char separatorOf(const std::string& path)
{
    // The backslash is chosen only when the path has one and no slash: "C:\\data" gives '\\',
    // "a\\b/c" gives '/'.
    return path.find('\\') != std::string::npos && path.find('/') == std::string::npos ? '\\' : '/';
}

}  // namespace

std::string pathRemoveFileName(const std::string& path)
{
    const size_t sep = lastSeparator(path);
    // A name without a separator has no directory part, so "report" gives "".
    if (sep == std::string::npos)
        return {};
    // A root keeps its separator: "/x" -> "/", "C:\\x" -> "C:\\".
    if (sep == 0 || (sep == 2 && path[1] == ':'))
        return path.substr(0, sep + 1);
    return path.substr(0, sep);
}

std::string pathStripPath(const std::string& path)
{
    const size_t sep = lastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string pathAddExtension(const std::string& fileName, const std::string& extension)
{
    const size_t dot = fileName.find_last_of('.');
    // A dot at position 0 marks a hidden name, not an extension: ".profile" with ".txt" gives
    // ".profile.txt".
    if (dot != std::string::npos && dot > 0)
        return fileName;
    return fileName + extension;
}

std::string pathAppend(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    const char last = directory.back();
    if (last == '/' || last == '\\')
        return directory + name;
    // A bare drive ("C:") takes the Windows separator.
    if (directory.size() == 2 && directory[1] == ':')
        return directory + '\\' + name;
    return directory + separatorOf(directory) + name;
}

}  // namespace platform
