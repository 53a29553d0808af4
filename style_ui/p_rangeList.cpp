/*
 * Keeps a set's range records, the visible rows and one shared working range in step. Binding a
 * set or refilling ends in choose, which copies a record's text into that range and then hands
 * range and record to the band editor. New, delete and copy alter the set and the rows together,
 * so no refill is needed, and finish with choose and the change event. Rows hold plain pointers to
 * the set's records, so a record's row has to go when the record does.
 */
#include "style_ui/p_rangeList.h"

#include <exception>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {
constexpr int rangeType = 14;
}

void TrangeListState::setSsr(Tstylesetrec* value) {
    fssr = value;
    editor.ssr = value;
    range.ssr = value;
    refresh();
}

void TrangeListState::refresh() {
    // The number is copied before clear() destroys the row. No old record is read, so this also
    // works when setSsr has just bound another set.
    const std::string was = fchosen >= 0 ? frows[static_cast<std::size_t>(fchosen)].number : std::string();
    frows.clear();
    fchosen = -1;
    try {
        TStringList list;
        styleman->getTypeList(rangeType, fssr, list);
        for (int i = 0; i < list.count(); ++i)
            frows.push_back({list[i], reinterpret_cast<Tstylerec*>(list.object(i))});
        int again = -1;
        // An empty number matches nothing; were a number listed twice, the last such row would
        // win.
        for (std::size_t i = 0; i < frows.size(); ++i)
            if (!was.empty() && frows[i].number == was) again = static_cast<int>(i);
        choose(again);
    } catch (const std::exception&) {
        reportWarning("refreshlist");  // the rows listed so far stay
    }
}

void TrangeListState::choose(int row) {
    // With 3 rows, 0 to 2 are accepted; 3 or -5 becomes -1 and detaches the editor.
    fchosen = row >= 0 && row < static_cast<int>(frows.size()) ? row : -1;
    if (fchosen < 0) {
        range.setType("");
        editor.setRange(nullptr, nullptr);
        return;
    }
    Tstylerec* rec = frows[static_cast<std::size_t>(fchosen)].rec;
    range.setdef(rec->a.text());
    range.name = Tos::ReadS(&rec->a, "name", "");
    range.ssr = fssr;
    editor.setRange(&range, rec);
}

TrangeListCommands TrangeListState::commands() const {
    TrangeListCommands c;
    c.del = c.copy = c.editTab = c.legendTab = fchosen >= 0;
    c.editCaption = fchosen >= 0 ? range.name : os->wd("general", "Edit");
    return c;
}

int TrangeListState::setIndexOf(const Tstylerec* rec) const {
    for (int i = 0; i < fssr->getcount(); ++i)
        if (reinterpret_cast<const Tstylerec*>(fssr->list.object(i)) == rec) return i;
    return -1;
}

void TrangeListState::changed() {
    if (onChanged) onChanged(this);
}

void TrangeListState::newRange() {
    if (!fssr) return;
    range.name = os->wd("general", "New");
    range.setType("colour");
    // The shared range only serves to build the definition text here; choose reloads it from the
    // new record.
    range.asStrings = false;
    TStringList def;
    def.setText(range.getdef());
    Tstylerec* rec = styleman->addRange("range", *fssr, def);
    frows.push_back({rec->uid, rec});
    choose(static_cast<int>(frows.size()) - 1);
    changed();
    if (onOpenEdit) onOpenEdit();
}

void TrangeListState::deleteRange() {
    if (!fssr || fchosen < 0) return;
    // The set position is looked up while the row still holds the record pointer; erasing the row
    // first would lose it.
    const int at = setIndexOf(frows[static_cast<std::size_t>(fchosen)].rec);
    frows.erase(frows.begin() + fchosen);
    if (at >= 0) fssr->deleteStyle(at);
    choose(-1);
    changed();
}

void TrangeListState::copyRange() {
    if (!fssr || fchosen < 0) return;
    const Tstylerec* from = frows[static_cast<std::size_t>(fchosen)].rec;
    // Inserting one past the original keeps set and list in the same order: a copy of row 2
    // becomes row 3.
    Tstylerec* rec = fssr->insert(setIndexOf(from) + 1, rangeType);
    rec->a.setText(from->a.text());
    const int row = fchosen + 1;
    frows.insert(frows.begin() + row, {rec->uid, rec});
    choose(row);
    changed();
    if (onOpenEdit) onOpenEdit();
}
