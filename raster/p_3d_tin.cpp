/*
 * Holds a surface of triangles over height nodes, and answers heights at a position and contour
 * lines at a level. setXyz or loadFromIni fills the nodes and triangles, then linkTriangles
 * derives the neighbour and turn tables; it has to run again whenever tri changes. getZ asks
 * locate for the triangle, which walks across neighbours from the last one found and falls back on
 * a full scan. These queries update lastFound, walkSeed and the shared plane, so one object should
 * not be queried from two threads at once. GetContour needs no search and visits the triangles
 * directly.
 */
#include "raster/p_3d_tin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_predicates.h"

namespace {

// Starting bound for the minimum and maximum searches, taken to lie beyond real coordinates and
// heights.
constexpr double farAway = 2147483647;

// The lines of a section that hold a value; -1 when the store has no such section.
int valueLines(const TQVini& ini, const char* section) {
    const TStringList* lines = ini.getSection(section);
    if (!lines) return -1;
    int count = 0;
    for (int i = 0; i < lines->count(); ++i)
        if ((*lines)[i].find('=') != std::string::npos) ++count;
    return count;
}

// What a surface file must hold, read or written: at least one node and one triangle.
bool holdsASurface(int nodes, int triangles) { return nodes > 0 && triangles > 0; }

// The point at level z on the side from p to q, when the level crosses it (lower end
// included, upper end not).
bool crossing(const xyrec& p, double zp, const xyrec& q, double zq, double z, xyrec& at) {
    const bool rising = zp <= zq;
    // Interpolating from the lower end gives the same point whichever way the side is passed, so
    // the two triangles sharing it produce equal chain ends. Heights 10 and 30 at level 15 give u
    // = 0.25.
    const xyrec &low = rising ? p : q, &high = rising ? q : p;
    const double zlow = rising ? zp : zq, zhigh = rising ? zq : zp;
    if (!(zlow <= z && z < zhigh)) return false;
    const double u = (z - zlow) / (zhigh - zlow);
    at = {low.x + u * (high.x - low.x), low.y + u * (high.y - low.y)};
    return true;
}

}  // namespace

TTriangles3d::TTriangles3d() = default;

TTriangles3d::~TTriangles3d() = default;

// --- points and files ---

void TTriangles3d::setXyz(const Txyzvalues& points) {
    dataCnt = static_cast<std::int32_t>(points.size());
    xy1.assign(points.size(), {});
    z.assign(points.size(), 0);
    double x1 = farAway, y1 = farAway, x2 = -farAway, y2 = -farAway;
    minz = farAway, maxz = -farAway;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const xyzrec& pt = points[i];
        xy1[i] = {pt.x, pt.y};
        z[i] = pt.z;
        // The point keeps its place in xy1 and z, so node numbers still match the input, but it
        // does not count towards the extent or heights.
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) continue;
        x1 = std::min(x1, pt.x), x2 = std::max(x2, pt.x);
        y1 = std::min(y1, pt.y), y2 = std::max(y2, pt.y);
        if (std::isfinite(pt.z)) minz = std::min(minz, pt.z), maxz = std::max(maxz, pt.z);
    }
    // With no finite point the bounds are still crossed over and become 0.
    if (x1 > x2) x1 = y1 = x2 = y2 = 0;
    if (minz > maxz) minz = maxz = 0;
    if (withContext && dataCnt > 0) {
        const double dx = x2 - x1, dy = y2 - y1, midx = (x1 + x2) / 2, midy = (y1 + y2) / 2;
        const double midz = (minz + maxz) / 2;
        // Eight nodes one full extent outside the data: x 0 to 100 and y 0 to 50 give a ring from
        // -100 to 200 and from -50 to 100. They are appended last, so node numbers below dataCnt
        // stay data.
        for (const xyrec& node : {xyrec{x1 - dx, y1 - dy}, xyrec{x1 - dx, midy}, xyrec{x1 - dx, y2 + dy},
                                  xyrec{midx, y2 + dy}, xyrec{x2 + dx, y2 + dy}, xyrec{x2 + dx, midy},
                                  xyrec{x2 + dx, y1 - dy}, xyrec{midx, y1 - dy}}) {
            xy1.push_back(node);
            z.push_back(midz);
        }
    }
    setXY(xy1);
    // Set after setXY, which was handed the ring nodes too, so that the extent is that of the data
    // alone.
    minx = x1, miny = y1, maxx = x2, maxy = y2;
    // Lets walk take a border side as the end of the surface, without a scan.
    convexHull = true;
    linkTriangles();
}

