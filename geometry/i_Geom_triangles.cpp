/*
 * Builds a Delaunay triangulation over a list of nodes and answers geometric questions about it.
 * setXY drops crowded nodes, inserts the rest into a mesh, copies the finished faces into tri and
 * derives the edges and the outline from them; LoadGrid fills tri straight from a regular grid,
 * and LoadFromIni reads a stored result. Triangles and edges hold indexes into fxy, so nodes must
 * keep their places while either exists. Look-ups such as InTriangle scan the lists from the
 * start, and removing edges renumbers what follows. A separate triangle type does the circle,
 * weighting and mapping work for three corners.
 */
#include "geometry/i_Geom_triangles.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_delaunay.h"
#include "geometry/i_Geom_predicates.h"

namespace {

// Stands in for infinity: the start value of extents and of nearest distance searches, and the
// weight of a corner at distance zero.
constexpr double farAway = 2147483647;
// Limit for cell numbers, low enough that the conversion to 64 bits is defined and stepping to a
// neighbouring cell cannot overflow.
constexpr double farthestCell = 0x1p60;

// The fraction along c to d where the line through a and b meets it; false when parallel.
bool linesMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, double& f) {
    // The cross product of the two directions is zero for parallel lines, and f then keeps its old
    // value. Otherwise f may lie outside 0 to 1, as both lines are endless. With a (0,0), b (1,0),
    // c (0,-1) and d (0,3), f is 1/4.
    const double ux = bx - ax, uy = by - ay;
    const double denominator = ux * (dy - cy) - uy * (dx - cx);
    if (denominator == 0) return false;
    f = (ux * (ay - cy) - uy * (ax - cx)) / denominator;
    return true;
}

double inverseSquare(double d) { return d == 0 ? farAway : 1 / (d * d); }

bool finite(const xyrec& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The indexes of the nodes from first on with finite coordinates that lie no nearer than
// proximity to any node of lower index, found through a grid of cells of that size.
std::vector<std::uint32_t> spacedNodes(const Txyvalues& xy, std::size_t first, double proximity) {
    std::vector<std::uint32_t> nodes;
    // Without a minimum distance no node is compared with another, so duplicates stay in the list.
    if (proximity <= 0) {
        for (std::size_t i = first; i < xy.size(); ++i)
            if (finite(xy[i])) nodes.push_back(static_cast<std::uint32_t>(i));
        return nodes;
    }
    const auto cellOf = [proximity](double v) {
        // The clamp comes before the cast because a tiny proximity can push the quotient beyond 64
        // bits, even to infinity.
        return static_cast<std::int64_t>(std::clamp(std::floor(v / proximity), -farthestCell, farthestCell));
    };
    const auto key = [](std::int64_t cx, std::int64_t cy) {
        // The multiplication wraps round by design. Two cells that share a key merely share a
        // list; the distance test below still decides.
        return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
    };
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    // The scan starts at 0, not at first, so that the nodes before first keep others away although
    // they are not returned themselves.
    for (std::size_t i = 0; i < xy.size(); ++i) {
        if (!finite(xy[i])) continue;
        const std::int64_t cx = cellOf(xy[i].x), cy = cellOf(xy[i].y);
        bool near = false;
        // Cells are as wide as proximity, so a node nearer than that lies in the same cell or in
        // one of the eight around it.
        for (std::int64_t dx = -1; dx <= 1 && !near; ++dx)
            for (std::int64_t dy = -1; dy <= 1 && !near; ++dy) {
                const auto found = cells.find(key(cx + dx, cy + dy));
                if (found == cells.end()) continue;
                near = std::any_of(found->second.begin(), found->second.end(), [&](std::uint32_t j) {
                    return trig->getdistance(xy[i].x, xy[i].y, xy[j].x, xy[j].y) < proximity;
                });
            }
        if (!near && i >= first) nodes.push_back(static_cast<std::uint32_t>(i));
        // Refused nodes are entered too, and they refuse others in turn. With proximity 1 and
        // nodes at 0, 0.6 and 1.2 on a line, 0.6 is too near 0, and 1.2 is too near 0.6, so just
        // the first is kept.
        cells[key(cx, cy)].push_back(static_cast<std::uint32_t>(i));
    }
    return nodes;
}

// The first three of the nodes that span a triangle, clockwise, the one of least index in
// global first; otherwise the reason why there is none.
std::string pickSeed(const Txyvalues& xy, const std::vector<std::uint32_t>& global,
                     std::array<std::uint32_t, 3>& seed) {
    // Nodes between 0 and second equal node 0, so the search for the third corner can start after
    // second. An empty list ends here as well, before node 0 is read.
    std::uint32_t second = 1;
    while (second < xy.size() && xy[second] == xy[0]) ++second;
    if (second >= xy.size()) return "fewer than 3 distinct nodes";
    std::uint32_t third = second + 1;
    while (third < xy.size() && orientation(xy[0], xy[second], xy[third]) == 0) ++third;
    if (third >= xy.size()) {
        // No third corner was found; a node that differs from both tells a straight line from mere
        // duplicates.
        for (std::size_t k = second + 1; k < xy.size(); ++k)
            if (xy[k] != xy[0] && xy[k] != xy[second]) return "all nodes lie on one line";
        return "fewer than 3 distinct nodes";
    }
    seed = {0, second, third};
    // The nodes come in spatial order, so the corners are sorted by their global index. Swapping
    // the last two then turns an anticlockwise triangle without moving the first.
    std::sort(seed.begin(), seed.end(), [&](std::uint32_t a, std::uint32_t b) { return global[a] < global[b]; });
    if (orientation(xy[seed[0]], xy[seed[1]], xy[seed[2]]) > 0) std::swap(seed[1], seed[2]);
    return {};
}

}  // namespace

