#pragma once
// The desktop's file manager asked over the session bus to show an item in its folder
// (org.freedesktop.FileManager1.ShowItems). The bus is reached afresh for each call, from
// the environment's DBUS_SESSION_BUS_ADDRESS; nothing is started when no file manager
// answers there.
#include <string>

namespace plat {

// Asks the file manager to show the file or folder (an absolute path) selected in its
// folder; false when there is no session bus, no file manager on it, or it answers an error.
bool showInFileManager(const std::string& path);

}  // namespace plat
