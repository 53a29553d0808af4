/*
 * Builds SQL column definitions from type codes and defaults, and cuts a table's creation text
 * back into definitions. Going out, columnTypeText picks the default's form through defaultOf and
 * columnDefinition puts the quoted name in front. Coming in, splitCreation finds the opening
 * bracket and scanBody cuts the body into pieces, which parseDefinition splits into name and rest.
 * The scanners pastQuoted and pastComment answer the position just past a token, or npos for one
 * left open, and their callers then refuse the text.
 */
#include "database/i_sqlite_definitions.h"

#include <cctype>
#include <cstddef>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_text.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// A whole literal: between apostrophes, each apostrophe inside doubled.
bool isLiteral(const std::string& s) {
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] != '\'') continue;
        // An apostrophe inside must be followed by its double, and that double must not be the
        // closing one: 'it''s' passes, while 'a'' fails because the pair would use up the last
        // apostrophe.
        if (i + 2 >= s.size() || s[i + 1] != '\'') return false;
        ++i;
    }
    return true;
}

// A text default: written as a literal unless it is one.
std::string textDefault(const std::string& d) { return d.empty() || isLiteral(d) ? d : TsqlBase::q(d); }
// A default written bare: a number, or "null"; anything else as a literal.
std::string bareDefault(const std::string& d) {
    // A text such as 1,5 is no number and goes through q: written bare, its comma would end the
    // column definition.
    return d.empty() || d == "null" || isSqlNumber(d) ? d : TsqlBase::q(d);
}

std::string defaultOf(int ftType, const std::string& d) {
    switch (ftType) {
        case 1:
            // An empty default stays empty here, so the column gets no DEFAULT clause; the word
            // empty is how a caller asks for the empty text.
            return d == "empty" ? "''" : textDefault(d);
        case 2: case 3: case 4: case 6: case 26: case 28: case 52:
            return d.empty() ? "0" : bareDefault(d);
        case 5:
            return textDefault(d.empty() ? "'no'" : d);
        case 25:
            return bareDefault(d);
        case 16:
        case 51:
            if (d.empty()) return ftType == 51 ? "'black:40'" : "";
            return TsqlBase::q(d);
        default:
            // The call goes one level deep at most, since code 1 has a case of its own.
            if (TsqlBase::genericType(ftType) == 1) return defaultOf(1, d);
            return bareDefault(d);
    }
}

bool opensQuote(char c) { return c == '\'' || c == '"' || c == '`' || c == '['; }

char closerOf(char c) { return c == '[' ? ']' : c; }

// The position just past the quoted token that starts at i (a doubled closer stays inside,
// except in brackets); npos when the token is left open.
std::size_t pastQuoted(const std::string& text, std::size_t i) {
    const char open = text[i], close = closerOf(open);
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] != close) continue;
        // For 'a''b' the apostrophe at 2 has a twin at 3, so both are skipped and the one at 5
        // ends the token: the answer is 6.
        if (open != '[' && j + 1 < text.size() && text[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return std::string::npos;
}

// The position just past a comment that starts at i ("--" to the end of its line, or
// "/* */"); i when none starts there, npos when one is left open.
std::size_t pastComment(const std::string& text, std::size_t i) {
    if (text.compare(i, 2, "--") == 0) {
        const std::size_t line = text.find('\n', i);
        return line == std::string::npos ? text.size() : line + 1;
    }
    if (text.compare(i, 2, "/*") == 0) {
        const std::size_t close = text.find("*/", i + 2);
        return close == std::string::npos ? std::string::npos : close + 2;
    }
    return i;
}

// The position of the first "(" outside quotes and comments; npos when none.
std::size_t openingBracket(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '(') return i;
        const std::size_t past = opensQuote(text[i]) ? pastQuoted(text, i) : pastComment(text, i);
        if (past == std::string::npos) return std::string::npos;
        // When no comment starts here pastComment answers i itself, so one character is stepped
        // over by hand; otherwise the loop would never end.
        i = past == i ? i + 1 : past;
    }
    return std::string::npos;
}

