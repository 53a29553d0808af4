/*
 * Keeps a list of attribute rules for cuts, for joins and for each kind of new object, and turns
 * them into column values when such an edit happens. Rules enter through one path, whether added
 * by a caller or parsed from the project text: the definition becomes a rule, a test decides
 * whether it is worth storing, and the list is then changed or left. The three Apply methods read
 * those lists and write into the objects of a layer, so the geometry must be in place before they
 * run. Lookups and ApplyCut also change the set itself, through the shared default rule and by
 * dropping rules of absent columns.
 */
#include "project/p_rules.h"

#include <cmath>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "platform/text.h"
#include "vector/i_Dra_layer.h"

namespace {

// The only link between codes and stored names, searched both ways. Codes have gaps (there is no
// 11), so rows are matched by value and not by position.
struct TruleRow {
    int code;
    const char* name;
};
constexpr TruleRow ruleTable[] = {
    {0, "no change"}, {1, "empty"},       {2, "average"},       {3, "sum"},    {4, "highest"}, {5, "lowest"},
    {6, "weighted"},  {7, "fixed"},       {8, "fixed rate"},    {9, "append"}, {10, "proportional"},
    {12, "first"},    {13, "largest"},    {14, "or"},           {15, "and"},   {16, "earliest"}, {17, "latest"},
};

// The operations of the stored form, in the order they are written; obType 0 for cut and join.
struct ToperationRow {
    const char* name;
    int obType;
};
// Load matches the "operation" item against these names exactly; Save has its own list of the same
// names, so a change must be made in both.
constexpr ToperationRow newOperations[] = {{"new polygon", 6}, {"new line", 2}, {"new point", 1}};

// Storage classes as Tos::genericType returns them; the same numbers stand in a rule's ftType.
constexpr int integerClass = 3, floatClass = 6;

// The keep tests run in define after the rule's type is settled. A cut rule 0 equals the fallback
// of CutRule, so leaving it out loses nothing.
bool keepCut(const TliveRule& r) { return r.rule != 0; }
bool keepNew(const TliveRule& r) { return r.rule != 1; }
bool keepJoin(const TliveRule& r) {
    if (r.ftType == 1 && r.rule == 0) return false;
    // With round down the average differs from the plain one (3 and 4 give 3 instead of 4), so
    // that rule has to be stored.
    if (r.ftType == integerClass && r.rule == 2 && !r.roundDown) return false;
    if (r.ftType == floatClass && r.rule == 2) return false;
    return true;
}

// A number as a column of that storage class holds it.
std::string numberText(double v, int storageClass, bool roundDown) {
    if (storageClass == integerClass) {
        // In the default rounding mode nearbyint takes halves to the even neighbour: 2.5 gives 2
        // and 3.5 gives 4. Round down cuts toward zero, so -2.7 gives -2, not -3.
        const double whole = roundDown ? std::trunc(v) : std::nearbyint(v);
        return Tos::DoubleToStr(whole, 0, u'.');
    }
    return os->DoubleToStr(v);
}

double number(const std::string& s) { return os->StrToDouble(s); }

// An empty value is also put straight into dataList, so the column's slot there is set to empty
// text whatever setcol does with it.
void setValue(Tgob& g, int column, const std::string& value) {
    g.setcol(column, value);
    if (value.empty()) g.dataList.set(column, "");
}

// Wider than the plain comparison with "yes" in joinYesNo, which uses this only when the larger
// object's value decides.
bool truth(const std::string& s) {
    const std::string t = lowerAscii(s);
    return t == "yes" || t == "true" || t == "1" || t == "y" || t == "t";
}

// An item of the stored line, quoted when it holds a comma or ends in a blank, which reading
// it back would cut or trim.
std::string storedItem(const std::string& item) {
    // The quotes go round the whole item, name included: a fixed text a,b is stored as "fixed=a,b"
    // within one pair of quotes.
    const bool quoted = item.find(',') != std::string::npos || Tos::Trim(item).size() != item.size();
    return quoted ? "\"" + item + "\"" : item;
}

int columnOf(const TgobArray& dra, const std::string& name) {
    return dra.columns() ? dra.columns()->indexOf(name) : -1;
}

// Needs a column index that columnOf has found; neither the column list nor the index is tested
// here.
int storageClassOf(const TgobArray& dra, int column) {
    return Tos::genericType(dra.columns()->getitem(column)->datatype());
}

}  // namespace

