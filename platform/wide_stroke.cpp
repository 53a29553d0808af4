#include "platform/wide_stroke.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

bool within(int v, int most) { return v >= -most && v <= most; }

// Whether the angle from the short cut to the line before, counterclockwise with y up, is
// beyond a right angle: from the signs of the products where they are clear (square to each
// other, the angles come out a right angle or three to the painter's tolerance), else the
// angles.
[[gnu::always_inline]] inline bool inward(const QLineF& shortCut, const QLineF& before) {
    const qreal sx = shortCut.dx(), sy = shortCut.dy(), bx = before.dx(), by = before.dy();
    const qreal dot = sx * bx + sy * by, cross = sy * bx - sx * by;  // cross: y up
    const qreal clear = 1e-6 * (std::abs(sx) + std::abs(sy)) * (std::abs(bx) + std::abs(by));
    if (clear > 0 && std::abs(cross) > clear) {
        if (dot == 0) return cross < 0;
        if (std::abs(dot) > clear) return !(dot > 0 && cross > 0);
    }
    const qreal angle = shortCut.angleTo(before);
    return angle > 90 && !qFuzzyCompare(angle, qreal(90));
}

// qFuzzyCompare of both coordinates, without a branch.
bool fuzzyEqual(QPointF a, QPointF b) {
    const auto near = [](double p, double q) { return std::abs(p - q) * 1e12 <= std::min(std::abs(p), std::abs(q)); };
    return near(a.x(), b.x()) & near(a.y(), b.y());
}

enum class Meet { none, bounded, unbounded };

// Where the lines through a and b cross, with the toolkit's arithmetic in its order: none
// for parallel lines, bounded where the crossing lies within both.
Meet meet(QPointF a1, QPointF a2, QPointF b1, QPointF b2, QPointF& at) {
    const double ax = a2.x() - a1.x(), ay = a2.y() - a1.y();
    const double bx = b1.x() - b2.x(), by = b1.y() - b2.y();
    const double cx = a1.x() - b1.x(), cy = a1.y() - b1.y();
    const double denominator = ay * bx - ax * by;
    if (denominator == 0 || !std::isfinite(denominator)) return Meet::none;
    const double reciprocal = 1 / denominator;
    const double na = (by * cx - bx * cy) * reciprocal;
    at = QPointF(a1.x() + ax * na, a1.y() + ay * na);
    if (na < 0 || na > 1) return Meet::unbounded;
    const double nb = (ax * cy - ay * cx) * reciprocal;
    return nb < 0 || nb > 1 ? Meet::unbounded : Meet::bounded;
}

// The bits of the key spread over all of the hash's (the finalizer of MurmurHash3): keys
// that differ in a few low bits, as the fields of a turn's key do, fall far apart.
std::uint64_t mixed(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDu;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53u;
    return key ^ key >> 33;
}

// The quotients of unitNormal for whole sides up to kMostTabled.
constexpr int kMostTabled = 16;
struct UnitTable {
    QPointF of[kMostTabled + 1][kMostTabled + 1];  // by |dy|, |dx|
    UnitTable() {
        for (int ay = 0; ay <= kMostTabled; ++ay)
            for (int ax = 0; ax <= kMostTabled; ++ax) {
                const double length = std::hypot(double(ay), double(ax));
                of[ay][ax] = QPointF(ay / length, ax / length);
            }
    }
};

// The unit normal (dy, -dx) / its length of a segment of whole sides (dx, dy), not both
// zero: from the table where both are small (the same quotients, their signs the operands'),
// else divided.
QPointF unitNormal(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (ax > kMostTabled || ay > kMostTabled) {
        const double ndx = dy, ndy = -double(dx), length = std::hypot(ndx, ndy);
        return QPointF(ndx / length, ndy / length);
    }
    static const UnitTable table;
    const QPointF q = table.of[ay][ax];
    // -dx of a zero dx is a negative zero, and so is its quotient.
    return QPointF(dy < 0 ? -q.x() : q.x(), dx >= 0 ? -q.y() : q.y());
}

}  // namespace

