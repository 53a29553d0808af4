// The custom symbol editor's gestures over the drawing area.
#include "style_ui/p_symbolEditState.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"

namespace {

// Tolerances in screen pixels; tests made in grid units multiply them by mpp(). At a side of 400 a
// pixel is 0.5 units, so the smallest drag is 4 * 0.5 = 2 units.
constexpr int kBoxSnap = 4, kVertexSnap = 5, kAnchorSnap = 5, kMinDrag = 4;
// The four side codes are bits that boxHitAt ORs together, so top and right give 2 + 4 = 6, which
// is kTurn. The codes from kMove up are set whole and not combined.
constexpr int kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kTurn = 6, kMove = 16, kVertex = 32, kEdge = 64,
              kAnchor = 128;

// The boxhit here is compared for equality with the whole code, not tested bit by bit, so a corner
// needs a row of its own.
struct TpointerRow {
    int boxhit;
    const char* pointer;
};

// The pointer for each thing the cursor can be over.
const std::vector<TpointerRow>& pointerRows() {
    static const std::vector<TpointerRow> rows = {
        {kLeft, "size horizontal"},   {kRight, "size horizontal"},  {kTop, "size vertical"},
        {kBottom, "size vertical"},   {kLeft | kTop, "size nwse"},  {kRight | kBottom, "size nwse"},
        {kLeft | kBottom, "size nesw"}, {kTurn, "TOOL_ROTATE"},     {kMove, "hand"},
        {kVertex, "hand"},            {kEdge, "TOOL_EDIT_HIT"},     {kAnchor, "hand"},
    };
    return rows;
}

// Shapes are placed by a centre, cx and cy; lines and polygons keep their position in the vertices
// of the xy rings. Moving and turning therefore take separate branches for the two groups.
bool isShape(const Telement& e) { return e.obType != Telement::kLine && e.obType != Telement::kPolygon; }

}  // namespace

// The "Edit" row must stay first, because toolOf falls back to the front row for an id it doesn't
// find.
const std::vector<TsymbolTool>& symbolTools() {
    static const std::vector<TsymbolTool> tools = {
        {12, "Edit", "TOOL_EDIT", -1, false},
        {7, "Line", "TOOL_LINE2", Telement::kLine, true},
        {6, "Polygon", "TOOL_POLYGON2", Telement::kPolygon, true},
        {5, "Rectangle", "TOOL_RECT", Telement::kRectangle, false},
        {9, "Circle", "TOOL_CIRCLE", Telement::kCircle, false},
        {10, "Ellipse", "TOOL_ELLIPSE", Telement::kEllipse, false},
        {8, "Symbol", "TOOL_POINT", Telement::kSymbol, false},
        {11, "Text", "TOOL_TEXT", Telement::kText, false},
        {33, "Image", "TOOL_IMAGE", Telement::kImage, false},
    };
    return tools;
}

namespace {

const TsymbolTool& toolOf(int id) {
    for (const TsymbolTool& t : symbolTools())
        if (t.id == id) return t;
    return symbolTools().front();
}

}  // namespace

TsymbolEditState::TsymbolEditState() { sharedToolbox(); }

// Call setSsr first: without a style set sy stays empty. The box records and fele point into sy,
// so load has to follow the assignment at once to replace them.
void TsymbolEditState::setSr(Tstylerec* value) {
    fsr = value;
    sy.clear();
    if (fsr && fssr) {
        Tsymbol* shared = nullptr;
        styleman->getSymbol(*fssr, *fsr, shared);
        if (shared) sy.assign(*shared);
    }
    // Vertices of a half-drawn line or polygon belong to the previous symbol and are dropped.
    xy.clear();
    load();
    // load clears fele without firing onShowElement, so this call is also what tells the element
    // page that nothing is shown when the symbol is empty.
    setele(sy.getcount() > 0 ? &sy.element(0) : nullptr);
}