std::string ruleName(int code) {
    for (const TruleRow& row : ruleTable)
        if (row.code == code) return row.name;
    return "no change";
}

// Case matters here, and an unknown name gives 0, "no change"; a cut rule with a misspelt name is
// therefore not stored.
int ruleCode(const std::string& name) {
    for (const TruleRow& row : ruleTable)
        if (name == row.name) return row.code;
    return 0;
}

// Leaves out the column and the operation, which belong to the list entry and are added by Save. A
// fixed value is written only for the two rules that use it, so it is lost on saving once the rule
// has another code.
TStringList TliveRule::getdef() const {
    TStringList lines;
    if (ftType != 1) lines.add("type=" + Tos::dataTypeStr(ftType));
    if (rule != 0) lines.add("rule=" + ruleName(rule));
    if (separator != "-") lines.add("separator=" + separator);
    if ((rule == 7 || rule == 8) && !fixed.empty()) lines.add("fixed=" + fixed);
    if (roundDown) lines.add("round down=yes");
    if (notLargest) lines.add("not largest=yes");
    return lines;
}

void TliveRule::setdef(const TStringList& lines) {
    clear();
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        // The first "=" divides name from value, so a value may hold further ones. Names are taken
        // in any case, values as they stand.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = lowerAscii(line.substr(0, eq));
        const std::string value = line.substr(eq + 1);
        // Type texts other than these three count as text.
        if (name == "type") ftType = value == "integer" ? 3 : value == "double" ? 6 : value == "datetime" ? 11 : 1;
        else if (name == "rule") rule = ruleCode(value);
        else if (name == "separator") separator = value;
        else if (name == "fixed") fixed = value;
        else if (name == "round down") roundDown = value == "yes";
        else if (name == "not largest") notLargest = value == "yes";
    }
}

void TliveRules::clear() {
    for (TcolumnRules* list : {&fcols, &fjcols, &fnPolycols, &fnLinecols, &fnPointCols}) list->clear();
}

void TliveRules::remove(TcolumnRules& list, const std::string& colname) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (plat::sameTextNoCase(it->column, colname)) {
            // The erase invalidates the iterator, so the loop must end here.
            list.erase(it);
            return;
        }
}

// The single way into every list. Column names are compared without case, and the index returned
// holds only until a rule before it is removed.
int TliveRules::define(TcolumnRules& list, const TStringList& def, int ftType, bool (*keep)(const TliveRule&)) {
    const std::string column = Tos::ReadS(&def, "column", "");
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (plat::sameTextNoCase(list[i].column, column)) index = static_cast<int>(i);
    TliveRule rule;
    rule.setdef(def);
    // A type given by the caller overrides the one in the definition. It must be set before keep
    // is asked, since keepJoin decides by type.
    if (ftType != 0) rule.ftType = Tos::genericType(ftType);
    if (!keep(rule)) {
        // Redefining a column's rule to one not worth storing removes the old rule, which would
        // otherwise stay in force.
        if (index >= 0) list.erase(list.begin() + index);
        return -1;
    }
    if (index < 0) {
        list.push_back({column, std::make_unique<TliveRule>()});
        index = static_cast<int>(list.size()) - 1;
    }
    *list[static_cast<std::size_t>(index)].rule = rule;
    // Redefinition assigned into the existing rule object above, so the entry keeps its place in
    // the list and references to its rule stay valid.
    return index;
}

int TliveRules::addCut(const TStringList& def, int ftType) { return define(fcols, def, ftType, keepCut); }
int TliveRules::addJoin(const TStringList& def, int ftType) { return define(fjcols, def, ftType, keepJoin); }
int TliveRules::addNew(int obType, const TStringList& def, int ftType) {
    return define(newList(obType), def, ftType, keepNew);
}
void TliveRules::deleteCut(const std::string& colname) { remove(fcols, colname); }
void TliveRules::deleteJoin(const std::string& colname) { remove(fjcols, colname); }
void TliveRules::deleteNew(int obType, const std::string& colname) { remove(newList(obType), colname); }

// The result refers either to a stored rule or to the one shared defRule. The next lookup that
// finds nothing overwrites defRule, so a caller that needs two results at once must copy the
// first.
const TliveRule& TliveRules::lookup(const TcolumnRules& list, const std::string& colname, int fallback) {
    for (const TcolumnRule& entry : list)
        if (plat::sameTextNoCase(entry.column, colname)) return *entry.rule;
    defRule.clear();
    defRule.rule = fallback;
    return defRule;
}

