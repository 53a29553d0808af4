// The brush tools' strokes (tools 18 and 61 to 63): the stroke painted into a 1-bit mask the
// size of the view and handed to the stroke engine on release, or, pressed on edges and vertices
// in erase and modify mode, vertices moved with a fall-off or deleted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <set>

#include "editing/e_brushShape.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "style/i_style_scanfill.h"

namespace {

constexpr int kHitPixels = 3, kMovedPixels = 4, kPointBrush = 4;
// Map units, not pixels: two vertices count as the same point when x and y each differ by no more
// than this.
constexpr double kSamePoint = 0.01;

bool sharesVertex(const Txyvalues& ring, const xyrec& p) {
    return std::any_of(ring.begin(), ring.end(), [&p](const xyrec& q) {
        return std::fabs(q.x - p.x) <= kSamePoint && std::fabs(q.y - p.y) <= kSamePoint;
    });
}

// The part [lo, hi] of a walk's span at which p0 + d * t lies within [a, b].
void narrowTo(double& lo, double& hi, double p0, double d, double a, double b) {
    // With no movement on this axis the coordinate stays at p0, so the span is either kept whole
    // or emptied by setting lo above hi.
    if (d == 0) {
        if (p0 < a || p0 > b) lo = 1, hi = 0;
        return;
    }
    // A negative d swaps which limit is met first, hence the min and max below. With p0 = -50, d =
    // 100, a = -10 and b = 110, t1 is 0.4 and t2 is 1.6, so a span of 0..1 narrows to 0.4..1.
    const double t1 = (a - p0) / d, t2 = (b - p0) / d;
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
}

}  // namespace

bool TrgnUI::isBrushTool(int tool) {
    return tool == toolBrush || tool == toolAdd || tool == toolErase || tool == toolModify;
}

// Without a view metres(1) is 0, so a size in pixels gives radius 0 and vertexWeight then answers
// 0.
double TrgnUI::brushRadius() const { return sizeAsMetres ? size : size * metres(1); }

// At R = 20 and r = 5 the circle gives about 0.85 and the other shapes 0.75; at r = 10 both give
// 0.5. The circle flattens out at the centre and at the rim, the others fall off in a straight
// line.
double TrgnUI::vertexWeight(double r) const {
    const double R = brushRadius();
    if (!(R > 0) || r >= R) return 0;
    if (shape == 0) return (std::cos(std::numbers::pi * r / R) + 1) / 2;
    return 1 - r / R;
}

// ------ the brush's pixels ------

void TrgnUI::makeBrushRuns() {
    brushRuns.clear();
    const double mp = metres(1);
    // A size of 50 in map units at 2 metres per pixel becomes 25 pixels. When the view gives no
    // scale, the size is taken as pixels as it stands.
    const double pixels = sizeAsMetres && mp > 0 ? std::round(size / mp) : size;
    // Clamped while still a double, so a huge size cannot overflow the conversion to int.
    const int half = static_cast<int>(std::clamp(pixels, 0.0, 10000.0));
    brush.pointCursor = half <= kPointBrush;
    if (brush.pointCursor) {
        brushRuns.push_back({0, 0, 0});
        return;
    }
    const TbrushOutline outline = brushOutline(shape, half, withCursorShapes, cursorAngle);
    const plat::Rect clip{outline.box.left - 1, outline.box.top - 1, outline.box.right + 2, outline.box.bottom + 2};
    TscanFill fill;
    fill.spans(clip, outline.pts, {}, [this](int y, int first, int last) { brushRuns.push_back({first, last, y}); });
    // An outline too thin to yield a span still paints the centre pixel, so a stroke is not lost.
    if (brushRuns.empty()) brushRuns.push_back({0, 0, 0});
}

// The runs are offsets from the centre, so they are moved to (cx, cy) and cut to the mask here. In
// a mask 100 wide, a run of -5..5 at cx = 98 paints 93..99.
void TrgnUI::paintDab(TmonoMask& mask, int cx, int cy) const {
    const int w = mask.width, h = mask.height;
    const TbitSpans bits{mask.rows()};
    for (const TbrushRun& r : brushRuns) {
        const int y = cy + r.y;
        if (y < 0 || y >= h) continue;
        const int first = std::max(cx + r.xStart, 0), last = std::min(cx + r.xEnd, w - 1);
        if (first > last) continue;
        bits.span(y, first, last);
    }
}

