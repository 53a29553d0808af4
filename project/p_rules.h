#pragma once
// Attribute rules of the live layer (TliveRules): what a cut, a join or a new object does to
// the attribute values, one rule (TliveRule) per column and operation. New-object rules may
// name the pseudo-columns "qv_style" (the style number) and "qv_caption".
//
// Rule codes and their names (ruleName, ruleCode): 0 "no change", 1 "empty", 2 "average",
// 3 "sum", 4 "highest", 5 "lowest", 6 "weighted", 7 "fixed", 8 "fixed rate", 9 "append",
// 10 "proportional", 12 "first", 13 "largest", 14 "or", 15 "and", 16 "earliest", 17 "latest".
//
// Stored form, project section "[rules]": lines "rule N=operation=...,column=...," and the
// rule's definition items (type, rule, separator, fixed, round down, not largest), groups in
// the order cut, join, new polygon, new line, new point; an item holding a comma is written
// in double quotes, so that it reads back whole. Nothing is written for an empty set.
//
// Kept or dropped: a cut rule "no change", a new rule "empty", and join rules that say what
// a join does anyway (text "no change", numbers "average" without round down) are not
// stored; redefining a stored rule that way deletes it.
//
// Numbers are read from values with the locale's separator (0 when not a number); an
// integer column gets the result rounded halves to even, or truncated with round down; a
// floating column 6 decimals with the locale's separator. A weighted join of objects whose
// areas sum to 0 takes the plain mean.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TQVini;

std::string ruleName(int code);
int ruleCode(const std::string& name);

class TliveRule : public TObject {
public:
    // The definition lines name=value, each only when it differs from the reset rule.
    TStringList getdef() const;
    // Resets the rule, then takes the lines it knows.
    void setdef(const TStringList& lines);
    void clear() { *this = TliveRule(); }

    int ftType = 1;  // 1 text, 3 integer, 6 floating point, 11 date-time, 15 blob-like
    int rule = 0;
    std::string separator = "-";
    std::string fixed;
    bool roundDown = false;
    bool notLargest = false;
};

// One operation's rules: a column name with its rule, in order of addition.
struct TcolumnRule {
    std::string column;
    std::unique_ptr<TliveRule> rule;
};
using TcolumnRules = std::vector<TcolumnRule>;

class TliveRules : public TqvObject {
public:
    void clear();
    // Replaces the set by the "rules" section of a project file.
    void Load(const TQVini& ini);
    void Save(TStringList& list) const;

    // Adds or redefines the rule of the column named by the definition's "column" line;
    // ftType, when not 0, is the column's type, reduced to its storage class. The rule's
    // index in its list, or -1 when it is not kept.
    int addCut(const TStringList& def, int ftType);
    int addJoin(const TStringList& def, int ftType);
    int addNew(int obType, const TStringList& def, int ftType);
    void deleteCut(const std::string& colname);
    void deleteJoin(const std::string& colname);
    void deleteNew(int obType, const std::string& colname);

    // The column's rule, or the default rule reset: "no change" for cuts, "largest" (text)
    // or "average" (numbers) for joins, "empty" for new objects.
    const TliveRule& CutRule(const std::string& colname, int ftType);
    const TliveRule& JoinRule(const std::string& colname, int ftType);
    const TliveRule& NewRule(int obType, const std::string& colname, int ftType);

    // The values of the last object of dra, just added, by the rules of its type.
    void ApplyNew(TgobArray& dra, double area);
    // The values of the pieces at indices of the object at oldIndex (oldarea not above 0:
    // its area now); cut rules of columns the layer lacks are deleted.
    void ApplyCut(TgobArray& dra, double oldarea, int oldIndex, const TiList& indices);
    // The caption, style and values of A after B was joined into it; prefer holds the
    // preferences "join caption" and "join style".
    void ApplyJoin(TgobArray& dra, int indexA, double areaA, int indexB, double areaB, const TStringList& prefer);

    const TcolumnRules& cutcolumns() const { return fcols; }
    const TcolumnRules& joinColumns() const { return fjcols; }
    const TcolumnRules& newColumns(int obType) const { return obType == 6 ? fnPolycols : obType == 2 ? fnLinecols : fnPointCols; }

private:
    TcolumnRules& newList(int obType) { return obType == 6 ? fnPolycols : obType == 2 ? fnLinecols : fnPointCols; }
    // Defines the column's rule of the list; keep says whether the rule is stored.
    int define(TcolumnRules& list, const TStringList& def, int ftType, bool (*keep)(const TliveRule&));
    static void remove(TcolumnRules& list, const std::string& colname);
    const TliveRule& lookup(const TcolumnRules& list, const std::string& colname, int fallback);

    TcolumnRules fcols, fjcols, fnPolycols, fnLinecols, fnPointCols;
    TliveRule defRule;
};
