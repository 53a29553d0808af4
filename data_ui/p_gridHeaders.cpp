/*
 * Draws the row numbers and column captions into bitmaps, which painting copies, and turns mouse
 * clicks into commands. A mouse move records what lies under the pointer (frowover, overcol,
 * overLine, menux), and the release of a button acts on that record. The column edges in pt come
 * from the last redraw of the caption strip, so a changed width needs a redraw before the next hit
 * test. Row commands leave through onmenu, column and corner commands through the grid's doMenu.
 */
#include "data_ui/p_gridHeaders.h"

#include <algorithm>

#include "controls/i_menu.h"
#include "data_ui/p_Table.h"
#include "data_ui/p_gridPaint.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

using namespace gridPaint;

namespace {

constexpr TColor kExternalBlue = createBlue;

void background(plat::Canvas& c, int w, int h) {
    fill(c, {0, 0, w, h}, fadedToWhite(yellow, 0.95));
    frame(c, {0, 0, w, h}, silver);
}

void arrow(plat::Canvas& c, const plat::Rect& box, TColor colour) { glyphIn(c, "Arial", "\u25BC", box, colour); }

// The point on screen of a point of the control.
plat::Rect onScreen(const plat::Control& c, const plat::Rect& r) {
    const plat::Point p = c.clientToScreen({r.left, r.top});
    return {p.x, p.y, p.x + r.width(), p.y + r.height()};
}

// The row count, "records" and, while filtered, "filtered" with a yellow halo, in navy.
void cornerTexts(plat::Canvas& c, int rows, bool filtered, int x, int y0, int step) {
    interfaceFont(c);
    c.setFontColour(navy);
    c.textOut(x, y0, std::to_string(rows));
    c.textOut(x, y0 + step, os->wd("data", "records"));
    if (!filtered) return;
    const std::string text = os->wd("data", "filtered");
    // The yellow copies, shifted one pixel in four directions, go down first so that the navy text
    // covers their middle.
    c.setFontColour(yellow);
    for (const plat::Point d : {plat::Point{-1, 0}, plat::Point{1, 0}, plat::Point{0, -1}, plat::Point{0, 1}})
        c.textOut(x + d.x, y0 + 2 * step + d.y, text);
    c.setFontColour(navy);
    c.textOut(x, y0 + 2 * step, text);
}

}  // namespace

// --- TrowList ---

TrowList::TrowList(plat::Control* aowner) : TqvControl(aowner) {}
TrowList::~TrowList() = default;

void TrowList::Resize() {
    bm.setSize(std::max(1, width()), std::max(1, height()));
    redraw();
}

void TrowList::redraw() {
    const int w = bm.width(), h = bm.height();
    plat::Canvas c(bm);
    interfaceFont(c);
    background(c, w, h);
    line(c, w - 1, 0, w - 1, h, black);
    line(c, w - 2, 0, w - 2, h, silver);
    if (!g || g->rowHt() <= 0) return invalidate();
    const int rowHt = g->rowHt();
    // The number shown is one above the row index: with toprow 5 and rowHt 20, row 7 is drawn at
    // 40 as "8". The line after the last record reads "new" if the grid allows it, then drawing
    // stops.
    for (int row = g->toprow(), top = 0; top < h; ++row, top += rowHt) {
        const int bottom = top + rowHt;
        if (row < g->rows()) {
            if (row == index) fill(c, {1, top + 1, w - 2, bottom}, fadedToWhite(yellow, 0.5));
            c.setFontColour(black);
            c.textOut(4, top + (rowHt - c.fontHeight()) / 2, std::to_string(row + 1));
            if (withEditing) arrow(c, {w - 9, bottom - 12, w - 4, bottom - 2}, black);
        } else if (row == g->rows() && g->withNewRow()) {
            c.setFontColour(blue);
            c.textOut(4, top + (rowHt - c.fontHeight()) / 2, os->wd("general", "new"));
        } else {
            break;
        }
        line(c, 0, bottom, w, bottom, black);
        line(c, 0, bottom - 1, w, bottom - 1, silver);
    }
    invalidate();
}

void TrowList::Paint(plat::Canvas& canvas) {
    canvas.copyRect({0, 0, bm.width(), bm.height()}, bm, {0, 0, bm.width(), bm.height()}, plat::Canvas::srcCopy);
}

