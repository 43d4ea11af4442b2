#pragma once
// Joining names that come from outside (a device's family name, a file name from a list) onto a
// trusted folder. A name is accepted only as one plain path component, so the result always lies
// inside the folder.

#include <string>
#include <vector>

namespace platform {

// True for a non-empty name without '/', '\\' or NUL that is not "." or "..".
bool isPlainName(const std::string& name);

// folder + "/" + each name in turn; empty when the folder is empty or any name is not plain.
std::string joinPlainNames(const std::string& folder, const std::vector<std::string>& names);

}  // namespace platform
