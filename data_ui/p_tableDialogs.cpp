/*
 * Holds the rules of the table editing dialogs without their controls: reading pick lists,
 * converting filters, and checking new columns and column values. A filter is kept outside as
 * lines of operator, blank and value; setLines parses them with conditionOf, the dialog edits the
 * conditions in place, and lines() writes them back through lineOf. The two conversions have to
 * mirror each other in quoting and pattern escaping, or a filter would change by being opened and
 * accepted. The column's type code decides how a value is read and written.
 */
#include "data_ui/p_tableDialogs.h"

#include <cmath>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

constexpr char kEscape = '!';

bool isOneOf(int code, std::initializer_list<int> codes) {
    for (const int c : codes)
        if (c == code) return true;
    return false;
}

// The text before the first "." and the rest without its leading dots; false without "..".
bool rangeOf(const std::string& line, int& start, int& end) {
    const std::size_t dots = line.find("..");
    if (dots == std::string::npos) return false;
    const std::size_t first = line.find('.');
    // For "3..8" the first dot is at 1 and the rest starts at 3, which gives start 3 and end 8.
    const std::size_t rest = line.find_first_not_of('.', first);
    start = os->StrToInt(line.substr(0, first));
    end = os->StrToInt(rest == std::string::npos ? std::string() : line.substr(rest));
    return true;
}

// Wildcards and the escape character in the value are marked so that they stand for themselves:
// "5%!" becomes "%5!%!!%". A new special character must be handled by unescaped as well.
std::string escapedPattern(const std::string& value) {
    std::string out = "%";
    for (const char ch : value) {
        if (ch == '%' || ch == '_' || ch == kEscape) out += kEscape;
        out += ch;
    }
    return out + "%";
}

std::string unescaped(const std::string& pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The escape character is dropped and the one after it is copied untested, so "!!" gives
        // "!". A lone one at the end has nothing to escape and is kept.
        if (pattern[i] == kEscape && i + 1 < pattern.size()) ++i;
        out += pattern[i];
    }
    return out;
}

std::string quoted(const std::string& value) {
    std::string out = "'";
    for (const char ch : value) {
        out += ch;
        if (ch == '\'') out += '\'';
    }
    return out + "'";
}

const char* operatorText(int code) {
    switch (code) {
        case opContains: return "LIKE";
        case opNotEqual: return "<>";
        case opGreater: return ">";
        case opGreaterOrEqual: return ">=";
        case opLess: return "<";
        case opLessOrEqual: return "<=";
        default: return "=";
    }
}

int operatorCode(const std::string& op) {
    if (op == "LIKE") return opContains;
    if (op == "<=") return opLessOrEqual;
    if (op == "<") return opLess;
    if (op == ">=") return opGreaterOrEqual;
    if (op == ">") return opGreater;
    if (op == "<>") return opNotEqual;
    return opEquals;
}

}  // namespace

void uniqueColumnValues(TsqlCore& source, const std::string& column, TStringList& out) {
    out.clear();
    // out is already cleared here, so an unknown column gives an empty list and not the old
    // contents.
    const int col = source.fields().indexOf(column);
    if (col < 0) return;
    for (int row = 0; row < source.rows(); ++row) {
        const std::string value = source.getitem(col, row);
        if (out.indexOf(value) < 0) out.add(value);
    }
}

// --- pick list ---

bool TpickListState::setText(const std::string& memoText) {
    TStringList lines;
    lines.setText(memoText);
    working.clear();
    bool ok = true;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        int start = 0, end = 0;
        // Only integer columns (type 3) expand ranges; for another type "1..5" stays one item with
        // that text.
        if (fttype != 3 || !rangeOf(line, start, end)) {
            working.add(line);
            continue;
        }
        if (start >= end) continue;
        // The size is computed in long long because end - start can overflow an int. The loop
        // counter is long long too, so a range that ends at the largest int still stops. A range
        // over the limit is reported and left out, while the other lines are still taken.
        if (static_cast<long long>(end) - start + 1 > kPickListRangeLimit) {
            reportError("The range \"" + line + "\" holds more than " + std::to_string(kPickListRangeLimit) +
                        " values");
            ok = false;
            continue;
        }
        for (long long n = start; n <= end; ++n) working.add(std::to_string(n));
    }
    return ok;
}

std::string TpickListState::loadColumnValues(TsqlCore& source, const std::string& column) {
    uniqueColumnValues(source, column, working);
    return working.text();
}

// --- filter ---

TfilterKind filterKind(int ftType) {
    if (ftType == 5) return TfilterKind::yesNo;
    if (ftType >= 9 && ftType <= 11) return TfilterKind::date;
    if (isOneOf(ftType, {2, 3, 4, 7, 52, 6, 26, 27, 28})) return TfilterKind::number;
    if (isOneOf(ftType, {15, 17, 29, 54, 61, 67})) return TfilterKind::blob;
    // A type code not listed above is treated as text, such as 1 (string) and 69 (filename).
    return TfilterKind::text;
}

std::vector<TfilterOperator> filterOperators(int ftType) {
    std::vector<TfilterOperator> list = {{"equals", opEquals}, {"not equal to", opNotEqual}};
    if (ftType == 1) list.push_back({"contains", opContains});
    list.insert(list.end(), {{"greater than", opGreater},
                             {"greater than or equal to", opGreaterOrEqual},
                             {"less than", opLess},
                             {"less than or equal to", opLessOrEqual}});
    return list;
}

