/*
 * Edits the rule of one column at a time for a single operation on the live layer. Choosing a
 * column fetches a working copy of its rule, works out which rules to offer and derives the texts
 * the page shows. Each edit fetches that copy afresh, changes it and hands it back through store,
 * so the rule set stays the one source and the copy is never edited for long on its own. The
 * displayed texts are kept apart from the stored value because rates change units and numbers are
 * reformatted.
 */
#include "settings_ui/p_liveRuleState.h"

#include <cmath>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_date.h"
#include "platform/text.h"
#include "vector/i_Dra_layer.h"

namespace {

// Code 8 is absent because its wording depends on the unit, so ruleText builds it; unknown codes
// give an empty text.
const char* baseText(int code) {
    switch (code) {
        case 0: return "No change";
        case 1: return "Empty value";
        case 2: return "Use the average";
        case 3: return "Sum of both values";
        case 4: return "Use the highest value";
        case 5: return "Use the lowest value";
        case 6: return "Use the weighted average";
        case 7: return "Use a fixed value";
        case 9: return "Append one value to the other";
        case 10: return "Adjust in proportion to area";
        case 12: return "Use the value of the first clicked polygon";
        case 13: return "Use the value of the largest polygon";
        case 14: return "Yes if either polygon is set to yes";
        case 15: return "Yes if both polygons are set to yes";
        case 16: return "Use earliest date";
        case 17: return "Use latest date";
        default: return "";
    }
}

// Unreadable, infinite and NaN input all count as 0, which also keeps NaN away from llround.
double numberOf(const std::string& text) {
    double d = 0;
    return os->StrToDouble(text, d) && std::isfinite(d) ? d : 0;
}

}  // namespace

void TliveRuleState::setLive(TgobArray* layer, TliveRules* rules) {
    layer_ = layer;
    rules_ = rules;
}

// The choice is remembered by name, not index, because columns may have been added, removed or
// reordered. If the name is gone, the first listed column is chosen, or none when the list is
// empty.
void TliveRuleState::reenter() {
    if (!layer_) return;
    const std::string remembered = col_ >= 0 ? cols_[col_].name : "";
    cols_.clear();
    col_ = -1;
    if (const Tcolumns* c = layer_->columns())
        for (int i = 0; i < c->count(); ++i) {
            const Tcolumn* column = c->getitem(i);
            const int kind = TsqlBase::genericType(column->datatype());
            if (kind != 15) cols_.push_back({column->name, column->datatype(), kind});
        }
    int chosen = cols_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < cols_.size(); ++i)
        if (!remembered.empty() && cols_[i].name == remembered) chosen = static_cast<int>(i);
    chooseColumn(chosen);
}

// An index out of range or a missing rule set leaves col_ at -1 and nothing offered, and the edit
// methods return early on that value. The order matters: refreshRules may replace the fetched
// code, and refreshValues depends on the final one.
void TliveRuleState::chooseColumn(int index) {
    offered_.clear();
    col_ = index >= 0 && index < static_cast<int>(cols_.size()) ? index : -1;
    if (col_ < 0 || !rules_) {
        col_ = -1;
        return;
    }
    fetch();
    refreshRules();
    refreshValues();
}

void TliveRuleState::fetch() {
    const TruleColumn& c = cols_[col_];
    switch (op_) {
        case 1: r_ = rules_->CutRule(c.name, c.ftType); break;
        case 2: r_ = rules_->JoinRule(c.name, c.ftType); break;
        // New-feature rules are keyed by another number than the operation: 4 becomes 6, 5 becomes
        // 2 and 6 becomes 1. storedRule and store use the same mapping and must change together
        // with this one.
        default: r_ = rules_->NewRule(op_ == 4 ? 6 : op_ == 5 ? 2 : 1, c.name, c.ftType); break;
    }
}

void TliveRuleState::refreshRules() {
    const TruleColumn& c = cols_[col_];
    const bool number = c.kind != 1;
    switch (op_) {
        case 1: offered_ = number ? std::vector<int>{0, 7, 8, 10} : std::vector<int>{0, 7}; break;
        case 2:
            if (number) {
                offered_ = {7, 4, 5, 3, 2, 6, 12, 13, 8};
            } else {
                offered_ = {7};
                if (c.ftType == 5) offered_.insert(offered_.end(), {14, 15});
                else if (c.ftType == 11) offered_.insert(offered_.end(), {16, 17});
                else offered_.push_back(9);
                offered_.insert(offered_.end(), {12, 13});
            }
            break;
        case 4:
        case 5: offered_ = number ? std::vector<int>{7, 8} : std::vector<int>{7}; break;
        default: offered_ = {7}; break;
    }
    bool found = false;
    for (int code : offered_) found = found || code == r_.rule;
    // A code that is not offered is replaced in the working copy alone; nothing is stored until
    // the user edits.
    if (!found) r_.rule = offered_.front();
}

int TliveRuleState::unitCode() const { return op_ == 5 ? units_.LinearUnits : units_.AreaUnits; }

