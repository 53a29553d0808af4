// The attribute filter: object values by column or pseudo-column, the conditions, and the
// searches, sorts and lists over the layer.
#include "vector/i_Data_filter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <string_view>
#include <unordered_map>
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

// The pseudo-columns are recognised by range, with z as the lowest code and caption as the
// highest, so a further one has to lie between them.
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
    // The comparison types share their numbers with the field types, which is why fieldType can be
    // returned as it is. A column of a field type other than these three is compared as text.
    const bool compared = fieldType == compareType::integer || fieldType == compareType::boolean ||
                          fieldType == compareType::number;
    return compared ? fieldType : compareType::text;
}

// A column's stored value without its enclosing quotes, as getcol gives it, without a copy.
std::string_view storedText(const Tgob& g, int colIndex) {
    // An object may hold fewer values than the layer has columns; a missing one reads as empty.
    // The view points into the object's own data and must not outlive a change to it.
    if (colIndex < 0 || colIndex >= g.dataList.count()) return {};
    std::string_view s = g.dataList.view(colIndex);
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The value of a text-typed column or pseudo-column.
std::string_view textOf(const Tgob& g, int colIndex) {
    if (colIndex == caption) return g.captionView();
    if (colIndex == id) return g.idView();
    return storedText(g, colIndex);
}

// A stored number, written with the point (0 when it is none): plain decimals directly,
// other forms through the services' reader.
double storedNumber(std::string_view s) {
    // Letting only digits, point and minus through keeps from_chars away from forms it would also
    // accept, such as "1e5" or "inf"; these go to the services' reader.
    const bool plain = !s.empty() && s.size() < 32 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    double d = 0;
    // The whole text has to be used up: "1-2" looks plain, but from_chars stops after the 1, so
    // the reader decides.
    if (plain && std::from_chars(s.data(), s.data() + s.size(), d).ptr == s.data() + s.size()) return d;
    return Tos::StrToDoubleUK(std::string(s));
}

// A real number as an integer: to the nearest, halves to even, held to the integer range.
int integerOf(double d) {
    // The clamp comes before the cast, as converting a double outside the int range is undefined:
    // 3e9 becomes 2147483647. Halves go to even, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::clamp(std::nearbyint(d), double(INT_MIN), double(INT_MAX)));
}

// The value of an integer- or number-typed column or pseudo-column.
double numberOf(Tgob& g, int colIndex, int type) {
    switch (colIndex) {
        case styleNumber: return g.styleNumber;
        case objectType: return g.obType();
        case area: return g.area();
        case length: return g.lineLength();
        case z: return g.z();
        default: break;
    }
    const std::string_view s = storedText(g, colIndex);
    if (type != compareType::integer) return storedNumber(s);
    int i = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), i);
    // Whole numbers in range take the short way. "7.6" stops at the point and is rounded to 8;
    // "99999999999" fails as out of range and is held to 2147483647.
    return error == std::errc() && end == s.data() + s.size() ? i : integerOf(storedNumber(s));
}

bool boolOf(const Tgob& g, int colIndex) { return Tos::StrAsBool(std::string(storedText(g, colIndex))); }

// Asks the processor for the values of the objects a little ahead of position i, which a
// scan reaches later: the objects and their value lists lie apart in memory, so that a scan
// that waits for each in turn is bound by the memory's latency.
void prefetchValues(const TgobArray& g, int i) {
    // The two distances work in step: at i = 0 the value list of object 32 is requested, and at i
    // = 16 that list is read to request its text. Both are hints that change no result, but
    // getItem needs a valid position, hence the tests against the count.
    constexpr int objectsAhead = 32, valuesAhead = 16;
    if (i + objectsAhead < g.getcount()) __builtin_prefetch(&g.getItem(i + objectsAhead)->dataList);
    if (i + valuesAhead < g.getcount()) {
        const TgobValues& values = g.getItem(i + valuesAhead)->dataList;
        if (!values.empty()) __builtin_prefetch(values.view(0).data());
    }
}

