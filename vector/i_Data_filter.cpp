// The attribute filter: object values by column or pseudo-column, the conditions, and the
// searches, sorts and lists over the layer.
#include "vector/i_Data_filter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string_view>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_util.h"
#include "platform/text.h"
#include "vector/i_criteria_codes.h"

namespace {

using namespace pseudoColumn;

bool isColumn(const TgobArray* g, int colIndex) {
    return g && g->columns() && colIndex >= 0 && colIndex < g->columns()->count();
}

bool known(const TgobArray* g, int colIndex) { return (colIndex <= caption && colIndex >= z) || isColumn(g, colIndex); }

int typeOf(const TgobArray* g, int colIndex) {
    switch (colIndex) {
        case caption:
        case id: return compareType::text;
        case styleNumber:
        case objectType: return compareType::integer;
        case area:
        case length:
        case z: return compareType::number;
        default: break;
    }
    if (!isColumn(g, colIndex)) return compareType::text;
    const int fieldType = g->columns()->getitem(colIndex)->datatype();
    const bool compared = fieldType == compareType::integer || fieldType == compareType::boolean ||
                          fieldType == compareType::number;
    return compared ? fieldType : compareType::text;
}

// A column's stored value without its enclosing quotes, as getcol gives it, without a copy.
std::string_view storedText(const Tgob& g, int colIndex) {
    if (colIndex < 0 || colIndex >= g.dataList.count()) return {};
    std::string_view s = g.dataList[colIndex];
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The value of a text-typed column or pseudo-column.
std::string_view textOf(const Tgob& g, int colIndex) {
    if (colIndex == caption) return g.caption();
    if (colIndex == id) return g.id();
    return storedText(g, colIndex);
}

// The value of an integer- or number-typed column or pseudo-column; stored numbers use the
// point.
double numberOf(Tgob& g, int colIndex, int type) {
    switch (colIndex) {
        case styleNumber: return g.styleNumber;
        case objectType: return g.obType();
        case area: return g.area();
        case length: return g.lineLength();
        case z: return g.z;
        default: break;
    }
    const std::string s(storedText(g, colIndex));
    return type == compareType::integer ? os->StrToInt(s) : Tos::StrToDoubleUK(s);
}

bool boolOf(const Tgob& g, int colIndex) { return Tos::StrAsBool(std::string(storedText(g, colIndex))); }

template <class T>
bool compared(const T& value, const T& condition, int op) {
    switch (op) {
        case criterionOp::equal: return value == condition;
        case criterionOp::notEqual: return value != condition;
        case criterionOp::greater: return value > condition;
        case criterionOp::greaterOrEqual: return value >= condition;
        case criterionOp::less: return value < condition;
        case criterionOp::lessOrEqual: return value <= condition;
        default: return true;
    }
}

int operatorCode(const std::string& word) {
    if (word == "<>") return criterionOp::notEqual;
    if (word == ">") return criterionOp::greater;
    if (word == ">=") return criterionOp::greaterOrEqual;
    if (word == "<") return criterionOp::less;
    if (word == "<=") return criterionOp::lessOrEqual;
    if (word == "LIKE") return criterionOp::contains;
    return criterionOp::equal;
}

std::string typeWord(int obType) {
    switch (obType) {
        case 1: return "point";
        case 2: return "line";
        case 6: return "polygon";
        case 20: return "text";
        default: return {};
    }
}

// The value as the value lists show it: numbers with the user's decimal separator.
std::string valueText(Tgob& g, int colIndex) {
    switch (colIndex) {
        case z: return os->DoubleToStr(g.z, 2);
        case length: return os->DoubleToStr(g.lineLength(), 6);
        case area: return os->DoubleToStr(g.area(), 2);
        case id: return g.id();
        case objectType: return typeWord(g.obType());
        case styleNumber: return std::to_string(g.styleNumber);
        case caption: return g.caption();
        default: return std::string(storedText(g, colIndex));
    }
}

// The value by the comparison type as a text: integers in decimal, Booleans "yes" or "no".
std::string keyText(Tgob& g, int colIndex, int type) {
    switch (type) {
        case compareType::integer: return std::to_string(static_cast<int>(numberOf(g, colIndex, type)));
        case compareType::boolean: return Tos::BoolAsStr(boolOf(g, colIndex));
        default: return std::string(textOf(g, colIndex));
    }
}

bool isNumeric(int type) { return type == compareType::integer || type == compareType::number; }

// Positions 0..n-1 in the order of the keys, equal keys keeping their order.
TiList numberOrder(const std::vector<double>& keys) {
    TiList order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

TiList textOrder(TStringList& keys) {
    keys.sort();
    TiList order;
    order.reserve(static_cast<std::size_t>(keys.count()));
    for (int i = 0; i < keys.count(); ++i) order.push_back(static_cast<std::int32_t>(keys.object(i)));
    return order;
}

TiList sortOrder(TgobArray& g, int colIndex) {
    const int type = typeOf(&g, colIndex);
    const int n = g.getcount();
    if (isNumeric(type)) {
        std::vector<double> keys;
        keys.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) keys.push_back(numberOf(*g.getItem(i), colIndex, type));
        return numberOrder(keys);
    }
    TStringList keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) keys.add(keyText(*g.getItem(i), colIndex, type), i);
    return textOrder(keys);
}

// The texts, each kept once ignoring case (its first form), sorted ignoring case.
void distinctSorted(const std::vector<std::string>& texts, TStringList& values) {
    TStringList sorted;
    sorted.reserve(static_cast<int>(texts.size()));
    for (const std::string& s : texts) sorted.add(s);
    sorted.sort();
    values.beginUpdate();
    for (int i = 0; i < sorted.count(); ++i)
        if (values.empty() || !plat::sameTextNoCase(values[values.count() - 1], sorted[i])) values.add(sorted[i]);
    values.endUpdate();
}

// The numbers of the texts when all read as numbers.
bool allNumbers(const std::vector<std::string>& texts, std::vector<double>& numbers) {
    for (const std::string& s : texts) {
        double d = 0;
        if (!os->StrToDouble(s, d)) return false;
        numbers.push_back(d);
    }
    return true;
}

void writeNumbers(std::vector<double>& numbers, TStringList& values) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const bool fractions = std::any_of(numbers.begin(), numbers.end(), [](double d) { return d != std::trunc(d); });
    values.beginUpdate();
    for (double d : numbers) values.add(os->DoubleToStr(d, fractions ? 3 : 0));
    values.endUpdate();
}

}  // namespace

