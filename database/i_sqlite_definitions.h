#pragma once
// Column definitions: how the program writes them, and how a table's creation text is cut
// back into them. A definition is the column name between apostrophes, a blank, the
// declared type name and, when there is a default, " DEFAULT " and the default:
//   'area' DOUBLE DEFAULT 0
// Creation texts are cut at commas outside quotes ('', "", ``, []), parentheses and
// comments, so a type with two numbers or a default holding a comma stays whole; a text
// with a quote, bracket or comment left open is refused.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_types.h"

// An SQL number: an optional sign, digits with an optional point, an optional exponent.
bool isSqlNumber(std::string_view s);

// The declared type name of a code with its default, by the rules of the code's kind:
// texts are written as literals ("empty" is the empty text), numbers bare (an empty one is
// 0, except for AREADOUBLE), "null" on a number means no default. A default that would not
// be a literal or a number of its kind is written as a literal.
std::string columnTypeText(int ftType, const std::string& defaultValue);
// The definition of a column of that type text.
std::string columnDefinition(const std::string& name, const std::string& typeText);

// The definitions between the first "(" of a creation text and its matching ")", each
// trimmed, line breaks and comments as blanks; false when there is no "(" or something is
// left open.
bool splitCreation(const std::string& creation, std::vector<std::string>& definitions);
// The creation text from its first "(" (outside quotes) to its end; empty when there is none.
std::string creationTail(const std::string& creation);

struct TcolumnDefinition {
    std::string name;  // unquoted
    std::string rest;  // the type and constraints, trimmed; empty for a column without a type
};
// The parts of one definition; false when it names nothing.
bool parseDefinition(const std::string& definition, TcolumnDefinition& parsed);
// The definition with its name between apostrophes: 'name' TYPE ...
std::string normalDefinition(const TcolumnDefinition& parsed);
// A table constraint (CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY) rather than a column.
bool isTableConstraint(const std::string& definition);

// Texts joined by the separator.
std::string joined(const std::vector<std::string>& items, const std::string& separator);
// Column names, each between backticks, joined by the separator.
std::string quotedNames(const TStringList& names, const std::string& separator);
// The condition that picks the row of that ROWID.
std::string rowidIs(int id);
