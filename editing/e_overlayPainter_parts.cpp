// The parts of the overlays: cursor buffer, new-centre mark, cutter, hover and snap marks,
// near vertices, guides, labels, dragged edges, text frame, selection gesture, pan frame and
// the selection's rotation and move.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editing/e_overlayMarks.h"
#include "editing/e_overlayPainter_paint.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"

namespace {

// Marks a value as unset. It is compared with <, so a real distance has to be smaller than it.
constexpr double kNotSet = TrgnUI::noValue;
constexpr int kGuideLength = 400;

// The coordinates are widened to double before subtracting, so points far apart cannot overflow an
// int.
double distance(const plat::Point& a, const plat::Point& b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The bearing from a to b in degrees, 0 to 360, clockwise from the +y axis.
double bearing(double ax, double ay, double bx, double by) {
    // With x passed before y, atan2 measures from the +y axis: a step of (1, 0) gives 90 degrees,
    // and (-1, 0) gives -90, which the next line turns into 270. Two equal points give 0.
    double a = std::atan2(bx - ax, by - ay);
    if (a < 0) a += 2 * std::numbers::pi;
    return a * 180 / std::numbers::pi;
}

// (ux, uy) must have length 1 for length to be in pixels. The result is clamped while still a
// double, before it becomes an int.
plat::Point along(const plat::Point& from, double ux, double uy, double length) {
    return {clampPixel(std::round(from.x + ux * length)), clampPixel(std::round(from.y + uy * length))};
}

}  // namespace

// ---------------------------------------------------------------- around the cursor

void ToverlayPainter::cursorBuffer(Paint& p) {
    const TrgnUI& ui = p.ui;
    const double mp = p.view.mp();
    // The radius is divided by mp below, so a view without a positive scale is turned away here,
    // as is a buffer that is not finite.
    if (!ui.withcursorBuffer || ui.mouseLeft || mp <= 0 || !std::isfinite(ui.cursorBuffer)) return;
    const plat::Point c = p.cursor();
    const plat::Rect& box = p.view.box;
    if (c.x < box.left || c.x >= box.right || c.y < box.top || c.y >= box.bottom) return;
    const double radius = std::round(ui.cursorBuffer / mp);
    // A circle of 5 pixels or less is not drawn. The upper limit also keeps the cast to int and
    // the sums with the cursor position in range.
    if (radius <= 5 || radius > 1e6) return;
    const int a = static_cast<int>(radius);
    drawCircle(p.c, c.x, c.y, a, plat::alternatePen(editColour::blue), kNoFill);
    drawLine(p.c, c.x - a, c.y, c.x, c.y, plat::alternatePen(editColour::blue));
    // Small circles go without a label: a buffer of 50 at mp 2 gives 25 pixels and is labelled, at
    // mp 5 it gives 10 and shows only the circle and its radius.
    if (a <= 20) return;
    Tunits& u = p.units();
    p.c.setFontSize(8);
    p.c.setFontColour(editColour::black);
    drawCentredText(p.c, clampPixel(c.x - a / 2.0), c.y - 10,
                    u.LengthStrEx(ui.cursorBuffer, u.appropriateDecPlaces(p.view.scale()), true), editColour::yellow);
}

void ToverlayPainter::newCentreMark(Paint& p) {
    const TrgnUI& ui = p.ui;
    // A panX of 0 stands for no new centre. The mark also stays away while the pan timer runs.
    if (ui.panX == 0 || ui.panTimer.active()) return;
    const plat::Point c = p.screen(ui.panX, ui.panY);
    const int w = p.view.width(), h = p.view.height();
    p.c.setPen(plat::alternatePen(editColour::lightRed));
    p.c.setBrushStyle(plat::BrushStyle::Clear);
    // The frame has the view's own size, centred on the new centre. Its right edge is the left
    // edge plus w, so an odd width survives the halving: 801 gives 400 to the left and 401 to the
    // right. The sums are made in double because the centre may lie far off the screen.
    p.c.rectangle({clampPixel(double(c.x) - w / 2), clampPixel(double(c.y) - h / 2), clampPixel(double(c.x) - w / 2 + w),
                   clampPixel(double(c.y) - h / 2 + h)});
    drawCircle(p.c, c.x, c.y, 8, plat::solidPen(editColour::red), kNoFill);
    const plat::Rect cross = boxAround(c.x, c.y, 16);
    drawLine(p.c, cross.left, c.y, cross.right, c.y, plat::solidPen(editColour::red));
    drawLine(p.c, c.x, cross.top, c.x, cross.bottom, plat::solidPen(editColour::red));
    p.c.setFontSize(os->fontsize());
    p.c.setFontColour(editColour::red);
    drawTextAt(p.c, clampPixel(c.x + 24.0), c.y, plat::taLeft, os->wd("navigate", "New centre"), editColour::white);
}

// ---------------------------------------------------------------- the cutter and its labels

void ToverlayPainter::cutterLine(Paint& p) {
    const std::vector<plat::Point> line = pixels(p.ui.cutterPts);
    drawPolyline(p.c, line, plat::roundPen(editColour::red, 2));
    for (const plat::Point& q : line) drawVertexMark(p.c, q.x, q.y);
}

// Draws three guides from the end of a segment: one straight on and one to each side at right
// angles. With record set, the forward guide is also stored in the controller in world units,
// starting at the last cutter vertex.
void ToverlayPainter::guides(Paint& p, const plat::Point& from, const plat::Point& to, bool record) {
    TrgnUI& ui = p.ui;
    const double length = distance(from, to);
    // A segment this short gives no usable direction, and a length of 0 would divide by zero
    // below. The cutter must have a vertex because back() is read when recording.
    if (length <= 4 || ui.cutter.empty()) return;
    p.repaintAround(to, kGuideLength / 2);
    const double ux = (double(to.x) - from.x) / length, uy = (double(to.y) - from.y) / length;
    if (record) {
        // The guide along the last segment, 2000 pixels long in world units (y up).
        const double mp = p.view.mp();
        ui.guideX = ux * 2000 * mp;
        // Screen y grows downwards and world y upwards, hence the minus. A segment running
        // straight down at mp 0.5 gives a guideY of -1000.
        ui.guideY = -uy * 2000 * mp;
        ui.guideX0 = ui.cutter.back().x;
        ui.guideY0 = ui.cutter.back().y;
    }
    const plat::Pen pen = plat::alternatePen(editColour::silver);
    drawLine(p.c, to.x, to.y, along(to, ux, uy, kGuideLength).x, along(to, ux, uy, kGuideLength).y, pen);
    // The two normals of the direction: for a segment running right, (1, 0), left is (0, -1), up
    // on the screen, and right is (0, 1), down.
    const plat::Point left = along(to, uy, -ux, kGuideLength), right = along(to, -uy, ux, kGuideLength);
    drawLine(p.c, to.x, to.y, left.x, left.y, pen);
    drawLine(p.c, to.x, to.y, right.x, right.y, pen);
}

void ToverlayPainter::lengthLabel(Paint& p, int index, const plat::Point& from, bool withBearing,
                                  const plat::Point& to) {
    const TrgnUI& ui = p.ui;
    const double pixels = distance(from, to);
    // Short segments get no label, since the text would hide them; the snap tool accepts anything
    // over 4 pixels.
    if (pixels <= (ui.ftool == TrgnUI::toolSnap ? 4 : 20)) return;
    Tunits& u = p.units();
    std::string text;
    if (withBearing) {
        const xyrec& a = ui.cutter[static_cast<std::size_t>(index)];
        // The last vertex has no successor, so its bearing runs to the cursor, as it does from any
        // vertex with a star tape. With three vertices, index 2 takes the cursor and index 1 takes
        // vertex 2. This test keeps index + 1 inside the cutter.
        const bool toCursor = index + 1 >= static_cast<int>(ui.cutter.size()) || ui.withStarTape;
        const xyrec b = toCursor ? xyrec{p.view.worldx, p.view.worldy} : ui.cutter[static_cast<std::size_t>(index) + 1];
        text = u.angleStr(bearing(a.x, a.y, b.x, b.y), 1, true);
    } else {
        // The length comes from the pixel distance, so it is only as fine as the screen positions
        // it is measured between.
        text = u.LengthStrEx(pixels * p.view.mp(), u.appropriateDecPlaces(p.view.scale()) + 1, true);
    }
    const plat::PointF mid = labelAbove(from.x, from.y, to.x, to.y, 10);
    drawTurnedLabel(p.c, mid.x, mid.y, readableAngle(double(to.x) - from.x, double(to.y) - from.y), text);
}

// n must be a valid index in both cutter, which holds world positions, and cutterPts, which holds
// their pixels.
void ToverlayPainter::starLabel(Paint& p, int n) {
    const TrgnUI& ui = p.ui;
    const xyrec& a = ui.cutter[static_cast<std::size_t>(n)];
    const plat::Point at = pixel(ui.cutterPts[static_cast<std::size_t>(n)]), c = p.cursor();
    const double length = distance(at, c);
    // The pixel length is a divisor below. A cursor exactly on the point has no direction for the
    // label.
    if (length <= 0) return;
    Tunits& u = p.units();
    // The distance shown is measured in world coordinates; the pixel length serves only to place
    // the label.
    std::string text = u.LengthStrEx(std::hypot(p.view.worldx - a.x, p.view.worldy - a.y),
                                     u.appropriateDecPlaces(p.view.scale()), true);
    if (ui.withAngleLabel) text += "  " + u.angleStr(bearing(a.x, a.y, p.view.worldx, p.view.worldy), 1, true);
    // 10 pixels beyond the point, away from the cursor.
    const double dx = double(c.x) - at.x, dy = double(c.y) - at.y;
    // For a point at (100, 100) and a cursor at (200, 100) the label is placed at (90, 100).
    drawTurnedLabel(p.c, at.x - 10 * dx / length, at.y - 10 * dy / length, readableAngle(dx, dy), text);
}

void ToverlayPainter::tapeTotal(Paint& p) {
    TrgnUI& ui = p.ui;
    double total = 0;
    for (std::size_t i = 1; i < ui.cutter.size(); ++i)
        total += std::hypot(ui.cutter[i].x - ui.cutter[i - 1].x, ui.cutter[i].y - ui.cutter[i - 1].y);
    // The leg from the last vertex to the cursor belongs to the total. back() needs a cutter with
    // at least one vertex, so this must not be called with an empty one.
    total += std::hypot(p.view.worldx - ui.cutter.back().x, p.view.worldy - ui.cutter.back().y);
    Tunits& u = p.units();
    ui.ftapestr = u.LengthStrEx(total, u.appropriateDecPlaces(p.view.scale(), true), false) + " " +
                  u.LinearUnitStr();
    p.c.setFont(plat::Font{"Arial"});
    p.c.setFontSize(10);
    p.c.setFontColour(editColour::black);
    const plat::TextMetrics m = p.c.textMetrics();
    const int half = p.c.textWidth(ui.ftapestr) / 2 + 4, x = p.view.cursorx, y = p.view.cursory;
    // The text's top is at y - 20, so the tint starts 2 pixels above it and ends at its descent. A
    // text 60 pixels wide gets a tint 34 pixels to each side of the cursor.
    const plat::Rect tint{x - half, y - 22, x + half, y + m.ascent + m.descent - 20};
    // The tint goes down before the text, which would otherwise be paled along with the
    // background.
    os->blend->Tint(p.c, tint, editColour::white, 60);
    p.c.setOpaqueText(false);
    p.c.setTextAlign(plat::taCenter | plat::taTop);
    p.c.textOut(x, y - 20, ui.ftapestr);
    p.repaint(tint);
    if (ui.withAngleLabel && !ui.cutterPts.empty())
        lengthLabel(p, static_cast<int>(ui.cutter.size()) - 1, pixel(ui.cutterPts.back()), true, p.cursor());
}

// ---------------------------------------------------------------- hits and near vertices

void ToverlayPainter::hoverMarks(Paint& p) {
    TrgnUI& ui = p.ui;
    if (ui.g && ui.g->hits().count() > 0) {
        // Only the first hit is marked. The bits of hittype steer the marks: 4 gives the red ring
        // of a vertex, 2 without 4 marks both ends of an edge, and 64 adds the text frame.
        const Thitrec& h = *ui.g->hits().getitem(0);
        const bool vertex = (h.hittype & 4) != 0;
        if (!vertex && (h.hittype & 2) && h.index >= 0 && h.index < ui.g->getcount()) {
            const Tgob& gob = *ui.g->getItem(h.index);
            if (h.loop >= 0 && h.loop < static_cast<int>(gob.xy.size())) {
                const Txyvalues& ring = gob.xy[static_cast<std::size_t>(h.loop)];
                // An edge runs from vertex to vertex + 1. Each end is tested against the ring by
                // itself, so an index past the end drops one mark and not both.
                for (int k : {h.vertex, h.vertex + 1})
                    if (k >= 0 && k < static_cast<int>(ring.size())) {
                        const plat::Point e = p.screen(ring[static_cast<std::size_t>(k)]);
                        drawCircle(p.c, e.x, e.y, 4, plat::solidPen(editColour::red), kNoFill);
                        p.repaintAround(e, 5);
                    }
            }
        }
        const plat::Point at = p.screen(h.x, h.y);
        drawCircle(p.c, at.x, at.y, 6, plat::roundPen(vertex ? editColour::red : editColour::green, 2), kNoFill);
        if (h.hittype & 64) textFrame(p, h.index);
    }
    const plat::Pen red = plat::solidPen(editColour::red);
    if (ui.snappedToGuide) {
        const int v = ui.snappedToVertex;
        if (v >= 0 && v < static_cast<int>(ui.cutterPts.size()))
            drawCircle(p.c, ui.cutterPts[static_cast<std::size_t>(v)].x, ui.cutterPts[static_cast<std::size_t>(v)].y,
                       6, red, editColour::yellow);
        // The cursor's circle is larger when a cutter vertex is marked as well, so the two stay
        // distinct where they overlap.
        drawCircle(p.c, p.view.cursorx, p.view.cursory, v >= 0 ? 8 : 6, red, editColour::yellow);
    }
    if (ui.snappedToOther && !ui.otherXYU.empty()) {
        const xyzrec& q = ui.otherXYU.back();
        const plat::Point at = p.screen(q.x, q.y);
        drawSquare(p.c, at.x, at.y, 5, plat::solidPen(editColour::orange()),
                   q.z == 0 ? editColour::amber() : editColour::yellowGreen());
    }
    if (ui.overStart && !ui.cutterPts.empty())
        drawSquare(p.c, ui.cutterPts[0].x, ui.cutterPts[0].y, 7, plat::solidPen(editColour::orange()),
                   editColour::paleLime());
}

void ToverlayPainter::snapCandidates(Paint& p, bool onlyOthers) {
    TrgnUI& ui = p.ui;
    // Reset before the early return, so that no candidate from an earlier paint survives when this
    // one finds none. Without onlyOthers the old snapX stays until a hit replaces it.
    if (onlyOthers) ui.snapX = kNotSet;
    if (ui.hits2.count() == 0 || (onlyOthers && (!ui.g || ui.g->hits().count() == 0))) return;
    for (int i = 0; i < ui.hits2.count(); ++i) {
        const Thitrec& h = *ui.hits2.getitem(i);
        // Objects already among the array's own hits are left out. The test above has made sure
        // that ui.g is set.
        if (onlyOthers && ui.g->hits().inList(h.index)) continue;
        const plat::Point at = p.screen(h.x, h.y);
        drawCircle(p.c, at.x, at.y, 6, plat::roundPen((h.hittype & 4) ? editColour::red : editColour::green, 2),
                   kNoFill);
        // Every drawn candidate overwrites the one before, so the last one in hits2 is the snap
        // position that remains.
        ui.snapX = h.x;
        ui.snapY = h.y;
    }
}

void ToverlayPainter::nearVertices(Paint& p) {
    const TrgnUI& ui = p.ui;
    const plat::Point c = p.cursor();
    if (ui.withProximity && ui.nearMin < kNotSet) {
        const plat::Point n = p.screen(ui.nearX, ui.nearY);
        drawLine(p.c, n.x, n.y, c.x, c.y, plat::alternatePen(editColour::red));
        const double length = distance(n, c);
        if (length > 0) {
            // The label sits 30 pixels past the cursor, on the side away from the vertex: with the
            // vertex at (100, 100) and the cursor at (160, 100) it is centred at (190, 100).
            const plat::Point at = along(c, (double(c.x) - n.x) / length, (double(c.y) - n.y) / length, 30);
            p.c.setFontSize(8);
            p.c.setFontColour(editColour::black);
            drawCentredText(p.c, at.x, at.y, p.units().LengthStrEx(ui.nearMin, 2, true), editColour::yellow);
        }
    }
    const plat::Pen green = plat::solidPen(editColour::green);
    // Two passes put the vertices with a positive z on top, so a plain one at the same place
    // cannot hide them.
    for (bool shared : {false, true})
        for (const xyzrec& v : ui.nearBy)
            if ((v.z > 0) == shared) {
                const plat::Point at = p.screen(v.x, v.y);
                drawCircle(p.c, at.x, at.y, 3, green, shared ? editColour::lightOrange : editColour::yellow);
            }
    for (const xyrec& v : ui.otherNearBy) {
        const plat::Point at = p.screen(v);
        drawCircle(p.c, at.x, at.y, 3, plat::solidPen(editColour::white), editColour::orange());
    }
}

// ---------------------------------------------------------------- the edit tool's drags

void ToverlayPainter::dragLine(Paint& p, int object, int ring, int vertex) {
    const TrgnUI& ui = p.ui;
    if (!ui.g || object < 0 || object >= ui.g->getcount()) return;
    const Tgob& gob = *ui.g->getItem(object);
    if (ring < 0 || ring >= static_cast<int>(gob.xy.size())) return;
    const Txyvalues& xy = gob.xy[static_cast<std::size_t>(ring)];
    const int n = static_cast<int>(xy.size());
    // Two points are the least that make an edge, and xy[1] is read below without a further test.
    if (n < 2 || vertex < 0 || vertex >= n) return;
    // A polygon's ring repeats its first point at the end, so the neighbours wrap round. In a
    // square of five points, vertex 0 is joined to points 3 and 1, and so is vertex 4. The end of
    // an open line has just one neighbour.
    const bool polygon = gob.obType() == 6;
    std::vector<plat::Point> line;
    if (vertex > 0) line.push_back(p.screen(xy[static_cast<std::size_t>(vertex - 1)]));
    else if (polygon && n > 2) line.push_back(p.screen(xy[static_cast<std::size_t>(n - 2)]));
    line.push_back(p.screen(xy[static_cast<std::size_t>(vertex)]));
    if (vertex < n - 1) line.push_back(p.screen(xy[static_cast<std::size_t>(vertex + 1)]));
    else if (polygon) line.push_back(p.screen(xy[1]));
    drawPolyline(p.c, line, plat::solidPen(editColour::red));
    // The boxes are united into one rectangle, which therefore covers the edges between the points
    // too.
    for (const plat::Point& q : line) p.repaintAround(q, 2);
}

void ToverlayPainter::draggedObject(Paint& p, int object) {
    const TrgnUI& ui = p.ui;
    if (!ui.g || object < 0 || object >= ui.g->getcount()) return;
    const Tgob& gob = *ui.g->getItem(object);
    if (gob.obType() != 2 && gob.obType() != 20) return;
    for (const Txyvalues& ring : gob.xy) {
        std::vector<plat::Point> line;
        for (const xyrec& q : ring) line.push_back(p.screen(q));
        drawPolyline(p.c, line, plat::solidPen(editColour::red));
    }
}

void ToverlayPainter::textFrame(Paint& p, int object) {
    TrgnUI& ui = p.ui;
    if (!ui.g || object < 0 || object >= ui.g->getcount()) return;
    Tgob& gob = *ui.g->getItem(object);
    // The callback runs before the type and rings are looked at, so it is called for objects of
    // other types as well, and a change it makes to this one shows in the frame.
    if (ui.onWantGrayObject) ui.onWantGrayObject(gob);
    if (gob.obType() != 20 || gob.xy.empty()) return;
    // Set only for an object of type 20 with a ring; otherwise the earlier textHit stays.
    ui.textHit = object;
    std::vector<plat::Point> line;
    for (const xyrec& q : gob.xy[0]) line.push_back(p.screen(q));
    drawPolyline(p.c, line, plat::alternatePen(editColour::red));
    p.c.setPen(plat::solidPen(editColour::red));
    p.c.setBrushStyle(plat::BrushStyle::Solid);
    p.c.setBrushColour(editColour::red);
    for (const plat::Point& q : line) p.c.fillRect(boxAround(q.x, q.y, 2));
}

// ---------------------------------------------------------------- the selection gesture

void ToverlayPainter::hitChoice(Paint& p) {
    const TrgnUI& ui = p.ui;
    const plat::Point down{p.view.downx, p.view.downy}, c = p.cursor();
    // The figure is drawn twice, a wide yellow line first and the red one over it, so that it
    // shows on light and dark ground.
    for (const plat::Pen& pen : {plat::roundPen(editColour::yellow, 2), plat::alternatePen(editColour::red)}) {
        p.c.setPen(pen);
        p.c.setBrushStyle(plat::BrushStyle::Clear);
        switch (ui.hitChoice) {
        case 1:
            // Sorting the corners lets the drag run in any direction from the press.
            p.c.rectangle({clampPixel(std::min(down.x, c.x)), clampPixel(std::min(down.y, c.y)),
                           clampPixel(std::max(down.x, c.x)), clampPixel(std::max(down.y, c.y))});
            break;
        // A circle about the press point that passes through the cursor: from (10, 10) to (13, 14)
        // the radius is 5.
        case 2: p.c.ellipse(boxAround(down.x, down.y, std::round(distance(down, c)))); break;
        case 3:
        case 4: {
            std::vector<plat::Point> line = pixels(ui.cutterPts);
            // The cursor is added to a copy, so cutterPts keeps only the points already placed.
            line.push_back(c);
            p.c.polyline(line);
            break;
        }
        default: break;
        }
    }
}

// ---------------------------------------------------------------- the pan frame

void ToverlayPainter::drawPanFrame(TrgnUI& ui, Tview& view) {
    if (!ui.withPanFrame || !view.canvas) return;
    plat::Canvas& c = *view.canvas;
    const plat::Rect b = view.box;
    const plat::Rect inner{b.left + 30, b.top + 30, b.right - 30, b.bottom - 30};
    ui.panBox = inner;
    const int pale = editColour::paleRed();
    // The strips meet without overlapping: the top and bottom ones take the full width and the
    // side ones only the height between. An overlap would be tinted twice and show darker corners.
    for (const plat::Rect& strip : {plat::Rect{b.left, b.top, b.right, inner.top},
                                    plat::Rect{b.left, inner.bottom, b.right, b.bottom},
                                    plat::Rect{b.left, inner.top, inner.left, inner.bottom},
                                    plat::Rect{inner.right, inner.top, b.right, inner.bottom}})
        os->blend->Tint(c, strip, pale, 22);
    const int state = c.saveState();
    // The rays start at the centre, and this clip leaves only their parts in the border. The state
    // is restored before the inner rectangle is drawn.
    c.excludeClipRect(inner);
    c.setPen(plat::alternatePen(editColour::red));
    const double cx = (inner.left + inner.right) / 2.0, cy = (inner.top + inner.bottom) / 2.0;
    // 48 rays stand 7.5 degrees apart. Their length is the inner box's full width, twice the
    // distance from the centre to its left or right side.
    for (int k = 0; k < 48; ++k) {
        const double a = k * 2 * std::numbers::pi / 48;
        const double r = inner.width();
        c.polyline({{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))},
                    {static_cast<int>(std::lround(cx + r * std::cos(a))), static_cast<int>(std::lround(cy + r * std::sin(a)))}});
    }
    c.restoreState(state);
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.rectangle(inner);
    // In a turned view the world x changes along a vertical edge, so one number could not describe
    // it.
    if (view.rotation != 0) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.worldXY(x1, y1, inner.left, inner.top);
    view.worldXY(x2, y2, inner.right, inner.bottom);
    Tunits& u = view.units ? *view.units : *units;
    const int dec = u.appropriateDecPlaces(view.scale());
    auto number = [&](double v) { return os->DoubleToStr(v, dec); };
    c.setFontSize(7);
    c.setFontColour(editColour::darkGrey);
    c.setOpaqueText(false);
    plat::Font turned = c.font();
    c.setTextAlign(plat::taLeft | plat::taBaseline);
    c.textOut(inner.left, inner.top - 3, number(x1));
    c.setTextAlign(plat::taLeft | plat::taTop);
    c.textOut(inner.left, inner.bottom + 3, number(x1));
    c.setTextAlign(plat::taRight | plat::taBaseline);
    c.textOut(inner.right, inner.top - 3, number(x2));
    c.setTextAlign(plat::taRight | plat::taTop);
    c.textOut(inner.right, inner.bottom + 3, number(x2));
    // Escapement counts in tenths of a degree, so -900 and 900 are quarter turns in opposite
    // directions for the y values on the left and right edges.
    turned.escapement = -900;
    c.setFont(turned);
    c.setFontSize(7);
    c.setTextAlign(plat::taLeft | plat::taBaseline);
    c.textOut(inner.left - 3, inner.top, number(y1));
    c.textOut(inner.left - 3, inner.bottom, number(y2));
    turned.escapement = 900;
    c.setFont(turned);
    c.setFontSize(7);
    c.textOut(inner.right + 6, inner.top, number(y1));
    c.textOut(inner.right + 6, inner.bottom, number(y2));
    // Back to level text, so that whatever is drawn next on this canvas is not turned.
    turned.escapement = 0;
    c.setFont(turned);
}

