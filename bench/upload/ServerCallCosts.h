#pragma once
// What one call of the port server costs on this machine, for the serial link's requests: the
// checks and purge it makes around each request, and reads with the waits it uses.

#include <QDBusConnection>

#include <string>
#include <vector>

namespace uploadbench {

struct CallCost {
    std::string call;
    double meanMs = 0;
};

// Empty when the server cannot be reached or no pty opened.
std::vector<CallCost> measureServerCalls(const QDBusConnection& bus, int baud);

}  // namespace uploadbench
