/*
 * Turns a painted brush stroke into polygons and rewrites the polygons it meets: they are cut
 * back, joined or given a hole, depending on the mode. A mask is traced to rings, tidied and added
 * as a temporary or final object, which is then drawn in a private view beside its neighbours.
 * Pixels there decide which objects are involved, and exact polygon operations do the cutting.
 * Deletions shift the array, so the stroke's state carries the indices and deleteObject keeps them
 * right. Covered objects are marked first and removed once the list of neighbours has been worked
 * through.
 */
#include "editing/e_rgnJoin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editing/e_rgnMap.h"
#include "editing/e_sounds.h"
#include "editing/e_tidyLine.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "geometry/i_Geom.h"

namespace {

// The address of row 0 and one stride describe the whole bitmap, so its rows must follow each
// other in memory from the top down. The memset calls in this unit rely on the same layout.
TbitRows rowsOf(plat::Bitmap& bm) { return {bm.scanLine(0), bm.bytesPerLine()}; }

bool bitAt(const plat::Bitmap& bm, int x, int y) {
    // A position outside the bitmap reads as unset, so outline points on or past the border need
    // no test by the caller.
    if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height()) return false;
    // The leftmost pixel of a byte is its highest bit: x 10 is in byte 1, shifted down by 5.
    return (bm.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

// Whether any bit of the row's columns first..last is set.
bool anyBit(const std::uint8_t* row, int first, int last) {
    // Both ends are included and nothing is checked against the row's length, so the span must lie
    // within the bitmap. An empty span gives false here and true in allBits.
    for (int x = first; x <= last; ++x)
        if ((row[x >> 3] >> (7 - (x & 7))) & 1) return true;
    return false;
}

bool allBits(const std::uint8_t* row, int first, int last) {
    for (int x = first; x <= last; ++x)
        if (!((row[x >> 3] >> (7 - (x & 7))) & 1)) return false;
    return true;
}

void clearBits(std::uint8_t* row, int first, int last) {
    for (int x = first; x <= last; ++x) row[x >> 3] &= std::uint8_t(~(0x80 >> (x & 7)));
}

// Black and white, all black; the format is set while the bitmap is empty, so that no pixels
// are converted.
plat::Bitmap monoBitmap(int width, int height) {
    plat::Bitmap bm(0, 0);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    bm.setColourTable({0x000000, 0xFFFFFF});
    bm.setSize(width, height);
    if (height > 0) std::memset(bm.scanLine(0), 0, std::size_t(bm.bytesPerLine()) * std::size_t(height));
    return bm;
}

void reverseRing(Txyvalues& ring) { std::reverse(ring.begin(), ring.end()); }

}  // namespace

// The working state of one stroke: its outline, mode, the lists of neighbours and the indices
// that deletions move.
struct TRgnJoin::Tstroke {
    TpolyXyValues xy;  // the stroke's rings (world)
    int mode = modeNew;
    // Set once the stroke has been added to the array; deleteObject turns it to -1 when that
    // object goes.
    int M = -1;          // the stroke's own polygon
    // Either the index of an object or, for erasing and modifying, the number of neighbours
    // affected; resultIsIndex tells which.
    int result = -1;
    // The polygon under the press that a modifying stroke is joined to, or -1.
    int mergeIndex = -1;
    bool pointsFound = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    bool resultIsIndex = false;  // result names an object (moved down by deletions)
    TiList idList, insideList;  // insideList from the highest index down
    TpolyPoints traced;         // the stroke region's outline in private-view pixels
    std::vector<bool> covered;  // by object: cut away wholly, deleted at the end
};

TRgnJoin::TRgnJoin(TbrushShared& shared)
    : brush(shared), mono(monoBitmap(kSide, kSide)), stroke(monoBitmap(kSide, kSide)) {
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.setSize(kSide, kSide);
    // The private view is exactly as large as the bitmaps, so its screen coordinates serve
    // directly as pixel positions in them.
    vw.box = {0, 0, kSide, kSide};
    debug2 = debugFileExists();
}

TRgnJoin::~TRgnJoin() = default;

bool TRgnJoin::debugFileExists() {
    if (!os) return false;
    for (const std::string& dir : {os->basedir(), os->configdir()})
        if (!dir.empty() && os->FileExists(dir + "debug2.txt")) return true;
    return false;
}

void TRgnJoin::trace(const std::string& text) const {
    if (debug2) log(text);
}

// ---------------------------------------------------------------------------------------------
// Entry

void TRgnJoin::clearBitmap(plat::Bitmap& bm) {
    if (bm.height() > 0) std::memset(bm.scanLine(0), 0, std::size_t(bm.bytesPerLine()) * std::size_t(bm.height()));
}

plat::Bitmap& TRgnJoin::maskBitmap(const TmonoMask& mask) {
    if (viewMask.width() != mask.width || viewMask.height() != mask.height) viewMask = monoBitmap(mask.width, mask.height);
    // The two row lengths may differ in their padding, so only the bytes both have are copied.
    const std::size_t bytes = std::size_t(std::min(viewMask.bytesPerLine(), mask.rowBytes));
    for (int y = 0; y < mask.height; ++y)
        std::memcpy(viewMask.scanLine(y), mask.bits.data() + std::size_t(y) * std::size_t(mask.rowBytes), bytes);
    return viewMask;
}

plat::Bitmap& TRgnJoin::canvasOf(int width, int height) {
    // The bitmap is kept between calls and made anew only for another size. Otherwise the pixels
    // of the last use are still in it.
    if (viewCanvas.width() != width || viewCanvas.height() != height) viewCanvas = monoBitmap(width, height);
    return viewCanvas;
}

bool TRgnJoin::snap(TgobArray& g, double dx, double dy, bool) {
    return snapper.snapTool(g, brush.downx, brush.downy, brush.downx + dx, brush.downy + dy);
}

int TRgnJoin::add(TgobArray& g, const Tview& view, const plat::Bitmap& mask, int addMode) {
    TrgnMap rm;
    const std::optional<plat::MonoRegion> region = rm.MaskToRgn(mask);
    TpolyPoints rings;
    // Even an empty mask goes on to addRings, because the polygon stage is what clears newIds and
    // the trim state of the previous stroke.
    if (!region) return addRings(g, {}, addMode);
    rm.RgnToXY(canvasOf(mask.width(), mask.height()), &*region, rings);
    TpolyXyValues xy;
    const TTidyLine tidier;
    for (const Tpoints& ring : rings) {
        Txyvalues w;
        w.reserve(ring.size());
        for (const TPoint& p : ring) {
            xyrec q;
            view.worldXY(q.x, q.y, p.x, p.y);
            w.push_back(q);
        }
        tidier.tidy(view, w);
        // A ring traced out and back along a one-pixel line holds nothing.
        if (w.size() < 4 || sharedToolbox().area(w) == 0) {
            // Without a usable outer ring the remaining rings would have nothing to be holes of,
            // so the trace ends there. A worthless later ring is merely skipped.
            if (xy.empty()) break;
            continue;
        }
        // Rings after the first are turned round before they are stored as holes.
        if (!xy.empty()) reverseRing(w);
        xy.push_back(std::move(w));
    }
    return addRings(g, std::move(xy), addMode);
}

int TRgnJoin::add(TgobArray& g, const Tview& view, const TmonoMask& mask, int addMode) {
    return add(g, view, maskBitmap(mask), addMode);
}

int TRgnJoin::addRings(TgobArray& g, TpolyXyValues xy, int addMode) {
    Tstroke s;
    s.xy = std::move(xy);
    s.mode = addMode;
    polygonStage(g, s);
    // Runs after the polygon stage, so it also sees the rings that cutting and joining have
    // produced.
    closeRings(g, s);
    trimXY.clear();
    return s.result;
}

// The polygons round the stroke keep closed rings of four points or more: a ring left open is
// closed, one of fewer points dropped, and a polygon without its outer ring deleted.
void TRgnJoin::closeRings(TgobArray& g, Tstroke& s) {
    if (s.xy.empty()) return;
    const double grow = 2 * vw.mp();
    // From the last object down, since a deletion moves those above it.
    for (int i = g.getcount() - 1; i >= 0; --i) {
        Tgob& o = *g.getItem(i);
        if (o.obType() != 6 || o.x2 < s.minx - grow || o.x1 > s.maxx + grow || o.y2 < s.miny - grow ||
            o.y1 > s.maxy + grow)
            continue;
        bool changed = false;
        for (std::size_t r = o.xy.size(); r-- > 0;) {
            Txyvalues& ring = o.xy[r];
            // An open ring of three points gains a fourth and is kept. A ring of three whose last
            // point repeats the first has only two corners and is dropped below.
            if (ring.size() >= 3 && ring.front() != ring.back()) {
                ring.push_back(ring.front());
                changed = true;
            }
            if (ring.size() >= 4) continue;
            // Without its outer ring the polygon has no meaning, so its holes go as well and the
            // object is deleted after the loop.
            if (r == 0) {
                o.xy.clear();
                break;
            }
            o.xy.erase(o.xy.begin() + static_cast<std::ptrdiff_t>(r));
            changed = true;
        }
        if (o.xy.empty())
            deleteObject(g, s, i);
        else if (changed)
            o.updateBounds();
    }
}

// ---------------------------------------------------------------------------------------------
// Styles and islands

int TRgnJoin::applyNewStyle(TgobArray& g) {
    const bool hit = g.hit(brush.downx, brush.downy, 0);
    int index = -1;
    if (hit && g.hits().getcount() > 0) {
        // Only the first hit counts. If it is not a polygon, nothing is restyled and -1 is
        // returned, even if a polygon lies among the later hits.
        const int first = g.hits().getitem(0)->index;
        if (first >= 0 && first < g.getcount() && g.getItem(first)->obType() == 6) {
            applyNewStyle(*g.getItem(first));
            index = first;
        }
    }
    g.hits().clear();
    return index;
}

void TRgnJoin::applyNewStyle(Tgob& o) const {
    // The remainder drops any earlier type offset before the new one is added: 12345 becomes 2345
    // for a polygon, 22345 for type 1 and 32345 for type 20.
    int n = newStyleNumber % 10000;
    switch (o.obType()) {
    case 1: n += 20000; break;
    case 2: n += 10000; break;
    case 20: n += 30000; break;
    default: break;
    }
    o.styleNumber = n;
}

void TRgnJoin::removeInvalidIslands(TpolyXyValues& rings) {
    // A hole is dropped only for lying in another hole, so there must be an outer ring and two
    // holes at least.
    if (rings.size() < 3) return;
    TlineMan& man = sharedToolbox();
    // Counting down keeps the rings still to be tested in place when one is erased, and stopping
    // at 1 spares the outer ring.
    for (std::size_t r = rings.size() - 1; r >= 1; --r) {
        const Txyvalues& hole = rings[r];
        if (hole.size() < 2) continue;
        // The middle of the first edge is tested and not a corner, since a corner may be shared
        // with the other ring.
        const double mx = (hole[0].x + hole[1].x) / 2, my = (hole[0].y + hole[1].y) / 2;
        for (std::size_t o = 1; o < rings.size(); ++o) {
            if (o == r || !man.inLoop(mx, my, rings[o])) continue;
            rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(r));
            // After the erase, hole no longer refers to the ring under test, so the inner loop
            // must end here.
            break;
        }
    }
}

