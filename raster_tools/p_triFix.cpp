/*
 * Bends a drawing by control points: the new positions in tri are triangulated, and a vertex found
 * in a triangle's old positions in axy is carried to the same relative place in its new ones. Both
 * arrays share one index, so whatever adds, deletes or loads a node must change both, and the
 * triangles, which name nodes by index, have to be rebuilt afterwards. Vertices are read from the
 * unbent layer g0 and written to its copy g1, so repeated moves do not add up errors. A full
 * update tries every object; the one given a view limits itself to objects near it that the moved
 * node can bend.
 */
#include "raster_tools/p_triFix.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Relative to the edge, not in map units: on an edge 1000 units long a point may shift by up to
// 0.1.
constexpr double kFractionSnap = 0.0001;  // fractions this near 0 or 1 are taken as 0 or 1

// Saving and loading choose their format by this type; MakeExtract does not consult it.
enum class TcontrolFile { other, csv, tri };

TcontrolFile controlFileOf(const std::string& filename) {
    const std::string ext = Tos::ExtractFileExt(filename);  // lower case, without the dot
    if (ext == "csv") return TcontrolFile::csv;
    if (ext == "qvtri") return TcontrolFile::tri;
    return TcontrolFile::other;
}

// 0.00005 gives 0, 0.99995 gives 1, and 0.5 stays as it is.
double snapped(double f) {
    if (std::fabs(f) <= kFractionSnap) return 0;
    if (std::fabs(f - 1) <= kFractionSnap) return 1;
    return f;
}

// Differences finer than three decimals are lost when positions are saved and read back.
std::string fixed3(double v) { return Tos::DoubleToStrUK(v, 3); }

// The first four comma-separated numbers of a control line (0 where none reads); false
// when one is not finite.
bool controlLine(std::string line, xyrec& old, xyrec& now) {
    double v[4];
    for (double& d : v) {
        // Each call takes the next number off the front of line, which is why the line is passed
        // by value.
        d = Tos::StrToDoubleUK(Tos::GetnextEx(line, ','));
        if (!std::isfinite(d)) return false;
    }
    old = {v[0], v[1]};
    now = {v[2], v[3]};
    return true;
}

// Right of the directed line from p to q, or on it.
bool rightOrOn(const xyrec& pt, const xyrec& p, const xyrec& q) {
    // The sign of the cross product: from (0,0) to (10,0), the point (5,-1) gives -10 and is right
    // of the line, (5,1) gives 10 and is not.
    return (pt.y - p.y) * (q.x - p.x) - (pt.x - p.x) * (q.y - p.y) <= 0;
}

// The lines of a section that hold "=".
int keyLines(const TQVini& ini, const char* section) {
    // Counts the entries a section claims to have, so that readTri can compare them with what was
    // really loaded.
    int n = 0;
    if (const TStringList* lines = ini.getSection(section))
        for (int i = 0; i < lines->count(); ++i) n += (*lines)[i].find('=') != std::string::npos;
    return n;
}

}  // namespace

void TtriFix::clear() {
    tri.clear();
    axy.clear();
    current = -1;
}

// Works from a copy of the nodes, since clearing tri drops them too, and puts them back when no
// triangulation results; otherwise axy would hold old positions without a node.
void TtriFix::retriangulate() {
    if (tri.fxy.size() < 3) {
        const Txyvalues nodes = tri.fxy;
        tri.clear();
        tri.fxy = nodes;
        return;
    }
    const Txyvalues nodes = tri.fxy;
    tri.setXY(nodes);
    if (tri.fxy.size() != nodes.size()) {  // nodes on one line: no triangles, every node kept
        tri.clear();
        tri.fxy = nodes;
    }
}

// The size of the node list tells a new node from an existing one, whose old position must stay
// untouched.
int TtriFix::add(double x, double y) {
    const std::size_t before = tri.fxy.size();
    const int index = tri.addNode(x, y);
    if (tri.fxy.size() == before) return index;
    // Has to come before the triangles are rebuilt: getxy needs those without the new node, as axy
    // has no entry for it yet. With supress set, several nodes in a row all get their old
    // positions from the same earlier triangles.
    axy.push_back(getxy({x, y}));
    if (!supress) retriangulate();
    return index;
}

