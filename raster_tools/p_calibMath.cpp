/*
 * Turns reference points and typed values into a calibration, or into a map box and triangle mesh
 * for a stretched copy. Methods 1 to 4 go through calibrationOf, which places the image by point
 * A, or by typed edges in method 4. The four-corner plan takes a single call. The many-point plan
 * takes three steps in order: multiPointStart, a bitmap turned by its rotation, then
 * multiPointPlan with the same start. Bad input ends at refuse, which hands back a term and false;
 * by then the output arguments may be partly written.
 */
#include "raster_tools/p_calibMath.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom_warp.h"
#include "platform/image_limits.h"

const char* const kInvalidValues = "Invalid values";
const char* const kTooLarge = "too large";

namespace {

// Many divisions below have no guard of their own: a zero divisor gives infinity or NaN, which
// this test catches afterwards. NaN makes a comparison such as w < 1 false, so range tests alone
// would let it through.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double pixelDistance(const TcalibPt& a, const TcalibPt& b) { return std::hypot(b.px - a.px, b.py - a.py); }
double mapDistance(const TcalibPt& a, const TcalibPt& b) { return std::hypot(b.wx - a.wx, b.wy - a.wy); }

bool refuse(std::string& why, const char* term) {
    why = term;
    return false;
}

// The output of a box at mp metres a pixel, held to the image limit, or to kBandedPixelLimit
// when it is written in bands.
bool outputSize(TwarpPlan& plan, std::string& why, int bandedBytes = 0) {
    // A box 1000 m wide at 2 m a pixel gives w = 500. The sizes stay double until checked, since
    // casting a value beyond the range of int is undefined.
    const double w = std::round((plan.x2 - plan.x1) / plan.mp), h = std::round((plan.y2 - plan.y1) / plan.mp);
    if (!finite({w, h}) || w < 1 || h < 1) return refuse(why, kInvalidValues);
    // At 3 bytes a pixel 100000 x 50000 makes 1.5e10 and fits, while 100000 x 60000 makes 1.8e10
    // and is refused. Without bands the sides are capped at 1e15 first, so that the cast stays
    // within 64 bits.
    const bool fits = bandedBytes > 0 ? w <= kLargestBandedSide && h <= kLargestBandedSide &&
                                            w * h * bandedBytes <= kBandedPixelLimit
                             : plat::fitsImageLimit(static_cast<std::int64_t>(std::min(w, 1e15)),
                                                    static_cast<std::int64_t>(std::min(h, 1e15)));
    if (!fits) return refuse(why, kTooLarge);
    plan.width = static_cast<int>(w);
    plan.height = static_cast<int>(h);
    return true;
}

// The corner of an image h pixels high whose point A lies at its map position.
void cornerFromA(const TcalibPt& a, int h, double mp, double& x1, double& y1) {
    // Map y runs up, so the lower edge lies h - py pixels below A. With h 100, py 30, mp 2 and wy
    // 500, y1 is 500 - 2 * 70 = 360.
    x1 = a.wx - mp * a.px;
    y1 = a.wy - mp * (h - a.py);
}

}  // namespace

std::string pointLabel(int index) {
    std::string label;
    index = std::max(index, 0);
    // Digits come out lowest first, so each goes in at the front: 27 gives B, then 27 / 26 = 1
    // gives another B. The test stands at the end so that index 0 still yields A.
    do {
        label.insert(label.begin(), static_cast<char>('A' + index % 26));
        index /= 26;
    } while (index > 0);
    return label;
}

// The order matters to later code: left before right for two points, and clockwise from the top
// left for method 5, as fourCornerPlan reads A to D.
TcalibPts placedPoints(int method, double w, double h) {
    TcalibPts pts;
    auto put = [&](double px, double py) { pts.push_back({px, py}); };
    switch (method) {
        case 1: put(w / 2, h / 2); break;
        case 2:
        case 3:
            put(w / 4, h / 2);
            put(3 * w / 4, h / 2);
            break;
        case 5:
            put(w / 8, h / 8);
            put(7 * w / 8, h / 8);
            put(7 * w / 8, 7 * h / 8);
            put(w / 8, 7 * h / 8);
            break;
        default: break;
    }
    defaultMapPositions(pts, h);
    return pts;
}

void defaultMapPositions(TcalibPts& pts, double h) {
    for (TcalibPt& p : pts) {
        p.wx = p.px;
        p.wy = h - p.py;
    }
}

void calibratedMapPositions(TcalibPts& pts, double h, double x1, double y1, double mp) {
    for (TcalibPt& p : pts) {
        p.wx = x1 + mp * p.px;
        p.wy = y1 + mp * (h - p.py);
    }
}