void TRgnJoin::removeInvalidIslands(TgobParts& parts) {
    parts.lend([](TpolyXyValues& rings) { removeInvalidIslands(rings); });
}

void TRgnJoin::removeInvalidIslands(TgobArray& g, int index) const {
    if (index < 0 || index >= g.getcount()) return;
    removeInvalidIslands(g.getItem(index)->xy);
}

// ---------------------------------------------------------------------------------------------
// The private view and its bitmaps

void TRgnJoin::fitView(const Tstroke& s) {
    vw.box = {0, 0, kSide, kSide};
    vw.rotation = 0;
    vw.centrex = (s.minx + s.maxx) / 2;
    vw.centrey = (s.miny + s.maxy) / 2;
    const double span = std::max(s.maxx - s.minx, s.maxy - s.miny) / kSide;
    // The 5 percent leave a margin: the stroke's longer side takes about 95 percent of the bitmap.
    // The lower limit keeps the scale above zero for a stroke without extent.
    vw.setmp(1.05 * std::max(span, 1e-9));
}

template <class OnSpan>
void TRgnJoin::spansOf(TpolyXyView xy, OnSpan&& onSpan) {
    Tpoints a;
    TiList polys;
    // Rings that give nothing on the private screen produce no spans, and the caller's function is
    // not called.
    if (!vw.screenXY(xy, a, polys)) return;
    fill_.spans(plat::Rect{0, 0, kSide, kSide}, a, polys, onSpan);
}