// --- Ttriangle ---

bool Ttriangle::getclock() {
    // fclock keeps the answer: 0 not yet known, 1 anticlockwise, 2 clockwise. It has to go back to
    // 0 when the corners change, or the old turn is used again.
    if (fclock == 0) fclock = trig->rightOfLine(xc, yc, xa, ya, xb, yb) ? 2 : 1;
    return fclock == 2;
}

// Inside means on the same side of all three edges taken in order: the right side when the corners
// run clockwise, the left side otherwise.
bool Ttriangle::PointInTriangle(double x, double y) {
    const bool ab = trig->rightOfLine(x, y, xa, ya, xb, yb);
    const bool bc = trig->rightOfLine(x, y, xb, yb, xc, yc);
    const bool ca = trig->rightOfLine(x, y, xc, yc, xa, ya);
    if (getclock()) return ab && bc && ca;
    return !ab && !bc && !ca;
}

// Averages the corner values by the inverse square of their distances and leaves distances and
// weights in the fields. Values 10, 20 and 30 at distances 1, 2 and 2 weigh 1, 0.25 and 0.25 and
// give 22.5 / 1.5 = 15. A point on a corner takes that corner's value exactly.
double Ttriangle::weightedValue(double x, double y) {
    da = trig->getdistance(x, y, xa, ya);
    db = trig->getdistance(x, y, xb, yb);
    dc = trig->getdistance(x, y, xc, yc);
    ka = inverseSquare(da);
    kb = inverseSquare(db);
    kc = inverseSquare(dc);
    if (da == 0) return va;
    if (db == 0) return vb;
    if (dc == 0) return vc;
    return (va * ka + vb * kb + vc * kc) / (ka + kb + kc);
}

bool Ttriangle::findcircumcircle() {
    // The perpendicular bisectors of AB and AC, through their midpoints.
    const double m1x = (xa + xb) / 2, m1y = (ya + yb) / 2, d1x = yb - ya, d1y = -(xb - xa);
    const double m2x = (xa + xc) / 2, m2y = (ya + yc) / 2, d2x = yc - ya, d2y = -(xc - xa);
    double f = 0;
    // Corners on one line have parallel bisectors: the result is false and the circle fields keep
    // their old values. For (0,0), (4,0) and (0,2) f is -1/4, and the centre comes out at (2,1).
    if (!linesMeet(m2x, m2y, m2x + d2x, m2y + d2y, m1x, m1y, m1x + d1x, m1y + d1y, f)) return false;
    Cx = m1x + f * d1x;
    Cy = m1y + f * d1y;
    Cradius = trig->getdistance(Cx, Cy, xa, ya);
    return true;
}

// Carries a point from this triangle to the matching place in triangle 1, 2, 3, where A goes to 1,
// B to 2 and C to 3. Corners and edges are settled first, since a line from a corner through the
// point needs two different points.
void Ttriangle::TriangleTranslate(double& x, double& y, double inx, double iny, double x1, double y1, double x2,
                                  double y2, double x3, double y3) {
    const auto onto = [&](double px, double py, double qx, double qy, double f) {
        x = px + f * (qx - px);
        y = py + f * (qy - py);
    };
    const auto at = [&](double px, double py) { x = px, y = py; };
    if (inx == xa && iny == ya) return at(x1, y1);
    if (inx == xb && iny == yb) return at(x2, y2);
    if (inx == xc && iny == yc) return at(x3, y3);
    TlineMan& tools = sharedToolbox();
    double f = 0;
    // f is the fraction along the edge, and the same fraction is taken on the matching edge of the
    // target.
    if (tools.PointOnLine(inx, iny, xa, ya, xb, yb, f)) return onto(x1, y1, x2, y2, f);
    if (tools.PointOnLine(inx, iny, xc, yc, xb, yb, f)) return onto(x3, y3, x2, y2, f);
    if (tools.PointOnLine(inx, iny, xc, yc, xa, ya, f)) return onto(x3, y3, x1, y1, f);
    // The lines from A and from B through the point meet the opposite sides at f1 and f2.
    double f1 = 0, f2 = 0;
    if (!linesMeet(xa, ya, inx, iny, xb, yb, xc, yc, f1) || !linesMeet(xb, yb, inx, iny, xa, ya, xc, yc, f2)) return;
    const double q1x = x2 + f1 * (x3 - x2), q1y = y2 + f1 * (y3 - y2);
    const double q2x = x1 + f2 * (x3 - x1), q2y = y1 + f2 * (y3 - y1);
    // The two lines are redrawn in the target, and where they cross is the answer. For the
    // centroid f1 and f2 are 1/2, and f is 2/3 of the way from corner 2 to q2. If lines fail to
    // meet, x and y stay as they were.
    if (!linesMeet(x1, y1, q1x, q1y, x2, y2, q2x, q2y, f)) return;
    onto(x2, y2, q2x, q2y, f);
}

