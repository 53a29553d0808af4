// The layer's array: making, taking, deleting and ordering objects, lookups, boxes and
// label seeds.
#include "vector/i_Dra_layer.h"

#include <algorithm>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_gobarena.h"

namespace {

// Keeps an ordered array of object pointers in step with positions, ownership and change events.
// Adds that make an object get a numbered slot from doAdd, set type, parts and box, and end in
// added, which fires the events. Delete, reorder and MoveItem finish by renumbering the objects
// that moved and marking the layer changed. Adding does not widen the layer's own box, so
// updateBounds has to run before that box is read. Label seeds are computed on request and kept in
// the object.
void fire(const TNotifyEvent& event, TObject* sender) {
    if (event) event(sender);
}

bool hasFirstPart(const Tgob& g) { return !g.xy.empty() && !g.xy[0].empty(); }

}  // namespace

// Calls freeObjects and not clearObjects, so no onChanged reaches a handler while the layer is
// being destroyed.
TgobArray::~TgobArray() { freeObjects(); }

// ---------------------------------------------------------------- clearing

void TgobArray::freeObjects() {
    if (owned)
        for (Tgob* g : a) delete g;
    a.clear();
    arena.reset();
}

void TgobArray::TarenaRelease::operator()(TgobArena* held) const { held->release(); }

void TgobArray::reserveObjects(std::size_t count) {
    if (!arena) arena.reset(TgobArena::make());
    arena->reserve(count);
    // Growing to at least double keeps block after block cheap: with 8192 objects in a full array,
    // room for 4096 more gives capacity 16384, not 12288, so the next block needs no new
    // allocation.
    if (a.capacity() < a.size() + count) a.reserve(std::max(a.size() + count, 2 * a.capacity()));
}

void TgobArray::clear() {
    clearObjects();
    x1 = y1 = x2 = y2 = 0;
    projectionDef.clear();
    version = 3.0;
    fhits.clear();
    fileList.clear();
    fini.reset();
    fcolumns.reset();
}

void TgobArray::clearObjects() {
    freeObjects();
    setChanged(true);
}

void TgobArray::setlengthOfArray(int value) { a.resize(static_cast<std::size_t>(std::max(value, 0)), nullptr); }

void TgobArray::setChanged(bool value) {
    fchanged = value;
    if (value) fire(onChanged, this);
}

Tcolumns& TgobArray::getColumns() {
    if (!fcolumns) fcolumns = std::make_shared<Tcolumns>();
    return *fcolumns;
}

TQVini& TgobArray::getIni() {
    if (!fini) fini = std::make_unique<TQVini>(os->tempfilename("ini"));
    return *fini;
}

// ---------------------------------------------------------------- adding

Tgob* TgobArray::doAdd(int index) {
    std::size_t slot = a.size();
    if (index < 0) {
        a.push_back(nullptr);
    } else {
        slot = static_cast<std::size_t>(index);
        // Index 5 in an array of 3 grows it to 6 and leaves slots 3 and 4 empty.
        if (slot >= a.size()) a.resize(slot + 1, nullptr);
    }
    // An occupied slot is refused, since overwriting the pointer would lose the object it holds.
    if (a[slot]) {
        setErr("add: slot " + std::to_string(slot) + " holds an object");
        return nullptr;
    }
    Tgob* g = arena && arena->hasRoom() ? arena->newGob() : new Tgob;
    g->uid = g->index = static_cast<std::uint32_t>(slot);
    g->g = this;
    if (fcolumns) {
        g->dataList.reserve(fcolumns->count());
        for (int i = 0; i < fcolumns->count(); ++i) g->dataList.add(storedValue(fcolumns->getitem(i)->Default));
    }
    a[slot] = g;
    return g;
}

int TgobArray::added(Tgob* g) {
    fire(onAdd, g);
    setChanged(true);
    return static_cast<int>(g->index);
}

int TgobArray::add() { return add(-1); }