void TRgnJoin::fillMask(plat::Bitmap& mask, TpolyXyView xy) {
    const TbitSpans bits{rowsOf(mask)};
    spansOf(xy, [&](int y, int first, int last) { bits.span(y, first, last); });
}

int TRgnJoin::codeAt(double x, double y) const {
    std::int32_t xi = 0, yi = 0;
    vw.screenXY(x, y, xi, yi);
    return TrgnMap::objectAt(bm, xi, yi);
}

bool TRgnJoin::pressInside(const Tgob& o) const { return sharedToolbox().inPolygon(brush.downx, brush.downy, o.xy); }

void TRgnJoin::paintNeighbours(TgobArray& g, Tstroke& s) {
    TrgnMap::clearCodes(bm);
    TrgnMap rm;
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    vw.bounds(vx1, vy1, vx2, vy2);
    // Stops before the stroke itself, and at the highest code the bitmap can hold.
    const int last = std::min(s.M, kLastCode);
    for (int i = 0; i < last; ++i) {
        const Tgob& o = *g.getItem(i);
        if (o.obType() != 6 || o.xy.empty() || o.x2 < vx1 || o.x1 > vx2 || o.y2 < vy1 || o.y1 > vy2) continue;
        Tpoints a;
        TiList polys;
        if (!vw.screenXY(o.xy, a, polys)) continue;
        rm.paintCode(bm, a, polys, i);
        // A polygon whose first point is under the stroke may lie wholly inside it. This is only a
        // first guess: collectNeighbours takes out those the outline meets. The stroke mask has to
        // be filled before this runs.
        if (bitAt(stroke, a[0].x, a[0].y)) s.insideList.insert(s.insideList.begin(), i);
    }
}