// Unlike add, takes the old position as given and leaves the triangles alone, so the caller must
// call retriangulate after its last pair.
void TtriFix::addPair(const xyrec& old, const xyrec& now) {
    const std::size_t before = tri.fxy.size();
    tri.addNode(now.x, now.y);
    if (tri.fxy.size() > before) axy.push_back(old);
}

int TtriFix::find(double x, double y, double snap) const {
    // Tests a square of half-width snap, not a circle, and the lowest index wins even if a later
    // node is nearer.
    for (std::size_t i = 0; i < tri.fxy.size(); ++i)
        if (std::fabs(tri.fxy[i].x - x) <= snap && std::fabs(tri.fxy[i].y - y) <= snap) return static_cast<int>(i);
    return -1;
}

void TtriFix::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(axy.size())) return;
    // Both erasures shift the later nodes down by one, so the stored triangles name wrong nodes
    // until the rebuild below, which happens even while supress is set.
    tri.fxy.erase(tri.fxy.begin() + index);
    axy.erase(axy.begin() + index);
    if (current >= static_cast<int>(axy.size())) current = -1;
    retriangulate();
}

// --- carrying points between triangles ---

// The line through p along S1 to S2 meets S2 to S3 at the fraction u of that edge, w steps of
// S2 - S1 from p (Cramer's rule on p + w (S2 - S1) = S2 + u (S3 - S2)); both fractions within
// kFractionSnap of 0 or 1 become exactly that.
xyrec TtriFix::TriangleTranslate(const xyrec& p, const xyrec& s1, const xyrec& s2, const xyrec& s3, const xyrec& t1,
                                 const xyrec& t2, const xyrec& t3) {
    // Example: S = (0,0), (10,0), (10,10) and p = (6,2) give det = -100, u = 0.2 and w = 0.4. With
    // T equal to S except T3 = (10,20), the result is (10 - 0.4 * 10, 0.2 * 20) = (6,4).
    const double dx = s2.x - s1.x, dy = s2.y - s1.y, ex = s3.x - s2.x, ey = s3.y - s2.y;
    const double rx = s2.x - p.x, ry = s2.y - p.y;
    const double det = ex * dy - dx * ey;
    if (det == 0) return p;  // a triangle of no area carries nothing
    // Snapping puts a vertex lying on a control point, give or take rounding, at that point's
    // other position. In the result w is the weight of T1, u that of T3, and 1 - u - w that of T2.
    const double u = snapped((dx * ry - dy * rx) / det), w = snapped((ex * ry - rx * ey) / det);
    return {t2.x + u * (t3.x - t2.x) - w * (t2.x - t1.x), t2.y + u * (t3.y - t2.y) - w * (t2.y - t1.y)};
}

// Runs from new to old, the reverse of getNewXY. Outside every triangle the point is its own old
// position, so a control point added there starts without displacement.
xyrec TtriFix::getxy(const xyrec& p) {
    const int t = tri.InTriangle(p.x, p.y);
    if (t < 0) return p;
    const TriRec& r = tri.tri[static_cast<std::size_t>(t)];
    return TriangleTranslate(p, tri.fxy[r.a], tri.fxy[r.b], tri.fxy[r.c], axy[r.a], axy[r.b], axy[r.c]);
}

// The triangle must be a valid index, as oldTriangleOf returns when it is not -1.
xyrec TtriFix::getNewXY(const xyrec& p, int triangle) {
    const TriRec& r = tri.tri[static_cast<std::size_t>(triangle)];
    return TriangleTranslate(p, axy[r.a], axy[r.b], axy[r.c], tri.fxy[r.a], tri.fxy[r.b], tri.fxy[r.c]);
}

bool TtriFix::inOldTriangle(const xyrec& p, int triangle) const {
    const TriRec& r = tri.tri[static_cast<std::size_t>(triangle)];
    const xyrec &a = axy[r.a], &b = axy[r.b], &c = axy[r.c];
    // The cheap box test rejects most candidates. It also confines a triangle of no area to its
    // own extent, since the side tests below accept its whole line.
    if (p.x < std::min({a.x, b.x, c.x}) || p.x > std::max({a.x, b.x, c.x}) || p.y < std::min({a.y, b.y, c.y}) ||
        p.y > std::max({a.y, b.y, c.y}))
        return false;
    // The triangles are built on the new positions, so their old corners may run either way round;
    // the edges are walked so that the inside lies to the right. Points on an edge count as inside
    // both neighbours.
    const bool clockwise = (c.y - a.y) * (b.x - a.x) - (c.x - a.x) * (b.y - a.y) < 0;
    if (clockwise) return rightOrOn(p, a, b) && rightOrOn(p, b, c) && rightOrOn(p, c, a);
    return rightOrOn(p, b, a) && rightOrOn(p, c, b) && rightOrOn(p, a, c);
}

