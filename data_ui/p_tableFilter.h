#pragma once
// The table view's filter from its columns' condition lines. A condition line is an
// operator ("=", "<>", ">", ">=", "<", "<=", "LIKE"), a blank and a value: a text value in
// single quotes with inner quotes doubled (a LIKE pattern with its "%" inside), a number
// bare.
//
// The filter reaches a table front only as conditions (column, operator, value as data:
// TsqlCondition, which the front quotes through its back end). The WHERE text built here is
// for showing: each name in back quotes (inner back quotes doubled) directly followed by
// its condition, all parts joined by " AND ".
#include <string>
#include <vector>

#include "database/i_sql_core.h"
#include "foundation/i_base_types.h"

struct TcolumnConditions {
    std::string name;
    const TStringList* lines = nullptr;  // not owned; none for a column without conditions
};

// The operator and the unquoted value of a condition line; false for a line that is none.
bool conditionOf(const std::string& line, std::string& op, std::string& value);
// The WHERE text shown for the conditions; empty without any.
std::string filterText(const std::vector<TcolumnConditions>& columns);
// One line a condition, name "=" condition, for the object filter of a drawing layer.
void filterLines(const std::vector<TcolumnConditions>& columns, TStringList& out);
// The conditions as data for the table front; false, and out emptied, when a line is none.
bool filterConditions(const std::vector<TcolumnConditions>& columns, std::vector<TsqlCondition>& out);