std::string containsValue(const std::string& pattern) {
    if (pattern.empty() || pattern.front() != '%') return pattern;
    // Drops the first and last "%" and then removes the escapes, so "%5!%%" gives "5%". A lone "%"
    // gives an empty value.
    return unescaped(pattern.substr(1, pattern.size() >= 2 ? pattern.size() - 2 : 0));
}

TfilterCondition TfilterState::conditionOf(const std::string& line, int ftType) {
    TfilterCondition c;
    const std::size_t blank = line.find(' ');
    // Without a blank the whole line is taken as the operator and the value is empty. An unknown
    // operator becomes "equals".
    c.opcode = operatorCode(line.substr(0, blank));
    c.value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const TfilterKind kind = filterKind(ftType);
    if ((kind == TfilterKind::text || kind == TfilterKind::yesNo || kind == TfilterKind::date) &&
        c.value.size() > 1 && c.value.front() == '\'') {
        std::string inner;
        // Runs between the outer quotes and reduces each doubled quote to one: 'O''Brien' becomes
        // O'Brien. Quotes have to go before the pattern is unescaped, the reverse of the order in
        // lineOf.
        for (std::size_t i = 1; i + 1 < c.value.size(); ++i) {
            inner += c.value[i];
            if (c.value[i] == '\'' && c.value[i + 1] == '\'') ++i;
        }
        c.value = inner;
        if (c.opcode == opContains) c.value = containsValue(c.value);
    }
    if (kind == TfilterKind::yesNo) {
        // lineOf writes "no" as "<> 'yes'", so that form is read back as "no". The operator is
        // then set to equals, since the value alone now carries the choice.
        c.value = c.opcode == opNotEqual && c.value == "yes" ? "no" : "yes";
        c.opcode = opEquals;
    }
    return c;
}

std::string TfilterState::lineOf(const TfilterCondition& c, int ftType) {
    const std::string op = operatorText(c.opcode);
    switch (filterKind(ftType)) {
        case TfilterKind::yesNo: return c.value != "no" ? "= 'yes'" : "<> 'yes'";
        case TfilterKind::number: {
            // The typed text passes through a double and is written unquoted, so it never enters
            // the line as it was typed. An infinite or undefined number becomes 0.
            const double d = os->StrToDouble(c.value);
            return op + " " + Tos::DoubleToStringUK(std::isfinite(d) ? d : 0, 10);
        }
        case TfilterKind::blob: return op + " ";
        default: return op + " " + quoted(c.opcode == opContains ? escapedPattern(c.value) : c.value);
    }
}

void TfilterState::setLines(const TStringList& lines) {
    items.clear();
    for (int i = 0; i < lines.count(); ++i) items.push_back(conditionOf(lines[i], fttype));
}

TStringList TfilterState::lines() const {
    TStringList out;
    for (const TfilterCondition& c : items) out.add(lineOf(c, fttype));
    return out;
}

TfilterCondition& TfilterState::add() {
    TfilterCondition c;
    const TfilterKind kind = filterKind(fttype);
    if (kind == TfilterKind::yesNo) c.value = "no";
    if (kind == TfilterKind::number) c.value = "0";
    // This can move the vector's elements, so references to earlier conditions must not be used
    // afterwards; the dialog rebuilds its panels for that reason.
    items.push_back(c);
    return items.back();
}

void TfilterState::remove(int index) {
    if (index >= 0 && index < static_cast<int>(items.size())) items.erase(items.begin() + index);
}

// --- new column ---

std::vector<TtypeChoice> TnewColState::types() const {
    // The string type must stay first, because the dialog opens on the first entry.
    std::vector<TtypeChoice> list = {{"string", 1}, {"decimal number", 6}, {"integer", 3}};
    if (fileType != 27) list.insert(list.end(), {{"boolean (yes/no)", 5}, {"date and time", 11}});
    if (fileType == 1) list.push_back({"filename", 69});
    return list;
}

bool TnewColState::okEnabled() const { return !newname.empty() && newname != "?" && fields.indexOf(newname) < 0; }

// --- set values ---

const std::vector<const char*>& TcolValueState::valueTypes() {
    // The position in this list is the value type textOf expects, so both must be changed
    // together: "serial number" is 1 and gives "[#]".
    static const std::vector<const char*> list = {"specify value", "serial number", "area in m2", "area in hectares",
                                                  "length in metres"};
    return list;
}

std::string TcolValueState::textOf(int valueType) {
    switch (valueType) {
        case 1: return "[#]";
        case 2: return "[#area]";
        case 3: return "[#hectares]";
        case 4: return "[#length]";
        default: return {};
    }
}

std::string TcolValueState::valueOf(const std::string& text) const {
    // Text with a "[" is left alone for types 3 and 4, because converting a placeholder such as
    // "[#area]" to an integer would lose it.
    if ((fttype == 3 || fttype == 4) && text.find('[') == std::string::npos)
        return std::to_string(os->StrToInt(text));
    if (fttype == 5) return Tos::BoolAsStr(Tos::StrAsBool(text));
    return text;
}
