// Spatial predicates over the objects of a layer, and selection by gesture.
#include "vector/i_Dra_predicates.h"

#include <exception>
#include <set>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_criteria_codes.h"

namespace {

// Answers whether a query shape or point overlaps or lies near the objects of a layer, and turns
// mouse gestures into selection changes. The named shape predicates hand an operator code to
// doOverlap, which filters by box, asks the toolbox about the remaining objects and stops at the
// first that satisfies it. The point versions scan the layer directly. For gestures, hit converts
// pixels to world coordinates and doHit runs the layer's own hit test, then toggles the state of
// the objects in the layer's hit list.
bool boxesMeet(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2) {
    return ax2 >= bx1 && ax1 <= bx2 && ay2 >= by1 && ay1 <= by2;
}

bool hasVertex(TpolyXyView xy) { return !xy.empty() && !xy[0].empty(); }

// Sets the toolbox's box shortcut for a scope.
class TassumedBounds {
public:
    explicit TassumedBounds(TlineMan& tools) : tools_(tools) { tools.assumeBounds = true; }
    // Sets the flag to false whatever it was before, so these scopes must not be nested: an inner
    // one would end the shortcut for the outer.
    ~TassumedBounds() { tools_.assumeBounds = false; }
    TassumedBounds(const TassumedBounds&) = delete;
    TassumedBounds& operator=(const TassumedBounds&) = delete;

private:
    TlineMan& tools_;
};

}  // namespace

// ---------------------------------------------------------------- predicates

bool TgobHit::closerThan(TpolyXyView xy, TpolyXyView object, bool objectIsPolygon,
                         double distance) {
    TlineMan& tools = sharedToolbox();
    try {
        int loopa = 0, loopb = 0;
        double ua = 0, xa = 0, ya = 0, ub = 0, xb = 0, yb = 0, d = distance;
        if (tools.DistanceLessThan(xy, object, loopa, ua, xa, ya, loopb, ub, xb, yb, d)) return true;
        // Distance is measured between outlines, so a small query 50 inside a large polygon is not
        // within 5 of it by that measure. Containment has to be asked separately, in both
        // directions, and one vertex is enough once the outlines are known not to cross.
        if (!objectIsPolygon || !hasVertex(xy) || !hasVertex(object)) return false;
        return tools.inPolygon(xy[0][0].x, xy[0][0].y, object) || tools.inPolygon(object[0][0].x, object[0][0].y, xy);
    } catch (const std::exception&) {
        // A failure in the geometry is reported and counts as not closer, so one bad object does
        // not end the caller's loop.
        reportError("TgobHit doOverlap");
        return false;
    }
}

bool TgobHit::doOverlap(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny,
                        double maxx, double maxy, int obType, int op) {
    // Relies on the layer's box being up to date. The distance is not added here or below, so the
    // box passed in must already be widened by it, or near objects outside the box go unmeasured.
    if (!boxesMeet(dra.x1, dra.y1, dra.x2, dra.y2, minx, miny, maxx, maxy)) return false;
    if (op == criterionOp::intersects && obType == 1) return false;
    TlineMan& tools = sharedToolbox();
    const TassumedBounds shortcut(tools);
    for (int i = 0; i < dra.getcount(); ++i) {
        const Tgob& g = *dra.getItem(i);
        const int type = g.obType();
        // Lines are examined for intersects alone; the other operators, the two distance ones
        // included, pass over them.
        const bool examined = type == 6 || (type == 2 && op == criterionOp::intersects);
        if (!examined || !boxesMeet(g.x1, g.y1, g.x2, g.y2, minx, miny, maxx, maxy)) continue;
        bool answer = false;
        switch (op) {
        // A crossing, code 2, satisfies inside and intersects but not allInside; a query wholly
        // within the object, code 1, satisfies inside and allInside but not intersects.
        case criterionOp::inside: answer = tools.Overlap(xy, g.xy) != 0; break;
        case criterionOp::allInside: answer = tools.Overlap(xy, g.xy) == 1; break;
        case criterionOp::intersects: answer = tools.Overlap(xy, g.xy) == 2; break;
        case criterionOp::closerThan: answer = closerThan(xy, g.xy, type == 6, distance); break;
        // Asks for one such object, not for all: with polygons 3 and 20 away and a distance of 10,
        // the second makes the answer true. If no polygon's box meets the query box, the answer is
        // false.
        case criterionOp::notCloserThan: answer = !closerThan(xy, g.xy, type == 6, distance); break;
        default: break;
        }
        if (answer) return true;
    }
    return false;
}

