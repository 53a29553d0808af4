/*
 * Cuts two polygon sets into the pieces that their boundaries form together, marks pieces by a
 * condition on which set covers them, and gives them columns and values for saving. Setting B
 * makes the pieces, and setting A makes them again once B is there; both go through cut, which
 * fills ga3 and, position for position, indices. choose sets the states from those indices and
 * records the choice, and prepareResult reads both, so it has to come after choose. The indices
 * point into ga and ga2, so a change to either set made from outside needs a new cut.
 */
#include "vector_tools/p_vecOverlay.h"

#include <algorithm>

#include "topology/p_VecTidy.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr double kSnap = 0.001;  // map units

// An index of 0 is a real polygon and -1 stands for none, hence the tests against 0 with >= and <.
bool none(int, int) { return false; }
bool inA(int x, int) { return x >= 0; }
bool inB(int, int y) { return y >= 0; }
bool aNotB(int x, int y) { return x >= 0 && y < 0; }
bool bNotA(int x, int y) { return y >= 0 && x < 0; }
bool aOrB(int x, int y) { return x >= 0 || y >= 0; }
bool exactlyOne(int x, int y) { return (x >= 0) != (y >= 0); }
bool both(int x, int y) { return x >= 0 && y >= 0; }

// The values of the polygon into the result columns of the same names.
void takeValues(Tgob& piece, const Tgob& from, const Tcolumns* fromColumns, const Tcolumns& result) {
    // A value list may be shorter than its columns, so the smaller count bounds the loop. Columns
    // are matched by name, and those the result lacks are dropped. The piece's list must already
    // have a place per result column, which fillValues sees to.
    if (!fromColumns) return;
    const int count = std::min(from.dataList.count(), fromColumns->count());
    for (int i = 0; i < count; ++i) {
        const int col = result.indexOf(fromColumns->getName(i));
        if (col >= 0) piece.dataList.set(col, from.dataList.view(i));
    }
}

}  // namespace

// Triangle (0,0), (4,0), (0,4), closed: the middle height is 2, the nearest vertex heights are 0
// and 4, so the scan line is y = 2. It crosses at x = 0 and x = 2, which gives the point (1, 2).
xyrec interiorPoint(TpolyXyView rings) {
    double miny = 0, maxy = 0;
    bool first = true;
    for (const Txyvalues& ring : rings)
        for (const xyrec& p : ring) {
            miny = first ? p.y : std::min(miny, p.y);
            maxy = first ? p.y : std::max(maxy, p.y);
            first = false;
        }
    // Rings without a vertex end here, because the fallback further down reads the first vertex.
    if (first) return {};
    // The scan line halfway between the vertex heights nearest the middle on either side meets
    // no vertex; the middle of its widest span inside lies clear of every edge.
    const double middle = (miny + maxy) / 2;
    double below = miny, above = maxy;
    for (const Txyvalues& ring : rings)
        for (const xyrec& p : ring) {
            if (p.y <= middle) below = std::max(below, p.y);
            else above = std::min(above, p.y);
        }
    const double y = (below + above) / 2;
    std::vector<double> crossings;
    for (const Txyvalues& ring : rings)
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const xyrec& a = ring[i];
            const xyrec& b = ring[i + 1];
            // The half-open test skips horizontal edges, so the division never meets a zero
            // height. Only neighbouring points are joined, so a ring has to repeat its first point
            // at its end.
            if ((a.y < y) != (b.y < y)) crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
    std::sort(crossings.begin(), crossings.end());
    // A flat shape has no crossings; its first vertex's x is then the answer.
    xyrec best{crossings.empty() ? rings[0][0].x : crossings[0], y};
    double widest = -1;
    // Sorted crossings pair up as entry and exit, so a step of 2 skips holes: 0, 3, 4, 10 gives
    // the spans 0 to 3 and 4 to 10, and x becomes 7.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
        if (crossings[k + 1] - crossings[k] > widest) {
            widest = crossings[k + 1] - crossings[k];
            best.x = (crossings[k] + crossings[k + 1]) / 2;
        }
    return best;
}

// prepareResult compares these ids as plain numbers, so a renumbered or added row needs a matching
// change there.
const ToverlayCondition kOverlayConditions[8] = {
    {"none", 0, none},
    {"in set \"A\"", 1, inA},
    {"in set \"B\"", 2, inB},
    {"in set \"A\" but not in set \"B\"", 3, aNotB},
    {"in set \"B\" but not in set \"A\"", 4, bNotA},
    {"in set \"A\" or set \"B\"", 5, aOrB},
    {"in set \"A\" or set \"B\" but not both", 6, exactlyOne},
    {"in both set \"A\" and set \"B\"", 7, both},
};

const ToverlayCondition* overlayCondition(std::uint32_t id) {
    for (const ToverlayCondition& c : kOverlayConditions)
        if (c.id == id) return &c;
    return nullptr;
}

ToverlayMembership membership(const ToverlayIndex& index) {
    if (index.x >= 0 && index.y >= 0) return ToverlayMembership::both;
    if (index.x >= 0) return ToverlayMembership::onlyA;
    if (index.y >= 0) return ToverlayMembership::onlyB;
    return ToverlayMembership::neither;
}

