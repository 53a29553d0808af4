// Movement over the map: the cursor kept in the view, the snaps of the drawing tools (right-angle
// guides, the start point, edges and vertices, other layers), the near vertices, the pencil, the
// drags, rotations and moves of the edit tool, the pan frame's new centre with its 400 ms timer,
// and the snap flash, whose patch comes back from the 300 ms snap timer.
//
// Rules:
// - every tolerance is screen pixels times the view's metres per pixel (metres()); a view of
//   0 metres per pixel snaps only exact hits, steps no pencil and has no cursor buffer;
// - a move never changes the tool; it leaves the snap flags that the next press reads;
// - a press that started a pan in the frame's border owns the moves until its release: they
//   reach no tool;
// - hits whose object, ring or vertex no longer exists are stepped over.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"

namespace {

// Used for snaps and hit tests alike; at 2 metres per pixel it reaches 6 metres.
constexpr int kSnapPixels = 3;
constexpr int kMovedPixels = 4;
constexpr int kNearPixels = 50;
constexpr int kProximityPixels = 100;
// The spacing in pixels of the points the pencil lays down.
constexpr int kPencilStep = 12;
// Half the side of the square about the start point in which a pencil line closes itself.
constexpr int kPencilClose = 4;
// How far a vertex may lie from the traced segment and still be taken into it.
constexpr int kInfillPixels = 5;
constexpr int kRepaintSquare = 100;  // the side of the square repainted about the cursor
constexpr int kProximitySquare = 200;  // the same when proximity found an edge
constexpr int kBufferMargin = 100;     // beyond the cursor buffer's radius
constexpr int kPanCursor = 1;  // the cursor table's "TOOL_PAN"
// One move steps the pencil at most this often; a longer segment takes longer steps.
constexpr int kMaxPencilSteps = 10000;

// Which options show and snap to the right-angle guides of a drawing tool.
struct TguideOptions {
    // The options are held as pointers to members, so the table is constant while their current
    // values are read from the object.
    int tool;
    bool TrgnUI::*show;
    bool TrgnUI::*snap;
};
// A tool without a row here never snaps to a guide.
constexpr TguideOptions kGuideOptions[] = {
    {TrgnUI::toolPolygon, &TrgnUI::withRtAngleGuidesPoly, &TrgnUI::snapToGuidesPoly},
    {TrgnUI::toolLine, &TrgnUI::withRtAngleGuidesLine, &TrgnUI::snapToGuidesLine},
    {TrgnUI::toolTape, &TrgnUI::withRtAngleGuidesTape, &TrgnUI::snapToGuidesTape},
};

// The right and bottom edges lie outside, so boxes that share an edge never both hold a pixel.
bool contains(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Repaint boxes are held well inside the integer range, whatever pixels far off the view give.
int held(long long v) {
    // 2 to the power 28 leaves room to widen a held box by some hundreds of pixels without
    // overflow.
    constexpr long long limit = 1 << 28;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

plat::Rect rectOf(long long left, long long top, long long right, long long bottom) {
    return {held(left), held(top), held(right), held(bottom)};
}

// The casts come before the arithmetic, so a coordinate near the end of the integer range cannot
// overflow. A half of 50 gives a square of 100.
plat::Rect squareAt(int x, int y, int half) {
    return rectOf(static_cast<long long>(x) - half, static_cast<long long>(y) - half, static_cast<long long>(x) + half,
                  static_cast<long long>(y) + half);
}

plat::Rect pixelAt(int x, int y) {
    return rectOf(x, y, static_cast<long long>(x) + 1, static_cast<long long>(y) + 1);
}

plat::Rect grown(const plat::Rect& r, int dx, int dy) {
    return rectOf(static_cast<long long>(r.left) - dx, static_cast<long long>(r.top) - dy,
                  static_cast<long long>(r.right) + dx, static_cast<long long>(r.bottom) + dy);
}

// Two world points lie within half pixels of each other on both screen axes. The pixels are
// taken unrounded and unclamped, so that points far off the view never meet at its limits.
bool withinPixels(const Tview& view, const xyrec& a, const xyrec& b, int half) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    view.screenXYd(a.x, a.y, ax, ay);
    view.screenXYd(b.x, b.y, bx, by);
    return std::fabs(ax - bx) <= half && std::fabs(ay - by) <= half;
}

bool buttonHeld(plat::ShiftState shift) { return (shift & (plat::ssLeft | plat::ssRight | plat::ssMiddle)) != 0; }

// The fraction t at which the ray (cx, cy) + t (dx, dy) leaves the box; infinite when it never
// moves.
double exitFraction(const plat::Rect& box, double cx, double cy, double dx, double dy) {
    // The nearest side ahead decides. From cx = 50 with dx = 25, a right side at 100 gives t = 2.
    // The start must lie inside the box for t to be an exit.
    double t = std::numeric_limits<double>::infinity();
    if (dx > 0) t = std::min(t, (box.right - cx) / dx);
    if (dx < 0) t = std::min(t, (box.left - cx) / dx);
    if (dy > 0) t = std::min(t, (box.bottom - cy) / dy);
    if (dy < 0) t = std::min(t, (box.top - cy) / dy);
    return t;
}

// Boxes that only touch count as meeting. This is a coarse test: an object may pass it with no
// vertex near the point.
bool meetsSquare(const Tgob& o, double x, double y, double half) {
    return o.x2 >= x - half && o.x1 <= x + half && o.y2 >= y - half && o.y1 <= y + half;
}

}  // namespace

// ---------------------------------------------------------------- the move

void TrgnUI::MouseMove(TObject*, plat::ShiftState shift, int X, int Y) {
    // A move clears the last move's flags, lets the pan frame take it if it is on, then goes to
    // the current tool and is painted by endMove. The cutter, snap and join tools repaint
    // everything themselves and return early.
    if (!fview) return;
    beginMove(X, Y);
    if (withPanFrame) trackPanFrame(X, Y);
    if (inPanFrame && dragging) {
        endMove();
        return;
    }
    switch (ftool) {
        case toolData:
        case toolSelect: selectionMove(shift); break;
        case toolPolygon:
        case toolLine:
        case toolTape: moveDrawing(shift); break;
        case toolPoint:
            snapToOtherLayers();
            addRepaint(squareAt(fview->cursorx, fview->cursory, kRepaintSquare / 2));
            break;
        case toolEdit: moveEdit(shift); break;
        case toolCutter:
            // The guide snap runs first, so an edge or the start point found by checkSnap has the
            // last word on the position.
            Guidesnap(shift);
            checkSnap(shift);
            doCutter();
            // These hits are separate from the array's own list, which doCutter may refill. They
            // stay empty until a cutter has been started.
            hits2.clear();
            if (g && !cutter.empty()) g->hitEdge(hits2, fview->worldx, fview->worldy, metres(kSnapPixels));
            repaintAll();
            return;
        case toolSnap:
        case toolJoin:
            Guidesnap(shift);
            doCutter();
            repaintAll();
            return;
        case toolBrush:
        case toolAdd:
        case toolErase:
        case toolModify: moveBrush(shift); break;
        default: addRepaint(cursorBoxAtCursor()); break;
    }
    endMove();
}

// Only the pixel is set from X and Y; the world position is read from the view, so it must already
// be up to date when the move arrives.
void TrgnUI::beginMove(int X, int Y) {
    mouseLeft = false;
    snappedToGuide = snappedToStart = snappedToOther = overStart = false;
    fseedIndex = -1;
    fview->cursorx = X;
    fview->cursory = Y;
    // Once set, moved is not tested again during the drag, so coming back to the press point does
    // not turn the drag into a click. At 0.5 metres per pixel the limit is 2 metres on either
    // axis.
    if (dragging && !brush.moved) {
        const double limit = metres(kMovedPixels);
        brush.moved = std::fabs(fview->worldx - brush.downx) > limit || std::fabs(fview->worldy - brush.downy) > limit;
    }
    nearBy.clear();
    otherNearBy.clear();
}

void TrgnUI::endMove() {
    if (withcursorBuffer) {
        // The buffer is a world distance, so its size on screen changes with the zoom.
        const int a = pixels(cursorBuffer);
        addRepaint(squareAt(fview->cursorx, fview->cursory, a + kBufferMargin));
    }
    if (onNeedPaint) onNeedPaint(this);
}

// The order matters. The hits are cleared because getNearBy skips objects in them, the guide snap
// settles the position about which it searches, and the near vertices must be there before a snap
// traces through them.
void TrgnUI::moveDrawing(plat::ShiftState shift) {
    if (g) g->hits().clear();
    Guidesnap(shift);
    getNearBy();
    if (asPencil && !buttonHeld(shift))
        doPencil(shift);
    else
        checkSnap(shift);
    doCutter();
    // This replaces the smaller box that doCutter has just left.
    repaintbox = fview->box;
}

// ---------------------------------------------------------------- guides

bool TrgnUI::guidesSnap() const {
    // A guide that is not shown does not snap, even with its snap option on.
    for (const TguideOptions& o : kGuideOptions)
        if (o.tool == ftool) return this->*o.show && this->*o.snap;
    return false;
}

// Two points are needed before there is a segment for the guides to follow, and Alt turns the snap
// off. The flags are written on every call, so an old snap does not linger.
void TrgnUI::Guidesnap(plat::ShiftState shift) {
    snappedToVertex = -1;
    const bool done = guidesSnap() && cutter.size() >= 2 && !(shift & plat::ssAlt) && snapToGuide();
    snapped = snappedToGuide = done;
}

// This writes the snapped position straight into the view, and leaves the view untouched when no
// guide is near.
bool TrgnUI::snapToGuide() {
    TlineMan& tools = sharedToolbox();
    const double tolerance = metres(kSnapPixels);
    double& x = fview->worldx;
    double& y = fview->worldy;
    // The guide itself comes first, then its two perpendiculars, and the first within tolerance
    // wins. A guide of (4, 0) gives (0, 4) and (0, -4).
    const xyrec directions[] = {{guideX, guideY}, {-guideY, guideX}, {guideY, -guideX}};
    bool found = false;
    for (const xyrec& d : directions) {
        double u = 0;
        // A guide of no length holds no point.
        if (!tools.PointOnLine(x, y, guideX0, guideY0, guideX0 + d.x, guideY0 + d.y, tolerance, u)) continue;
        // u is the fraction along the direction: from (0, 0) along (10, 0), u = 0.7 puts the
        // cursor at (7, 0).
        x = guideX0 + u * d.x;
        y = guideY0 + u * d.y;
        found = true;
        break;
    }
    if (!found) return false;
    if ((ftool == toolPolygon || ftool == toolCutter) && cutter.size() > 2) alignToVertex();
    // The pixel is worked out again from the snapped point, so that the drawn cursor and the world
    // position agree.
    fview->screenXY(x, y, fview->cursorx, fview->cursory);
    return true;
}

// This slides the cursor along its heading until an earlier vertex lies exactly square to it, so
// that the next right-angled side can meet that vertex.
void TrgnUI::alignToVertex() {
    TlineMan& tools = sharedToolbox();
    const double tolerance = metres(kSnapPixels);
    double& x = fview->worldx;
    double& y = fview->worldy;
    // The factor makes the line below reach a thousand times the last segment's length to either
    // side, enough to pass distant vertices.
    const double vx = (x - cutter.back().x) * 1000, vy = (y - cutter.back().y) * 1000;
    if (vx == 0 || vy == 0) return;
    // The line through the cursor across the way it heads.
    const double ax = x + vy, ay = y - vx, bx = x - vy, by = y + vx;
    // The last vertex is left out, as the heading starts from it. The first vertex in drawing
    // order that fits is taken, not the nearest.
    for (std::size_t i = 0; i + 1 < cutter.size(); ++i) {
        double u = 0;
        if (!tools.PointOnLine(cutter[i].x, cutter[i].y, ax, ay, bx, by, tolerance, u)) continue;
        // The shift runs from the foot on the line to the vertex. With the last point at (0, 0),
        // the cursor at (10, 10) and a vertex at (14, 8), the foot is (13, 7), so the cursor moves
        // by (1, 1) to (11, 11).
        x += cutter[i].x - (ax + u * (bx - ax));
        y += cutter[i].y - (ay + u * (by - ay));
        snappedToVertex = static_cast<int>(i);
        snappedToStart = i == 0;
        return;
    }
}

// ---------------------------------------------------------------- edge snap and tracing

void TrgnUI::checkSnap(plat::ShiftState shift) {
    if ((shift & plat::ssAlt) || !fview) return;
    ViewRec saved;
    // The snap may call an outside handler with the view, so the view is saved first and put back
    // if it comes out different.
    fview->saveView(saved);
    snapToEdges(shift);
    if (!fview->equalView(saved)) fview->restoreView(saved);
}

// The order is the cutter's own start point, then an edge or vertex of this array, then the other
// layers; the first that fits ends the search.
void TrgnUI::snapToEdges(plat::ShiftState shift) {
    const double tolerance = metres(kSnapPixels);
    double& x = fview->worldx;
    double& y = fview->worldy;
    // With fewer than three points a closed line would enclose nothing, so the start does not
    // attract the cursor yet.
    if (cutter.size() > 2 && std::fabs(x - cutter[0].x) <= tolerance && std::fabs(y - cutter[0].y) <= tolerance) {
        overStart = true;
        x = cutter[0].x;
        y = cutter[0].y;
        if (!cutterPts.empty()) {
            fview->cursorx = cutterPts[0].x;
            fview->cursory = cutterPts[0].y;
        }
        return;
    }
    if (g && g->hitEdge(x, y, tolerance)) {
        // Kept before x and y are overwritten, so that the nearest vertex is measured from where
        // the pointer really was.
        const xyrec cursor{x, y};
        const Thitrec& first = *g->hits().getitem(0);
        x = first.x;
        y = first.y;
        snapped = true;
        if (shift & plat::ssShift) traceTo(nearestVertexHit(cursor));
        return;
    }
    snapToOtherLayers();
    // Only a point reported with otherU of 0 is added to the cutter, and only while Shift is held.
    if (!snappedToOther || otherU != 0 || !(shift & plat::ssShift)) return;
    const xyrec at{x, y};
    // Repeated moves over the same point would otherwise add it again and again.
    if (!cutter.empty() && cutter.back() == at) return;
    appendWorld(at);
    sound(TeditSound::snap, 35);
}

// Only hits with bit 4 in their type count as vertices. Of two at equal distance the earlier one
// stays, and null means that there was none.
const Thitrec* TrgnUI::nearestVertexHit(const xyrec& cursor) const {
    const Thitrec* best = nullptr;
    double bestDistance = 0;
    for (const Thitrec* h : g->hits().a) {
        if (!(h->hittype & 4)) continue;
        const double d = trig->getdistance(cursor.x, cursor.y, h->x, h->y);
        if (!best || d < bestDistance) best = h, bestDistance = d;
    }
    return best;
}

// Called again while the pointer rests on one vertex, this adds nothing. The vertices between are
// added before the new one, so the cutter keeps the order along the edge.
void TrgnUI::traceTo(const Thitrec* vertex) {
    if (!vertex) return;
    const xyrec at{vertex->x, vertex->y};
    if (!cutter.empty() && cutter.back() == at) return;
    if (!cutter.empty()) infill(cutter.back(), at);
    appendWorld(at);
    showSnap(cutterPts.back().x, cutterPts.back().y);
    // A closed ring needs three corners besides its closing point.
    if (cutter.size() >= 4 && cutter.front() == cutter.back()) finishLine();
}

// The caller passes a reference into the cutter as the start, and appending may move the cutter's
// storage, so neither end may be read once the appending begins.
void TrgnUI::infill(const xyrec& from, const xyrec& to) {
    TlineMan& tools = sharedToolbox();
    const double corridor = metres(kInfillPixels);
    std::vector<std::pair<double, xyrec>> between;
    // The candidates are only those getNearBy gathered about the cursor, so a vertex further off
    // is not filled in.
    for (const xyzrec& p : nearBy) {
        double u = 0;
        if (tools.PointOnLine(p.x, p.y, from.x, from.y, to.x, to.y, corridor, u) && u > 0 && u < 1)
            between.push_back({u, {p.x, p.y}});
    }
    // nearBy is in the order of the objects, not along the line. From (0, 0) to (10, 0), vertices
    // at x = 7 and x = 3 have u of 0.7 and 0.3, so 3 is appended first.
    std::stable_sort(between.begin(), between.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [u, p] : between) appendWorld(p);
}

// The view's tag carries the answer: it is set to -1, a handler that finds a point leaves it at 0
// or more, and the old tag is put back afterwards.
void TrgnUI::snapToOtherLayers() {
    otherXYU.clear();
    if (!onGetSnap) return;
    const std::intptr_t tag = fview->tag;
    fview->tag = -1;
    onGetSnap(*fview);
    snappedToOther = fview->tag >= 0;
    if (snappedToOther) otherXYU.push_back({fview->worldx, fview->worldy, otherU});
    fview->tag = tag;
}

// Both lists grow together, so that an index means the same point in each.
void TrgnUI::appendWorld(const xyrec& p) {
    TPoint pixel;
    fview->screenXY(p.x, p.y, pixel.x, pixel.y);
    cutter.push_back(p);
    cutterPts.push_back(pixel);
}

// ---------------------------------------------------------------- near vertices

void TrgnUI::getNearBy() {
    // This value means that no edge was near; moveEdit compares with it before it repaints the
    // larger square.
    nearMin = noValue;
    if (!g || !fview) return;
    TlineMan& tools = sharedToolbox();
    const double x = fview->worldx, y = fview->worldy;
    const double reach = metres(kNearPixels);
    // Proximity looks 100 pixels out, twice the reach for vertices, so the box test must widen to
    // match or it would drop those objects.
    const double boxHalf = withProximity ? 2 * reach : reach;
    const double proximity = metres(kProximityPixels);
    const ThitList& hits = g->hits();
    constexpr int ahead = 128;  // objects whose box is fetched ahead of the test
    const int count = g->getcount();
    for (int i = 0; i < count; ++i) {
        if (i + ahead < count)
            if (const Tgob* next = g->getItem(i + ahead)) __builtin_prefetch(&next->x1);
        const Tgob* o = g->getItem(i);
        // The box first: it turns most objects away, from one cache line.
        if (!o || !meetsSquare(*o, x, y, boxHalf) || o->state == -1 || hits.inList(i)) continue;
        const bool polygon = o->obType() == 6;
        for (const Txyvalues& ring : o->xy) {
            if (withProximity && o->obType() != 20) {
                // d goes in as the greatest distance allowed and comes back as the one found, so
                // it starts afresh for each ring.
                double u = 0, xc = 0, yc = 0, d = proximity;
                if (tools.DistanceLessThan(x, y, ring, u, xc, yc, d) && d < nearMin) nearX = xc, nearY = yc, nearMin = d;
            }
            // A polygon's ring ends with its first vertex again; counting both would make the
            // vertex look shared.
            const std::size_t end = polygon && ring.size() > 1 ? ring.size() - 1 : ring.size();
            for (std::size_t k = 0; k < end; ++k)
                if (trig->getdistance(x, y, ring[k].x, ring[k].y) <= reach) addNear(ring[k]);
        }
    }
}

void TrgnUI::addNear(const xyrec& p) {
    // z counts the further times a vertex was met: one shared by three polygons ends with 2. Only
    // exactly equal coordinates are taken as the same vertex.
    for (xyzrec& n : nearBy)
        if (n.x == p.x && n.y == p.y) {
            n.z += 1;
            return;
        }
    nearBy.push_back({p.x, p.y, 0});
}

// ---------------------------------------------------------------- pencil

void TrgnUI::doPencil(plat::ShiftState shift) {
    if (cutter.empty()) return;
    double step = metres(kPencilStep);
    // Written as a negation, so that a step that is not a number is turned away too.
    if (!(step > 0)) return;
    double& x = fview->worldx;
    double& y = fview->worldy;
    // The loop moves the view's cursor along the path so that each step can snap, so the true
    // position is kept here and put back afterwards.
    const xyrec cursor{x, y};
    const TPoint pixel{fview->cursorx, fview->cursory};
    const xyrec from = cutter.back();
    const double d = trig->getdistance(from.x, from.y, cursor.x, cursor.y);
    bool finished = false;
    // A distance shorter than a step waits for a later move, and one that is not finite gives no
    // steps.
    if (std::isfinite(d) && d >= step) {
        // At 1 metre per pixel a jump of 240000 metres would take 20000 steps of 12; instead the
        // step becomes 24.
        if (d / step > kMaxPencilSteps) step = d / kMaxPencilSteps;
        // With d = 30 and a step of 12 this places points at 12 and 24; the last 6 are left to the
        // next move, which starts from the last point placed.
        for (int k = 1; k * step <= d && !finished; ++k) {
            const double u = k * step / d;
            x = from.x + u * (cursor.x - from.x);
            y = from.y + u * (cursor.y - from.y);
            fview->screenXY(x, y, fview->cursorx, fview->cursory);
            checkSnap(shift);
            if (cutter.empty()) {  // the snap traced the line round and finished it
                finished = true;
                break;
            }
            // A traced vertex or another layer's point the snap appended is this step's point.
            if (!(cutter.back() == xyrec{x, y})) {
                cutter.push_back({x, y});
                cutterPts.push_back({fview->cursorx, fview->cursory});
            }
            // Four points are three corners and the present one, which is moved exactly onto the
            // start to close the ring.
            if (cutter.size() >= 4 && withinPixels(*fview, cutter.back(), cutter[0], kPencilClose)) {
                cutter.back() = cutter[0];
                cutterPts.back() = cutterPts[0];
                finishLine();
                finished = true;
            }
        }
    }
    x = cursor.x;
    y = cursor.y;
    fview->cursorx = pixel.x;
    fview->cursory = pixel.y;
    // The steps may stop short of the start while the cursor itself has reached it. Here the
    // closing point is added rather than moved, so three points are enough.
    if (finished || cutter.size() < 3 || cutterPts.empty() || !withinPixels(*fview, cursor, cutter[0], kPencilClose))
        return;
    cutter.push_back(cutter[0]);
    cutterPts.push_back(cutterPts[0]);
    finishLine();
}

// The tool decides what the points become. Whatever it does, both lists are empty afterwards,
// which doPencil relies on to see that the line has ended.
void TrgnUI::finishLine() {
    asPencil = false;
    repairCursor();
    switch (ftool) {
        case toolPolygon:
            // A pencil or traced line may already be closed, and a second closing point would
            // repeat the first.
            if (!cutter.empty() && !(cutter.front() == cutter.back())) {
                cutter.push_back(cutter.front());
                if (!cutterPts.empty()) cutterPts.push_back(cutterPts.front());
            }
            newPolygon();
            break;
        case toolLine:
            // newPolygon makes its own backup, but newObject does not, so it is made here for a
            // line.
            backUp();
            repairCursor();
            newObject();
            break;
        case toolTape: finishTape(); break;
        default: break;
    }
    // newPolygon can return with the cutter still full, as after an erase, so it is cleared here
    // in any case.
    cutter.clear();
    cutterPts.clear();
}

// ---------------------------------------------------------------- the cutter's box

void TrgnUI::doCutter() {
    // With no cutter started this only refreshes the hits under the cursor.
    if (!g) return;
    const double x = fview->worldx, y = fview->worldy;
    if (cutter.empty()) {
        g->hit(x, y, metres(kSnapPixels));
        return;
    }
    plat::Rect box = pixelAt(fview->cursorx, fview->cursory);
    for (const TPoint& p : cutterPts) box = unite(box, pixelAt(p.x, p.y));
    box = grown(box, 2, 2);
    // This paint covers both the area left from the last move and the new line with a margin for
    // what is drawn beside it. The box is then cut down to the line, for the next paint to cover
    // its old place.
    repaintbox = unite(repaintbox, grown(box, 40, 20));
    if (ftool == toolJoin) g->hit(x, y, metres(kSnapPixels));
    if (onNeedPaint) onNeedPaint(this);
    repaintbox = box;
}

// ---------------------------------------------------------------- the edit tool

void TrgnUI::moveEdit(plat::ShiftState shift) {
    // The states are tried in order: a rotation, then a move of the selection, then whatever
    // selectionMove takes, and only then a drag of the hits or plain hovering.
    if (selection.rotating()) {
        trackRotation();
        return;
    }
    if (selection.moving()) {
        selection.copyx = fview->worldx;
        selection.copyy = fview->worldy;
        repaintbox = fview->box;
        return;
    }
    if (selectionMove(shift)) return;
    if (dragging) {
        if (!dragHits()) return;
    } else if (g) {
        // The hits are filled before getNearBy, which leaves out the objects they hold.
        g->hitEdge(g->hits(), fview->worldx, fview->worldy, metres(kSnapPixels), obTypeSet({2, 6, 20}));
        getNearBy();
    }
    addRepaint(cursorBoxAtCursor());
    if (withProximity && nearMin < noValue)
        addRepaint(squareAt(fview->cursorx, fview->cursory, kProximitySquare / 2));
}

void TrgnUI::trackRotation() {
    // A rotation below -pi marks one that has not begun; the first move replaces it.
    const bool first = selection.frotation < -std::numbers::pi;
    if (first) fview->worldXY(fview->worldx, fview->worldy, fview->cursorx, fview->cursory);
    selection.downx = fview->worldx;
    selection.downy = fview->worldy;
    // With x as the first argument the angle is measured from the y axis towards x: a pointer
    // straight along x from the centre gives pi/2.
    const double a = trig->inPi(std::atan2(fview->worldx - selection.copyx, fview->worldy - selection.copyy));
    if (first) selection.startA = a;
    // The difference of two angles can pass pi, as 3.0 - (-3.0) = 6.0 does, so it goes through
    // inPi again. On the first move it is 0, so nothing jumps.
    selection.setRotation(trig->inPi(a - selection.startA));
    if (onUpdateRotation && selection.getcount() > 0) onUpdateRotation(*selection.getItem(0));
    repaintbox = fview->box;
}

// False tells moveEdit that there is nothing more to repaint; true lets it add the cursor's box,
// even when no hit was dragged.
bool TrgnUI::dragHits() {
    hits2.clear();
    if (!g) return false;
    if (polyHit >= 0 && brush.moved) {
        repaintbox = fview->box;
        return false;
    }
    const double tolerance = metres(kSnapPixels);
    // What lies under the cursor goes into hits2, because the array's own hits name what is being
    // dragged and must last until the release.
    g->hitEdge(hits2, fview->worldx, fview->worldy, tolerance);
    getNearBy();
    ThitList& hits = g->hits();
    if (hits.count() == 0) return true;
    hitChoice = -1;
    // Every hit is moved, so a corner shared by two polygons stays shared.
    for (Thitrec* h : hits.a) dragHit(*h);
    return true;
}

void TrgnUI::dragHit(const Thitrec& h) {
    if (h.index < 0 || h.index >= g->getcount() || !g->getItem(h.index)) return;
    Tgob& o = *g->getItem(h.index);
    const double x = fview->worldx, y = fview->worldy;
    double dx = 0, dy = 0;
    // With Shift held and object dragging on, the whole object moves; otherwise only the vertex
    // that was hit does.
    if (shiftDown && withDragObjects) {
        dx = x - downWorldx;
        dy = y - downWorldy;
        for (Txyvalues& ring : o.xy)
            for (xyrec& p : ring) p.x += dx, p.y += dy;
        o.x1 += dx, o.x2 += dx, o.y1 += dy, o.y2 += dy;
        // The start of the next shift is moved on at once, so a second hit in the same move shifts
        // by 0 and an object hit twice does not move twice.
        downWorldx = x;
        downWorldy = y;
        dragIndex = h.index;
    } else {
        if (h.loop < 0 || h.loop >= std::ssize(o.xy)) return;
        Txyvalues& ring = o.xy[static_cast<std::size_t>(h.loop)];
        const int n = static_cast<int>(ring.size());
        if (h.vertex < 0 || h.vertex >= n) return;
        xyrec& p = ring[static_cast<std::size_t>(h.vertex)];
        // Taken before the vertex is overwritten, as the seed below needs the same shift.
        dx = x - p.x;
        dy = y - p.y;
        p = {x, y};
        // A polygon's first and closing vertices stay one point.
        if (o.obType() == 6 && n > 1 && h.vertex == 0) ring.back() = p;
        if (o.obType() == 6 && n > 1 && h.vertex == n - 1) ring.front() = p;
    }
    if (o.obType() == 20) repaintbox = fview->box;
    if (o.obType() == 1) {
        o.moveSeed(dx, dy);
        addRepaint(squareAt(fview->cursorx, fview->cursory, kRepaintSquare / 2));
    }
}

// ---------------------------------------------------------------- the pan frame

void TrgnUI::trackPanFrame(int X, int Y) {
    // Inside the frame a waiting pan is dropped, and the view is repainted only if there was one.
    // In the border a new centre is worked out, and outside the view nothing changes.
    if (contains(panBox, X, Y)) {
        fview->cursor = 0;
        if (panX != 0) {
            panX = panY = 0;
            repaintbox = fview->box;
        }
    } else if (contains(fview->box, X, Y)) {
        fview->cursor = kPanCursor;
        doPan();
        panTimer.start();
    }
}

// The deeper the cursor is in the border, the further the new centre moves. With a frame of 100 to
// 900 in a view of 0 to 1000 and the cursor at 950, u1 = 0.889, u2 = 0.556 and across = 0.222, so
// k = 0.5 and the new centre is the point under the cursor. At the outer edge it moves twice the
// cursor's offset.
void TrgnUI::doPan() {
    panX = panY = 0;
    if (isEmpty(panBox)) return;  // no frame painted yet
    const double cx = (panBox.left + panBox.right) / 2.0, cy = (panBox.top + panBox.bottom) / 2.0;
    const double dx = fview->cursorx - cx, dy = fview->cursory - cy;
    if (dx == 0 && dy == 0) return;
    const double u1 = exitFraction(panBox, cx, cy, dx, dy);
    const double u2 = exitFraction(fview->box, cx, cy, 2 * dx, 2 * dy);
    // 2·u2 = u1: the border has no width along this ray, so there is nowhere to pan to.
    const double across = 2 * u2 - u1;
    if (!(across > 0) || !std::isfinite(across)) return;
    // Clamped, so that rounding at either edge of the border cannot pan backwards or beyond the
    // full distance.
    const double k = std::clamp((1 - u1) / across, 0.0, 1.0);
    panX = fview->centrex + 2 * k * (fview->worldx - fview->centrex);
    panY = fview->centrey + 2 * k * (fview->worldy - fview->centrey);
}

void TrgnUI::doPanTimer() {
    // Stopped first, so that one start gives one repaint.
    panTimer.stop();
    repaintAll();
}

// ---------------------------------------------------------------- leaving, the snap flash

void TrgnUI::MouseLeave(TObject*) {
    // Leaving also ends a drag, since its release may come outside the map.
    mouseLeft = true;
    dragging = false;
    if (!fview) return;
    if (withPanFrame) {
        panX = panY = 0;
        repaintbox = fview->box;
        fview->cursor = 0;
    }
    if (withcursorBuffer) {
        addRepaint(squareAt(fview->cursorx, fview->cursory, pixels(cursorBuffer)));
        // The buffer is switched off for this one paint, which so removes it from the screen; the
        // option returns when the scope ends.
        const TscopedValue<bool> noBuffer(withcursorBuffer, false);
        if (onNeedPaint) onNeedPaint(this);
    } else if (withPanFrame && onNeedPaint) {
        onNeedPaint(this);
    }
}

void TrgnUI::showSnap(int x, int y) {
    if (painter) {
        // A flash still showing gives its patch back before the next one saves its own.
        if (snapTimer.active()) painter->restoreSnap(*this);
        painter->flashSnap(*this, x, y);
    }
    // Stopping before starting again gives the newest flash its full time. The sound and the timer
    // do not depend on a painter.
    snapTimer.stop();
    sound(TeditSound::snap, 15);
    snapTimer.start();
}

// ---------------------------------------------------------------- repaint helpers

int TrgnUI::pixels(double world) const {
    // Without a view, or at 0 metres per pixel, every distance is 0 pixels. A distance of 10 at
    // 2.5 metres per pixel is 4.
    const double mp = fview ? fview->mp() : 0;
    const double p = mp > 0 ? std::round(world / mp) : 0;
    if (!std::isfinite(p)) return 0;
    constexpr double limit = 1 << 24;
    // Clamped before the cast, because converting a double beyond the integer range is undefined.
    // The limit also leaves callers room to add a margin.
    return static_cast<int>(std::clamp(p, -limit, limit));
}

plat::Rect TrgnUI::cursorBoxAtCursor() const {
    // cursorbox is held relative to the cursor, so it is shifted to the cursor's pixel here.
    const long long x = fview->cursorx, y = fview->cursory;
    return rectOf(x + cursorbox.left, y + cursorbox.top, x + cursorbox.right, y + cursorbox.bottom);
}

plat::Rect TrgnUI::pixelBox(const xyrec& p) const {
    int x = 0, y = 0;
    fview->screenXY(p.x, p.y, x, y);
    return pixelAt(x, y);
}

// The box only grows here, so what several steps of one move ask for is all painted together.
void TrgnUI::addRepaint(const plat::Rect& box) { repaintbox = unite(repaintbox, box); }