// Only the steps whose dab can reach the mask are walked: a segment from far outside the view
// costs its part over the view, not its length.
void TrgnUI::paintSegment(TmonoMask& mask, int x0, int y0, int x1, int y1) const {
    // Converted to double before subtracting, so that far apart int coordinates cannot overflow.
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    // The longer axis sets the step count, so neither axis moves more than about a pixel per step
    // and the stroke has no gaps. A segment of no length has 0 steps and still gets its one dab,
    // at t = 0.
    const auto steps = static_cast<std::int64_t>(std::round(std::max(std::fabs(dx), std::fabs(dy))));
    // The farthest any brush pixel lies from the centre on either axis; a centre further than this
    // outside the mask cannot touch it.
    int reach = 0;
    for (const TbrushRun& r : brushRuns) reach = std::max({reach, std::abs(r.xStart), std::abs(r.xEnd), std::abs(r.y)});
    double lo = 0, hi = 1;
    narrowTo(lo, hi, x0, dx, -reach - 1.0, mask.width + double(reach));
    narrowTo(lo, hi, y0, dy, -reach - 1.0, mask.height + double(reach));
    if (lo > hi) return;
    // One step is added at both ends so that rounding in lo and hi cannot drop a dab that just
    // reaches the mask.
    const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(lo * double(steps))) - 1);
    const std::int64_t last = std::min(steps, static_cast<std::int64_t>(std::ceil(hi * double(steps))) + 1);
    int lastx = 0, lasty = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const double t = steps ? double(i) / double(steps) : 0;
        const int x = static_cast<int>(std::round(x0 + dx * t)), y = static_cast<int>(std::round(y0 + dy * t));
        if (i > first && x == lastx && y == lasty) continue;
        paintDab(mask, x, y);
        lastx = x, lasty = y;
    }
}

// ------ press ------

void TrgnUI::pressBrush(plat::ShiftState shift, int X, int Y) {
    dragVertex.clear();
    // The hits are those that moveBrush left while no button was down. Pressing on them in erase
    // or modify mode sets dragType 1, which keeps later moves from painting the mask.
    const bool hovered = g && (addMode == 3 || addMode == 4) && g->hits().count() > 0;
    dragType = hovered ? 1 : 0;
    if (hovered) {
        // The undo copy must come before gatherVertices, which may already insert vertices into
        // the rings.
        backUp();
        if (addMode == 4) gatherVertices();
    }
    // Read after gatherVertices, which may have put the world cursor onto a vertex; drag offsets
    // are then measured from that vertex and not from the pointer.
    brush.downx = fview->worldx;
    brush.downy = fview->worldy;
    cursorused = false;
    // Forgets an earlier snap, which releaseDrag would otherwise apply to the hit vertices.
    snapX = noValue;
    makeBrushRuns();
    mono.reset(std::max(fview->width(), 1), std::max(fview->height(), 1));
    repaintbox = {};
    // The segment start is set to the press point before the move below, so the first stroke
    // segment has no length and gives a single dab.
    fview->downx = startx = X;
    fview->downy = starty = Y;
    MouseMove(this, shift, X, Y);
}

void TrgnUI::gatherVertices() {
    // Works in two passes: first each usable hit is turned into a vertex and its ring noted, then
    // the vertices of those rings near the centre are recorded with their weights.
    ThitList& hits = g->hits();
    std::vector<std::pair<int, int>> rings;
    for (int i = 0; i < hits.getcount(); ++i) {
        Thitrec& h = *hits.getitem(i);
        if (h.index < 0 || h.index >= g->getcount()) continue;
        Tgob& o = *g->getItem(h.index);
        if (o.obType() == 1 || h.loop < 0 || h.loop >= static_cast<int>(o.xy.size())) continue;
        Txyvalues& ring = o.xy[std::size_t(h.loop)];
        // An edge hit names the vertex before the edge. The cursor point goes in after it, and the
        // hit is changed to name the new vertex: an edge hit at 3 becomes a vertex hit at 4.
        if ((h.hittype & 4) == 0) {
            if (h.vertex < 0 || h.vertex + 1 >= static_cast<int>(ring.size())) continue;
            ring.insert(ring.begin() + h.vertex + 1, xyrec{fview->worldx, fview->worldy});
            h.vertex += 1;
            h.hittype += 4;
        }
        if (h.vertex < 0 || h.vertex >= static_cast<int>(ring.size())) continue;
        // Moving the cursor onto the vertex makes a later edge hit insert exactly the same point,
        // so neighbouring rings stay joined. The last usable hit gives the centre of the fall-off.
        fview->worldx = ring[std::size_t(h.vertex)].x;
        fview->worldy = ring[std::size_t(h.vertex)].y;
        if (std::find(rings.begin(), rings.end(), std::pair{h.index, h.loop}) == rings.end())
            rings.emplace_back(h.index, h.loop);
    }
    const double R = brushRadius(), cx = fview->worldx, cy = fview->worldy;
    for (const auto& [object, loop] : rings) {
        const Txyvalues& ring = g->getItem(object)->xy[std::size_t(loop)];
        for (std::size_t v = 0; v < ring.size(); ++v) {
            const xyrec p = ring[v];
            // A square test, so corners beyond the radius pass: with R = 20 an offset of (15, 15)
            // is 21.2 away. Such a vertex is recorded with weight 0 and does not move.
            if (std::fabs(p.x - cx) > R || std::fabs(p.y - cy) > R) continue;
            // One ring: every vertex near; several: the vertices another of them shares.
            bool taken = rings.size() == 1;
            for (const auto& [o2, l2] : rings)
                if (!taken && (o2 != object || l2 != loop)) taken = sharesVertex(g->getItem(o2)->xy[std::size_t(l2)], p);
            if (!taken) continue;
            vertexRec rec;
            // The position before the drag; dragVertices computes from it on every move.
            rec.x = p.x, rec.y = p.y;
            rec.weight = vertexWeight(std::hypot(p.x - cx, p.y - cy));
            rec.object = object, rec.ring = loop, rec.vertex = static_cast<std::int32_t>(v);
            fview->screenXY(p.x, p.y, rec.xi, rec.yi);
            dragVertex.push_back(rec);
        }
    }
}