// Keeps box parallel to sy: record i describes element i. moveEle, deleteEle and duplicateEle
// index both lists with the same number and rely on this.
void TsymbolEditState::load() {
    box.clear();
    for (int i = 0; i < sy.getcount(); ++i) {
        box.push_back({&sy.element(i)});
        refreshBounds(i);
    }
    // The selection is cleared before redraw so that its callback can't meet a pointer to an
    // element of the former symbol.
    fele = nullptr;
    hit = over = -1;
    boxhit = 0;
    redraw();
}

// At least 1, because mpp() divides by the side.
void TsymbolEditState::setSide(int pixels) { fside = std::max(pixels, 1); }

void TsymbolEditState::setTool(int id) { ftool = toolOf(id).id; }

int TsymbolEditState::indexOfBox(const Telement* el) const {
    for (std::size_t i = 0; i < box.size(); ++i)
        if (box[i].el == el) return int(i);
    return -1;
}

// An index outside the list is ignored, so the -1 that indexOfBox returns for an unknown element
// can be passed straight in.
void TsymbolEditState::refreshBounds(int index) {
    if (index < 0 || index >= int(box.size())) return;
    TstyleBoxRec& b = box[std::size_t(index)];
    b.el->getboundingbox(b.minx, b.miny, b.maxx, b.maxy);
}

void TsymbolEditState::setele(Telement* el) {
    fele = el;
    if (onShowElement) onShowElement(el);
}

// Compares the line count first and then line by line, stopping at the first difference. onStored
// fires after endUpdate, so its listener finds the complete definition, and it doesn't fire when
// nothing was written.
bool TsymbolEditState::storeDefinition() {
    if (!fsr) return false;
    const std::vector<std::string> def = sy.getdef();
    bool same = fsr->a.count() == int(def.size());
    for (int i = 0; same && i < fsr->a.count(); ++i) same = fsr->a[i] == def[std::size_t(i)];
    if (same) return false;
    fsr->a.beginUpdate();
    fsr->a.clear();
    for (const std::string& line : def) fsr->a.add(line);
    fsr->a.endUpdate();
    if (onStored) onStored();
    return true;
}

void TsymbolEditState::redraw() {
    storeDefinition();
    if (onRedraw) onRedraw();
}

void TsymbolEditState::repaint() {
    if (onRepaint) onRepaint();
}

// Codes with no row, such as 0 or the initial -1, fall through to the current tool's cursor.
std::string TsymbolEditState::pointerName() const {
    for (const TpointerRow& row : pointerRows())
        if (row.boxhit == boxhit) return row.pointer;
    return toolOf(ftool).cursor;
}

// --- hit tests ---

bool TsymbolEditState::isVertexElement(const Telement* el) const { return el && !isShape(*el); }

// Looks for the cursor on the rings of the selected line or polygon, in order, and takes the first
// that matches. It leaves the ring in hitLoop, the vertex in hitv and the nearest point in edgex
// and edgey, which dragSelected, moveVertex and removeVertex use later.
bool TsymbolEditState::vertexHit() {
    if (!isVertexElement(fele)) return false;
    TlineMan& lm = sharedToolbox();
    const TscopedValue<bool> corners(lm.snaptocorners, true);
    for (std::size_t r = 0; r < fele->xy.size(); ++r) {
        int vertex = -1;
        double u = 0;
        if (!lm.PointOnLine(curx, cury, kVertexSnap * mpp(), fele->xy[r], vertex, u, false)) continue;
        hitLoop = int(r), hitv = vertex;
        edgex = lm.fxc, edgey = lm.fyc;
        // A position of exactly 0 along the segment means the cursor is on vertex hitv itself;
        // otherwise it is on the edge that follows it.
        const int found = u == 0 ? kVertex : kEdge;
        const bool changedHit = found != boxhit;
        boxhit = found;
        if (changedHit) repaint();
        return true;
    }
    return false;
}

