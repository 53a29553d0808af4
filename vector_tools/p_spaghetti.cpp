/*
 * Turns line work into a planar coverage and lets mouse input change it. Both ways of opening copy
 * the source into `ga`, hand it to the tidier `tL` and end in loaded(), which resets the flags and
 * hit indices. A move runs findHits, which leaves indices of what lies under the pointer; the
 * release acts on those indices, so it needs a move before it. Edits mostly raise flags, and
 * rebuild() turns them into new polygons. `gb` points to polygons the tidier owns, so it is
 * fetched again at every rebuild.
 */
#include "vector_tools/p_spaghetti.h"

#include <cmath>
#include <cstdio>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr int kSnapPixels = 3, kNodePixels = 4, kGapPixels = 20;

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// At the limit the unit changes: 1000 gives "0.10 ha" and 12345 gives "1.23 ha", while 999 stays
// in m².
std::string spaghettiAreaText(double area) {
    if (area >= 1000) return fixed(area / 10000, 2) + " ha";
    return fixed(area, units->appropriateDecPlaces(area)) + " m²";
}

Tspaghetti::Tspaghetti() = default;
Tspaghetti::~Tspaghetti() = default;

void Tspaghetti::open(const TgobArray& source) {
    ga.copy(source);
    ga.updateBounds();
    tL.withDangles = withDangles;
    tL.load(&ga, &temp);
    loaded();
}

void Tspaghetti::openWellFormed(const TgobArray& source) {
    ga.copy(source);
    ga.updateBounds();
    tL.loadWellFormedPolys(ga);
    loaded();
}

void Tspaghetti::loaded() {
    tL.withDangles = withDangles;
    gb = &tL.polygons();
    changed = tempchanged = refreshEnabled = false;
    hit = temphit = nodeHit = polyhit = -1;
}

std::string Tspaghetti::refreshCaption() const {
    return os->wd("action", tempchanged ? "Refresh structure and preview" : "Refresh preview");
}

void Tspaghetti::rebuild() {
    if (!gb) return;
    tL.withDangles = withDangles;
    // Only temporary-line changes need a new load, which costs the user's link switches; otherwise
    // the existing links are kept as switched and just the polygons are made again.
    if (tempchanged) {
        tL.load(&ga, &temp);
        tempchanged = false;
    }
    gb = &tL.polygons();
    changed = refreshEnabled = false;
    hit = nodeHit = polyhit = -1;
}

void Tspaghetti::setDangles(bool on) {
    withDangles = on;
    // The tidier gets the new setting at the next rebuild, whereas findHits follows it at once.
    // Without source objects there is nothing to refresh.
    refreshEnabled = ga.getcount() > 0;
}

void Tspaghetti::clearTemporary() {
    temp.clearObjects();
    // Set even when there was no temporary line, so this always forces a full load and drops the
    // link switches.
    tempchanged = true;
    rebuild();
}

void Tspaghetti::clearLastTemporary() {
    if (temp.getcount() > 0) temp.Delete(temp.getcount() - 1);
    tempchanged = true;
    rebuild();
}

void Tspaghetti::absorbSlivers() {
    tL.absorbSlivers(sliverArea);
    rebuild();
}

bool Tspaghetti::setSliverText(const std::string& text) {
    double value = 0;
    // Infinity and NaN are refused even if they parse: a NaN limit would make every comparison in
    // isSliver false.
    if (!os->StrToDouble(text, value) || !std::isfinite(value)) return false;
    sliverArea = value;
    return true;
}

// The test is strict, so a polygon of exactly the limit is no sliver.
bool Tspaghetti::isSliver(Tgob& polygon) const { return polygon.area() < sliverArea; }

int Tspaghetti::sliverCount() const {
    int count = 0;
    if (gb)
        for (int i = 0; i < gb->getcount(); ++i) count += isSliver(*gb->getItem(i));
    return count;
}

// --- the mouse ---

void Tspaghetti::findHits(const Tview& view, int x, int y) {
    const int oldPoly = polyhit;
    hit = temphit = nodeHit = polyhit = -1;
    double wx = 0, wy = 0;
    view.worldXY(wx, wy, x, y);
    const double snap = kSnapPixels * view.mp();
    // Temporary lines come first, then dangling nodes, then links. At most one of the three
    // indices is set, so a release has one thing to act on.
    if (temp.hitEdge(wx, wy, snap, true)) {
        temphit = temp.hits().getitem(0)->index;
    } else {
        TlinksLite& nl = links();
        if (withDangles)
            for (std::size_t i = 0; i < nl.nodes.size() && nodeHit < 0; ++i) {
                const TnodeLite& node = *nl.nodes[i];
                // A node with a single spoke is a dangling end; others have no gap to close.
                if (node.spokes.size() != 1) continue;
                double sx = 0, sy = 0;
                view.screenXYd(node.x, node.y, sx, sy);
                if (std::fabs(sx - x) < kNodePixels && std::fabs(sy - y) < kNodePixels) nodeHit = static_cast<int>(i);
            }
        // A link is looked for only when no node was hit, since the pointer at a dangling end is
        // usually near its link too.
        if (nodeHit < 0) hit = nl.hitLink(wx, wy, snap);
    }
    // Found independently of the other three. Needs `gb` set, which the mouse methods check before
    // they call here.
    polyhit = gb->hitPoly(wx, wy);
    if (polyhit != oldPoly) areaStr = polyhit < 0 ? std::string() : areaText(*gb->getItem(polyhit));
}