// ---------------------------------------------------------------------------------------------
// The polygon stage

void TRgnJoin::polygonStage(TgobArray& g, Tstroke& s) {
    trace("aaa");
    newIds.clear();
    trimIndex = -1;
    trimXY.clear();
    if (s.mode == modeNew && (brush.discardNewIslands || brush.pointCursor) && s.xy.size() > 1) s.xy.resize(1);
    // A closed ring needs four points. With fewer the array stays as it is and the result remains
    // -1.
    if (s.xy.empty() || s.xy[0].size() < 4) {
        trace("empty");
        return;
    }
    TlineMan& man = sharedToolbox();
    if (debug2) {
        char area[32];
        std::snprintf(area, sizeof area, "%.2f", man.area(s.xy));
        trace("count: " + std::to_string(s.xy.size()) + " length:" + std::to_string(s.xy[0].size()) + "  area: " + area);
    }
    s.minx = s.maxx = s.xy[0][0].x;
    s.miny = s.maxy = s.xy[0][0].y;
    man.bounds(s.minx, s.miny, s.maxx, s.maxy, s.xy);

    if (s.mode == modeErase) {
        // Runs before the stroke is added and before any index is stored, so a plain Delete is
        // enough. Objects of type 1 inside the stroke are deleted, as are objects without points,
        // which do not count as found.
        for (int i = g.getcount() - 1; i >= 0; --i) {
            Tgob& o = *g.getItem(i);
            if (o.xy.empty() || o.xy[0].empty()) {
                g.Delete(i);
                continue;
            }
            const xyrec p = o.xy[0][0];
            if (o.obType() == 1 && p.x >= s.minx && p.x <= s.maxx && p.y >= s.miny && p.y <= s.maxy &&
                man.inPolygon(p.x, p.y, s.xy)) {
                g.Delete(i);
                s.pointsFound = true;
            }
        }
    }

    // Added at the end, so every neighbour has a lower index and deleting the stroke later does
    // not move them.
    s.M = g.add(6, s.xy);
    Tgob& m = *g.getItem(s.M);
    m.styleNumber = newStyleNumber;
    applyNewStyle(m);
    m.updateBounds();
    if (s.mode == modeNew) {
        s.result = s.M;
        s.resultIsIndex = true;
    }

    // The order matters: the view must fit the stroke before the mask is filled, and the mask must
    // be filled before paintNeighbours samples it.
    fitView(s);
    clearBitmap(stroke);
    fillMask(stroke, s.xy);
    trace("b");
    paintNeighbours(g, s);

    if ((s.mode == modeNew || s.mode == modeErase) && brush.limitToLocal) {
        if (!limitLocal(g, s)) return;
    } else if (s.mode == modeModify) {
        s.mergeIndex = codeAt(brush.downx, brush.downy);
        s.result = s.mergeIndex;
        s.resultIsIndex = true;
    }
    if (!traceStroke(s)) {
        // Nothing left of the stroke in the private view's pixels: no edit.
        deleteObject(g, s, s.M);
        if (s.mode != modeModify) s.result = -1;
        return;
    }
    if (s.mode == modeFree) {
        freeStroke(g, s);
        return;
    }
    collectNeighbours(s);
    if ((s.mode == modeErase || s.mode == modeModify) && (!s.idList.empty() || s.pointsFound)) {
        // From here the result is a count, so deletions must not shift it. It is 0 when only
        // points were erased.
        s.result = static_cast<int>(s.idList.size());
        s.resultIsIndex = false;
    }
    trace("h " + std::to_string(trimIndex));
    for (const int k : s.idList) {
        // No crossing at all: the outline never enters K, which it only touches or covers.
        const int nodes = crossings(g.getItem(k)->xy, s);
        // Each ring of the stroke that starts inside K and never leaves it counts one change, so a
        // simple stroke wholly inside gives 1. An outline that passes in and out gives at least 2
        // and goes to rewrite.
        if (nodes > 0 && nodes <= static_cast<int>(g.getItem(s.M)->xy.size())) {
            contained(g, s, k);
            return;
        }
        rewrite(g, s, k);
        trace("x");
    }
    finish(g, s);
}

