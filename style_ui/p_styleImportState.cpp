// The working copy and the copy rules of the dialog between two style sets.
#include "style_ui/p_styleImportState.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_styleset.h"
#include "style_ui/p_symbolRefs.h"

namespace {

// One mode's texts (group "styles").
struct TimportMode {
    // Keeps a working copy of the destination set and applies copying, overwriting and deleting to
    // it, so the destination changes only in confirm(). show() must run first: it fills the
    // working copy and the row lists for both sides. Selections are flags parallel to the row
    // lists, so refilling a list also resets its flags. Copying either appends or inserts after
    // the right selection, and both ways use TsymbolRefs to bring along the symbols a style needs.
    // The mode picks the texts, the direction and whether styles or symbols are listed.
    int mode;
    const char* caption;
    const char* copy;
    const char* fromDefault;  // the left title for the default style set
    const char* from;         // the left title's head before the file name
    const char* current;      // the right title
};

constexpr TimportMode kModes[] = {
    {0, "Import styles", "Import selected styles", "Import from default style set", "Import from", "Current styles"},
    {1, "Import symbols", "Import selected symbols", "Import from default symbols", "Import symbols from", "Current symbols"},
    {10, "Export styles", "Export selected styles", "Export from default style set", "Export from", "Current styles"},
    {11, "Export symbols", "Export selected symbols", "Export from default symbols", "Export symbols from", "Current symbols"},
};

const TimportMode& modeRow(int mode) {
    for (const TimportMode& row : kModes)
        if (row.mode == mode) return row;
    // An unknown mode falls back to the first row; the constructor stores the row's own number, so
    // mode 5 becomes 0 from then on.
    return kModes[0];
}

bool listed(int obType, bool symbols) {
    if (symbols) return obType == TsymbolRefs::symbolType;
    // Symbols and styles share one set, so records of other types are left out of the rows but
    // stay in the set.
    return obType == 1 || obType == 2 || obType == 6 || obType == 20;
}

int countOf(const std::vector<bool>& selected) {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

void choose(std::vector<bool>& selected, const std::vector<int>& rows) {
    // The given rows replace the earlier selection; row numbers outside the list are ignored.
    std::fill(selected.begin(), selected.end(), false);
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(selected.size())) selected[static_cast<std::size_t>(row)] = true;
}

// Position in the whole set, which can differ from the row number shown because unlisted records
// count too.
int positionOf(const Tstylesetrec& set, const Tstylerec* rec) {
    for (int i = 0; i < set.list.count(); ++i)
        if (reinterpret_cast<const Tstylerec*>(set.list.object(i)) == rec) return i;
    return -1;
}

}  // namespace

// The working copy is created empty here and filled by show(). escape is a replaceable function,
// so the test for a cancel can be swapped.
TstyleImportState::TstyleImportState(int mode)
    : escape([] { return os->Escape(); }), fmode(modeRow(mode).mode), temp(std::make_unique<Tstylesetrec>()) {}

TstyleImportState::~TstyleImportState() = default;

std::string TstyleImportState::caption() const { return os->wd("styles", modeRow(fmode).caption); }

std::string TstyleImportState::copyCaption() const { return ">> " + os->wd("styles", modeRow(fmode).copy) + " >>"; }

std::string TstyleImportState::leftTitle() const {
    const TimportMode& row = modeRow(fmode);
    const Tstylesetrec* from = exporting() ? ssr : ssr2;
    if (!from) return {};
    // Compared by full path, before sourceName is considered, so the default set keeps its own
    // title even when a source name is given.
    if (from->fileName() == os->basedir() + "default styles.QVstyles") return os->wd("styles", row.fromDefault);
    std::string name = Tos::ExtractFileName(sourceName.empty() ? from->fileName() : sourceName);
    // While exporting, a source with this file name is titled as the project's style set instead;
    // the comparison ignores case.
    if (exporting() && lowerAscii(name) == "temp.geo") name = os->wd("styles", "Project style set");
    return os->wd("styles", row.from) + " " + name;
}

std::string TstyleImportState::rightTitle() const { return os->wd("styles", modeRow(fmode).current); }

void TstyleImportState::show() {
    temp->assign(destination());
    // Filling the copy is not an edit, so the flag starts clear and later shows real changes.
    temp->changed = false;
    copiedSymbols.clear();
    fill(fleft, fleftSel, source());
    fillRight();
    // Exporting into an empty set has nothing to overwrite, so the box is hidden in that one case.
    // It is decided once per show(), from the destination and not from the copy.
    fOverwriteShown = !(exporting() && destination().getcount() == 0);
}

void TstyleImportState::fill(std::vector<Tstylerec*>& rows, std::vector<bool>& selected, Tstylesetrec& set) const {
    rows.clear();
    for (int i = 0; i < set.getcount(); ++i)
        if (Tstylerec* rec = set.getrec(i); listed(rec->obType, symbols())) rows.push_back(rec);
    // Sized to match the rows and cleared; the two vectors are indexed together elsewhere.
    selected.assign(rows.size(), false);
}

