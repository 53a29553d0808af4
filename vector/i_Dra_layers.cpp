// Lists of layers: searches across them, their common box and merging them into one layer.
#include "vector/i_Dra_layers.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_prepared.h"
#include "geometry/i_Geom_intersect.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// Searches a list of layers in order, stopping at the first layer that answers, and can merge the
// layers into one. With an index, candidates narrows a layer to the objects whose boxes come near;
// without one, the whole layer is scanned. hitPoint and hitLine pass their geometry to firstOfType
// as a test, while hitPoly and hitEdge rely on the layers' own hit tests. The layers sit in one
// vector as plain pointers, and a second vector owns those made here, so clearing frees no layer
// of the caller's.
bool boxesMeet(const Tgob& g, double x1, double y1, double x2, double y2) {
    return g.x2 >= x1 && g.x1 <= x2 && g.y2 >= y1 && g.y1 <= y2;
}

bool hasVertex(const Tgob& g) { return !g.xy.empty() && !g.xy[0].empty(); }

// A little beyond snap around the box: the candidates then include every object whose box the
// exact test, rounded in another order, finds within snap.
double searchGrowth(const Tgob& g, double snap) {
    const double size = std::max({std::abs(g.x1), std::abs(g.y1), std::abs(g.x2), std::abs(g.y2), snap, 1.0});
    // With coordinates near 500000 and snap 2 this gives 2.0000005, far more than the rounding
    // error of doubles that size. The floor of 1.0 keeps some growth near the origin.
    return snap + size * 1e-12;
}

// The object's box; a point's grown to its vertex, which the point searches test.
void addBox(TboxTree& tree, const Tgob& g) {
    if (g.obType() != 1 || !hasVertex(g)) return tree.add(g.x1, g.y1, g.x2, g.y2);
    const xyrec v = g.xy[0][0];
    // A point whose box is 0, 0, 0, 0 and whose vertex is (5, 7) goes in as 0, 0, 5, 7.
    tree.add(std::min(g.x1, v.x), std::min(g.y1, v.y), std::max(g.x2, v.x), std::max(g.y2, v.y));
}

}  // namespace

struct TgobArrays::Tindex {
    std::vector<TboxTree> trees;  // one per layer, box i being object i's
    // Shared by the searches of all layers: candidates returns its address, so a result lasts
    // until the next search, and an indexed list must not be searched from two threads at once.
    TiList found;
};

TgobArrays::TgobArrays() = default;
TgobArrays::~TgobArrays() { clear(); }

void TgobArrays::buildIndex() {
    auto index = std::make_unique<Tindex>();
    index->trees.resize(a.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
        TboxTree& tree = index->trees[n];
        const TgobArray& layer = *a[n];
        for (int i = 0; i < layer.getcount(); ++i)
            if (const Tgob* g = layer.getItem(i))
                addBox(tree, *g);
            else
                tree.add(0, 0, 0, 0);  // a missing object, turned away by every search
        tree.finish();
    }
    // Put in place once complete, so an exception during the build leaves the former index as it
    // was.
    index_ = std::move(index);
}

void TgobArrays::dropIndex() { index_.reset(); }

const TiList* TgobArrays::candidates(int n, double bx1, double by1, double bx2, double by2) const {
    // Null and an empty list differ: null makes the caller scan the whole layer, while an empty
    // list means that nothing there can match.
    if (!index_) return nullptr;
    index_->trees[static_cast<std::size_t>(n)].search(bx1, by1, bx2, by2, index_->found);
    return &index_->found;
}

template <class Test>
bool TgobArrays::firstOfType(int obType, double bx1, double by1, double bx2, double by2, Tgob*& found,
                             Test touches) const {
    const auto fits = [&](Tgob* g) {
        // The order matters: the tests passed in read xy[0][0] without checking, so null and
        // vertexless objects must be turned away before them.
        return g && g->obType() == obType && g->state != -1 && hasVertex(*g) && touches(*g);
    };
    for (int n = 0; n < getcount(); ++n) {
        TgobArray& layer = *a[static_cast<std::size_t>(n)];
        const TiList* among = candidates(n, bx1, by1, bx2, by2);
        const int count = among ? static_cast<int>(among->size()) : layer.getcount();
        for (int k = 0; k < count; ++k) {
            // With candidates 3 and 8, k = 1 tests object 8; without an index k is the object's
            // own number. If nothing fits, found keeps its former value.
            Tgob* g = layer.getItem(among ? (*among)[static_cast<std::size_t>(k)] : k);
            if (fits(g)) {
                found = g;
                return true;
            }
        }
    }
    return false;
}

