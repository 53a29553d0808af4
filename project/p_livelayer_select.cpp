// The live layer's selection by an SQL condition or by criteria, and its summary report.
//
// Criteria combine with AND, tested in list order while the running answer holds (the first
// always); one that cannot be evaluated (a missing column, no external data or row) leaves
// the answer as it was. Texts compare case-sensitively with the object's text V looked for
// in the criterion's value W ("contains": V occurs within W). Style-number lists are items
// separated by commas: a number, or a range low-high or low..high.
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "database/i_sql_gob.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_units.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "vector/i_criteria_codes.h"

namespace {

// kListEqual is handled like equal wherever it is tested here.
constexpr int kStartsWith = 2, kEndsWith = 3, kListEqual = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The object's text is looked for in the criterion's, not the reverse: V "oak" meets "contains"
// with W "oak woodland", while V "oak woodland" does not with W "oak". An empty V meets contains,
// starts-with and ends-with for any W.
bool textMeets(const std::string& v, const std::string& w, int opcode) {
    switch (opcode) {
        case criterionOp::contains: return w.find(v) != std::string::npos;
        case kStartsWith: return w.starts_with(v);
        case kEndsWith: return w.ends_with(v);
        case criterionOp::equal: return v == w;
        case criterionOp::notEqual: return v != w;
        case criterionOp::notNone: return !v.empty();
        // An operator with no meaning for text lets the object through.
        default: return true;
    }
}

// Compares exactly, without a tolerance, so a computed area or length equals the given number only
// when both are the same double. Operators not listed answer true.
bool numberMeets(double v, const std::string& text, int opcode) {
    const double w = Tos::StrToDoubleUK(text);
    switch (opcode) {
        case criterionOp::equal:
        case kListEqual: return v == w;
        case criterionOp::notEqual: return v != w;
        case criterionOp::greater: return v > w;
        case criterionOp::greaterOrEqual: return v >= w;
        case criterionOp::less: return v < w;
        case criterionOp::lessOrEqual: return v <= w;
        default: return true;
    }
}

// For style numbers and style names these operators take the value as a list; the others compare
// it as one value.
bool isListOp(int opcode) {
    return opcode == criterionOp::equal || opcode == criterionOp::notEqual || opcode == kListEqual;
}

// An item of a style-number list: a number, or a range whose low end is the digits it
// starts with and whose high end all digits after them.
bool itemHolds(const std::string& item, int number) {
    // Without a dash or two dots the item is one number.
    if (item.find('-') == std::string::npos && item.find("..") == std::string::npos)
        return os->StrToInt(item) == number;
    // "100-120" gives the low end 100 and the high end 120. Blanks round the dash do no harm, as
    // only digits are gathered; but "1-2-3" has the high end 23.
    std::size_t run = 0;
    while (run < item.size() && isDigit(item[run])) ++run;
    std::string high;
    for (std::size_t i = run; i < item.size(); ++i)
        if (isDigit(item[i])) high += item[i];
    return os->StrToInt(item.substr(0, run)) <= number && number <= os->StrToInt(high);
}

// Takes its own copy of the list, because getnext cuts items off the front until it is empty. An
// empty list holds no number.
bool styleListHolds(std::string list, int number) {
    while (!list.empty())
        if (itemHolds(Tos::getnext(list), number)) return true;
    return false;
}

// Names are separated by bars and compared whole, so "Road" is not found in "Main Road|River". An
// empty list, or a bar at the end, counts as holding the empty name.
bool nameListHolds(const std::string& list, const std::string& name) {
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = list.find('|', from);
        if (list.compare(from, bar == std::string::npos ? std::string::npos : bar - from, name) == 0) return true;
        if (bar == std::string::npos) return false;
        from = bar + 1;
    }
}