bool TgobHit::Inside(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                     int obType) {
    return doOverlap(dra, xy, 0, minx, miny, maxx, maxy, obType, criterionOp::inside);
}

bool TgobHit::AllInside(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                        int obType) {
    return doOverlap(dra, xy, 0, minx, miny, maxx, maxy, obType, criterionOp::allInside);
}

bool TgobHit::Intersects(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                         int obType) {
    return doOverlap(dra, xy, 0, minx, miny, maxx, maxy, obType, criterionOp::intersects);
}

bool TgobHit::DistanceLessThan(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny,
                               double maxx, double maxy, int obType) {
    return doOverlap(dra, xy, distance, minx, miny, maxx, maxy, obType, criterionOp::closerThan);
}

bool TgobHit::DistanceNotLessThan(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny,
                                  double maxx, double maxy, int obType) {
    return doOverlap(dra, xy, distance, minx, miny, maxx, maxy, obType, criterionOp::notCloserThan);
}

bool TgobHit::Inside(TgobArray& dra, double x, double y) {
    TlineMan& tools = sharedToolbox();
    for (int i = 0; i < dra.getcount(); ++i) {
        const Tgob& g = *dra.getItem(i);
        if (g.obType() == 6 && tools.inPolygon(x, y, g.xy)) return true;
    }
    return false;
}

bool TgobHit::DistanceLessThan(TgobArray& dra, double x, double y, double snap) {
    TlineMan& tools = sharedToolbox();
    for (int i = 0; i < dra.getcount(); ++i) {
        const Tgob& g = *dra.getItem(i);
        if (!hasVertex(g.xy)) continue;
        switch (g.obType()) {
        case 1: {
            // A fresh copy for each point object, so snap stays as given for the objects that
            // follow.
            double d = snap;
            if (trig->DistanceLessThan(x, y, g.xy[0][0].x, g.xy[0][0].y, d)) return true;
            break;
        }
        case 6:
            // Deep inside a polygon the edges may be farther than snap, so containment is asked
            // before the outline.
            if (tools.inPolygon(x, y, g.xy)) return true;
            [[fallthrough]];
        case 2:
            if (tools.DistanceLessThan(x, y, g.xy, snap)) return true;
            break;
        default: break;
        }
    }
    return false;
}

// ---------------------------------------------------------------- gestures

bool TgobHit::hit(TgobArray& g, int hitchoice, const Tview& view, const Txyvalues& xy, bool clear) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.worldXY(x1, y1, view.downx, view.downy);
    view.worldXY(x2, y2, view.cursorx, view.cursory);
    // The snap scales with the zoom: at mp 0.5 three pixels make 1.5 world units.
    return doHit(g, hitchoice, x1, y1, x2, y2, view.mp() * 3, xy, clear);
}

bool TgobHit::doHit(TgobArray& g, int hitchoice, double x1, double y1, double x2, double y2, double snap,
                    const Txyvalues& xy, bool clear) {
    // Comes before the clearing, so a gesture that cannot be carried out leaves the selection as
    // it was.
    if (g.getcount() == 0 || (xy.empty() && (hitchoice == 3 || hitchoice == 4))) return false;
    if (clear)
        for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->state = 0;
    switch (hitchoice) {
    case -1:
    case 0: g.hit(x1, y1, snap); break;
    case 1: g.BoxHit(x1, y1, x2, y2); break;
    // The first corner is the centre and the second lies on the circle: from (0, 0) to (3, 4) the
    // radius is 5.
    case 2: g.CircleHit(x1, y1, trig->getdistance(x1, y1, x2, y2)); break;
    case 3: g.PolyHit(TpolyXyValues{xy}); break;
    case 4: g.LineHit(xy, 0); break;
    case 5:
        // Selects outright instead of toggling, and returns at once because the hit list takes no
        // part.
        for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->state = 3;
        return true;
    default: break;
    }
    const ThitList& hits = g.hits();
    // An object with two parts hit appears twice in the list and would be toggled to 3 and
    // straight back to 0. The set lets its first hit alone count.
    std::set<int> toggled;
    for (int i = 0; i < hits.count(); ++i) {
        const int index = hits.getitem(i)->index;
        if (index < 0 || index >= g.getcount() || !toggled.insert(index).second) continue;
        Tgob& gob = *g.getItem(index);
        gob.state = gob.state == 3 ? 0 : 3;
    }
    // Tells that something was met, not that something is selected: a click that deselects an
    // object also returns true.
    return hits.count() > 0;
}