[[gnu::always_inline]] inline FixedPoint WideStroke::Trace::fixed(QPointF p) const {
    // qRound((x + dx) * 64) of both at once: each plus a half of its sign, truncated.
    using Lanes = double __attribute__((vector_size(16)));
    using Bits = std::uint64_t __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(8)));
    const Lanes v = (Lanes{p.x(), p.y()} + Lanes{dx, dy}) * 64;
    constexpr std::uint64_t kSign = std::uint64_t(1) << 63, kHalf = std::bit_cast<std::uint64_t>(0.5);
    const Lanes half = std::bit_cast<Lanes>((std::bit_cast<Bits>(v) & kSign) | kHalf);
    const Ints n = __builtin_convertvector(v + half, Ints);
    return {n[0], n[1]};
}

[[gnu::always_inline]] inline void WideStroke::Trace::put(QPointF p) {
    *at++ = fixed(p);
    beforeLast = last;
    last = p;
}

[[gnu::always_inline]] inline void WideStroke::Trace::putEnds(QPointF focal, const QPointF* ends, int count) {
    for (int k = 0; k < count; ++k) *at++ = fixed(focal + ends[k]);
}

[[gnu::always_inline]] inline void WideStroke::roomFor(Trace& trace, std::size_t points) {
    if (std::size_t(trace.end - trace.at) >= points) [[likely]]
        return;
    trace.at = grown(trace.at, points);
    trace.end = fixed_.data() + fixed_.size();
}

FixedPoint* WideStroke::grown(FixedPoint* at, std::size_t points) {
    const std::size_t made = std::size_t(at - fixed_.data());
    fixed_.resize(std::max(2 * fixed_.size(), made + points));
    return fixed_.data() + made;
}

[[gnu::always_inline]] inline const WideStroke::Turn& WideStroke::turnOf(QPointF from, QPointF to, std::uint64_t key) {
    if (key == 0) {
        turnFrom(from, to, freshTurn_);
        return freshTurn_;
    }
    // Two turns a hash, the later used first: turns of one hash met by turns keep both.
    Turn* const kept = &turns_[(mixed(key) >> (64 - kTurnBits)) & ~std::size_t(1)];
    if (kept[0].key == key) return kept[0];
    if (kept[1].key != key) {
        kept[1].key = key;
        turnFrom(from, to, kept[1]);
    }
    std::swap(kept[0], kept[1]);
    return kept[0];
}

void WideStroke::turnFrom(QPointF from, QPointF to, Turn& turn) const {
    turn.swept = clockwiseTurn(from, to, turn.chords, turn.cos, turn.sin);
    // The arc starts at the line before's normal; its last chord ends on the next line's start.
    if (turn.swept && turn.chords - 1 <= kHeldEnds)
        endsOf(from.x(), -from.y(), turn.cos, turn.sin, turn.chords - 1, turn.ends.data());
}

// The ends as the painter's chords would have them: each end the one before turned by the
// chord's angle, from the line before's normal or where the painter's sweep starts.
void WideStroke::endsOf(double c, double s, double turnCos, double turnSin, int count, QPointF* ends) const {
    for (int k = 0; k < count; ++k) {
        const double turned = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = turned;
        ends[k] = QPointF(half_ * c, -(half_ * s));
    }
}

[[gnu::always_inline]] inline void WideStroke::arc(Trace& trace, QPointF focal, const QLineF& before,
                                                   const QLineF& next, QPointF from, QPointF to, const Steps& steps) {
    const Turn* turn = plain_ ? nullptr : &turnOf(from, to, turnKey(steps));
    if (turn && turn->swept) {
        const int count = turn->chords - 1;
        if (count <= kHeldEnds) {
            trace.putEnds(focal, turn->ends.data(), count);
        } else {
            ends_.resize(std::max(ends_.size(), std::size_t(count)));
            endsOf(from.x(), -from.y(), turn->cos, turn->sin, count, ends_.data());
            trace.putEnds(focal, ends_.data(), count);
        }
    } else {
        const Sweep& sweep = sweepOf(before, next);
        trace.putEnds(focal, sweep.ends.data(), int(sweep.ends.size()));
    }
    trace.put(next.p1());
}

const WideStroke::Sweep& WideStroke::sweepOf(const QLineF& before, const QLineF& next) {
    if (plain_) {
        sweepFrom(before, next, plainSweep_);
        return plainSweep_;
    }
    const std::array<std::uint64_t, 4> steps{std::bit_cast<std::uint64_t>(before.dx()),
                                             std::bit_cast<std::uint64_t>(before.dy()),
                                             std::bit_cast<std::uint64_t>(next.dx()), std::bit_cast<std::uint64_t>(next.dy())};
    std::uint64_t hash = std::uint64_t(chordsWidth_);
    for (const std::uint64_t step : steps) hash = (hash ^ step) * 0x9E3779B97F4A7C15u;
    Sweep& kept = sweeps_[hash >> (64 - kSweepBits)];
    if (kept.width != chordsWidth_ || kept.steps != steps) {
        sweepFrom(before, next, kept);
        kept.steps = steps;
        kept.width = chordsWidth_;
    }
    return kept;
}

