/*
 * Turns the area filled from a seed pixel into closed world-coordinate rings that run through the
 * vertices of nearby vector line work. The bitmap passes through four steps in order: getMask
 * yields the filled pixels, MaskToRgn makes a region of them, RgnToXY traces its outline as pixel
 * loops, and PointsToXY replaces those pixels by vertices within the snap. For the last step lines
 * and polygons are copied to a working layer, where TcutLines can first add crossings as vertices,
 * so that a ring can turn where two lines merely cross.
 */
#include "topology/i_Flood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/i_base_log.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "platform/mono_pixels.h"
#include "platform/mono_trace.h"

namespace {

// The test is against the first crossing recorded at a place, so a cut keeps its coordinates and
// does not drift as others join it.
constexpr double kSameCut = 0.001;  // crossings nearer than this in x and in y are one
constexpr int kBlack = 0;

bool isLineWork(const Tgob& ob) { return ob.obType() == 2 || ob.obType() == 6; }

// The vertices of a layer's chains by cells of the snap size, each with its place in the order
// object, part, vertex.
class TvertexGrid {
public:
    // A cell size that is not above zero becomes 1, so the division in cellOf holds. Vertices that
    // are not finite are left out but still advance the order.
    TvertexGrid(const TgobArray& g, double cell) : cell(cell > 0 ? cell : 1) {
        int order = 0;
        for (int i = 0; i < g.getcount(); ++i)
            for (const Txyvalues& part : g.getItem(i)->xy)
                for (const xyrec& q : part) {
                    if (std::isfinite(q.x) && std::isfinite(q.y)) cells[keyOf(q.x, q.y)].push_back({q, order});
                    ++order;
                }
    }
    // The nearest vertex in the square of half side snap round (x, y), edges included; the
    // first in order among equally near ones. False when there is none.
    bool nearest(double x, double y, double snap, xyrec& found, double& distance) const {
        const long long cx = cellOf(x), cy = cellOf(y);
        int bestOrder = -1;
        // With the cell equal to the snap the reach is 1, so 3 by 3 cells are searched. A larger
        // snap widens the block.
        const long long reach = static_cast<long long>(std::ceil(snap / cell));
        for (long long i = cx - reach; i <= cx + reach; ++i)
            for (long long j = cy - reach; j <= cy + reach; ++j) {
                // Two cells may share a key. That does no harm, because each entry's real
                // coordinates are tested below, and meeting an entry twice changes nothing.
                const auto it = cells.find(key(i, j));
                if (it == cells.end()) continue;
                for (const Tentry& e : it->second) {
                    if (std::fabs(e.q.x - x) > snap || std::fabs(e.q.y - y) > snap) continue;
                    const double d = std::hypot(e.q.x - x, e.q.y - y);
                    // The cells are not visited in chain order, so equal distances are settled by
                    // the stored order. The distance is read only once a vertex has been found.
                    if (bestOrder < 0 || d < distance || (d == distance && e.order < bestOrder))
                        found = e.q, distance = d, bestOrder = e.order;
                }
            }
        return bestOrder >= 0;
    }

private:
    struct Tentry {
        xyrec q;
        int order;
    };
    long long cellOf(double v) const {
        const double c = std::floor(v / cell);
        // Clamped because casting a double outside the range of long long is undefined. The limit
        // also leaves room for adding the reach.
        return c < -4e15 ? -4000000000000000LL : c > 4e15 ? 4000000000000000LL : static_cast<long long>(c);
    }
    static std::uint64_t key(long long i, long long j) {
        return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(j);
    }
    std::uint64_t keyOf(double x, double y) const { return key(cellOf(x), cellOf(y)); }

    double cell;
    std::unordered_map<std::uint64_t, std::vector<Tentry>> cells;
};

}  // namespace

// --- crossings as vertices ---

TcutLines::TcutLines() : pi(std::make_unique<TpolyIntersect>(sharedToolbox())) {}

TcutLines::~TcutLines() = default;

// Files one passage of a chain through a crossing. Every chain joined to the same cut later
// receives identical coordinates, which PointsToXY relies on when it matches vertices exactly. The
// position is a vertex index plus a fraction: 3.25 lies a quarter along the segment from vertex 3
// to vertex 4.
void TcutLines::record(double x, double y, int object, int part, double position) {
    auto it = std::find_if(cuts.begin(), cuts.end(), [&](const Tcut& c) {
        return std::fabs(c.x - x) < kSameCut && std::fabs(c.y - y) < kSameCut;
    });
    if (it == cuts.end()) {
        cuts.push_back({x, y, {}});
        it = cuts.end() - 1;
    }
    it->index.push_back({static_cast<double>(object), static_cast<double>(part), position});
}

