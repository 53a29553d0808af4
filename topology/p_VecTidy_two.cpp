#include "topology/p_VecTidy_two.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_prepared.h"

namespace {

// B's boundary counts as near the box within this distance (map units).
constexpr double kNearBox = 1;
// Areas equal within this part of their size.
constexpr double kAreaEquality = 1e-9;

bool sameArea(double a, double b) { return std::fabs(a - b) <= kAreaEquality * std::max(std::fabs(a), std::fabs(b)); }

// Points tested against a polygon's rings one by one before it is prepared: a prepared
// polygon costs about as much to make as this many plain tests of its rings.
constexpr int kPlainTests = 16;

// Whether points lie in a polygon (inPolygon), through a prepared polygon once the points are many.
class TpointsIn {
public:
    explicit TpointsIn(TpolyXyView rings) : rings(rings) {}
    bool contains(double x, double y) {
        if (tests < kPlainTests) {
            ++tests;
            return sharedToolbox().inPolygon(x, y, rings);
        }
        if (!prepared) prepared = std::make_unique<TpreparedPolygon>(rings);
        return prepared->contains(x, y);
    }

private:
    TpolyXyView rings;
    int tests = 0;
    std::unique_ptr<TpreparedPolygon> prepared;
};

}  // namespace

double polygonArea(TpolyXyView xy) {
    TlineMan& man = sharedToolbox();
    double area = 0;
    for (std::size_t r = 0; r < xy.size(); ++r) area += (r == 0 ? 1 : -1) * std::fabs(man.area(xy[r]));
    return area;
}

TTwoPolys::TTwoPolys() = default;

TTwoPolys::~TTwoPolys() = default;

TTwoPolys::Tshape TTwoPolys::shapeOf(TpolyXyView xy) {
    const bool line = xy.size() <= 1 && (xy.empty() || !sharedToolbox().closed(xy[0]));
    return {xy, !line};
}

void TTwoPolys::start() {
    fintersects = ftouch = fAinB = fBinA = false;
    g1 = nullptr;
    g.clear();
}

void TTwoPolys::load(const Tgob& a, const Tgob& b) { load(a.xy, b.xy); }

void TTwoPolys::load(TpolyXyView a, TpolyXyView b) {
    start();
    const Tshape sa = shapeOf(a), sb = shapeOf(b);
    g.add(sa.polygon ? 6 : 2, a);
    g.add(sb.polygon ? 6 : 2, b);
    overlay(sa, sb, true);
}

void TTwoPolys::loadForA(TpolyXyView a, TpolyXyView b, double x1, double y1, double x2, double y2) {
    start();
    const Tshape sa = shapeOf(a), sb = shapeOf(b);
    g.add(sa.polygon ? 6 : 2, a);
    if (!addNearParts(b, x1, y1, x2, y2)) {
        fAinB = sb.polygon && sharedToolbox().inPolygon((x1 + x2) / 2, (y1 + y2) / 2, b);
        fintersects = fAinB;
        return;
    }
    overlay(sa, sb, false);
}

void TTwoPolys::loadForA(TpolyXyView a, const Txyvalues& b, double x1, double y1, double x2, double y2) {
    loadForA(a, TpolyXyValues{b}, x1, y1, x2, y2);
}

bool TTwoPolys::addNearParts(TpolyXyView b, double x1, double y1, double x2, double y2) {
    trig->order(x1, x2);
    trig->order(y1, y2);
    x1 -= kNearBox, y1 -= kNearBox, x2 += kNearBox, y2 += kNearBox;
    bool any = false;
    for (const Txyvalues& ring : b) {
        Txyvalues run;
        for (std::size_t s = 0; s + 1 < ring.size(); ++s) {
            const xyrec& p = ring[s];
            const xyrec& q = ring[s + 1];
            if (std::max(p.x, q.x) >= x1 && std::min(p.x, q.x) <= x2 && std::max(p.y, q.y) >= y1 &&
                std::min(p.y, q.y) <= y2) {
                if (run.empty()) run.push_back(p);
                run.push_back(q);
                any = true;
            } else if (!run.empty()) {
                g.add(2, run);
                run.clear();
            }
        }
        if (!run.empty()) g.add(2, run);
    }
    return any;
}

// --- the overlay ---

void TTwoPolys::overlay(const Tshape& a, const Tshape& b, bool wholeB) {
    vt.setg(g);
    {
        // Each stage's memory is let go as soon as the next holds what it needs.
        TpolyXyValues chains;
        vt.SaveAsLines(chains);
        vt.releaseTables();
        lil.clear();
        lil.MakeFromLines(chains);
    }
    lil.DeleteDangles();
    g1 = &lil.allPolys();
    label(a, b, wholeB ? TpolyXyView(g.getItem(1)->xy) : b.xy);
    // A line meets a polygon when it cuts it into more than one region (a hole is none).
    if (a.polygon && !b.polygon) {
        int inA = 0;
        for (int i = 0; i < g1->getcount(); ++i) inA += g1->getItem(i)->styleNumber == inAonly;
        fintersects = inA > 1;
    }
    if (!fintersects && a.polygon && b.polygon) findTouch();
}