const TliveRule& TliveRules::CutRule(const std::string& colname, int) { return lookup(fcols, colname, 0); }

const TliveRule& TliveRules::JoinRule(const std::string& colname, int ftType) {
    const int storage = Tos::genericType(ftType);
    // Types that are neither text nor number, such as date-time, fall back to "no change". The
    // default rule returned still has the text type, whatever ftType was asked for.
    const int fallback = storage == 1 ? 13 : storage == integerClass || storage == floatClass ? 2 : 0;
    return lookup(fjcols, colname, fallback);
}

const TliveRule& TliveRules::NewRule(int obType, const std::string& colname, int) {
    return lookup(newList(obType), colname, 1);
}

void TliveRules::Load(const TQVini& ini) {
    clear();
    const TStringList* section = ini.getSection("rules");
    if (!section) return;
    for (int i = 0; i < section->count(); ++i) {
        const std::string& line = (*section)[i];
        const std::size_t eq = line.find('=');
        // Only the start of the key counts; the number after "rule" is not read, and the order of
        // the lines sets the order of the rules.
        if (eq == std::string::npos || lowerAscii(line.substr(0, 4)) != "rule") continue;
        std::string rest = line.substr(eq + 1);
        TStringList items;
        while (!rest.empty()) items.add(Tos::getnext(rest));
        // A line without an operation counts as a cut rule. The whole item list goes on to setdef,
        // which passes over the "operation" and "column" items.
        const std::string operation = Tos::ReadS(&items, "operation", "cut");
        if (operation == "cut" || operation == "cut or edit") {
            addCut(items, 0);
        } else if (operation == "join") {
            addJoin(items, 0);
        } else {
            // An operation that matches no row adds nothing, and loading goes on with the next
            // line.
            for (const ToperationRow& row : newOperations)
                if (operation == row.name) addNew(row.obType, items, 0);
        }
    }
}

void TliveRules::Save(TStringList& list) const {
    const std::pair<const char*, const TcolumnRules*> groups[] = {
        {"cut", &fcols}, {"join", &fjcols}, {"new polygon", &fnPolycols}, {"new line", &fnLinecols},
        {"new point", &fnPointCols}};
    bool any = false;
    for (const auto& group : groups) any = any || !group.second->empty();
    if (!any) return;
    list.add("[rules]");
    // Numbers run on through all groups: with two cut rules, the first join rule is "rule 3".
    int n = 0;
    for (const auto& [operation, rules] : groups)
        for (const TcolumnRule& entry : *rules) {
            // A first cut rule that shares out the column Pop becomes: rule
            // 1=operation=cut,column=Pop,rule=proportional.
            std::string line = "rule " + std::to_string(++n) + "=operation=" + operation + "," +
                               storedItem("column=" + entry.column);
            const TStringList def = entry.rule->getdef();
            for (int i = 0; i < def.count(); ++i) line += "," + storedItem(def[i]);
            list.add(line);
        }
    list.add("");
}

void TliveRules::ApplyNew(TgobArray& dra, double area) {
    if (dra.getcount() == 0) return;
    Tgob& g = *dra.getItem(dra.getcount() - 1);
    // A fixed rate is per unit of length for lines; other objects use the area the caller passes.
    const double measure = g.obType() == 2 ? g.lineLength() : area;
    for (const TcolumnRule& entry : newList(g.obType() == 2 || g.obType() == 6 ? g.obType() : 1)) {
        const TliveRule& r = *entry.rule;
        // The other rules need an earlier value, which a new object lacks, so its columns are left
        // as they are.
        if (r.rule != 7 && r.rule != 8) continue;
        const std::string name = lowerAscii(entry.column);
        // The two pseudo-columns are never looked up among the layer's columns, so they win over a
        // real column of the same name.
        const int column = name == "qv_style" || name == "qv_caption" ? -1 : columnOf(dra, entry.column);
        if (column < 0 && name != "qv_style" && name != "qv_caption") continue;
        const int storage = name == "qv_style" ? integerClass : name == "qv_caption" ? 1 : storageClassOf(dra, column);
        // A fixed rate of 3 on an area of 2.5 gives 7.5: an integer column gets 8, or 7 with round
        // down.
        const std::string result = r.rule == 7 ? r.fixed : numberText(number(r.fixed) * measure, storage, r.roundDown);
        if (name == "qv_style") g.styleNumber = static_cast<std::int32_t>(number(result));
        else if (name == "qv_caption") g.setCaption(result);
        else setValue(g, column, result);
    }
}