bool TRgnJoin::limitLocal(TgobArray& g, Tstroke& s) {
    trimIndex = codeAt(brush.downx, brush.downy);
    trace("b0 " + std::to_string(trimIndex));
    // The painted code is only as fine as a pixel; the exact test decides for a press close to a
    // boundary.
    if (trimIndex >= 0 && !pressInside(*g.getItem(trimIndex))) trimIndex = -1;
    trace("b1");
    trace("limit to local: yes  use back: no");
    trace("c");
    if (trimIndex >= 0) {
        // The local polygon's pixels not under the stroke: none, the stroke covers it all.
        bool left = false;
        plat::Bitmap& p = stroke;
        spansOf(g.getItem(trimIndex)->xy, [&](int y, int first, int last) {
            if (!left && !allBits(p.scanLine(y), first, last)) left = true;
        });
        if (!left) {
            // The edit is given up. For a new polygon, deleting the stroke also turns the result
            // into -1.
            deleteObject(g, s, s.M);
            editBeep();
            return false;
        }
        // A copy, because the polygon's own rings are about to be cut.
        trimXY = TpolyXyValues(g.getItem(trimIndex)->xy);
    } else if (s.mode == modeNew) {
        reduceToFree(g, s);
    }
    trace("d " + std::to_string(trimIndex));
    return true;
}