int TgobArrays::add(TgobArray* g) {
    // The index has one tree per layer, so a search of the layer added here would run past its
    // end.
    index_.reset();
    a.push_back(g);
    return getcount() - 1;
}

int TgobArrays::add() {
    // Each layer is allocated by itself, so the pointers in the list stay good when this vector
    // grows.
    own.push_back(std::make_unique<TgobArray>());
    owned = true;
    return add(own.back().get());
}

int TgobArrays::add(const std::string& filename) {
    const int index = add();
    TreadDra reader;
    reader.readOnly = true;
    reader.read(*getitem(index), filename);
    return index;
}

void TgobArrays::copy(const TgobArrays& g, bool selectionOnly) {
    // The source must be another list, since this would empty it before it is read.
    clear();
    for (const TgobArray* source : g.a) getitem(add())->copy(*source, selectionOnly);
    // The box is taken over, not computed, so with selectionOnly it still spans the source's whole
    // box.
    x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
}

void TgobArrays::clear() {
    index_.reset();
    a.clear();
    own.clear();
}

void TgobArrays::updateBounds() {
    for (int i = 0; i < getcount(); ++i) {
        TgobArray& g = *getitem(i);
        if (g.x1 == g.x2) g.updateBounds();
        if (i == 0) {
            // The first layer replaces the old box instead of widening it; otherwise the initial
            // zeros would pull the origin in. An empty list keeps the box it had.
            x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
            continue;
        }
        x1 = std::min(x1, g.x1);
        y1 = std::min(y1, g.y1);
        x2 = std::max(x2, g.x2);
        y2 = std::max(y2, g.y2);
    }
}

// ---------------------------------------------------------------- searches

bool TgobArrays::hitPoly(double x, double y, Tgob*& found) {
    const TobTypes polygons = obTypeSet({6});
    for (int n = 0; n < getcount(); ++n) {
        TgobArray* g = a[static_cast<std::size_t>(n)];
        const TiList* among = candidates(n, x, y, x, y);
        if (!(among ? g->doHit(g->hits(), *among, x, y, 0, true, false, polygons)
                    : g->doHit(g->hits(), x, y, 0, true, false, polygons)))
            continue;
        const Thitrec& first = *g->hits().getitem(0);
        // Bit 1 is the inside flag: a first hit of 3, edge and inside, is taken, while a plain
        // edge hit of 2 passes the search on to the next layer.
        if (first.hittype & 1) {
            found = g->getItem(first.index);
            return true;
        }
    }
    return false;
}

bool TgobArrays::hitEdge(double x, double y, double snap, Tgob*& found) {
    for (TgobArray* g : a) {
        if (!g->doHit(g->hits(), x, y, snap, false, false, obTypeSet({2, 6}))) continue;
        const Thitrec& first = *g->hits().getitem(0);
        if (first.obType == 6 && !(first.hittype & 2)) continue;
        found = g->getItem(first.index);
        // Points into the layer's own hit list, so it holds until that layer is searched again or
        // freed.
        hit = &first;
        return true;
    }
    return false;
}