// Indexes the triangles for quick lookup. The result depends on axy and the triangle list but not
// on the new positions, and is stale once a node is added or deleted.
TtriFix::Tcells TtriFix::oldTriangleCells() const {
    Tcells cells;
    const int count = tri.getcount();
    if (count == 0 || axy.empty()) return cells;
    double x2 = axy[0].x, y2 = axy[0].y;
    cells.x1 = x2;
    cells.y1 = y2;
    for (const xyrec& p : axy) {
        cells.x1 = std::min(cells.x1, p.x), x2 = std::max(x2, p.x);
        cells.y1 = std::min(cells.y1, p.y), y2 = std::max(y2, p.y);
    }
    // about one triangle a cell
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count))), 1, 1024);
    // The cells are square, sized by the longer side of the box: 50 triangles over 700 x 300 give
    // side 7, size 100, 7 columns and 4 rows. The minimum of 1e-9 avoids dividing by zero when all
    // old positions coincide.
    cells.size = std::max({(x2 - cells.x1) / side, (y2 - cells.y1) / side, 1e-9});
    cells.columns = std::min(side, static_cast<int>((x2 - cells.x1) / cells.size) + 1);
    cells.rows = std::min(side, static_cast<int>((y2 - cells.y1) / cells.size) + 1);
    cells.lists.resize(static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows));
    // The clamp brings the far edge into the last cell: 700 / 100 = 7 becomes column 6.
    const auto cellOf = [&cells](double v, double from, int n) {
        return std::clamp(static_cast<int>((v - from) / cells.size), 0, n - 1);
    };
    for (int t = 0; t < count; ++t) {
        const TriRec& r = tri.tri[static_cast<std::size_t>(t)];
        const xyrec &a = axy[r.a], &b = axy[r.b], &c = axy[r.c];
        const int cx1 = cellOf(std::min({a.x, b.x, c.x}), cells.x1, cells.columns);
        const int cx2 = cellOf(std::max({a.x, b.x, c.x}), cells.x1, cells.columns);
        const int cy1 = cellOf(std::min({a.y, b.y, c.y}), cells.y1, cells.rows);
        const int cy2 = cellOf(std::max({a.y, b.y, c.y}), cells.y1, cells.rows);
        // A triangle is listed in every cell its box touches, even where its area does not reach,
        // so a lookup needs to read one cell only.
        for (int cy = cy1; cy <= cy2; ++cy)
            for (int cx = cx1; cx <= cx2; ++cx)
                cells.lists[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cells.columns) +
                            static_cast<std::size_t>(cx)]
                        .push_back(t);
    }
    return cells;
}

int TtriFix::oldTriangleOf(const xyrec& p, const Tcells& cells) const {
    // NaN would pass the range comparisons below, and converting it to int is undefined.
    if (cells.lists.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    const double fx = (p.x - cells.x1) / cells.size, fy = (p.y - cells.y1) / cells.size;
    // Equality is let through, because a point on the far edge of the box belongs to the last
    // cell, which the min below selects.
    if (fx < 0 || fy < 0 || fx > cells.columns || fy > cells.rows) return -1;
    const int cx = std::min(static_cast<int>(fx), cells.columns - 1), cy = std::min(static_cast<int>(fy), cells.rows - 1);
    for (const int t : cells.lists[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cells.columns) +
                                   static_cast<std::size_t>(cx)])
        if (inOldTriangle(p, t)) return t;
    return -1;
}