void TliveRules::ApplyCut(TgobArray& dra, double oldarea, int oldIndex, const TiList& indices) {
    if (fcols.empty() || oldIndex < 0 || oldIndex >= dra.getcount()) return;
    // Done before any piece is written; the area is the divisor of the proportional rule.
    if (oldarea <= 0) oldarea = dra.getItem(oldIndex)->area();
    std::vector<double> areas;
    // A position in indices, not an object index, since it is compared with p below. Among equal
    // areas the first piece counts as the largest.
    int largest = -1;
    for (std::int32_t index : indices) {
        // An index out of range still adds an entry, so that areas stays parallel to indices.
        areas.push_back(index >= 0 && index < dra.getcount() ? dra.getItem(index)->area() : 0);
        if (largest < 0 || areas.back() > areas[static_cast<std::size_t>(largest)])
            largest = static_cast<int>(areas.size()) - 1;
    }
    const int columns = dra.columns() ? dra.columns()->count() : 0;
    if (columns == 0) {
        fcols.clear();
        return;
    }
    const Tgob& old = *dra.getItem(oldIndex);
    // Copied before any write, because the old object may itself be one of the pieces; reading it
    // later would give values already shared out.
    std::vector<std::string> oldValues;
    for (int c = 0; c < columns; ++c) oldValues.push_back(old.getcol(c));
    for (std::size_t p = 0; p < indices.size(); ++p) {
        const std::int32_t index = indices[p];
        if (index < 0 || index >= dra.getcount()) continue;
        Tgob& piece = *dra.getItem(index);
        while (piece.dataList.count() < columns) piece.dataList.add("");
        // Runs backwards so that erasing a rule does not shift those still to be visited.
        for (int k = static_cast<int>(fcols.size()) - 1; k >= 0; --k) {
            const TliveRule& r = *fcols[static_cast<std::size_t>(k)].rule;
            // The largest piece keeps the value it already has, for instance when the smaller ones
            // are to be emptied.
            if (r.notLargest && static_cast<int>(p) == largest) continue;
            const int column = columnOf(dra, fcols[static_cast<std::size_t>(k)].column);
            if (column < 0) {
                fcols.erase(fcols.begin() + k);
                continue;
            }
            const int storage = storageClassOf(dra, column);
            const std::string& was = oldValues[static_cast<std::size_t>(column)];
            switch (r.rule) {
                case 0: setValue(piece, column, was); break;
                case 1: setValue(piece, column, ""); break;
                case 7: setValue(piece, column, r.fixed); break;
                case 8: setValue(piece, column, numberText(number(r.fixed) * areas[p], storage, r.roundDown)); break;
                case 10:
                    // A value of 100 on an old area of 50 gives 40 to a piece of 20 and 60 to a
                    // piece of 30. Each piece is rounded by itself.
                    setValue(piece, column, numberText(number(was) * areas[p] / oldarea, storage, r.roundDown));
                    break;
                default: break;
            }
        }
    }
}