bool TTriangles3d::setFilename(const std::string& name) {
    if (!os->FileExists(name)) {
        ferr = "file not found: " + name;
        return false;
    }
    TQVini ini(name, true);
    if (!loadFromIni(ini)) return false;
    fname = name;
    return true;
}

bool TTriangles3d::loadFromIni(TQVini& ini) {
    const int nodeLines = valueLines(ini, "nodes"), triangleLines = valueLines(ini, "triangles");
    if (!holdsASurface(nodeLines, triangleLines)) {
        ferr = "the file holds no nodes or no triangles";
        return false;
    }
    // Read into a separate object so that a refused file leaves the current surface as it was.
    Ttriangles loaded;
    loaded.LoadFromIni(ini);
    // An entry that did not become a triangle or an edge shows up as a difference in counts. A
    // missing edges section counts as 0 edges.
    if (static_cast<int>(loaded.tri.size()) != triangleLines ||
        static_cast<int>(loaded.edge.size()) != std::max(0, valueLines(ini, "edges"))) {
        ferr = "the file names nodes it does not hold";
        return false;
    }
    if (!std::all_of(loaded.fxy.begin(), loaded.fxy.end(),
                     [](const xyrec& n) { return std::isfinite(n.x) && std::isfinite(n.y); })) {
        ferr = "the file holds nodes without a position";
        return false;
    }
    clear();
    isgrid = false;
    std::swap(fxy, loaded.fxy);
    std::swap(tri, loaded.tri);
    std::swap(edge, loaded.edge);
    std::swap(z, loaded.z);
    minx = loaded.minx, miny = loaded.miny, maxx = loaded.maxx, maxy = loaded.maxy;
    xy1 = fxy;
    dataCnt = 0;
    minz = maxz = 0;
    // A surface from a file may have holes or a notched border, so leaving it on one side does not
    // prove the point is outside.
    convexHull = false;
    linkTriangles();
    ferr.clear();
    return true;
}

bool TTriangles3d::savetofile(const std::string& filename) {
    // The same test as on loading, so a file that would be refused there is not written.
    if (!holdsASurface(static_cast<int>(fxy.size()), getcount())) {
        ferr = "the surface holds no nodes or no triangles: " + filename + " is not written";
        return false;
    }
    TQVini ini;
    SaveToIni(ini, true);
    if (!ini.saveAs(filename)) {
        ferr = "could not write " + filename;
        return false;
    }
    return true;
}

// --- finding the triangle ---

void TTriangles3d::linkTriangles() {
    // neighbour[3t + s] is the triangle across side s of triangle t, which runs from its node s to
    // node (s + 1) % 3; -1 means none. turn[t] is the triangle's winding, 0 when its nodes lie on
    // one line.
    const std::size_t count = tri.size();
    neighbour.assign(count * 3, -1);
    turn.assign(count, 0);
    lastFound = 0;
    // Every side once, keyed by its nodes in ascending order: sides met twice are shared.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sides;
    sides.reserve(count * 3);
    for (std::size_t t = 0; t < count; ++t) {
        const std::array<std::uint32_t, 3> n = {tri[t].a, tri[t].b, tri[t].c};
        turn[t] = static_cast<std::int8_t>(orientation(fxy[n[0]], fxy[n[1]], fxy[n[2]]));
        for (int s = 0; s < 3; ++s) {
            const std::uint64_t lo = std::min(n[s], n[(s + 1) % 3]), hi = std::max(n[s], n[(s + 1) % 3]);
            // The key ignores direction: sides 7 to 3 and 3 to 7 both give 3 << 32 | 7. The second
            // number packs triangle and side, and dividing it by 3 gives the triangle back.
            sides.emplace_back(lo << 32 | hi, static_cast<std::uint32_t>(t * 3 + s));
        }
    }
    std::sort(sides.begin(), sides.end());
    for (std::size_t i = 0; i < sides.size();) {
        std::size_t j = i;
        while (j < sides.size() && sides[j].first == sides[i].first) ++j;
        if (j - i == 2) {  // a side of more than two triangles links none of them
            neighbour[sides[i].second] = static_cast<std::int32_t>(sides[i + 1].second / 3);
            neighbour[sides[i + 1].second] = static_cast<std::int32_t>(sides[i].second / 3);
        }
        i = j;
    }
}