// Works in pixels so that the grab margin is the same at every side length. With the left edge at
// 100 and the top at 50, a cursor at (98, 52) is within 4 of both and gives 1 | 2 = 3.
int TsymbolEditState::boxHitAt(const TstyleBoxRec& b) const {
    // Grid y runs up and pixel y down, so the largest grid y is the top edge.
    const double left = pixelX(b.minx), right = pixelX(b.maxx), top = pixelY(b.maxy), bottom = pixelY(b.miny);
    const double x = curpx, y = curpy;
    if (x < left - kBoxSnap || x > right + kBoxSnap || y < top - kBoxSnap || y > bottom + kBoxSnap) return 0;
    int code = 0;
    if (std::abs(x - left) <= kBoxSnap) code |= kLeft;
    if (std::abs(y - top) <= kBoxSnap) code |= kTop;
    if (std::abs(x - right) <= kBoxSnap) code |= kRight;
    if (std::abs(y - bottom) <= kBoxSnap) code |= kBottom;
    if (code == 0 && x >= left && x <= right && y >= top && y <= bottom) code = kMove;
    return code;
}

// Order decides what wins where things overlap: first the selected element's vertices and edges,
// then the anchor, then the boxes. A vertex hit returns before over is reset, so over keeps its
// earlier value.
void TsymbolEditState::hitTest() {
    if (hit >= int(box.size())) hit = -1;
    if (vertexHit()) return;
    over = -1;
    boxhit = 0;
    if (std::abs(curpx - pixelX(sy.anchorx)) <= kAnchorSnap && std::abs(curpy - pixelY(sy.anchory)) <= kAnchorSnap) {
        boxhit = kAnchor;
        return;
    }
    // Goes from the last element to the first, so that of overlapping boxes the one later in the
    // drawing order is picked.
    for (int i = int(box.size()) - 1; i >= 0; --i) {
        const int code = boxHitAt(box[std::size_t(i)]);
        if (code == 0) continue;
        boxhit = code;
        over = i;
        return;
    }
}

// --- the pointer ---

void TsymbolEditState::mouseMove(int x, int y) {
    const int prevx = curpx, prevy = curpy;
    curpx = x, curpy = y;
    curx = gridX(x), cury = gridY(y);
    if (ftool != kEditTool) {
        if (dragging || !xy.empty()) repaint();
        return;
    }
    // The hit test is skipped during a drag, so boxhit keeps the gesture chosen at the press even
    // when the cursor passes over other elements.
    if (!dragging) return hitTest();
    if (anchorDrag) {
        sy.anchorx = curx, sy.anchory = cury;
        return redraw();
    }
    dragSelected(prevx, prevy);
}

// Continues the gesture held in boxhit on element hit. Turning and moving need the previous cursor
// position because they apply the change since the last move; the others go by the current
// position.
void TsymbolEditState::dragSelected(int prevx, int prevy) {
    if (hit < 0 || hit >= int(box.size())) return;
    switch (boxhit) {
        case kTurn: return rotateBy(prevx, prevy);
        case kMove: return moveBy((curpx - prevx) * mpp(), (prevy - curpy) * mpp());
        case kVertex: return moveVertex();
        // The first move on an edge inserts a vertex after hitv and makes it the one being
        // dragged. Switching boxhit to kVertex is what stops each further move from inserting
        // another.
        case kEdge: {
            Txyvalues& ring = fele->xy.at(std::size_t(hitLoop));
            ring.insert(ring.begin() + hitv + 1, xyrec{edgex, edgey});
            ++hitv;
            boxhit = kVertex;
            return moveVertex();
        }
        default:
            // Only side codes get here with work to do; kTurn lies within this range but was
            // handled above.
            if (boxhit > 0 && boxhit < kMove) resizeTo();
    }
}

