// The view transform: world to pixels and back, visible extents, zooms and view history.
#include "foundation/i_base_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "foundation/i_date.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;
// Lower limit applied by setscale; it keeps the scale above zero, which the design scale is
// divided by.
constexpr double kMinScale = 0.001;
// Scales this close (relatively) to the design scale are kept as given.
constexpr double kDesignScaleTolerance = 0.002;
constexpr std::int32_t kMovePixels = 3;

// The screen's pixels per millimetre.
double screenPpmm() { return os->fppmm / os->fcorrect; }

// Both limits are exact as doubles, so comparing and clamping with them loses nothing.
constexpr double kPixelMin = std::numeric_limits<std::int32_t>::min();
constexpr double kPixelMax = std::numeric_limits<std::int32_t>::max();

// Nearest integer, halves to even, held inside the 32-bit range (not a number gives 0).
std::int32_t toPixel(double value) {
    // Adding 1.5 * 2^52 rounds to an integer, halves to even, as nearbyint does, but inline.
    constexpr double roundingShift = 6755399441055744.0;
    // The shifted sum has no room for a fraction, so the addition itself rounds: 2.5 gives 2 and
    // 3.5 gives 4. The two operations must not be folded together, or the fraction would survive
    // until the cast cuts it off. Not a number fails the comparison and goes on to the next
    // statement.
    if (std::fabs(value) < kPixelMax) return static_cast<std::int32_t>((value + roundingShift) - roundingShift);
    // Limits before casting, because converting a double outside the 32-bit range is undefined;
    // 3e9 gives 2147483647.
    return std::isnan(value) ? 0
                             : static_cast<std::int32_t>(std::clamp(std::nearbyint(value), kPixelMin, kPixelMax));
}

// A growing world box over points.
struct MinMax {
    // Starts as a single point, not as an empty box, so the lower limits never exceed the upper
    // ones.
    double x1, y1, x2, y2;
    MinMax(double x, double y) : x1(x), y1(y), x2(x), y2(y) {}
    void add(double x, double y) {
        x1 = std::min(x1, x), y1 = std::min(y1, y);
        x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    void get(double& minx, double& miny, double& maxx, double& maxy) const {
        minx = x1, miny = y1, maxx = x2, maxy = y2;
    }
};

}  // namespace

// setscale divides by fppmm, which must therefore be set first. At 4 pixels per millimetre, scale
// 10000 gives 10000 / (4 * 1000) = 2.5 metres per pixel.
Tview::Tview() : fppmm(screenPpmm()), units(&::units.get()) { setscale(10000); }

Tview::~Tview() { clear(); }

void Tview::setscale(double value) {
    fscale = value < kMinScale ? kMinScale : value;
    // With a design scale of 1000, 1001 is about 0.1 percent off and stays, while 1010 is about 1
    // percent off and goes through NeatScale.
    if (neatScale && std::fabs(1 - designScale / fscale) >= kDesignScaleTolerance) fscale = Tunits::NeatScale(fscale);
    fmp = fscale / (fppmm * 1000);
    mpy = 0;
    // The view is recorded before the callback runs, so the history already holds it by then.
    // Without a callback nothing is recorded here.
    if (onScale) {
        recordView();
        onScale(this);
    }
}

// Goes by way of the scale, which calculates fmp again; fmp can end different from value when the
// scale is raised to the minimum or made neat.
void Tview::setmp(double value) {
    fmp = value;
    setscale(value * 1000 * fppmm);
}

// Holds on to the scale and lets metres per pixel follow: at scale 10000, going from 4 to 8 pixels
// per millimetre takes fmp from 2.5 to 1.25.
void Tview::setppmm(double value) {
    fppmm = value;
    fIsScreen = screenPpmm() == value;
    setscale(fscale);
}

// Created on first request and owned by the view. The pointer is no longer valid after clear, or
// after assign from a view that has none.
TlongTime* Tview::getLongTime() {
    if (!fLongTime) fLongTime = std::make_unique<TlongTime>();
    return fLongTime.get();
}

