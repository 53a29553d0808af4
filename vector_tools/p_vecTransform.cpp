/*
 * Transforms the coordinates of a whole layer and holds the calibration state that decides which
 * transform to run. Each operation comes down to a small function on one vertex, which eachVertex
 * applies to the layer; text heights and rotations are adjusted in a separate loop. The state owns
 * the source layer and two control points, changed by typing, dragging or snapping. On saving,
 * transformed copies the layer, picks the operation by code and passes the points to it, so the
 * source stays as it was.
 */
#include "vector_tools/p_vecTransform.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecSave.h"

namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr int kVertexHit = 4;

double bearing(double dx, double dy) { return trig->arcTan(dx, dy); }

// A rotation in degrees turned by rot radians, into 0..360.
double turned(double degrees, double rot) { return trig->in2pi(degrees * kRad + rot) / kRad; }

// The point (x, y) turned clockwise by rot about (x0, y0), its distance scaled by f, and
// placed about (tx, ty).
void turn(double& x, double& y, double x0, double y0, double tx, double ty, double rot, double f) {
    const double dx = x - x0, dy = y - y0;
    // Bearing 0 points along +y, which is why x takes the sine and y the cosine below. Turning (0,
    // 1) by 90 degrees about the origin gives theta 0 and r 1, and so (1, 0). A point on the
    // centre has r 0 and lands on (tx, ty) whatever its bearing.
    const double theta = bearing(dx, dy);
    const double r = trig->getdistance(dx, dy) * f;
    x = tx + r * std::sin(theta + rot);
    y = ty + r * std::cos(theta + rot);
}

}  // namespace

// The order must match the factors in calibUnitFactor; the last entry, index 6, has no factor
// there.
const char* const kCalibOptionTerms[kCalibOptions] = {
    "Original units are mms",   "Original units are cms",          "Original units are kms",
    "Original units are feet",  "Original units are yards",        "Original units are survey feet",
    "Apply custom magnification"};

// Metres per original unit: with option 1 a coordinate of 250 becomes 2.5. An option outside 0 to
// 5 gives 1, which changes nothing.
double calibUnitFactor(int option) {
    static constexpr double factors[] = {0.001, 0.01, 1000, 0.3048, 0.9144, 1200.0 / 3937.0};
    return option >= 0 && option < 6 ? factors[option] : 1.0;
}

// Puts the progress back to 0 after eachVertex has left it at 100.
TvecTransform::~TvecTransform() { setpercent(0); }

template <class Move>
void TvecTransform::eachVertex(TgobArray& g, Move move, bool remakeBoxes) {
    const int count = g.getcount();
    for (int i = 0; i < count; ++i) {
        // Object 50 of 200 reports 25. An empty layer skips the loop, so there is no division by
        // zero.
        setpercent(i * 100 / count);
        Tgob& gob = *g.getItem(i);
        for (Txyvalues& part : gob.xy)
            for (auto& v : part) move(v.x, v.y);
        // A turned or scaled object no longer fits its old box or label seed. The layer's box
        // follows after the loop, when the object boxes are new.
        if (remakeBoxes) {
            gob.forgetSeed();
            gob.updateBounds();
        }
    }
    if (remakeBoxes) g.updateBounds();
    setpercent(100);
}

void TvecTransform::TwoPoint(TgobArray& g, double sx1, double sy1, double sx2, double sy2, double tx1, double ty1,
                             double tx2, double ty2) {
    if (g.getcount() == 0) return;
    const double ds = trig->getdistance(sx1, sy1, sx2, sy2);
    const double dt = trig->getdistance(tx1, ty1, tx2, ty2);
    // A zero source distance would divide by zero, and a zero target distance would shrink the
    // layer to one point.
    if (ds == 0 || dt == 0) return;
    // Moving (0,0)-(0,10) onto (5,5)-(25,5) gives rot 90 degrees and f 2, so (0,10) lands on
    // (25,5).
    const double rot = bearing(tx2 - tx1, ty2 - ty1) - bearing(sx2 - sx1, sy2 - sy1);
    const double f = dt / ds;
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        if (gob.obType() == 20) {
            gob.setTextheight(gob.textheight() * f);
            gob.setTextrotation(turned(gob.textrotation(), rot));
        } else if (gob.obType() == 1 && gob.textrotation() != 0) {
            gob.setTextrotation(turned(gob.textrotation(), rot));
        }
    }
    eachVertex(g, [&](double& x, double& y) { turn(x, y, sx1, sy1, tx1, ty1, rot, f); }, true);
}

