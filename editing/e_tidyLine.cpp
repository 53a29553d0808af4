/*
 * Smooths and thins a stretch of a line. The tidy overloads lead to the last one, which works on a
 * copy of the stretch, thins it repeatedly, drops short segments and joins the result between the
 * untouched parts. In thinned, the direction class decides whether a step extends the current run
 * or starts a new one.
 */
#include "editing/e_tidyLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"

namespace {

constexpr int kPasses = 6;

xyrec midpoint(const xyrec& a, const xyrec& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

void TTidyLine::tidy(const Tview& view, Txyvalues& xy) const { tidy(4 * view.mp(), xy); }

void TTidyLine::tidy(double min, Txyvalues& xy) const { tidy(min, 0, static_cast<int>(xy.size()) - 1, xy); }

void TTidyLine::tidy(double min, int start, int finish, Txyvalues& xy) const {
    const int last = static_cast<int>(xy.size()) - 1;
    if (start < 0 || finish > last || start >= finish) return;
    TlineMan& lines = sharedToolbox();
    Txyvalues w;
    if (start > 0 || finish < last)
        lines.extract(w, xy, start, 0, finish, 0);
    else
        w = xy;
    for (int pass = 0; pass < kPasses; ++pass) w = thinned(w);
    lines.removeShortSegments(w, std::max(min, minResolution));
    // The vertices start and finish come from xy itself, so w's own two ends are left out to avoid
    // doubling them.
    Txyvalues result(xy.begin(), xy.begin() + start + 1);
    if (w.size() > 2) result.insert(result.end(), w.begin() + 1, w.end() - 1);
    result.insert(result.end(), xy.begin() + finish, xy.end());
    xy = std::move(result);
}

Txyvalues TTidyLine::thinned(const Txyvalues& v) const {
    Txyvalues q{v.front()};
    // No class is negative, so the first step always appends and the first vertex is never
    // overwritten.
    double previousDirection = -1;
    xyrec previous = v.front();
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const xyrec m = midpoint(v[i], v[i + 1]);
        const double direction = directionClass(m.x - previous.x, m.y - previous.y);
        if (direction == previousDirection)
            q.back() = m;
        else
            q.push_back(v[i + 1]);
        previousDirection = direction;
        previous = m;
    }
    q.push_back(v.back());
    return q;
}

double TTidyLine::directionClass(double dx, double dy) const {
    double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (degrees < 0) degrees += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which must count as 0.
    if (degrees >= 360) degrees -= 360;
    return std::nearbyint(degrees / angularPrecision);
}
