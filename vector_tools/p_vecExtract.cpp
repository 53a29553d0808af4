/*
 * Decides which objects an extraction keeps, by simple limits or by an SQL condition. For the
 * simple way, afterDraw turns the styles found by a draw into sorted lists, and retains looks each
 * object up in them. For the SQL way, setLayer prepares the search, apply runs it, and the found
 * set then serves counting, drawing and storing. Object states serve there as short-lived marks,
 * set just before a step that needs them and cleared after it.
 */
#include "vector_tools/p_vecExtract.h"

#include <algorithm>
#include <cmath>

#include "database/i_sql_gob.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_styleband.h"
#include "vector_tools/p_vecFrame.h"

// The row order is shared: TsimpleCriteria::kinds, the arrays given to afterDraw and the dialog's
// controls use the same index, and the area and length edits depend on rows 0 and 1.
const TextractKind kExtractKinds[4] = {
    {6, 0, "Polygons", "Polygon styles found"},
    {2, 10000, "Lines", "Line styles found"},
    {1, 20000, "Points", "Point styles found"},
    {20, 30000, "Text objects", "Text styles found"},
};

int extractKindOf(int obType) {
    for (int k = 0; k < 4; ++k)
        if (kExtractKinds[k].obType == obType) return k;
    return -1;
}

// ------------------------------------------------------------------ simple criteria

int TsimpleCriteria::reduced(int kind, int styleNumber) {
    // The sign is dropped first, so a number and its negative meet the same item. A place of 37
    // becomes 10037 for a line and 20037 for a point.
    return styleBand::placeOf(std::abs(styleNumber)) + kExtractKinds[kind].band;
}

void TsimpleCriteria::afterDraw(const std::array<int, 4>& counts, const std::array<const TiList*, 4>& styles,
                                bool loading, bool layersLoaded) {
    for (int k = 0; k < 4; ++k) {
        TkindChoice& kind = kinds[static_cast<std::size_t>(k)];
        kind.enabled = counts[static_cast<std::size_t>(k)] > 0;
        kind.listEnabled = kind.enabled && kind.ticked;
        if (!loading) continue;
        kind.styles.clear();
        if (const TiList* found = styles[static_cast<std::size_t>(k)])
            for (const int number : *found) kind.styles.push_back(reduced(k, number));
        // Different numbers can reduce to the same one, so duplicates go: 10037, 10005, 10037
        // becomes 10005, 10037. The binary search in retains needs this order, and selected must
        // match the list item for item.
        std::sort(kind.styles.begin(), kind.styles.end());
        kind.styles.erase(std::unique(kind.styles.begin(), kind.styles.end()), kind.styles.end());
        kind.selected.assign(kind.styles.size(), true);
    }
    if (loading) inverseEnabled = layersLoaded;
}

void TsimpleCriteria::boxesChanged(bool refreshEnabled) {
    // Works from the tick alone; the next afterDraw brings the object counts back in.
    for (TkindChoice& kind : kinds) kind.listEnabled = kind.ticked && refreshEnabled;
}

void TsimpleCriteria::setAreaText(const std::string& text) { areaLimit = units->AreaValue(text); }
void TsimpleCriteria::setLengthText(const std::string& text) { lengthLimit = units->LinearValue(text); }

bool TsimpleCriteria::retains(Tgob& gob, bool loading) const {
    const int k = extractKindOf(gob.obType());
    bool kept = true;
    if (k >= 0) {
        const TkindChoice& kind = kinds[static_cast<std::size_t>(k)];
        kept = kind.ticked;
        if (kept && gob.obType() == 2 && lengthLimit > 0) kept = gob.lineLength() > lengthLimit;
        if (kept && gob.obType() == 6 && areaLimit > 0) kept = std::fabs(gob.area()) > areaLimit;
        // While loading, the lists do not yet describe the new source, so testing against them
        // would hide styles that the first draw has to find.
        if (kept && !loading) {
            const auto at = std::lower_bound(kind.styles.begin(), kind.styles.end(), reduced(k, gob.styleNumber));
            kept = at != kind.styles.end() && *at == reduced(k, gob.styleNumber) &&
                   kind.selected[static_cast<std::size_t>(at - kind.styles.begin())];
        }
    }
    // Acts as an exclusive or: with inverse set, a line dropped for its length is kept and a kept
    // one is dropped.
    return kept != inverse;
}

// ------------------------------------------------------------------ SQL criteria

namespace {

const char* const kFixedNames[] = {"caption", "object type", "selected", "area", "hectares",
                                   "length",  "seed x",      "seed y",   "style number"};

}  // namespace

TsqlCriteria::TsqlCriteria() = default;
TsqlCriteria::~TsqlCriteria() = default;

TStringList TsqlCriteria::attributeNames(const TgobArray* layer, bool live) {
    TStringList names;
    if (!layer) return names;
    for (const char* name : kFixedNames)
        if (live || std::string(name) != "selected") names.add(name);
    if (const Tcolumns* columns = layer->columns())
        for (int c = 0; c < columns->count(); ++c) names.add(columns->getName(c));
    return names;
}

void TsqlCriteria::setLayer(TgobArray* value, const TgobArray* live) {
    layer = value;
    searched = false;
    if (!layer) return;
    // Made on first need and then reused. A layer that is not null therefore implies a search
    // object, which valid relies on.
    if (!gsql) gsql = std::make_unique<TsqlGobSearch>();
    // Equal counts are the test for a matching copy, since objects are paired by index. The states
    // are set before setG and cleared only after it, so that the selection is there while setG
    // runs.
    const bool marks = live && live->getcount() == layer->getcount();  // a copy keeps no states
    for (int i = 0; marks && i < layer->getcount(); ++i) layer->getItem(i)->state = live->getItem(i)->state == 3 ? 3 : 0;
    gsql->setG(layer);
    if (marks) clearMarks();
}

bool TsqlCriteria::valid(const std::string& condition) { return layer && gsql->ValidWhere(condition); }

int TsqlCriteria::apply(const std::string& condition) {
    if (!layer) return 0;
    // A condition that is not valid also discards the earlier result, because searched becomes
    // false.
    searched = valid(condition);
    if (searched) gsql->search(condition);
    return foundCount();
}

int TsqlCriteria::foundCount() const { return searched ? gsql->getcount() : 0; }

bool TsqlCriteria::found(int index) const { return searched && gsql->getSel(index); }

std::string TsqlCriteria::foundText() const {
    const int count = foundCount();
    if (count == 1) return os->wd("utilities", "1 object found");
    return std::to_string(count) + " " + os->wd("utilities", "objects found");
}

bool TsqlCriteria::markFound() {
    if (!layer || foundCount() == 0) return false;
    // Overwrites the state of every object, so earlier marks on objects outside the found set are
    // lost.
    for (int i = 0; i < layer->getcount(); ++i) layer->getItem(i)->state = found(i) ? 3 : 0;
    return true;
}

void TsqlCriteria::clearMarks() {
    for (int i = 0; layer && i < layer->getcount(); ++i) layer->getItem(i)->state = 0;
}

bool TsqlCriteria::storeFound(TvecFrame& frame, const std::string& target) {
    if (!markFound()) return false;
    // The 3 is the state markFound has just given the found objects. The marks are cleared whether
    // or not storing succeeded.
    const bool stored = frame.SaveResultAs(*layer, target, 3);
    clearMarks();
    return stored;
}
