#pragma once
// Path helpers in place of the shell's path functions: std::filesystem underneath, no fixed buffers.

#include <string>

namespace platform {

// The path without its last component ("C:\\data\\report" -> "C:\\data"); '/' and '\\' both separate.
std::string pathRemoveFileName(const std::string& path);
// The last component of the path.
std::string pathStripPath(const std::string& path);
// Adds the extension (given with its dot) only when the file name has none yet.
std::string pathAddExtension(const std::string& fileName, const std::string& extension);
// Joins a directory and a name with the directory's own separator style.
std::string pathAppend(const std::string& directory, const std::string& name);

}  // namespace platform
