#include "style/i_style_simpleline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style_frame.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr int kNone = 19, kSolid = 20, kDashed = 21, kDots = 22, kDotDash = 23, kDotDotDash = 24, kSymbol = 25,
              kZigzag = 26;

using Pair = double __attribute__((vector_size(16)));
using Bits = std::int64_t __attribute__((vector_size(16)));

// Both parts of a point at once in a pair of doubles, a vector register of every processor
// we build for.
Pair pairOf(const TPoint& p) { return Pair{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The point pos along the segment from `from` by `by` (the end's parts less the start's) of
// length d, 0 <= pos < d, rounded to the even. The parts lie between the ends', far below
// 2^52, where adding and taking away 2^52 of their sign rounds as roundEven does.
TPoint along(const Pair& from, const Pair& by, double pos, double d) {
    const Pair v = from + by * pos / d;
    constexpr Pair kWholeFrom{4503599627370496.0, 4503599627370496.0};  // 2^52
    const Bits sign = std::bit_cast<Bits>(v) & std::numeric_limits<std::int64_t>::min();
    const Pair shift = std::bit_cast<Pair>(std::bit_cast<Bits>(kWholeFrom) | sign);
    const Pair rounded = (v + shift) - shift;
    return {static_cast<int>(rounded[0]), static_cast<int>(rounded[1])};
}

// The same for the segment from a to b.
// The step from a to b, exact in doubles for any two points.
Pair byOf(const TPoint& a, const TPoint& b) { return pairOf(b) - pairOf(a); }
TPoint along(const TPoint& a, const TPoint& b, double pos, double d) { return along(pairOf(a), byOf(a, b), pos, d); }

// The length of a segment from the difference of its ends' parts (exact in doubles), as
// Ttrig::getdistance gives it; those of the short segments of map lines from a table of the
// same values, without a square root each (the table made on first use: std::sqrt is no
// constant expression to every compiler).
double lengthOf(const Ttrig& t, const Pair& delta) {
    constexpr int kShort = 16, kSide = 2 * kShort + 1;
    static const std::array<double, kSide * kSide> kLengths = [] {
        std::array<double, kSide * kSide> lengths{};
        for (int y = -kShort; y <= kShort; ++y)
            for (int x = -kShort; x <= kShort; ++x) lengths[(y + kShort) * kSide + x + kShort] = std::sqrt(double(x * x + y * y));
        return lengths;
    }();
    const Pair size = std::bit_cast<Pair>(std::bit_cast<Bits>(delta) & std::numeric_limits<std::int64_t>::max());
    if (size[0] > kShort || size[1] > kShort) return t.getdistance(delta[0], delta[1]);
    return kLengths[static_cast<int>(delta[1]) * kSide + static_cast<int>(delta[0]) + kShort * kSide + kShort];
}

// The bounding box of the points grown by margin on every side.
plat::Rect grownBox(const Tpoints& xy, int margin) {
    plat::Rect box{xy[0].x, xy[0].y, xy[0].x, xy[0].y};
    for (const TPoint& p : xy) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

// The default pass's width in millimetres.
constexpr double kClearedWidth = 0.2;

// The colour of a line part's pass, and of its back line (-1: none).
TColor lineColour(const TLineData& ld) { return Tos::FadeColour(kWhite, ld.colour, ld.tint); }
TColor backLineColour(const TLineData& ld) {
    return ld.withBackLine ? Tos::FadeColour(kWhite, ld.backcolour, ld.backtint) : -1;
}

// The pen a pass strokes with. Dots keep the round ends of the ordinary pen, so that a
// stroke of no length is a dot.
plat::Pen strokePenOf(int linetype, int width, TColor colour) {
    return width > 1 && linetype != kDots ? plat::flatRoundPen(colour, width) : plat::roundPen(colour, width);
}

// The pen of a pass whose Draw is one plain stroke: a solid line without back line outside
// the back pass.
bool plainPenFor(int linetype, int width, TColor colour, TColor backcolour, int roadPass, plat::Pen& pen) {
    if (linetype != kSolid || backcolour != -1 || roadPass == 1) return false;
    pen = strokePenOf(linetype, width, colour);
    return true;
}

// A colour byte moved tint percent of the way to target.
std::uint8_t blendByte(int value, int target, int tint) {
    return static_cast<std::uint8_t>(std::clamp(roundEven(value + (target - value) * tint / 100.0), 0, 255));
}

}  // namespace

TSimplelineDraw::TSimplelineDraw(const TdrawContext& dc) { clear(dc); }

TSimplelineDraw::~TSimplelineDraw() = default;

void TSimplelineDraw::clear(const TdrawContext& dc) {
    width = dc.scale.pixels(kClearedWidth);
    colour = 0;
    autocolour = 0;
    dotcolour = -1;
    linetype = kSolid;
    backcolour = -1;
    dash = 4.0;
    dot = 1.0;
    gap = 2.0;
    steps = 0;
    backwidth = 0;
    step.clear();
    hasSecondSymbol = false;
}

void TSimplelineDraw::load(const TdrawContext& dc, const TLineData* ld) {
    clear(dc);
    linetype = kNone;
    if (ld) setLoaded(dc.scale, *ld);
    buildPattern();
}

void TSimplelineDraw::setLoaded(const TdrawScale& scale, const TLineData& ld) {
    width = scale.pixels(ld.width);
    colour = lineColour(ld);
    dotcolour = ld.dotcolour == -1 || ld.linetype == kDots ? colour : Tos::FadeColour(kWhite, ld.dotcolour, ld.dottint);
    linetype = ld.linetype;
    // Sizes too small to draw are raised here only; the part keeps what was stored.
    gap = scale.pixelsD(ld.gap < 0.1 ? 2.0 : ld.gap, 2);
    dot = scale.pixelsD(ld.width);
    dash = scale.pixelsD(ld.dash < 0.3 ? 3.0 : ld.dash, 3);
    spacing = scale.pixelsD(ld.spacing < 0.3 ? 2.0 : ld.spacing, 3);
    backcolour = backLineColour(ld);
    if (ld.withBackLine) {
        backopacity = ld.backOpacity;
        if (linetype == kSymbol) {
            backwidth = scale.pixels(ld.backextrawidth);
        } else {
            backwidth = scale.pixels(ld.width + ld.backextrawidth);
            if (ld.backextrawidth > 0 && backwidth < width + 2) backwidth = width + 2;
        }
    }
    autocolour = ld.autocolour;
}

void TSimplelineDraw::buildPattern() {
    const double d = dot / 2 + gap;
    switch (linetype) {
        case kDashed: step = {dash, gap}; break;
        case kDots: step = {0, gap + dot}; break;
        case kDotDash: step = {dash, d, 0, d}; break;
        case kDotDotDash: step = {dash, d, 0, gap + dot, 0, d}; break;
        case kSymbol:
            step = {spacing / 2, spacing / 2};
            offset = 1.0;
            break;
        case kZigzag:
            step = {dash, dash};
            offset = gap;
            break;
        default: step.clear();
    }
    steps = static_cast<int>(step.size());
    patternRepeat = 0;
    for (double s : step) patternRepeat += s;
}

void TSimplelineDraw::Draw(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy) {
    // Types without a pattern (wavy, custom, arrows, ladder) draw nothing.
    if (xy.size() < 2 || linetype == kNone || (linetype != kSolid && steps == 0)) return;
    fcanvas = &canvas;
    if (backcolour != -1 && dc.roadPass <= 1) drawBackLine(dc, canvas, xy);
    if (dc.roadPass == 1) return;
    Walk& w = walk_;
    const bool dotted = linetype == kDots || linetype == kDotDash || linetype == kDotDotDash;
    w.restart(0, (width > 1 || colour != dotcolour) && dotted);
    canvas.setPen(strokePen());
    if (linetype == kSolid) {
        stroker_.polyline(canvas, devicePoints(xy));
        return;
    }
    walkChain(canvas, xy, w);
    if (!w.hasdots) return;
    canvas.setPen(plat::roundPen(dotcolour, width));
    w.restart(1, true);
    walkChain(canvas, xy, w);
}

bool TSimplelineDraw::plainPen(const TdrawContext& dc, plat::Pen& pen) const {
    return plainPenFor(linetype, width, colour, backcolour, dc.roadPass, pen);
}

bool TSimplelineDraw::plainPenOf(const TdrawContext& dc, const TLineData* ld, plat::Pen& pen) {
    if (!ld) return plainPenFor(kSolid, dc.scale.pixels(kClearedWidth), 0, -1, dc.roadPass, pen);
    return plainPenFor(ld->linetype, dc.scale.pixels(ld->width), lineColour(*ld), backLineColour(*ld), dc.roadPass,
                       pen);
}

plat::Pen TSimplelineDraw::strokePen() const { return strokePenOf(linetype, width, colour); }

bool TSimplelineDraw::DrawLines(const TdrawContext& dc, plat::Canvas& canvas, const std::vector<plat::Point>& ends) {
    if (linetype != kSolid || backcolour != -1) return false;
    fcanvas = &canvas;
    if (dc.roadPass == 1) return true;
    canvas.setPen(strokePen());
    return stroker_.lines(canvas, ends);
}

void TSimplelineDraw::Walk::restart(int passIndex, bool dots) {
    i = -1;
    r = 0;
    n = 0;
    pass = passIndex;
    hasdots = dots;
    pathOpen = false;
    streaming = false;
    direct = false;
    pathStart = 0;
    pathPoints = 0;
    strokes.clear();
    counts.clear();
}

const std::vector<plat::Point>& TSimplelineDraw::devicePoints(const Tpoints& xy) {
    platPoints(xy, points_);
    return points_;
}

void TSimplelineDraw::drawBackLine(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy) {
    if (backopacity == 100) {
        canvas.setPen(plat::roundPen(backcolour, backwidth));
        stroker_.polyline(canvas, devicePoints(xy));
    } else {
        DrawTranslucentLine(canvas, dc.viewBox, xy, backwidth, backcolour, backopacity);
    }
}

void TSimplelineDraw::walkChain(plat::Canvas& canvas, const Tpoints& xy, Walk& w) {
    // Every chain starts its zig-zag on the right, whatever the chain before ended on.
    offset = std::abs(offset);
    if (linetype == kSymbol && symbolorientation != 3) {
        const double length = sharedToolbox().linelength(xy);
        const double rows = length / spacing;
        w.r = (rows - std::floor(rows)) * spacing / 2;
    }
    // The steps go to the stroker as they end when the pixels at their ends take the pen's
    // colour, so that the order of the two does not matter.
    const bool dashes = linetype != kSymbol && linetype != kZigzag;
    w.streaming = dashes && canvas.pen().colour == colour && stroker_.begin(canvas);
    w.direct = w.streaming && stroker_.takesPoints();
    if (w.direct) {
        directDashes(xy, w);
    } else {
        otherSteps(canvas, xy, w);
    }
    if (w.i % 2 == 0) ++w.i;
    if (linetype == kSymbol) {
        if (symbolorientation == 3) placeSymbol(xy.back().x, xy.back().y, w);
        return;
    }
    if (linetype == kZigzag) {
        w.addPoint(xy.back());
        stroker_.polyline(canvas, w.strokes);
        return;
    }
    finishPath(canvas, w);
    if (w.streaming) {
        stroker_.end();
        return;
    }
    // All steps of the pass in one call: they share the pen.
    stroker_.polyPolyline(canvas, w.strokes, w.counts);
}

void TSimplelineDraw::otherSteps(plat::Canvas& canvas, const Tpoints& xy, Walk& w) {
    for (std::size_t k = 0; k + 1 < xy.size(); ++k) {
        if (linetype == kSymbol) {
            symbolSegment(xy[k], xy[k + 1], w);
        } else if (linetype == kZigzag) {
            zigzagSegment(canvas, xy[k], xy[k + 1], w);
        } else {
            dashSegment(canvas, xy[k], xy[k + 1], w);
        }
    }
}

// The walk of dashSegment with openPath and addPathPoint, its points passed straight to the
// stroker and its state and the path's kept in locals: the same points, paths and pixels.
// The gap that ends a drawn step, which the stroke rule asks for, follows it: a path passed
// point by point is known to be stroked when it opens. The last path is finished here. A walk
// without dots strokes every path.
void TSimplelineDraw::directDashes(const Tpoints& xy, Walk& w) {
    if (w.hasdots)
        directDashes<true>(xy, w);
    else
        directDashes<false>(xy, w);
}

template <bool dotted>
void TSimplelineDraw::directDashes(const Tpoints& xy, Walk& w) {
    const Ttrig& t = *trig;
    const double* const pattern = step.data();
    const int count = steps;
    int i = w.i;
    double r = w.r;
    std::size_t points = w.pathPoints;
    bool keep = !dotted;  // the open path is stroked
    TwideLines::Path path;
    const TPoint* const chain = xy.data();
    const std::size_t n = xy.size();
    Pair from = n > 0 ? pairOf(chain[0]) : Pair{};
    for (std::size_t k = 1; k < n; ++k) {
        const TPoint b = chain[k];
        const Pair to = pairOf(b);
        const Pair by = to - from;
        const double d = lengthOf(t, by);
        double pos = r;
        while (pos < d) {
            const TPoint p = along(from, by, pos, d);
            const int next = i + 1 < count ? i + 1 : 0;
            if (i % 2 != 0) {
                if (keep) stroker_.endPath(path);
                if (dotted) keep = stroked(w, next + 1);
                if (keep) stroker_.moveTo(path, {p.x, p.y});
                points = 1;
            } else if (pos > 0 || points == 1) {
                // A step of no length at the chain's start is a dot too.
                if (keep) stroker_.lineTo(path, {p.x, p.y});
                ++points;
                stroker_.pixel({p.x, p.y});
            }
            i = next;
            pos += pattern[i];
        }
        if (i % 2 == 0) {
            if (keep) stroker_.lineTo(path, {b.x, b.y});
            ++points;
        }
        r = pos - d;
        from = to;
    }
    if (keep) stroker_.endPath(path);
    w.i = i;
    w.r = r;
    w.pathPoints = points;
    w.pathOpen = false;
}

void TSimplelineDraw::advance(Walk& w, double& pos) const {
    w.i = w.i + 1 >= steps ? 0 : w.i + 1;
    pos += step[w.i];
}

void TSimplelineDraw::finishPath(plat::Canvas& canvas, Walk& w) {
    if (!w.pathOpen) return;
    w.pathOpen = false;
    const bool kept = stroked(w, w.i) && w.pathPoints >= 2;
    if (kept && !w.streaming) {
        w.counts.push_back(static_cast<int>(w.pathPoints));
    } else {
        if (kept) stroker_.part(canvas, w.strokes.data() + w.pathStart, w.pathPoints);
        w.strokes.resize(w.pathStart);
    }
}

void TSimplelineDraw::openPath(plat::Canvas& canvas, Walk& w, const TPoint& p) {
    finishPath(canvas, w);
    w.pathOpen = true;
    w.pathPoints = 0;
    w.pathStart = w.strokes.size();
    addPathPoint(w, p);
}

void TSimplelineDraw::addPathPoint(Walk& w, const TPoint& p) {
    w.addPoint(p);
    ++w.pathPoints;
}

void TSimplelineDraw::stepPixel(plat::Canvas& canvas, const TPoint& p, const Walk& w) {
    if (w.streaming)
        stroker_.pixel({p.x, p.y});
    else
        canvas.setPixel(p.x, p.y, colour);
}

void TSimplelineDraw::dashSegment(plat::Canvas& canvas, const TPoint& a, const TPoint& b, Walk& w) {
    const double d = trig->getdistance(a.x, a.y, b.x, b.y);
    double pos = w.r;
    while (pos < d) {
        const TPoint p = along(a, b, pos, d);
        if (w.i % 2 != 0) {
            openPath(canvas, w, p);
        } else if (pos > 0 || w.pathPoints == 1) {
            // A step of no length at the chain's start is a dot too.
            addPathPoint(w, p);
            stepPixel(canvas, p, w);
        }
        advance(w, pos);
    }
    if (w.i % 2 == 0) addPathPoint(w, b);
    w.r = pos - d;
}

void TSimplelineDraw::zigzagSegment(plat::Canvas& canvas, const TPoint& a, const TPoint& b, Walk& w) {
    const double d = trig->getdistance(a.x, a.y, b.x, b.y);
    double pos = w.r;
    while (pos < d) {
        const double x = a.x + (b.x - a.x) * pos / d, y = a.y + (b.y - a.y) * pos / d;
        if (w.i % 2 != 0) {
            w.addPoint({roundEven(x), roundEven(y)});
        } else {
            const TPoint p{roundEven(x - offset * (b.y - a.y) / d), roundEven(y + offset * (b.x - a.x) / d)};
            offset = -offset;
            if (pos > 0) {
                w.addPoint(p);
                canvas.setPixel(p.x, p.y, colour);
            }
        }
        advance(w, pos);
    }
    w.r = pos - d;
}

void TSimplelineDraw::symbolSegment(const TPoint& a, const TPoint& b, Walk& w) {
    if (symbolorientation == 3) {
        placeSymbol(a.x, a.y, w);
        return;
    }
    const double d = trig->getdistance(a.x, a.y, b.x, b.y);
    if (d > 0) {
        symboldx = (b.x - a.x) / d;
        symboldy = (b.y - a.y) / d;
    }
    double pos = w.r;
    while (pos < d) {
        if (w.i % 2 != 0) {
            const TPoint p = along(a, b, pos, d);
            placeSymbol(p.x, p.y, w);
            offset = -offset;
        }
        advance(w, pos);
    }
    w.r = pos - d;
}

void TSimplelineDraw::placeSymbol(int x, int y, Walk& w) {
    symbolx = x;
    symboly = y;
    isSecondSymbol = hasSecondSymbol && w.n % 2 == 1;
    if (onSymbol) {
        onSymbol(*this);
    } else if (fcanvas) {
        const int radius = roundEven(step[0] / 4);
        fcanvas->ellipse({x - radius, y - radius, x + radius, y + radius});
    }
    ++w.n;
}

void TSimplelineDraw::DrawPath(const TdrawContext& dc, plat::Canvas& canvas, const std::vector<Tpoints>& chains) {
    for (const Tpoints& chain : chains) Draw(dc, canvas, chain);
}

void TSimplelineDraw::DrawTranslucentLine(plat::Canvas& canvas, const plat::Rect& viewBox, const Tpoints& xy,
                                          int linewidth, TColor colour, int tint) {
    if (xy.size() < 2) return;
    plat::Rect t = grownBox(xy, linewidth);
    t = {std::max({t.left, viewBox.left, 0}), std::max({t.top, viewBox.top, 0}), std::min(t.right, viewBox.right),
         std::min(t.bottom, viewBox.bottom)};
    if (t.left >= t.right || t.top >= t.bottom) return;
    if (!mono) {
        mono = std::make_unique<plat::Bitmap>();
        mono->setPixelFormat(plat::PixelFormat::pf32bit);
    }
    if (mono->width() < t.right || mono->height() < t.bottom)
        mono->setSize(std::max(mono->width(), t.right), std::max(mono->height(), t.bottom));
    {
        plat::Canvas mask(*mono);
        mask.setBrushStyle(plat::BrushStyle::Solid);
        mask.setBrushColour(0);
        mask.fillRect(t);
        mask.setPen(plat::roundPen(kWhite, linewidth));
        stroker_.polyline(mask, platPoints(xy));
    }
    const int target[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};  // blue, green, red
    for (int y = t.top; y < t.bottom; ++y) {
        const std::uint8_t* maskRow = mono->scanLine(y);
        const plat::Canvas::ScanRow row = canvas.scanLine(y);
        if (!row.bytes) continue;
        for (int x = t.left; x < std::min(t.right, row.width); ++x) {
            if (maskRow[x * 4] == 0) continue;
            std::uint8_t* px = row.bytes + x * row.pixelBytes;
            for (int c = 0; c < 3; ++c) px[c] = blendByte(px[c], target[c], tint);
        }
    }
}