// The four edges belong to the unrotated view and follow from the centre at each call. With
// centrex 500, width 200 and fmp 2.5, the left edge is 500 - 100 * 2.5 = 250.
double Tview::leftx() const { return centrex - getwid() / 2.0 * fmp; }
double Tview::rightx() const { return centrex + getwid() / 2.0 * fmp; }
double Tview::topy() const { return centrey + gethei() / 2.0 * metresPerPixelY(); }
double Tview::bottomy() const { return centrey - gethei() / 2.0 * metresPerPixelY(); }

// Positive degrees turn clockwise with y pointing up: at 90, a point 10 above the centre goes to
// 10 right of it.
void Tview::turn(double& x, double& y, double degrees) const {
    // The point's bearing from the centre grows by the angle: a turn about the centre.
    const double dx = x - centrex, dy = y - centrey;
    // A run of points shares one angle, so its sine and cosine are kept. The angle and both
    // results must change together.
    if (degrees != turnDegrees_) {
        turnDegrees_ = degrees;
        turnSin_ = std::sin(degrees * kDegToRad);
        turnCos_ = std::cos(degrees * kDegToRad);
    }
    x = centrex + dx * turnCos_ + dy * turnSin_;
    y = centrey + dy * turnCos_ - dx * turnSin_;
}

// Takes a snapshot for a whole run of points; later changes to the view do not reach it. When
// turned is false, the sine and cosine may belong to another angle and must not be used.
Tview::ToScreen Tview::toScreen() const {
    const bool turned = rotation != 0;
    if (turned) {
        double x = centrex, y = centrey;
        turn(x, y, rotation);  // brings the kept sine and cosine up to date
    }
    return {centrex, centrey, turnSin_, turnCos_, leftx(), topy(), fmp, metresPerPixelY(),
            double(box.left), double(box.top), turned};
}

// Turns before scaling, because left and top are edges of the unrotated view. Pixel rows grow
// downwards, hence top - y. With left 250, mpx 2.5 and boxLeft 0, x = 500 gives 100.
inline void Tview::ToScreen::apply(double x, double y, double& xd, double& yd) const {
    if (turned) {
        const double dx = x - centrex, dy = y - centrey;
        x = centrex + dx * cos + dy * sin;
        y = centrey + dy * cos - dx * sin;
    }
    xd = (x - left) / mpx + boxLeft;
    yd = (top - y) / mpy + boxTop;
}

#if defined(__SSE2__)

namespace {

// The world-to-screen arithmetic with one vector holding a point's x and y: the same
// operations in the same order as ToScreen::apply and toPixel, so the same pixels.
struct VectorToScreen {
    // (centrex, centrey), (cos, cos), (sin, -sin), (left, top), (mpx, mpy), (boxLeft, boxTop).
    __m128d centre, cos, sinSigned, topLeft, mp, boxCorner;
    __m128d pixelMin = _mm_set1_pd(kPixelMin), pixelMax = _mm_set1_pd(kPixelMax);

    // (centrex + dx * cos + dy * sin, centrey + dy * cos - dx * sin).
    __m128d turn(__m128d p) const {
        const __m128d d = _mm_sub_pd(p, centre);
        // Holds (dy, dx), so one multiplication by (sin, -sin) gives both sine terms.
        const __m128d swapped = _mm_shuffle_pd(d, d, 1);
        return _mm_add_pd(_mm_add_pd(centre, _mm_mul_pd(d, cos)), _mm_mul_pd(swapped, sinSigned));
    }

    // ((x - left) / mpx + boxLeft, (top - y) / mpy + boxTop) held in range, not a number
    // giving 0: rounded by the current mode (halves to even), the pixel.
    __m128d pixel(__m128d p) const {
        // move_sd takes the low half from its second argument, so this is (x, top) minus (left,
        // y): both differences, with their right signs, from one subtraction.
        const __m128d offset = _mm_sub_pd(_mm_move_sd(topLeft, p), _mm_move_sd(p, topLeft));
        __m128d v = _mm_add_pd(_mm_div_pd(offset, mp), boxCorner);
        // Clears a half that is not a number. This must precede the limits, where max would answer
        // it with pixelMin instead of 0.
        v = _mm_and_pd(v, _mm_cmpord_pd(v, v));
        return _mm_min_pd(_mm_max_pd(v, pixelMin), pixelMax);
    }
};

// Compares all 16 bytes, so the upper halves must agree too; loading one pixel and converting two
// doubles both leave them zero.
bool samePixel(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }

}  // namespace