double calibRotation(const TcalibPt& a, const TcalibPt& b) {
    // Map y is differenced as a less b because it runs up where pixel y runs down. Both bearings
    // then turn the same way, and points at their default map positions give 0, apart from
    // rounding.
    return trig->arcTan(b.px - a.px, b.py - a.py) - trig->arcTan(b.wx - a.wx, a.wy - b.wy);
}

double rotationDegrees(double radians) { return radians * 57.29577951308232; }

void calibratedValues(int method, TcalibValues& values, double x1, double y1, double x2, double mp) {
    switch (method) {
        // Inverse of method 1 in calibrationOf: a printed dot is 25.4 / (1000 * dpi) metres wide,
        // and the scale is mp divided by that.
        case 1: values.scale = mp * values.dpi * 1000 / 25.4; break;
        // placedPoints sets A and B at a quarter and three quarters of the width, so they are half
        // the width apart.
        case 2: values.distance = (x2 - x1) / 2; break;
        case 4:
            values.leftX = x1;
            values.bottomY = y1;
            values.distance = x2 - x1;
            break;
        default: break;
    }
}

bool calibrationOf(int method, const TcalibPts& pts, int w, int h, TcalibValues& values, TcalibResult& result,
                   std::string& why) {
    const std::size_t needed = method == 4 ? 0 : method == 1 ? 1 : 2;
    // The count is checked before pts[0] and pts[1] are read. Method 4 works from typed edges and
    // needs no points.
    if (method < 1 || method > 4 || pts.size() < needed || w <= 0 || h <= 0) return refuse(why, kInvalidValues);
    double mp = 0, x1 = 0, y1 = 0;
    switch (method) {
        // At 300 d.p.i. and 1:10000 this is 10000 / 11811.02, about 0.847 m a pixel. A d.p.i. of 0
        // or less leaves mp at 0, which the last test refuses.
        case 1: mp = values.dpi > 0 ? values.scale / (values.dpi * 1000 / 25.4) : 0; break;
        case 2: mp = values.distance / pixelDistance(pts[0], pts[1]); break;
        case 3:
            values.distance = mapDistance(pts[0], pts[1]);
            mp = values.distance / pixelDistance(pts[0], pts[1]);
            break;
        default: mp = values.distance / w; break;
    }
    if (method == 4) {
        x1 = values.leftX;
        y1 = values.bottomY;
    } else if (finite({mp})) {
        cornerFromA(pts[0], h, mp, x1, y1);
    }
    // The far corner is tested too, since x1 + mp * w can overflow while its parts are finite.
    // result is written after this test, so a refusal leaves it unchanged.
    if (!finite({mp, x1, y1, mp * w, mp * h, x1 + mp * w, y1 + mp * h}) || mp <= 0) return refuse(why, kInvalidValues);
    result = {mp, x1, y1};
    return true;
}

bool fourCornerPlan(const TcalibPts& pts, int w, int h, TwarpPlan& plan, std::string& why, int bandedBytes) {
    if (pts.size() < 4 || w <= 0 || h <= 0) return refuse(why, kInvalidValues);
    const TcalibPt &A = pts[0], &B = pts[1], &C = pts[2], &D = pts[3];
    plan = {};
    // Each diagonal has its own metres per pixel and the larger is taken: 2.0 and 2.5 give 2.5,
    // the coarser output.
    plan.mp = std::max(mapDistance(A, C) / pixelDistance(A, C), mapDistance(B, D) / pixelDistance(B, D));
    if (!finite({plan.mp}) || plan.mp <= 0) return refuse(why, kInvalidValues);
    TfourCorners corners;
    corners.setTopLeft(A.px, A.py, A.wx, A.wy);
    corners.setTopRight(B.px, B.py, B.wx, B.wy);
    corners.setBottomRight(C.px, C.py, C.wx, C.wy);
    corners.setBottomLeft(D.px, D.py, D.wx, D.wy);
    const xyrec imageCorners[] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    bool first = true;
    // The box has to hold the entire image, not just the shape A to D, so the image's own corners
    // are carried to the map.
    for (const xyrec& c : imageCorners) {
        double x = 0, y = 0;
        if (!corners.AtoB(c.x, c.y, x, y) || !finite({x, y})) return refuse(why, kInvalidValues);
        plan.x1 = first ? x : std::min(plan.x1, x);
        plan.x2 = first ? x : std::max(plan.x2, x);
        plan.y1 = first ? y : std::min(plan.y1, y);
        plan.y2 = first ? y : std::max(plan.y2, y);
        first = false;
    }
    // A margin of 5 output pixels a side: 1000 m at 2 m a pixel becomes 1020 m, or 510 pixels. It
    // has to come before outputSize, which measures the box.
    plan.x1 -= 5 * plan.mp;
    plan.y1 -= 5 * plan.mp;
    plan.x2 += 5 * plan.mp;
    plan.y2 += 5 * plan.mp;
    if (!finite({plan.x1, plan.y1, plan.x2, plan.y2})) return refuse(why, kInvalidValues);
    if (!outputSize(plan, why, bandedBytes)) return false;
    const double bw = plan.x2 - plan.x1, bh = plan.y2 - plan.y1;
    const double W = plan.width, H = plan.height;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // Corners top-left, top-right, bottom-right, bottom-left; row 0 at the map's bottom.
            const double cx[4] = {c / 10.0, (c + 1) / 10.0, (c + 1) / 10.0, c / 10.0};
            const double cy[4] = {(r + 1) / 10.0, (r + 1) / 10.0, r / 10.0, r / 10.0};
            xyrec source[4], target[4];
            for (int k = 0; k < 4; ++k) {
                // Works back from the output: a cell corner on the map box is carried to the
                // source image.
                if (!corners.BtoA(source[k].x, source[k].y, plan.x1 + cx[k] * bw, plan.y1 + cy[k] * bh) ||
                    !finite({source[k].x, source[k].y}))
                    return refuse(why, kInvalidValues);
                // Rows turn over here, as output y runs down: with H 510, row 0 spans 459 to 510.
                // Neighbouring cells compute a shared edge from the same fraction, so rounding
                // leaves no gap.
                target[k] = {std::round(W * cx[k]), std::round(H * (1 - cy[k]))};
            }
            plan.triangles.push_back({{source[0], source[1], source[2]}, {target[0], target[1], target[2]}});
            plan.triangles.push_back({{source[0], source[2], source[3]}, {target[0], target[2], target[3]}});
        }
    return true;
}

