// The style list's rows, selection and commands over a style set.
#include "style_ui/p_styleListState.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_stylesetman.h"
#include "style_ui/p_styleSource.h"

namespace {

std::string nameOf(const Tstylerec& rec) { return Tos::ReadS(&rec.a, "name", ""); }

// The owner given is the one the copy is going to: none for the paste buffer, the bound set on a
// paste, the temporary set on an export. The source record is left as it was.
std::unique_ptr<Tstylerec> copyOf(const Tstylerec& rec, Tstylesetrec* owner) {
    auto copy = std::make_unique<Tstylerec>(owner);
    copy->assign(rec);
    return copy;
}

}  // namespace

// Counts k up until IndexOf finds no style of that kind with the candidate name: with "Road (1)"
// and "Road (2)" taken, "Road" gives "Road (3)". The suffix goes after the whole name, so a copy
// of "Road (1)" is first tried as "Road (1) (1)".
std::string freeCopyName(const Tstylesetrec& ssr, int obType, const std::string& name) {
    for (int k = 1;; ++k) {
        std::string candidate = name + " (" + std::to_string(k) + ")";
        if (ssr.IndexOf(obType, candidate) < 0) return candidate;
    }
}

std::string deleteCaption(const TstyleListCommands& commands) {
    if (commands.selected > 1)
        return os->wd("styles", "Delete styles") + " (" + std::to_string(commands.selected) + ")";
    return os->wd("styles", "Delete style");
}

TstyleListState::TstyleListState() = default;
TstyleListState::~TstyleListState() = default;

void TstyleListState::setSSR(Tstylesetrec* value) {
    fssr = value;
    // The rows go before refill runs, because refill carries the selection over by record address;
    // cleared first, nothing is carried over. replaced() relies on this when it binds the same set
    // again.
    frows.clear();
    fselected.clear();
    fcurrent = -1;
    refill();
}

// --- filters and order ---

void TstyleListState::showKind(int obType, bool shown) {
    // Erasing first keeps a kind from entering the list twice when it is shown while already
    // shown.
    std::erase(kinds, obType);
    if (shown) kinds.push_back(obType);
    refill();
}

bool TstyleListState::kindShown(int obType) const {
    return std::find(kinds.begin(), kinds.end(), obType) != kinds.end();
}

void TstyleListState::setSortByName(bool value) {
    sortByName = value;
    refill();
}

void TstyleListState::setSortByType(bool value) {
    sortByType = value;
    refill();
}

void TstyleListState::setSortByCategory(bool value) {
    sortByCategory = value;
    refill();
}

void TstyleListState::setNameSearch(const std::string& text) {
    fname = text;
    fnumber.clear();
    refill();
}

void TstyleListState::setNumberSearch(const std::string& text) {
    fnumber = text;
    fname.clear();
    refill();
}

void TstyleListState::refill() {
    // Row positions change with filters and order, so the selection is remembered by record
    // address. These pointers are only compared below, never followed.
    std::vector<const Tstylerec*> kept;
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (fselected[i]) kept.push_back(frows[i].rec);
    const Tstylerec* was = fcurrent >= 0 ? frows[static_cast<std::size_t>(fcurrent)].rec : nullptr;
    frows.clear();
    fselected.clear();
    fcurrent = -1;
    // With no set or no kind shown the list stays empty and the selection is gone; showing a kind
    // again does not bring it back.
    if (!fssr || kinds.empty()) return;
    // The set's selection holds indexes into its list; each row keeps the key and the record found
    // there.
    if (fssr->select(kinds, sortByType, sortByName, sortByCategory, false, fname, fnumber))
        for (const int at : fssr->selection) frows.push_back({fssr->list[at], fssr->getrec(at)});
    for (const Trow& row : frows)
        fselected.push_back(std::find(kept.begin(), kept.end(), row.rec) != kept.end());
    const int now = rowOf(was);
    if (now >= 0 && fselected[static_cast<std::size_t>(now)]) fcurrent = now;
}

// --- rows and selection ---

std::string TstyleListState::numberText(int row) const {
    return std::to_string(styleNumberOf(frows.at(static_cast<std::size_t>(row)).number));
}

void TstyleListState::click(int row) { select(row >= 0 ? std::vector<int>{row} : std::vector<int>{}, row); }

void TstyleListState::select(const std::vector<int>& rows, int current) {
    std::fill(fselected.begin(), fselected.end(), false);
    // Rows outside the list are skipped, and a row given twice just sets the same flag again.
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(frows.size())) fselected[static_cast<std::size_t>(row)] = true;
    // The current row must be a selected one. If the row asked for is not, a lone selected row
    // takes its place: select({3}, 7) makes 3 current, while select({3, 4}, 7) leaves none.
    fcurrent = isSelected(current) ? current : -1;
    if (fcurrent < 0 && selectedCount() == 1)
        fcurrent = static_cast<int>(std::find(fselected.begin(), fselected.end(), true) - fselected.begin());
}