int TTriangles3d::sideBeyond(int t, const xyrec& at, int firstSide) const {
    const std::array<std::uint32_t, 3> n = {tri[t].a, tri[t].b, tri[t].c};
    for (int k = 0; k < 3; ++k) {
        const int s = (firstSide + k) % 3;
        // Multiplying by turn makes the test work for either winding, and a point exactly on a
        // side counts as inside. For a flat triangle the product is 0, which would read as inside,
        // so callers rule out turn 0 first.
        if (orientation(fxy[n[s]], fxy[n[(s + 1) % 3]], at) * turn[t] < 0) return s;
    }
    return -1;
}

// Returns the triangle, -1 for surely outside, or -2 for undecided, which sends locate to the
// scan. Needs a valid lastFound. The step limit ends a walk that does not arrive.
int TTriangles3d::walk(const xyrec& at) {
    int t = lastFound;
    // Starting each step at another side keeps the walk from circling in any triangulation.
    for (std::size_t step = 0; step < tri.size() + 8; ++step) {
        if (turn[t] == 0) return -2;
        const int s = sideBeyond(t, at, static_cast<int>(walkSeed++ % 3));
        if (s < 0) return t;
        const std::int32_t next = neighbour[std::size_t(t) * 3 + s];
        if (next < 0) return convexHull ? -1 : -2;
        t = next;
    }
    return -2;
}

int TTriangles3d::scan(const xyrec& at) const {
    for (std::size_t t = 0; t < tri.size(); ++t)
        if (turn[t] != 0 && sideBeyond(static_cast<int>(t), at, 0) < 0) return static_cast<int>(t);
    return -1;
}

int TTriangles3d::locate(double x, double y) {
    if (tri.empty() || !std::isfinite(x) || !std::isfinite(y)) return -1;
    const xyrec at{x, y};
    if (lastFound < 0 || lastFound >= static_cast<int>(tri.size())) lastFound = 0;
    int found = walk(at);
    if (found == -2) found = scan(at);
    // A miss keeps the previous triangle as the next starting point.
    if (found >= 0) lastFound = found;
    return found;
}

// --- the surface ---

double TTriangles3d::getZ(double x, double y) {
    const int t = locate(x, y);
    // Outside the surface the height is 0, which the caller cannot tell from a real 0.
    if (t < 0) return 0;
    if (!p) p = std::make_unique<TplaneLite>();
    const TriRec& r = tri[t];
    const xyrec &a = fxy[r.a], &b = fxy[r.b], &c = fxy[r.c];
    p->init(a.x, a.y, z[r.a], b.x, b.y, z[r.b], c.x, c.y, z[r.c]);
    return p->z(x, y);
}

bool TTriangles3d::GetContour(double level, TpolyXyValues& lines) {
    // These returns leave lines as the caller passed it; it is cleared after them.
    if (level < minz || level > maxz || minz >= maxz || tri.empty()) return false;
    lines.clear();
    const std::uint32_t data = static_cast<std::uint32_t>(std::max(dataCnt, 0));
    for (const TriRec& r : tri) {
        if (r.a >= data || r.b >= data || r.c >= data) continue;
        const double za = z[r.a], zb = z[r.b], zc = z[r.c];
        if (!(std::min({za, zb, zc}) <= level && level < std::max({za, zb, zc}))) continue;
        Txyvalues& chain = lines.emplace_back();
        const std::array<std::pair<std::uint32_t, std::uint32_t>, 3> sides = {
            {{r.a, r.b}, {r.b, r.c}, {r.c, r.a}}};
        for (const auto& [from, to] : sides) {
            xyrec at;
            // Level 20 on heights 10, 20 and 30 gives the middle node and the midpoint of the long
            // side. On heights 20, 30 and 30 two sides give the same node, which is kept once when
            // they come one after the other.
            if (crossing(fxy[from], z[from], fxy[to], z[to], level, at) && (chain.empty() || chain.back() != at))
                chain.push_back(at);
        }
    }
    // Joins the short pieces from single triangles into longer lines.
    if (!lines.empty()) sharedToolbox().StitchLines(lines);
    return !lines.empty();
}