bool TgobArrays::hitPoint(const Tgob& gob, double snap, Tgob*& found) {
    if (!hasVertex(gob)) return false;
    TlineMan& tools = sharedToolbox();
    const xyrec at = gob.xy[0][0];
    switch (gob.obType()) {
    case 1:
        return firstOfType(1, at.x - snap, at.y - snap, at.x + snap, at.y + snap, found, [&](const Tgob& p) {
            // The box is a quick filter and the distance decides: with snap 5 an offset of (3, 4)
            // passes at exactly 5, while (4, 4) fails at 5.66.
            return boxesMeet(p, at.x - snap, at.y - snap, at.x + snap, at.y + snap) &&
                   trig->getdistance(at.x, at.y, p.xy[0][0].x, p.xy[0][0].y) <= snap;
        });
    case 2:
        return firstOfType(1, gob.x1 - snap, gob.y1 - snap, gob.x2 + snap, gob.y2 + snap, found, [&](const Tgob& p) {
            const xyrec v = p.xy[0][0];
            return trig->inBox(v.x, v.y, gob.x1 - snap, gob.y1 - snap, gob.x2 + snap, gob.y2 + snap) &&
                   tools.PointOnLine(v.x, v.y, snap, gob.xy);
        });
    case 6: {
        // Prepared once outside the test, because many points may be checked against the same
        // polygon. Snap plays no part in this case.
        const TpreparedPolygon polygon(gob.xy);
        return firstOfType(1, gob.x1, gob.y1, gob.x2, gob.y2, found, [&](const Tgob& p) {
            const xyrec v = p.xy[0][0];
            return trig->inBox(v.x, v.y, gob.x1, gob.y1, gob.x2, gob.y2) && polygon.contains(v.x, v.y);
        });
    }
    default: return false;
    }
}

bool TgobArrays::hitLine(const Tgob& gob, double snap, Tgob*& found) {
    // Other types must stop here, because the switch below treats whatever is not 1 or 2 as a
    // polygon.
    if (!hasVertex(gob) || (gob.obType() != 1 && gob.obType() != 2 && gob.obType() != 6)) return false;
    TlineMan& tools = sharedToolbox();
    TpolyIntersect crossings(tools);
    const double grow = searchGrowth(gob, snap);
    return firstOfType(2, gob.x1 - grow, gob.y1 - grow, gob.x2 + grow, gob.y2 + grow, found, [&](const Tgob& line) {
        // This decides on the box, with or without an index; the grown search box above merely
        // gathers candidates.
        if (!boxesMeet(gob, line.x1 - snap, line.y1 - snap, line.x2 + snap, line.y2 + snap)) return false;
        switch (gob.obType()) {
        case 1: return tools.PointOnLine(gob.xy[0][0].x, gob.xy[0][0].y, snap, line.xy);
        case 2: return crossings.intersects(line.xy[0], gob.xy[0]);
        default:
            // A line wholly inside the polygon crosses no edge, so its first vertex is tested as
            // well. One that starts outside has to cross to count.
            return tools.inPolygon(line.xy[0][0].x, line.xy[0][0].y, gob.xy) || crossings.intersects(line.xy[0], gob.xy);
        }
    });
}

// ---------------------------------------------------------------- merging

void TgobArrays::saveTo(TgobArray& g, bool selectionOnly) {
    // The target must not be one of the layers in this list, or its objects would be gone before
    // they are merged.
    g.clear();
    for (int n = 0; n < getcount(); ++n) {
        const TgobArray& layer = *getitem(n);
        const Tcolumns* columns = layer.columns();
        if (n == 0) {
            if (columns) g.getColumns().assign(*columns);
        } else if (columns && !columns->sameNames(g.getColumns())) {
            for (int c = 0; c < columns->count(); ++c)
                if (g.getColumns().indexOf(columns->getName(c)) < 0)
                    g.getColumns().Add(columns->getitem(c)->datatype())->assign(*columns->getitem(c));
        }
        const int columnCount = columns ? columns->count() : 0;
        for (int i = 0; i < layer.getcount(); ++i) {
            const Tgob& source = *layer.getItem(i);
            if (source.state == 2 || (selectionOnly && source.state != 3)) continue;
            TgobValues values;
            for (int k = 0; k < std::min(columnCount, source.dataList.count()); ++k) {
                // Values move to the column of the same name: in the second layer of that example
                // 0 goes to 1 and 1 to 2. The row is padded with empty values up to that place
                // first.
                const int to = g.getColumns().indexOf(columns->getName(k));
                while (values.count() <= to) values.add({});
                values.set(to, source.dataList.view(k));
            }
            Tgob& target = *g.getItem(g.add());
            target.assign(source);
            // Has to follow assign, which would otherwise put back the source's values in the
            // source's column order.
            target.dataList = std::move(values);
            // Numbered afresh from the place in the merged layer, index 0 giving 1, as ids from
            // different layers could coincide.
            target.dataid = target.index + 1;
        }
    }
    g.updateBounds();
}
