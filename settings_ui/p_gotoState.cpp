/*
 * Builds the rows of the object finder from a layer, and translates between rows, layer indices
 * and pick colours. A refresh filters and sorts the layer into rows_; rowOf, indicesOf and
 * boundsOf then work on that result, so row numbers hold only until the next refresh. The free
 * functions supply the search keys, the colour code of the pick image and the final move of the
 * view.
 */
#include "settings_ui/p_gotoState.h"

#include <algorithm>

#include "foundation/i_base_view.h"
#include "platform/text.h"
#include "vector/i_Dra_layer.h"

namespace {

std::string unquoted(std::string s) {
    // The length test keeps a lone quote from counting as both ends. One pair is removed, so ""
    // becomes empty.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::vector<TgotoOption> gotoOptions(const TgobArray& layer, bool withQV3id) {
    std::vector<TgotoOption> options = {{"serial number", gotoKeys::serial, true},
                                        {"caption", gotoKeys::caption, true},
                                        {"style", gotoKeys::style, true}};
    if (withQV3id) options.push_back({"QV3 ID", gotoKeys::qv3id, true});
    // A column's number serves as its option id and reaches getcol through gotoKey's default case,
    // so the gotoKeys values must not coincide with column numbers.
    if (const Tcolumns* columns = layer.columns())
        for (int i = 0; i < columns->count(); ++i) options.push_back({columns->getName(i), i, false});
    return options;
}

int initialGotoOption(bool withQV3id) { return withQV3id ? gotoKeys::qv3id : gotoKeys::caption; }

std::string gotoKey(const Tgob& g, int option) {
    switch (option) {
        case gotoKeys::serial: return std::to_string(g.index);
        case gotoKeys::caption: return g.caption();
        case gotoKeys::style: return std::to_string(g.styleNumber);
        case gotoKeys::qv3id: return g.id();
        default: return unquoted(g.getcol(option));
    }
}

bool TgotoList::holds(const TgobArray& layer, int obType) {
    for (int i = 0; i < layer.getcount(); ++i)
        if (layer.getItem(i) && layer.getItem(i)->obType() == obType) return true;
    return false;
}

void TgotoList::refresh(const TgobArray& layer, bool polygons, bool lines, bool points, int option,
                        const std::string& find) {
    rows_.clear();
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob* g = layer.getItem(i);
        if (!g) continue;
        const int type = g->obType();
        if (!((type == 6 && polygons) || (type == 2 && lines) || (type == 1 && points))) continue;
        std::string key = gotoKey(*g, option);
        // Compares the start of the key with case: "Ab" finds "Abbey" but not "abbey". A key
        // shorter than the text does not match.
        if (!find.empty() && key.compare(0, find.size(), find) != 0) continue;
        rows_.push_back({i, std::move(key)});
    }
    // The order ignores case, and rows with equal keys stay in layer order because the sort is
    // stable.
    std::stable_sort(rows_.begin(), rows_.end(), [](const TgotoRow& a, const TgotoRow& b) {
        return plat::compareTextNoCase(a.key, b.key) < 0;
    });
}

int TgotoList::rowOf(int index) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].index == index) return static_cast<int>(r);
    return -1;
}

std::vector<int> TgotoList::indicesOf(const std::vector<int>& chosenRows) const {
    std::vector<int> indices;
    for (const int row : chosenRows)
        if (row >= 0 && row < static_cast<int>(rows_.size())) indices.push_back(rows_[static_cast<std::size_t>(row)].index);
    return indices;
}

bool TgotoList::boundsOf(const TgobArray& layer, const std::vector<int>& chosenRows, double& x1, double& y1,
                         double& x2, double& y2) const {
    bool any = false;
    for (const int index : indicesOf(chosenRows)) {
        if (index >= layer.getcount()) continue;
        Tgob& g = *layer.getItem(index);
        g.updateBounds(false);
        // The first box is copied, so the caller's old values never enter the union: (0, 0, 10,
        // 10) and (5, -5, 20, 8) give (0, -5, 20, 10). With no rows the outputs stay untouched.
        if (!any) {
            x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
            any = true;
            continue;
        }
        x1 = std::min(x1, g.x1), y1 = std::min(y1, g.y1);
        x2 = std::max(x2, g.x2), y2 = std::max(y2, g.y2);
    }
    return any;
}

void TgotoList::select(TgobArray& layer, const std::vector<int>& chosen) {
    // Writes the state of each object, not just the chosen ones, which drops an earlier selection.
    for (int i = 0; i < layer.getcount(); ++i)
        if (Tgob* g = layer.getItem(i)) g->state = std::find(chosen.begin(), chosen.end(), i) != chosen.end() ? 3 : 0;
}

// 0xFFFFFF is refused because it is the background of the pick image.
int pickColour(int index) { return index >= 0 && index < 0xFFFFFF ? index : -1; }

int pickedIndex(std::uint32_t pixel) {
    // The mask drops the top byte of a 32-bit pixel, which is not part of the index.
    const int value = static_cast<int>(pixel & 0xFFFFFF);
    return value == 0xFFFFFF ? -1 : value;
}

void goToBox(Tview& view, double x1, double y1, double x2, double y2, bool zoom) {
    view.centrex = (x1 + x2) / 2;
    view.centrey = (y1 + y2) / 2;
    // A box without extent only recentres the view; a level line, with width but no height, still
    // zooms.
    if (!zoom || (x2 <= x1 && y2 <= y1) || view.width() <= 0 || view.height() <= 0) return;
    // The larger ratio makes the whole box fit, with a margin: 1000 by 500 in a view of 800 by 600
    // gives 1.2 * max(0.83, 1.25) = 1.5.
    view.setmp(1.2 * std::max((y2 - y1) / view.height(), (x2 - x1) / view.width()));
}
