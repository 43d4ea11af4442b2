/*
 * Picks the server's action from its command line, and joins argv back into one line for that
 * check. A switch counts only when the whole rest of the line after it matches one word, compared
 * case-insensitively for ASCII letters.
 */
#include "portserver/core/ServerCommandLine.h"

#include <algorithm>

namespace fanlink {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

ServerAction parseServerCommandLine(std::string_view commandLine)
{
    // Every '-' or '/' is tried as a switch start. In "a-b /RegServer" the '-' gives "b
    // /RegServer", which matches nothing, and then the '/' gives "RegServer", which returns
    // Register.
    for (size_t pos = commandLine.find_first_of("-/"); pos != std::string_view::npos;
         pos = commandLine.find_first_of("-/", pos + 1)) {
        const std::string_view rest = commandLine.substr(pos + 1);
        if (equalsIgnoringCase(rest, "UnregServer"))
            return ServerAction::Unregister;
        if (equalsIgnoringCase(rest, "RegServer"))
            return ServerAction::Register;
    }
    return ServerAction::Serve;
}

std::string joinArguments(int argc, const char* const* argv)
{
    std::string line;
    // Starts at 1 to skip the program name, so with no arguments the line is empty and serves.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace fanlink