void TsymbolEditState::resizeTo() {
    TstyleBoxRec& b = box[std::size_t(hit)];
    double x1 = b.minx, y1 = b.miny, x2 = b.maxx, y2 = b.maxy;
    if (boxhit & kLeft) x1 = curx;
    if (boxhit & kRight) x2 = curx;
    if (boxhit & kTop) y2 = cury;
    if (boxhit & kBottom) y1 = cury;
    const int kind = b.el->obType;
    // Circles and symbols stay square when one side is dragged: the other axis grows evenly about
    // its middle. With a box of -20..20 both ways and the right side dragged to 40, the width is
    // 60, half is 30, and y becomes -30..30.
    if (kind == Telement::kCircle || kind == Telement::kSymbol) {
        const bool sideways = boxhit & (kLeft | kRight), upright = boxhit & (kTop | kBottom);
        if (sideways && !upright) {
            const double mid = (b.miny + b.maxy) / 2, half = std::abs(x2 - x1) / 2;
            y1 = mid - half, y2 = mid + half;
        } else if (upright && !sideways) {
            const double mid = (b.minx + b.maxx) / 2, half = std::abs(y2 - y1) / 2;
            x1 = mid - half, x2 = mid + half;
        }
    }
    // The point that stays put, opposite the dragged side: dragging the left edge holds maxx,
    // dragging the bottom holds maxy.
    const double fixedx = (boxhit & kLeft) ? b.maxx : b.minx, fixedy = (boxhit & kBottom) ? b.maxy : b.miny;
    b.el->setboundingbox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), fixedx, fixedy);
    b.minx = std::min(x1, x2), b.maxx = std::max(x1, x2), b.miny = std::min(y1, y2), b.maxy = std::max(y1, y2);
    redraw();
}

// Turns by the angle the cursor swept about the box centre since the last move. The box record is
// not touched here, so the centre stays the same through the drag; mouseUp refreshes it.
void TsymbolEditState::rotateBy(int prevx, int prevy) {
    TstyleBoxRec& b = box[std::size_t(hit)];
    const double cx = (b.minx + b.maxx) / 2, cy = (b.miny + b.maxy) / 2;
    const double px = gridX(prevx), py = gridY(prevy);
    double angle = trig->AngleBetweenLines(px, py, cx, cy, curx, cury);
    if (!trig->rightOfLine(curx, cury, cx, cy, px, py)) angle = -angle;
    Telement& e = *b.el;
    if (!isShape(e)) {
        for (Txyvalues& ring : e.xy)
            for (xyrec& p : ring) {
                const double dx = p.x - cx, dy = p.y - cy, d = std::hypot(dx, dy);
                // Bearings run clockwise from straight up, hence sine for x and cosine for y. A
                // point 10 to the right has bearing 90 degrees; turned by 90 more it lands 10
                // below the centre.
                const double bearing = trig->arcTan(dx, dy) + angle;
                p = {cx + d * std::sin(bearing), cy + d * std::cos(bearing)};
            }
    } else if (e.obType != Telement::kCircle) {
        e.frotation += angle;
    }
    redraw();
}

void TsymbolEditState::moveBy(double dx, double dy) {
    Telement& e = *box[std::size_t(hit)].el;
    if (isShape(e)) {
        e.cx += dx, e.cy += dy;
    } else {
        for (Txyvalues& ring : e.xy)
            for (xyrec& p : ring) p.x += dx, p.y += dy;
    }
    // The box is shifted by the same amount as the element, so it needs no new measuring during
    // the drag.
    TstyleBoxRec& b = box[std::size_t(hit)];
    b.minx += dx, b.maxx += dx, b.miny += dy, b.maxy += dy;
    redraw();
}

void TsymbolEditState::moveVertex() {
    if (!fele || hitLoop < 0 || hitLoop >= int(fele->xy.size())) return;
    Txyvalues& ring = fele->xy[std::size_t(hitLoop)];
    if (hitv < 0 || hitv >= int(ring.size())) return;
    // Must be worked out before the vertex is overwritten, since afterwards the first and last
    // points differ and the ring would open.
    const bool closing = fele->obType == Telement::kPolygon && hitv == 0 && ring.size() > 1 && ring.front() == ring.back();
    ring[std::size_t(hitv)] = {curx, cury};
    if (closing) ring.back() = ring.front();
    redraw();
}