bool TstyleListState::isSelected(int row) const {
    return row >= 0 && row < static_cast<int>(fselected.size()) && fselected[static_cast<std::size_t>(row)];
}

int TstyleListState::selectedCount() const {
    return static_cast<int>(std::count(fselected.begin(), fselected.end(), true));
}

Tstylerec* TstyleListState::edited() const {
    return selectedCount() == 1 && fcurrent >= 0 ? frows[static_cast<std::size_t>(fcurrent)].rec : nullptr;
}

int TstyleListState::rowOf(const Tstylerec* rec) const {
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (frows[i].rec == rec) return static_cast<int>(i);
    return -1;
}

TstyleListCommands TstyleListState::commands() const {
    TstyleListCommands c;
    c.selected = selectedCount();
    c.listShown = !frows.empty();
    // With one row loaded, moving depends on its place: in a list of 5, row 4 can go up but not
    // down. Without one, pasting is offered only when nothing is selected, so a paste always has
    // one clear place to go.
    if (edited()) {
        c.editTab = c.del = c.copy = c.cut = true;
        c.paste = !buffer.empty();
        c.up = fcurrent > 0;
        c.down = fcurrent < static_cast<int>(frows.size()) - 1;
        return c;
    }
    c.del = c.copy = c.cut = c.selected > 0;
    c.paste = !buffer.empty() && c.selected == 0;
    return c;
}

// --- commands ---

void TstyleListState::changedHere() {
    if (onChanged) onChanged(this);
}

// Filters and sorting make a row's position differ from its place in the set, so the set is
// searched by record. The list stores the record as an object value, hence the cast. Callers use
// -1 + 1 = 0 as the front of the set.
int TstyleListState::setIndexOf(const Tstylerec* rec) const {
    if (!fssr || !rec) return -1;
    for (int i = 0; i < fssr->getcount(); ++i)
        if (reinterpret_cast<const Tstylerec*>(fssr->list.object(i)) == rec) return i;
    return -1;
}

// A record that the filters keep off the list has row -1, so this then clears the selection.
void TstyleListState::selectOnly(const Tstylerec* rec) { click(rowOf(rec)); }

void TstyleListState::deleteSelection() {
    if (!fssr || selectedCount() == 0) return;
    const bool one = selectedCount() == 1;
    int row = one ? (fcurrent >= 0 ? fcurrent : static_cast<int>(std::find(fselected.begin(), fselected.end(), true) -
                                                                 fselected.begin()))
                  : -1;
    // Going from the last row to the first, an erased row does not shift those still to be
    // visited. The place in the set is looked up anew for each, since earlier deletions move the
    // later styles.
    for (int i = static_cast<int>(frows.size()) - 1; i >= 0; --i) {
        if (!fselected[static_cast<std::size_t>(i)]) continue;
        const int at = setIndexOf(frows[static_cast<std::size_t>(i)].rec);
        if (at >= 0) fssr->deleteStyle(at);
        frows.erase(frows.begin() + i);
        fselected.erase(fselected.begin() + i);
    }
    fcurrent = -1;
    // The next row has moved into the deleted one's place: after row 2 of 5 goes, row 2 is
    // selected again; after row 4, the last, min(4, 3) selects row 3.
    if (one && !frows.empty()) click(std::min(row, static_cast<int>(frows.size()) - 1));
    changedHere();
}

void TstyleListState::copySelection() {
    // The old buffer is dropped even when nothing is selected. The copies follow the order of the
    // rows as listed, not that of the set.
    buffer.clear();
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (fselected[i]) buffer.push_back(copyOf(*frows[i].rec, nullptr));
}

void TstyleListState::cutSelection() {
    // The copies must be taken first, as the deletion removes the records they are made from.
    copySelection();
    deleteSelection();
}

bool TstyleListState::paste() {
    if (!fssr || buffer.empty()) return false;
    const int target = selectedCount() > 0 && fcurrent >= 0 ? setIndexOf(frows[static_cast<std::size_t>(fcurrent)].rec) : -1;
    // Each copy goes in at the same place, so walking backwards keeps the buffer's order: with A,
    // B and target 3, B lands at 4, then A at 4 pushes B to 5. The buffer keeps its own records;
    // release hands the new copy to the set.
    for (auto it = buffer.rbegin(); it != buffer.rend(); ++it)
        fssr->insert(target + 1, copyOf(**it, fssr).release(), false);
    refill();
    changedHere();
    return true;
}

Tstylerec* TstyleListState::model() const { return isSelected(fcurrent) ? frows[static_cast<std::size_t>(fcurrent)].rec : nullptr; }