// ---------------------------------------------------------------- rotation and move

void ToverlayPainter::drawSelectionRings(const Tselection& s, Tview& view, bool turned) {
    // The canvas is used without a test; drawRotation and drawMoving both return early when it is
    // null.
    plat::Canvas& c = *view.canvas;
    c.setPen(plat::alternatePen(editColour::red));
    c.setBrushStyle(plat::BrushStyle::Clear);
    // No angle taken yet (below -pi): drawn unturned.
    const double angle = s.frotation < -std::numbers::pi ? 0 : s.frotation;
    // A move shifts each point by the way from the press to the current position: down at (10, 10)
    // and copy at (15, 12) gives (5, 2). A turn ignores this shift.
    const double dx = s.copyx - s.downx, dy = s.copyy - s.downy;
    for (const Tgob* gob : s.a)
        for (const Txyvalues& ring : gob->xy) {
            std::vector<plat::Point> line;
            for (const xyrec& q : ring) {
                xyrec w{q.x + dx, q.y + dy};
                if (turned) {
                    const double rx = q.x - s.copyx, ry = q.y - s.copyy, r = std::hypot(rx, ry);
                    // The point's bearing about (copyx, copyy) is taken from the +y axis, so a
                    // positive angle turns clockwise. A point 10 above the pivot, turned by pi /
                    // 2, lands 10 to its right.
                    const double b = std::atan2(rx, ry) + angle;
                    w = {s.copyx + r * std::sin(b), s.copyy + r * std::cos(b)};
                }
                std::int32_t xi = 0, yi = 0;
                view.screenXY(w.x, w.y, xi, yi);
                line.push_back({xi, yi});
            }
            // A ring of a single point has no line to draw and shows as a circle; an empty ring
            // draws nothing.
            if (line.size() == 1) c.ellipse(boxAround(line[0].x, line[0].y, 8));
            else if (line.size() > 1) c.polyline(line);
        }
}

