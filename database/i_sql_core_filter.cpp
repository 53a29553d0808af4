// TsqlCore: the filter, kept whole and cut into its conditions at each " AND ", and made
// from conditions given as data.
#include "database/i_sql_core.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_report.h"

namespace {

// The blanks belong to the separator, so a name such as BRAND is not cut; the match is
// case-sensitive.
constexpr std::string_view kAnd = " AND ";
// The operator goes into the SQL text unquoted, so only these exact spellings are let through;
// "like" in small letters is refused.
constexpr std::array<std::string_view, 7> kOperators = {"=", "<>", ">", ">=", "<", "<=", "LIKE"};

}  // namespace

// The parts of whereList joined again give the whole text.
std::string TsqlCore::getFilter() const { return filter; }

// Clears the front's own copy only: the source is not told and no refresh follows, unlike
// setFilter with an empty text.
void TsqlCore::dropFilter() {
    filter.clear();
    whereList.clear();
}

void TsqlCore::setFilter(const std::string& value) {
    filter = value;
    if (source) source->setFilter(value);
    whereList.clear();
    // An empty filter skips the loop and leaves whereList empty, not holding one empty part. For
    // "a=1 AND b=2" the first cut is at 3, the next part starts at 3 + 5 = 8, and the parts are
    // "a=1" and "b=2".
    for (std::size_t from = 0; !value.empty();) {
        const std::size_t at = value.find(kAnd, from);
        whereList.add(value.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + kAnd.size();
    }
    refresh();
}

bool TsqlCore::setFilter(const std::vector<TsqlCondition>& conditions) {
    std::string where;
    for (const TsqlCondition& c : conditions) {
        const int col = fields().indexOf(c.column);
        std::string fault;
        if (col < 0) fault = "The column \"" + c.column + "\" is not in the table";
        else if (std::find(kOperators.begin(), kOperators.end(), c.op) == kOperators.end())
            fault = "\"" + c.op + "\" is not a filter operator";
        if (!fault.empty()) {
            // Leaves before anything is set, so one bad condition keeps the whole earlier filter
            // in force.
            setErr(fault);
            reportError(*this, fault);
            return false;
        }
        // A LIKE pattern is text whatever the column's type, so it goes round the conversion,
        // where a pattern such as "12%" would not read as a number.
        const std::string literal = c.op == "LIKE" ? textLiteral(c.value) : sqlReadyValue(col, c.value);
        if (literal.empty()) return false;
        if (!where.empty()) where += kAnd;
        where += quotedName(fields()[col]) + " " + c.op + " " + literal;
        // A LIKE pattern escapes its "%", "_" and "!" by "!".
        if (c.op == "LIKE" && !c.value.empty()) where += " ESCAPE " + textLiteral("!");
    }
    // Calls the text version, which tells the source and refreshes. With no conditions the text is
    // empty and the filter is lifted.
    setFilter(where);
    return true;
}

TgobArray* TsqlCore::layer() const { return source ? source->layer() : nullptr; }

Tgob* TsqlCore::rowObject(int row) const { return source ? source->object(row) : nullptr; }

int TsqlCore::objectIndex(int row) const { return source ? source->objectIndex(row) : -1; }

void TsqlCore::setObjectFilter(const TStringList& lines) {
    if (!source) return;
    source->setObjectFilter(lines);
    refresh();
}

void TsqlCore::sortObjects(int col, bool ascending) {
    if (!source) return;
    source->sortObjects(col, ascending);
    refresh();
}
