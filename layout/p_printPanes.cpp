/*
 * Cuts a sheet into overlapping panes and steps through them for printing. RefreshPanes needs the
 * sizes, the overlap and previewBox set beforehand; it settles the overlap, counts columns and
 * rows, and fills in each pane's offset and then its outline, by way of getPanei and getPane.
 * Printing, toggling and counting work on that stored grid, and an empty grid makes them do
 * nothing. The owner's event learns which pane is due from pageLeftx and pageTopy.
 */
#include "layout/p_printPanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/i_base_os.h"

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0; }

// The panes along one side: the steps of covering the sheet less the overlap and 5 mm, one
// paper less the overlap a step; at least one; 0 beyond kMostPanesASide.
int panesAlong(double sheet, double paper, double overlap) {
    // A 420 mm side on 210 mm paper with 10 mm overlap: the limit is 405 and the step 200, so
    // covered runs through 0, 200 and 400 and three panes result.
    const double limit = sheet - overlap - 5;
    const double step = paper - overlap;
    if (!(limit > 0)) return 1;
    // Tested before the loop, so the count it has to make is bounded; 0 tells RefreshPanes to
    // leave the grid empty.
    if (limit / step > TprintOut::kMostPanesASide) return 0;
    int n = 0;
    for (double covered = 0; limit > covered; covered += step) ++n;
    return n;
}

// v rounded, halves to even, plus the offset; held inside the int range (not a number gives
// the offset), so that any sheet and paper give pixels.
int pixelAt(double v, int offset) {
    const double r = std::nearbyint(v) + offset;
    if (std::isnan(r)) return offset;
    return static_cast<int>(std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

double heldOverlap(double mm, double paperWidth, double paperHeight) {
    const double side = std::min(paperWidth, paperHeight);
    if (!std::isfinite(mm) || !positive(side)) return 0;
    // strictly below half the side, also where 0.01 is lost beside it
    const double half = side / 2;
    // On 210 by 297 mm paper this is 104.99, so an overlap of 150 becomes 104.99 and each pane
    // still moves on by 105.01 mm.
    const double below = half - 0.01 < half ? half - 0.01 : std::nextafter(half, 0.0);
    return std::clamp(mm, 0.0, std::max(below, 0.0));
}

bool paperTurns(double sheetWidth, double sheetHeight, double paperWidth, double paperHeight) {
    return std::fabs(sheetHeight - paperWidth) < 1 && std::fabs(sheetWidth - paperHeight) < 1;
}

bool overlapFromText(const std::string& text, double& mm) {
    double value = 0;
    // The range test is negated as a whole so that a value that is not a number is refused too.
    if (!os->StrToDouble(text, value) || !(value >= 0 && value <= 100)) return false;
    mm = value;
    return true;
}

void TprintOut::RefreshPanes() {
    pane.clear();
    cols = rows = panes = 0;
    if (!positive(paperwidth) || !positive(paperheight) || !positive(sheetwidth) || !positive(sheetheight)) return;
    // The field itself is overwritten, so the dialog shows the overlap the grid was really made
    // with.
    overlap = heldOverlap(overlap, paperwidth, paperheight);
    const int c = panesAlong(sheetwidth, paperwidth, overlap);
    const int r = panesAlong(sheetheight, paperheight, overlap);
    if (c == 0 || r == 0) return;
    cols = c;
    rows = r;
    pane.assign(static_cast<std::size_t>(cols), std::vector<panerec>(static_cast<std::size_t>(rows)));
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            panerec& p = pane[i][j];
            p.x = (paperwidth - overlap) * i;
            p.y = (paperheight - overlap) * j;
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // getPanei reads x and y back out of the grid, so both are stored before this call.
            getPanei(i, j, x1, y1, x2, y2);
            p.box = plat::intersect({x1, y1, x2, y2}, previewBox);
        }
    panes = cols * rows;
}

void TprintOut::getPane(int col, int row, double& x1, double& y1, double& x2, double& y2) const {
    const panerec& p = pane[col][row];
    x1 = p.x;
    // The stored y runs down from the top edge, the result up from the bottom: on a 297 mm high
    // sheet with 210 mm high paper, a pane at y 0 spans 87 to 297.
    y2 = sheetheight - p.y;
    x2 = x1 + paperwidth;
    y1 = y2 - paperheight;
}

void TprintOut::getPanei(int col, int row, int& x1, int& y1, int& x2, int& y2) const {
    double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    getPane(col, row, mx1, my1, mx2, my2);
    // The widths alone give the scale for both directions, so previewBox has to have the sheet's
    // proportions for the rows to fit it.
    const double s = (previewBox.right - previewBox.left) / sheetwidth;
    x1 = pixelAt(mx1 * s, previewBox.left);
    y1 = pixelAt((sheetheight - my2) * s, previewBox.top);
    x2 = pixelAt(mx2 * s, previewBox.left);
    y2 = pixelAt((sheetheight - my1) * s, previewBox.top);
}

void TprintOut::printPane(int col, int row) {
    pageLeftx = pane[col][row].x;
    pageTopy = pane[col][row].y;
    if (onPrint) onPrint(this);
}

int TprintOut::printPanes(bool all) {
    int printed = 0;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            if (all || pane[i][j].selected) {
                printPane(i, j);
                ++printed;
            }
    return printed;
}

std::vector<plat::Rect> TprintOut::togglePanesAt(int x, int y) {
    std::vector<plat::Rect> flipped;
    for (auto& column : pane)
        for (panerec& p : column)
            if (x >= p.box.left && x < p.box.right && y >= p.box.top && y < p.box.bottom) {
                p.selected = !p.selected;
                flipped.push_back(p.box);
            }
    return flipped;
}

int TprintOut::selectedCount() const {
    int n = 0;
    for (const auto& column : pane)
        n += static_cast<int>(std::count_if(column.begin(), column.end(), [](const panerec& p) { return p.selected; }));
    return n;
}