void TRgnJoin::reduceToFree(TgobArray& g, Tstroke& s) {
    s.mode = modeFree;
    const double grow = 2 * vw.mp();
    const double x1 = s.minx - grow, y1 = s.miny - grow, x2 = s.maxx + grow, y2 = s.maxy + grow;
    for (int i = 0; i < s.M; ++i) {
        const Tgob& o = *g.getItem(i);
        if (o.obType() != 6 || o.xy.empty() || o.x2 < x1 || o.x1 > x2 || o.y2 < y1 || o.y1 > y2) continue;
        bool meets = false;
        plat::Bitmap& p = stroke;
        spansOf(o.xy, [&](int y, int first, int last) {
            std::uint8_t* row = p.scanLine(y);
            if (anyBit(row, first, last)) {
                meets = true;
                // The neighbour's pixels are taken out of the stroke, so what is left is free
                // ground. A later polygon that only meets pixels already cleared is not listed.
                clearBits(row, first, last);
            }
        });
        if (meets) s.idList.push_back(i);
    }
    // No neighbour was met and the mask is untouched, so the stroke goes on as an ordinary new
    // polygon.
    if (s.idList.empty()) s.mode = modeNew;
}

bool TRgnJoin::traceStroke(Tstroke& s) {
    TrgnMap rm;
    const std::optional<plat::MonoRegion> region = rm.MaskToRgn(stroke);
    s.traced.clear();
    if (!region) return false;
    rm.RgnToXY(mono, &*region, s.traced);
    return !s.traced.empty();
}

void TRgnJoin::collectNeighbours(Tstroke& s) {
    if (trimIndex >= 0) {
        // Limited to the local polygon, the stroke changes that one alone, whatever else its
        // outline meets.
        s.idList = {trimIndex};
    } else {
        for (const Tpoints& ring : s.traced)
            for (const TPoint& p : ring) {
                // The outline runs on pixel edges: the pixels on both sides of it count.
                for (const TPoint q : {p, TPoint{p.x - 1, p.y - 1}}) {
                    const int i = TrgnMap::objectAt(bm, q.x, q.y);
                    if (i >= 0 && i != s.M && std::find(s.idList.begin(), s.idList.end(), i) == s.idList.end())
                        s.idList.push_back(i);
                }
            }
    }
    // What remains lies under the stroke without being met by its outline.
    std::erase_if(s.insideList, [&](int i) { return std::find(s.idList.begin(), s.idList.end(), i) != s.idList.end(); });
}

int TRgnJoin::crossings(TpolyXyView k, const Tstroke& s) {
    clearBitmap(mono);
    fillMask(mono, k);
    int nodes = 0;
    for (const Tpoints& ring : s.traced) {
        bool inside = false;
        for (const TPoint& p : ring) {
            // Only the outline's points are looked at. Each ring starts as outside, so one that
            // begins within K counts 1 at once; beginning within, leaving and returning makes 3.
            const bool now = bitAt(mono, p.x, p.y);
            if (now != inside) ++nodes;
            inside = now;
        }
    }
    return nodes;
}

// ---------------------------------------------------------------------------------------------
// Rewriting the neighbours

void TRgnJoin::rewrite(TgobArray& g, Tstroke& s, int k) {
    trace("y " + std::to_string(k) + " " + std::to_string(s.M));
    if (k == s.mergeIndex)
        merge(g, s, k);
    else
        cutBack(g, s, k);
}

void TRgnJoin::cutBack(TgobArray& g, Tstroke& s, int k) {
    Tgob& K = *g.getItem(k);
    // K is loaded first, so Aonly yields K without the stroke. If nothing is left, K is only
    // marked, since deleting it would move the indices still waiting in idList.
    two.load(K.xy, g.getItem(s.M)->xy);
    if (!two.intersects()) return;
    TpolyPolyXYvalues pieces;
    if (!two.Aonly(pieces)) {
        markCovered(s, k);
        return;
    }
    // K keeps the first piece and with it its place in the array. The others are appended at the
    // end, which leaves the listed indices valid.
    K.xy = std::move(pieces[0]);
    K.updateBounds();
    for (std::size_t i = 1; i < pieces.size(); ++i) appendPolygon(g, std::move(pieces[i]), k);
}

