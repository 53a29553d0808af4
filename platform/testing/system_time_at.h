/*
 * Builds the record by narrowing each part to 16 bits without checking it against the calendar or
 * clock; a value outside 0 to 65535 wraps, so 65536 becomes 0.
 */
#pragma once
// A system-time record from its parts, for tests.
#include <cstdint>

#include "platform/date_time.h"

inline plat::SystemTime systemTimeAt(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    plat::SystemTime t;
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint16_t>(month);
    t.day = static_cast<std::uint16_t>(day);
    t.hour = static_cast<std::uint16_t>(hour);
    t.minute = static_cast<std::uint16_t>(minute);
    t.second = static_cast<std::uint16_t>(second);
    t.milliseconds = static_cast<std::uint16_t>(ms);
    return t;
}