// Also built in the encoding of processors with AVX, chosen at load time: the older encoding
// can stall on the state that other code leaves in the wide registers. The bounds grow over
// the pixels before they are rounded: rounding keeps their order.
__attribute__((target_clones("avx", "default"))) std::size_t Tview::ToScreen::keepPixels(
    const xyrec* world, std::size_t n, TPoint* a, std::size_t kept, plat::Rect& bounds) const {
    static_assert(sizeof(xyrec) == 2 * sizeof(double) && sizeof(TPoint) == 2 * sizeof(std::int32_t));
    // The first point is read below without a further test.
    if (n == 0) return kept;
    const VectorToScreen v{_mm_setr_pd(centrex, centrey), _mm_set1_pd(cos),       _mm_setr_pd(sin, -sin),
                           _mm_setr_pd(left, top),         _mm_setr_pd(mpx, mpy), _mm_setr_pd(boxLeft, boxTop)};
    const auto at = [a](std::size_t k) { return reinterpret_cast<__m128i*>(a + k); };
    const __m128d first = _mm_loadu_pd(&world[0].x);
    __m128d low = v.pixel(turned ? v.turn(first) : first), high = low;
    __m128i last = _mm_cvtpd_epi32(low);
    // The pixel at kept - 1 may come from an earlier call on the same buffer. Stored or not, last
    // now equals the final kept pixel.
    if (kept == 0 || !samePixel(_mm_loadl_epi64(at(kept - 1)), last)) _mm_storel_epi64(at(kept++), last);
    // Written every time, kept only when it differs: no branch per point.
    const auto keep = [&](__m128d p) __attribute__((always_inline)) {
        low = _mm_min_pd(low, p);
        high = _mm_max_pd(high, p);
        const __m128i q = _mm_cvtpd_epi32(p);
        // Writes even a pixel that is then dropped, so a needs room for kept + n pixels as passed
        // in.
        _mm_storel_epi64(at(kept), q);
        // Adds 0 or 1. For (5, 5), (5, 5), (6, 5) the second pixel is written to slot 1, kept
        // stays 1, and the third overwrites it.
        kept += !samePixel(q, last);
        last = q;
    };
    // The turn is tested once, outside the loops.
    if (turned) {
        for (std::size_t i = 1; i < n; ++i) keep(v.pixel(v.turn(_mm_loadu_pd(&world[i].x))));
    } else {
        for (std::size_t i = 1; i < n; ++i) keep(v.pixel(_mm_loadu_pd(&world[i].x)));
    }
    TPoint least, most;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&least), _mm_cvtpd_epi32(low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&most), _mm_cvtpd_epi32(high));
    // Widens the box passed in, so several chains can share one.
    bounds = {std::min(bounds.left, least.x), std::min(bounds.top, least.y), std::max(bounds.right, most.x),
              std::max(bounds.bottom, most.y)};
    return kept;
}

#else

// Needs room in a for n pixels beyond kept, and merges only neighbouring repeats.
std::size_t Tview::ToScreen::keepPixels(const xyrec* world, std::size_t n, TPoint* a, std::size_t kept,
                                        plat::Rect& bounds) const {
    for (std::size_t i = 0; i < n; ++i) {
        double xd = 0, yd = 0;
        apply(world[i].x, world[i].y, xd, yd);
        const TPoint q{toPixel(xd), toPixel(yd)};
        bounds = {std::min(bounds.left, q.x), std::min(bounds.top, q.y), std::max(bounds.right, q.x),
                  std::max(bounds.bottom, q.y)};
        if (kept == 0 || !(a[kept - 1] == q)) a[kept++] = q;
    }
    return kept;
}