// ------ move ------

void TrgnUI::moveBrush(plat::ShiftState shift) {
    addRepaint(clipped(cursorBoxAtCursor(), fview->box));
    if (!dragging) {
        getNearBy();
        if (g && (addMode == 3 || addMode == 4)) {
            // Refreshes the hover hits that the next press will act on.
            g->hits().clear();
            g->hitEdge(fview->worldx, fview->worldy, metres(kHitPixels), false);
        }
        return;
    }
    hits2.clear();
    const int cx = fview->cursorx, cy = fview->cursory;
    // While Shift is held the band runs from the point where it was first seen. It is drawn on a
    // fresh copy of mono each time, so earlier previews leave no trace and mono itself is
    // unchanged.
    if ((shift & plat::ssShift) != 0) {
        if (clickx < 0) {
            clickx = cx;
            clicky = cy;
        }
        mono2 = mono;
        paintSegment(mono2, clickx, clicky, cx, cy);
        return;
    }
    // First move after Shift is released: the band's anchor becomes the segment start, so the
    // painting below commits the whole band to mono.
    if (clickx >= 0) {
        fview->downx = clickx;
        fview->downy = clicky;
        clickx = clicky = -1;
    }
    if (dragType == 0) {
        paintSegment(mono, fview->downx, fview->downy, cx, cy);
        mono2 = mono;
    } else {
        dragVertices();
    }
    fview->downx = cx;
    fview->downy = cy;
}

void TrgnUI::dragVertices() {
    // The whole offset since the press, not since the last move, so errors do not add up. A vertex
    // of weight 0.5 under an offset of (10, 4) sits (5, 2) from its start.
    const double dx = fview->worldx - brush.downx, dy = fview->worldy - brush.downy;
    for (vertexRec& v : dragVertex) {
        if (v.object >= g->getcount()) continue;
        Txyvalues& ring = g->getItem(v.object)->xy[std::size_t(v.ring)];
        if (v.vertex >= static_cast<int>(ring.size())) continue;
        xyrec& p = ring[std::size_t(v.vertex)];
        p = {v.x + v.weight * dx, v.y + v.weight * dy};
        fview->screenXY(p.x, p.y, v.xi, v.yi);
    }
    // Goes into hits2 because releaseDrag still needs the hits of the press in g's own list.
    g->hitEdge(hits2, fview->worldx, fview->worldy, metres(kHitPixels));
}

// ------ release ------

void TrgnUI::releaseBrush() {
    if (!g) return;
    if (addMode == 4 && dragType == 1) {
        releaseDrag();
        return;
    }
    brush.upx = fview->worldx;
    brush.upy = fview->worldy;
    // A click with the point brush repeats the move at the press pixel; the screen cursor is saved
    // around it and put back.
    if (brush.pointCursor && !brush.moved) {
        const int x = fview->cursorx, y = fview->cursory;
        MouseMove(this, 0, startx, starty);
        fview->cursorx = x, fview->cursory = y;
    }
    repairCursor();
    // Adding hands over the mask even for a plain click, while erase and modify need a real
    // stroke; their clicks are handled in the branches below.
    if (addMode == 1 || ((addMode == 3 || addMode == 4) && brush.moved)) {
        backUp();
        newIndex = j ? j->add(*g, *fview, mono, addMode) : -1;
        if (addMode == 1 && newIndex >= 0) nameNewPolygons();
    } else if (addMode == 3) {
        eraseClick();
    } else if (addMode == 4) {
        newIndex = j ? j->applyNewStyle(*g) : -1;
    }
    g->hits().clear();
    dragType = 0;
    redrawLiveLayer();
}

