// Values and names in SQL text.
#include "database/i_sqlite_base.h"
#include "foundation/i_base_text.h"

// Turns values and names into SQL text: values go in apostrophes, names in backticks, with the
// quoting character doubled inside. Names of the form schema.'table' are taken apart by
// splitQualified, so that each part is quoted by itself; other names are quoted whole.
std::string TsqlBase::q(const std::string& s) { return "'" + k(s) + "'"; }

std::string TsqlBase::k(const std::string& s) { return replaceAll(s, "'", "''"); }

std::string TsqlBase::dequote(const std::string& s) { return replaceAll(s, "''", "'"); }

std::string TsqlBase::quoteName(const std::string& name) { return "`" + replaceAll(name, "`", "``") + "`"; }

namespace {

bool isIdentifier(const std::string& s) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !letter(s.front())) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// The text of a literal 'text' with its apostrophes doubled; false when s is no such literal.
bool literalText(const std::string& s, std::string& text) {
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
    const std::string inner = s.substr(1, s.size() - 2);
    text = TsqlBase::dequote(inner);
    // Doubling again must give back the same inner text: 'a'b' fails, because its lone apostrophe
    // would come back as two.
    return TsqlBase::k(text) == inner;
}

}  // namespace

bool TsqlBase::splitQualified(const std::string& name, std::string& schema, std::string& table) {
    // The first point divides, so main.'a.b' gives main and a.b. On failure schema is unchanged,
    // but table may have been written.
    const std::size_t point = name.find('.');
    if (point == std::string::npos || !isIdentifier(name.substr(0, point))) return false;
    if (!literalText(name.substr(point + 1), table)) return false;
    schema = name.substr(0, point);
    return true;
}

bool TsqlBase::isQualified(const std::string& name) {
    std::string schema, table;
    return splitQualified(name, schema, table);
}

std::string TsqlBase::quoteLiteralName(const std::string& name) {
    std::string schema, table;
    return splitQualified(name, schema, table) ? schema + "." + q(table) : q(name);
}

// The name a.b has no apostrophes after the point, so it is one plain name and becomes `a.b`,
// while main.'b' becomes `main`.`b`.
std::string TsqlBase::quoteTableName(const std::string& name) {
    std::string schema, table;
    return splitQualified(name, schema, table) ? quoteName(schema) + "." + quoteName(table) : quoteName(name);
}