int TgobArray::add(int index) {
    Tgob* g = doAdd(index);
    return g ? added(g) : -1;
}

int TgobArray::add(int obType, const Txyvalues& xy) {
    Tgob* g = doAdd(-1);
    g->setType(obType);
    g->xy.push_back(xy);
    sharedToolbox().bounds(g->x1, g->y1, g->x2, g->y2, xy);
    return added(g);
}

int TgobArray::add(int index, int obType, TpolyXyView xy) { return add(index, obType, TpolyXyValues(xy)); }

int TgobArray::add(int index, int obType, TpolyXyValues&& xy) {
    Tgob* g = doAdd(index);
    if (!g) return -1;
    g->setType(obType);
    g->xy = std::move(xy);
    // Measured from g->xy because xy has been moved from by now.
    sharedToolbox().bounds(g->x1, g->y1, g->x2, g->y2, g->xy);
    return added(g);
}

int TgobArray::addPoint(double x, double y) {
    Tgob* g = doAdd(-1);
    g->setType(1);
    g->xy.push_back({{x, y}});
    g->x1 = g->x2 = x;
    g->y1 = g->y2 = y;
    return added(g);
}

int TgobArray::add(Tgob* g) {
    g->index = g->uid = static_cast<std::uint32_t>(a.size());
    g->g = this;
    a.push_back(g);
    owned = false;
    setChanged(true);
    return static_cast<int>(g->index);
}

void TgobArray::place(Tgob* g) {
    a.push_back(g);
    owned = false;
}

void TgobArray::shareColumns(TgobArray& source) {
    // Makes the list before the pointer is copied; otherwise both layers would start with none and
    // later make separate lists.
    source.getColumns();
    fcolumns = source.fcolumns;
}

// ---------------------------------------------------------------- deleting and ordering

void TgobArray::renumber(int from, int to) {
    for (int i = from; i <= to; ++i)
        if (Tgob* g = a[static_cast<std::size_t>(i)]) g->index = static_cast<std::uint32_t>(i);
}

void TgobArray::Delete(int index) {
    if (index < 0 || index >= getcount()) return;
    Tgob* g = getItem(index);
    // Fires before the delete, while the handler can still read the object.
    if (g) fire(onDelete, g);
    if (owned) delete g;
    a.erase(a.begin() + index);
    renumber(index, getcount() - 1);
    setChanged(true);
}

int TgobArray::IndexOf(const Tgob* g) const {
    const auto found = std::find(a.begin(), a.end(), g);
    return found == a.end() ? -1 : static_cast<int>(found - a.begin());
}

// Equal size, every entry in range and none repeated together prove a permutation. The new order
// is built aside, so a bad entry returns with the array untouched. Order 2, 0, 1 on A, B, C gives
// C, A, B, while 0, 0, 1 stops at the second 0.
void TgobArray::reorder(const TiList& order) {
    if (order.size() != a.size()) return;
    std::vector<Tgob*> next;
    next.reserve(a.size());
    std::vector<bool> taken(a.size());
    for (std::int32_t from : order) {
        const auto slot = static_cast<std::size_t>(from);
        if (from < 0 || slot >= a.size() || taken[slot]) return;
        taken[slot] = true;
        next.push_back(a[slot]);
    }
    a.swap(next);
    renumber(0, getcount() - 1);
    setChanged(true);
}

void TgobArray::Exchange(int index1, int index2) {
    std::swap(a[static_cast<std::size_t>(index1)], a[static_cast<std::size_t>(index2)]);
    setChanged(true);
}

void TgobArray::MoveItem(int fromIndex, int toIndex) {
    const int n = getcount();
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= n || toIndex >= n) return;
    const auto from = a.begin() + fromIndex, to = a.begin() + toIndex;
    // Rotation shifts only the objects between the two positions: in A, B, C, D, moving 1 to 3
    // gives A, C, D, B, and moving 3 to 1 gives A, D, B, C. Only that stretch needs renumbering.
    if (fromIndex < toIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    renumber(std::min(fromIndex, toIndex), std::max(fromIndex, toIndex));
    setChanged(true);
}