#endif

void Tview::screenXYd(double x, double y, double& xd, double& yd) const { toScreen().apply(x, y, xd, yd); }

// Both arguments may be the same list, since apply receives x and y by value before it writes.
void Tview::screenXYd(const Txyvalues& world, Txyvalues& screen) const {
    const ToScreen map = toScreen();
    screen.resize(world.size());
    for (std::size_t i = 0; i < world.size(); ++i) map.apply(world[i].x, world[i].y, screen[i].x, screen[i].y);
}

void Tview::screenXY(double x, double y, std::int32_t& xi, std::int32_t& yi) const {
    double xd = 0, yd = 0;
    screenXYd(x, y, xd, yd);
    xi = toPixel(xd);
    yi = toPixel(yd);
}

// Takes the first point of the first ring; on false, xi and yi are left untouched.
bool Tview::screenXY(TpolyXyView xy, std::int32_t& xi, std::int32_t& yi) const {
    if (xy.empty() || xy[0].empty()) return false;
    screenXY(xy[0][0].x, xy[0][0].y, xi, yi);
    return true;
}

namespace {

// Pixel bounds that the first pixel replaces.
constexpr plat::Rect emptyBox{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

}  // namespace

// For pixels wholly outside the box the limits cross: with a box from 0 to 800 and pixels from 900
// to 950, left is 900 and right is 800. rawXYbox keeps the extent before limiting.
void Tview::settleXYbox() {
    rawXYbox = xyBox;
    xyBox.left = std::max(xyBox.left, box.left);
    xyBox.top = std::max(xyBox.top, box.top);
    xyBox.right = std::min(xyBox.right, box.right);
    xyBox.bottom = std::min(xyBox.bottom, box.bottom);
}

// True when at least two pixels remain, enough for a line. Without points, xyBox keeps its earlier
// value.
bool Tview::screenXY(const Txyvalues& xy, Tpoints& a) {
    // Resized, not cleared: a buffer reused on every redraw is not filled twice.
    a.resize(xy.size());
    plat::Rect bounds = emptyBox;
    a.resize(toScreen().keepPixels(xy.data(), xy.size(), a.data(), 0, bounds));
    if (!a.empty()) {
        xyBox = bounds;
        settleXYbox();
    }
    return a.size() > 1;
}

bool Tview::screenXY(TpolyXyView xy, Tpoints& a, TiList& polys) {
    std::size_t total = 0;
    for (const Txyvalues& ring : xy) total += ring.size();
    // Room for all points is made beforehand, because keepPixels writes through a plain pointer
    // and cannot grow the buffer.
    a.resize(total);
    polys.resize(xy.size());
    std::size_t kept = 0, rings = 0;
    plat::Rect bounds = emptyBox;
    const ToScreen map = toScreen();
    for (const Txyvalues& ring : xy) {
        const std::size_t ringStart = kept;
        kept = map.keepPixels(ring.data(), ring.size(), a.data(), kept, bounds);
        const std::size_t ringKept = kept - ringStart;
        // Moving kept back drops a later ring that merging has brought below four pixels; the next
        // ring overwrites it. Five points that end as three pixels go, but a ring of three points
        // that keeps all three stays. The first ring always stays.
        if (rings > 0 && ringKept < 4 && ringKept < ring.size()) {
            kept = ringStart;
            continue;
        }
        polys[rings++] = static_cast<std::int32_t>(ringKept);
    }
    a.resize(kept);
    polys.resize(rings);
    if (total > 0) {
        xyBox = bounds;
        settleXYbox();
    }
    return rings > 0;
}

// Undoes the screen transform in the opposite order, scaling first and turning back last. With
// left edge 250 and fmp 2.5, a pixel 100 from the box's left gives 500 before the turn.
void Tview::worldXY(double& x, double& y, double xi, double yi) const {
    x = leftx() + (xi - box.left) * fmp;
    y = topy() - (yi - box.top) * metresPerPixelY();
    rotateXY(x, y);
}

void Tview::rotateXY(double& x, double& y) const {
    if (rotation != 0) turn(x, y, -rotation);
}

void Tview::bounds(double& x1, double& y1, double& x2, double& y2) const {
    if (rotation == 0) {
        x1 = leftx(), y1 = bottomy(), x2 = rightx(), y2 = topy();
        return;
    }
    // A rotated view covers a tilted rectangle, so the result is the upright box round its
    // corners; at 90 degrees width and height change places.
    const double corners[4][2] = {
        {double(box.left), double(box.top)},
        {double(box.right), double(box.top)},
        {double(box.left), double(box.bottom)},
        {double(box.right), double(box.bottom)},
    };
    double x = 0, y = 0;
    worldXY(x, y, corners[0][0], corners[0][1]);
    MinMax m(x, y);
    for (const auto& c : corners) {
        worldXY(x, y, c[0], c[1]);
        m.add(x, y);
    }
    m.get(x1, y1, x2, y2);
}

void Tview::RotatedExtent(double& x1, double& y1, double& x2, double& y2) const {
    const double corners[4][2] = {{leftx(), topy()}, {rightx(), topy()}, {rightx(), bottomy()}, {leftx(), bottomy()}};
    // The centre lies between the corners, so starting from it does not widen the result.
    MinMax m(centrex, centrey);
    for (const auto& c : corners) {
        double x = c[0], y = c[1];
        rotateXY(x, y);
        m.add(x, y);
    }
    m.get(x1, y1, x2, y2);
}

bool Tview::InView(double x, double y, std::int32_t marginPx) const {
    std::int32_t xi = 0, yi = 0;
    screenXY(x, y, xi, yi);
    // In 64 bits, so that a margin cannot overflow the box edges.
    const std::int64_t m = marginPx;
    // The left and top edges are inside, the right and bottom ones outside: a box from 0 to 800
    // with margin 0 accepts 799 and refuses 800.
    return box.left - m <= xi && xi < box.right + m && box.top - m <= yi && yi < box.bottom + m;
}

// Expects x1 <= x2 and y1 <= y2. Without rotation the margin is converted to world units and the
// edges are compared directly.
bool Tview::needsClip(double x1, double y1, double x2, double y2, std::int32_t marginPx) const {
    if (rotation == 0) {
        const double c = marginPx * fmp;
        return x1 < leftx() - c || y1 < bottomy() - c || x2 > rightx() + c || y2 > topy() + c;
    }
    // The view with its margin is a rectangle, so a box with all four corners inside lies inside
    // altogether.
    return !(InView(x1, y1, marginPx) && InView(x1, y2, marginPx) && InView(x2, y2, marginPx) &&
             InView(x2, y1, marginPx));
}

// Exactly 3 pixels is not yet a move, 4 is. The 64-bit differences cannot overflow.
bool Tview::reallyMoved() const {
    return std::abs(std::int64_t{cursorx} - downx) > kMovePixels ||
           std::abs(std::int64_t{cursory} - downy) > kMovePixels;
}

bool Tview::centreOnExtent() {
    // The negated form also refuses limits that are not a number. The callers divide by the width
    // and height, so these must be positive.
    if (!(extent.right > extent.left && extent.top > extent.bottom) || getwid() <= 0 || gethei() <= 0) return false;
    centrex = (extent.left + extent.right) / 2;
    centrey = (extent.bottom + extent.top) / 2;
    return true;
}

void Tview::ZoomToExtent() {
    if (!centreOnExtent()) return;
    rotation = 0;
    // The larger ratio lets both directions fit: an extent of 1000 by 400 in 200 by 100 pixels
    // gives max(4, 5) = 5.
    setmp(std::max((extent.top - extent.bottom) / gethei(), (extent.right - extent.left) / getwid()));
}

void Tview::ZoomToExtentPlus() {
    if (!centreOnExtent()) return;
    double w = extent.right - extent.left, h = extent.top - extent.bottom;
    if (rotation != 0) {
        const double half = std::sqrt(w * w + h * h) / 2;
        const double t = trig->arcTan(w, h);
        const double rho = rotation * kDegToRad;
        const double pi = std::numbers::pi;
        // Bearings of the four corners, clockwise from straight up, hence sine for x and cosine
        // for y. At a rotation of 90 degrees, an extent of 30 by 40 measures 40 by 30.
        const double angles[4] = {t + rho, pi - t + rho, pi + t + rho, -t + rho};
        MinMax m(centrex + half * std::sin(angles[0]), centrey + half * std::cos(angles[0]));
        for (double alpha : angles) m.add(centrex + half * std::sin(alpha), centrey + half * std::cos(alpha));
        w = m.x2 - m.x1;
        h = m.y2 - m.y1;
    }
    const double mp = std::max(w / getwid(), h / gethei());
    // Converts metres per pixel back to a scale: 5 at 4 pixels per millimetre is 20000, which is
    // then made neat.
    setscale(Tunits::NeatScale(mp * fppmm * 1000));
}

// Rotation is not part of the record, so a view that differs only in rotation adds nothing.
void Tview::recordView() {
    if (!recordViews) return;
    const xyzrec v{centrex, centrey, fmp};
    if (!views.empty() && views.back() == v) return;
    views.push_back(v);
}

void Tview::GoToPriorView() {
    if (!recordViews || views.size() < 2) return;
    const xyzrec prior = views[views.size() - 2];
    centrex = prior.x;
    centrey = prior.y;
    // Removes the present view and the target, because setmp records the target again when onScale
    // is set: A, B, C becomes A, then A, B. The centre is set before that, so the new record holds
    // it.
    views.resize(views.size() - 2);
    setmp(prior.z);
}

void Tview::saveView(ViewRec& v) const {
    v.centrex = centrex;
    v.centrey = centrey;
    v.rotation = rotation;
    v.ppmm = fppmm;
    v.box = box;
    v.scale = fscale;
    v.canvas = canvas;
}

void Tview::restoreView(const ViewRec& v) {
    box = v.box;
    // Recalculates with the scale from before the restore, so setscale must follow with the saved
    // one. Centre and rotation are in place by then for its callback.
    setppmm(v.ppmm);
    rotation = v.rotation;
    centrex = v.centrex;
    centrey = v.centrey;
    setscale(v.scale);
    canvas = v.canvas;
}

// Compares exactly, and leaves out pixels per millimetre, box and canvas.
bool Tview::equalView(const ViewRec& v) const {
    return centrex == v.centrex && centrey == v.centrey && rotation == v.rotation && fscale == v.scale;
}

// Copies the fields without going through setscale, so no callback runs and nothing is recorded.
// The view history is not taken over.
void Tview::assign(const Tview& source) {
    if (&source == this) return;
    canvas = source.canvas;
    // Comes first because the next two lines calculate with it. A zero in source is replaced by a
    // derived value: fmp 0 with scale 10000 and 4 pixels per millimetre gives 2.5.
    fppmm = source.fppmm != 0 ? source.fppmm : screenPpmm();
    fmp = source.fmp != 0 ? source.fmp : source.fscale / (fppmm * 1000);
    fscale = source.fscale != 0 ? source.fscale : fmp * 1000 * fppmm;
    centrex = source.centrex;
    centrey = source.centrey;
    worldx = source.worldx;
    worldy = source.worldy;
    cursorx = source.cursorx;
    cursory = source.cursory;
    box = source.box;
    rotation = source.rotation;
    crop = source.crop;
    tag = source.tag;
    mpy = source.mpy;
    extent = source.extent;
    xyValues = source.xyValues;
    // Each view owns its TlongTime, so the pointer is not shared; a source without one removes
    // this view's.
    if (source.fLongTime)
        getLongTime()->assign(source.fLongTime.get());
    else
        fLongTime.reset();
}

// Scale, centre and rotation stay as they are.
void Tview::clear() {
    views.clear();
    xyValues.clear();
    extent = {};
    fLongTime.reset();
}
