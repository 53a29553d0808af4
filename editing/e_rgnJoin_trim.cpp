// Trimming a brushed polygon to the local polygon it started in (TRgnJoin::TrimToExclusion):
// the new polygon is cut by every ring of the local polygon's former outline (trimXY) and only
// the pieces whose label point lies inside that outline stay.
#include <utility>

#include "editing/e_rgnJoin.h"
#include "geometry/i_Geom.h"

namespace {

// The cutter lies wholly inside the piece: it becomes a hole of the piece, and no cut is made.
bool holeOf(TpolyXyValues& piece, const Txyvalues& cutter) {
    TlineMan& man = sharedToolbox();
    for (const xyrec& p : cutter)
        if (!man.inPolygon(p.x, p.y, piece)) return false;
    Txyvalues hole = cutter;
    if (man.area(hole) > 0) std::reverse(hole.begin(), hole.end());
    piece.push_back(std::move(hole));
    TRgnJoin::removeInvalidIslands(piece);
    return true;
}

bool labelInside(TpolyXyView poly, TpolyXyView outline) {
    TlineMan& man = sharedToolbox();
    double x = 0, y = 0;
    return man.seedPoint(x, y, poly) && man.inPolygon(x, y, outline);
}

}  // namespace

bool TRgnJoin::cut(TpolyPolyXYvalues& results, TpolyXyView xy, const Txyvalues& cutter) {
    results.clear();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (xy.empty() || xy[0].empty()) return false;
    x1 = x2 = xy[0][0].x;
    y1 = y2 = xy[0][0].y;
    sharedToolbox().bounds(x1, y1, x2, y2, xy);
    two.loadForA(xy, cutter, x1, y1, x2, y2);
    if (!two.intersects()) return false;
    two.AorAandBonly(results);
    return true;
}

bool TRgnJoin::TrimToExclusion(TgobArray& g, int M) {
    newIds.clear();
    if (trimIndex < 0 || M < 0 || M >= g.getcount()) return true;
    Tgob& m = *g.getItem(M);
    TpolyPolyXYvalues pieces{TpolyXyValues(m.xy)};
    for (const Txyvalues& cutter : trimXY) {
        for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
            TpolyXyValues& piece = pieces[std::size_t(i)];
            if (holeOf(piece, cutter)) continue;
            TpolyPolyXYvalues made;
            if (!cut(made, piece, cutter) || made.empty()) continue;
            pieces.erase(pieces.begin() + i);
            for (TpolyXyValues& p : made) pieces.push_back(std::move(p));
        }
    }
    if (pieces.empty()) {
        if (!labelInside(m.xy, trimXY)) g.Delete(M);
        return false;
    }
    bool first = true;
    for (TpolyXyValues& piece : pieces) {
        if (!labelInside(piece, trimXY)) continue;
        if (first) {
            Tgob& kept = *g.getItem(M);
            kept.xy = std::move(piece);
            kept.updateBounds();
            kept.styleNumber = -2;
            first = false;
            continue;
        }
        const int i = g.add(6, std::move(piece));
        Tgob& o = *g.getItem(i);
        o.inherit(*g.getItem(M));
        o.updateBounds();
        newIds.push_back(i);
    }
    return true;
}
