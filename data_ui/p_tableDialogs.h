#pragma once
// The state of the four table editing dialogs, without their forms: the pick-list editor's
// working list (TpickListState), the filter editor's conditions to and from condition lines
// (TfilterState), the new-column dialog's types and name check (TnewColState) and the
// set-values dialog's value (TcolValueState). The forms show this state and hand it the
// user's changes; what the controller writes comes only from here.
//
// Condition lines: operator, a blank, value (p_tableFilter). A "contains" value is written
// as a LIKE pattern between "%" signs in which "%", "_" and the escape character "!" itself
// are escaped by "!", so that it matches itself only; the table front names that escape.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TsqlCore;

// A pick-list range gives at most this many values; a larger one is refused and reported.
constexpr int kPickListRangeLimit = 10000;

// Each value of a column of the source once, compared without regard to case, in
// first-seen order; empty when the source has no rows or no such column.
void uniqueColumnValues(TsqlCore& source, const std::string& column, TStringList& out);

class TpickListState {
public:
    explicit TpickListState(int ftType) : fttype(ftType) {}
    // The memo's text becomes the working list: empty lines skipped, in an integer column a
    // line "a..b" the numbers a to b when a < b (nothing otherwise), every other line kept.
    // False, the range left out and reported, when a range holds more than the limit.
    bool setText(const std::string& memoText);
    // The column's values in the source become the memo's text and the working list.
    std::string loadColumnValues(TsqlCore& source, const std::string& column);
    const TStringList& list() const { return working; }
    bool clearEnabled() const { return !working.empty(); }

private:
    int fttype;
    TStringList working;
};

// The operator codes of a condition.
enum TfilterOpCode : int {
    opContains = 1,
    opEquals = 4,
    opNotEqual = 5,
    opGreater = 11,
    opGreaterOrEqual = 12,
    opLess = 13,
    opLessOrEqual = 14
};

// How a condition of a column type is edited and written.
enum class TfilterKind { yesNo, date, text, number, blob };
TfilterKind filterKind(int ftType);

struct TfilterCondition {
    int opcode = opEquals;
    std::string value;  // as the user sees it
    bool operator==(const TfilterCondition&) const = default;
};

struct TfilterOperator {
    const char* caption;  // English term of group "data"
    int code;
};
// The operator list of a column type, in its order ("contains" only for text, type 1).
std::vector<TfilterOperator> filterOperators(int ftType);

// The value a "contains" pattern ("%" escaped value "%") stands for.
std::string containsValue(const std::string& pattern);

class TfilterState {
public:
    explicit TfilterState(int ftType) : fttype(ftType) {}
    // The column's condition lines become one condition each.
    void setLines(const TStringList& lines);
    // The condition lines of the conditions, in their order.
    TStringList lines() const;
    // A new condition: a yes/no one starts "no", a number "0", others empty.
    TfilterCondition& add();
    void remove(int index);
    std::vector<TfilterCondition>& conditions() { return items; }
    // "Add filter" is offered except for a yes/no column that has its condition.
    bool canAdd() const { return !(filterKind(fttype) == TfilterKind::yesNo && !items.empty()); }
    // A click on a yes/no condition: "no" becomes "yes", anything else "no".
    static void toggle(TfilterCondition& c) { c.value = c.value == "no" ? "yes" : "no"; }

    static TfilterCondition conditionOf(const std::string& line, int ftType);
    static std::string lineOf(const TfilterCondition& c, int ftType);

private:
    int fttype;
    std::vector<TfilterCondition> items;
};

struct TtypeChoice {
    const char* caption;  // English term of group "data"
    int code;
};

class TnewColState {
public:
    TnewColState(const TStringList& fieldNames, int fileType) : fields(fieldNames), fileType(fileType) {}
    // The types a new column of the source may have: string, decimal and integer; unless a
    // CSV file also yes/no and date-time; for a drawing also file name.
    std::vector<TtypeChoice> types() const;
    void setName(const std::string& name) { newname = name; }
    // A name not empty, not "?" and no field's name, ignoring case.
    bool okEnabled() const;
    std::string newname = "?";
    int fttype = 1;
    std::string Default;

private:
    const TStringList& fields;
    int fileType;
};

class TcolValueState {
public:
    explicit TcolValueState(int ftType) : fttype(ftType) {}
    // The value types in their order; a choice's code is its position.
    static const std::vector<const char*>& valueTypes();
    // The text a value type puts into the edit; empty for "specify value".
    static std::string textOf(int valueType);
    bool okEnabled(const std::string& text) const { return !text.empty(); }
    // The value the column gets: in an integer column a value without "[" rounded to a whole
    // number, in a yes/no column "yes" or "no", else the text as it stands.
    std::string valueOf(const std::string& text) const;

private:
    int fttype;
};
