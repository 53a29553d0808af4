#include "geometry/i_Geom_snap.h"

#include <algorithm>

#include "foundation/i_base_trig.h"

namespace {

constexpr int maxRuns = 4;

// The number of vertices of a closed ring that are tested: all but the closing one.
int vertices(const Txyvalues& ring) { return std::max(0, static_cast<int>(ring.size()) - 1); }

// Is side s one of the two sides that meet at vertex v of the same ring: the side starting
// at v and the one ending there (vertex 0 has only the first; the closing side is tested).
bool meetsAt(int s, int v) { return s == v || s == v - 1; }

// Moves vertex v of a closed ring; vertex 0 takes the closing vertex with it.
void moveVertex(Txyvalues& ring, int v, double x, double y) {
    ring[v] = {x, y};
    if (v == 0) ring.back() = {x, y};
}

// Runs a stage until a run changes nothing, at most maxRuns times.
template <class Run>
bool repeat(Run run) {
    bool changed = false;
    for (int i = 0; i < maxRuns && run(); ++i) changed = true;
    return changed;
}

// One nearest point on a side.
struct Tnear {
    double distance, u, x, y;
};

// (x, y) lies within the side's extent grown by d and closer than d to the side.
bool distanceLessThan(double x, double y, const xyrec& p, const xyrec& q, double d, Tnear& near) {
    if (!trig->inBox(x, y, std::min(p.x, q.x) - d, std::min(p.y, q.y) - d, std::max(p.x, q.x) + d,
                     std::max(p.y, q.y) + d))
        return false;
    near.distance = trig->DistanceTo(x, y, p.x, p.y, q.x, q.y, near.u, near.x, near.y);
    return near.distance < d;
}

// Does a side of the rings, other than the two meeting at vertex skip of ring skipRing,
// lie closer than d to (x, y); with inside, only a nearest point strictly inside the side
// counts.
bool sideCloser(TpolyXyView rings, int skipRing, int skip, double x, double y, double d, bool inside) {
    for (int r = 0; r < static_cast<int>(rings.size()); ++r) {
        const Txyvalues& ring = rings[r];
        for (int s = 0; s < vertices(ring); ++s) {
            if (r == skipRing && meetsAt(s, skip)) continue;
            Tnear near{};
            if (distanceLessThan(x, y, ring[s], ring[s + 1], d, near) && (!inside || (near.u > 0 && near.u < 1)))
                return true;
        }
    }
    return false;
}

// The same over polygons, the skipped sides being those of ring skipRing of skipPolygon.
bool sideCloser(const TpolyPolyXYvalues& polygons, int skipPolygon, int skipRing, int skip, double x, double y,
                double d) {
    for (int p = 0; p < static_cast<int>(polygons.size()); ++p)
        if (sideCloser(polygons[p], p == skipPolygon ? skipRing : -1, skip, x, y, d, false)) return true;
    return false;
}

}  // namespace

bool Tsnap::vertexToVertex(const TpolyPolyXYvalues& a, TpolyXyValues& b, double snap) {
    bool changed = false;
    for (int r = 0; r < static_cast<int>(b.size()); ++r) {
        for (int v = 0; v < vertices(b[r]); ++v) {
            const xyrec at = b[r][v];
            double best = snap;
            const xyrec* found = nullptr;
            for (const TpolyXyValues& polygon : a)
                for (const Txyvalues& ring : polygon)
                    for (int w = 0; w < vertices(ring); ++w)
                        if (trig->DistanceLessThan(at.x, at.y, ring[w].x, ring[w].y, best)) found = &ring[w];
            if (!found) continue;
            if (best > 0 && sideCloser(b, r, v, found->x, found->y, best, false)) continue;
            moveVertex(b[r], v, found->x, found->y);
            changed = true;
        }
    }
    return changed;
}

