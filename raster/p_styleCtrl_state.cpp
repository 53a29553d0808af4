/*
 * Holds the logic behind the style controls: it parses and checks a new style number, fills entry
 * lists from a style set, works out the chooser's rectangles and applies moves and deletions to
 * the set. Rows carry the record's address as an integer in the list's object slot, and set
 * positions are found again through that address before a change, because a filtered list's rows
 * differ from set positions. Fill before using rows: the chooser's numbers and the list model's
 * moves both rely on entries from the last refill or populate.
 */
#include "raster/p_styleCtrl_state.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "foundation/i_base_os.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"

namespace {

constexpr int kRangeType = 14;

// The list position of the record in its set; -1 when the set does not hold it.
int positionOf(const Tstylesetrec& ssr, const Tstylerec* rec) {
    for (int i = 0; i < ssr.list.count(); ++i)
        if (ssr.list.object(i) == reinterpret_cast<std::intptr_t>(rec)) return i;
    return -1;
}

std::intptr_t objectOf(const Tstylerec* rec) { return reinterpret_cast<std::intptr_t>(rec); }

// A whole decimal number, the sign allowed; false for anything else.
bool wholeNumber(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    // Only a leading minus is taken as a sign; a plus, a leading blank or a value beyond 64 bits
    // fails. Comparing the stop position with the end rejects trailing text such as "12a".
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && at == end;
}

std::string nameValue(const Tstylerec* rec) { return rec ? Tos::ReadS(&rec->a, "name", "") : std::string(); }

}  // namespace

int styleBandOf(int obType) {
    switch (obType) {
        case 1: return 20000;
        case 2: return 10000;
        case 20: return 30000;
        default: return 0;
    }
}

// --- TstyleNumber ---

bool TstyleNumber::start(Tstylerec& sr) {
    const int at = sr.fssr ? positionOf(*sr.fssr, &sr) : -1;
    if (at < 0) return false;
    ssr = sr.fssr;
    rec = &sr;
    obType = sr.obType;
    oldNumber = newNumber = static_cast<int>(styleNumberOf(ssr->list[at]));
    fvalid = true;
    return true;
}

bool TstyleNumber::check(const std::string& text) {
    std::int64_t value = 0;
    fvalid = false;
    if (!ssr || !wholeNumber(text, value) || value < 0) return false;
    // The remainder is taken before the cast, so a huge entry still fits an int. For kind 2,
    // "20007" becomes 7 + 10000 = 10007.
    const int number = static_cast<int>(value % 10000) + styleBandOf(obType);
    // The old number is allowed explicitly because the set's list already holds it, under this
    // very record.
    fvalid = number == oldNumber || ssr->list.indexOf(std::to_string(number)) < 0;
    if (fvalid) newNumber = number;
    return fvalid;
}

bool TstyleNumber::apply() {
    const int at = ssr && rec ? positionOf(*ssr, rec) : -1;
    if (at < 0 || !fvalid || newNumber == oldNumber) return false;
    // The list key and the record's uid hold the same number, so both change together.
    ssr->list.set(at, std::to_string(newNumber));
    rec->uid = std::to_string(newNumber);
    return true;
}

// --- TstyleChoice ---

TstyleChoice::TstyleChoice() = default;
// Defined here rather than in the header because unique_ptr needs the complete Tstylerec to
// destroy the record.
TstyleChoice::~TstyleChoice() = default;

void TstyleChoice::refill() {
    entries.clear();
    numbers.clear();
    if (!ssr) return;
    const bool found = ssr->select({obType}, false, false, false, false, nameFilter, numberFilter);
    if (!found && !withNone) return;
    const bool unclassified = obType == 1 || obType == 2 || obType == 6 || obType == 20;
    if (withNone && unclassified && numberFilter.empty() && nameFilter.empty()) {
        const std::string key = std::to_string(styleBandOf(obType));
        if (ssr->list.indexOf(key) < 0) {
            // The entries hold only a raw pointer to this record. Replacing it frees the previous
            // one, which is harmless to the rows because they were cleared at the start of the
            // refill.
            noneSr_ = std::make_unique<Tstylerec>(nullptr);
            noneSr_->obType = obType;
            noneSr_->uid = key;
            noneSr_->a.add("name=" + os->wd("general", unclassifiedName(obType)));
            entries.add(key, objectOf(noneSr_.get()));
        }
    }
    for (const int at : ssr->selection) entries.add(ssr->list[at], ssr->list.object(at));
    // Built last so that numbers and entries stay parallel, the unclassified row included;
    // rowOfNumber returns an index that is valid in both.
    for (int i = 0; i < entries.count(); ++i) numbers.push_back(std::to_string(styleNumberOf(entries[i])));
}

int TstyleChoice::rowOfNumber(int n) const {
    const auto at = std::find(numbers.begin(), numbers.end(), std::to_string(n));
    return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
}

int TstyleChoice::rowOfName(const std::string& name) const {
    for (int i = 0; i < entries.count(); ++i)
        if (nameOf(i) == name) return i;
    return -1;
}

Tstylerec* TstyleChoice::recordOf(int row) const {
    return row >= 0 && row < entries.count() ? reinterpret_cast<Tstylerec*>(entries.object(row)) : nullptr;
}

std::string TstyleChoice::nameOf(int row) const { return nameValue(recordOf(row)); }