// The painter's sweep: clockwise (y up) from the normal of the line before by the difference
// of the lines' angles, whichever way round that is, in chords of at most the chords' angle.
void WideStroke::sweepFrom(const QLineF& before, const QLineF& next, Sweep& sweep) const {
    const double start = (before.angle() + 90) * M_PI / 180;
    const double angle = -std::abs(next.angle() - before.angle()) * M_PI / 180;
    const int chords = std::max(1, int(std::ceil(std::abs(angle) / chordAngle_)));
    sweep.ends.resize(std::size_t(chords));
    const double turn = angle / chords;
    endsOf(std::cos(start), std::sin(start), std::cos(turn), std::sin(turn), chords, sweep.ends.data());
}

// The next side's line joined to the outline so far: through the focal point where the two
// sides cross or the turn is inward, else by a mitre within the limit, else straight across.
// Made in place at each join, as are its arc and turn: the calls' arguments and saved
// registers cost as much as a join's own steps.
[[gnu::always_inline]] inline void WideStroke::join(Trace& trace, QPointF focal, const QLineF& next, Join kind,
                                                    QPointF from, QPointF to, Steps steps) {
    const QPointF back1 = trace.last, back2 = trace.beforeLast;
    const Bend bend = plain_ ? Bend::unknown : bendOf(steps);
    if (bend == Bend::unknown && fuzzyEqual(back1, next.p1())) return;
    // An inward turn goes through the focal point whatever the sides' crossing.
    const bool turnsIn = bend == Bend::unknown ? inward(QLineF(back1, next.p1()), QLineF(back2, back1)) : bend == Bend::in;
    // Outward by its steps, a round join's sides cross beyond the line before: its arc.
    const bool arcs = kind == Join::round && bend == Bend::out;
    QPointF crossing;
    const Meet type = turnsIn || arcs ? Meet::none : meet(back2, back1, next.p1(), next.p2(), crossing);
    if (turnsIn || type == Meet::bounded) {
        trace.put(focal);
        trace.put(next.p1());
        return;
    }
    if (kind == Join::round) {
        arc(trace, focal, QLineF(back2, back1), next, from, to, steps);
        return;
    }
    if (kind == Join::mitre) {
        if (type != Meet::none && std::hypot(crossing.x() - back1.x(), crossing.y() - back1.y()) <= mitreLimit_) {
            trace.put(crossing);
        } else {
            // Cut: each side carried on by the limit.
            const QLineF prev(back2, back1);
            QLineF before(prev), after(next);
            before.setLength(mitreLimit_);
            before.translate(prev.dx(), prev.dy());
            after.setLength(mitreLimit_);
            after.translate(-after.dx(), -after.dy());
            trace.put(before.p2());
            trace.put(after.p1());
        }
    }
    trace.put(next.p1());
}

// Where both steps are short and neither goes on or back along the other, the way the side
// turns, from the sign of their cross product: inward's shortcut (half the width times the
// normals' difference) has with the line before a dot product of half the width times that
// cross over the next step's length, and a cross product of half the width times the line's
// length times one less the turn's cosine, both far beyond its tolerance at such steps.
// Outward, the sides then cross beyond the end of the line before.
[[gnu::always_inline]] inline WideStroke::Bend WideStroke::bendOf(const Steps& steps) {
    constexpr int kMost = 32;
    const auto small = [](Point p) { return std::abs(p.x) <= kMost && std::abs(p.y) <= kMost; };
    const Point b = steps.before, a = steps.after;
    if (!steps.given || !small(b) || !small(a)) return Bend::unknown;
    const int cross = b.x * a.y - b.y * a.x;
    return cross == 0 ? Bend::unknown : (cross < 0 ? Bend::in : Bend::out);
}