void TrgnUI::releaseDrag() {
    // Puts the hit vertices exactly on the snap point, replacing the weighted position from the
    // drag.
    if (snapX != noValue) {
        for (int i = 0; i < g->hits().getcount(); ++i) {
            const Thitrec& h = *g->hits().getitem(i);
            if (h.index < 0 || h.index >= g->getcount()) continue;
            Tgob& o = *g->getItem(h.index);
            if (h.loop < 0 || h.loop >= static_cast<int>(o.xy.size())) continue;
            Txyvalues& ring = o.xy[std::size_t(h.loop)];
            if (h.vertex >= 0 && h.vertex < static_cast<int>(ring.size())) ring[std::size_t(h.vertex)] = {snapX, snapY};
        }
        sound(TeditSound::snap, 50);
    }
    dragType = 0;
    // A set, so an object with many dragged vertices has its bounds updated once. The drag itself
    // leaves bounds alone.
    std::set<int> owners;
    for (const vertexRec& v : dragVertex) owners.insert(v.object);
    for (const int i : owners)
        if (i < g->getcount()) g->getItem(i)->updateBounds();
    dragVertex.clear();
    newIndex = -1;
    g->hits().clear();
    redrawLiveLayer();
}

void TrgnUI::nameNewPolygons() {
    // Needs a valid newIndex and an engine; releaseBrush calls it only when the engine returned an
    // index of 0 or more.
    Tgob& o = *g->getItem(newIndex);
    ++brush.serial;
    o.dataid = brush.serial;
    g->highestDataId = brush.serial;
    // A caption of "#" is replaced by the id: with serial 41 before the call, the object gets id
    // 42 and caption "42".
    if (o.caption() == "#") o.setCaption(std::to_string(o.dataid));
    for (const int i : j->madeIds())
        if (i >= 0 && i < g->getcount()) g->getItem(i)->setCaption(o.caption());
    if (onNewObject) onNewObject(&o);
}

void TrgnUI::eraseClick() {
    ThitList& hits = g->hits();
    if (hits.getcount() == 0) {
        const double x = fview->worldx, y = fview->worldy;
        int n = -1, loop = -1;
        if (g->hit(x, y, 0) && g->hits().getcount() > 0) {
            // The index is copied out before the list holding the hit is cleared.
            const int i = g->hits().getitem(0)->index;
            g->hits().clear();
            backUp();
            deleteObject(i);
            sound(TeditSound::del, 100);
        } else if (inHole(n, loop)) {
            backUp();
            Tgob& o = *g->getItem(n);
            o.xy.erase(o.xy.begin() + loop);
            o.updateBounds();
            o.forgetSeed();
        }
        return;
    }
    backUp();
    std::set<int> points;
    // Walks backwards, so an entry removed at i does not shift those still to be visited.
    for (std::size_t i = hits.a.size(); i-- > 0;) {
        const Thitrec& h = *hits.a[i];
        if (h.index < 0 || h.index >= g->getcount()) continue;
        const int type = g->getItem(h.index)->obType();
        if (type == 1) {
            // Points are only collected here, since deleting one now would renumber objects that
            // the remaining hits name. They go afterwards from the highest index down: 7 before 3,
            // so 3 stays valid.
            points.insert(h.index);
        } else if (type == 6 && (h.hittype & 4) != 0) {
            sound(TeditSound::minibeep, 100);
            deleteHitVertex(hits, i);
        }
    }
    hits.clear();
    for (auto it = points.rbegin(); it != points.rend(); ++it) deleteObject(*it);
    if (!points.empty()) sound(TeditSound::del, 100);
}

// Repeats the move at the same pixel without Shift, which sends moveBrush down the path that
// commits the band.
bool TrgnUI::brushShiftUp() {
    if (!dragging || !isBrushTool(ftool) || !fview) return false;
    MouseMove(this, 0, fview->cursorx, fview->cursory);
    sound(TeditSound::minibeep, 30);
    return true;
}