bool multiPointStart(const TcalibPts& pts, int h, TmultiStart& start, std::string& why) {
    if (pts.size() < 2 || h <= 0) return refuse(why, kInvalidValues);
    start = {};
    start.distance = mapDistance(pts[0], pts[1]);
    start.mp = start.distance / pixelDistance(pts[0], pts[1]);
    if (!finite({start.mp}) || start.mp <= 0) return refuse(why, kInvalidValues);
    cornerFromA(pts[0], h, start.mp, start.x1, start.y1);
    start.rotation = calibRotation(pts[0], pts[1]);
    if (!finite({start.x1, start.y1, start.rotation})) return refuse(why, kInvalidValues);
    return true;
}

namespace {

// Working positions of the points and the border samples: pixel positions on the bitmap as
// it stands after the rotation.
struct Tworking {
    Txyvalues points, border;
};

Tworking workingPositions(const TcalibPts& pts, int w, int h, const TmultiStart& start, int rh) {
    Tworking work;
    for (const TcalibPt& p : pts) work.points.push_back({p.px, p.py});
    for (int i = 0; i <= 10; ++i) work.border.push_back({w * i / 10.0, 0});
    for (int i = 0; i <= 10; ++i) work.border.push_back({w * i / 10.0, double(h)});
    // The sides skip 0 and 10 because the rows above already hold the corners, which makes 40
    // samples in all.
    for (int i = 1; i <= 9; ++i) work.border.push_back({0, h * i / 10.0});
    for (int i = 1; i <= 9; ++i) work.border.push_back({double(w), h * i / 10.0});
    if (start.rotation == 0) return work;
    const TcalibPt& A = pts[0];
    // A's place on the turned bitmap, found from its map position and the lower-left corner in
    // start.
    const xyrec a = {(A.wx - start.x1) / start.mp, rh - (A.wy - start.y1) / start.mp};
    auto turn = [&](xyrec& p) {
        const double d = std::hypot(p.x - A.px, p.y - A.py);
        // The rotation is pixel bearing less map bearing, so taking it away leaves B on its map
        // bearing from A. Distances from A are kept.
        const double theta = trig->arcTan(p.x - A.px, p.y - A.py) - start.rotation;
        p = {a.x + d * std::sin(theta), a.y + d * std::cos(theta)};
    };
    for (std::size_t i = 1; i < work.points.size(); ++i) turn(work.points[i]);
    for (xyrec& p : work.border) turn(p);
    work.points[0] = a;
    return work;
}

void addPairs(TRubberSheet& sheet, const TcalibPts& pts, const Tworking& work, const TwarpPlan& box, int rw, int rh) {
    // The sheet pairs fractions of the map box, y down from the north edge, with fractions of the
    // turned bitmap. Old pairs must go first, since the box changes between calls.
    sheet.clear();
    for (std::size_t i = 0; i < pts.size(); ++i)
        sheet.add((pts[i].wx - box.x1) / (box.x2 - box.x1), (box.y2 - pts[i].wy) / (box.y2 - box.y1),
                  work.points[i].x / rw, work.points[i].y / rh);
}

bool boxValid(const TwarpPlan& box) {
    return finite({box.x1, box.y1, box.x2, box.y2}) && box.x2 > box.x1 && box.y2 > box.y1;
}

}  // namespace