// ---------------------------------------------------------------- conditions

TfilterItem::TfilterItem(const TgobArray* g, int colIndex)
    : op(criterionOp::equal), ftType(typeOf(g, colIndex)), colIndex(known(g, colIndex) ? colIndex : noColumn) {}

void TfilterItem::setValue(const std::string& value) {
    switch (ftType) {
        case compareType::integer: iValue = os->StrToInt(value); break;
        case compareType::boolean: bValue = Tos::StrAsBool(value); break;
        case compareType::number: dValue = os->StrToDouble(value); break;
        default:
            strValue = value.size() >= 2 && value.front() == '\'' ? value.substr(1, value.size() - 2) : value;
            break;
    }
}

bool TfilterItem::passes(Tgob& g) const {
    if (colIndex == noColumn) return false;
    switch (ftType) {
        case compareType::integer: return compared(static_cast<int>(numberOf(g, colIndex, ftType)), iValue, op);
        case compareType::number: return compared(numberOf(g, colIndex, ftType), dValue, op);
        case compareType::boolean: {
            const bool value = boolOf(g, colIndex);
            return op == criterionOp::equal ? value == bValue : op != criterionOp::notEqual || value != bValue;
        }
        default: break;
    }
    const std::string_view value = textOf(g, colIndex);
    switch (op) {
        case criterionOp::contains: return value.find(strValue) != std::string_view::npos;
        case criterionOp::equal: return value == strValue;
        case criterionOp::notEqual: return value != strValue;
        default: return true;
    }
}

// ---------------------------------------------------------------- the filter and its selection

TgobFilter::TgobFilter(TgobArray* g) : fg(g) {
    selG.owned = false;
    if (fg) selG.shareColumns(*fg);
    selectAll();
}

void TgobFilter::emptySelection() {
    selected.clear();
    selG.clearObjects();
}

void TgobFilter::select(Tgob* g, int position) {
    selG.place(g);
    selected.push_back(position);
}

void TgobFilter::selectAll() {
    emptySelection();
    if (!fg) return;
    selected.reserve(static_cast<std::size_t>(fg->getcount()));
    for (int i = 0; i < fg->getcount(); ++i) select(fg->getItem(i), i);
}

const TStringList& TgobFilter::fields() {
    ffields.clear();
    if (fg && fg->columns())
        for (int i = 0; i < fg->columns()->count(); ++i) ffields.add(fg->columns()->getName(i));
    return ffields;
}

void TgobFilter::clear() {
    a.clear();
    selectAll();
}

TfilterItem& TgobFilter::add(int colIndex) { return *a.emplace_back(std::make_unique<TfilterItem>(fg, colIndex)); }

int TgobFilter::colIndex(const std::string& name) const {
    if (name == "caption") return caption;
    if (name == "style number") return styleNumber;
    if (name == "object type") return objectType;
    if (name == "qv_id") return id;
    if (name == "z") return z;
    const int column = fg && fg->columns() ? fg->columns()->indexOf(name) : -1;
    return column >= 0 ? column : noColumn;
}

void TgobFilter::setFilter(const TStringList& lines) {
    clear();
    for (int i = 0; i < lines.count(); ++i) {
        std::string rest = lines[i];
        TfilterItem& item = add(colIndex(Tos::GetnextEx(rest, '=')));
        item.op = operatorCode(Tos::GetnextEx(rest, ' '));
        item.setValue(rest);
    }
}