// --- Ttriangles: building ---

Ttriangles::Ttriangles() { sharedToolbox(); }

Ttriangles::~Ttriangles() { clear(); }

// Leaves z, the extent, the grid flag and the rectangle alone; LoadFromIni resets the first three
// itself.
void Ttriangles::clear() {
    fxy.clear();
    tri.clear();
    edge.clear();
    angles.clear();
    perimeter.clear();
    perimeterI.clear();
}

// Passes a percentage on when it differs from the last one, so tight loops can call this freely.
// setXY sets reported to -1 so that its first 0 gets through.
void Ttriangles::report(int percent) {
    if (percent == reported) return;
    reported = percent;
    if (onPercent) onPercent(percent);
}

void Ttriangles::setExtent() {
    // Without nodes the extent stays inside out, minimum above maximum. A coordinate that is not a
    // number fails both comparisons and changes nothing.
    minx = miny = farAway;
    maxx = maxy = -farAway;
    for (const xyrec& p : fxy) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
}

// Takes effect at the next setXY and stays in force for later ones. The four corners then become
// nodes 0 to 3, and the caller's own nodes move up by four.
void Ttriangles::rectangularBounds(double x1, double y1, double x2, double y2) {
    sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    userectangle = true;
}

int Ttriangles::addTri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    tri.push_back({a, b, c});
    updateCircumcircle(static_cast<int>(tri.size() - 1));
    return static_cast<int>(tri.size() - 1);
}

void Ttriangles::updateCircumcircle(int i) {
    TriRec& r = tri[i];
    setCircle(r, fxy[r.a], fxy[r.b], fxy[r.c]);
}

// Uses the member t as a scratch triangle, so its corners change with each call. Corners on one
// line leave the circle of r as it was.
void Ttriangles::setCircle(TriRec& r, const xyrec& a, const xyrec& b, const xyrec& c) {
    t.xa = a.x, t.ya = a.y;
    t.xb = b.x, t.yb = b.y;
    t.xc = c.x, t.yc = c.y;
    if (!t.findcircumcircle()) return;
    r.Cx = t.Cx, r.Cy = t.Cy, r.Cradius = t.Cradius;
}

// Replaces the nodes and rebuilds everything derived from them. Any failure, returned as text or
// thrown, empties the lists and is reported; for an exception the text is the letter of the step
// that was running.
void Ttriangles::setXY(const Txyvalues& value) {
    std::string failure, step = "a";
    reported = -1;
    try {
        isgrid = false;
        tri.clear();
        edge.clear();
        perimeter.clear();
        perimeterI.clear();
        fxy = value;
        setExtent();
        std::size_t first = 0;
        if (userectangle) {
            // The corners go round the rectangle in order, which the two halves in triangulate
            // depend on. The extent has already been taken, so it covers the given nodes without
            // the rectangle.
            fxy.insert(fxy.begin(), {{sx1, sy1}, {sx1, sy2}, {sx2, sy2}, {sx2, sy1}});
            first = 4;
        }
        step = "b";
        failure = triangulate(first);
        step = "h";
        if (failure.empty() && checkClockwise && !tri.empty()) tracePerimeter();
    } catch (const std::exception&) {
        failure = step;
    }
    if (failure.empty()) return;
    clear();
    reportError("Ttriangles: " + failure);
}

