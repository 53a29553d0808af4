// Effects along a styled line: shapes every spacing pixels along a chain, the spacing carried
// across vertices, in local coordinates whose x axis runs along the segment and y axis to its
// right.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"
#include "platform/canvas.h"
#include "style/i_draw_scale.h"
#include "style/i_style_frame.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_random.h"

namespace {

constexpr int kZigzag = 1, kDiamonds = 2, kBeads = 4, kCrosses = 5, kDiagonalCrosses = 6, kHedge = 7, kArrowHead = 8,
              kEmbankment = 22, kLines = 24, kSlopedLines = 26, kFootsteps = 28;

// A size varied by up to half the percentage either way.
double varied(double size, int percent, TstyleRandom& random) {
    // A percentage of 0 takes no number from the generator, so the sequence for later shapes is
    // not shifted. With size 10 and 40 percent, a drawn 0.75 gives 10 * (0.25 * 0.4 + 1) = 11.
    return percent == 0 ? size : size * ((random.next() - 0.5) * percent / 100.0 + 1);
}

// Reads ends as pairs, each a separate two-point stroke, so the list must have an even length: six
// points give the counts {2, 2, 2}.
void lines(TlineStroker& stroker, plat::Canvas& canvas, const TlocalFrame& frame, const Txyvalues& ends) {
    const Tpoints points = frame.pixels(ends);
    stroker.polyPolyline(canvas, platPoints(points), std::vector<int>(points.size() / 2, 2));
}

}  // namespace

// The state of one effect part on its way along one chain, filled by effectWalk and effectShape
// and read by footstep and embankmentTeeth. It refers to the effect without copying it, so it must
// not outlive the caller's TeffectData.
struct TlineDraw::EffectWalk {
    EffectWalk(const TdrawScale& scale, const TeffectData& part, TColor c, int width, bool centre)
        : effect(part), colour(c), lineWidth(width), centred(centre),
          w0(scale.pixelsD(part.width, 3)), spacing(scale.pixelsD(part.spacing, 4)) {}
    const TeffectData& effect;
    TColor colour;
    int lineWidth;
    bool centred;
    double w0, spacing;
    int pass = 0;  // 1: the mirrored zig-zag of diamonds
    // Number of shapes placed so far in this walk; its parity picks the side of a zig-zag point or
    // a foot.
    int k = 0;
    TstyleRandom random;
    Tpoints zig;          // the zig-zag drawn so far
    Txyvalues collected;  // embankment points
};

void TlineDraw::Lineeffect(const TdrawScale& scale, plat::Canvas& target, Tpoints xy, const TeffectData& effect,
                           int lineWidth, TColor colour, bool reversed, bool centred) {
    if (xy.size() < 2) return;
    EffectWalk walk(scale, effect, colour, lineWidth, centred);
    // Without a positive width and spacing the part draws nothing.
    if (walk.w0 <= 0 || walk.spacing <= 0) return;
    // The right of the reversed chain is the left of the chain passed in.
    if (reversed) std::reverse(xy.begin(), xy.end());
    // Embankment points do not pass through effectShape, so this is the pen their teeth are
    // outlined with.
    target.setPen(plat::roundPen(colour, lineWidth));
    effectWalk(target, xy, walk);
    if (effect.effectType == kDiamonds) {
        // The second walk starts from the same seed and so meets the same places and widths. With
        // the width negated, its zig-zag mirrors the first and the two close into diamonds.
        walk.pass = 1;
        effectWalk(target, xy, walk);
    } else if (effect.effectType == kEmbankment) {
        embankmentTeeth(target, walk);
    }
}

void TlineDraw::effectWalk(plat::Canvas& target, const Tpoints& xy, EffectWalk& walk) {
    // A fixed seed for each walk makes redraws repeat and lets the two passes of diamonds match.
    walk.random.seed(0);
    walk.k = 0;
    walk.zig = {xy[0]};
    // Distance from the start of the coming segment to the next shape.
    double r = 0;
    const int type = walk.effect.effectType;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        const TPoint a = xy[i], b = xy[i + 1];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points have no direction to divide out; r carries over to the next segment
        // unchanged.
        if (d == 0) continue;
        const double c = (b.x - a.x) / d, s = (b.y - a.y) / d;
        // With spacing 10 and segments of 25 and 20 pixels, shapes fall at 0, 10 and 20, then pos
        // 30 leaves r = 5 and the next segment has them at 5 and 15. A segment no longer than r
        // gets no shape and only shortens r by its length.
        double pos = r;
        while (pos < d) {
            const xyrec p{a.x + c * pos, a.y + s * pos};
            if (type == kEmbankment) {
                walk.collected.push_back(p);
            } else {
                effectShape(target, walk, p, c, s);
            }
            // At least a pixel on, however wide the random spread.
            pos += std::max(1.0, varied(walk.spacing, walk.effect.randomspacing, walk.random));
        }
        r = pos - d;
    }
    // The chain's last point closes the last gap, so a tooth also stands between the last regular
    // place and the end.
    if (!walk.collected.empty()) walk.collected.push_back({double(xy.back().x), double(xy.back().y)});
    if ((type == kZigzag || type == kDiamonds) && walk.zig.size() >= 2) effectStroker_.polyline(target, platPoints(walk.zig));
}