// With a scale of 1 and a width of 300, the options box spans 147 to 297 and the filters start at
// y = 21. The number list then spans 1 to 57 and the styles 40 to 299, so the two lists overlap by
// 17 pixels.
TstyleChoice::Layout TstyleChoice::layout(int width, int height, const std::function<int(double)>& gp) const {
    Layout l;
    l.options = {width - 3 - gp(150), 3, width - 3, 3 + gp(16)};
    const int top = gp(18) + 3;
    l.filtersShown = withOptions;
    if (!withOptions) {
        l.styles = {3, top, width - 3, height - 3};
        return l;
    }
    const int lift = filtersOutOfSight() ? gp(20) : 0;
    l.numberFilter = {1, top - lift, 1 + gp(40), top - lift + gp(20)};
    l.nameFilter = {gp(40) + gp(80), top, width - 1, top + gp(20)};
    l.numbers = {1, top + gp(20), 1 + gp(40) + gp(16), height - 1};
    l.styles = {gp(40), top + gp(20), width - 1, height - 1};
    return l;
}

int TstyleChoice::naturalHeight(int itemHeight, int edge, const std::function<int(double)>& gp) const {
    // At scale 1, five entries of 18 with an edge of 2 give 20 + 90 + 4 + 24 = 138, or 118 without
    // options.
    return gp(20) + entries.count() * itemHeight + 2 * edge + 24 - (withOptions ? 0 : 20);
}

// --- TstyleListModel ---

void TstyleListModel::populate() {
    entries.clear();
    if (!ssr || !ssr->select(obTypes, sortByType, sortByName, sortByCategory, includeHidden, nameStartsWith,
                             uidStartsWith))
        return;
    for (const int at : ssr->selection) entries.add(ssr->list[at], ssr->list.object(at));
}

// A missing key gives -1, raised to 0, so 0 is also returned for an empty list.
int TstyleListModel::rowOfKey(const std::string& key) const { return std::max(entries.indexOf(key), 0); }

// Neighbouring rows may lie apart in the set, say at 3 and 7 when a filter hides those between;
// those two positions are exchanged and the hidden styles stay put.
bool TstyleListModel::swapRows(int a, int b) {
    const int pa = positionOf(*ssr, reinterpret_cast<Tstylerec*>(entries.object(a)));
    const int pb = positionOf(*ssr, reinterpret_cast<Tstylerec*>(entries.object(b)));
    if (pa < 0 || pb < 0) return false;
    ssr->swap(pa, pb);
    const std::string key = entries[a];
    const std::intptr_t rec = entries.object(a);
    entries.set(a, entries[b]);
    entries.setObject(a, entries.object(b));
    entries.set(b, key);
    entries.setObject(b, rec);
    return true;
}

bool TstyleListModel::moveUp(int row) { return row > 0 && row < entries.count() && swapRows(row, row - 1); }

bool TstyleListModel::moveDown(int row) { return row >= 0 && row < entries.count() - 1 && swapRows(row, row + 1); }

bool TstyleListModel::remove(int row) {
    if (!ssr || row < 0 || row >= entries.count()) return false;
    // The record is looked up while the row still exists. A row whose record has already left the
    // set is still removed from the entries.
    const int at = positionOf(*ssr, reinterpret_cast<Tstylerec*>(entries.object(row)));
    if (at >= 0) ssr->deleteStyle(at);
    entries.remove(row);
    return true;
}

void TstyleListModel::removeRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Going downwards keeps the remaining indices right: removing row 1 before row 3 would shift
    // the latter to 2. Each row must be given once, since a repeat would delete the row that moved
    // into its place.
    for (auto at = rows.rbegin(); at != rows.rend(); ++at) remove(*at);
}

// --- combo boxes and menus ---

namespace {

bool suitsKind(const Tstylerec& rec, int obType) {
    const std::string rangeType = Tos::ReadS(&rec.a, "range type", "");
    switch (obType) {
        case 1: return rangeType == "point";
        case 2: return rangeType == "line";
        case 6: return rangeType.empty();
        default: return false;
    }
}

}  // namespace

TStringList comboStyleEntries(Tstylesetrec& ssr, int obType, bool asrange, const std::string& noneStr) {
    TStringList entries;
    if (asrange) {
        for (int i = 0; i < ssr.getcount(); ++i)
            if (const Tstylerec* rec = ssr.getrec(i); rec && rec->obType == kRangeType && suitsKind(*rec, obType))
                entries.add(ssr.list[i], objectOf(rec));
        // Added before noneStr is inserted, so with both the list reads noneStr, then this
        // message, which has no record.
        if (entries.empty()) entries.add(os->wd("styles", "No suitable ranges found in this style set"));
    } else {
        makeRenderMan().refreshList(entries, ssr, {obType});
    }
    if (!noneStr.empty()) entries.insert(0, noneStr);
    if (entries.empty()) entries.add(os->wd("general", "none"));
    return entries;
}

std::string numberInBand(const std::string& key) { return std::to_string(styleNumberOf(key) % 10000); }

std::string currentStyleKey(const Tstylesetrec& ssr, int obType) {
    switch (obType) {
        case 1: return ssr.pointstyleID;
        case 2: return ssr.linestyleID;
        case 6: return ssr.polystyleID;
        case 20: return ssr.textstyleID;
        default: return {};
    }
}