bool Tsnap::verticesIntoSides(const TpolyPolyXYvalues& a, TpolyXyValues& b, double snap) {
    bool changed = false;
    for (int p = 0; p < static_cast<int>(a.size()); ++p) {
        for (int q = 0; q < static_cast<int>(a[p].size()); ++q) {
            const Txyvalues& ring = a[p][q];
            for (int w = 0; w < vertices(ring); ++w) {
                const xyrec at = ring[w];
                double best = snap;
                int chosenRing = -1, chosenSide = -1;
                for (int r = 0; r < static_cast<int>(b.size()) && best > 0; ++r) {
                    for (int s = 0; s < vertices(b[r]) && best > 0; ++s) {
                        Tnear near{};
                        if (!distanceLessThan(at.x, at.y, b[r][s], b[r][s + 1], best, near)) continue;
                        if (near.distance == 0 && (near.u == 0 || near.u == 1)) {
                            best = 0;
                            chosenRing = -1;
                        } else if (near.u > 0 && near.u < 1 && !sideCloser(a, p, q, w, near.x, near.y, near.distance)) {
                            chosenRing = r;
                            chosenSide = s;
                            best = near.distance;
                        }
                    }
                }
                if (chosenRing < 0) continue;
                Txyvalues& target = b[chosenRing];
                target.insert(target.begin() + chosenSide + 1, at);
                changed = true;
            }
        }
    }
    return changed;
}

bool Tsnap::verticesOntoSides(TpolyPolyXYvalues& a, TpolyXyValues& b, double snap) {
    bool changed = false;
    for (int r = 0; r < static_cast<int>(b.size()); ++r) {
        for (int v = 0; v < vertices(b[r]); ++v) {
            const xyrec at = b[r][v];
            double best = snap;
            int chosenPolygon = -1, chosenRing = -1, chosenSide = -1;
            xyrec onSide;
            for (int p = 0; p < static_cast<int>(a.size()) && best > 0; ++p) {
                for (int q = 0; q < static_cast<int>(a[p].size()) && best > 0; ++q) {
                    const Txyvalues& ring = a[p][q];
                    for (int s = 0; s < vertices(ring) && best > 0; ++s) {
                        Tnear near{};
                        if (!distanceLessThan(at.x, at.y, ring[s], ring[s + 1], best, near)) continue;
                        if (near.distance == 0 && (near.u == 0 || near.u == 1)) {
                            best = 0;
                            chosenPolygon = -1;
                        } else if (near.u > 0 && near.u < 1 &&
                                   !sideCloser(b, r, v, near.x, near.y, near.distance, true)) {
                            chosenPolygon = p, chosenRing = q, chosenSide = s;
                            best = near.distance;
                            onSide = {near.x, near.y};
                        }
                    }
                }
            }
            if (chosenPolygon < 0) continue;
            moveVertex(b[r], v, onSide.x, onSide.y);
            Txyvalues& target = a[chosenPolygon][chosenRing];
            target.insert(target.begin() + chosenSide + 1, onSide);
            changed = true;
        }
    }
    return changed;
}

bool Tsnap::snapBtoA(TpolyPolyXYvalues& a, TpolyXyValues& b, double snap) {
    bool changed = vertexToVertex(a, b, snap);
    changed = repeat([&] { return verticesIntoSides(a, b, snap); }) || changed;
    for (int pass = 0; pass < maxRuns && verticesOntoSides(a, b, snap); ++pass) {
        changed = true;
        repeat([&] { return verticesOntoSides(a, b, snap); });
    }
    return changed;
}

bool Tsnap::snapBtoA(TpolyXyValues& a, TpolyXyValues& b, double snap) {
    TpolyPolyXYvalues neighbours{a};
    if (!snapBtoA(neighbours, b, snap)) return false;
    a = neighbours[0];
    return true;
}

bool Tsnap::snapBtoA(Txyvalues& a, Txyvalues& b, double snap) {
    TpolyPolyXYvalues neighbours{{a}};
    TpolyXyValues edited{b};
    if (!snapBtoA(neighbours, edited, snap)) return false;
    a = neighbours[0][0];
    b = edited[0];
    return true;
}