// The object's vertices of g1 from g0's, through the old triangle holding each; with around,
// only through those triangles, whose old positions lie in aroundBox: a vertex outside it
// cannot be in one of them.
void TtriFix::carry(const TgobArray& g0, TgobArray& g1, int object, const Tcells& cells, const TiList* around,
                    const TtriBox& aroundBox) {
    const Tgob* from = g0.getItem(object);
    Tgob* to = g1.getItem(object);
    // Vertices are paired by part and position, so an object or part whose counts differ between
    // the layers is left alone.
    if (from->xy.size() != to->xy.size()) return;
    bool moved = false;
    for (std::size_t part = 0; part < from->xy.size(); ++part) {
        const Txyvalues& old = from->xy[part];
        Txyvalues& now = to->xy[part];
        if (old.size() != now.size()) continue;
        for (std::size_t k = 0; k < old.size(); ++k) {
            if (around && !aroundBox.holds(old[k].x, old[k].y)) continue;
            const int t = oldTriangleOf(old[k], cells);
            // The triangle is looked up among all of them first and then checked against around. A
            // vertex on the outer edge of the ring may fall to a neighbour and be skipped, which
            // is harmless: that edge does not contain the moved node. A vertex no triangle holds
            // keeps the position g1 already has.
            if (t < 0 || (around && std::find(around->begin(), around->end(), t) == around->end())) continue;
            now[k] = getNewXY(old[k], t);
            moved = true;
        }
    }
    if (moved || !around) to->updateBounds();
}

void TtriFix::update(const Tview& view, const TgobArray& g0, TgobArray& g1, int nodeindex) {
    if (g0.getcount() == 0 || nodeindex < 0 || nodeindex >= static_cast<int>(axy.size())) return;
    // A node without triangles bends nothing, so there is no need to build the cells.
    const TiList around = tri.getJunctionTriangles(nodeindex);
    if (around.empty()) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.bounds(x1, y1, x2, y2);
    // A tenth of the view is added on each side: a view from 0 to 1000 takes in objects from -100
    // to 1100.
    const double mx = (x2 - x1) / 10, my = (y2 - y1) / 10;
    x1 -= mx, x2 += mx, y1 -= my, y2 += my;
    const TtriBox box = oldBoxAround(nodeindex);
    const Tcells cells = oldTriangleCells();
    const int count = std::min(g0.getcount(), g1.getcount());
    for (int i = 0; i < count; ++i) {
        const Tgob* g = g1.getItem(i);
        // This test uses the bent boxes, as the view shows g1, while the next one uses the unbent
        // boxes, as the triangles are searched by old positions. Objects skipped here keep their
        // earlier shape until the full update is run.
        if (g->x2 < x1 || g->x1 > x2 || g->y2 < y1 || g->y1 > y2) continue;
        if (!meets(*g0.getItem(i), box)) continue;  // no vertex of it can move
        carry(g0, g1, i, cells, &around, box);
    }
    g1.updateBounds();
}

TtriBox TtriFix::oldBoxAround(int node) const {
    if (node < 0 || node >= static_cast<int>(axy.size())) return {};
    const xyrec& at = axy[static_cast<std::size_t>(node)];
    // Starting from the node's own position rather than from zeros keeps the origin out of the
    // box.
    TtriBox box{at.x, at.y, at.x, at.y};
    for (const int t : tri.getJunctionTriangles(node)) {
        const TriRec& r = tri.tri[static_cast<std::size_t>(t)];
        for (const std::uint32_t n : {r.a, r.b, r.c}) {
            const xyrec& p = axy[n];
            box = {std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y)};
        }
    }
    return box;
}

bool TtriFix::meets(const Tgob& g, const TtriBox& box) {
    return g.x1 <= box.x2 && g.x2 >= box.x1 && g.y1 <= box.y2 && g.y2 >= box.y1;
}

void TtriFix::update(const TgobArray& g0, TgobArray& g1) {
    const Tcells cells = oldTriangleCells();
    const int count = std::min(g0.getcount(), g1.getcount());
    // Without a triangle list, carry accepts whichever triangle holds the vertex and ignores the
    // empty box.
    for (int i = 0; i < count; ++i) carry(g0, g1, i, cells, nullptr, {});
    g1.updateBounds();
}

// --- control files ---

bool TtriFix::savetofile(const std::string& filename) const {
    TStringList list;
    switch (controlFileOf(filename)) {
        case TcontrolFile::csv:
            for (std::size_t i = 0; i < axy.size(); ++i)
                list.add(fixed3(axy[i].x) + "," + fixed3(axy[i].y) + "," + fixed3(tri.fxy[i].x) + "," +
                         fixed3(tri.fxy[i].y));
            break;
        case TcontrolFile::tri:
            tri.SaveToList(list);
            // Must follow the triangulation, since the lines after it belong to this section. A
            // line looks like "3=100.000,250.000".
            list.add("[old nodes]");
            for (std::size_t i = 0; i < axy.size(); ++i)
                list.add(std::to_string(i) + "=" + fixed3(axy[i].x) + "," + fixed3(axy[i].y));
            break;
        case TcontrolFile::other:
            return false;
    }
    return saveFileAtomically(filename, list.text());
}

