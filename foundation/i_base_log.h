#pragma once
// The diagnostic log and the system message box.
#include <cstdint>
#include <string>

extern bool logging;          // lines are written
extern std::uint32_t logcnt;  // tick count of the first line of the run, 0 until then
extern std::string logdir;    // folder of the log; the configuration folder when empty

// Appends "<milliseconds since the first line> <s>" to log.txt; creates os when missing.
void log(const std::string& s);
// The system message box with one OK button, captioned with the program title.
void winYo(const std::string& s);