void TRgnJoin::merge(TgobArray& g, Tstroke& s, int k) {
    // The stroke is loaded first here, so the pieces are the ground it adds beyond K. If the two
    // do not meet at all, the whole stroke is the one piece.
    two.load(g.getItem(s.M)->xy, g.getItem(k)->xy);
    TpolyPolyXYvalues pieces;
    if (!two.intersects() && !two.touches()) {
        pieces.emplace_back(g.getItem(s.M)->xy);
    } else if (!two.Aonly(pieces)) {
        return;  // the stroke adds nothing to K
    }
    for (TpolyXyValues& piece : pieces) {
        Tgob& K = *g.getItem(k);
        // K is loaded again for each piece because the previous union has changed its rings. A
        // piece that cannot be joined becomes a polygon of its own with K's attributes.
        two.load(K.xy, piece);
        TpolyXyValues joined;
        if (two.touches() && two.Union(joined)) {
            K.xy = std::move(joined);
            K.updateBounds();
        } else {
            appendPolygon(g, std::move(piece), k);
        }
    }
}

// The stroke lies wholly inside K.
void TRgnJoin::contained(TgobArray& g, Tstroke& s, int k) {
    Tgob& K = *g.getItem(k);
    Txyvalues hole = g.getItem(s.M)->xy[0];
    // A hole is stored with negative area, the opposite sense to the outer ring.
    if (sharedToolbox().area(hole) > 0) reverseRing(hole);
    trace("y1");
    if (s.mode == modeModify) {
        // The stroke is added as a hole only for a moment, so that K's holes lying within it are
        // recognised and removed. Taking it off again leaves that ground filled.
        K.xy.push_back(hole);
        removeInvalidIslands(K.xy);
        K.xy.pop_back();
        K.updateBounds();
        s.result = k;
        // K's index must follow the deletions below, which may remove objects with lower indices.
        s.resultIsIndex = true;
        deleteObject(g, s, s.M);
        for (const int i : s.insideList) markCovered(s, i);
        deleteCovered(g, s);
        trace("y2 " + std::to_string(s.result));
        return;
    }
    if (k != s.M) {
        K.xy.push_back(hole);
        removeInvalidIslands(K.xy);
        K.updateBounds();
    }
    Tgob& m = *g.getItem(s.M);
    if (s.mode == modeErase) {
        // The stroke's holes stay as polygons of K; what the stroke covers inside K goes.
        TpolyXyValues islands(m.xy.begin() + 1, m.xy.end());
        for (Txyvalues& ring : islands) {
            // In the stroke these rings were holes; as outer rings of their own they need a
            // positive area.
            if (sharedToolbox().area(ring) < 0) reverseRing(ring);
            appendPolygon(g, {std::move(ring)}, k);
        }
        deleteObject(g, s, s.M);
        for (const int i : s.insideList) markCovered(s, i);
        deleteCovered(g, s);
    } else {
        // Polygons within the new one are kept. Their outer rings, turned to negative area, become
        // its holes.
        for (const int i : s.insideList) {
            Txyvalues ring = g.getItem(i)->xy[0];
            if (sharedToolbox().area(ring) > 0) reverseRing(ring);
            m.xy.push_back(std::move(ring));
        }
        removeInvalidIslands(m.xy);
        m.updateBounds();
    }
    trace("y2 " + std::to_string(s.result));
}

void TRgnJoin::finish(TgobArray& g, Tstroke& s) {
    trace("w");
    if (s.mode == modeNew) {
        if (!TrimToExclusion(g, s.M)) s.result = -1;
        trace("hh " + std::to_string(s.result));
    } else {
        // For erasing and modifying the stroke was only a tool for cutting and joining, so its
        // object goes.
        deleteObject(g, s, s.M);
        trace("hhh " + std::to_string(s.result));
    }
    trace("hhhh " + std::to_string(trimIndex));
    // Without a local polygon, what the stroke covers is deleted. With one, the covered objects
    // are left alone, as the edit concerns that polygon only.
    if (trimIndex < 0)
        for (const int i : s.insideList) markCovered(s, i);
    deleteCovered(g, s);
    trace("hhhhh " + std::to_string(s.result));
}

