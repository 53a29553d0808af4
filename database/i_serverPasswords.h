#pragma once
// The passwords of the database servers ("mysql password", "mssql password"): kept in the
// protected store of the application folder, never in the settings file. A plain password
// left in section "servers" by an earlier version is still used: reading moves it into the
// protected store and erases it from the file (it stays in the file when the store cannot
// take it, so that it still connects).
#include <string>

class TQVini;

// The password under key, empty when there is none.
std::string readServerPassword(TQVini& settings, const std::string& key);
// Stores the password protected and erases any plain one from the file; false (nothing
// written to the file) when the protected store cannot take it.
bool writeServerPassword(TQVini& settings, const std::string& key, const std::string& password);