void TvecTransform::PointAndFactor(TgobArray& g, double sx1, double sy1, double tx1, double ty1, double factor) {
    for (int i = 0; i < g.getcount(); ++i)
        if (g.getItem(i)->obType() == 20) g.getItem(i)->setTextheight(g.getItem(i)->textheight() * factor);
    eachVertex(
        g,
        [&](double& x, double& y) {
            // With sx1 100, tx1 10 and factor 2, an x of 103 becomes 16.
            x = (x - sx1) * factor + tx1;
            y = (y - sy1) * factor + ty1;
        },
        true);
}

void TvecTransform::Rotate(TgobArray& g, double x0, double y0, double angle) {
    const double rot = angle * kRad;
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        if (gob.obType() == 20 || (gob.obType() == 1 && gob.textrotation() != 0))
            gob.setTextrotation(turned(gob.textrotation(), rot));
    }
    eachVertex(g, [&](double& x, double& y) { turn(x, y, x0, y0, x0, y0, rot, 1); }, true);
}

void TvecTransform::Shift(TgobArray& g, double dx, double dy) {
    eachVertex(
        g,
        [&](double& x, double& y) {
            x += dx;
            y += dy;
        },
        false);
    // The boxes and seeds move by the same offset as the vertices, so nothing is recalculated and
    // a label seed that was set survives.
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        gob.moveSeed(dx, dy);
        gob.x1 += dx;
        gob.x2 += dx;
        gob.y1 += dy;
        gob.y2 += dy;
    }
    g.x1 += dx;
    g.x2 += dx;
    g.y1 += dy;
    g.y2 += dy;
}

// Both starting values leave the layer unchanged: an angle of 0 for code 104, otherwise a factor
// of 1.
TvecCalibState::TvecCalibState(int code) : code(code), value(code == 104 ? "0.00" : "1.0000") {}

TvecCalibState::~TvecCalibState() = default;

// Takes ownership of the layer, which must not be null. For code 101 and a box from 0 to 100, A
// stands at 25 and B at 75. Each target starts on its source, so no movement is set yet.
void TvecCalibState::setSource(std::unique_ptr<TgobArray> layer) {
    g = std::move(layer);
    if (g->x2 <= g->x1) g->updateBounds();
    const double midY = (g->y1 + g->y2) / 2;
    if (code == 101) {
        pt[0].sx = g->x1 + (g->x2 - g->x1) / 4;
        pt[1].sx = g->x1 + (g->x2 - g->x1) * 3 / 4;
        pt[0].sy = pt[1].sy = midY;
    } else {
        pt[0].sx = (g->x1 + g->x2) / 2;
        pt[0].sy = midY;
        pt[1] = pt[0];
    }
    for (TcalibPoint& p : pt) {
        p.tx = p.sx;
        p.ty = p.sy;
    }
    hitindex = 0;
}

void TvecCalibState::load(const std::string& name, const TStringList& chosen) {
    auto layer = std::make_unique<TgobArray>();
    TvecSave vs;
    if (chosen.count() < 2)
        vs.LoadFile(*layer, name, nullptr);
    else
        vs.LoadFile(*layer, name, &chosen);
    setSource(std::move(layer));
}

void TvecCalibState::typed(const std::string& text, bool isX) {
    if (!os->IsNumeric(text)) return;
    TcalibPoint& p = pt[static_cast<std::size_t>(hitindex)];
    (isX ? p.tx : p.ty) = units->LinearValue(text);
    // For these codes the point is a single fixed centre, so source and target must stay equal.
    // For 105 only the target moves, and the difference becomes the shift.
    if (code == 103 || code == 104) {
        p.sx = p.tx;
        p.sy = p.ty;
    }
}

