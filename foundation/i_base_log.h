#pragma once
// The diagnostic log and the number texts used while debugging.
#include <cstdint>
#include <string>

extern bool logging;          // lines are written
extern std::uint32_t logcnt;  // tick count of the first line of the run, 0 until then
extern std::string logdir;    // folder of the log; the configuration folder when empty

// Appends "<milliseconds since the first line> <s>" to log.txt; makes a widget-free os
// when there is none.
void log(const std::string& s);
// Milliseconds of a steady clock, wrapping at 32 bits: the tick count of log lines and delays.
std::uint32_t tickCount();
// v with as many decimals as it needs, at most 10, and a point.
std::string st(double v);
int getdecplaces(int max, double d);
// The system's text for the thread's last error, without trailing blanks and full stops.
std::string LastErrorMessage();
