#pragma once
// The safe path join of platform/ under the names older FTP code knows it by.

#include "platform/SafePath.h"

namespace safepath {
inline bool IsSafeSegment(const std::string& segment) { return platform::isPlainName(segment); }
inline bool IsBeneath(const std::string& root, const std::string& path) { return platform::isBeneath(root, path); }
}  // namespace safepath
