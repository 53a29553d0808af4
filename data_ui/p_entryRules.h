#pragma once
// The record form's rules without its controls: which editor a column gets, how a stored
// value is shown in it, a field's heights, and which parts of the form show for a record
// count, an index and the tabs. The form (p_entry in the drawing tier) follows them.
#include <string>

class Tcolumn;

enum class TentryEditor { none, pickList, memo, edit, check, date, file };

// The editor of a column: a non-empty pick list of a text, integer or decimal column a
// drop-down list; multi-line text a memo (with an edit while closed); yes/no a check box;
// date-time a date box; a file path a file box; anything else an edit. None without a column.
TentryEditor editorFor(const Tcolumn* column);

// The text an edit shows for a stored value: a decimal with the column's decimal places in
// the user's notation; others as they stand (a memo shows "|" as line breaks itself).
std::string entryText(const Tcolumn& column, const std::string& value);

// Design pixels of a field: closed 30, an open multi-line field 80, no column 15.
constexpr int kFieldHeight = 30, kFieldOpenHeight = 80, kFieldEmptyHeight = 15;

// The shown index for a request: at most records - 1, so -1 without records.
int entryIndex(int requested, int records);

// What the form shows for its record count and tabs.
struct TentryFacts {
    int records = 0;
    int index = -1;
    bool showtabs = true;
    int tabCount = 2;  // the record and table tabs, and a derived form's page tabs
    bool withDelete = false;
    bool withCustomButton = false;
};
struct TentryParts {
    bool tableTabEnabled, stripVisible, navigationVisible;
    bool firstEnabled, previousEnabled, nextEnabled, lastEnabled;
    bool counterShown, fieldsVisible, notFoundShown;
    int fieldsTop;  // design pixels below the top of the form
};
TentryParts entryParts(const TentryFacts& f);
// "  record n of m" (the words through the interface texts of group "data").
std::string recordCounter(int index, int records);
