// Tado: display texts of values, stored values of texts, column queries; TadoMan.
#include <cmath>
#include <cstdio>
#include <set>

#include "database/i_ado.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "platform/protected_store.h"

namespace {

// Two readings are tried, so a number with a decimal point is still accepted where the first
// reading refuses it. Use value only when the result is true.
bool readNumber(const std::string& text, double& value) {
    return os->StrToDouble(text, value) || Tos::StrToDoubleUK(text, value);
}

// A driver's date, time or timestamp text as "YYYY-MM-DD HH:MM:SS".
std::string timestampText(const std::string& text) {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    // A date alone is enough, the time then staying at zero: "2024-3-5" gives "2024-03-05
    // 00:00:00". Fractions of a second are dropped, because the last %d stops at the point. A text
    // that fits neither pattern is returned unchanged.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 3 &&
        std::sscanf(text.c_str(), "%d:%d:%d", &hour, &minute, &second) < 2)
        return text;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return out;
}

}  // namespace

// Turns a database value into the program's display text by type code; storedValue goes the other
// way. Null shows as "0" for numbers, "no" for type 5 and an empty text otherwise, so the display
// text alone does not tell a Null from such a value.
std::string Tado::strRep(int fttype, const TadoValue& value) const {
    double number = 0;
    switch (fttype) {
        case 2:
        case 3:
        case 4:
            // A value that does not read as a number is shown trimmed rather than hidden behind a
            // zero.
            if (!value || !readNumber(*value, number)) return value ? std::string(trimmedView(*value)) : "0";
            // Rounds to the nearest whole number, halves to the even one in the default rounding
            // mode: "2.6" gives "3", "2.5" gives "2".
            return std::to_string(static_cast<long long>(std::nearbyint(number)));
        // Access keeps True as -1, hence the extra comparison.
        case 5: return value && (Tos::StrAsBool(*value) || *value == "-1") ? "yes" : "no";
        case 6:
            if (!value || !readNumber(*value, number)) return value ? std::string(trimmedView(*value)) : "0";
            return os->DoubleToString(number, 10);
        case 9:
        case 10:
        case 11: return value ? timestampText(*value) : std::string();
        case 15: return {};
        default: return value ? std::string(trimmedView(*value)) : std::string();
    }
}

// Prepares an entered text for binding as a parameter. For number types a text that cannot be read
// becomes 0, so checks on the input belong before this call.
std::string Tado::storedValue(int fttype, const std::string& text) const {
    double number = 0;
    switch (fttype) {
        case 2:
        case 3:
        case 4: return std::to_string(static_cast<long long>(readNumber(text, number) ? std::nearbyint(number) : 0));
        case 5: return Tos::StrAsBool(text) ? "1" : "0";
        // Written with a decimal point and up to 15 digits, so the stored text does not depend on
        // the local number format.
        case 6: return Tos::DoubleToStringUK(readNumber(text, number) ? number : 0, 15);
        case 9:
        case 10:
        // A plain number is taken as a date number and converted to a timestamp; other text is
        // passed on as the caller wrote it.
        case 11: return readNumber(text, number) ? TdateMan::SQLtimestampDT(number) : text;
        default: return text;
    }
}

std::string Tado::getAsString(int col, int row) const { return strRep(getType(col), getItem(col, row)); }

// The value handed on is always a text, so this method cannot set a Null; setItem with an empty
// TadoValue does that.
bool Tado::setAsString(int col, int row, const std::string& value) {
    const int type = getType(col);
    if (type == 15) return false;
    return setItem(col, row, storedValue(type, value));
}

// fields is 1 or 2 and must not exceed the columns that sql returns. With 2, each row becomes one
// "key=value" line. On failure the list stays empty and the error is reported.
void Tado::columnQuery(const std::string& sql, int fields, TStringList& lines) {
    lines.clear();
    if (!fpresent) return;
    if (workbook()) {
        unavailable("SQL on a workbook");
        return;
    }
    // A result of its own: the current rows, and the current row, stay as they are.
    TodbcRows values;
    const bool done = connect.query(sql, values);
    // A query can reveal that the connection is gone, so the flag is refreshed before the result
    // is judged.
    fconnected = connect.connected();
    if (!done) {
        reportWarning("d " + sql + "\r" + connect.error());
        return;
    }
    for (int row = 0; row < values.rowCount(); ++row) {
        // The type comes from the result's own column, not from fieldNames, since the query need
        // not follow the selected table's columns.
        std::string line = strRep(odbc::fieldType(values.columns[0]), values.cell(0, row));
        if (fields == 2) line += "=" + strRep(odbc::fieldType(values.columns[1]), values.cell(1, row));
        lines.add(line);
    }
}

std::string Tado::getColumnValues(int col) {
    TStringList lines;
    getcolumnValues(col, lines);
    std::string all;
    // Each value is followed by a carriage return, the last one too: a and b give "a\rb\r".
    for (int i = 0; i < lines.count(); ++i) all += lines[i] + "\r";
    return all;
}