void ToverlayPainter::drawClickToFinish(plat::Canvas& c, int x, int y) {
    c.setFontSize(os->fontsize());
    c.setFontColour(editColour::black);
    drawTextAt(c, x + 8, y, plat::taLeft, os->wd("edit", "Click to finish"), kNoFill);
}

void ToverlayPainter::drawRotation(const Tselection& s, Tview& view) {
    if (!view.canvas) return;
    plat::Canvas& c = *view.canvas;
    drawSelectionRings(s, view, true);
    std::int32_t cx = 0, cy = 0;
    view.screenXY(s.copyx, s.copyy, cx, cy);
    drawLine(c, cx, cy, view.cursorx, view.cursory, plat::dashedPen(editColour::red, 2, {2, 1}));
    drawClickToFinish(c, view.cursorx, view.cursory);
    // Follows the rule of drawSelectionRings, so the number shown agrees with the drawn angle:
    // below -pi it counts as 0.
    double degrees = s.frotation < -std::numbers::pi ? 0 : s.frotation * 180 / std::numbers::pi;
    // If the first selected object is of type 1, its own rotation is added: one standing at 30
    // degrees and turned by 45 shows 75.
    if (!s.a.empty() && s.a.front()->obType() == 1) degrees += s.a.front()->textrotation();
    Tunits& u = view.units ? *view.units : *units;
    c.setTextAlign(plat::taLeft | plat::taTop);
    c.textOut(view.cursorx + 18, view.cursory + 14, u.anglestr(degrees, true));
}

void ToverlayPainter::drawMoving(const Tselection& s, Tview& view) {
    if (!view.canvas) return;
    drawSelectionRings(s, view, false);
    drawClickToFinish(*view.canvas, view.cursorx, view.cursory);
}
