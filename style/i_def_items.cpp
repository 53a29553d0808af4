/*
 * Splits a definition line into keys and values, and quotes values so that they survive the split.
 * split calls nextItem until the line is used up; nextItem resolves the quotes, so split looks for
 * "=" in text that is already unquoted.
 */
#include "style/i_def_items.h"

#include "foundation/i_base_os.h"

namespace defitems {

namespace {

// One item up to the next comma outside quotes, from pos; pos ends after that comma.
std::string nextItem(const std::string& line, std::size_t& pos) {
    std::string item;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                item += '"';
                ++pos;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            ++pos;
            return item;
        } else {
            item += c;
        }
    }
    // A quote left open takes in the rest of the line, commas included.
    return item;
}

}  // namespace

std::vector<Titem> split(const std::string& line) {
    std::vector<Titem> items;
    std::size_t pos = 0;
    // A comma at the end adds no item, but "a,,b" gives an empty one in the middle.
    while (pos < line.size()) {
        const std::string item = nextItem(line, pos);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            items.push_back({Tos::Trim(item), {}});
        } else {
            // Only the first "=" divides: "a=b=c" gives the value "b=c". Keys are trimmed, values
            // keep their spaces.
            items.push_back({Tos::Trim(item.substr(0, eq)), item.substr(eq + 1)});
        }
    }
    return items;
}

std::string quote(const std::string& value) {
    std::string result = "\"";
    for (const char c : value) {
        if (c == '"') result += '"';
        result += c;
    }
    return result + '"';
}

std::string quoteIfNeeded(const std::string& value) {
    return value.find_first_of(",\"") == std::string::npos ? value : quote(value);
}

}  // namespace defitems
