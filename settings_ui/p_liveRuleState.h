#pragma once
// The live-layer data rule page's state (TliveRuleState): one operation's rules of the live
// layer's rule set, edited a column at a time. The page (p_liveRuleForm) shows it.
//
// Rules:
// - Operations: 1 cut, 2 join, 4 new polygon, 5 new line, 6 new point. The rules offered
//   depend on the operation and the column's kind (1 text, 3 whole, 6 real; columns of kind
//   15 are not listed).
// - The rule edited is a copy of the column's rule, or of the set's default rule when the
//   column has none; every action stores it through its definition lines with "column=",
//   and the set keeps, replaces or drops it.
// - A fixed rate (code 8) is stored per square metre (per metre for new lines) with 6
//   decimals and the locale's separator, and shown in the display unit with 2 decimals.
// - With no layer, no rule set or no column chosen, the actions change nothing.
#include <string>
#include <vector>

#include "project/p_rules.h"

class TgobArray;
class Tunits;

struct TruleColumn {
    std::string name;
    int ftType;  // the column's type code
    int kind;    // 1 text, 3 whole number, 6 real number
};

class TliveRuleState {
public:
    TliveRuleState(int opType, Tunits& units) : op_(opType), units_(units) {}

    // The live layer and its rule set; refilled by the next reenter.
    void setLive(TgobArray* layer, TliveRules* rules);
    // Refills the columns, chooses the remembered column (or the first) and refreshes.
    void reenter();
    void chooseColumn(int index);

    int opType() const { return op_; }
    int naturalHeight() const { return op_ == 4 || op_ == 5 ? 210 : op_ == 6 ? 150 : 230; }
    const std::vector<TruleColumn>& columns() const { return cols_; }
    int column() const { return col_; }  // -1: none
    // The rule codes offered for the column, in order, and the text of a code.
    const std::vector<int>& offered() const { return offered_; }
    std::string ruleText(int code) const;
    int rule() const { return r_.rule; }
    bool ruleEnabled() const { return offered_.size() > 1; }
    bool ruleVisible() const { return op_ != 6; }

    bool isYesNo() const { return col_ >= 0 && cols_[col_].ftType == 5; }
    bool isDate() const { return col_ >= 0 && cols_[col_].ftType == 11; }
    bool isText() const { return col_ >= 0 && cols_[col_].kind == 1; }
    // What the value controls show and allow.
    bool textVisible() const { return col_ >= 0 && isText() && !isYesNo() && !isDate(); }
    bool numberVisible() const { return col_ >= 0 && !isText(); }
    bool yesVisible() const { return isYesNo(); }
    bool dateVisible() const { return isDate(); }
    bool textEnabled() const { return r_.rule == 7; }
    bool numberEnabled() const { return r_.rule == 7 || r_.rule == 8; }
    bool yesEnabled() const { return r_.rule == 7; }
    bool dateEnabled() const { return r_.rule == 7; }
    bool roundVisible() const { return op_ != 6; }
    bool roundEnabled() const;
    bool notLargestVisible() const { return op_ == 1; }
    const std::string& textValue() const { return text_; }
    const std::string& numberValue() const { return number_; }
    bool yesTicked() const { return r_.fixed == "yes"; }
    // The fixed date as "YYYY-MM-DD"; today's while none is fixed.
    const std::string& dateValue() const { return date_; }
    bool roundTicked() const { return r_.roundDown; }
    bool notLargestTicked() const { return r_.notLargest; }
    // "Fixed rate" with code 8, else "Fixed value"; the unit word beside it ("per" and the
    // unit's long name) with code 8, else empty.
    const char* numberCaption() const { return r_.rule == 8 ? "Fixed rate" : "Fixed value"; }
    std::string unitCaption() const;

    void chooseRule(int code);
    void typeText(const std::string& text);
    void typeNumber(const std::string& text);
    void tickYes(bool on);
    void chooseDate(const std::string& isoDate);
    void setRoundDown(bool on);
    void setNotLargest(bool on);

    // The set's stored rule of the column, or none.
    const TliveRule* storedRule() const;

private:
    int unitCode() const;
    void fetch();
    void refreshRules();
    void refreshValues();
    void store();

    int op_;
    Tunits& units_;
    TgobArray* layer_ = nullptr;
    TliveRules* rules_ = nullptr;
    std::vector<TruleColumn> cols_;
    int col_ = -1;
    std::vector<int> offered_;
    TliveRule r_;
    std::string text_, number_ = "0", date_;
};
