/*
 * Maps the values of a range to pixel rows of a vertical bar and turns pointer movements into new
 * band edges. placeBands stores a row in each band, and the hit test, the drag limits and bandAt
 * read these rows, so they must be renewed when the box or the range changes. A drag starts with a
 * move that finds the edge, goes on through down, further moves and ticks, and ends in up, which
 * stores the value and writes the range back.
 */
#include "style_ui/p_rangeBar.h"

#include <algorithm>
#include <cmath>

#include "style/i_colour_range.h"

void TrangeBar::layout(int pageWidth, int pageHeight) {
    fleftx = gp(240);
    fheight = pageHeight;
    fbox = {fleftx + gp(50), gp(20), pageWidth - gp(4), pageHeight - gp(30)};
    placeBands();
}

bool TrangeBar::hasBar() const {
    const TcolourRange* cr = bands.range();
    // A box without height is refused because placeBands divides by it.
    return cr && !cr->asStrings && cr->getcount() > 0 && fbox.height() > 0;
}

int TrangeBar::row(double value) const {
    if (!(fmp > 0) || !std::isfinite(fmp)) return fbox.bottom;
    const double rows = std::round((value - bands.range()->getmin()) / fmp);
    // Limits the count before the cast, which is undefined for a double too large for int. At 0.5
    // per pixel above a lowest minimum of 0, the value 50 lies 100 rows over the bottom.
    const double clamped = std::clamp(rows, -1e6, 1e6);
    return fbox.bottom - static_cast<int>(clamped);
}

void TrangeBar::placeBands() {
    fmp = 0;
    if (!hasBar()) return;
    TcolourRange& cr = *bands.range();
    fmp = (cr.topvalue - cr.getmin()) / fbox.height();
    for (int i = 0; i < cr.getcount(); ++i) cr.getItem(i).y = row(cr.getItem(i).min);
}

plat::Rect TrangeBar::bandRect(int index) const {
    const TcolourRange& cr = *bands.range();
    const double upper = index + 1 < cr.getcount() ? cr.getItem(index + 1).min : cr.topvalue;
    return {fbox.left + 1, row(upper), fbox.right - 1, row(cr.getItem(index).min)};
}

bool TrangeBar::labelled(int index) const { return bands.range()->getcount() < 20 || index == bands.selected(); }

// --- the pointer ---

void TrangeBar::move(int x, int y) {
    if (!hasBar()) return;
    TcolourRange& cr = *bands.range();
    if (fdragging) {
        y = std::clamp(y, fconfine.top, fconfine.bottom);
        fdragy = y;
        fdy = bands.snapped(cr.topvalue - (y - fbox.top) * fmp);
        // The overshoot in pixels, positive above the box and negative below it; tick uses it as a
        // number of snap steps.
        ftag = y < fbox.top ? fbox.top - y : y > fbox.bottom ? fbox.bottom - y : 0;
        ftimer = true;
        return;
    }
    if (x >= fbox.left && x < fbox.right && y >= fbox.top && y < fbox.bottom) {
        fdy = cr.topvalue - (y - fbox.top) * fmp;
        bands.calculateSnap(cr.topvalue, cr.getmin());
    }
    // A drag has returned before this point, so the grabbed edge stays in fhit until the release.
    fhit = none;
    if (x <= fbox.left || x >= fbox.right) return;
    const int near = gp(8);
    for (int i = 0; i < cr.getcount(); ++i) {
        const int by = cr.getItem(i).y;
        if (by - near < y && y < by + near) fhit = i;
    }
    if (fhit == none && fbox.top - near < y && y < fbox.top + near) fhit = topEdge;
}

bool TrangeBar::down() {
    if (!hasBar() || fhit == none) return false;
    TcolourRange& cr = *bands.range();
    const int n = cr.getcount();
    int y1 = 0, y2 = 0;
    if (fhit == topEdge) {
        y1 = 0;
        y2 = cr.getItem(n - 1).y - gp(8);
        // Starting from the present value lets a release without movement leave the edge where it
        // was.
        fdy = cr.topvalue;
    } else {
        const int i = fhit;
        y1 = i == n - 1 ? fbox.top + 3 : cr.getItem(i + 1).y + 3;
        y2 = i == 0 ? fheight - gp(8) : cr.getItem(i - 1).y - 3;
        fdy = cr.getItem(i).min;
        if (bands.selected() != i) bands.select(i);
    }
    // In crowded bands the limits can cross, and std::clamp in move needs them in order.
    if (y2 < y1) y2 = y1;
    fconfine = {fbox.left, y1, fbox.right, y2};
    fdragging = true;
    return true;
}

void TrangeBar::cancel() {
    fdragging = ftimer = false;
    fhit = none;
}

TbandEdits TrangeBar::tick() {
    TbandEdits edits;
    if (!fdragging || !hasBar()) return edits;
    TcolourRange& cr = *bands.range();
    if (ftag > 0 && fhit == topEdge) {
        // An overshoot of 5 pixels with snap 0.1 raises the top by 0.5 per tick.
        const double top = cr.topvalue + ftag * cr.snap;
        if (std::isfinite(top)) cr.topvalue = top;
        edits.top = TrangeBands::plainValue(cr.topvalue);
    } else if (ftag < 0 && fhit == 0) {
        const double a = cr.getmin() + ftag * cr.snap;
        if (std::isfinite(a)) cr.getItem(0).min = a;
        placeBands();
    } else if (fhit == topEdge) {
        edits.top = TrangeBands::plainValue(fdy);
    } else if (fhit == bands.selected()) {
        edits.min = TrangeBands::plainValue(fdy);
    }
    bands.writeBack();
    return edits;
}

TbandEdits TrangeBar::up(int x, int y) {
    TbandEdits edits;
    if (!hasBar()) return edits;
    TcolourRange& cr = *bands.range();
    if (fdragging) {
        ftimer = false;
        fdragging = false;
        if (std::isfinite(fdy)) {
            if (fhit == topEdge) {
                cr.topvalue = fdy;
                edits.top = TrangeBands::plainValue(fdy);
            } else if (fhit >= 0 && fhit < cr.getcount()) {
                cr.getItem(fhit).min = fdy;
                if (fhit == bands.selected()) edits.min = TrangeBands::plainValue(fdy);
            }
        }
        fhit = none;
        placeBands();
        bands.writeBack();
        return edits;
    }
    if (x > fleftx) bands.select(bandAt(y));
    return edits;
}

int TrangeBar::bandAt(int y) const {
    const TcolourRange& cr = *bands.range();
    int lowest = cr.getcount();
    // Finds the lowest edge drawn above y; the band under that edge is the one hit. With rows 300,
    // 200, 100 for bands 0 to 2, y = 150 stops at edge 2 and gives band 1. Above all edges the top
    // band results, below them band 0.
    for (int i = cr.getcount() - 1; i >= 0; --i)
        if (cr.getItem(i).y < y) lowest = i;
    return std::max(0, lowest - 1);
}
