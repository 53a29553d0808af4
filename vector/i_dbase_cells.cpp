/*
 * Converts between the padded bytes of cells and headers and the program's own values, touching no
 * file. The number readers accept a text only when the conversion uses up all of it, so a blank
 * left at either end makes them fail.
 */
#include "vector/i_dbase_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/i_date.h"

namespace {

bool isPadding(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The text without one leading "+", as from_chars takes numbers.
const char* numberStart(const std::string& text) { return text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0); }

std::string twoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

std::string trimmedCell(std::string_view bytes) {
    const auto first = std::find_if_not(bytes.begin(), bytes.end(), isPadding);
    // In a cell of padding alone the forward search stops at the end and this one at the
    // beginning, so first < last is false and the result is empty.
    const auto last = std::find_if_not(bytes.rbegin(), bytes.rend(), isPadding).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string paddedCell(const std::string& text, int width, bool left) {
    const std::size_t size = static_cast<std::size_t>(std::max(width, 0));
    std::string cell = text.substr(0, size);
    if (left)
        cell.insert(cell.begin(), size - cell.size(), ' ');
    else
        cell.append(size - cell.size(), ' ');
    return cell;
}

bool readInteger(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(numberStart(text), end, value);
    // "12a" stops at the letter and gives false, although value already holds 12; use value only
    // after true.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool readNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(numberStart(text), end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the last test turns away.
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

std::string dateStamp(int year, int month, int day) { return std::to_string(year) + twoDigits(month) + twoDigits(day); }

TDateTime today() { return std::floor(dateman->LocalTime()); }

std::string todayStamp() {
    TSystemTime parts;
    plat::tryDecodeDateTime(today(), parts);
    return dateStamp(parts.year, parts.month, parts.day);
}

std::string littleEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    // Lowest byte first on every machine: 258 becomes 02 01 00 00.
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

unsigned get16(const std::string& bytes, std::size_t at) {
    // The casts keep bytes above 127 from spreading their sign into the higher bits. bytes must
    // reach at + 1.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t get32(const std::string& bytes, std::size_t at) {
    return get16(bytes, at) | static_cast<std::uint32_t>(get16(bytes, at + 2)) << 16;
}
