/*
 * Cuts one clicked stretch out of a chain. deleteStretch backs up the layer, picks the target ring
 * or line, and has crossings() collect where other objects meet it, sorted along the target. The
 * nearest crossings on both sides of the click bound the stretch; the pieces beyond them are added
 * as new lines and the clicked object is deleted. Positions everywhere are a vertex index plus a
 * fraction, so 2.25 lies a quarter of the way from vertex 2 to vertex 3.
 */
#include "vector_tools/p_stretchDelete.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_report.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_intersect.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layers.h"

TstretchDelete::TstretchDelete() = default;
TstretchDelete::~TstretchDelete() = default;

void TstretchDelete::addLine(TgobArray& layer, Txyvalues xy) {
    if (xy.size() < 2) return;
    layer.getItem(layer.add(2, xy))->updateBounds();
}

std::vector<TstretchDelete::Tcrossing> TstretchDelete::crossings(TgobArrays& layers, const Tgob& g,
                                                                  const Txyvalues& target) const {
    std::vector<Tcrossing> found;
    TpolyIntersect pi(sharedToolbox());
    const double x1 = g.x1 - 1, y1 = g.y1 - 1, x2 = g.x2 + 1, y2 = g.y2 + 1;
    for (int l = 0; l < layers.getcount(); ++l) {
        TgobArray& layer = *layers.getitem(l);
        for (int i = 0; i < layer.getcount(); ++i) {
            Tgob& other = *layer.getItem(i);
            if (&other == &g || (other.obType() != 2 && other.obType() != 6)) continue;
            if (other.x2 < x1 || other.x1 > x2 || other.y2 < y1 || other.y1 > y2) continue;
            bool changed = false;
            for (Txyvalues& part : other.xy) {
                if (part.size() < 2 || !pi.intersects(target, part)) continue;
                for (std::size_t k = 0; k < pi.results.size(); ++k) {
                    const Tcrossing c{pi.resultsXY[k].x, pi.resultsXY[k].y, pi.results[k].x};
                    // The list stays sorted, which the nearest-crossing search and the use of its
                    // first and last entries need; the same search finds duplicates, so two lines
                    // through position 3.5 leave one entry.
                    const auto at = std::lower_bound(found.begin(), found.end(), c.position,
                                                     [](const Tcrossing& a, double p) { return a.position < p; });
                    if (at == found.end() || at->position != c.position) found.insert(at, c);
                }
                // Changes the other object itself, so its bounds are renewed once all its parts
                // are done.
                pi.insertresults(part);
                changed = true;
            }
            if (changed) other.updateBounds(false);
        }
    }
    return found;
}

void TstretchDelete::deleteStretch(TgobArrays& layers, Tgob& g, const Thitrec& hit) {
    TgobArray& layer = *g.g;
    lastG = &layer;
    // Taken before crossings() runs, because that already adds vertices to objects of this layer.
    lastGbackUp.copy(layer);
    const double position = hit.vertex + hit.u;
    Txyvalues target;
    TpolyXyValues otherRings;
    if (g.obType() == 6 && g.xy.size() > 1) {
        // The ring index is clamped: with 3 rings, 7 becomes 2 and -1 becomes 0.
        const std::size_t ring = std::min<std::size_t>(static_cast<std::size_t>(std::max(hit.loop, 0)), g.xy.size() - 1);
        target = g.xy[ring];
        for (std::size_t r = 0; r < g.xy.size(); ++r)
            if (r != ring) otherRings.push_back(g.xy[r]);
        g.xy = {target};
        g.updateBounds(false);
    } else if (!g.xy.empty()) {
        target = g.xy[0];
    }
    const std::vector<Tcrossing> cuts = crossings(layers, g, target);
    // Added only after the search, so the polygon's own other rings are not taken as crossing
    // lines.
    for (Txyvalues& ring : otherRings) addLine(layer, std::move(ring));
    const Tcrossing* before = nullptr;
    const Tcrossing* after = nullptr;
    for (const Tcrossing& c : cuts) {
        // With crossings at 1.2, 3.5 and 6, a click at 4.1 gets 3.5 before and 6 after. A crossing
        // exactly at the click counts as neither.
        if (c.position < position) before = &c;
        if (c.position > position && !after) after = &c;
    }
    TlineMan& man = sharedToolbox();
    const double last = static_cast<double>(target.size()) - 1;
    // The chain split at the crossing into its near and far pieces, each ending there exactly.
    const auto split = [&](const Txyvalues& chain, const Tcrossing& c, Txyvalues& near, Txyvalues& far) {
        near = chain;
        // A crossing on the last vertex has no segment after it, so it is put at the end of the
        // previous one: with 5 points, position 4 becomes vertex 3, fraction 1.
        const int vertex = std::min(static_cast<int>(std::floor(c.position)), static_cast<int>(chain.size()) - 2);
        if (!man.splitChain(near, far, vertex, c.position - vertex) || near.empty() || far.empty()) return false;
        near.back() = far.front() = {c.x, c.y};
        return true;
    };
    Txyvalues near, far;
    const bool closed = target.size() > 2 && target.front() == target.back();
    if (closed && cuts.size() > 1 && (!before || !after)) {
        // Clicked between a ring's start and its first or last crossing: the stretch runs
        // through the start, and the piece from the first crossing to the last stays.
        Txyvalues piece;
        // Split at the last crossing first: that leaves the positions before it valid, while
        // cutting at the first would shift the last.
        if (split(target, cuts.back(), near, far) && split(near, cuts.front(), piece, far)) addLine(layer, std::move(far));
    } else {
        // A crossing on the very end or start of the chain leaves no piece beyond it.
        if (after && after->position < last && split(target, *after, near, far)) addLine(layer, std::move(far));
        if (before && before->position > 0 && split(target, *before, near, far)) addLine(layer, std::move(near));
    }
    layer.Delete(layer.IndexOf(&g));
    report(TreportKind::sound, "delete");
}

bool TstretchDelete::undo() {
    if (!lastG) return false;
    // The layer's objects are replaced by copies, so pointers to them from before are void.
    lastG->clearObjects();
    lastG->copy(lastGbackUp);
    lastG = nullptr;
    return true;
}
