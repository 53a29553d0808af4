/*
 * Captures areas enclosed by line work as polygons, and edits that line work by deleting stretches
 * and adding temporary lines. drawMono rasters the lines into mono, and both hovering and
 * capturing read that picture, so it must be redrawn whenever the view or the lines change.
 * mouseMove works out what lies under the cursor and leaves it in hitgob, hitrec and valid;
 * mouseUp then acts on that state, which means a move has to come before the release. The captured
 * polygons live in polys apart from the lines and are never drawn into mono.
 */
#include "vector_tools/p_floodFill.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "platform/mono_region.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kSnapPixels = 3;

// Clips the segment to the box [0, w] x [0, h] (Liang-Barsky); false when none of it is inside.
bool clip(double& x1, double& y1, double& x2, double& y2, double w, double h) {
    // t0 and t1 bound the visible part as fractions of the segment. From x = -10 to 10 in a box 5
    // wide, the left edge raises t0 to 0.5 and the right edge lowers t1 to 0.75, leaving x from 0
    // to 5.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1, w - x1, y1, h - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it, and dividing by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The start is kept aside because x1 and y1 are overwritten before the end point is worked out
    // from them.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    // NaN slips through the comparisons above, so it is caught here, before the caller rounds the
    // values to integers.
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

}  // namespace

TfloodFill::TfloodFill() {
    fd.checkForCuts = fd.checkSelfCuts = true;
    // The engine keeps a pointer to this object's own temp, which is one reason the class must not
    // be copied.
    fd.temp = &temp;
}

TfloodFill::~TfloodFill() = default;

void TfloodFill::sourceLoaded(TgobArrays* sources) {
    layers = sources;
    temp.clearObjects();
    linexy.clear();
    // The pointer may refer to an object of the previous layers or to a temporary line just
    // cleared.
    hitgob = nullptr;
    stretch.forget();
    saveLinesEnabled = includeEnabled = false;
}

void TfloodFill::setCutChecks(bool on) { fd.checkForCuts = fd.checkSelfCuts = on; }