Toverlay::Toverlay() = default;
Toverlay::~Toverlay() = default;

void Toverlay::setA(TgobArrays& layers) {
    if (layers.getcount() == 1) {
        ga.copy(*layers.getitem(0));
    } else {
        // No layer at all also comes this way and leaves whatever the merge makes of nothing.
        ga.clear();
        layers.saveTo(ga);
    }
    ga.updateBounds();
    if (ga2) cut();
}

void Toverlay::setB(const std::string& drawing) {
    auto layer = std::make_unique<TgobArray>();
    TreadDra reader;
    reader.read(*layer, drawing);  // an unreadable file is an empty set B
    layer->updateBounds();
    setB(std::move(layer));
}

void Toverlay::setB(std::unique_ptr<TgobArray> layer) {
    // The old pieces go first, since their indices refer to the set B about to be replaced.
    ga3.reset();
    ga2 = std::move(layer);
    cut();
}

// Needs set B: ga2 is dereferenced without a test, and setA checks for it before calling. The
// recorded choice stays, but the new pieces are unselected until choose is called again.
void Toverlay::cut() {
    TgobArray work;
    // Both sets go into one working layer, all objects and no added columns, so that the tidier
    // sees the boundaries of A and B together.
    work.append(ga, false, false);
    work.append(*ga2, false, false);
    work.updateBounds();
    ga3 = std::make_unique<TgobArray>();
    {
        TvertexTidy tidy;
        tidy.snap = kSnap;
        tidy.onPercent = onPercent;
        tidy.setg(work);
        tidy.SaveAsPolygons(*ga3, true);
    }
    indices.assign(static_cast<std::size_t>(ga3->getcount()), ToverlayIndex());
    for (int i = 0; i < ga3->getcount(); ++i) {
        Tgob& piece = *ga3->getItem(i);
        piece.state = 0;
        ga3->getseed(piece);
        const xyrec inside = interiorPoint(piece.xy);  // the label seed may lie on an edge
        // A piece inside polygon 2 of A and outside B gets {2, -1}, so condition 3 selects it and
        // condition 7 does not.
        indices[static_cast<std::size_t>(i)] = {ga.hitPoly(inside.x, inside.y), ga2->hitPoly(inside.x, inside.y)};
    }
    ga3->updateBounds();
}

bool Toverlay::choose(std::uint32_t id) {
    const ToverlayCondition* condition = overlayCondition(id);
    // An unknown id leaves the earlier choice and the states as they were.
    if (!condition) return false;
    choice = id;
    // Without pieces the choice is still recorded and counts as a success.
    if (!ga3) return true;
    for (int i = 0; i < ga3->getcount(); ++i) {
        const ToverlayIndex& index = indices[static_cast<std::size_t>(i)];
        ga3->getItem(i)->state = condition->holds(index.x, index.y) ? 3 : 0;
    }
    return true;
}

int Toverlay::selectedCount() const {
    int count = 0;
    for (int i = 0; ga3 && i < ga3->getcount(); ++i) count += ga3->getItem(i)->state == 3;
    return count;
}

void Toverlay::prepareResult() {
    if (!ga3) return;
    Tcolumns& result = ga3->getColumns();
    // Starting from no columns makes a repeated call independent of the previous condition, and
    // leaves condition 0 with none.
    result.setcount(0);
    const Tcolumns* a = ga.columns();
    const Tcolumns* b = ga2 ? ga2->columns() : nullptr;
    if ((choice == 1 || choice == 3 || choice >= 5) && a) result.assign(*a);
    if ((choice == 2 || choice == 4) && b) result.assign(*b);
    // Merged after A's columns, so those keep their positions; if A has no columns, B's alone make
    // up the result.
    if (choice >= 5 && b) result.Merge(*b);
    for (int i = 0; i < ga3->getcount(); ++i) fillValues(*ga3->getItem(i), indices[static_cast<std::size_t>(i)]);
}

void Toverlay::fillValues(Tgob& piece, const ToverlayIndex& index) {
    const Tcolumns& result = ga3->getColumns();
    // The values go in every case; without result columns the style number and caption stay as
    // they are.
    piece.dataList.clear();
    const Tgob* a = index.x >= 0 ? ga.getItem(index.x) : nullptr;
    const Tgob* b = index.y >= 0 ? ga2->getItem(index.y) : nullptr;
    if (result.count() > 0) {
        // One empty text per result column gives takeValues a place to write to by index.
        for (int c = 0; c < result.count(); ++c) piece.dataList.add("");
        // B goes first so that A overwrites shared names. This holds for conditions 2 and 4 too: a
        // piece in both sets shows A's value in a B column that A also has.
        if (b) takeValues(piece, *b, ga2->columns(), result);
        if (a) takeValues(piece, *a, ga.columns(), result);
        if (const Tgob* owner = a ? a : b) {
            piece.styleNumber = owner->styleNumber;
            piece.setCaption(owner->captionView());
        }
    }
    // Empty values at the end are dropped, so "x", "", "" is stored as "x" alone, and a list of
    // empty texts ends up empty.
    while (!piece.dataList.empty() && piece.dataList.view(piece.dataList.count() - 1).empty())
        piece.dataList.remove(piece.dataList.count() - 1);
}
