// dxpcore-settings: writes named values into the user's settings store, as the programs do
// (InitMgr::WriteReg), so that scripts can prepare a run without a dialog.
//
//   dxpcore-settings NAME=VALUE...
//
// The store is $XDG_CONFIG_HOME/Norv AG/DXPSetup.ini. Exit code 2 for an argument without "=" or
// with an empty name; nothing is written then.

#include "core/InitMgr.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "usage: dxpcore-settings NAME=VALUE...\n");
            return 2;
        }
        values.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    }
    for (const auto& [name, value] : values)
        gb_InitMgr->WriteReg(GwString(name), GwString(value));
    return 0;
}
