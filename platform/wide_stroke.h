#pragma once
// The toolkit painter's aliased stroke of a solid pen two or more pixels wide with flat ends
// and mitred joins along a polyline, made again in its own steps and written straight into
// the pixels of a 32- or 24-bit image: the outline of both sides, each segment moved out by
// half the width, joined by a mitre or, one longer than twice the width, a mitre cut at twice
// the width along both sides, and through the point itself on the inner side, with flat ends
// (a polyline that ends where it starts is not joined there); the outline moved, rounded to
// 26.6 and filled by the non-zero rule within the clip. With round joins, a turn that takes
// no mitre takes the painter's arc of half the width about the point instead, swept as the
// painter sweeps it, in chords that stray from it by at most a 64th of a pixel. Serves
// platform sources only.
//
// Rules:
// - The pixels set with mitred joins are the painter's to the pixel (the painter's tests
//   compare); with round joins, the painter's but for a few on the rims of joins, where its
//   curves are flattened otherwise.
// - A ring's fill (the plain polygon fill's pixels) and its round-joined outline over it may
//   be counted in one scan, the pixels of the two drawn one after the other.
// - The lists kept between calls only grow; the turns of round joins between short segments
//   are kept from call to call by the segments' whole sides and the width, which tell them,
//   and the sweeps of the other round joins by their lines' steps and the width.
#include <QLineF>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/aliased_raster.h"
#include "platform/edge_scan.h"
#include "platform/rect.h"

namespace plat {

class WideStroke {
public:
    // Strokes the polyline moved by (dx, dy) into the pixels within the clip (inside an image
    // of sides up to 32767); false, nothing drawn, for fewer than two points, a width below 2
    // or beyond kMostWidth, a move beyond kMostCoordinate or points moved beyond half of it.
    bool stroke(const SolidPixels& to, const QRect& clip, const Point* points, std::size_t count, int width,
                int dx, int dy, bool roundJoins = false);

    // The ring of points (the polygon AliasedFill fills) filled in one pixels' colour and
    // stroked with round joins in the other's over it, in one count where the scan's grid
    // takes both: the pixels of the fill and then stroke. False, nothing drawn, where stroke
    // would draw nothing. The ring lies inside the clip.
    bool strokeOverFill(const SolidPixels& outlined, const SolidPixels& filled, const QRect& clip, const Point* points,
                        std::size_t count, int width);

    // Whether strokes take the plain way: every join's side found from its sides' points,
    // every round join's turn worked from its lines' angles, every edge's step divided in
    // doubles, every outline scanned by its active edges. Off (the default), joins of short
    // steps turn the way their steps' cross product says, turns that allow it come from the
    // segments' unit normals, the others' sweeps are kept from join to join, steps come from
    // edgeStep and small outlines are counted into the scan's grid: the same pixels but where
    // a chord's end falls within rounding of a 64th's edge.
    void setPlain(bool on) {
        plain_ = on;
        scan_.setGridded(!on);
    }