// The pieces from position from up to the ")" that closes the bracket before it, cut at
// the commas outside quotes, brackets and comments; false when that ")" never comes.
bool scanBody(const std::string& text, std::size_t from, std::vector<std::string>& pieces) {
    std::string piece;
    int depth = 0;
    for (std::size_t i = from; i < text.size();) {
        const char c = text[i];
        if (opensQuote(c)) {
            const std::size_t past = pastQuoted(text, i);
            if (past == std::string::npos) return false;
            piece.append(text, i, past - i);
            i = past;
            continue;
        }
        const std::size_t comment = pastComment(text, i);
        if (comment == std::string::npos) return false;
        if (comment != i) {
            // The blank keeps the words on both sides of a comment apart.
            piece += ' ';
            i = comment;
            continue;
        }
        // Only at depth 0 does a comma cut or a bracket end the body: a DECIMAL(10,2), b TEXT)
        // gives a DECIMAL(10,2) and b TEXT. An empty body still gives one empty piece.
        if ((c == ')' || c == ',') && depth == 0) {
            pieces.push_back(trimmed(piece));
            if (c == ')') return true;
            piece.clear();
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            piece += isBlank(c) ? ' ' : c;
        }
        ++i;
    }
    return false;
}

// The text of a quoted token without its quotes, each doubled closer made one.
std::string unquoted(const std::string& token) {
    const char close = closerOf(token.front());
    std::string inner = token.substr(1, token.size() - 2);
    return close == ']' ? inner : replaceAll(inner, std::string(2, close), std::string(1, close));
}

}  // namespace

bool isSqlNumber(std::string_view s) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: .5 and 5. pass, while a lone sign or point
    // has none and fails.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

std::string columnTypeText(int ftType, const std::string& defaultValue) {
    const std::string d = defaultOf(ftType, defaultValue);
    const std::string type = TsqlBase::TypeName(ftType);
    // On a number, null arrives here bare and drops the clause; on a text it arrives as a quoted
    // literal and is kept as a default.
    return d.empty() || d == "null" ? type : type + " DEFAULT " + d;
}

std::string columnDefinition(const std::string& name, const std::string& typeText) {
    return TsqlBase::q(name) + " " + typeText;
}

bool splitCreation(const std::string& creation, std::vector<std::string>& definitions) {
    const std::size_t open = openingBracket(creation);
    std::vector<std::string> pieces;
    // The pieces are collected apart, so a refused text leaves the caller's definitions untouched.
    if (open == std::string::npos || !scanBody(creation, open + 1, pieces)) return false;
    definitions = std::move(pieces);
    return true;
}

std::string creationTail(const std::string& creation) {
    const std::size_t open = openingBracket(creation);
    return open == std::string::npos ? std::string() : creation.substr(open);
}

bool parseDefinition(const std::string& definition, TcolumnDefinition& parsed) {
    const std::string text = trimmed(definition);
    if (text.empty()) return false;
    std::size_t after = 0;
    if (opensQuote(text.front())) {
        after = pastQuoted(text, 0);
        if (after == std::string::npos) return false;
        parsed.name = unquoted(text.substr(0, after));
    } else {
        while (after < text.size() && !isBlank(text[after])) ++after;
        parsed.name = text.substr(0, after);
    }
    parsed.rest = trimmed(text.substr(after));
    // An empty quoted name is refused here, after parsed has been written, so its contents count
    // only when the answer is true.
    return !parsed.name.empty();
}

std::string normalDefinition(const TcolumnDefinition& parsed) {
    return parsed.rest.empty() ? TsqlBase::q(parsed.name) : columnDefinition(parsed.name, parsed.rest);
}

bool isTableConstraint(const std::string& definition) {
    const std::string text = trimmed(definition);
    TcolumnDefinition parsed;
    // A quoted first word is a name, so a column called 'check' is not taken for a constraint.
    if (text.empty() || opensQuote(text.front()) || !parseDefinition(text, parsed)) return false;
    // UNIQUE(a, b) has no blank before its bracket, so the name parsed is UNIQUE(a, and must be
    // cut at the bracket.
    const std::string word = upperAscii(parsed.name.substr(0, parsed.name.find('(')));
    return word == "CONSTRAINT" || word == "PRIMARY" || word == "UNIQUE" || word == "CHECK" || word == "FOREIGN";
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

std::string quotedNames(const TStringList& names, const std::string& separator) {
    std::vector<std::string> quoted;
    for (int i = 0; i < names.count(); ++i) quoted.push_back(TsqlBase::quoteName(names[i]));
    return joined(quoted, separator);
}

std::string rowidIs(int id) { return "ROWID = " + std::to_string(id); }