void TrowList::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (!g || g->rowHt() <= 0) return;
    const int row = y / g->rowHt() + g->toprow();
    // Dividing a small negative y gives 0, which would pass for the top row, so the sign is
    // checked as well; the "new" line counts as no row.
    frowover = y >= 0 && row < g->rows() ? row : -1;
    setCursor(withEditing && frowover >= 0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TrowList::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    MouseMove(shift, x, y);
    if (!os->checkmenu() || frowover < 0) return;
    // While a row is marked, a click on another row just moves the mark, and it takes a click on
    // the marked row to reach the menu. With index -1 the first click gets there.
    if (index >= 0 && index != frowover) {
        index = frowover;
        redraw();
        return;
    }
    if (!withEditing) return;
    // The menu passes on a bare code, so the row it is meant for is left here first.
    g->pendingrow = frowover;
    fmenu.fill(rowMenu({frowover, g->rows(), g->withNewRow(), g->withDeleteRow, bool(g->onNavigate)}),
               [this](int code) {
                   if (onmenu) onmenu(code);
               });
    if (fmenu.empty()) return;
    const plat::Point p = clientToScreen({width(), (frowover - g->toprow()) * g->rowHt()});
    fmenu.menu->Popup(p.x, p.y);
}

// --- TcolList ---

TcolList::TcolList(plat::Control* aowner) : TqvControl(aowner) {}
TcolList::~TcolList() = default;

bool TcolList::filtered() const { return st && !st->filter().empty(); }

void TcolList::rebuildCornerMenu() {
    if (!st || !g) return;
    TcornerMenuFacts f;
    f.withEditing = st->withEditing();
    f.withFilter = st->withFilter();
    f.drawingLayer = st->fileType == 1;
    f.withColumnEdit = st->withColumnEdit;
    f.readonly = st->readonly;
    f.withRowDelete = st->withRowDelete() && g->withDeleteRow;
    // g is read when an item is chosen, not when the menu is built, so it must still be set then.
    fcorner.fill(::cornerMenu(f), [this](int code) {
        g->pendingCommand = code;
        g->doMenu(nullptr, code, nullptr);
    });
}

void TcolList::Resize() {
    bm.setSize(std::max(1, width()), std::max(1, height()));
    rebuildCornerMenu();
    redraw();
}

void TcolList::redraw() {
    pt.clear();
    const int w = bm.width(), h = bm.height();
    plat::Canvas c(bm);
    interfaceFont(c);
    background(c, w, h);
    line(c, 0, h - 1, w, h - 1, black);
    line(c, 0, h - 2, w, h - 2, silver);
    line(c, leftMargin, 0, leftMargin, h, black);
    if (!fcorner.empty()) arrow(c, {4, h - 12, 10, h - 2}, black);
    if (!g) return invalidate();
    int x = leftMargin;
    for (int col = g->leftcol(); col < g->colCount() && x < w; ++col) {
        const int right = x + g->colwidths()[col];
        drawColumn(c, col, x, right);
        x = right;
    }
    invalidate();
}

// The fills cover one another, so the last that applies wins: filter yellow over read-only grey
// over external blue.
void TcolList::drawColumn(plat::Canvas& c, int col, int left, int right) {
    TgridCol& column = g->col(col);
    const int h = bm.height();
    const plat::Rect box{left + 1, 0, right - 1, h - 1};
    if (column.isexternal) {
        // An external link field is made read-only here on the column itself, so it stays so after
        // drawing and takes the grey instead of the blue.
        if (column.tag == 2) column.readonly = true;
        else fill(c, box, fadedToWhite(kExternalBlue, 0.5));
    }
    if (column.readonly) fill(c, box, fadedToWhite(black, 0.97));
    if (column.filter.count() > 0) fill(c, box, fadedToWhite(yellow, 0.6));
    // Keeps the edge's x, with the column index as y; an edge at or beyond the bitmap's right end
    // cannot be grabbed.
    if (right < bm.width()) pt.push_back({right, col});
    if (!column.menu.empty()) arrow(c, {left + 4, h - 12, left + 10, h - 2}, black);
    if (column.tag == 1 || column.tag == 2) {
        const plat::Font saved = c.font();
        // Adding 0.5 before the cut rounds to the nearest size: a UImagnify of 1.5 gives 7.5 and
        // so 8.
        c.setFontSize(std::max(1, static_cast<int>(5 * UImagnify + 0.5)));
        c.setFontColour(red);
        const std::string link = os->wd("data", "LINK");
        c.textOut(right - 14 - c.textWidth(link) / 2, 4, link);
        c.setFont(saved);
    }
    line(c, right, 0, right, h, black);
    line(c, right + 1, 0, right + 1, h - 2, silver);
    if (!onDrawCell) return;
    // Whatever the handler changes in the canvas state must not reach the columns drawn after this
    // one.
    const int saved = c.saveState();
    onDrawCell(c, col, 0, {left + 1, 1, right - 1, h - 1});
    c.restoreState(saved);
}