    static constexpr int kMostWidth = 1 << 10;
    static constexpr int kMostCoordinate = 1 << 14;

private:
    enum class Join { flat, mitre, round };
    static constexpr int kHeldEnds = 4;  // the most chords' ends a turn holds
    // The outline as it is made: each point moved and rounded into fixed_ as it comes, the
    // last two kept for the next join.
    struct Trace {
        FixedPoint *at, *end;  // the next point's place, the room's end
        QPointF last, beforeLast;
        double dx, dy;
        void put(QPointF p);
        // Points no join looks back to (each join ends with a put): the focal point moved by
        // each of count ends.
        void putEnds(QPointF focal, const QPointF* ends, int count);
        FixedPoint fixed(QPointF p) const;
    };
    // One side of the polyline, forwards or backwards, its first end flat if capFirst;
    // forwards, each segment's unit normal kept for the way back.
    void side(Trace& trace, const Point* points, std::size_t count, bool forwards, bool capFirst, QLineF& startTangent);
    // The whole sides of the segments before and after a join as one side meets them (given:
    // whether they key its turn; none when value-initialised).
    struct Steps {
        Point before, after;
        bool forwards, given;
    };
    // How a side turns at a join, where its steps tell it (see bendOf).
    enum class Bend { unknown, in, out };
    static Bend bendOf(const Steps& steps);
    // from and to: the unit normals of the segments before and after the focal point, for
    // round joins; steps: the segments' steps, keying the turn of one.
    void join(Trace& trace, QPointF focal, const QLineF& next, Join kind, QPointF from = {}, QPointF to = {},
              Steps steps = Steps());
    // The arc of half the width about the focal point from the line before to the next, as
    // the painter sweeps it.
    void arc(Trace& trace, QPointF focal, const QLineF& before, const QLineF& next, QPointF from, QPointF to,
             const Steps& steps);
    // A round join's turn as clockwiseTurn works it out (swept: whether it takes it), and the
    // ends of its chords but the last, about the focal point, where they are kHeldEnds or fewer.
    struct Turn {
        std::uint64_t key = 0;
        bool swept = false;
        int chords = 0;
        double cos = 0, sin = 0;
        std::array<QPointF, kHeldEnds> ends{};
    };
    // The turn from the unit normal from to to, kept by its key (0: worked out afresh).
    const Turn& turnOf(QPointF from, QPointF to, std::uint64_t key);
    void turnFrom(QPointF from, QPointF to, Turn& turn) const;
    // A round join's sweep from the lines' angles where the turn does not sweep itself: the
    // ends of its chords about the focal point.
    struct Sweep {
        std::array<std::uint64_t, 4> steps{};  // the bits of before's dx and dy, then next's
        int width = 0;                         // the chords' width, 0 for none kept
        std::vector<QPointF> ends;
    };
    // The sweep from the line before to the next, kept by the lines' steps and the width,
    // which tell it (worked out afresh on the plain way).
    const Sweep& sweepOf(const QLineF& before, const QLineF& next);
    void sweepFrom(const QLineF& before, const QLineF& next, Sweep& sweep) const;
    // The ends, about the focal point, of count chords from the angle of cosine c and sine s
    // (y up), each turned from the one before by the chord's turn.
    void endsOf(double c, double s, double turnCos, double turnSin, int count, QPointF* ends) const;
    // The key of the turn from the step before to the step after on one side, with the
    // chords' width: they tell the unit normals and the chords, and so the turn. 0 for steps
    // not given or too long to key.
    std::uint64_t turnKey(const Steps& steps) const;
    bool clockwiseTurn(QPointF from, QPointF to, int& chords, double& turnCos, double& turnSin) const;
    static void thirdOf(double& cosine, double& sine);
    void chordsFor(int width);
    // The outline of the polyline moved by (dx, dy), closed and rounded to 26.6 into fixed_;
    // false, none made, where stroke refuses the polyline.
    bool outline(const Point* points, std::size_t count, int width, int dx, int dy, bool roundJoins);
    // The trace given room for points more in fixed_ (grown: fixed_ grown, at's place in it).
    void roomFor(Trace& trace, std::size_t points);
    FixedPoint* grown(FixedPoint* at, std::size_t points);
    // The rounded outline's pixels within the clip by the non-zero rule.
    void fill(const SolidPixels& to, const QRect& clip);

    double half_ = 0, mitreLimit_ = 0;
    Join inner_ = Join::mitre;  // the joins between segments
    std::size_t segmentMost_ = 0;  // the most points a segment and its join add
    double chordAngle_ = 0;     // of round joins' chords
    // cos(k * chordAngle_) for k chords up to half a turn, the last less than any cosine.
    std::vector<double> chordCosines_;
    int chordsWidth_ = 0;  // the width they were worked out for
    // Turns of short steps worked out, by a hash of their keys, two to each.
    static constexpr int kTurnBits = 9;
    std::array<Turn, std::size_t(1) << kTurnBits> turns_{};
    // Sweeps worked out, by a hash of their lines' steps.
    static constexpr int kSweepBits = 7;
    std::array<Sweep, std::size_t(1) << kSweepBits> sweeps_{};
    Sweep plainSweep_;
    Turn freshTurn_;             // a turn of steps too long to key, worked out afresh
    std::vector<QPointF> ends_;  // the ends of a turn's chords, too many to hold
    std::vector<QPointF> normals_;  // each segment's, those of no length left out
    // Room for the most an outline takes; the outline moved and rounded, one contour closed
    // back to its first point, in the first fixedCount_.
    std::vector<FixedPoint> fixed_;
    std::size_t fixedCount_ = 0;
    EdgeScan scan_;
    bool plain_ = false;
};

}  // namespace plat
