/*
 * Lists the distinct values of a chosen key and copies a layer with its objects grouped by that
 * list. load builds the list and fixes whether it is numeric and with how many decimals; up, down
 * and reverse rearrange it with the selection following. sort then finds each object's entry
 * through listed, which has to form its text just as load did, or objects would drop out of the
 * result.
 */
#include "vector_tools/p_vecSort.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "vector/i_Data_filter.h"
#include "vector/i_Dra_layer.h"

namespace {

std::string folded(const std::string& s) { return lowerAscii(s); }

}  // namespace

std::vector<TsortKey> TvecSortRules::keys(const TgobArray& g) {
    std::vector<TsortKey> result = {{"caption", pseudoColumn::caption},
                                    {"object type", pseudoColumn::objectType},
                                    {"area", pseudoColumn::area},
                                    {"length", pseudoColumn::length},
                                    {"style number", pseudoColumn::styleNumber}};
    if (const Tcolumns* columns = g.columns())
        for (int i = 0; i < columns->count(); ++i) result.push_back({columns->getName(i), i});
    return result;
}

// Area and length are rounded here, so objects equal at 2 or 6 decimals share one value. A
// negative index that is no pseudo-column gives an empty text.
std::string TvecSortRules::valueText(Tgob& gob, int colIndex) {
    switch (colIndex) {
        case pseudoColumn::caption: return gob.caption();
        case pseudoColumn::styleNumber: return std::to_string(gob.styleNumber);
        case pseudoColumn::objectType: return typeWord(gob.obType());
        case pseudoColumn::area: return os->DoubleToStr(gob.area(), 2);
        case pseudoColumn::length: return os->DoubleToStr(gob.lineLength(), 6);
        default: return colIndex >= 0 ? gob.getcol(colIndex) : std::string();
    }
}

void TvecSortRules::load(TgobArray& g, int key) {
    colIndex = key;
    values.clear();
    selected = -1;
    std::unordered_set<std::string> seen;
    std::vector<std::string> texts;
    for (int i = 0; i < g.getcount(); ++i) {
        std::string text = valueText(*g.getItem(i), colIndex);
        // The first spelling met is the one listed: "Clay" followed by "clay" leaves only "Clay".
        if (seen.insert(folded(text)).second) texts.push_back(std::move(text));
    }
    std::vector<double> numbers;
    // One text that is no number makes the whole list textual, and so does a layer without
    // objects.
    numeric = !texts.empty();
    for (const std::string& text : texts) {
        double d = 0;
        if (!os->StrToDouble(text, d)) {
            numeric = false;
            break;
        }
        numbers.push_back(d);
    }
    if (numeric) {
        std::sort(numbers.begin(), numbers.end());
        // Different texts can be the same number, such as "1" and "1.0", so duplicates are removed
        // again by value.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        decimals = std::any_of(numbers.begin(), numbers.end(), [](double d) { return d != std::trunc(d); }) ? 3 : 0;
        for (double d : numbers) values.push_back({os->DoubleToStr(d, decimals)});
    } else {
        std::sort(texts.begin(), texts.end(),
                  [](const std::string& a, const std::string& b) { return folded(a) < folded(b); });
        for (std::string& text : texts) values.push_back({std::move(text)});
    }
}

void TvecSortRules::up() {
    if (!upEnabled()) return;
    std::swap(values[static_cast<std::size_t>(selected)], values[static_cast<std::size_t>(selected - 1)]);
    --selected;
}

void TvecSortRules::down() {
    if (!downEnabled()) return;
    std::swap(values[static_cast<std::size_t>(selected)], values[static_cast<std::size_t>(selected + 1)]);
    ++selected;
}

void TvecSortRules::reverse() {
    std::reverse(values.begin(), values.end());
    // The selection stays on its value: position 1 of 5 becomes 3.
    if (selected >= 0) selected = count() - 1 - selected;
}

int TvecSortRules::listed(Tgob& gob) const {
    std::string text = valueText(gob, colIndex);
    if (numeric) {
        double d = 0;
        if (!os->StrToDouble(text, d)) return -1;
        // Formatted with the list's decimals, so that the comparison of texts matches what load
        // stored.
        text = os->DoubleToStr(d, decimals);
    } else {
        text = folded(text);
    }
    for (int i = 0; i < count(); ++i) {
        const Tvalue& v = values[static_cast<std::size_t>(i)];
        // Unchecked entries never match, which is how their objects are left out of the result.
        if (v.checked && (numeric ? v.text : folded(v.text)) == text) return i;
    }
    return -1;
}

// Values a, b and objects a, c, b, a, with c unchecked: kept is 0, 2, 3, the groups are a = 0, 3
// and b = 2. The last group goes first, so the order within the copy is 1, 0, 2: b, then both a in
// source order.
void TvecSortRules::sort(TgobArray& source, TgobArray& result) const {
    std::vector<TiList> groups(values.size());
    TiList kept;
    for (int i = 0; i < source.getcount(); ++i) {
        const int group = listed(*source.getItem(i));
        if (group < 0) continue;
        groups[static_cast<std::size_t>(group)].push_back(i);
        kept.push_back(i);
    }
    result.copy(source, kept);  // in source order; kept[k] is at k
    TiList order;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        for (std::int32_t position : *group)
            order.push_back(static_cast<std::int32_t>(std::lower_bound(kept.begin(), kept.end(), position) - kept.begin()));
    result.reorder(order);
    result.updateBounds();
}