// The criterion's answer for the object; none when it cannot be evaluated.
std::optional<bool> meets(Tlivelayer& g, Tcriteria& criteria, const Tcriterion& c, Tgob& ob) {
    switch (c.dataType) {
        case 0: {
            // A layer without columns is treated like a missing column.
            const int col = g.columns() ? g.columns()->indexOf(c.field) : -1;
            if (col < 0) return std::nullopt;
            return textMeets(ob.getcol(col), c.value, c.opcode);
        }
        case 1: {
            if (!g.externalData) return std::nullopt;
            TstyleLink& link = *g.styleLink;
            // The row found here is kept by the link for the object's further criteria, which is
            // why selectByCriteria resets externalFound for each object.
            if (!link.externalRow(ob)) return std::nullopt;
            const int col = link.externalField(c.field);
            if (col < 0) return std::nullopt;
            return textMeets(link.externalRowValue(ob, col), c.value, c.opcode);
        }
        case 2: return criteria.MeetsCoordCriteria(c, ob);
        // An object of the wrong type answers false instead of giving no answer, so an area
        // criterion, even "not equal", drops lines and points.
        case 3: return ob.obType() == 6 && numberMeets(ob.area(), c.value, c.opcode);
        case 4: return (ob.obType() == 2 || ob.obType() == 6) && numberMeets(ob.lineLength(), c.value, c.opcode);
        case 6:
            // The comparison turns the list's answer round for "not equal": a number in the list
            // gives true != true, hence false.
            if (isListOp(c.opcode)) return styleListHolds(c.value, ob.styleNumber) != (c.opcode == criterionOp::notEqual);
            // The value goes through an integer first, so it is read the same way as the items of
            // a list.
            return numberMeets(ob.styleNumber, std::to_string(os->StrToInt(c.value)), c.opcode);
        case 7: return textMeets(ob.caption(), c.value, c.opcode);
        case 8: {
            const int type = styleman->ObjectCode(c.value);
            // Object types know only equal and not equal; other operators give no answer.
            if (c.opcode == criterionOp::equal) return ob.obType() == type;
            if (c.opcode == criterionOp::notEqual) return ob.obType() != type;
            return std::nullopt;
        }
        case 9: return criteria.MeetsSeedCriteria(c, ob);
        case 18: {
            const std::string name = g.styleLink->getStyleName(ob);
            if (isListOp(c.opcode)) return nameListHolds(c.value, name) != (c.opcode == criterionOp::notEqual);
            return textMeets(name, c.value, c.opcode);
        }
        default: return std::nullopt;
    }
}

// --- the summary ---

constexpr int kKinds = 4;

// This order, polygons, lines, points, texts, is the index into the totals, the words and the
// total names, and the digit that starts a summary key. Change them together. Types with -1 are
// left out of the summary.
int kindOf(int obType) {
    switch (obType) {
        case 6: return 0;
        case 2: return 1;
        case 1: return 2;
        case 20: return 3;
        default: return -1;
    }
}

// The count, a blank and the kind's word, singular for one.
std::string countPhrase(int kind, int count) {
    static constexpr const char* words[kKinds][2] = {
        {"polygon", "polygons"}, {"line", "lines"}, {"point", "points"}, {"text object", "text objects"}};
    return std::to_string(count) + " " + os->wd("general", words[kind][count == 1 ? 0 : 1]);
}

// The seven fields after the name: a kind's count and value in its own fields.
std::string csvFields(int kind, const Tcnt& c) {
    // Each form writes six commas, to line up with the heading's seven columns. The area is
    // divided by 10000 for hectares: 25000 becomes 2.5.
    switch (kind) {
        case 0: return "," + std::to_string(c.cnt) + "," + Tos::DoubleToStrUK(c.value / 10000, 4) + ",,,,";
        case 1: return ",,," + std::to_string(c.cnt) + "," + Tos::DoubleToStrUK(c.value, 2) + ",,";
        case 2: return ",,,,," + std::to_string(c.cnt) + ",";
        default: return ",,,,,," + std::to_string(c.cnt);
    }
}

// A quote within the name is doubled, as CSV asks, and the outer quotes keep a comma in a name
// from splitting the field.
std::string quoted(const std::string& name) { return "\"" + replaceAll(name, "\"", "\"\"") + "\""; }

std::string valueText(int kind, double value) {
    if (kind == 0) return units->areaStrEx(value, 2, true);
    if (kind == 1) return units->LengthStrEx(value, 2, true);
    return {};
}

}  // namespace

// Replaces the selection: states are cleared first, including those of hidden and edited objects,
// and a failed search leaves nothing selected.
bool Tlivelayer::select(const std::string& wherestr) {
    for (int i = 0; i < getcount(); ++i) getItem(i)->state = 0;
    TsqlGobSearch search;
    search.setG(this);
    if (search.search(wherestr))
        for (int i = 0; i < search.getcount(); ++i)
            if (const int index = search.getIndex(i); index >= 0 && index < getcount()) getItem(index)->state = 3;
    return false;
}