void TliveRuleState::refreshValues() {
    const TruleColumn& c = cols_[col_];
    text_.clear();
    number_ = "0";
    if (r_.rule == 7) {
        if (c.kind == 1) text_ = r_.fixed;
        if (c.kind == 3) number_ = std::to_string(static_cast<long long>(std::llround(numberOf(r_.fixed))));
        if (c.kind == 6) number_ = os->DoubleToStr(numberOf(r_.fixed), 6);
    } else if (r_.rule == 8 && c.kind != 1) {
        // Dividing by display units per metric unit undoes typeNumber. With a unit of 10000 square
        // metres, 0.0005 per square metre becomes 0.0005 / 0.0001 = 5.00.
        const double perUnit = units_.FromMetric(1, unitCode());
        number_ = os->DoubleToStr(perUnit != 0 ? numberOf(r_.fixed) / perUnit : 0, 2);
    } else {
        // Other rules carry no fixed value, so an old one must not linger.
        r_.fixed.clear();
    }
    date_ = r_.rule == 7 && isDate() && r_.fixed.size() >= 10 ? r_.fixed.substr(0, 10) : dateman->SQLdatestamp();
}

bool TliveRuleState::roundEnabled() const {
    return col_ >= 0 && cols_[col_].kind == 3 && (r_.rule == 2 || r_.rule == 6 || r_.rule == 8);
}

std::string TliveRuleState::ruleText(int code) const {
    if (code == 8) {
        const bool length = op_ == 5;
        const std::string text = std::string("Use a fixed rate per unit of ") + (length ? "length" : "area") + " (" +
                                 units_.LongUnitsName(unitCode()) + ")";
        return os->wd("data rules", text);
    }
    if (code == 2 && isDate()) return os->wd("data rules", "Use the average date");
    return os->wd("data rules", baseText(code));
}

std::string TliveRuleState::unitCaption() const {
    if (r_.rule != 8) return "";
    return os->wd("units", "per") + " " + units_.LongUnitName(unitCode());
}

const TliveRule* TliveRuleState::storedRule() const {
    if (col_ < 0 || !rules_) return nullptr;
    const TcolumnRules& list = op_ == 1   ? rules_->cutcolumns()
                               : op_ == 2 ? rules_->joinColumns()
                                          : rules_->newColumns(op_ == 4 ? 6 : op_ == 5 ? 2 : 1);
    for (const TcolumnRule& entry : list)
        if (plat::sameTextNoCase(entry.column, cols_[col_].name)) return entry.rule.get();
    return nullptr;
}

void TliveRuleState::store() {
    TStringList def = r_.getdef();
    def.add("column=" + cols_[col_].name);
    const int type = cols_[col_].ftType;
    switch (op_) {
        case 1: rules_->addCut(def, type); break;
        case 2: rules_->addJoin(def, type); break;
        default: rules_->addNew(op_ == 4 ? 6 : op_ == 5 ? 2 : 1, def, type); break;
    }
}

// Refreshes before storing, unlike the other edits, so that a leftover value is cleared first:
// going from code 7 with "12" to code 4 stores an empty fixed value.
void TliveRuleState::chooseRule(int code) {
    if (col_ < 0) return;
    fetch();
    r_.rule = code;
    refreshValues();
    store();
}

void TliveRuleState::typeText(const std::string& text) {
    if (col_ < 0) return;
    fetch();
    // Code 1 is never offered, and outside cutting the page shows it as 7. The fetch brings the 1
    // back, so it must become 7 for the typed value to count.
    if (r_.rule == 1) r_.rule = 7;
    r_.fixed = text;
    text_ = text;
    store();
}

void TliveRuleState::typeNumber(const std::string& text) {
    if (col_ < 0) return;
    fetch();
    if (r_.rule == 1) r_.rule = 7;
    if (r_.rule == 7) r_.fixed = text;
    if (r_.rule == 8) {
        const double perUnit = units_.ToMetric(1, unitCode());
        // Typing 5 for a unit of 10000 square metres stores 5 / 10000 = 0.0005.
        r_.fixed = os->DoubleToStr(perUnit != 0 ? numberOf(text) / perUnit : 0, 6);
    }
    // Keeps the text as typed; refreshValues would reformat it between keystrokes.
    number_ = text;
    store();
}

void TliveRuleState::tickYes(bool on) {
    if (col_ < 0) return;
    fetch();
    r_.rule = 7;
    r_.fixed = on ? "yes" : "no";
    store();
    refreshValues();
}

void TliveRuleState::chooseDate(const std::string& isoDate) {
    if (col_ < 0) return;
    fetch();
    r_.rule = 7;
    r_.fixed = isoDate;
    store();
    refreshValues();
}

void TliveRuleState::setRoundDown(bool on) {
    if (col_ < 0) return;
    fetch();
    r_.roundDown = on;
    store();
    refreshValues();
}

void TliveRuleState::setNotLargest(bool on) {
    if (col_ < 0) return;
    fetch();
    r_.notLargest = on;
    store();
    refreshValues();
}