void TcolList::Paint(plat::Canvas& canvas) {
    canvas.copyRect({0, 0, bm.width(), bm.height()}, bm, {0, 0, bm.width(), bm.height()}, plat::Canvas::srcCopy);
    // Drawn on the canvas, not into the bitmap, so that the count and the filter mark are current
    // at each repaint without a redraw.
    cornerTexts(canvas, g ? g->rows() : 0, filtered(), 2, os->gp(2), os->gp(12));
}

void TcolList::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (!g || g->colCount() == 0) return;
    if ((shift & plat::ssLeft) && overLine >= 0 && overLine < static_cast<int>(pt.size())) {
        const plat::Point edge = pt[overLine];
        int& width = g->colwidths()[edge.y];
        // The edge comes from the last redraw, so a move adds just its own step: edge 150, x 158
        // and width 100 give 108, and the redraw below puts the edge at 158. The width stops at
        // 50.
        width = std::max(50, width + x - edge.x);
        g->colDragging = true;
        g->invalidate();
        redraw();
        return;
    }
    overLine = -1;
    if (x < leftMargin) {
        overcol = -2;
        menux = 0;
        setCursor(plat::Cursor::HandPoint);
        return;
    }
    overcol = -1;
    int left = leftMargin;
    for (int col = g->leftcol(); col < g->colCount(); ++col) {
        const int right = left + g->colwidths()[col];
        if (x < right) {
            overcol = col;
            // 0 stands for the leftmost visible column, whose menu openColumnMenu then places at
            // leftMargin.
            menux = col == g->leftcol() ? 0 : left;
            break;
        }
        left = right;
    }
    // An edge is caught within 3 pixels on either side; where two are that close, the left one
    // wins.
    for (std::size_t i = 0; i < pt.size(); ++i)
        if (std::abs(pt[i].x - x) < 4) {
            overLine = static_cast<int>(i);
            break;
        }
    setCursor(overLine >= 0 ? plat::Cursor::SplitH : plat::Cursor::HandPoint);
}

void TcolList::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (!g) return;
    // An edge that was pressed but not dragged falls through and counts as a click on the column.
    if (overLine >= 0 && g->colDragging) {
        const int col = pt[overLine].y;
        g->pendingcol = col;
        overLine = -1;
        g->colDragging = false;
        g->doMenu(&g->col(col), cmdColumnWidth, nullptr);
        // The scroll bars depend on the column widths, so they are set again before the grid and
        // this strip are redrawn.
        g->setUpScrollBars();
        g->redraw();
        redraw();
        return;
    }
    if (overcol == -2 && !fcorner.empty() && os->checkmenu()) return openCornerMenu();
    if (overcol >= 0 && overcol < g->colCount() && !g->col(overcol).menu.empty() && os->checkmenu())
        openColumnMenu(overcol);
}

void TcolList::openCornerMenu() {
    g->pendingBox = onScreen(*this, {menux, 0, leftMargin, height()});
    // Filters can come and go after the menu was built, so these two entries are brought up to
    // date at each opening.
    fcorner.enable(cmdClearFilters, filtered());
    fcorner.setCaption(cmdDeleteAllRows, os->wd("data", deleteAllCaption(filtered())));
    const plat::Point p = clientToScreen({menux, height()});
    fcorner.menu->Popup(p.x, p.y);
}

void TcolList::openColumnMenu(int col) {
    const int x = menux == 0 ? leftMargin : menux;
    g->pendingBox = onScreen(*this, {x, 0, x + g->colwidths()[col], height()});
    TgridCol& column = g->col(col);
    column.menu.enable(cmdClearFilter, filtered());
    const plat::Point p = clientToScreen({x, height()});
    column.menu.menu->Popup(p.x, p.y);
}