std::string TstyleListState::asCopyCaption() const {
    const Tstylerec* from = model();
    return from ? os->wd("styles", "As copy of") + " \"" + nameOf(*from) + "\"" : std::string();
}

// The name is written before the refill so that sorting and the name search see it, and the refill
// comes before the selection because the new record has no row until then.
Tstylerec* TstyleListState::added(Tstylerec* rec, const std::string& name) {
    Tos::WriteS(&rec->a, "name", name);
    refill();
    selectOnly(rec);
    changedHere();
    return rec;
}

Tstylerec* TstyleListState::newStyle(int obType) {
    if (!fssr) return nullptr;
    const int after = setIndexOf(model());
    Tstylerec* rec = after >= 0 ? fssr->insert(after + 1, obType) : fssr->add(obType);
    return added(rec, os->wd("general", "New"));
}

Tstylerec* TstyleListState::newCopy() {
    const Tstylerec* from = model();
    if (!fssr || !from) return nullptr;
    const std::string name = freeCopyName(*fssr, from->obType, nameOf(*from));
    Tstylerec* rec = fssr->insert(setIndexOf(from) + 1, from->obType);
    // The model's name is among the lines copied, so added() must write the new name afterwards.
    rec->a.beginUpdate();
    for (int i = 0; i < from->a.count(); ++i) rec->a.add(from->a[i]);
    rec->a.endUpdate();
    return added(rec, name);
}

bool TstyleListState::move(int step) {
    const int from = fcurrent, to = fcurrent + step;
    if (!fssr || !edited() || to < 0 || to >= static_cast<int>(frows.size())) return false;
    // Neighbouring rows may lie far apart in the set: rows 2 and 3 might be styles 4 and 9. Just
    // those two trade places; the styles between them stay.
    const int a = setIndexOf(frows[static_cast<std::size_t>(from)].rec);
    const int b = setIndexOf(frows[static_cast<std::size_t>(to)].rec);
    if (a < 0 || b < 0) return false;
    fssr->swap(a, b);
    // The rows are swapped here without a refill, and click then moves the selection along with
    // the style.
    std::swap(frows[static_cast<std::size_t>(from)], frows[static_cast<std::size_t>(to)]);
    click(to);
    changedHere();
    return true;
}

bool TstyleListState::moveUp() { return move(-1); }
bool TstyleListState::moveDown() { return move(1); }

void TstyleListState::numbersChanged() {
    // Only the keys are read again; the rows keep their order until the next refill.
    for (Trow& row : frows) {
        const int at = setIndexOf(row.rec);
        if (at >= 0) row.number = fssr->list[at];
    }
}

// --- files ---

bool TstyleListState::importSet(const std::string& filename) {
    if (!fssr) return false;
    if (!filename.empty() && filename == fssr->fileName()) {
        reportError(os->wd("styles", "You cannot import a file into itself"));
        return false;
    }
    // The source is read in full before the set is touched, so a failed read leaves the set
    // unchanged.
    const std::unique_ptr<Tstylesetrec> source =
        readStyleSource(filename.empty() ? os->basedir() + "default styles.QVstyles" : filename);
    if (!source) return false;
    fssr->assign(*source);  // the set's own file name stays
    fssr->fBitmaps = source->fBitmaps;
    fssr->bitmapschanged = true;
    fssr->changed = true;
    replaced();
    return true;
}

void TstyleListState::replaced() {
    // Rows are rebuilt before the callbacks run, so listeners find the new records.
    setSSR(fssr);
    if (onReload) onReload(this);
    changedHere();
}

bool TstyleListState::exportSet(const std::string& filename) {
    if (!fssr) return false;
    // Without a name nothing is written to disk here: the default set in memory takes the styles.
    // When the bound set is itself the default there is nothing to copy and the answer is still
    // true.
    if (filename.empty()) {
        Tstylesetrec* defaults = styleman->styleSetMan->defaultSSR;
        if (defaults && defaults != fssr) defaults->assign(*fssr);
        return defaults != nullptr;
    }
    if (filename == fssr->fileName()) {
        reportError(os->wd("styles", "You cannot export a file to itself"));
        return false;
    }
    return fssr->savetofile(filename);
}

bool TstyleListState::exportSelected(const std::string& filename) {
    if (!fssr || selectedCount() == 0) return false;
    Tstylesetrec chosen;
    // The styles keep their numbers as keys, and copies go in so that the bound set keeps its own
    // records.
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (fselected[i]) chosen.list.add(frows[i].number, reinterpret_cast<std::intptr_t>(copyOf(*frows[i].rec, &chosen).release()));
    chosen.fBitmaps = fssr->fBitmaps;
    const bool saved = chosen.savetofile(filename);
    chosen.changed = false;
    return saved;
}