std::string Tspaghetti::areaText(Tgob& polygon) const { return spaghettiAreaText(std::fabs(polygon.area())); }

bool Tspaghetti::mouseMove(const Tview& view, int x, int y) {
    if (!gb) return false;
    // While a line is drawn the hits stay frozen and only its loose end follows the pointer.
    if (drawingTemporary()) {
        view.worldXY(cursorx, cursory, x, y);
        return true;
    }
    const int oldNode = nodeHit;
    findHits(view, x, y);
    return nodeHit != oldNode;
}

bool Tspaghetti::mouseDown(const Tview& view, plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    if (!gb) return true;
    if (button == plat::MouseButton::Right) {
        if (polyhit >= 0) {
            const Tgob& polygon = *gb->getItem(polyhit);
            std::string text;
            for (int i = 0; i < polygon.dataList.count(); ++i) text += (i ? "\n" : "") + polygon.dataList[i];
            reportNotice(text);
        }
        return true;
    }
    if (shift & plat::ssShift) {
        double wx = 0, wy = 0;
        view.worldXY(wx, wy, x, y);
        linexy = {{wx, wy}};
        cursorx = wx;
        cursory = wy;
        // Otherwise the link found by the last move would still be marked as hit after the drawing
        // ends.
        hit = -1;
        return false;
    }
    // A dangling node does not stop panning here, yet a release without a pan still closes its
    // gap.
    return hit < 0 && temphit < 0;
}

void Tspaghetti::addTemporary(const Txyvalues& line) {
    Tgob& gob = *temp.getItem(temp.add(2, line));
    gob.updateBounds();
    tempchanged = true;
    refreshEnabled = true;
}

bool Tspaghetti::mouseUp(const Tview& view, plat::MouseButton button, int x, int y, bool panned) {
    if (!gb || panned || button == plat::MouseButton::Right) return false;
    if (drawingTemporary()) {
        double wx = 0, wy = 0;
        view.worldXY(wx, wy, x, y);
        // A release on the starting point adds nothing, so the line keeps one point and is dropped
        // by the size test below.
        if (wx != linexy[0].x || wy != linexy[0].y) linexy.push_back({wx, wy});
        const Txyvalues line = std::move(linexy);
        // A moved-from vector need not be empty, and drawingTemporary() relies on emptiness.
        linexy.clear();
        if (line.size() > 1) addTemporary(line);
        return true;
    }
    TlinksLite& nl = links();
    if (hit >= 0 && static_cast<std::size_t>(hit) < nl.links.size()) {
        nl.links[static_cast<std::size_t>(hit)]->enabled = !nl.links[static_cast<std::size_t>(hit)]->enabled;
        changed = refreshEnabled = true;
        hit = -1;
        return true;
    }
    if (temphit >= 0 && temphit < temp.getcount()) {
        temp.Delete(temphit);
        report(TreportKind::sound, "delete");
        tempchanged = changed = refreshEnabled = true;
        // The index is void after the deletion, as later lines move down by one.
        temphit = -1;
        return true;
    }
    if (nodeHit >= 0 && static_cast<std::size_t>(nodeHit) < nl.nodes.size()) {
        const TnodeLite& node = *nl.nodes[static_cast<std::size_t>(nodeHit)];
        const double nx = node.x, ny = node.y;
        double gx = 0, gy = 0;
        // The reach is in map units: at 0.5 units per pixel, 20 pixels make 10. When the tidier
        // finds no partner, no line is added and the node stays hit.
        if (!tL.closeGap(nodeHit, kGapPixels * view.mp(), gx, gy)) return false;
        addTemporary({{nx, ny}, {gx, gy}});
        nodeHit = -1;
        return true;
    }
    return false;
}

// --- results ---

void Tspaghetti::polygons(TgobArray& out) const {
    out.clear();
    if (gb) out.copy(*gb);
}

void Tspaghetti::allBoundaries(TgobArray& out) { links().SaveAsLines(out, 0); }
void Tspaghetti::innerBoundaries(TgobArray& out) { links().SaveInternalBoundaries2(out); }
void Tspaghetti::outerBoundaries(TgobArray& out) { links().SaveExternalBoundaries2(out); }

void Tspaghetti::outerPolygons(TgobArray& out) const {
    out.clear();
    out.copy(const_cast<TTidyLines&>(tL).LinksLite().outer);
}
