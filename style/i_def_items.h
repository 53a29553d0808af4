#pragma once
// The items of one line of a range or legend definition: key=value pairs joined by ",".
// A value in double quotes keeps its commas; a doubled quote inside stands for one quote,
// and every other quote is dropped.
#include <string>
#include <vector>

namespace defitems {

struct Titem {
    std::string key, value;
};

// The pairs of the line in order; an item without "=" has an empty value.
std::vector<Titem> split(const std::string& line);
// The value as it is, or in double quotes with inner quotes doubled when it holds a comma
// or a quote, so that split gives it back whole.
std::string quoteIfNeeded(const std::string& value);
// Always in double quotes, inner quotes doubled.
std::string quote(const std::string& value);

}  // namespace defitems