// The mesh works on its own copy of the nodes in Hilbert order, the rectangle's corners first,
// so that its memory is used in order; its node i is node global[i] here.
std::string Ttriangles::triangulate(std::size_t first) {
    // Nodes left out as too near or not finite stay in fxy, but no triangle uses them.
    std::vector<std::uint32_t> global = spatialOrder(fxy, spacedNodes(fxy, first, minProximity));
    if (first == 4) global.insert(global.begin(), {0, 1, 2, 3});
    Txyvalues nodes(global.size());
    for (std::size_t i = 0; i < global.size(); ++i) nodes[i] = fxy[global[i]];
    TdelaunayMesh mesh(nodes);
    std::array<std::uint32_t, 3> start{};
    if (first == 4) {
        // The diagonal from corner 0 to corner 2 splits the rectangle. Bounds given with x or y
        // reversed make the halves anticlockwise, so they are turned before the mesh gets them.
        std::vector<std::array<std::uint32_t, 3>> halves = {{0, 1, 2}, {0, 2, 3}};
        for (auto& h : halves)
            if (orientation(nodes[h[0]], nodes[h[1]], nodes[h[2]]) > 0) std::swap(h[1], h[2]);
        if (!mesh.seed(halves)) return "the rectangle has no area";
    } else {
        const std::string failure = pickSeed(nodes, global, start);
        if (!failure.empty()) return failure;
        mesh.seed({start});
    }
    // Counts the seed nodes too. With no nodes to insert the loop does not run, so the division
    // below never meets a zero.
    const std::size_t inserted = global.size() - first;
    for (std::uint32_t k = static_cast<std::uint32_t>(first); k < global.size(); ++k) {
        report(static_cast<int>((k - first) * 50 / inserted));
        // The three seed nodes are already in the mesh.
        if (first == 0 && (k == start[0] || k == start[1] || k == start[2])) continue;
        mesh.insert(k);
    }
    std::vector<std::int32_t> triangleOf(mesh.faces().size(), -1);
    tri.reserve(mesh.faces().size());
    for (std::size_t f = 0; f < mesh.faces().size(); ++f) {
        const TdelaunayMesh::Tface& face = mesh.faces()[f];
        // Ghost faces get no entry in tri and keep -1, which buildEdges reads as the outside.
        if (TdelaunayMesh::isGhost(face)) continue;
        triangleOf[f] = static_cast<std::int32_t>(tri.size());
        // The mesh numbers its own copy of the nodes; global turns its corners back into indexes
        // of fxy.
        TriRec& r = tri.emplace_back(TriRec{global[face.v[0]], global[face.v[1]], global[face.v[2]]});
        setCircle(r, nodes[face.v[0]], nodes[face.v[1]], nodes[face.v[2]]);
    }
    buildEdges(mesh, triangleOf);
    return {};
}

void Ttriangles::buildEdges(const TdelaunayMesh& mesh, const std::vector<std::int32_t>& triangleOf) {
    // Holds the edge already made for a side by the neighbouring face, or -1. This way each shared
    // side gives one edge without a search through the list.
    std::vector<std::int32_t> edgeOf(triangleOf.size() * 3, -1);  // per side of a face
    edge.reserve(tri.size() * 3 / 2 + 3);
    const auto& faces = mesh.faces();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const std::int32_t k = triangleOf[f];
        if (k < 0) continue;
        report(50 + static_cast<int>(std::int64_t{k} * 50 / static_cast<std::int64_t>(tri.size())));
        for (int i = 0; i < 3; ++i) {
            if (edgeOf[f * 3 + i] >= 0) {
                // The second triangle on this edge has been reached, so the edge is an inner one.
                // Edges that keep 1 lie on the boundary.
                edge[edgeOf[f * 3 + i]].flags = 3;
                continue;
            }
            const std::array<std::uint32_t, 3> corners = {tri[k].a, tri[k].b, tri[k].c};
            // The edge runs the way its first triangle does. Boundary edges belong to one
            // triangle, so they all run the same way round, and tracePerimeter can chain them end
            // to start.
            edge.push_back({corners[i], corners[(i + 1) % 3], 0, 1});
            const std::int32_t other = faces[f].n[i];
            if (triangleOf[other] < 0) continue;
            // The neighbour numbers its sides from its own first corner, so the side that points
            // back at this face has to be looked for.
            for (int j = 0; j < 3; ++j)
                if (faces[other].n[j] == static_cast<std::int32_t>(f))
                    edgeOf[other * 3 + j] = static_cast<std::int32_t>(edge.size() - 1);
        }
    }
}

// Follows the boundary edges from the first one round to where it started.
void Ttriangles::tracePerimeter() {
    // For each node, the node at the far end of the boundary edge that leaves it, or -1.
    std::vector<std::int32_t> following(fxy.size(), -1);
    int startEdge = -1;
    for (int e = 0; e < static_cast<int>(edge.size()); ++e) {
        if (!EdgeOfGroup(e)) continue;
        following[edge[e].a] = static_cast<std::int32_t>(edge[e].b);
        if (startEdge < 0) startEdge = e;
    }
    if (startEdge < 0) return;
    const std::int32_t start = static_cast<std::int32_t>(edge[startEdge].a);
    perimeterI = {start, static_cast<std::int32_t>(edge[startEdge].b)};
    // The start node is repeated at the end, so three edges give 0, 1, 2, 0. The size limit stops
    // a chain that runs into a loop without passing the start, and a missing successor ends it
    // early.
    while (perimeterI.back() != start && perimeterI.size() <= edge.size()) {
        const std::int32_t node = following[perimeterI.back()];
        if (node < 0) break;
        perimeterI.push_back(node);
    }
    for (const std::int32_t node : perimeterI) perimeter.push_back(fxy[node]);
    // The coordinates are turned so that their area is not negative; perimeterI keeps the order of
    // the edges.
    if (sharedToolbox().area(perimeter) < 0) std::reverse(perimeter.begin(), perimeter.end());
}

void Ttriangles::LoadGrid(const Txyvalues& xy, std::int32_t cols, std::int32_t rows) {
    fxy = xy;
    LoadGrid(cols, rows);
}