void TlineDraw::effectShape(plat::Canvas& target, EffectWalk& walk, xyrec at, double c, double s) {
    const int type = walk.effect.effectType;
    // Each shape draws its width before effectWalk draws the spacing after it, both from one
    // generator; swapping the two would change every randomised pattern.
    double w = varied(walk.w0, walk.effect.randomwidth, walk.random);
    if (walk.pass == 1) w = -w;
    TPoint p{roundEven(at.x), roundEven(at.y)};
    // Centred shapes straddle the line: moved back by half their width across it.
    if (walk.centred && type != kDiamonds && type != kArrowHead && type != kFootsteps) {
        const double along = type == kSlopedLines ? w / 2 : 0;
        p = {roundEven(p.x + (w / 2) * s - along * c), roundEven(p.y - (w / 2) * c - along * s)};
    }
    const TlocalFrame frame{double(p.x), double(p.y), c, s, 1};
    const double half = roundEven(w / 2), whole = roundEven(w);
    target.setPen(plat::roundPen(walk.colour, walk.lineWidth));
    switch (type) {
        case kZigzag:
        // Even points lie on the line and odd ones w to its right. They are only gathered here;
        // effectWalk strokes them at the end as one polyline that runs on across vertices.
        case kDiamonds: walk.zig.push_back(walk.k % 2 == 1 ? frame.pixel(0, w) : p); break;
        case kBeads: {
            // The centre lies half a width off p, so an uncentred bead touches the line and a
            // centred one sits on it.
            const TPoint centre = frame.pixel(0, w / 2);
            target.setPen(plat::clearPen());
            target.setBrushStyle(plat::BrushStyle::Solid);
            target.setBrushColour(walk.colour);
            const int radius = static_cast<int>(half);
            target.ellipse({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
            target.setPen(plat::roundPen(walk.colour, walk.lineWidth));
            break;
        }
        case kCrosses: lines(effectStroker_, target, frame, {{0, 0}, {0, whole}, {-half, half}, {half, half}}); break;
        case kDiagonalCrosses:
            lines(effectStroker_, target, frame, {{-half, 0}, {half, whole}, {half, 0}, {-half, whole}});
            break;
        case kHedge:
            // Three strokes fan out from the same foot point.
            lines(effectStroker_, target, frame, {{0, 0}, {0.35 * w, w}, {0, 0}, {0, w}, {0, 0}, {-0.35 * w, w}});
            break;
        case kArrowHead: {
            // The head is laid out 200 units across, so whole / 200 makes it whole pixels wide: at
            // 20 pixels the tip is at p, the barbs 15 behind it and 10 to either side, and the
            // notch 10 behind.
            const TlocalFrame head{double(p.x), double(p.y), c, s, whole / 200.0};
            target.setBrushStyle(plat::BrushStyle::Solid);
            target.setBrushColour(walk.colour);
            target.polygon(platPoints(head.pixels({{0, 0}, {-150, 100}, {-100, 0}, {-150, -100}})));
            break;
        }
        case kLines: lines(effectStroker_, target, frame, {{0, 0}, {0, w}}); break;
        case kSlopedLines: lines(effectStroker_, target, frame, {{0, 0}, {w, w}}); break;
        case kFootsteps: footstep(target, walk, p, c, s, w); break;
        default: break;  // zipper, bands, variable embankment, random lines and dots draw nothing
    }
    ++walk.k;
}

void TlineDraw::footstep(plat::Canvas& target, const EffectWalk& walk, TPoint p, double c, double s, double w) {
    // Feet alternate, the first on the right, each turned 15 degrees off the line.
    const bool odd = walk.k % 2 == 1;
    const double f = odd ? -1 : 1;
    const double angle = trig->arcTan(s, c) + (odd ? 1 : -1) * std::numbers::pi / 12;
    // The outlines run from 0 to 100 along the foot, so w is the length of a footprint in pixels.
    const TlocalFrame foot{double(p.x), double(p.y), std::cos(angle), std::sin(angle), roundEven(w) / 100.0};
    static const Txyvalues sole{{0, 30}, {5, 45}, {15, 48}, {30, 50}, {40, 46}, {55, 44}, {65, 42},
                                {65, 18}, {55, 16}, {40, 14}, {30, 10}, {15, 12}, {5, 15}};
    static const Txyvalues toes{{72, 43}, {85, 46}, {97, 41}, {100, 30}, {97, 19}, {85, 14}, {72, 17}};
    target.setBrushStyle(plat::BrushStyle::Solid);
    target.setBrushColour(walk.colour);
    for (const Txyvalues* part : {&sole, &toes}) {
        Txyvalues local;
        // The outlines lie entirely on the positive y side; a negative f mirrors them into the
        // other foot across the line.
        for (const xyrec& q : *part) local.push_back({q.x, q.y * f});
        target.polygon(platPoints(foot.pixels(local)));
    }
}

void TlineDraw::embankmentTeeth(plat::Canvas& target, const EffectWalk& walk) {
    // Continues on a copy from where the spacings left the generator, since the walk is const
    // here.
    TstyleRandom random = walk.random;
    target.setBrushStyle(plat::BrushStyle::Solid);
    target.setBrushColour(walk.colour);
    // One tooth per gap between neighbouring points, standing at the gap's middle and turned to
    // the straight line between them, also where the chain bends. Written as i + 1 < size, the
    // test holds for an empty list too.
    for (std::size_t i = 0; i + 1 < walk.collected.size(); ++i) {
        const xyrec a = walk.collected[i], b = walk.collected[i + 1];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        if (d == 0) continue;
        const double w = varied(walk.w0, walk.effect.randomwidth, random);
        // The tooth is 40 units wide at its base and 100 deep, so w = 20 gives 8 by 20 pixels,
        // pointing to the right of the chain.
        const TlocalFrame tooth{double(roundEven((a.x + b.x) / 2)), double(roundEven((a.y + b.y) / 2)), (b.x - a.x) / d,
                                (b.y - a.y) / d, w / 100};
        target.polygon(
            platPoints(tooth.pixels({{20, 0}, {10, 5}, {8, 20}, {0, 100}, {-8, 20}, {-10, 5}, {-20, 0}, {20, 0}})));
    }
}