bool TcutLines::InsertIntersections(TgobArray& g) {
    results.clear();
    cuts.clear();
    bool crossed = false;
    if (checkSelfCuts)
        for (int s = 0; s < g.getcount(); ++s) {
            const Tgob& ob = *g.getItem(s);
            if (!isLineWork(ob)) continue;
            for (std::size_t p = 0; p < ob.xy.size(); ++p) {
                const Txyvalues& part = ob.xy[p];
                if (!pi->selfCuts(part)) continue;
                // Each crossing once, at the first of its two positions.
                for (int i = 0; i + 1 < static_cast<int>(part.size()); ++i) {
                    if (!pi->intersects(i, part)) continue;
                    // Say segment 2 at 0.5 meets segment 7 at 0.25. At i = 2 the other position,
                    // 7.25, is beyond 2.5 and the crossing is recorded; at i = 7 the other is 2.5,
                    // below 7.25, and it is passed over.
                    for (std::size_t c = 0; c < pi->results.size(); ++c)
                        if (pi->results[c].y > i + pi->results[c].x)
                            record(pi->resultsXY[c].x, pi->resultsXY[c].y, s, static_cast<int>(p),
                                   i + pi->results[c].x);
                }
            }
        }
    for (int s = 0; s < g.getcount(); ++s) {
        const Tgob& a = *g.getItem(s);
        if (!isLineWork(a)) continue;
        // Starting after s takes each pair of objects once; record then files the crossing under
        // both.
        for (int t = s + 1; t < g.getcount(); ++t) {
            const Tgob& b = *g.getItem(t);
            if (!isLineWork(b) || !trig->BoxesIntersect(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2)) continue;
            for (std::size_t pa = 0; pa < a.xy.size(); ++pa)
                for (std::size_t pb = 0; pb < b.xy.size(); ++pb) {
                    if (!pi->intersects(a.xy[pa], b.xy[pb])) continue;
                    for (std::size_t c = 0; c < pi->results.size(); ++c) {
                        const xyrec q = pi->resultsXY[c];
                        record(q.x, q.y, s, static_cast<int>(pa), pi->results[c].x);
                        record(q.x, q.y, t, static_cast<int>(pb), pi->results[c].y);
                    }
                    crossed = true;
                }
        }
    }
    // Vertices go in only after the search is over, since an earlier insertion would shift the
    // indices that recorded positions refer to.
    if (crossed) insertCuts(g);
    return crossed;
}

void TcutLines::insertCuts(TgobArray& g) {
    // Per object and part, the cuts by position.
    std::map<std::pair<int, int>, std::vector<std::pair<double, xyrec>>> places;
    for (const Tcut& c : cuts)
        for (const xyzrec& e : c.index)
            places[{static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))}].push_back({e.z, {c.x, c.y}});
    for (auto& [where, entries] : places) {
        std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const auto& l, const auto& r) { return l.first == r.first; }),
                      entries.end());
        Tgob& ob = *g.getItem(where.first);
        Txyvalues& part = ob.xy[static_cast<std::size_t>(where.second)];
        // Back to front, so that an insertion leaves the smaller positions valid. For 1.2 and 1.7,
        // the cut at 1.7 goes in at index 2, then the one at 1.2 also at index 2, ahead of it.
        for (std::size_t e = entries.size(); e-- > 0;) {
            const double position = entries[e].first;
            const double whole = std::trunc(position);
            // A whole position already has a vertex and gets no second one. The negated comparison
            // also turns away a position that is not a number.
            if (!(position - whole > 0) || whole < 0 || whole + 1 >= static_cast<double>(part.size())) continue;
            part.insert(part.begin() + static_cast<std::ptrdiff_t>(whole) + 1, entries[e].second);
        }
        ob.updateBounds();
    }
}

// --- the four steps ---

Tflood::Tflood() {
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
}

Tflood::~Tflood() = default;

// The result is the member bitmap itself, so the next call overwrites it.
plat::Bitmap& Tflood::getMask(const plat::Bitmap& input, int seedx, int seedy) {
    mono = input;
    if (mono.pixelFormat() != plat::PixelFormat::pf1bit) mono.setPixelFormat(plat::PixelFormat::pf1bit);
    plat::borderFill(mono, seedx, seedy, kBlack, kBlack);
    // The fill leaves the old line work in the bitmap as well. Combining with the input by
    // exclusive or cancels whatever the fill did not change, and this needs both bitmaps at one
    // bit a pixel.
    if (input.pixelFormat() == plat::PixelFormat::pf1bit) {
        plat::xorCombine(mono, input);
    } else {
        plat::Bitmap asMono = input;
        asMono.setPixelFormat(plat::PixelFormat::pf1bit);
        plat::xorCombine(mono, asMono);
    }
    return mono;
}

// An empty region is returned as null, which RgnToXY accepts and answers with false.
std::unique_ptr<plat::MonoRegion> Tflood::MaskToRgn(const plat::Bitmap& mask) const {
    auto region = std::make_unique<plat::MonoRegion>(plat::maskRegion(mask));
    if (region->isEmpty()) return nullptr;
    return region;
}