namespace {

// The joined value of a number column.
std::string joinNumbers(const TliveRule& r, const std::string& va, const std::string& vb, double areaA, double areaB) {
    const double a = number(va), b = number(vb);
    // Rounds by the type held in the rule, not by that of the layer's column.
    const auto out = [&](double v) { return numberText(v, r.ftType, r.roundDown); };
    switch (r.rule) {
        case 1: return {};
        case 2: return out((a + b) / 2);
        case 3: return out(a + b);
        case 4: return a > b ? out(a) : vb;
        case 5: return a < b ? out(a) : vb;
        // With 10 on area 1 and 20 on area 3 the result is 70 / 4 = 17.5, or 18 in an integer
        // column.
        case 6: return areaA + areaB == 0 ? out((a + b) / 2) : out((a * areaA + b * areaB) / (areaA + areaB));
        case 7: return r.fixed;
        case 8: return out(number(r.fixed) * (areaA + areaB));
        case 9: return va + vb;
        case 12: return va;
        // On equal areas B's number is taken, whereas joinTexts and joinDates keep A's value.
        case 13: return areaA > areaB ? va : vb;
        default: return vb;
    }
}

std::string joinYesNo(const TliveRule& r, const std::string& va, const std::string& vb, double areaA, double areaB) {
    // A's value is the starting answer and stays for rules without a case below. The result is
    // written as "yes" or "no", so any text other than "yes" comes out as "no".
    bool oka = va == "yes";
    const bool okb = vb == "yes";
    switch (r.rule) {
        case 7: oka = lowerAscii(r.fixed) == "yes"; break;
        case 13: oka = truth(areaA > areaB ? va : vb); break;
        case 14: oka = oka || okb; break;
        case 15: oka = oka && okb; break;
        default: break;
    }
    return oka ? "yes" : "no";
}

std::string joinDates(const TliveRule& r, const std::string& va, const std::string& vb, double areaA, double areaB) {
    TDateTime da = dateman->SQLtimeDT(va);
    const TDateTime db = dateman->SQLtimeDT(vb);
    switch (r.rule) {
        case 7: da = dateman->SQLtimeDT(r.fixed); break;
        case 13: if (areaB > areaA) da = db; break;
        case 16: if (db < da) da = db; break;
        case 17: if (db > da) da = db; break;
        default: break;
    }
    // The date is written anew even when A's is kept, so its text may change form although the
    // rule chose A.
    return TdateMan::SQLdatestampDT(da);
}

std::string joinTexts(const TliveRule& r, const std::string& va, const std::string& vb, double areaA, double areaB) {
    switch (r.rule) {
        case 7: return r.fixed;
        case 9: return va + vb;
        case 13: return areaB > areaA ? vb : va;
        default: return va;
    }
}

// The caption of A after the join, by the preference "join caption".
std::string joinedCaption(const std::string& how, const Tgob& a, double areaA, const Tgob& b, double areaB) {
    if (how == "empty") return {};
    if (how == "largest") return areaB >= areaA ? b.caption() : a.caption();
    if (how.rfind("fixed:", 0) == 0) return how.substr(6);
    // The larger object's caption comes first: with "sum:/", A "Oak" on area 2 and B "Elm" on area
    // 5 give "Elm/Oak". If either caption is empty the separator is left out.
    if (how.rfind("sum:", 0) == 0) {
        const std::string separator = how.substr(4);
        const std::string& first = areaA >= areaB ? a.caption() : b.caption();
        const std::string& second = areaA >= areaB ? b.caption() : a.caption();
        const bool between = !first.empty() && !second.empty() && !separator.empty();
        return first + (between ? separator : "") + second;
    }
    return a.caption();
}

}  // namespace

// Changes A only; B is read and stays in the layer, so its removal is up to the caller and must
// come afterwards. The areas are taken as passed and not measured here.
void TliveRules::ApplyJoin(TgobArray& dra, int indexA, double areaA, int indexB, double areaB,
                           const TStringList& prefer) {
    if (indexA < 0 || indexA >= dra.getcount() || indexB < 0 || indexB >= dra.getcount()) return;
    Tgob& a = *dra.getItem(indexA);
    const Tgob& b = *dra.getItem(indexB);
    a.setCaption(joinedCaption(Tos::ReadS(&prefer, "join caption", "largest"), a, areaA, b, areaB));
    // Any preference but "first" means the style of the larger object; equal areas keep A's.
    if (Tos::ReadS(&prefer, "join style", "first") != "first" && areaB > areaA) a.styleNumber = b.styleNumber;
    for (const TcolumnRule& entry : fjcols) {
        const TliveRule& r = *entry.rule;
        const int column = columnOf(dra, entry.column);
        // A rule whose column the layer lacks is passed over but stays stored, unlike in ApplyCut.
        if (column < 0 || r.rule == 0) continue;
        const std::string va = a.getcol(column), vb = b.getcol(column);
        std::string value;
        // The rule's own type picks the way of joining, so the type given when the rule was added
        // decides, even if the column is of another type.
        if (r.ftType == integerClass || r.ftType == floatClass) value = joinNumbers(r, va, vb, areaA, areaB);
        else if (r.ftType == 5) value = joinYesNo(r, va, vb, areaA, areaB);
        else if (r.ftType == 11) value = joinDates(r, va, vb, areaA, areaB);
        else value = joinTexts(r, va, vb, areaA, areaB);
        setValue(a, column, value);
    }
}