// A null box takes every line. The points are only collected here; the caller triangulates once
// after the last file.
void TtriFix::readCsv(const std::string& filename, const TtriBox* box) {
    TStringList lines;
    if (!lines.loadFromFile(filename)) return;
    for (int i = 0; i < lines.count(); ++i) {
        xyrec old, now;
        if (controlLine(lines[i], old, now) && (!box || box->holds(old.x, old.y))) addPair(old, now);
    }
}

// The triangulation as stored and one old position a node; a file whose triangles name
// missing nodes or whose old positions do not match its nodes is refused.
bool TtriFix::readTri(const std::string& filename) {
    TQVini ini(filename, true);
    tri.LoadFromIni(ini);
    axy.clear();
    const TStringList* old = ini.getSection("old nodes");
    // Counts of entries are compared with what LoadFromIni kept, so a file from which nodes or
    // triangles were dropped is refused before its old positions are read.
    bool whole = old && keyLines(ini, "old nodes") == static_cast<int>(tri.fxy.size()) &&
                 keyLines(ini, "triangles") == tri.getcount();
    for (int i = 0; whole && i < old->count(); ++i) {
        std::string line = (*old)[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // The number before "=" is discarded: old positions are matched to nodes by their order in
        // the section.
        line.erase(0, equals + 1);
        const double x = Tos::StrToDoubleUK(Tos::getnext(line)), y = Tos::StrToDoubleUK(Tos::getnext(line));
        whole = std::isfinite(x) && std::isfinite(y);
        axy.push_back({x, y});
    }
    if (whole) return true;
    // Drops the nodes and triangles already loaded, so a refused file leaves an empty set and not
    // half of one.
    clear();
    reportError("The control points do not match their triangulation: " + filename);
    return false;
}

bool TtriFix::loadfromfile(const std::string& filename, bool append) {
    const TcontrolFile type = controlFileOf(filename);
    // Checked before clearing, so a wrong type or a missing file leaves the present control points
    // in place.
    if (type == TcontrolFile::other || !os->FileExists(filename)) return false;
    if (!append) clear();
    if (type == TcontrolFile::tri && !append) return readTri(filename);
    if (type == TcontrolFile::tri) {
        // Read into a separate object first, so a file that is refused while appending does not
        // disturb the points already here.
        TtriFix added;
        if (!added.readTri(filename)) return false;
        for (std::size_t i = 0; i < added.axy.size(); ++i) addPair(added.axy[i], added.tri.fxy[i]);
    } else {
        readCsv(filename, nullptr);
    }
    retriangulate();
    return true;
}

void TtriFix::loadfromfiles(const std::vector<std::string>& files, const TtriBox& box) {
    clear();
    // Where two lines share a new position the earlier one stays, so the order of the files
    // matters; files of other types are passed over.
    for (const std::string& file : files)
        if (controlFileOf(file) == TcontrolFile::csv) readCsv(file, &box);
    retriangulate();
}

void TtriFix::loadfromfiles(const std::string& dir, const TtriBox& box) {
    TStringList items;
    os->FileList(dir, "csv", items);
    std::vector<std::string> files;
    for (int i = 0; i < items.count(); ++i) files.push_back(items[i]);
    loadfromfiles(files, box);
}

// Copies the text of the lines, so decimals beyond the third survive and repeated new positions
// are kept. All sources are read before the target is written, an unreadable one is skipped, and
// with no line in the box the target is written empty.
bool TtriFix::MakeExtract(const std::vector<std::string>& sources, const std::string& target, const TtriBox& box) {
    TStringList kept;
    for (const std::string& source : sources) {
        TStringList lines;
        if (!lines.loadFromFile(source)) continue;
        for (int i = 0; i < lines.count(); ++i) {
            xyrec old, now;
            if (controlLine(lines[i], old, now) && box.holds(old.x, old.y)) kept.add(lines[i]);
        }
    }
    return saveFileAtomically(target, kept.text());
}
