/*
 * The three builders at the end walk the columns through one helper, so text, lines and conditions
 * come out in the same order: column by column, then line by line. Only filterConditions parses,
 * with conditionOf trimming the line, matching an operator and unquoting the value. The two text
 * forms copy each line unchecked, so a malformed line still shows there while filterConditions
 * refuses the whole set.
 */
#include "data_ui/p_tableFilter.h"

#include <array>
#include <string_view>

namespace {

// Two-character operators before their one-character starts.
constexpr std::array<std::string_view, 7> kOperators = {"<>", ">=", "<=", "=", ">", "<", "LIKE"};
constexpr std::string_view kAnd = " AND ";

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string backQuoted(const std::string& name) {
    std::string out = "`";
    for (const char ch : name) {
        out += ch;
        if (ch == '`') out += '`';
    }
    return out + "`";
}

// A value in single quotes unquoted, its doubled quotes made single; false for a broken one.
bool unquoted(const std::string& text, std::string& value) {
    value.clear();
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\'') {
            // An inner quote must have its twin before the closing quote: 'it''s' gives it's,
            // while 'a'' fails because the second quote is the closing one. On false, value may
            // hold the part read so far.
            if (i + 2 >= text.size() || text[i + 1] != '\'') return false;
            ++i;
        }
        value += text[i];
    }
    return true;
}

template <class F>
void eachLine(const std::vector<TcolumnConditions>& columns, F f) {
    for (const TcolumnConditions& c : columns)
        for (int i = 0; c.lines && i < c.lines->count(); ++i) f(c.name, (*c.lines)[i]);
}

}  // namespace

bool conditionOf(const std::string& line, std::string& op, std::string& value) {
    const std::string text = trimmed(line);
    // The first prefix match decides, case-sensitively, and the blank after the operator is
    // optional: ">=2" gives ">=" and "2".
    for (const std::string_view o : kOperators) {
        if (text.compare(0, o.size(), o) != 0) continue;
        op = o;
        const std::string rest = trimmed(text.substr(o.size()));
        if (rest.empty()) return false;
        if (rest.front() == '\'') return unquoted(rest, value);
        // A LIKE pattern has to be quoted; the other operators also take a bare value, kept
        // unchecked.
        if (op == "LIKE") return false;
        value = rest;
        return true;
    }
    return false;
}

std::string filterText(const std::vector<TcolumnConditions>& columns) {
    std::string text;
    eachLine(columns, [&](const std::string& name, const std::string& line) {
        if (!text.empty()) text += kAnd;
        text += backQuoted(name) + line;
    });
    return text;
}

void filterLines(const std::vector<TcolumnConditions>& columns, TStringList& out) {
    out.clear();
    eachLine(columns, [&](const std::string& name, const std::string& line) { out.add(name + "=" + line); });
}

bool filterConditions(const std::vector<TcolumnConditions>& columns, std::vector<TsqlCondition>& out) {
    out.clear();
    bool ok = true;
    eachLine(columns, [&](const std::string& name, const std::string& line) {
        TsqlCondition c{name, {}, {}};
        // After the first bad line the rest are skipped unparsed.
        if (ok && conditionOf(line, c.op, c.value)) out.push_back(std::move(c));
        else ok = false;
    });
    if (!ok) out.clear();
    return ok;
}