// Expects the nodes row by row, cols to a row. The product is taken in 64 bits so that large
// counts cannot overflow, and sizes that do not fit leave the triangles as they were. No edges are
// made, so look-ups through edge find nothing on a grid.
void Ttriangles::LoadGrid(std::int32_t cols, std::int32_t rows) {
    if (fxy.size() < 4 || cols < 2 || rows < 2 || std::int64_t{cols} * rows > static_cast<std::int64_t>(fxy.size()))
        return;
    this->cols = cols;
    this->rows = rows;
    isgrid = true;
    setExtent();
    tri.clear();
    edge.clear();
    perimeter.clear();
    tri.reserve(static_cast<std::size_t>(cols - 1) * (rows - 1) * 2);
    for (std::int32_t b = 0; b + 1 < rows; ++b)
        for (std::int32_t k = 0; k + 1 < cols; ++k) {
            // Each cell gives two triangles, cell k of row b starting at number b * (2 * cols - 2)
            // + 2 * k. getJunctionTriangles computes numbers from this layout, so the order here
            // must not change. With three columns, cell 1 of row 1 gives {4,7,5} and {7,8,5} as
            // triangles 6 and 7.
            const std::uint32_t c = static_cast<std::uint32_t>(b * cols + k), w = static_cast<std::uint32_t>(cols);
            tri.push_back({c, c + w, c + 1});
            tri.push_back({c + w, c + w + 1, c + 1});
        }
    for (TriRec& r : tri) {
        r.Cx = (fxy[r.a].x + fxy[r.c].x) / 2;
        r.Cy = (fxy[r.a].y + fxy[r.c].y) / 2;
    }
    perimeterI.assign(static_cast<std::size_t>(2 * rows + 2 * cols - 3), 0);
}

// --- Ttriangles: junctions and look-ups ---

TiList Ttriangles::getJunction(int index) const {
    TiList nodes;
    const auto node = static_cast<std::uint32_t>(index);
    for (const edgeRec& e : edge) {
        if (e.a == node) nodes.push_back(static_cast<std::int32_t>(e.b));
        if (e.b == node) nodes.push_back(static_cast<std::int32_t>(e.a));
    }
    return nodes;
}

// Neighbours sorted by bearing, clockwise with north as 0, from just past south through west,
// north and east. angles holds the bearings in the same order until the next call.
TiList Ttriangles::getOrderedJunction(int index) {
    const TiList nodes = getJunction(index);
    std::vector<std::pair<double, std::int32_t>> byBearing;
    for (const std::int32_t n : nodes)
        byBearing.push_back({std::atan2(fxy[n].x - fxy[index].x, fxy[n].y - fxy[index].y), n});
    std::stable_sort(byBearing.begin(), byBearing.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    TiList ordered;
    angles.clear();
    for (const auto& [bearing, n] : byBearing) {
        ordered.push_back(n);
        angles.push_back(bearing);
    }
    return ordered;
}

TiList Ttriangles::getJunctionEdges(int index) const {
    TiList edges;
    const auto node = static_cast<std::uint32_t>(index);
    for (std::size_t e = 0; e < edge.size(); ++e)
        if (edge[e].a == node || edge[e].b == node) edges.push_back(static_cast<std::int32_t>(e));
    return edges;
}

// On a grid the numbers follow from row and column, with cells beyond the border left out. In a 3
// by 3 grid node 4 has r 1 and q 1: base is 2, giving 1, 2, 3 from the row before, and base2 is 4,
// giving 4, 5, 6.
TiList Ttriangles::getJunctionTriangles(int index) const {
    TiList triangles;
    if (isgrid) {
        const std::int32_t r = index / cols, q = index % cols;
        if (r > 0) {
            const std::int32_t base = (r - 1) * (2 * cols - 2) + 2 * q;
            if (q > 0) triangles.push_back(base - 1);
            if (q < cols - 1) triangles.insert(triangles.end(), {base, base + 1});
        }
        if (r < rows - 1) {
            const std::int32_t base2 = r * (2 * cols - 2);
            if (q > 0) triangles.insert(triangles.end(), {base2 + 2 * q - 2, base2 + 2 * q - 1});
            if (q < cols - 1) triangles.push_back(base2 + 2 * q);
        }
        return triangles;
    }
    const auto node = static_cast<std::uint32_t>(index);
    for (std::size_t i = 0; i < tri.size(); ++i)
        if (tri[i].a == node || tri[i].b == node || tri[i].c == node) triangles.push_back(static_cast<std::int32_t>(i));
    return triangles;
}

// Finds the edge in either direction; goingforward tells whether it is stored from a to b and is
// left alone when the result is -1.
int Ttriangles::findEdge(std::uint32_t a, std::uint32_t b, bool& goingforward) const {
    for (std::size_t e = 0; e < edge.size(); ++e) {
        if ((edge[e].a == a && edge[e].b == b) || (edge[e].a == b && edge[e].b == a)) {
            goingforward = edge[e].a == a;
            return static_cast<int>(e);
        }
    }
    return -1;
}

int Ttriangles::findTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    // Sorting both sets of corners makes the comparison independent of their order and of the turn
    // of the triangle.
    std::array<std::uint32_t, 3> wanted = {a, b, c};
    std::sort(wanted.begin(), wanted.end());
    for (std::size_t i = 0; i < tri.size(); ++i) {
        std::array<std::uint32_t, 3> has = {tri[i].a, tri[i].b, tri[i].c};
        std::sort(has.begin(), has.end());
        if (has == wanted) return static_cast<int>(i);
    }
    return -1;
}

