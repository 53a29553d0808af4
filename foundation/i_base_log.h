#pragma once
// The diagnostic log, the message boxes and the number displays used while debugging.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/i_base_types.h"

extern bool logging;          // lines are written
extern std::uint32_t logcnt;  // tick count of the first line of the run, 0 until then
extern std::string logdir;    // folder of the log; the configuration folder when empty

// Appends "<milliseconds since the first line> <s>" to log.txt; creates os when missing.
void log(const std::string& s);
// Sets the main form's caption to "<tick count modulo 1000>: <s>".
void appcap(const std::string& s);
void appcap(int i);
// The system message box with one OK button, captioned with the program title.
void winYo(const std::string& s);
// The same with Yes and No; true for Yes.
bool winYesNo(const std::string& s);
// The program's own message box: white text on navy.
void yo(const std::string& s);
// The program's own error box: white text on maroon.
void errmsg(const std::string& s);
void errmsg(const TObject& ob, const std::string& s);
// Plays "sound_beep.wav" of the resource folder when present, else the system beep.
void beep();
// v with as many decimals as it needs, at most 10, and a point.
std::string st(double v);
int getdecplaces(int max, double d);
// yo of s and the numbers, one a line.
void YoNumbers(const std::string& s, std::initializer_list<double> numbers);
void Numbers(std::initializer_list<double> numbers);
// The system's text for the thread's last error, without trailing blanks and full stops.
std::string LastErrorMessage();
