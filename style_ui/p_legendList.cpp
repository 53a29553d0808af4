/*
 * Mirrors the legend records of a set as rows and reads the chosen one into the shared legend
 * object. Changes go to the set first; refresh then rebuilds the rows and finds the choice again
 * by number. Because refresh ends in choose, the shared legend is reread from its record each
 * time, and pointers to its items have to be renewed.
 */
#include "style_ui/p_legendList.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {
constexpr int legendType = 16;
}

// At 4 pixels a millimetre, a legend 80 mm high starts at scale 2 and 160 pixels; that passes 100,
// so the scale becomes 100 / 80 = 1.25. The caps at 1e6 keep lround's result within int.
TlegendEntrySize legendEntrySize(double widthMm, double heightMm, double screenPpmm,
                                 const std::function<int(int)>& gp) {
    TlegendEntrySize size;
    const double w = std::isfinite(widthMm) && widthMm > 0 ? widthMm : 0;
    const double h = std::isfinite(heightMm) && heightMm > 0 ? heightMm : 0;
    size.ppmm = screenPpmm / 2;
    size.height = static_cast<int>(std::lround(std::min(h * size.ppmm, 1e6)));
    if (size.height > 100) {
        size.ppmm = 100 / h;
        size.height = 100;
    }
    size.height = std::max(size.height + gp(8), gp(24));
    size.width = static_cast<int>(std::lround(std::min(gp(8) + size.ppmm * w, 1e6)));
    return size;
}

void TlegendListState::setSsr(Tstylesetrec* value) {
    fssr = value;
    legend.ssr = value;
    refresh();
}

int TlegendListState::rowOf(const std::string& number) const {
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (!number.empty() && frows[i].number == number) return static_cast<int>(i);
    return -1;
}

void TlegendListState::refresh() {
    // Taken before the rows are cleared, as the index means nothing afterwards.
    const std::string was = fchosen >= 0 ? frows[static_cast<std::size_t>(fchosen)].number : std::string();
    frows.clear();
    fchosen = -1;
    TStringList list;
    styleman->getTypeList(legendType, fssr, list);
    for (int i = 0; i < list.count(); ++i) frows.push_back({list[i], reinterpret_cast<Tstylerec*>(list.object(i))});
    choose(rowOf(was));
}

void TlegendListState::choose(int row) {
    fchosen = row >= 0 && row < static_cast<int>(frows.size()) ? row : -1;
    if (fchosen >= 0) legend.setDef(frows[static_cast<std::size_t>(fchosen)].rec->a.text());
}

TlegendListCommands TlegendListState::commands() const {
    TlegendListCommands c;
    c.del = c.copy = c.tabs = fchosen >= 0;
    if (fchosen >= 0) c.tabCaption = legend.name;
    return c;
}

int TlegendListState::setIndexOf(const Tstylerec* rec) const {
    for (int i = 0; i < fssr->getcount(); ++i)
        if (reinterpret_cast<const Tstylerec*>(fssr->list.object(i)) == rec) return i;
    return -1;
}

void TlegendListState::changed() {
    if (onChanged) onChanged(this);
}

void TlegendListState::newLegend() {
    if (!fssr) return;
    legend.clear();
    legend.name = os->wd("general", "New");
    Tstylerec* rec = fssr->add(legendType);
    Tos::WriteS(&rec->a, "name", legend.name);
    frows.push_back({rec->uid, rec});
    // Rereads the legend from the new record, which then is the chosen one.
    choose(static_cast<int>(frows.size()) - 1);
    changed();
    if (onOpenEdit) onOpenEdit();
}

void TlegendListState::deleteLegend() {
    if (!fssr || fchosen < 0) return;
    // Looked up before the choice is cleared, because record() depends on it.
    const int at = setIndexOf(record());
    fchosen = -1;
    if (at >= 0) fssr->deleteStyle(at);
    refresh();
    changed();
}

void TlegendListState::copyLegend() {
    if (!fssr || fchosen < 0) return;
    Tstylerec* from = record();
    Tstylerec* rec = fssr->insert(setIndexOf(from), legendType);
    rec->assign(*from);
    // This row's place is temporary: it hands the copy's number to refresh, which restores the
    // set's order.
    frows.insert(frows.begin() + fchosen + 1, {rec->uid, rec});
    fchosen = fchosen + 1;
    refresh();
    changed();
}