template <class T>
bool compared(const T& value, const T& condition, int op) {
    switch (op) {
        case criterionOp::equal: return value == condition;
        case criterionOp::notEqual: return value != condition;
        case criterionOp::greater: return value > condition;
        case criterionOp::greaterOrEqual: return value >= condition;
        case criterionOp::less: return value < condition;
        case criterionOp::lessOrEqual: return value <= condition;
        // An operator that has no meaning for numbers, such as contains, lets every value pass.
        default: return true;
    }
}

// Words are matched exactly, LIKE in capitals only. Whatever is not listed, "=" and an empty word
// included, means equal.
int operatorCode(const std::string& word) {
    if (word == "<>") return criterionOp::notEqual;
    if (word == ">") return criterionOp::greater;
    if (word == ">=") return criterionOp::greaterOrEqual;
    if (word == "<") return criterionOp::less;
    if (word == "<=") return criterionOp::lessOrEqual;
    if (word == "LIKE") return criterionOp::contains;
    return criterionOp::equal;
}

// The value as the value lists show it: numbers with the user's decimal separator.
std::string valueText(Tgob& g, int colIndex) {
    // z and area are given with 2 decimals and length with 6, so values that differ only beyond
    // that share one text and fall together in the value lists and in the sort by values.
    switch (colIndex) {
        case z: return os->DoubleToStr(g.z(), 2);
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
        // Going through the number brings different spellings to one text: a stored "7.0" and "7"
        // both give "7".
        case compareType::integer: return std::to_string(static_cast<int>(numberOf(g, colIndex, type)));
        case compareType::boolean: return Tos::BoolAsStr(boolOf(g, colIndex));
        default: return std::string(textOf(g, colIndex));
    }
}

bool isNumeric(int type) { return type == compareType::integer || type == compareType::number; }

// The positions of g's objects in the order of their numbers, equal ones keeping their order.
TiList numberOrder(TgobArray& g, int colIndex, int type) {
    std::vector<std::pair<double, std::int32_t>> keys;
    keys.reserve(static_cast<std::size_t>(g.getcount()));
    for (int i = 0; i < g.getcount(); ++i) {
        prefetchValues(g, i);
        keys.emplace_back(numberOf(*g.getItem(i), colIndex, type), i);
    }
    // Pairs compare by number first and then by position, so equal numbers keep their order
    // although std::sort is not stable.
    std::sort(keys.begin(), keys.end());
    TiList order;
    order.reserve(keys.size());
    for (const auto& key : keys) order.push_back(key.second);
    return order;
}

