#include "platform/mono_trace.h"

#include <algorithm>
#include <cstdint>

#include "platform/qt_private.h"

namespace plat {

namespace {

bool bitAt(const std::uint8_t* row, int x) { return row[x >> 3] >> (7 - (x & 7)) & 1; }

}  // namespace

MonoRegion maskRegion(const Bitmap& mask) {
    MonoRegion region;
    if (mask.pixelFormat() != PixelFormat::pf1bit) return region;
    const int width = mask.width();
    for (int row = 0; row < mask.height(); ++row) {
        const std::uint8_t* bits = mask.scanLine(row);
        int start = -1;
        for (int col = 0; col <= width; ++col) {
            // A whole byte that goes on as the row is, all clear outside a run or all set in one.
            if (!(col & 7) && col + 8 <= width && bits[col >> 3] == (start < 0 ? 0x00 : 0xFF)) {
                col += 7;
                continue;
            }
            const bool on = col < width && bitAt(bits, col);
            if (on && start < 0) start = col;
            if (!on && start >= 0) {
                region.addRect({start, row, col + 1, row + 2});
                start = -1;
            }
        }
    }
    return region;
}

MonoRegion monoRegion(const Region& region) {
    MonoRegion runs;
    for (const QRect& r : region.impl().region) runs.addRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return runs;
}

bool traceRegion(Bitmap& canvas, const MonoRegion& region, std::vector<std::vector<Point>>& rings) {
    const Rect box = region.boundingBox();
    if (box.width() <= 0 || box.height() <= 0 || canvas.pixelFormat() != PixelFormat::pf1bit) return false;
    // A region reaching past the canvas's right or bottom (a mask's runs grow by a pixel) is
    // traced on a canvas that holds it, or its frame would be cut open there.
    Bitmap wider;
    if (box.right > canvas.width() || box.bottom > canvas.height()) {
        wider = canvas;  // 1-bit from the start: no conversion of a colour bitmap
        wider.setSize(std::max(box.right, canvas.width()), std::max(box.bottom, canvas.height()));
    }
    Bitmap& on = wider.width() > 0 ? wider : canvas;
    const int width = on.width(), height = on.height();
    for (int y = 0; y < height; ++y) std::fill_n(on.scanLine(y), (width + 7) / 8, 0);
    region.frame(on, 1);
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = on.scanLine(y);
    rings.clear();
    // The box lies within the canvas from here: a step may only go to a set pixel inside both.
    const Rect t{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width), std::min(box.bottom, height)};
    constexpr int stepX[4] = {1, 0, -1, 0}, stepY[4] = {0, 1, 0, -1};
    const auto set = [&](int x, int y) {
        return x >= t.left && x < t.right && y >= t.top && y < t.bottom && bitAt(rows[static_cast<std::size_t>(y)], x);
    };
    const long long limit = 4LL * box.width() * box.height();
    for (int row = t.top; row < t.bottom; ++row) {
        const std::uint8_t* bits = rows[static_cast<std::size_t>(row)];
        for (int col = t.left; col < t.right; ++col) {
            if (!(col & 7) && bits[col >> 3] == 0) {
                col += 7;  // a clear byte
                continue;
            }
            if (!bitAt(bits, col)) continue;
            std::vector<Point> ring{{col, row}};
            int x = col, y = row, heading = 3;
            bool kept = true;
            for (long long steps = 0;;) {
                int h = 0;
                while (h < 4 && !set(x + stepX[(heading + h) % 4], y + stepY[(heading + h) % 4])) ++h;
                if (h == 4 || ++steps > limit) {
                    kept = false;
                    break;
                }
                const int d = (heading + h) % 4;
                x += stepX[d], y += stepY[d];
                ring.push_back({x, y});
                heading = (d + 3) % 4;
                if (x == col && y == row) break;
            }
            if (!kept || ring.size() < 4) continue;
            for (const Point& q : ring)
                rows[static_cast<std::size_t>(q.y)][q.x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (q.x & 7)));
            rings.push_back(std::move(ring));
        }
    }
    return true;
}

}  // namespace plat
