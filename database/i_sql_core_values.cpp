// TsqlCore: values converted between the back ends and the display, and made into SQL
// literals for the statements the front builds.
//
// A literal is always the back end's own: a text between apostrophes (doubled inside for
// SQLite and ODBC, escaped by the client library for MySQL), a number only as the number
// the value reads as, NULL for an empty number, date or Boolean. A value that cannot be
// written as its column's literal is refused, never spliced.
#include "database/i_sql_core.h"

#include <cmath>

#include "database/i_sql_core_dates.h"
#include "database/i_sqlite_column.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

bool isDateType(int type) { return type >= 9 && type <= 11; }

// The text as a number, in the locale's form or with the point.
bool readNumber(const std::string& text, double& value) {
    return os->StrToDouble(text, value) || Tos::StrToDoubleUK(text, value);
}

// A day number, or a date text, as a day number.
bool readDays(const std::string& text, double& days) { return readNumber(text, days) || readDateText(text, days); }

}  // namespace

std::string importedValue(int type, const TsourceCaps& caps, const std::string& value) {
    if (type != 5 && !isDateType(type)) return value.empty() ? value : std::string(trimmedView(value));
    if (!caps.dayNumbers) return value;
    if (type == 5) return Tos::BoolAsStr(Tos::StrAsBool(value));
    // Day numbers, and the date texts of ODBC drivers, in the date type's text.
    double days = 0;
    return readDays(value, days) ? dayNumberText(days, type) : value;
}

std::string exportedValue(int type, const TsourceCaps& caps, const std::string& value) {
    if (!caps.dayNumbers) return value;
    if (type == 5) return Tos::StrAsBool(value) ? "true" : "false";
    double days = 0;
    if (!isDateType(type) || !readDateText(value, days)) return value;
    // A date is the day written, whatever time follows it; a time keeps its fraction.
    if (type == 9) days = std::floor(days);
    return caps.sheets ? Tos::DoubleToStringUK(days, 10) : os->DoubleToString(days, 10);
}

std::string TsqlCore::CorrectImport(int col, const std::string& value) {
    return importedValue(getFieldType(col), caps(), value);
}

std::string TsqlCore::CorrectExport(int col, const std::string& value) {
    return exportedValue(getFieldType(col), caps(), value);
}

std::string TsqlCore::sqlReadyValue(int col, const std::string& value) {
    const std::string literal = literalOf(col, CorrectExport(col, value));
    if (!literal.empty()) return literal;
    const std::string name = col >= 0 && col < fields().count() ? fields()[col] : std::to_string(col);
    const std::string text = "The value \"" + value + "\" does not suit the column \"" + name + "\"";
    setErr(text);
    reportError(*this, text);
    return {};
}

std::string TsqlCore::literalOf(int col, const std::string& v) const {
    const int type = getFieldType(col);
    const bool sqlite = caps().textDates;
    double number = 0;
    if (type == 5 || isDateType(type)) {
        if (sqlite) return TsqlBase::q(v);
        if (v.empty()) return "NULL";
        if (type == 5) return Tos::StrAsBool(v) ? "1" : "0";
        return readDays(v, number) ? textLiteral(dayNumberText(number, type)) : std::string();
    }
    if (type > 0 && TsqlBase::genericType(type) == 1) return textLiteral(v);
    if (v.empty()) return "NULL";
    return readNumber(v, number) ? exactDoubleText(number) : std::string();
}

std::string TsqlCore::textLiteral(const std::string& text) const {
    return source ? source->textLiteral(text) : TsqlBase::q(text);
}
