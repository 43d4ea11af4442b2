#pragma once
// The serial ports of this system, for every dialog that lets the user choose one.

#include <string>
#include <vector>

namespace platform {

// "/dev/<name>" of every tty the kernel lists with a device behind it (on-board UARTs, USB
// adapters, modems), sorted. A pseudo-terminal is no such port; dialogs add the port in use.
std::vector<std::string> SerialPortNames();

} // namespace platform
