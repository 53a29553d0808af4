// Lists of layers: searches across them, their common box and merging them into one layer.
#include "vector/i_Dra_layers.h"

#include <algorithm>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_prepared.h"
#include "geometry/i_Geom_intersect.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

bool boxesMeet(const Tgob& g, double x1, double y1, double x2, double y2) {
    return g.x2 >= x1 && g.x1 <= x2 && g.y2 >= y1 && g.y1 <= y2;
}

bool hasVertex(const Tgob& g) { return !g.xy.empty() && !g.xy[0].empty(); }

// The first object of the type (state not -1), layers and objects in order, that passes the test.
template <class Test>
bool firstOfType(const std::vector<TgobArray*>& layers, int obType, Tgob*& found, Test touches) {
    for (TgobArray* layer : layers)
        for (int i = 0; i < layer->getcount(); ++i) {
            Tgob* g = layer->getItem(i);
            if (g && g->obType() == obType && g->state != -1 && hasVertex(*g) && touches(*g)) {
                found = g;
                return true;
            }
        }
    return false;
}

}  // namespace

TgobArrays::~TgobArrays() { clear(); }

int TgobArrays::add(TgobArray* g) {
    a.push_back(g);
    return getcount() - 1;
}

int TgobArrays::add() {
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
    clear();
    for (const TgobArray* source : g.a) getitem(add())->copy(*source, selectionOnly);
    x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
}

void TgobArrays::clear() {
    a.clear();
    own.clear();
}

void TgobArrays::updateBounds() {
    for (int i = 0; i < getcount(); ++i) {
        TgobArray& g = *getitem(i);
        if (g.x1 == g.x2) g.updateBounds();
        if (i == 0) {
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
    for (TgobArray* g : a) {
        if (!g->doHit(g->hits(), x, y, 0, true, false, obTypeSet({6}))) continue;
        const Thitrec& first = *g->hits().getitem(0);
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
        return firstOfType(a, 1, found, [&](const Tgob& p) {
            return boxesMeet(p, at.x - snap, at.y - snap, at.x + snap, at.y + snap) &&
                   trig->getdistance(at.x, at.y, p.xy[0][0].x, p.xy[0][0].y) <= snap;
        });
    case 2:
        return firstOfType(a, 1, found, [&](const Tgob& p) {
            const xyrec v = p.xy[0][0];
            return trig->inBox(v.x, v.y, gob.x1 - snap, gob.y1 - snap, gob.x2 + snap, gob.y2 + snap) &&
                   tools.PointOnLine(v.x, v.y, snap, gob.xy);
        });
    case 6: {
        const TpreparedPolygon polygon(gob.xy);
        return firstOfType(a, 1, found, [&](const Tgob& p) {
            const xyrec v = p.xy[0][0];
            return trig->inBox(v.x, v.y, gob.x1, gob.y1, gob.x2, gob.y2) && polygon.contains(v.x, v.y);
        });
    }
    default: return false;
    }
}

bool TgobArrays::hitLine(const Tgob& gob, double snap, Tgob*& found) {
    if (!hasVertex(gob) || (gob.obType() != 1 && gob.obType() != 2 && gob.obType() != 6)) return false;
    TlineMan& tools = sharedToolbox();
    TpolyIntersect crossings(tools);
    return firstOfType(a, 2, found, [&](const Tgob& line) {
        if (!boxesMeet(gob, line.x1 - snap, line.y1 - snap, line.x2 + snap, line.y2 + snap)) return false;
        switch (gob.obType()) {
        case 1: return tools.PointOnLine(gob.xy[0][0].x, gob.xy[0][0].y, snap, line.xy);
        case 2: return crossings.intersects(line.xy[0], gob.xy[0]);
        default:
            return tools.inPolygon(line.xy[0][0].x, line.xy[0][0].y, gob.xy) || crossings.intersects(line.xy[0], gob.xy);
        }
    });
}

// ---------------------------------------------------------------- merging

void TgobArrays::saveTo(TgobArray& g, bool selectionOnly) {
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
                const int to = g.getColumns().indexOf(columns->getName(k));
                while (values.count() <= to) values.add({});
                values.set(to, source.dataList.view(k));
            }
            Tgob& target = *g.getItem(g.add());
            target.assign(source);
            target.dataList = std::move(values);
            target.dataid = target.index + 1;
        }
    }
    g.updateBounds();
}
