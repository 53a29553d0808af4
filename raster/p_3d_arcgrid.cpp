// ESRI ASCII grids: the header, then the values row by row from the north.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "raster/p_3d_files.h"

namespace {

// The header lies in the first bytes of a file; getBounds reads no further.
constexpr std::uint64_t kHeaderBytes = 64 * 1024;
constexpr double kNoNull = -999;
// How much of a value that is not a number its error shows.
constexpr std::size_t kShownText = 24;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A number with a point (a leading "+" allowed), the whole text, finite.
std::optional<double> numberIn(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> wholeNumberIn(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A position key as read: the number and whether it names the outer corner.
struct TllKey {
    double value = 0;
    bool corner = false;
    bool given = false;
};

struct TarcHeader {
    std::int64_t cols = 0, rows = 0;
    double cell = 0;
    TllKey x, y;
    double nodata = kNoNull;
    std::size_t valuesAt = 0;  // where the values start
    std::string error;         // a key whose value is not a number

    bool sized() const { return cols > 0 && rows > 0 && cell > 0; }
    // The position of the south-west value along one axis.
    double origin(const TllKey& key) const { return key.value + (key.corner ? cell / 2 : 0); }
};

// One header line: blanks for tabs, carriage returns dropped.
std::string headerLine(std::string_view text, std::size_t from, std::size_t& next) {
    std::size_t end = text.find('\n', from);
    next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    for (std::size_t i = from; i < end; ++i) {
        if (text[i] == '\r') continue;
        line += text[i] == '\t' ? ' ' : text[i];
    }
    return line;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void applyKey(TarcHeader& h, const std::string& key, std::string_view value) {
    const auto number = [&](double& into) {
        if (const auto v = numberIn(value)) into = *v;
        else if (h.error.empty()) h.error = "The header value of " + key + " is not a number: " + std::string(value);
    };
    const auto whole = [&](std::int64_t& into) {
        if (const auto v = wholeNumberIn(value)) into = *v;
        else if (h.error.empty()) h.error = "The header value of " + key + " is not a whole number: " + std::string(value);
    };
    const auto position = [&](TllKey& into, bool corner) {
        number(into.value);
        into.corner = corner;
        into.given = true;
    };
    if (key == "ncols") whole(h.cols);
    else if (key == "nrows") whole(h.rows);
    else if (key == "cellsize") number(h.cell);
    else if (key == "xllcorner") position(h.x, true);
    else if (key == "yllcorner") position(h.y, true);
    else if (key == "xllcenter") position(h.x, false);
    else if (key == "yllcenter") position(h.y, false);
    else if (key == "nodata_value") number(h.nodata);
}

// Header lines begin with a letter; the first line that does not (or is empty) starts the
// values, and a line without a blank ends the header where it stands.
TarcHeader readHeader(std::string_view text) {
    TarcHeader h;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = 0;
        const std::string line = headerLine(text, at, next);
        if (line.empty() || !isLetter(line.front())) break;
        at = next;
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) break;
        std::string key = line.substr(0, blank);
        for (char& c : key) c = lowered(c);
        applyKey(h, key, trimmed(std::string_view(line).substr(blank + 1)));
    }
    h.valuesAt = at;
    return h;
}

// The value's characters from `at`: blanks, line feeds and carriage returns before it are
// skipped, it ends at a blank or line feed; a carriage return inside it is dropped.
std::string_view nextToken(std::string_view text, std::size_t& at, std::string& spare) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
    const std::size_t from = at;
    bool carriage = false;
    while (at < text.size() && text[at] != ' ' && text[at] != '\n') carriage |= text[at++] == '\r';
    std::string_view token = text.substr(from, at - from);
    if (!carriage) return token;
    spare.clear();
    for (const char c : token)
        if (c != '\r') spare += c;
    return spare;
}

}  // namespace

bool TArcGrid::readValues(const std::string& text, std::size_t at, double nodata) {
    const std::string_view all(text);
    std::string spare;
    for (std::int64_t row = std::int64_t(frows) - 1; row >= 0; --row) {
        if (aborted) break;
        rowDone(100.0 * double(std::int64_t(frows) - row) / frows);
        for (std::uint32_t col = 0; col < fcols; ++col) {
            const std::string_view token = nextToken(all, at, spare);
            const auto where = [&] {
                return "row " + std::to_string(frows - row) + ", column " + std::to_string(col + 1);
            };
            if (token.empty()) {
                setErr("The grid ends before its value at " + where());
                return false;
            }
            const auto value = numberIn(token);
            if (!value) {
                setErr("The value at " + where() + " is not a number: " + std::string(token.substr(0, kShownText)));
                return false;
            }
            setItem(col, row, *value == nodata ? nullvalue : *value);
        }
    }
    return true;
}

bool TArcGrid::setFilename(const std::string& name) {
    fname = name;
    fvalid = false;
    clearCells();
    std::string text;
    if (!loadFile(name, text)) return false;
    const TarcHeader h = readHeader(text);
    if (!h.error.empty()) {
        setErr(h.error);
        return false;
    }
    if (!h.sized()) {
        setErr("The header states no positive ncols, nrows and cellsize");
        return false;
    }
    // Each value takes a character and a separator, but the last.
    const std::uint64_t room = (text.size() - h.valuesAt + 1) / 2;
    const std::uint64_t stated = std::uint64_t(h.cols) * std::uint64_t(h.rows);
    if (h.cols > UINT32_MAX || h.rows > UINT32_MAX || stated > room) {
        setErr("The file cannot hold the " + std::to_string(h.cols) + " x " + std::to_string(h.rows) +
               " values its header states");
        return false;
    }
    fstep = h.cell;
    fminx = h.origin(h.x);
    fminy = h.origin(h.y);
    if (!setSize(std::uint32_t(h.cols), std::uint32_t(h.rows))) return false;
    fvalid = readValues(text, h.valuesAt, h.nodata);
    return fvalid;
}

bool TArcGrid::getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2,
                         double& cellsize) {
    std::string head;
    std::uint64_t size = 0;
    if (!loadFile(filename, kHeaderBytes, head, size)) return false;
    const TarcHeader h = readHeader(head);
    if (!h.error.empty()) {
        setErr(h.error);
        return false;
    }
    if (!h.sized()) return false;
    if (h.x.given) x1 = h.origin(h.x);
    if (h.y.given) y1 = h.origin(h.y);
    cellsize = h.cell;
    x2 = x1 + h.cell * double(h.cols - 1);
    y2 = y1 + h.cell * double(h.rows - 1);
    return true;
}