void TTwoPolys::label(const Tshape& a, const Tshape& b, TpolyXyView bRings) {
    const TgobParts& aRings = g.getItem(0)->xy;  // as tidied
    areaA = a.polygon ? polygonArea(aRings) : 0;
    areaB = b.polygon ? polygonArea(bRings) : 0;
    TpointsIn inA(aRings), inB(bRings);
    for (int i = 0; i < g1->getcount(); ++i) {
        Tgob& region = *g1->getItem(i);
        region.forgetSeed();
        g1->getseed(region);
        int labelled = inNeither;
        if (region.hasSeed()) {
            if (a.polygon && inA.contains(region.seedx(), region.seedy())) labelled += inAonly;
            if (b.polygon && inB.contains(region.seedx(), region.seedy())) labelled += inBonly;
        }
        region.styleNumber = labelled;
        if (labelled != inBoth) continue;
        const double area = polygonArea(region.xy);
        if (sameArea(area, areaA) && areaA < areaB) fAinB = true;
        if (sameArea(area, areaB) && areaA > areaB) fBinA = true;
        fintersects = true;
    }
}

void TTwoPolys::findTouch() {
    const auto labelOf = [this](std::int32_t face) { return face < 0 ? -1 : g1->getItem(face)->styleNumber; };
    for (const auto& link : lil.links) {
        const int right = labelOf(link->rightIndex), left = labelOf(link->leftIndex);
        if ((right == inAonly && left == inBonly) || (right == inBonly && left == inAonly)) {
            ftouch = true;
            return;
        }
    }
}

// --- results ---

bool TTwoPolys::regionsLabelled(TpolyPolyXYvalues& polys, int first, int second) const {
    polys.clear();
    for (int i = 0; g1 && i < g1->getcount(); ++i) {
        const Tgob& region = *g1->getItem(i);
        if (region.styleNumber == first || region.styleNumber == second) polys.emplace_back(region.xy);
    }
    return !polys.empty();
}

bool TTwoPolys::Aonly(TpolyPolyXYvalues& polys) const { return regionsLabelled(polys, inAonly, inAonly); }

bool TTwoPolys::BorAandBonly(TpolyPolyXYvalues& polys) const { return regionsLabelled(polys, inBonly, inBoth); }

bool TTwoPolys::AorAandBonly(TpolyPolyXYvalues& polys) const { return regionsLabelled(polys, inAonly, inBoth); }

// A region's seed lies inside it, away from the links between regions, where the seed of
// an outline made of several regions may fall.
bool TTwoPolys::holdsARegion(TpolyXyView poly) const {
    const TpreparedPolygon inside(poly);
    for (int i = 0; i < g1->getcount(); ++i) {
        const Tgob& region = *g1->getItem(i);
        if (region.styleNumber != inNeither && region.hasSeed() && inside.contains(region.seedx(), region.seedy()))
            return true;
    }
    return false;
}

bool TTwoPolys::Union(TpolyXyValues& xy) {
    if (!ftouch) return false;
    const auto labelOf = [this](std::int32_t face) { return face < 0 ? -1 : g1->getItem(face)->styleNumber; };
    TpolyXyValues chains;
    for (const auto& link : lil.links) {
        const bool oneSide = (link->rightIndex < 0) != (link->leftIndex < 0);
        if (oneSide || labelOf(link->rightIndex) == inNeither || labelOf(link->leftIndex) == inNeither)
            chains.push_back(link->xy);
    }
    TlineMan& man = sharedToolbox();
    man.StitchLines(chains);
    // A chain left open met a junction the stitching could not pass: no outline.
    for (const Txyvalues& chain : chains)
        if (chain.size() < 4 || chain.front() != chain.back()) return false;
    TpolyPolyXYvalues polys;
    man.ParentPolys(chains, polys);
    double inEither = 0;
    for (int i = 0; i < g1->getcount(); ++i)
        if (g1->getItem(i)->styleNumber != inNeither) inEither += polygonArea(g1->getItem(i)->xy);
    for (const TpolyXyValues& poly : polys) {
        if (!holdsARegion(poly)) continue;
        // An outline that does not hold both (a junction the stitching could not pass) is no union.
        if (!sameArea(polygonArea(poly), inEither)) return false;
        xy = poly;
        return true;
    }
    return false;
}