// A new polygon reduced to the free space: its outline from the stroke region's pixels, snapped
// onto the neighbours it came from, and cut back from them where the pixels overlapped them.
void TRgnJoin::freeStroke(TgobArray& g, Tstroke& s) {
    trace("e");
    Tgob& m = *g.getItem(s.M);
    m.xy.clear();
    for (std::size_t r = 0; r < s.traced.size(); ++r) {
        Txyvalues w;
        for (const TPoint& p : s.traced[r]) {
            xyrec q;
            vw.worldXY(q.x, q.y, p.x, p.y);
            w.push_back(q);
        }
        if (r > 0) reverseRing(w);
        m.xy.push_back(std::move(w));
    }
    m.updateBounds();
    trace("f");
    // Snapping follows the tracing because pixel outlines do not meet the neighbours exactly.
    // Overlaps that remain are removed by cutFree.
    snapper.snap(g, s.M, s.idList, brush.mp, newIds);
    cutFree(g, s);
}

void TRgnJoin::cutFree(TgobArray& g, Tstroke& s) {
    // The area of one brush pixel in world units: at mp 0.5 pieces of 0.25 or less are dropped.
    const double sliver = brush.mp * brush.mp;
    // A separate list, since newIds grows while the loop runs.
    TiList made{s.M};
    made.insert(made.end(), newIds.begin(), newIds.end());
    for (const int piece : made) {
        for (const int k : s.idList) {
            Tgob& o = *g.getItem(piece);
            two.load(o.xy, g.getItem(k)->xy);
            if (!two.intersects()) continue;
            TpolyPolyXYvalues pieces;
            two.Aonly(pieces);
            std::erase_if(pieces, [sliver](TpolyXyView p) { return std::fabs(polygonArea(p)) <= sliver; });
            // Largest first, so the existing object keeps the main piece and the smaller ones
            // become new objects.
            std::sort(pieces.begin(), pieces.end(), [](TpolyXyView a, TpolyXyView b) {
                return std::fabs(polygonArea(a)) > std::fabs(polygonArea(b));
            });
            if (pieces.empty()) {
                // The object is only emptied here; deleting it now would shift the indices in made
                // that are still to come.
                o.xy.clear();
                break;
            }
            o.xy = std::move(pieces[0]);
            o.updateBounds();
            for (std::size_t i = 1; i < pieces.size(); ++i) newIds.push_back(appendPolygon(g, std::move(pieces[i]), piece));
        }
    }
    // Pieces left with nothing go, highest first.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (*it < g.getcount() && g.getItem(*it)->xy.empty()) deleteObject(g, s, *it);
}

// ---------------------------------------------------------------------------------------------
// Objects

int TRgnJoin::appendPolygon(TgobArray& g, TpolyXyValues rings, int source) {
    const int i = g.add(6, std::move(rings));
    Tgob& o = *g.getItem(i);
    // The new piece takes over the attributes of the polygon it was cut from; the bounds are
    // computed from its own rings.
    o.inherit(*g.getItem(source));
    o.updateBounds();
    return i;
}

void TRgnJoin::deleteObject(TgobArray& g, Tstroke& s, int i) {
    if (i < 0 || i >= g.getcount()) return;
    g.Delete(i);
    // After deleting object 3, an index of 5 becomes 4, 2 stays and 3 itself becomes -1. idList,
    // insideList and trimIndex are not adjusted, so they must not be used for objects above a
    // deleted one.
    const auto shift = [i](int& v) {
        if (v > i)
            --v;
        else if (v == i)
            v = -1;
    };
    // A result that is a count has nothing to do with positions and stays.
    if (s.resultIsIndex) shift(s.result);
    shift(s.M);
    shift(s.mergeIndex);
    for (int& v : newIds) shift(v);
    std::erase(newIds, -1);
    // The marks are kept by position, so the entry goes with its object.
    if (std::size_t(i) < s.covered.size()) s.covered.erase(s.covered.begin() + i);
}

void TRgnJoin::markCovered(Tstroke& s, int i) {
    if (i < 0) return;
    // The list grows on demand; an index beyond its end counts as not covered.
    if (std::size_t(i) >= s.covered.size()) s.covered.resize(std::size_t(i) + 1, false);
    s.covered[std::size_t(i)] = true;
}

void TRgnJoin::deleteCovered(TgobArray& g, Tstroke& s) {
    // Going down keeps the marks still to be visited in place, while deleteObject removes the
    // entry of each object it deletes.
    for (int i = static_cast<int>(s.covered.size()) - 1; i >= 0; --i)
        if (s.covered[std::size_t(i)]) deleteObject(g, s, i);
}