void Ttriangles::getEdge(int index, double& x1, double& y1, double& x2, double& y2) const {
    const edgeRec& e = edge[index];
    x1 = fxy[e.a].x, y1 = fxy[e.a].y;
    x2 = fxy[e.b].x, y2 = fxy[e.b].y;
}

// Bit 2 is set once a second triangle shares the edge, so a clear bit marks the boundary.
bool Ttriangles::EdgeOfGroup(int index) const { return (edge[index].flags & 2) == 0; }

// Needs clockwise corners, as triangulate produces them; no point is right of all three edges of
// an anticlockwise triangle. A point on an edge is in neither neighbour.
bool Ttriangles::PointInTriangle(int index, double x, double y) const {
    const xyrec &a = fxy[tri[index].a], &b = fxy[tri[index].b], &c = fxy[tri[index].c];
    return trig->rightOfLine(x, y, a.x, a.y, b.x, b.y) && trig->rightOfLine(x, y, b.x, b.y, c.x, c.y) &&
           trig->rightOfLine(x, y, c.x, c.y, a.x, a.y);
}

int Ttriangles::InTriangle(double x, double y) const {
    for (std::size_t i = 0; i < tri.size(); ++i)
        if (PointInTriangle(static_cast<int>(i), x, y)) return static_cast<int>(i);
    return -1;
}

int Ttriangles::InOrOnTriangle(double x, double y) const { return InOrOnTriangle(x, y, false); }

int Ttriangles::InOrOnTriangle(double x, double y, bool checkClockwise) const {
    for (std::size_t i = 0; i < tri.size(); ++i) {
        const xyrec* a = &fxy[tri[i].a];
        const xyrec* b = &fxy[tri[i].b];
        const xyrec* c = &fxy[tri[i].c];
        // Swaps the local pointers for an anticlockwise triangle; tri itself is unchanged. A point
        // on a shared edge goes to the triangle with the lower index.
        if (checkClockwise && !trig->rightOfLine(c->x, c->y, a->x, a->y, b->x, b->y)) std::swap(b, c);
        if (trig->rightOrOnLine(x, y, a->x, a->y, b->x, b->y) && trig->rightOrOnLine(x, y, b->x, b->y, c->x, c->y) &&
            trig->rightOrOnLine(x, y, c->x, c->y, a->x, a->y))
            return static_cast<int>(i);
    }
    return -1;
}

// Also gives 0 when there are no nodes, so the caller has to rule that out first, as getWeights
// does.
int Ttriangles::closestNode(double x, double y) const {
    int best = 0;
    double d = farAway;
    for (std::size_t i = 0; i < fxy.size(); ++i)
        if (trig->DistanceLessThan(x, y, fxy[i].x, fxy[i].y, d)) best = static_cast<int>(i);
    return best;
}

// Returns the node with exactly these coordinates, or appends one. A new node gets no triangles,
// edges or z value; nodeText writes 0 for a missing z.
int Ttriangles::addNode(double x, double y) {
    for (std::size_t i = 0; i < fxy.size(); ++i)
        if (fxy[i] == xyrec{x, y}) return static_cast<int>(i);
    // The extent may be inside out or left from earlier nodes, so the first node starts it afresh.
    if (fxy.empty()) {
        minx = maxx = x;
        miny = maxy = y;
    }
    minx = std::min(minx, x), maxx = std::max(maxx, x);
    miny = std::min(miny, y), maxy = std::max(maxy, y);
    fxy.push_back({x, y});
    return static_cast<int>(fxy.size() - 1);
}

int Ttriangles::closestEdge(double x, double y, double& xc, double& yc) {
    int best = 0;
    double d = farAway;
    for (std::size_t e = 0; e < edge.size(); ++e) {
        const xyrec &p = fxy[edge[e].a], &q = fxy[edge[e].b];
        // An edge whose box, widened by the best distance so far, leaves the point out cannot be
        // nearer, and the costlier distance is not computed.
        if (x < std::min(p.x, q.x) - d || x > std::max(p.x, q.x) + d || y < std::min(p.y, q.y) - d ||
            y > std::max(p.y, q.y) + d)
            continue;
        double f = 0, nx = 0, ny = 0;
        const double distance = trig->DistanceTo(x, y, p.x, p.y, q.x, q.y, f, nx, ny);
        if (!(distance < d)) continue;
        d = distance;
        best = static_cast<int>(e);
        xc = nx, yc = ny;
        // The member u keeps the place on the best edge, 0 at its a end and 1 at its b end.
        // Without edges u, xc and yc are untouched and the result is 0.
        u = std::clamp(f, 0.0, 1.0);
    }
    return best;
}