[[gnu::always_inline]] inline std::uint64_t WideStroke::turnKey(const Steps& steps) const {
    constexpr int kMost = 15;  // each step's sides in 5 bits
    const auto small = [](Point p) { return std::abs(p.x) <= kMost && std::abs(p.y) <= kMost; };
    const Point before = steps.before, after = steps.after;
    if (!steps.given || !small(before) || !small(after)) return 0;
    const auto bits = [](int v) { return std::uint64_t(v) & 31u; };
    return std::uint64_t(chordsWidth_) << 21 | std::uint64_t(steps.forwards) << 20 | bits(before.x) |
           bits(before.y) << 5 | bits(after.x) << 10 | bits(after.y) << 15;
}

// A turn clockwise (y up) by less than half a turn whose lines' angles, each from 0 to 360
// degrees, fall the same way (the later the less, not across 0) sweeps the turn itself: its
// cosine and sine are the unit normals' products, its chords counted against the table of
// chords' cosines, and the chord's turn halved and cut in three from the whole one where the
// chords are 1, 2, 3, 4, 6, 8 or 12. False for other turns and those too near a half
// turn, none or an angle of 0.
bool WideStroke::clockwiseTurn(QPointF from, QPointF to, int& chords, double& turnCos, double& turnSin) const {
    // The lines' unit directions with y up, from their normals (dy, -dx).
    const double bx = -from.y(), by = -from.x(), nx = -to.y(), ny = -to.x();
    const double dot = bx * nx + by * ny, sine = by * nx - bx * ny;
    constexpr double kClear = 1e-9;
    const bool acrossZero = by >= 0 && ny < 0;                // the later angle wraps past 360
    const bool nearZero = by < 0 && bx > 0 && -by <= kClear * bx;  // the painter takes as 0
    if (sine <= kClear || dot <= -1 + kClear || acrossZero || nearZero) return false;
    chords = 1;
    while (chordCosines_[std::size_t(chords)] > dot) ++chords;
    // Chords of 2^a or 3 * 2^a: the turn halved a times, then cut in three.
    int halvings = 0, rest = chords;
    for (; rest % 2 == 0; rest /= 2) ++halvings;
    if ((rest != 1 && rest != 3) || halvings > 3) {
        const double angle = std::atan2(sine, dot) / chords;
        turnCos = std::cos(angle);
        turnSin = std::sin(angle);
    } else {
        turnCos = dot;
        turnSin = sine;
        for (; halvings > 0; --halvings) {
            const double half = std::sqrt((1 + turnCos) / 2);
            turnSin /= 2 * half;
            turnCos = half;
        }
        if (rest == 3) thirdOf(turnCos, turnSin);
    }
    turnSin = -turnSin;  // clockwise
    return true;
}

void WideStroke::side(Trace& trace, const Point* points, std::size_t count, bool forwards, bool capFirst,
                      QLineF& startTangent) {
    // Kept in registers through the loop, not in memory its stores might reach.
    Trace t = trace;
    const std::ptrdiff_t step = forwards ? 1 : -1;
    const Point* p = forwards ? points : points + count - 1;
    Point prev = *p;
    if (forwards) normals_.clear();
    std::size_t segment = normals_.size();
    bool first = true;
    QPointF lastUnit;
    Point lastStep;
    for (std::size_t i = 1; i < count; ++i) {
        p += step;
        const Point e = *p;
        if (e == prev) continue;
        roomFor(t, segmentMost_);
        const Point along{e.x - prev.x, e.y - prev.y};
        const double x1 = prev.x, y1 = prev.y, x2 = e.x, y2 = e.y;
        // The normal, (dy, -dx), of length one; going back, the same turned round.
        QPointF unit;
        if (forwards) {
            unit = unitNormal(along.x, along.y);
            normals_.push_back(unit);
        } else {
            unit = -normals_[--segment];
        }
        const double tx = (x1 + half_ * unit.x()) - x1, ty = (y1 + half_ * unit.y()) - y1;
        const QLineF line(x1 + tx, y1 + ty, x2 + tx, y2 + ty);
        if (first) {
            if (capFirst) join(t, QPointF(x1, y1), line, Join::flat);
            else t.put(line.p1());
            startTangent = line;
            first = false;
        } else {
            join(t, QPointF(x1, y1), line, inner_, lastUnit, unit, Steps{lastStep, along, forwards, true});
        }
        lastUnit = unit;
        lastStep = along;
        t.put(line.p2());
        prev = e;
    }
    trace = t;
}