// The box is set even when the answer is false, and is empty for a null region; xy is then left as
// it was.
bool Tflood::RgnToXY(plat::Bitmap& bm, const plat::MonoRegion* r, TpolyPoints& xy) {
    box = r ? r->boundingBox() : plat::Rect{};
    log("got box");
    if (!r || box.width() <= 0 || box.height() <= 0 || bm.pixelFormat() != plat::PixelFormat::pf1bit) return false;
    log(std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right) + " " +
        std::to_string(box.bottom) + "  " + std::to_string(reinterpret_cast<std::uintptr_t>(r)));
    std::vector<std::vector<plat::Point>> loops;
    plat::traceRegion(bm, *r, loops);
    xy.clear();
    for (const auto& loop : loops) {
        Tpoints& out = xy.emplace_back();
        for (const plat::Point& p : loop) out.push_back({p.x, p.y});
    }
    log("end rgntoxy");
    return true;
}

// Objects are copied whole when their boxes meet the window, so cuts are added to the copies and
// not to the caller's layers.
void Tflood::copyNear(const TgobArray& g, double x1, double y1, double x2, double y2) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        if (isLineWork(ob) && trig->BoxesIntersect(ob.x1, ob.y1, ob.x2, ob.y2, x1, y1, x2, y2)) g1.add(ob.obType(), ob.xy);
    }
}

void Tflood::PointsToXY(const Tview& view, const TgobArrays& gg, plat::Rect t, const TpolyPoints& pp,
                        TpolyXyValues& xy) {
    xy.clear();
    // The margin brings in objects that lie just outside the traced box but may still be within
    // the snap of its edge pixels.
    t = {t.left - 2, t.top - 2, t.right + 2, t.bottom + 2};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.worldXY(x1, y1, t.left, t.bottom);
    view.worldXY(x2, y2, t.right, t.top);
    trig->order(x1, x2);
    trig->order(y1, y2);
    const double mp = view.mp(), snap = 2 * mp;
    g1.clearObjects();
    for (int l = 0; l < gg.getcount(); ++l) copyNear(*gg.getitem(l), x1, y1, x2, y2);
    if (temp && temp->getcount() > 0) copyNear(*temp, x1, y1, x2, y2);
    if (checkForCuts) {
        cL.checkSelfCuts = checkSelfCuts;
        cL.InsertIntersections(g1);
    }
    // Built after the cuts, because the grid holds the vertices as they stand at this moment.
    const TvertexGrid grid(g1, snap);
    std::vector<vrec> records;
    std::map<std::pair<double, double>, int> recordAt;
    // One slot for each traced pixel: the index of the vertex record it holds, or -1 for none.
    std::vector<std::vector<int>> slots(pp.size());
    for (std::size_t L = 0; L < pp.size(); ++L) {
        slots[L].assign(pp[L].size(), -1);
        for (std::size_t s = 0; s < pp[L].size(); ++s) {
            double wx = 0, wy = 0;
            view.worldXY(wx, wy, pp[L][s].x, pp[L][s].y);
            wx -= mp / 2, wy += mp / 2;
            xyrec vertex;
            double d = 0;
            if (!grid.nearest(wx, wy, snap, vertex, d)) continue;
            // Keyed by exact coordinates, so chains that meet at a point share one record.
            const auto [it, added] = recordAt.try_emplace({vertex.x, vertex.y}, static_cast<int>(records.size()));
            if (added) records.push_back({vertex.x, vertex.y});
            vrec& rec = records[static_cast<std::size_t>(it->second)];
            // A vertex belongs to one pixel over all loops, the nearest, and the earlier one on a
            // tie. If pixel 5 holds it at distance 0.4 and pixel 7 comes at 0.1, slot 5 goes back
            // to -1 and slot 7 takes it. The losing pixel does not look for another vertex.
            if (!(d < rec.d)) continue;
            if (rec.loop >= 0) slots[static_cast<std::size_t>(rec.loop)][static_cast<std::size_t>(rec.index)] = -1;
            rec.d = d, rec.loop = static_cast<int>(L), rec.index = static_cast<int>(s);
            slots[L][s] = it->second;
        }
    }
    TlineMan& tools = sharedToolbox();
    for (std::size_t L = 0; L < pp.size(); ++L) {
        Txyvalues ring;
        for (const int slot : slots[L]) {
            if (slot < 0) continue;
            const vrec& rec = records[static_cast<std::size_t>(slot)];
            if (ring.empty() || !(ring.back() == xyrec{rec.x, rec.y})) ring.push_back({rec.x, rec.y});
        }
        if (!ring.empty()) {
            ring.push_back(ring.front());
            const double area = tools.area(ring);
            // The first loop is turned to positive area and the later ones to negative: an area of
            // -12 is reversed in loop 0, an area of 12 in loop 1.
            if (L == 0 ? area <= 0 : area > 0) std::reverse(ring.begin(), ring.end());
            // An outer ring of no area may come out below 0 reversed, by a rounding: then as found.
            if (L == 0 && area == 0 && tools.area(ring) < 0) std::reverse(ring.begin(), ring.end());
        }
        // A loop that caught no vertex still adds an empty ring, so ring L always answers to loop
        // L.
        xy.push_back(std::move(ring));
    }
    g1.clearObjects();
}
