/*
 * Builds and searches a band index over the x-range of a polygon's segments, so that a
 * point-in-polygon query looks at one band instead of the whole polygon. The constructor gathers
 * the segments ring by ring, picks a band count and fills bandStart and bandSegments, which
 * contains then only reads. A query counts ray crossings by parity, ring 0 with an upward ray and
 * holes with downwardOrOn, and a point on a tested segment is outside. It relies on each band
 * listing its segments in ring order, because a ring's parity is settled when the next ring
 * begins.
 */
#include "geometry/i_Geom_prepared.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"

namespace ringtest {

Ray downwardOrOn(double x, double y, const xyrec& a, const xyrec& b) {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    Ray result = Ray::miss;
    // A vertical segment has an empty half-open range here, so the division below never meets x1
    // == x2; the y block further down handles it.
    if (std::min(x1, x2) <= x && x < std::max(x1, x2)) {
        const double u = (x - x1) / (x2 - x1);
        if (y1 + (y2 - y1) * u < y) result = Ray::crosses;
        if (y == y1 && y == y2) return Ray::boundary;
    }
    if (std::min(y1, y2) <= y && y < std::max(y1, y2)) {
        // The foot of the point on the segment's line, as DistanceToInfiniteLine finds it.
        const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
        // y1 and y2 differ here, so length2 is 0 only when the squares underflow; overflow can
        // make the quotient NaN, which the next line turns into 0.
        double u = length2 == 0 ? 0 : (dx * (x - x1) + (y - y1) * dy) / length2;
        if (!std::isfinite(u)) u = 0;
        if (x1 + u * dx == x && y1 + u * dy == y) return Ray::boundary;
    }
    return result;
}

}  // namespace ringtest

namespace {

// A band holds every segment whose x-range, widened by a rounding margin, meets it.
constexpr double kMargin = 1e-9;
// Bands per segment, and the most band entries per segment before the bands are made wider.
constexpr double kBandsPerSegment = 1;
constexpr std::size_t kEntriesPerSegment = 8;

}  // namespace

TpreparedPolygon::TpreparedPolygon(TpolyXyView polygon) {
    if (polygon.empty()) return;
    empty = false;
    closed.resize(polygon.size());
    double minx = INFINITY, maxx = -INFINITY;
    for (std::size_t r = 0; r < polygon.size(); ++r) {
        const Txyvalues& ring = polygon[r];
        closed[r] = !ring.empty() && ring.front() == ring.back();
        if (r > 0 && ring.size() == 1) pointHoles.push_back(ring[0]);
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            segments.push_back({ring[i], ring[i + 1], static_cast<std::int32_t>(r)});
            minx = std::min({minx, ring[i].x, ring[i + 1].x});
            maxx = std::max({maxx, ring[i].x, ring[i + 1].x});
        }
    }
    if (segments.empty() || !std::isfinite(minx) || !std::isfinite(maxx)) {
        // Nothing to index (or coordinates that cannot be): every segment in one band.
        bandStart = {0, static_cast<std::uint32_t>(segments.size())};
        for (std::uint32_t s = 0; s < segments.size(); ++s) bandSegments.push_back(s);
        // An infinite bandWidth is the mark by which contains goes straight to band 0.
        left = -INFINITY, bandWidth = INFINITY;
        return;
    }
    const double margin = kMargin * std::max({1.0, std::abs(minx), std::abs(maxx)});
    left = minx - margin;
    const double width = maxx + margin - left;
    std::size_t bands = std::max<std::size_t>(1, static_cast<std::size_t>(segments.size() * kBandsPerSegment));
    auto bandOf = [&](double x) {
        return std::min(bands - 1, static_cast<std::size_t>(std::max(0.0, (x - left) / bandWidth)));
    };
    // Halves the band count until the entries fit. With 100 segments that all span the full width,
    // 100, 50, 25 and 12 bands give 10000, 5000, 2500 and 1200 entries, above the limit of 800; 6
    // bands give 600 and are kept.
    for (;;) {
        bandWidth = width / static_cast<double>(bands);
        std::size_t entries = 0;
        for (const Segment& s : segments)
            entries += bandOf(std::max(s.a.x, s.b.x) + margin) - bandOf(std::min(s.a.x, s.b.x) - margin) + 1;
        if (entries <= kEntriesPerSegment * segments.size() || bands == 1) break;
        bands = std::max<std::size_t>(1, bands / 2);
    }
    // Counting sort by band; segments were pushed by ring, so each band stays by ring.
    bandStart.assign(bands + 1, 0);
    for (const Segment& s : segments)
        for (std::size_t b = bandOf(std::min(s.a.x, s.b.x) - margin); b <= bandOf(std::max(s.a.x, s.b.x) + margin); ++b)
            ++bandStart[b + 1];
    for (std::size_t b = 0; b < bands; ++b) bandStart[b + 1] += bandStart[b];
    bandSegments.resize(bandStart[bands]);
    // next is the write position of each band, a copy because bandStart must keep the offsets.
    std::vector<std::uint32_t> next(bandStart.begin(), bandStart.end() - 1);
    for (std::uint32_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        for (std::size_t b = bandOf(std::min(s.a.x, s.b.x) - margin); b <= bandOf(std::max(s.a.x, s.b.x) + margin); ++b)
            bandSegments[next[b]++] = i;
    }
}

bool TpreparedPolygon::contains(double x, double y) const {
    if (empty) return false;
    for (const xyrec& p : pointHoles)
        if (trig->getdistance(x, y, p.x, p.y) <= 0) return false;
    // Negated so that a NaN x is also outside; left of or beyond the bands no segment can be
    // crossed.
    if (!(x >= left && x <= left + bandWidth * double(bandStart.size() - 1)) && std::isfinite(bandWidth)) return false;
    const std::size_t bands = bandStart.size() - 1;
    const std::size_t band =
        std::isfinite(bandWidth) ? std::min(bands - 1, static_cast<std::size_t>((x - left) / bandWidth)) : 0;
    // The segments come by ring: each ring's crossings are counted before the next ring.
    bool insideOuter = false, insideHole = false;
    std::int32_t ring = 0;
    for (std::uint32_t k = bandStart[band]; k < bandStart[band + 1]; ++k) {
        const Segment& s = segments[bandSegments[k]];
        if (s.ring != ring) {
            if (insideHole) return false;
            ring = s.ring;
        }
        const ringtest::Ray ray =
            ring == 0 ? ringtest::upward(x, y, s.a, s.b) : ringtest::downwardOrOn(x, y, s.a, s.b);
        if (ray == ringtest::Ray::boundary) return false;
        if (ray == ringtest::Ray::crosses) (ring == 0 ? insideOuter : insideHole) ^= true;
        // An unclosed hole never counts as holding the point, though its segments still act as
        // boundary above.
        if (ring > 0 && !closed[ring]) insideHole = false;
    }
    return insideOuter && !insideHole;
}