// Reads the whole table, not the current rows: the filter is not applied and the order is the
// server's.
void Tado::getcolumnValues(int col, TStringList& list) {
    list.clear();
    if (!fpresent || col < 0 || col >= fieldNames.count()) return;
    columnQuery("SELECT " + quoteName(fieldNames[col]) + " FROM " + quoteName(ftable), 1, list);
}

void Tado::getKeyValues(int col1, int col2, TStringList& list) {
    list.clear();
    if (!fpresent || col1 < 0 || col2 < 0 || col1 >= fieldNames.count() || col2 >= fieldNames.count()) return;
    columnQuery("SELECT " + quoteName(fieldNames[col1]) + "," + quoteName(fieldNames[col2]) + " FROM " + quoteName(ftable),
                2, list);
}

void Tado::getUniqueColumnValues(const std::string& colName, const std::string& wherestr, TStringList& list) {
    list.clear();
    if (!fpresent || ftable.empty()) return;
    std::string sql = "SELECT DISTINCT " + quoteName(colName) + " FROM " + quoteName(ftable);
    if (!wherestr.empty()) sql += " WHERE " + convertQuotes(wherestr, true);
    TStringList lines;
    columnQuery(sql, 1, lines);
    std::set<std::string> unique;
    // DISTINCT compares stored values, but different ones can look alike once displayed: Null and
    // 0 in an integer column both give "0". The set removes these repeats and sorts by bytes, so
    // "10" comes before "9".
    for (int i = 0; i < lines.count(); ++i) unique.insert(lines[i]);
    for (const std::string& line : unique) list.add(line);
}

// Works on the whole table, without the filter. The result is 0 as well when the query fails or
// the value does not read as a number, so 0 does not prove that such a value exists.
double Tado::aggregate(const std::string& function, int col) {
    if (!fpresent || col < 0 || col >= fieldNames.count()) return 0;
    TodbcRows result;
    if (!connect.query("SELECT " + function + "(" + quoteName(fieldNames[col]) + ") FROM " + quoteName(ftable), result) ||
        result.rowCount() < 1) {
        setErr(connect.error());
        return 0;
    }
    double value = 0;
    return readNumber(strRep(getType(col), result.cell(0, 0)), value) ? value : 0;
}

double Tado::getmin(int col) { return aggregate("MIN", col); }

double Tado::getmax(int col) { return aggregate("MAX", col); }

namespace {

constexpr const char* adoSection = "ado";

std::string storeKey(const std::string& name) { return "ado " + name; }

}  // namespace

int TadoMan::getcount() const {
    TStringList lines;
    settings()->ReadSection(adoSection, lines);
    return lines.count();
}

// Without a password in the protected store the saved text is returned as it stands. Otherwise
// each password part gets the stored password in place of its "***", so the result holds the real
// password.
std::string TadoMan::getCon(const std::string& name) const {
    if (!settings()->valueExists(adoSection, name)) return {};
    const std::string stored = settings()->readString(adoSection, name, "");
    std::string password;
    if (!plat::ProtectedStore(os->appDataDir()).read(storeKey(name), password) || password.empty()) return stored;
    std::vector<TodbcPart> parts = odbc::parseConnection(stored);
    for (auto& part : parts)
        if (odbc::isPasswordKey(part.first)) part.second = password;
    return odbc::buildConnection(parts);
}

void TadoMan::setCon(const std::string& name, const std::string& value) {
    std::vector<TodbcPart> parts = odbc::parseConnection(value);
    std::string password;
    // When the text has several password parts, the last one is kept, and getCon later puts it
    // into all of them.
    for (const auto& part : parts)
        if (odbc::isPasswordKey(part.first)) password = part.second;
    const plat::ProtectedStore store(os->appDataDir());
    if (password.empty()) {
        // An older password under this name has to go, or getCon would fill it into the new text's
        // empty password part.
        store.erase(storeKey(name));
        settings()->writestring(adoSection, name, value);
        return;
    }
    // A password the store did not take is saved neither in the clear nor as stored.
    const bool stored = store.write(storeKey(name), password);
    if (!stored) {
        store.erase(storeKey(name));
        reportError("Password not stored: " + name);
    }
    // The part itself stays in the text, because getCon only fills parts that exist and adds none.
    for (auto& part : parts)
        if (odbc::isPasswordKey(part.first)) part.second = stored ? "***" : "";
    settings()->writestring(adoSection, name, odbc::buildConnection(parts));
}

void TadoMan::remove(const std::string& name) {
    if (!settings()->valueExists(adoSection, name)) return;
    settings()->EraseValue(adoSection, name);
    plat::ProtectedStore(os->appDataDir()).erase(storeKey(name));
}

void TadoMan::setname(const std::string& oldname, const std::string& name) {
    // Must be read first: remove() erases both the text and the stored password. setCon then
    // stores the password under the new name and replaces an entry already there.
    const std::string text = getCon(oldname);
    remove(oldname);
    setCon(name, text);
}