bool Tlivelayer::selectByCriteria(Tcriteria& criteria) {
    // An empty list, or one holding a criterion of type 99, clears the selection and tests
    // nothing.
    bool placeholder = criteria.count() == 0;
    for (int i = 0; i < criteria.count(); ++i) placeholder = placeholder || criteria.getitem(i).dataType == 99;
    if (placeholder) {
        for (int i = 0; i < getcount(); ++i) getItem(i)->state = 0;
        return false;
    }
    // The link must know the external data and the style set before meets asks it for rows and
    // style names.
    styleLink->externalData = externalData;
    styleLink->ssr = getSSR();
    bool any = false;
    for (int i = 0; i < getcount(); ++i) {
        Tgob& ob = *getItem(i);
        styleLink->externalFound = false;  // the object's external row is looked up once
        bool ok = false;
        // The answer starts as false, so when the first criterion cannot be evaluated the loop
        // stops there and the object is not selected. A later one without an answer keeps the true
        // reached so far.
        for (int k = 0; k < criteria.count() && (k == 0 || ok); ++k)
            if (const std::optional<bool> answer = meets(*this, criteria, criteria.getitem(k), ob)) ok = *answer;
        // Overwrites whatever state the object had, not only selected or plain.
        ob.state = ok ? 3 : 0;
        any = any || ok;
    }
    return any;
}

// Counts objects per kind and style in one walk, with area or length added up, then writes the
// figures as CSV or as readable text. Each path out closes the list update it opened.
void Tlivelayer::GenerateSummary(TStringList& list, bool asCSV, bool selectionOnly) {
    list.beginUpdate();
    list.clear();
    if (getcount() == 0) {
        list.add(os->wd("general", "The live layer is empty"));
        list.endUpdate();
        return;
    }
    styleLink->ssr = getSSR();
    Tcnt totals[kKinds];
    // Per kind and style number: the key (kind digit and style name) and its counter.
    std::map<std::string, Tcnt> byKey;
    // Points into byKey, whose entries stay where they are when others are added; a container that
    // moves its entries would break this.
    std::unordered_map<std::int64_t, Tcnt*> byNumber;
    for (int i = 0; i < getcount(); ++i) {
        Tgob& ob = *getItem(i);
        const int kind = kindOf(ob.obType());
        if (kind < 0 || (selectionOnly && ob.state != 3)) continue;
        const double value = kind == 0 ? ob.area() : kind == 1 ? ob.lineLength() : 0;
        const int n = styleLink->getStyleNumber(ob);
        // The kind goes in the upper 32 bits and the style number in the lower. The unsigned cast
        // keeps a negative number from filling the upper half with ones and hiding the kind.
        Tcnt*& counter = byNumber[static_cast<std::int64_t>(kind) << 32 | static_cast<std::uint32_t>(n)];
        // The name is looked up only the first time a kind and number appear. Two numbers with the
        // same style name share one counter.
        if (!counter) counter = &byKey[std::to_string(kind) + styleLink->styleNameOf(n)];
        for (Tcnt* c : {counter, &totals[kind]}) {
            ++c->cnt;
            c->value += value;
        }
    }
    std::vector<std::string> keys;
    for (const auto& entry : byKey) keys.push_back(entry.first);
    // The kind digit comes first in the key, so kinds stay together and names sort within them
    // without regard to case. Names differing only in case keep the map's order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return lowerAscii(a) < lowerAscii(b); });
    if (asCSV) {
        list.add("style name,polygons,area (Ha),lines,length (m),points,text");
        static constexpr const char* totalNames[kKinds] = {"all polygon styles", "all line styles", "all point styles",
                                                           "all text styles"};
        // The total rows are written even when a kind has no objects, unlike the text form below.
        for (int kind = 0; kind < kKinds; ++kind) list.add(quoted(totalNames[kind]) + csvFields(kind, totals[kind]));
        for (const std::string& key : keys) list.add(quoted(key.substr(1)) + csvFields(key[0] - '0', byKey[key]));
    } else {
        for (int kind = 0; kind < kKinds; ++kind) {
            if (totals[kind].cnt == 0) continue;
            // Only polygons and lines have a measure; points and texts show their count alone.
            const bool measured = kind < 2;
            list.add(countPhrase(kind, totals[kind].cnt) + (measured ? ": " + valueText(kind, totals[kind].value) : ""));
            for (const std::string& key : keys) {
                if (key[0] - '0' != kind) continue;
                const Tcnt& c = byKey[key];
                list.add(key.substr(1) + (measured ? ":  " + valueText(kind, c.value) : "") + "  (" +
                         countPhrase(kind, c.cnt) + ")");
            }
            // A blank line closes each kind's group.
            list.add("");
        }
    }
    list.endUpdate();
}
