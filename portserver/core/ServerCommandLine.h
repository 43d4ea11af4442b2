#pragma once
// The server's command line: "/RegServer" or "-RegServer" registers it, "/UnregServer" removes
// the registration; anything else serves. The word, in any letter case, must run from the switch
// character to the end of the command line: "/RegServer now" serves.

#include <string>
#include <string_view>

namespace fanlink {

enum class ServerAction { Serve, Register, Unregister };

ServerAction parseServerCommandLine(std::string_view commandLine);
// The arguments after the program name, joined by single blanks.
std::string joinArguments(int argc, const char* const* argv);

}  // namespace fanlink