// Starts a gesture from what the last mouseMove found in boxhit and over; it makes no hit test
// itself. With a vertex tool the left button adds a vertex and another button ends the element.
void TsymbolEditState::mouseDown(int x, int y, bool left) {
    curpx = x, curpy = y;
    curx = gridX(x), cury = gridY(y);
    if (ftool != kEditTool) {
        downx = curx, downy = cury;
        if (toolOf(ftool).byVertex) {
            if (!left) return finishEle();
            xy.push_back({curx, cury});
        }
        dragging = left;
        return;
    }
    if (boxhit == kAnchor) {
        dragging = anchorDrag = left;
        return;
    }
    if (!left) return;
    // Vertex and edge codes arise only for the element already selected, so hit and fele are left
    // as they are.
    if (boxhit == kVertex || boxhit == kEdge) {
        dragging = true;
        return;
    }
    if (over < 0 || boxhit < 1) {
        hit = -1;
        setele(nullptr);
        return repaint();
    }
    hit = over;
    setele(box[std::size_t(over)].el);
    dragging = true;
}

void TsymbolEditState::mouseUp(int x, int y) {
    curpx = x, curpy = y;
    curx = gridX(x), cury = gridY(y);
    const bool wasDragging = dragging;
    dragging = false;
    if (ftool == kEditTool) {
        if (anchorDrag) {
            anchorDrag = false;
            return repaint();
        }
        // The box was only adjusted by arithmetic, or not at all, during the drag; here it is
        // measured again from the element before the final redraw.
        if (wasDragging && hit >= 0 && hit < int(box.size())) {
            if (boxhit == kTurn) box[std::size_t(hit)].el->setRotation(box[std::size_t(hit)].el->frotation);
            refreshBounds(hit);
            redraw();
        }
        return repaint();
    }
    repaint();
    // Box tools finish on each release. Vertex tools go on collecting points until one lands near
    // the first.
    if (!toolOf(ftool).byVertex || finishesRing()) return finishEle();
}

bool TsymbolEditState::finishesRing() const {
    if (xy.size() < 2) return false;
    const double snap = kMinDrag * mpp();
    return std::abs(xy.back().x - xy.front().x) <= snap && std::abs(xy.back().y - xy.front().y) <= snap;
}

// Turns the finished gesture into an element, adds its box record and selects it. The "Edit" tool
// has a negative kind and makes nothing.
void TsymbolEditState::finishEle() {
    const TsymbolTool& t = toolOf(ftool);
    if (t.kind < 0) return;
    const double minDrag = kMinDrag * mpp();
    if (t.byVertex) {
        if (finishesRing()) xy.back() = xy.front();  // the closing click ends on the first vertex
        if (xy.size() < 2) {
            xy.clear();
            return;
        }
    } else if (std::abs(curx - downx) < minDrag || std::abs(cury - downy) < minDrag) {
        return;
    }
    Telement& e = sy.element(sy.add());
    e.obType = t.kind;
    const double w = std::abs(curx - downx), h = std::abs(cury - downy);
    const double midx = (curx + downx) / 2, midy = (cury + downy) / 2;
    switch (t.kind) {
        case Telement::kLine: e.xy = {xy}; break;
        case Telement::kPolygon:
            // A polygon ring is stored closed, with its first point repeated at the end;
            // moveVertex and removeVertex recognise the closing vertex by that equality.
            if (!(xy.back() == xy.front())) xy.push_back(xy.front());
            e.xy = {xy};
            break;
        case Telement::kCircle: e.width = e.height = std::max(w, h), e.cx = midx, e.cy = midy; break;
        case Telement::kSymbol:
            e.width = e.height = std::max(w, h), e.cx = midx, e.cy = midy;
            // The grid is 200 units wide, so a drag of 100 units gives a size of 0.5.
            e.size = std::max(w, h) / 200;
            if (styleman->symbolMan().basicSymbols.count() > 1) e.symbolName = styleman->symbolMan().basicSymbols[1];
            break;
        case Telement::kText:
            // Text is placed by the middle of its lower edge, the smaller y on the upward grid,
            // and not by its centre like the other box elements.
            e.width = w, e.height = h, e.cx = midx, e.cy = std::min(cury, downy);
            e.text = "A";
            e.fontsize = h;
            break;
        default: e.width = w, e.height = h, e.cx = midx, e.cy = midy;
    }
    xy.clear();
    box.push_back({&e});
    refreshBounds(int(box.size()) - 1);
    over = hit = int(box.size()) - 1;
    boxhit = kMove;
    setele(&e);
    redraw();
    if (t.kind == Telement::kSymbol) setele(&e);
    if (t.kind == Telement::kImage && onOpenImage) onOpenImage();
}