// The positions of g's objects in the order of their texts as the class library's list sorts
// them (ignoring case, equal ones keeping their order): the distinct texts are sorted, and
// the objects are dealt out by the rank of their text.
TiList textOrder(TgobArray& g, int colIndex, int type) {
    const int n = g.getcount();
    // The keys are views into the objects' own texts, so the objects must stay unchanged while the
    // map is in use.
    std::unordered_map<std::string_view, std::int32_t> idOf;  // the distinct texts, numbered
    TStringList distinct;  // each with its number in the object slot
    std::vector<std::int32_t> ids;  // of each object
    ids.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        prefetchValues(g, i);
        const Tgob& object = *g.getItem(i);
        const std::string_view text = type == compareType::boolean ? (boolOf(object, colIndex) ? "yes" : "no")
                                                                   : textOf(object, colIndex);
        // The count before the add is the number of a new text, so numbers run 0, 1, 2 in the
        // order first met. Texts that differ only in case get separate numbers here and are joined
        // by rank below.
        const auto [entry, added] = idOf.emplace(text, distinct.count());
        if (added) distinct.add(std::string(text), entry->second);
        ids.push_back(entry->second);
    }
    distinct.sort();
    std::vector<std::int32_t> rankOf(static_cast<std::size_t>(distinct.count()));
    int rank = -1;
    for (int i = 0; i < distinct.count(); ++i) {
        // Neighbours that are equal ignoring case share a rank. For the objects b, A, a, b the
        // text numbers are 0, 1, 2, 0; sorting puts A and a before b, so numbers 1 and 2 get rank
        // 0 and number 0 gets rank 1.
        if (i == 0 || !plat::sameTextNoCase(distinct[i - 1], distinct[i])) ++rank;
        rankOf[static_cast<std::size_t>(distinct.object(i))] = rank;
    }
    // Counting sort by rank: start[r] is where the objects of rank r begin.
    std::vector<std::int32_t> start(static_cast<std::size_t>(rank + 2), 0);
    // Each object is counted one slot above its rank, so that the running sum turns the counts
    // into starts. In the example the counts 0, 2, 2 become 0, 2, 4; the last entry is the total.
    for (std::int32_t textId : ids) ++start[static_cast<std::size_t>(rankOf[static_cast<std::size_t>(textId)]) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    TiList order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::int32_t r = rankOf[static_cast<std::size_t>(ids[static_cast<std::size_t>(i)])];
        // Taking the objects in layer order and moving the start on after each keeps equal texts
        // in their order: b, A, a, b gives the positions 1, 2, 0, 3.
        order[static_cast<std::size_t>(start[static_cast<std::size_t>(r)]++)] = i;
    }
    return order;
}

TiList sortOrder(TgobArray& g, int colIndex) {
    const int type = typeOf(&g, colIndex);
    // Booleans go the text way as "yes" and "no", so "no" comes first in ascending order.
    return isNumeric(type) ? numberOrder(g, colIndex, type) : textOrder(g, colIndex, type);
}

// The texts, each kept once ignoring case (its first form), sorted ignoring case.
void distinctSorted(const std::vector<std::string>& texts, TStringList& values) {
    TStringList sorted;
    sorted.reserve(static_cast<int>(texts.size()));
    for (const std::string& s : texts) sorted.add(s);
    sorted.sort();
    values.beginUpdate();
    // The list is sorted, so comparing with the last value kept is enough to find a repeat.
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
    // One fraction decides the format of the whole list: 1 and 2.5 are both written with 3
    // decimals, whereas 1 and 2 are written with none.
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
            // A leading apostrophe marks a quoted text, which loses its first and last character:
            // 'oak' has 5 characters, and the 3 from position 1 are kept. The length test keeps
            // size - 2 from wrapping below zero.
            strValue = value.size() >= 2 && value.front() == '\'' ? value.substr(1, value.size() - 2) : value;
            break;
    }
}

bool TfilterItem::passes(Tgob& g) const {
    // A condition on an unknown column fails for each object, so one such condition leaves a
    // search without results.
    if (colIndex == noColumn) return false;
    switch (ftType) {
        case compareType::integer: return compared(static_cast<int>(numberOf(g, colIndex, ftType)), iValue, op);
        case compareType::number: return compared(numberOf(g, colIndex, ftType), dValue, op);
        case compareType::boolean: {
            const bool value = boolOf(g, colIndex);
            // Only equal and not equal test a Boolean; with another operator the object passes.
            return op == criterionOp::equal ? value == bValue : op != criterionOp::notEqual || value != bValue;
        }
        default: break;
    }
    const std::string_view value = textOf(g, colIndex);
    switch (op) {
        case criterionOp::contains: return value.find(strValue) != std::string_view::npos;
        case criterionOp::equal: return value == strValue;
        case criterionOp::notEqual: return value != strValue;
        // Texts have no order here: greater, less and their kin let the object pass.
        default: return true;
    }
}

// ---------------------------------------------------------------- the filter and its selection

TgobFilter::TgobFilter(TgobArray* g) : fg(g) {
    // The selection holds pointers to objects that belong to the layer, so it must not free them.
    // This is set before the first object is placed in it.
    selG.owned = false;
    if (!fg) return;
    selG.shareColumns(*fg);
    selectAll();
}