bool multiPointPlan(const TcalibPts& pts, int w, int h, const TmultiStart& start, int rw, int rh, TwarpPlan& plan,
                    const TwarpProgress& progress, std::string& why, int bandedBytes) {
    // An abort by progress is told from a refusal by an empty reason, so an older term must not
    // linger.
    why.clear();
    if (pts.size() < 2 || w <= 0 || h <= 0 || rw <= 0 || rh <= 0 || !(start.mp > 0)) return refuse(why, kInvalidValues);
    const Tworking work = workingPositions(pts, w, h, start, rh);
    plan = {};
    plan.mp = start.mp;
    plan.x1 = start.x1;
    plan.y1 = start.y1;
    plan.x2 = start.x1 + rw * start.mp;
    plan.y2 = start.y1 + rh * start.mp;
    if (!boxValid(plan)) return refuse(why, kInvalidValues);
    TRubberSheet sheet;
    addPairs(sheet, pts, work, plan, rw, rh);
    // The box and the sheet depend on each other, so they are settled in 11 passes: the border is
    // carried to the map, the box is refitted to it, and the pairs are made anew for that box.
    for (int pass = 0; pass <= 10; ++pass) {
        if (!progress(8 + 2.0 * pass / 10)) return false;
        double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
        for (std::size_t i = 0; i < work.border.size(); ++i) {
            double ax = 0, ay = 0;
            sheet.BtoA(ax, ay, work.border[i].x / rw, work.border[i].y / rh);
            bx1 = i ? std::min(bx1, ax) : ax;
            bx2 = i ? std::max(bx2, ax) : ax;
            by1 = i ? std::min(by1, ay) : ay;
            by2 = i ? std::max(by2, ay) : ay;
        }
        // Widens the box by 0.002 of its size a side. Extents of -0.05 and 1.05 on a 1000 m box
        // reach from -52 m to 1052 m.
        bx1 -= 0.002;
        by1 -= 0.002;
        bx2 += 0.002;
        by2 += 0.002;
        // The old edges are kept because the lines below overwrite plan while still measuring from
        // them.
        const double bw = plan.x2 - plan.x1, bh = plan.y2 - plan.y1, west = plan.x1, north = plan.y2;
        plan.x1 = west + bx1 * bw;
        plan.x2 = west + bx2 * bw;
        plan.y2 = north - by1 * bh;
        plan.y1 = north - by2 * bh;
        if (!boxValid(plan)) return refuse(why, kInvalidValues);
        addPairs(sheet, pts, work, plan, rw, rh);
    }
    std::vector<xyrec> grid(100 * 100);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            const int k = 100 * r + c;
            if (!progress(10 + 20.0 * k / 10000)) return false;
            double bx = 0, by = 0;
            // 100 nodes a side bound 99 cells, so dividing by 99 puts the last node exactly on the
            // box edge.
            sheet.AtoB(c / 99.0, r / 99.0, bx, by);
            grid[k] = {bx * rw, by * rh};
            if (!finite({grid[k].x, grid[k].y})) return refuse(why, kInvalidValues);
        }
    if (!outputSize(plan, why, bandedBytes)) return false;
    const double W = plan.width, H = plan.height;
    // Output nodes use the same fractions as the grid, so cells next to each other share their
    // corners.
    auto out = [&](int c, int r) { return xyrec{W * c / 99, H * r / 99}; };
    auto at = [&](int c, int r) { return grid[static_cast<std::size_t>(100 * r + c)]; };
    plan.triangles.reserve(99 * 99 * 2);
    for (int r = 0; r < 99; ++r)
        for (int c = 0; c < 99; ++c) {
            plan.triangles.push_back({{at(c, r), at(c, r + 1), at(c + 1, r + 1)}, {out(c, r), out(c, r + 1), out(c + 1, r + 1)}});
            plan.triangles.push_back({{at(c, r), at(c + 1, r + 1), at(c + 1, r)}, {out(c, r), out(c + 1, r + 1), out(c + 1, r)}});
        }
    return true;
}

// Both must hold: 3 across and 3 down adds a point, 0 across and 4 down pans.
bool releaseAddsPoint(int dx, int dy) { return std::abs(dx) < 4 && std::abs(dy) < 4; }
