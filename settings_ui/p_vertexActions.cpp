/*
 * Edits the live layer's lines and polygon rings from lists of vertex hits. A hit names an object,
 * a part and a vertex, and objectOf, partOf and lineEnd check those indexes before points are
 * touched. canCut and canJoin decide what vertexActions offers and also guard cutLine and
 * joinLines, so offer and action agree. Hits hold plain indexes, so a list made before an object
 * was deleted must not be used again.
 */
#include "settings_ui/p_vertexActions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kVertexHit = 4, kSegmentHit = 2;

// hittype is tested as bits, so a hit carrying both bits passes whether or not segments are
// wanted.
bool accepted(const Thitrec& hit, bool segments) {
    return (hit.hittype & kVertexHit) != 0 || (segments && (hit.hittype & kSegmentHit) != 0);
}

Tgob* objectOf(const TgobArray& live, const Thitrec& hit) {
    return hit.index >= 0 && hit.index < live.getcount() ? live.getItem(hit.index) : nullptr;
}

// The hit's part and vertex, when they exist.
Txyvalues* partOf(Tgob& g, const Thitrec& hit) {
    if (hit.loop < 0 || hit.loop >= static_cast<int>(g.xy.size())) return nullptr;
    Txyvalues& part = g.xy[static_cast<std::size_t>(hit.loop)];
    return hit.vertex >= 0 && hit.vertex < static_cast<int>(part.size()) ? &part : nullptr;
}

// A polygon ring's closing point stands for its first.
int vertexOf(const Tgob& g, const Txyvalues& part, int vertex) {
    // In a closed square of five points a hit at 4 becomes 0, which leaves callers one case to
    // handle for the shared corner.
    return g.obType() == 6 && vertex == static_cast<int>(part.size()) - 1 && part.size() > 1 ? 0 : vertex;
}

// The hit line's first part when the hit is on a line at a vertex of that part.
const Txyvalues* lineEnd(const TgobArray& live, const Thitrec& hit) {
    const Tgob* g = objectOf(live, hit);
    // Only part 0 qualifies, because cutting and joining work on xy[0] alone.
    if (!g || g->obType() != 2 || hit.loop != 0 || g->xy.empty()) return nullptr;
    return hit.vertex >= 0 && hit.vertex < static_cast<int>(g->xy[0].size()) ? &g->xy[0] : nullptr;
}

bool atEnd(const Txyvalues& part, int vertex) { return vertex == 0 || vertex == static_cast<int>(part.size()) - 1; }

void moveVertex(Tgob& g, const Thitrec& hit, double x, double y) {
    Txyvalues* part = partOf(g, hit);
    if (!part) return;
    const int v = vertexOf(g, *part, hit.vertex);
    (*part)[static_cast<std::size_t>(v)] = {x, y};
    // Without this the ring would open: its last point would stay at the old corner.
    if (g.obType() == 6 && v == 0 && part->size() > 1) part->back() = {x, y};
    g.updateBounds();
}

}  // namespace

const char* actionCaption(int action) {
    switch (action) {
        case editActs::line: return "Draw a line in a specified direction";
        case editActs::circle: return "Draw a circle";
        case editActs::snapVertex: return "Snap to nearest vertex";
        case editActs::snapLine: return "Snap to nearest line or vertex";
        case editActs::toMarker: return "Draw line to another marker";
        case editActs::cut: return "Cut line";
        case editActs::join: return "Join lines";
        default: return "";
    }
}

std::vector<int> markerActions(const TgobArray& live, int markerCount) {
    std::vector<int> actions = {editActs::line, editActs::circle};
    if (live.getcount() > 0) actions.insert(actions.end(), {editActs::snapVertex, editActs::snapLine});
    if (markerCount > 1) actions.push_back(editActs::toMarker);
    return actions;
}

std::vector<int> vertexActions(const TgobArray& live, const ThitList& hits) {
    std::vector<int> actions = {editActs::line, editActs::circle};
    if (canCut(live, hits)) actions.push_back(editActs::cut);
    if (canJoin(live, hits)) actions.push_back(editActs::join);
    // Snapping needs another object to snap to and a single hit vertex to move.
    if (live.getcount() > 1 && hits.getcount() == 1)
        actions.insert(actions.end(), {editActs::snapVertex, editActs::snapLine});
    return actions;
}

Txyvalues circlePoints(double cx, double cy, double radius) {
    Txyvalues points;
    points.reserve(91);
    for (int k = 0; k <= 90; ++k) {
        // The angle runs clockwise from the positive y axis: k = 0 gives (cx, cy + radius), and k
        // = 45 is 180 degrees and gives (cx, cy - radius).
        const double a = 4.0 * k * std::numbers::pi / 180;
        points.push_back({cx + std::sin(a) * radius, cy + std::cos(a) * radius});
    }
    // The computed sine of 360 degrees need not be exactly 0, so the first point is copied to
    // close the circle exactly.
    points.back() = points.front();
    return points;
}

int addLine(TgobArray& live, const Txyvalues& points) { return live.add(2, points); }

bool snapMarker(TgobArray& live, Tgob& marker, double snap, bool segments) {
    if (marker.xy.empty() || marker.xy[0].empty()) return false;
    const xyrec at = marker.xy[0][0];
    if (!live.hitEdge(at.x, at.y, snap, true) || live.hits().getcount() == 0) return false;
    // Later hits are not looked at, so a first hit on a segment ends the snap when segments is
    // false.
    const Thitrec& hit = *live.hits().getitem(0);
    if (!accepted(hit, segments)) return false;
    marker.xy[0][0] = {hit.x, hit.y};
    marker.updateBounds();
    return true;
}

