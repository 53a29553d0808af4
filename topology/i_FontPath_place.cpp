/*
 * Stateless arithmetic between a flattened path and map coordinates. ringsOfPath cuts the point
 * list into rings, and placeRings justifies them in path pixels, then scales, flips, turns and
 * moves them. stretchSpacing, fed by captionCharacters, and stretchRotation work out the spacing
 * and angle that fit a caption between two points.
 */
#include "topology/i_FontPath_place.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_round.h"

TpolyPoints ringsOfPath(const Tpoints& points, const TbList& types) {
    TpolyPoints rings;
    const std::size_t n = std::min(points.size(), types.size());
    // The rings' sizes first, so that each is made at its size.
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < n; ++i) {
        // Move-to (6) contains the line-to bit (2), so both bits are compared; a plain bit test
        // would start a ring at every line-to.
        if ((types[i] & ptMoveTo) == ptMoveTo || sizes.empty()) sizes.push_back(0);
        // A closing point counts twice, for the repeated first point: types 6, 2, 3 make a ring of
        // 4.
        sizes.back() += (types[i] & ptCloseFigure) ? 2 : 1;
    }
    rings.reserve(sizes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if ((types[i] & ptMoveTo) == ptMoveTo || rings.empty()) {
            // Read before emplace_back, while rings.size() is still the new ring's index.
            const std::size_t size = sizes[rings.size()];
            rings.emplace_back().reserve(size);
        }
        Tpoints& ring = rings.back();
        ring.push_back(points[i]);
        if (types[i] & ptCloseFigure) ring.push_back(ring.front());
    }
    return rings;
}

void placeRings(const TpolyPoints& rings, int w, int h, const TtextPlacement& at, TpolyXyValues& xy) {
    xy.clear();
    if (h <= 0) return;
    const double f = at.height / h;
    const int dx = at.hjustify == tjRight ? w : at.hjustify == tjCentre ? w / 2 : 0;
    const int dy = at.vjustify == tjBottom ? h : at.vjustify == tjMiddle ? h / 2 : 0;
    // Turning (x, y) clockwise by the rotation keeps its length and adds the rotation to its
    // bearing from north.
    const double radians = at.rotation * std::numbers::pi / 180;
    const double c = at.rotation == 0 ? 1 : std::cos(radians), s = at.rotation == 0 ? 0 : std::sin(radians);
    xy.reserve(rings.size());
    for (const Tpoints& ring : rings) {
        Txyvalues& out = xy.emplace_back();
        out.reserve(ring.size());
        for (const TPoint& p : ring) {
            // Path y runs down and map y up, hence the minus. With f = 0.005, point (200, 1000)
            // becomes (1, -5) when left and top justified; a rotation of 90 then turns it to (-5,
            // -1).
            const double px = double(p.x - dx) * f, py = -double(p.y - dy) * f;
            out.push_back({at.x + px * c + py * s, at.y - px * s + py * c});
        }
    }
}

int stretchSpacing(double targetLength, int textWidth, int characters) {
    if (characters < 2) return 0;
    // Past a million pixels a character the caption is no longer text: the spacing stops there.
    constexpr double kMostSpacing = 1e6;
    // Only the gaps between characters count: 300 spare pixels over 4 characters give 100 each. A
    // caption that is too wide gets negative spacing.
    const double extra = (targetLength - textWidth) / (characters - 1);
    // A zero height can make the target infinite, which the clamp bounds, or NaN, which it would
    // let through.
    return std::isnan(extra) ? 0 : roundEven(std::clamp(extra, -kMostSpacing, kMostSpacing));
}

double stretchRotation(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    const double r = std::atan2(x2 - x1, y2 - y1) * 180 / std::numbers::pi - 90;
    // Due west gives -90 - 90 = -180, which becomes 180.
    return r <= -180 ? r + 360 : r;
}

int captionCharacters(const std::string& caption) {
    int n = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
    for (const char c : caption) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