// selected and selG run in parallel: the same row in both is the position and the object of one
// selected item. They are therefore emptied together here and filled together in select.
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
    selected.reserve(static_cast<std::size_t>(fg->getcount()));
    for (int i = 0; i < fg->getcount(); ++i) select(fg->getItem(i), i);
}

// The list is a member rebuilt by each call, so the reference returned shows the latest names and
// lives as long as the filter.
const TStringList& TgobFilter::fields() {
    ffields.clear();
    if (fg && fg->columns())
        for (int i = 0; i < fg->columns()->count(); ++i) ffields.add(fg->columns()->getName(i));
    return ffields;
}

// Without conditions everything counts as selected, so dropping them also selects the whole layer
// again.
void TgobFilter::clear() {
    a.clear();
    if (fg) selectAll();
}

// Conditions are held by pointer, so the reference returned stays valid when more are added. A new
// one tests for equal until op is set.
TfilterItem& TgobFilter::add(int colIndex) { return *a.emplace_back(std::make_unique<TfilterItem>(fg, colIndex)); }

int TgobFilter::colIndex(const std::string& name) const {
    // These words are compared exactly and come before the column names, so a column named "z" is
    // not reached by its name.
    if (name == "caption") return caption;
    if (name == "style number") return styleNumber;
    if (name == "object type") return objectType;
    if (name == "qv_id") return id;
    if (name == "z") return z;
    const int column = fg && fg->columns() ? fg->columns()->indexOf(name) : -1;
    return column >= 0 ? column : noColumn;
}

// Only sets the conditions: after clear the whole layer is selected, and it stays so until search
// is called.
void TgobFilter::setFilter(const TStringList& lines) {
    clear();
    for (int i = 0; i < lines.count(); ++i) {
        std::string rest = lines[i];
        // The line is taken apart from the left: "height=>= 5" gives the name "height", then the
        // operator ">=" and the value "5". The split at the first equals sign leaves the one in
        // the operator alone.
        TfilterItem& item = add(colIndex(Tos::GetnextEx(rest, '=')));
        item.op = operatorCode(Tos::GetnextEx(rest, ' '));
        item.setValue(rest);
    }
}

bool TgobFilter::search() {
    emptySelection();
    if (!fg) return false;
    const int n = fg->getcount();
    for (int i = 0; i < n; ++i) {
        prefetchValues(*fg, i);
        Tgob* g = fg->getItem(i);
        // State 3 marks an object as selected in the layer, as SelectSelection sets it.
        if (selectionOnly && g->state != 3) continue;
        // An object has to pass all conditions; with none set, each object passes.
        if (std::all_of(a.begin(), a.end(), [g](const auto& item) { return item->passes(*g); })) select(g, i);
    }
    if (!selected.empty()) selG.updateBounds();
    return !selected.empty();
}

void TgobFilter::Delete(int row) {
    if (!fg || row < 0 || row >= static_cast<int>(selected.size())) return;
    // Taken before the row is erased, as both the shift below and the layer's Delete need it.
    const std::int32_t position = selected[static_cast<std::size_t>(row)];
    std::vector<Tgob*> kept;
    for (int i = 0; i < selG.getcount(); ++i)
        if (i != row) kept.push_back(selG.getItem(i));
    selected.erase(selected.begin() + row);
    // Positions behind the deleted object move down by one: from 2, 5, 7, deleting row 1 removes
    // position 5 and leaves 2, 6.
    for (std::int32_t& p : selected)
        if (p > position) --p;
    // The selection is rebuilt without the object before the layer deletes it, so that selG does
    // not keep a pointer to it.
    selG.clearObjects();
    for (Tgob* g : kept) selG.place(g);
    fg->Delete(position);
}

