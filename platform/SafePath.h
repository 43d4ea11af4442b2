#pragma once
// The one door through which names from outside (a device's family name, a file name from a list,
// FTP arguments, ini files) become paths. A name is accepted only as one plain path component: "."
// and ".." and separators are never accepted, and a joined path must stay inside its root even when
// links lie on the way.

#include <string>
#include <vector>

namespace platform {

// True for a non-empty name that is not "." or "..", without '/', '\\' or a control character.
bool isPlainName(const std::string& name);

// folder + "/" + each name in turn; empty when the folder is empty or any name is not plain.
std::string joinPlainNames(const std::string& folder, const std::vector<std::string>& names);

// The non-empty parts of a virtual path split at '/'.
std::vector<std::string> splitVirtualPath(const std::string& path);

// True when path, after resolving every link of its existing part, lies at or below root. A path
// whose existing part cannot be resolved (a dangling link) does not count as inside.
bool isBeneath(const std::string& root, const std::string& path);

}  // namespace platform