void moveVertices(TgobArray& live, const ThitList& hits, double x, double y) {
    for (int i = 0; i < hits.getcount(); ++i)
        if (Tgob* g = objectOf(live, *hits.getitem(i))) moveVertex(*g, *hits.getitem(i), x, y);
}

void deleteVertices(TgobArray& live, const ThitList& hits) {
    std::vector<int> emptied;
    for (int i = 0; i < hits.getcount(); ++i) {
        const Thitrec& hit = *hits.getitem(i);
        Tgob* g = objectOf(live, hit);
        Txyvalues* part = g ? partOf(*g, hit) : nullptr;
        if (!part) continue;
        const bool ring = g->obType() == 6;
        // The sizes count a ring's closing point: a square has five and may lose one, leaving a
        // closed triangle of four, which can lose no more.
        if (part->size() > (ring ? 4u : 2u)) {
            const int v = vertexOf(*g, *part, hit.vertex);
            part->erase(part->begin() + v);
            // A B C D A without its first point is B C D A, so the last point is set to B.
            if (ring && v == 0) part->back() = part->front();
        } else {
            g->xy.erase(g->xy.begin() + hit.loop);
        }
        if (g->xy.empty()) emptied.push_back(hit.index);
        g->updateBounds();
    }
    std::sort(emptied.begin(), emptied.end());
    emptied.erase(std::unique(emptied.begin(), emptied.end()), emptied.end());
    // Objects are deleted only after the loop, so the hits' indexes hold while it runs. The
    // highest index goes first: with 2 and 5 emptied, removing 5 leaves 2 valid.
    for (auto it = emptied.rbegin(); it != emptied.rend(); ++it) live.Delete(*it);
}

bool canCut(const TgobArray& live, const ThitList& hits) {
    if (hits.getcount() != 1 || (hits.getitem(0)->hittype & kVertexHit) == 0) return false;
    const Txyvalues* part = lineEnd(live, *hits.getitem(0));
    // In a line of four points only vertices 1 and 2 can be cut, since a cut at an end would split
    // nothing off.
    return part && !atEnd(*part, hits.getitem(0)->vertex);
}

bool canJoin(const TgobArray& live, const ThitList& hits) {
    if (hits.getcount() != 2 || (hits.getitem(1)->hittype & kVertexHit) == 0) return false;
    const Thitrec& a = *hits.getitem(0);
    const Thitrec& b = *hits.getitem(1);
    // Two ends of one line are refused, as joinLines would append the line to itself and then
    // delete it.
    if (a.index == b.index) return false;
    const Txyvalues* pa = lineEnd(live, a);
    const Txyvalues* pb = lineEnd(live, b);
    return pa && pb && atEnd(*pa, a.vertex) && atEnd(*pb, b.vertex);
}

bool cutLine(TgobArray& live, const ThitList& hits) {
    if (!canCut(live, hits)) return false;
    Tgob& g = *objectOf(live, *hits.getitem(0));
    Txyvalues rest;
    sharedToolbox().splitChain(g.xy[0], rest, hits.getitem(0)->vertex);
    g.updateBounds();
    // The style is read before the new line is added, and g is not used after that, so it does not
    // matter whether adding moves the layer's objects.
    const int style = g.styleNumber;
    Tgob& piece = *live.getItem(addLine(live, rest));
    piece.styleNumber = style;
    return true;
}

bool joinLines(TgobArray& live, const ThitList& hits) {
    if (!canJoin(live, hits)) return false;
    const Thitrec& ha = *hits.getitem(0);
    const Thitrec& hb = *hits.getitem(1);
    Tgob& a = *objectOf(live, ha);
    Tgob& b = *objectOf(live, hb);
    int gone = hb.index;
    // The surviving line must end at its hit point, because the other is appended there. If a was
    // hit at its last point it survives, and the flag tells append whether b was hit at its last
    // point too.
    if (ha.vertex > 0) {
        util->append(a.xy[0], b.xy[0], hb.vertex > 0);
        a.updateBounds();
    } else if (hb.vertex > 0) {
        util->append(b.xy[0], a.xy[0], false);
        b.updateBounds();
        gone = ha.index;
    } else {
        std::reverse(a.xy[0].begin(), a.xy[0].end());
        util->append(a.xy[0], b.xy[0], false);
        a.updateBounds();
    }
    live.Delete(gone);
    return true;
}

bool snapVertices(TgobArray& live, ThitList& hits, double& x, double& y, double snap, bool segments) {
    ThitList kept;
    // hits is the layer's own list, which hitEdge fills anew, so the edited vertices are saved
    // first. The loop below then reads the new hits through the same reference.
    kept.append(hits);
    const bool found = live.hitEdge(x, y, snap, false);
    const Thitrec* target = nullptr;
    for (int i = 0; found && i < hits.getcount() && !target; ++i) {
        const Thitrec& hit = *hits.getitem(i);
        if (!kept.inList(hit.index) && accepted(hit, segments)) target = &hit;
    }
    const bool snapped = target != nullptr;
    // target points into hits, so its position must be taken before the saved list is put back;
    // moveVertices then works on the restored list.
    if (snapped) x = target->x, y = target->y;
    hits.assign(kept);
    if (snapped) moveVertices(live, hits, x, y);
    return snapped;
}