bool TgobFilter::search() {
    emptySelection();
    if (!fg) return false;
    for (int i = 0; i < fg->getcount(); ++i) {
        Tgob* g = fg->getItem(i);
        if (selectionOnly && g->state != 3) continue;
        if (std::all_of(a.begin(), a.end(), [g](const auto& item) { return item->passes(*g); })) select(g, i);
    }
    if (!selected.empty()) selG.updateBounds();
    return !selected.empty();
}

void TgobFilter::Delete(int row) {
    if (!fg || row < 0 || row >= static_cast<int>(selected.size())) return;
    const std::int32_t position = selected[static_cast<std::size_t>(row)];
    std::vector<Tgob*> kept;
    for (int i = 0; i < selG.getcount(); ++i)
        if (i != row) kept.push_back(selG.getItem(i));
    selected.erase(selected.begin() + row);
    for (std::int32_t& p : selected)
        if (p > position) --p;
    selG.clearObjects();
    for (Tgob* g : kept) selG.place(g);
    fg->Delete(position);
}

void TgobFilter::setAll(int colIndex, const std::string& value) {
    if (colIndex < z || colIndex == objectType || colIndex == area || colIndex == length) return;
    std::set<TgobArray*> layers;
    for (int i = 0; i < selG.getcount(); ++i) {
        Tgob& g = *selG.getItem(i);
        switch (colIndex) {
            case z: g.z = os->StrToDouble(value); break;
            case id: g.setId(value); break;
            case styleNumber: g.styleNumber = os->StrToInt(value); break;
            case caption: g.setCaption(value); break;
            default: g.setcol(colIndex, value); break;
        }
        layers.insert(g.g);
    }
    for (TgobArray* layer : layers)
        if (layer) layer->setChanged(true);
}

void TgobFilter::saveSelection(TgobArray& target) const {
    target.clear();
    if (fg) target.copy(*fg, selected);
}

void TgobFilter::SelectSelection() {
    if (!fg) return;
    for (int i = 0; i < fg->getcount(); ++i) fg->getItem(i)->state = 0;
    for (std::int32_t position : selected) fg->getItem(position)->state = 3;
}

// ---------------------------------------------------------------- sorts and lists

void TgobFilter::Sort(TgobArray& g, int colIndex, bool Ascending) {
    if (!known(&g, colIndex)) return;
    TiList order = sortOrder(g, colIndex);
    if (!Ascending) std::reverse(order.begin(), order.end());
    g.reorder(order);
}

void TgobFilter::Sort(TgobArray& g, int colIndex, const TStringList& Values) {
    selected.clear();
    selG.clear();  // ends the use of the filter's layer's columns
    if (g.columns()) selG.getColumns().assign(*g.columns());
    if (!known(&g, colIndex)) return;
    std::vector<TiList> groups(static_cast<std::size_t>(Values.count()));
    for (int i = 0; i < g.getcount(); ++i) {
        const int value = Values.indexOf(valueText(*g.getItem(i), colIndex));
        if (value >= 0) groups[static_cast<std::size_t>(value)].push_back(i);
    }
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        for (std::int32_t position : *group) select(g.getItem(position), position);
}

void TgobFilter::getMinMax(int colIndex, double& min, double& max) {
    min = max = 0;
    const int type = colIndex == id ? compareType::integer : typeOf(fg, colIndex);
    if (!known(fg, colIndex) || !isNumeric(type)) return;
    for (int i = 0; i < selG.getcount(); ++i) {
        Tgob& g = *selG.getItem(i);
        const double value = colIndex == id ? os->StrToInt(g.id()) : numberOf(g, colIndex, type);
        if (i == 0) min = max = value;
        min = std::min(min, value);
        max = std::max(max, value);
    }
}

void TgobFilter::getUniqueValues(TgobArray& g, int colIndex, TStringList& values) {
    values.clear();
    if (!known(&g, colIndex)) return;
    std::unordered_set<std::string> seen;
    std::vector<std::string> texts;  // each text once, in the order first met
    for (int i = 0; i < g.getcount(); ++i) {
        std::string text = valueText(*g.getItem(i), colIndex);
        if (seen.insert(text).second) texts.push_back(std::move(text));
    }
    std::vector<double> numbers;
    if (allNumbers(texts, numbers))
        writeNumbers(numbers, values);
    else
        distinctSorted(texts, values);
}

bool TgobFilter::selectRows(int colindex, const TStringList& values) {
    a.clear();
    emptySelection();
    if (!fg || !known(fg, colindex)) return false;
    const int type = typeOf(fg, colindex);
    Tdlist numbers;
    if (type == compareType::number)
        for (int i = 0; i < values.count(); ++i) numbers.push_back(os->StrToDouble(values[i]));
    for (int i = 0; i < fg->getcount(); ++i) {
        Tgob* g = fg->getItem(i);
        const bool found = type == compareType::number ? util->inList(numbers, numberOf(*g, colindex, type))
                                                       : values.indexOf(keyText(*g, colindex, type)) >= 0;
        if (found) select(g, i);
    }
    return !selected.empty();
}