// Gives three nodes and weights that add up to 1, for interpolating at a point. The result is
// false just when there are no nodes.
bool Ttriangles::getWeights(double x, double y, std::int32_t& a, std::int32_t& b, std::int32_t& c, double& wa,
                            double& wb, double& wc) const {
    wa = wb = wc = 0;
    if (fxy.empty()) return false;
    // A point on an edge counts as outside here, but that is harmless to the result: the edge
    // search below finds it at distance zero and weighs the two ends.
    const int inside = InTriangle(x, y);
    if (inside >= 0) {
        a = static_cast<std::int32_t>(tri[inside].a);
        b = static_cast<std::int32_t>(tri[inside].b);
        c = static_cast<std::int32_t>(tri[inside].c);
        const double da = trig->getdistance(x, y, fxy[a].x, fxy[a].y);
        const double db = trig->getdistance(x, y, fxy[b].x, fxy[b].y);
        const double dc = trig->getdistance(x, y, fxy[c].x, fxy[c].y);
        // A point on a node takes that node alone, which keeps the inverse squares below from
        // dividing by zero.
        if (da == 0) {
            wa = 1;
        } else if (db == 0) {
            wb = 1;
        } else if (dc == 0) {
            wc = 1;
        } else {
            const double ka = 1 / (da * da), kb = 1 / (db * db), kc = 1 / (dc * dc);
            wa = ka / (ka + kb + kc), wb = kb / (ka + kb + kc), wc = kc / (ka + kb + kc);
        }
        return true;
    }
    // Outside every triangle: the nearest node, or an edge from it that passes nearer.
    const int k = closestNode(x, y);
    // Starting from the node's own distance lets an edge win just when it passes strictly nearer.
    // The edges tried are those that end at this node.
    double d = trig->getdistance(x, y, fxy[k].x, fxy[k].y), along = 0;
    int other = -1;
    for (const std::int32_t j : getJunction(k)) {
        double f = 0, nx = 0, ny = 0;
        const double distance = trig->DistanceTo(x, y, fxy[k].x, fxy[k].y, fxy[j].x, fxy[j].y, f, nx, ny);
        if (!(distance < d)) continue;
        d = distance;
        other = j;
        along = std::clamp(f, 0.0, 1.0);
    }
    // With weight 0, b and c are fillers here and carry no information.
    a = k, b = 1, c = 1, wa = 1;
    if (other < 0) return true;
    if (along == 1) {
        a = other;
        return true;
    }
    // 1/u² and 1/(1 - u)² over their sum, free of a division by zero at u = 0.
    b = other;
    // At along 0.25 the squares are 0.5625 and 0.0625, so the weights are 0.9 for the near node
    // and 0.1 for the other.
    const double nearA = (1 - along) * (1 - along), nearB = along * along;
    wa = nearA / (nearA + nearB);
    wb = nearB / (nearA + nearB);
    return true;
}

// --- Ttriangles: removing edges ---

void Ttriangles::invalidateEdge(int index) {
    // The ends are copied first because they are still needed after the lists start to change.
    // Edges after this one move down by one, so indexes held elsewhere no longer fit.
    const std::uint32_t p = edge[index].a, q = edge[index].b;
    const auto uses = [](const TriRec& r, std::uint32_t n) { return r.a == n || r.b == n || r.c == n; };
    std::erase_if(tri, [&](const TriRec& r) { return uses(r, p) && uses(r, q); });
    edge.erase(edge.begin() + index);
}

void Ttriangles::invalidateEdgesOutside(TpolyXyView polygon) {
    TlineMan& tools = sharedToolbox();
    // True when the edge joins two neighbouring corners of a ring. Its midpoint then lies on the
    // outline itself, where rounding could put it on either side, so such edges are kept without
    // the polygon test.
    const auto sideOfRing = [&polygon](const xyrec& p, const xyrec& q) {
        for (const Txyvalues& ring : polygon) {
            const auto i = std::find(ring.begin(), ring.end(), p), j = std::find(ring.begin(), ring.end(), q);
            if (i == ring.end() || j == ring.end()) continue;
            const auto gap = std::abs(i - j);
            // A closed ring repeats its first corner, and find returns the first copy. In A B C D
            // A the side from D to A has positions 3 and 0, a gap of 3, which is the size 5 less
            // 2.
            if (gap == 1 ||
                (ring.size() > 2 && ring.front() == ring.back() && gap == static_cast<int>(ring.size()) - 2))
                return true;
        }
        return false;
    };
    // Each edge is judged on its own, so the edges can go together: every triangle that uses
    // both ends of a removed edge goes with it.
    const auto pairKey = [](std::uint32_t p, std::uint32_t q) {
        // The smaller index goes into the upper half, so 2 to 7 and 7 to 2 share one key.
        return (std::uint64_t{std::min(p, q)} << 32) | std::max(p, q);
    };
    std::vector<std::uint64_t> removed;
    std::vector<edgeRec> kept;
    for (const edgeRec& e : edge) {
        const xyrec &p = fxy[e.a], &q = fxy[e.b];
        // Apart from sides of a ring, the midpoint alone decides; where the ends lie does not
        // matter.
        if (sideOfRing(p, q) || tools.inPolygon((p.x + q.x) / 2, (p.y + q.y) / 2, polygon)) {
            kept.push_back(e);
        } else {
            removed.push_back(pairKey(e.a, e.b));
        }
    }
    if (removed.empty()) return;
    // The binary search below depends on this order.
    std::sort(removed.begin(), removed.end());
    const auto gone = [&](std::uint32_t p, std::uint32_t q) {
        return std::binary_search(removed.begin(), removed.end(), pairKey(p, q));
    };
    std::erase_if(tri, [&](const TriRec& r) { return gone(r.a, r.b) || gone(r.b, r.c) || gone(r.c, r.a); });
    edge = std::move(kept);
}