void TgobFilter::setAll(int colIndex, const std::string& value) {
    // Object type, area and length follow from the object itself and cannot be set.
    if (colIndex < z || colIndex == objectType || colIndex == area || colIndex == length) return;
    std::set<TgobArray*> layers;
    for (int i = 0; i < selG.getcount(); ++i) {
        Tgob& g = *selG.getItem(i);
        switch (colIndex) {
            case z: g.setZ(os->StrToDouble(value)); break;
            case id: g.setId(value); break;
            case styleNumber: g.styleNumber = os->StrToInt(value); break;
            case caption: g.setCaption(value); break;
            default: g.setcol(colIndex, value); break;
        }
        // Layers are gathered from the objects and not taken from fg, since a sort by values may
        // have filled the selection from another layer. The set marks each of them once, and an
        // object without a layer adds a null that is passed over.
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
    for (std::int32_t position : selected)
        if (position < fg->getcount()) fg->getItem(position)->state = 3;  // the layer may have shrunk since
}

// ---------------------------------------------------------------- sorts and lists

void TgobFilter::Sort(TgobArray& g, int colIndex, bool Ascending) {
    if (!known(&g, colIndex)) return;
    TiList order = sortOrder(g, colIndex);
    // Reversing the finished order also reverses equal values: those keep the layer's order when
    // ascending and stand in the opposite order when descending.
    if (!Ascending) std::reverse(order.begin(), order.end());
    g.reorder(order);
}

void TgobFilter::Sort(TgobArray& g, int colIndex, const TStringList& Values) {
    selected.clear();
    selG.clear();  // ends the use of the filter's layer's columns
    if (g.columns()) selG.getColumns().assign(*g.columns());
    if (!known(&g, colIndex)) return;
    // One group for each listed value, holding positions in layer order. Objects whose value is
    // not listed join no group and so stay out of the selection.
    std::vector<TiList> groups(static_cast<std::size_t>(Values.count()));
    for (int i = 0; i < g.getcount(); ++i) {
        const int value = Values.indexOf(valueText(*g.getItem(i), colIndex));
        if (value >= 0) groups[static_cast<std::size_t>(value)].push_back(i);
    }
    // Groups are taken from the last value to the first: with the values a, b the objects of b
    // come before those of a.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        for (std::int32_t position : *group) select(g.getItem(position), position);
}

void TgobFilter::getMinMax(int colIndex, double& min, double& max) {
    min = max = 0;
    // Ids count as text elsewhere; here they are treated as integers, so that their range can be
    // found.
    const int type = colIndex == id ? compareType::integer : typeOf(fg, colIndex);
    if (!known(fg, colIndex) || !isNumeric(type)) return;
    for (int i = 0; i < selG.getcount(); ++i) {
        Tgob& g = *selG.getItem(i);
        const double value = colIndex == id ? os->StrToInt(g.id()) : numberOf(g, colIndex, type);
        // The first object sets both ends, so the initial 0 does not enter the range: 5 and 9 give
        // 5 to 9. With nothing selected both stay 0.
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
        prefetchValues(g, i);
        std::string text = valueText(*g.getItem(i), colIndex);
        // insert gets a copy, so the text can be moved into the list afterwards. Exact repeats end
        // here, which leaves the number test and the sort only the distinct texts.
        if (seen.insert(text).second) texts.push_back(std::move(text));
    }
    std::vector<double> numbers;
    if (allNumbers(texts, numbers))
        writeNumbers(numbers, values);
    else
        distinctSorted(texts, values);
}

bool TgobFilter::selectRows(int colindex, const TStringList& values) {
    // The conditions are dropped because the rows now come from the values alone. An unknown
    // column therefore ends with an empty selection and no conditions.
    a.clear();
    emptySelection();
    if (!fg || !known(fg, colindex)) return false;
    const int type = typeOf(fg, colindex);
    Tdlist numbers;
    // For number columns the values are converted once before the scan and compared as numbers;
    // the other types compare by the text of keyText.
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
