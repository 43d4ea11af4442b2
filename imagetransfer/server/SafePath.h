#pragma once
// The one door through which names from outside (FTP arguments, ini files) become physical paths.
// A segment is one file or folder name; "." and ".." and separators are never accepted, and a joined
// path must stay inside its root even when links lie on the way.

#include <string>
#include <vector>

namespace safepath {

// A usable single name: not empty, not "." or "..", no separator, no control character.
bool IsSafeSegment(const std::string& segment);
// base + "/" + segment, or false when the segment is not safe.
bool JoinSegment(const std::string& base, const std::string& segment, std::string& out);
// The non-empty parts of a virtual path split at '/'.
std::vector<std::string> SplitVirtual(const std::string& path);
// True when path, after resolving every link of its existing part, lies at or below root. A path
// whose existing part cannot be resolved (a dangling link) does not count as inside.
bool IsBeneath(const std::string& root, const std::string& path);

}  // namespace safepath