int TgobArray::Bringtotop(int index) {
    MoveItem(index, getcount() - 1);
    return getcount() - 1;
}

int TgobArray::SendToBack(int index) {
    MoveItem(index, 0);
    return 0;
}

int TgobArray::UpOne(int index) {
    MoveItem(index, index + 1);
    return index + 1;
}

int TgobArray::BackOne(int index) {
    MoveItem(index, index - 1);
    return index - 1;
}

void TgobArray::ChangeArea(int index) {
    Tgob* g = getItem(index);
    g->forgetMeasure();
    fire(onChangeArea, g);
}

// ---------------------------------------------------------------- lookups

int TgobArray::FindFromDataValue(int col, const std::string& value) const {
    if (col < -3 || col == -1) return -1;
    for (int i = 0; i < getcount(); ++i) {
        const Tgob* g = getItem(i);
        if (!g) continue;
        // An object with too few values does not match on that column, even when the value sought
        // is empty.
        const bool found = col == -3   ? g->id() == value
                           : col == -2 ? g->caption() == value
                                       : col < g->dataList.count() && g->dataList.view(col) == value;
        if (found) return i;
    }
    return -1;
}

int TgobArray::FindFromDataValue(const std::string& key, const std::string& value) const {
    if (key == "caption") return FindFromDataValue(-2, value);
    if (key == "qv_id") return FindFromDataValue(-3, value);
    const int col = fcolumns ? fcolumns->indexOf(key) : -1;
    return col < 0 ? -1 : FindFromDataValue(col, value);
}

// ---------------------------------------------------------------- bounds and seeds

void TgobArray::updateBounds(bool excludeNegative) {
    x1 = y1 = x2 = y2 = 0;
    bool first = true;
    // Runs from the end so that erasing an empty slot does not shift positions still to be
    // visited.
    for (int i = getcount() - 1; i >= 0; --i) {
        Tgob* g = getItem(i);
        if (!g) {
            a.erase(a.begin() + i);
            continue;
        }
        // Equal x edges are taken as a box not yet made; points and vertical lines have them too
        // and are simply measured again.
        if (g->x1 == g->x2) g->updateBounds();
        if (excludeNegative && (g->x1 < 0 || g->y1 < 0)) continue;
        if (ReadAtOnce && !hasFirstPart(*g)) continue;
        // The first counted box is copied, not merged with the zeros: a lone object from 100 to
        // 200 would otherwise give a box from 0 to 200.
        if (first) {
            x1 = g->x1;
            y1 = g->y1;
            x2 = g->x2;
            y2 = g->y2;
            first = false;
            continue;
        }
        x1 = std::min(x1, g->x1);
        y1 = std::min(y1, g->y1);
        x2 = std::max(x2, g->x2);
        y2 = std::max(y2, g->y2);
    }
}

void TgobArray::repairBounds() {
    // updateBounds alone would remake only boxes with equal x edges, so each one is forced here
    // first.
    for (Tgob* g : a)
        if (g) g->updateBounds();
    updateBounds();
}

void TgobArray::getseed(Tgob& g) {
    if (g.hasSeed() || !hasFirstPart(g)) return;
    TlineMan& man = sharedToolbox();
    double x = 0, y = 0, dx = 0, dy = 0;
    // Types 1 and 20 use their first vertex, type 2 a point on its first part set by tipx, type 6
    // a point found from all its parts. When none is found the seed stays unset, so a later call
    // tries again.
    switch (g.obType()) {
        case 1:
        case 20:
            x = g.xy[0][0].x;
            y = g.xy[0][0].y;
            break;
        case 2: man.LinePercentPoint(x, y, dx, dy, g.xy[0], g.tipx()); break;
        case 6:
            if (!man.seedPoint(x, y, g.xy)) return;
            break;
        default: return;
    }
    g.setSeed(x, y);
}
