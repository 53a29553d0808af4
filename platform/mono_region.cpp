/*
 * Holds a set of pixels as rows of horizontal runs, rows[0] being line top. Runs include their
 * left and exclude their right end; addRect keeps them sorted with a gap between neighbours. The
 * binary searches, the bounding box and the erosion in frame all rely on that order and those
 * gaps.
 */
#include "platform/mono_region.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace plat {

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Walks both sorted lists at once and drops the run that ends first, as it can meet nothing
// further: [0, 5) and [6, 9) with [3, 8) give [3, 5) and [6, 8).
Runs intersected(const Runs& a, const Runs& b) {
    Runs out;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        const int left = std::max(a[i].first, b[j].first), right = std::min(a[i].second, b[j].second);
        if (left < right) out.push_back({left, right});
        (a[i].second < b[j].second) ? ++i : ++j;
    }
    return out;
}

// Each run without its first and last pixel.
Runs eroded(const Runs& runs) {
    // Runs of one or two pixels vanish. As runs never touch, a pixel that is left has both side
    // neighbours in its own run.
    Runs out;
    for (const auto& [left, right] : runs)
        if (right - left > 2) out.push_back({left + 1, right - 1});
    return out;
}

void setSpan(std::uint8_t* row, int left, int right, bool on) {
    for (int x = left; x < right; ++x) {
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = on ? row[x >> 3] | bit : row[x >> 3] & static_cast<std::uint8_t>(~bit);
    }
}

}  // namespace

// Null means a line outside the stored rows; a line inside them may still have no runs.
const Runs* MonoRegion::runsAt(int y) const {
    if (rows.empty() || y < top || y >= top + static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(y - top)];
}

// Grows the rows to reach y, above or below, filling any gap with empty rows. Growing may move the
// rows, so a reference from an earlier call must not be kept.
Runs& MonoRegion::rowAt(int y) {
    if (rows.empty()) {
        top = y;
        rows.emplace_back();
    } else if (y < top) {
        rows.insert(rows.begin(), static_cast<std::size_t>(top - y), Runs{});
        top = y;
    } else if (y >= top + static_cast<int>(rows.size())) {
        rows.resize(static_cast<std::size_t>(y - top + 1));
    }
    return rows[static_cast<std::size_t>(y - top)];
}

void MonoRegion::addRect(const Rect& rect) {
    if (plat::isEmpty(rect)) return;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Finds the first run that ends at or after the new left edge. With [2, 5) and [8, 10),
        // adding [5, 8) takes in both and leaves [2, 10).
        Runs& runs = rowAt(y);
        // The runs that meet or touch the new one merge with it.
        auto first = std::lower_bound(runs.begin(), runs.end(), rect.left,
                                      [](const std::pair<int, int>& run, int x) { return run.second < x; });
        auto last = first;
        int left = rect.left, right = rect.right;
        while (last != runs.end() && last->first <= right) {
            left = std::min(left, last->first);
            right = std::max(right, last->second);
            ++last;
        }
        const auto at = runs.erase(first, last);
        runs.insert(at, {left, right});
    }
}

bool MonoRegion::contains(int x, int y) const {
    const Runs* runs = runsAt(y);
    if (!runs) return false;
    // Finds the first run that ends after x; x is inside only if that run has also begun. With [2,
    // 5) and [8, 10), x = 5 finds the second run and is outside.
    const auto it = std::upper_bound(runs->begin(), runs->end(), x,
                                     [](int value, const std::pair<int, int>& run) { return value < run.second; });
    return it != runs->end() && it->first <= x;
}

Rect MonoRegion::boundingBox() const {
    Rect box;
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows that only fill a gap hold no runs and must not affect the box.
        if (rows[i].empty()) continue;
        const int y = top + static_cast<int>(i);
        // Sorted runs make the first one's start and the last one's end the row's extremes.
        const int left = rows[i].front().first, right = rows[i].back().second;
        if (!any) box = {left, y, right, y + 1};
        box = {std::min(box.left, left), box.top, std::max(box.right, right), y + 1};
        any = true;
    }
    return box;
}

void MonoRegion::frame(Bitmap& bitmap, int index) const {
    if (bitmap.pixelFormat() != PixelFormat::pf1bit) return;
    const Runs none;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = top + static_cast<int>(i);
        if (y < 0 || y >= bitmap.height() || rows[i].empty()) continue;
        // Neighbours come from the region, not the bitmap, so a region cut off by the bitmap's
        // edge gets no frame line there. A missing row counts as empty, which makes the region's
        // first and last rows all frame.
        const Runs* above = runsAt(y - 1);
        const Runs* below = runsAt(y + 1);
        // Inside the frame: pixels whose eight neighbours all belong to the region.
        const Runs inner = intersected(intersected(eroded(rows[i]), eroded(above ? *above : none)),
                                       eroded(below ? *below : none));
        std::uint8_t* row = bitmap.scanLine(y);
        // k runs on across the row's runs, since inner is sorted and each of its runs lies within
        // one of them.
        std::size_t k = 0;
        // Paints what inner leaves of each run: in the second row of a 4 by 4 square, [0, 4) with
        // inner [1, 3) paints pixels 0 and 3.
        for (const auto& [left, right] : rows[i]) {
            int x = left;
            for (; k < inner.size() && inner[k].first < right; ++k) {
                // Clipped to the bitmap's width; a span wholly outside ends up with left not below
                // right, and setSpan then does nothing.
                setSpan(row, std::max(x, 0), std::min(inner[k].first, bitmap.width()), index != 0);
                x = inner[k].second;
            }
            setSpan(row, std::max(x, 0), std::min(right, bitmap.width()), index != 0);
        }
    }
}

}  // namespace plat
