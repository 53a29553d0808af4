#pragma once
// The texts in dBase cells: trimming, numbers with a point, dates as "YYYYMMDD", and the
// little-endian counts of the header.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/i_base_types.h"

// Without the bytes up to the blank (control characters, zero bytes, blanks) at both ends.
std::string trimmedCell(std::string_view bytes);
// The text cut to width and padded with blanks to it, on the left or on the right.
std::string paddedCell(const std::string& text, int width, bool left);
// The whole text is a 32-bit integer (a leading "+" allowed).
bool readInteger(const std::string& text, int& value);
// The whole text is a finite number with a point as decimal separator.
bool readNumber(const std::string& text, double& value);
// The year as its number, then the month and the day in two digits each.
std::string dateStamp(int year, int month, int day);
// Today, local, as a date-time of a whole day and as a date stamp.
TDateTime today();
std::string todayStamp();
std::string littleEndian32(std::uint32_t value);
unsigned get16(const std::string& bytes, std::size_t at);
std::uint32_t get32(const std::string& bytes, std::size_t at);
