#pragma once
// Registration of the server with the user's session bus: a service file that lets the bus start
// the program on the first request for its name.

#include <QString>

namespace fanlink {

// $XDG_DATA_HOME/dbus-1/services, by default ~/.local/share/dbus-1/services.
QString userServiceDirectory();
QString serviceFilePath();
// The file's text; empty when the program path cannot be written as an Exec line.
QString serviceFileText(const QString& programPath);
bool registerServer(const QString& programPath);
// Succeeds as well when nothing was registered.
bool unregisterServer();

}  // namespace fanlink
