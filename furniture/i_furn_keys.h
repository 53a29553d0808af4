#pragma once
// The key lines of furniture items: each item keeps one table of rows, key, value form,
// field and the text at which the line is left out, and that table alone drives both its
// reading and its writing.
//
// Rules every item shares:
// - a line is split at its first "=" (os.GetnextEx), key and value trimmed; keys compare
//   exactly; a later line wins over an earlier one; keys not in the table are skipped;
// - booleans are true only for "yes"; numbers are read and written with a point;
// - a line is written only when its value text differs from its omission text; a row with
//   no omission text is always written;
// - "short" numbers have at most two decimals, trailing zeros dropped; "two-decimal"
//   numbers always carry two decimals.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_types.h"

namespace furnKeys {

template <class T>
struct Row {
    std::string key;
    std::function<std::string(const T&)> write;
    std::function<void(T&, const std::string&)> read;
    // The value text at which the line is left out; empty: always written.
    std::function<std::string()> omitted;
    // Whether the item writes the line at all; empty: it does.
    std::function<bool(const T&)> writtenFor = {};
};

// Omission texts.
inline std::function<std::string()> never() { return {}; }
inline std::function<std::string()> when(std::string text) {
    return [text = std::move(text)] { return text; };
}
// The program font, as os holds it when the line is written.
inline std::function<std::string()> whenProgramFont() {
    return [] { return os ? os->fontname() : std::string(); };
}

inline std::string shortNumber(double d) { return Tos::DoubleToStringUK(d, 2); }
inline std::string twoDecimals(double d) { return Tos::DoubleToStrUK(d, 2); }
// A number beyond the range of doubles reads as 0, as text that is no number does.
inline double number(const std::string& s) {
    const double d = Tos::StrToDoubleUK(s);
    return std::isfinite(d) ? d : 0;
}
inline int integer(const std::string& s) {
    double d = 0;
    return Tos::StrToDoubleUK(s, d) && d > -2147483648.0 && d < 2147483648.0 ? static_cast<int>(d) : 0;
}

template <class T>
Row<T> intRow(std::string key, int T::*field, std::function<std::string()> omitted) {
    return {std::move(key), [field](const T& t) { return std::to_string(t.*field); },
            [field](T& t, const std::string& v) { t.*field = integer(v); }, std::move(omitted)};
}
template <class T>
Row<T> textRow(std::string key, std::string T::*field, std::function<std::string()> omitted) {
    return {std::move(key), [field](const T& t) { return t.*field; },
            [field](T& t, const std::string& v) { t.*field = v; }, std::move(omitted)};
}
template <class T>
Row<T> boolRow(std::string key, bool T::*field, std::function<std::string()> omitted) {
    return {std::move(key), [field](const T& t) { return Tos::BoolAsStr(t.*field); },
            [field](T& t, const std::string& v) { t.*field = v == "yes"; }, std::move(omitted)};
}
template <class T>
Row<T> shortRow(std::string key, double T::*field, std::function<std::string()> omitted) {
    return {std::move(key), [field](const T& t) { return shortNumber(t.*field); },
            [field](T& t, const std::string& v) { t.*field = number(v); }, std::move(omitted)};
}
template <class T>
Row<T> twoDecimalRow(std::string key, double T::*field, std::function<std::string()> omitted) {
    return {std::move(key), [field](const T& t) { return twoDecimals(t.*field); },
            [field](T& t, const std::string& v) { t.*field = number(v); }, std::move(omitted)};
}

// Splits a line into key and value; false for a line without a key.
inline bool splitLine(std::string line, std::string& key, std::string& value) {
    key = Tos::GetnextEx(line, '=');
    value = line;
    return !key.empty();
}

// Reads every line whose key the table knows onto item; other lines go to other, when given.
template <class T>
void load(const std::vector<Row<T>>& rows, T& item, const TStringList& list,
          const std::function<void(const std::string&, const std::string&)>& other = {}) {
    std::string key, value;
    for (int i = 0; i < list.count(); ++i) {
        if (!splitLine(list[i], key, value)) continue;
        bool known = false;
        for (const Row<T>& row : rows)
            if (row.key == key) {
                if (row.read) row.read(item, value);
                known = true;
                break;
            }
        if (!known && other) other(key, value);
    }
}

// Appends the lines of the table in its order, leaving out those at their omission text
// and the rows without a writer or not written for the item.
template <class T>
void save(const std::vector<Row<T>>& rows, const T& item, TStringList& list) {
    for (const Row<T>& row : rows) {
        if (!row.write) continue;  // an older key, read only
        if (row.writtenFor && !row.writtenFor(item)) continue;
        const std::string value = row.write(item);
        if (!row.omitted || value != row.omitted()) list.add(row.key + "=" + value);
    }
}

}  // namespace furnKeys