// --- keys ---

void TsymbolEditState::keyUp(int key) {
    if (key != kKeyDelete && key != kKeyBackspace) return;
    if (toolOf(ftool).byVertex) {
        if (xy.empty()) return;
        xy.pop_back();
    } else if (ftool == kEditTool && boxhit == kVertex && key == kKeyDelete) {
        removeVertex();
    } else {
        return;
    }
    if (onDeleteSound) onDeleteSound();
    redraw();
}

void TsymbolEditState::removeVertex() {
    if (!fele || hitLoop < 0 || hitLoop >= int(fele->xy.size())) return;
    Txyvalues& ring = fele->xy[std::size_t(hitLoop)];
    if (hitv < 0 || hitv >= int(ring.size())) return;
    const bool closing = fele->obType == Telement::kPolygon && hitv == 0 && ring.size() > 1 && ring.front() == ring.back();
    ring.erase(ring.begin() + hitv);
    // The old closing point still repeats the erased vertex, so it takes the new first one: A B C
    // A without its first A is B C A, then B C B.
    if (closing && !ring.empty()) ring.back() = ring.front();
    // hitv no longer names the vertex under the cursor, so a second Delete does nothing until a
    // hit test finds one again.
    boxhit = 0;
    refreshBounds(indexOfBox(fele));
}

// --- the element page's commands ---

void TsymbolEditState::moveEle(int fromI, int toI) {
    const int n = sy.getcount();
    if (fromI < 0 || fromI >= n || toI < 0 || toI >= n) return;
    const int step = toI > fromI ? 1 : -1;
    for (int i = fromI; i != toI; i += step) {
        sy.Swap(i, i + step);
        box[std::size_t(i)].el = &sy.element(i);
        refreshBounds(i);
    }
    box[std::size_t(toI)].el = &sy.element(toI);
    refreshBounds(toI);
    over = hit = toI;
    setele(&sy.element(toI));
    redraw();
}

void TsymbolEditState::deleteEle() {
    const int i = sy.indexof(fele);
    if (i < 0) return;
    sy.deleteElement(i);
    box.erase(box.begin() + i);
    // Elements after the deleted one have moved down a place, so all records are pointed at their
    // elements again by index.
    for (int k = 0; k < sy.getcount(); ++k) box[std::size_t(k)].el = &sy.element(k);
    hit = over = -1;
    setele(nullptr);
    redraw();
}

void TsymbolEditState::duplicateEle() {
    const int i = sy.indexof(fele);
    if (i < 0) return;
    // The record is copied before the element is duplicated; the new record keeps those bounds and
    // only its pointer changes. The selection stays on the original.
    const TstyleBoxRec copy = box[std::size_t(i)];
    const int added = sy.duplicate(*fele);
    box.push_back(copy);
    box.back().el = &sy.element(added);
    redraw();
}