void TvecCalibState::typeX(const std::string& text) { typed(text, true); }
void TvecCalibState::typeY(const std::string& text) { typed(text, false); }

void TvecCalibState::dragTo(double x, double y) {
    TcalibPoint& p = pt[static_cast<std::size_t>(hitindex)];
    p.sx = x;
    p.sy = y;
    // For 101 the target stays where it was set while the source is dragged to the matching place
    // on the map.
    if (code >= 103) {
        p.tx = x;
        p.ty = y;
    }
}

bool TvecCalibState::snapA(double snap) {
    if (!g || code < 103) return false;
    TcalibPoint& a = pt[0];
    if (!g->hitVertex(a.sx, a.sy, snap, false)) return false;
    // A negative best means that no vertex has been found yet.
    double best = -1;
    for (int i = 0; i < g->hits().count(); ++i) {
        const Thitrec& hit = *g->hits().getitem(i);
        if ((hit.hittype & kVertexHit) == 0) continue;  // inside a polygon, not at a vertex
        const double d = trig->getdistance(a.sx, a.sy, hit.x, hit.y);
        if (best < 0 || d < best) {
            best = d;
            // Only the target is changed during the search, because the distances are measured
            // from the source. Of two equally near vertices the first is kept.
            a.tx = hit.x;
            a.ty = hit.y;
        }
    }
    // Hits that are not at a vertex leave point A where it was.
    if (best < 0) return false;
    a.sx = a.tx;
    a.sy = a.ty;
    return true;
}

void TvecCalibState::shift(double dx, double dy) {
    if (!g) return;
    TvecTransform().Shift(*g, dx, dy);
    pt[0].sx += dx;
    pt[0].sy += dy;
    // The target is reset to the source; otherwise transformed would add the difference to a layer
    // that has already moved.
    pt[0].tx = pt[0].sx;
    pt[0].ty = pt[0].sy;
}

void TvecCalibState::shiftRight(const std::string& text) {
    if (os->IsNumeric(text)) shift(units->LinearValue(text), 0);
}

void TvecCalibState::shiftUp(const std::string& text) {
    if (os->IsNumeric(text)) shift(0, units->LinearValue(text));
}

std::unique_ptr<TgobArray> TvecCalibState::transformed(TvecTransform& transform) const {
    auto copy = std::make_unique<TgobArray>();
    if (!g) return copy;
    // Working on a copy keeps repeated calls from adding up. Without a layer the caller gets an
    // empty array, not null.
    copy->copy(*g);
    const TcalibPoint &a = pt[0], &b = pt[1];
    const double typedValue = os->IsNumeric(value) ? os->StrToDouble(value) : 0;
    switch (code) {
        case 101: transform.TwoPoint(*copy, a.sx, a.sy, b.sx, b.sy, a.tx, a.ty, b.tx, b.ty); break;
        case 102: transform.Multiply(*copy, opt == 6 ? typedValue : calibUnitFactor(opt)); break;
        // A's target serves as both source and target, so the layer is scaled about that point
        // without moving it.
        case 103: transform.PointAndFactor(*copy, a.tx, a.ty, a.tx, a.ty, typedValue); break;
        case 104: transform.Rotate(*copy, a.tx, a.ty, typedValue); break;
        // A source at (10, 10) with its target at (15, 8) shifts the layer by (5, -2).
        case 105: transform.Shift(*copy, a.tx - a.sx, a.ty - a.sy); break;
        default: break;
    }
    return copy;
}

bool TvecCalibState::save(const std::string& target) {
    if (!g) return false;
    // Lives until the function returns, so its destructor sets the progress back to 0 only after
    // the copy has been stored.
    TvecTransform transform;
    transform.onPercent = onPercent;
    std::unique_ptr<TgobArray> copy = transformed(transform);
    return TvecSave().SaveResultAs(*copy, target, 0);
}