void WideStroke::fill(const SolidPixels& to, const QRect& clip) {
    const auto span = [&](int y, int first, int end) { to.span(y, first, end); };
    const std::size_t count = fixedCount_;
    if (scan_.nonZeroRings(fixed_.data(), &count, 1, clip.top(), clip.bottom(), clip.left(), clip.right() + 1, span))
        return;
    scan_.addRings(fixed_.data(), &count, 1, clip.top(), clip.bottom(), plain_);
    scan_.nonZero(clip.left(), clip.right() + 1, span);
}

// The cosine and sine of a third of an angle of at most three chords (under 0.36 of a
// radian): the sine t of the third solves 3t - 4t^3 = sine, found by Newton's steps from
// below (the curve bends down, each step stays short of the root).
void WideStroke::thirdOf(double& cosine, double& sine) {
    double t = sine / 3;
    for (int step = 0; step < 6; ++step) {
        const double next = t - (3 * t - 4 * t * t * t - sine) / (3 - 12 * t * t);
        if (next == t) break;
        t = next;
    }
    sine = t;
    cosine = std::sqrt(1 - t * t);
}

void WideStroke::chordsFor(int width) {
    // Chords of this angle stray from an arc by half_ * (1 - cos(angle / 2)), a 64th of a pixel.
    chordAngle_ = 2 * std::acos(std::max(-1.0, 1 - 1 / (64 * half_)));
    chordCosines_.assign(1, 1);
    for (int k = 1; (k - 1) * chordAngle_ < M_PI; ++k) chordCosines_.push_back(std::cos(k * chordAngle_));
    chordCosines_.back() = -2;  // the chords of half a turn: more than any turn in under half
    chordsWidth_ = width;
}

bool WideStroke::outline(const Point* points, std::size_t count, int width, int dx, int dy, bool roundJoins) {
    if (count < 2 || width < 2 || width > kMostWidth || !within(dx, kMostCoordinate) || !within(dy, kMostCoordinate))
        return false;
    // Moved points within half of kMostCoordinate: the outline's 16.16 steps stay in 32 bits.
    const auto near = [](int v, int d) { return std::abs(std::int64_t(v) + d) <= kMostCoordinate / 2; };
    for (std::size_t i = 0; i < count; ++i)
        if (!near(points[i].x, dx) || !near(points[i].y, dy)) return false;
    half_ = width / 2.0;
    mitreLimit_ = 2.0 * width;
    inner_ = roundJoins ? Join::round : Join::mitre;
    if (roundJoins && width != chordsWidth_) chordsFor(width);
    // A segment adds its end and at its join at most three points or a round join's chords
    // and the next line's start; the chords of a sweep, of under a whole turn, number at most
    // twice those of half a turn (chordCosines_'s last) and one more for the rounding.
    const std::size_t halfTurn = roundJoins ? chordCosines_.size() - 1 : 0;
    segmentMost_ = 1 + std::max<std::size_t>(3, 2 * halfTurn + 2);
    Trace trace{fixed_.data(), fixed_.data() + fixed_.size(), {}, {}, double(dx), double(dy)};
    QLineF forwardStart, backwardStart;
    side(trace, points, count, true, false, forwardStart);
    side(trace, points, count, false, true, backwardStart);
    if (!forwardStart.isNull()) {
        roomFor(trace, 2);
        join(trace, QPointF(points[0].x, points[0].y), forwardStart, Join::flat);
    }
    fixedCount_ = std::size_t(trace.at - fixed_.data());
    return true;
}


bool WideStroke::stroke(const SolidPixels& to, const QRect& clip, const Point* points, std::size_t count, int width,
                        int dx, int dy, bool roundJoins) {
    if (!outline(points, count, width, dx, dy, roundJoins)) return false;
    fill(to, clip);
    return true;
}

bool WideStroke::strokeOverFill(const SolidPixels& outlined, const SolidPixels& filled, const QRect& clip,
                                const Point* points, std::size_t count, int width) {
    if (count < 2) return false;
    if (!outline(points, count, width, 0, 0, true)) return false;
    AliasedFill::addRing(scan_, points, count);
    const auto outlineSpan = [&](int y, int first, int end) { outlined.span(y, first, end); };
    const auto fillSpan = [&](int y, int first, int end) { filled.span(y, first, end); };
    const std::size_t n = fixedCount_;
    if (scan_.fillUnderRings(fixed_.data(), &n, 1, clip.top(), clip.bottom(), clip.left(), clip.right() + 1,
                             outlineSpan, fillSpan))
        return true;
    scan_.oddEven(fillSpan);
    fill(outlined, clip);
    return true;
}

}  // namespace plat
