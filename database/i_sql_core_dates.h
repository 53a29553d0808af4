#pragma once
// Dates, times and date-times of the table front as day numbers: days since 30 December
// 1899, the time of day as the fraction. Their texts: "yyyy-mm-dd" (type 9), "hh:mm" (10)
// and "yyyy-mm-dd hh:mm" (11).
#include <string>

// The day number as the text of date type 9, 10 or 11, to the nearest minute; empty for
// any other type or a day number beyond the years 1 to 9999.
std::string dayNumberText(double days, int type);

// Reads "yyyy-mm-dd", "hh:mm" or "yyyy-mm-dd hh:mm", each time with optional ":ss", blanks
// around the whole allowed; a time alone falls on day 0. False for anything else, an
// impossible date or time included.
bool readDateText(const std::string& text, double& days);
