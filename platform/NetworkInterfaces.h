#pragma once
// The PC's own network addresses, as the operating system lists them.

#include <string>
#include <vector>

namespace platform {

// The IPv4 addresses of the interfaces that are up, in dotted form, loopback left out; in the order
// the system lists them, each once.
std::vector<std::string> localIPv4Addresses();

}  // namespace platform