// --- Ttriangles: INI form ---

std::string Ttriangles::nodeText(int index, bool withZ) const {
    // Three decimals are written, so finer differences between nodes are lost when the text is
    // loaded again.
    std::string text = Tos::DoubleToStrUK(fxy[index].x, 3) + "," + Tos::DoubleToStrUK(fxy[index].y, 3);
    if (withZ) text += "," + Tos::DoubleToStrUK(index < static_cast<int>(z.size()) ? z[index] : 0, 3);
    return text;
}

std::string Ttriangles::triangleText(int index) const {
    const TriRec& r = tri[index];
    return std::to_string(r.a) + "," + std::to_string(r.b) + "," + std::to_string(r.c);
}

std::string Ttriangles::edgeText(int index) const {
    return std::to_string(edge[index].a) + "," + std::to_string(edge[index].b);
}

void Ttriangles::SaveToIni(TQVini& ini) { SaveToIni(ini, false); }

void Ttriangles::SaveToIni(TQVini& ini, bool withZ) {
    const auto lines = [](int count, const std::function<std::string(int)>& value) {
        TStringList list;
        for (int i = 0; i < count; ++i) list.add(std::to_string(i) + "=" + value(i));
        return list;
    };
    const bool saveNow = ini.autoUpdate;
    {
        // Automatic saving is held back while the sections are rewritten, so the file is saved at
        // most once, at the end. The old setting returns at the closing brace, even after an
        // exception.
        TscopedValue<bool> quiet(ini.autoUpdate, false);
        // Old sections go first, since a shorter list would otherwise leave stale lines behind.
        for (const char* section : {"nodes", "triangles", "edges"}) ini.EraseSection(section);
        ini.addSection("nodes", lines(static_cast<int>(fxy.size()), [&](int i) { return nodeText(i, withZ); }));
        ini.addSection("triangles", lines(getcount(), [&](int i) { return triangleText(i); }));
        ini.addSection("edges", lines(static_cast<int>(edge.size()), [&](int i) { return edgeText(i); }));
    }
    ini.changed = true;
    if (saveNow) ini.save();
}

void Ttriangles::SaveToList(TStringList& list) const {
    const auto section = [&list](const char* name, int count, const std::function<std::string(int)>& value) {
        list.add(std::string("[") + name + "]");
        for (int i = 0; i < count; ++i) list.add(std::to_string(i) + "=" + value(i));
        list.add("");
    };
    section("nodes", static_cast<int>(fxy.size()), [&](int i) { return nodeText(i, false); });
    section("triangles", getcount(), [&](int i) { return triangleText(i); });
    section("edges", static_cast<int>(edge.size()), [&](int i) { return edgeText(i); });
}

// Nodes have to be read before triangles and edges, whose numbers are checked against them. The
// outline is not rebuilt and stays empty.
void Ttriangles::LoadFromIni(TQVini& ini) {
    clear();
    isgrid = false;
    z.clear();
    const auto values = [&ini](const char* name) {
        std::vector<std::string> texts;
        if (const TStringList* lines = ini.getSection(name))
            for (int i = 0; i < lines->count(); ++i) {
                const std::string& line = (*lines)[i];
                const std::size_t equals = line.find('=');
                // The number before the equals sign is ignored: a node's index is its place among
                // the lines that have one.
                if (equals != std::string::npos) texts.push_back(line.substr(equals + 1));
            }
        return texts;
    };
    // A copy is taken because getnext removes each field from the text it reads.
    for (std::string text : values("nodes")) {
        const double x = Tos::StrToDoubleUK(Tos::getnext(text));
        const double y = Tos::StrToDoubleUK(Tos::getnext(text));
        fxy.push_back({x, y});
        z.push_back(Tos::StrToDoubleUK(Tos::getnext(text)));
    }
    setExtent();
    // Node numbers that name no node leave their line out.
    const auto nodeNumber = [this](std::string& text, std::uint32_t& n) {
        const double d = Tos::StrToDoubleUK(Tos::getnext(text));
        // Written so that a value that is not a number fails too. A fraction is cut off, so 2.7
        // names node 2.
        if (!(d >= 0 && d < static_cast<double>(fxy.size()))) return false;
        n = static_cast<std::uint32_t>(d);
        return true;
    };
    for (std::string text : values("triangles")) {
        std::uint32_t a = 0, b = 0, c = 0;
        if (nodeNumber(text, a) && nodeNumber(text, b) && nodeNumber(text, c)) addTri(a, b, c);
    }
    for (std::string text : values("edges")) {
        edgeRec e;
        e.flags = 1;
        if (nodeNumber(text, e.a) && nodeNumber(text, e.b)) edge.push_back(e);
    }
}