void TfloodFill::blacken(int x, int y) {
    // Clipping allows x = width and y = height, which lie one pixel outside the picture, so this
    // test is needed even for clipped segments.
    if (x < 0 || y < 0 || x >= mono.width() || y >= mono.height()) return;
    // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, mask 0x20. A cleared
    // bit is black.
    mono.scanLine(y)[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
}

void TfloodFill::drawChain(const Tview& view, const Txyvalues& chain) {
    const double w = mono.width(), h = mono.height();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        view.screenXYd(chain[i].x, chain[i].y, x1, y1);
        if (i + 1 == chain.size()) {
            // The last vertex has no segment of its own; the dot matters for a chain of a single
            // point. It is not clipped, so the limit of 1e9 keeps the rounded value within an int.
            if (std::isfinite(x1) && std::isfinite(y1) && std::fabs(x1) < 1e9 && std::fabs(y1) < 1e9)
                blacken(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
            break;
        }
        view.screenXYd(chain[i + 1].x, chain[i + 1].y, x2, y2);
        if (!clip(x1, y1, x2, y2, w, h)) continue;
        int ax = static_cast<int>(std::lround(x1)), ay = static_cast<int>(std::lround(y1));
        const int bx = static_cast<int>(std::lround(x2)), by = static_cast<int>(std::lround(y2));
        const int dx = std::abs(bx - ax), dy = -std::abs(by - ay), sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        // Bresenham's line: x and y may both step in one turn, so (0,0) to (2,1) blackens (0,0),
        // (1,1) and (2,1). Such a diagonal step still holds back the fill in hoverSpans, which
        // moves only sideways, up and down.
        for (int err = dx + dy;;) {
            blacken(ax, ay);
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }
}

void TfloodFill::drawMono(const Tview& view, int width, int height) {
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    // A picture of no size is raised to one pixel, so that the rows below exist.
    mono.setSize(std::max(width, 1), std::max(height, 1));
    for (int y = 0; y < mono.height(); ++y) std::fill_n(mono.scanLine(y), mono.bytesPerLine(), 0xFF);
    const auto draw = [&](const TgobArray& g) {
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& gob = *g.getItem(i);
            // Only lines (2) and polygons (6) form borders; other object types are left out.
            if (gob.obType() != 2 && gob.obType() != 6) continue;
            for (const Txyvalues& part : gob.xy) drawChain(view, part);
        }
    };
    if (layers)
        for (int l = 0; l < layers->getcount(); ++l) draw(*layers->getitem(l));
    draw(temp);
}

bool TfloodFill::monoWhite(int x, int y) const {
    if (x < 0 || y < 0 || x >= mono.width() || y >= mono.height()) return false;
    // scanLine is not const, hence the cast; the byte is only read.
    return (const_cast<plat::Bitmap&>(mono).scanLine(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

std::vector<TfloodFill::Tspan> TfloodFill::hoverSpans(int x, int y) const {
    std::vector<Tspan> spans;
    if (!monoWhite(x, y)) return spans;
    const int w = mono.width(), h = mono.height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const auto open = [&](int px, int py) {
        return !seen[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)] &&
               monoWhite(px, py);
    };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        // Two runs can stack the same pixel before it is filled, so it is tested again when taken
        // off.
        if (!open(sx, sy)) continue;
        // The stacked pixel need not be the start of its run, so the run grows to both sides; x2
        // ends just past the last open pixel.
        int x1 = sx, x2 = sx + 1;
        while (x1 > 0 && open(x1 - 1, sy)) --x1;
        while (x2 < w && open(x2, sy)) ++x2;
        std::fill_n(seen.begin() + static_cast<std::ptrdiff_t>(sy) * w + x1, x2 - x1, 1);
        spans.push_back({sy, x1, x2});
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            // One pixel per open run in the neighbouring row is enough, as the run is widened when
            // its turn comes. nx == x1 covers a run that began further left.
            for (int nx = x1; nx < x2; ++nx)
                if (open(nx, ny) && (nx == x1 || !open(nx - 1, ny))) stack.emplace_back(nx, ny);
        }
    }
    return spans;
}

void TfloodFill::mouseMove(const Tview& view, int x, int y) {
    hitgob = nullptr;
    mousex = x;
    mousey = y;
    if (!layers || layers->getcount() == 0) return;
    double wx = 0, wy = 0;
    view.worldXY(wx, wy, x, y);
    // While a line is being dragged only its loose end follows the cursor; hitgob stays null and
    // valid false, so nothing else is highlighted.
    if (drawingTemporary()) {
        cursorx = wx;
        cursory = wy;
        valid = false;
        return;
    }
    // The pixel distance is turned into world units, so the reach on screen stays the same at
    // every zoom.
    const double snap = kSnapPixels * view.mp();
    const Thitrec* hit = nullptr;
    if (layers->hitEdge(wx, wy, snap, hitgob)) hit = layers->hit;
    else if (temp.hitEdge(wx, wy, snap, true)) {
        hit = temp.hits().getitem(0);
        hitgob = temp.getItem(hit->index);
    }
    if (hit) {
        // The place is copied out of the hit list, so the later deletion does not depend on that
        // list staying unchanged.
        hitrec.vertex = hit->vertex;
        hitrec.u = hit->u;
        hitrec.loop = hit->loop;
    }
    valid = !hitgob && monoWhite(x, y) && polys.hitPoly(wx, wy) < 0;
}

bool TfloodFill::mouseDown(const Tview& view, plat::ShiftState shift, int x, int y) {
    if (!(shift & plat::ssShift)) return true;
    double wx = 0, wy = 0;
    view.worldXY(wx, wy, x, y);
    // A single point in linexy is what makes drawingTemporary true until the release adds the
    // second.
    linexy = {{wx, wy}};
    cursorx = wx;
    cursory = wy;
    return false;
}

TfloodFill::Trelease TfloodFill::mouseUp(const Tview& view, int x, int y, bool panned) {
    if (panned) return Trelease::nothing;
    double wx = 0, wy = 0;
    view.worldXY(wx, wy, x, y);
    // The order sets the priority: finishing a temporary line, then deleting a stretch, then
    // capturing, and last removing a captured polygon.
    if (drawingTemporary()) {
        linexy.push_back({wx, wy});
        // A shift-click without movement has two equal points and adds no line.
        if (linexy[0] != linexy[1]) temp.getItem(temp.add(2, linexy))->updateBounds();
        linexy.clear();
        return Trelease::temporaryLine;
    }
    if (hitgob && layers) {
        stretch.deleteStretch(*layers, *hitgob, hitrec);
        hitgob = nullptr;
        saveLinesEnabled = includeEnabled = true;
        return Trelease::stretchDeleted;
    }
    if (valid) {
        // The cursor now lies in a filled area, so a second click without a move does not capture
        // it again but removes the polygon.
        valid = false;
        return capture(view, x, y);
    }
    const int inside = polys.hitPoly(wx, wy);
    if (inside < 0) return Trelease::nothing;
    polys.Delete(inside);
    polys.updateBounds();
    return Trelease::removed;
}

// The steps depend on each other: the engine makes a mask of the area, the mask becomes a region,
// the region's outline becomes pixel loops, and these are turned into world rings along the source
// lines.
TfloodFill::Trelease TfloodFill::capture(const Tview& view, int x, int y) {
    if (!layers || !monoWhite(x, y)) return Trelease::nothing;
    fd.temp = &temp;
    plat::Bitmap& mask = fd.getMask(mono, x, y);
    std::unique_ptr<plat::MonoRegion> region = fd.MaskToRgn(mask);
    if (!region || region->isEmpty()) return Trelease::nothing;
    TpolyPoints loops;
    const bool traced = fd.RgnToXY(mask, region.get(), loops);
    region.reset();
    if (!traced) return Trelease::nothing;
    const plat::Rect& box = fd.box;
    // In a picture 800 pixels wide, an area touching column 0, or whose right side reaches 799, is
    // refused.
    if (box.left <= 0 || box.top <= 0 || box.right >= mono.width() - 1 || box.bottom >= mono.height() - 1) {
        reportSound();  // not closed within the view
        return Trelease::refused;
    }
    TpolyXyValues rings;
    fd.PointsToXY(view, *layers, box, loops, rings);
    if (rings.empty() || rings[0].size() < 4) return Trelease::nothing;
    polys.getItem(polys.add(6, rings))->updateBounds();
    polys.updateBounds();
    return Trelease::captured;
}

bool TfloodFill::undo() {
    // Undoing may change the objects of the layers, so the hit from the last move is dropped
    // first.
    hitgob = nullptr;
    if (!stretch.undo()) return false;
    includeEnabled = false;
    return true;
}

bool TfloodFill::saveEnabled() const {
    for (int i = 0; i < polys.getcount(); ++i)
        if (polys.getItem(i)->obType() == 6) return true;
    return false;
}

void TfloodFill::linesLayer(TgobArray& out) const {
    out.clear();
    if (layers) layers->saveTo(out);
    if (includeTemporary) out.append(temp, false, false);
    // The count is fixed before the loop, since the rings added below go to the end and are
    // already lines.
    const int count = out.getcount();
    for (int i = 0; i < count; ++i) {
        Tgob& gob = *out.getItem(i);
        if (gob.obType() != 6) continue;
        // A polygon with three rings ends as three lines: the inner rings are appended as new
        // objects, then the object itself keeps ring 0 and changes its type.
        for (std::size_t r = 1; r < gob.xy.size(); ++r) out.getItem(out.add(2, gob.xy[r]))->updateBounds();
        gob.xy.resize(std::min<std::size_t>(gob.xy.size(), 1));
        gob.setType(2);
        gob.updateBounds();
    }
    out.updateBounds();
}

bool TfloodFill::saveLines(const std::string& file) {
    TgobArray out;
    linesLayer(out);
    if (TwriteDra().write(out, file)) return true;
    reportError("writing file failed");
    return false;
}