void TstyleImportState::fillRight() { fill(fright, frightSel, *temp); }

void TstyleImportState::selectLeft(const std::vector<int>& rows) { choose(fleftSel, rows); }
void TstyleImportState::selectRight(const std::vector<int>& rows) { choose(frightSel, rows); }
int TstyleImportState::leftCount() const { return countOf(fleftSel); }
int TstyleImportState::rightCount() const { return countOf(frightSel); }

std::string TstyleImportState::allCaption() const {
    return os->wd("styles", leftCount() > 0 ? "De-select all" : "Select all");
}

void TstyleImportState::selectAll() {
    // One button for both directions: with nothing selected the value is true and selects the
    // whole list, and with even one row selected it clears them.
    std::fill(fleftSel.begin(), fleftSel.end(), leftCount() == 0);
}

void TstyleImportState::deleteSelected() {
    for (std::size_t i = 0; i < fright.size(); ++i)
        if (frightSel[i]) {
            // Looked up again for each row, since every deletion shifts the positions behind it.
            // The rows still hold pointers to deleted records until fillRight() below, so they are
            // compared here but not read.
            const int at = positionOf(*temp, fright[i]);
            if (at >= 0) temp->deleteStyle(at);
        }
    fillRight();
}

// The copy belongs to the working set from the start and carries the source's globalUid, set
// explicitly after assign.
std::unique_ptr<Tstylerec> TstyleImportState::copyOf(const Tstylerec& rec) const {
    auto copy = std::make_unique<Tstylerec>(temp.get());
    copy->assign(rec);
    copy->globalUid = rec.globalUid;
    return copy;
}

void TstyleImportState::copySelected() {
    log("copyBut clicked " + std::to_string(rightCount()) + " " + std::to_string(leftCount()));
    // Without a right selection the copies go to the end; otherwise the selection marks the place.
    if (rightCount() == 0)
        append();
    else
        insertAfterRight();
    // The row pointers may be stale after records were added or replaced, so they are rebuilt
    // before the lists are shown.
    fillRight();
    log("end refreshlist");
    os->setpercent(0);
    os->percentCaption.clear();
    std::fill(fleftSel.begin(), fleftSel.end(), false);
    log("after dochange");
}

void TstyleImportState::append() {
    log("start style copy");
    os->percentCaption = os->wd("styles", "Importing styles");
    TsymbolRefs refs(source(), *temp, copiedSymbols);
    const int count = static_cast<int>(fleft.size());
    temp->list.beginUpdate();
    for (int i = 0; i < count; ++i) {
        // The cancel test runs only for selected rows; styles copied before a cancel stay in the
        // working copy.
        if (!fleftSel[static_cast<std::size_t>(i)] || (escape && escape())) continue;
        // Progress follows the row number in the whole list, not the number copied: row 1 of 4
        // reports 25, even if it is the first one selected.
        os->setpercent(static_cast<int>(std::lround(100.0 * i / count)));
        std::unique_ptr<Tstylerec> copy = copyOf(*fleft[static_cast<std::size_t>(i)]);
        refs.bringAlong(*copy);
        // The count is read after bringAlong(), which may have added symbols, so the style still
        // lands at the end.
        add(refs, std::move(copy), temp->getcount());
    }
    refs.finish();
    temp->list.endUpdate();
    log("end style copy");
}

void TstyleImportState::insertAfterRight() {
    const Tstylerec* anchor = nullptr;
    // No break, so the last selected row on the right becomes the anchor.
    for (std::size_t i = 0; i < fright.size(); ++i)
        if (frightSel[i]) anchor = fright[i];
    // Copies go in after the anchor, symbols brought along at the end: the place stays.
    const int at = positionOf(*temp, anchor) + 1;
    TsymbolRefs refs(source(), *temp, copiedSymbols);
    // Walks backwards because the insert position stays fixed: with at = 3, C, then B, then A go
    // in at 3 and end up in the order A, B, C.
    for (std::size_t i = fleft.size(); i-- > 0;) {
        if (!fleftSel[i]) continue;
        std::unique_ptr<Tstylerec> copy = copyOf(*fleft[i]);
        refs.bringAlong(*copy);
        add(refs, std::move(copy), at);
    }
    refs.finish();
}

void TstyleImportState::add(TsymbolRefs& refs, std::unique_ptr<Tstylerec> copy, int at) {
    if (overwrites()) {
        const int same = temp->IndexOf(copy->obType, Tos::ReadS(&copy->a, "name", ""));
        // Done before insert, while the index still points at the existing record of the same kind
        // and name. A copy without a name key is left out, so that an empty name does not count as
        // a match.
        if (same >= 0 && Tos::IndexOfKey(&copy->a, "name") >= 0) refs.forget(temp->getrec(same));
    }
    // release() hands the record over to the set, so the unique_ptr no longer frees it.
    temp->insert(at, copy.release(), overwrites());
}

void TstyleImportState::confirm() {
    // Replaces the destination's contents as a whole, so deletions made in the working copy take
    // effect as well.
    destination().assign(*temp);
}
