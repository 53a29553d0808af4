/*
 * Shows a scrolling table from an off-screen bitmap and turns clicks into edits of its cells. A
 * redraw closes an open editor, computes the layout, fetches the visible values through onNeedRow
 * and onNeedValue into a cache, and draws a spare bitmap that is then swapped in; Paint copies
 * that bitmap and adds the hover marks. The mouse handlers keep the cell under the pointer, and
 * clicks act on that cell. Edits from the shared editors and pickers end in editedTo, which
 * updates the cache, redraws the cell and calls onEdited. Cache positions depend on the scroll
 * position and the visible columns.
 */
#include "data_ui/p_grid.h"

#include <algorithm>
#include <exception>

#include "controls/i_Edit.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_glyphs.h"
#include "controls/i_menu.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "data_ui/p_gridPaint.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"

using namespace gridPaint;

namespace {

constexpr TColor kPaleBlue = 255 << 16 | 250 << 8 | 240;  // RGB(240, 250, 255)

// The red cross-hatch of an external link field.
void linkHatch(plat::Canvas& c, const plat::Rect& box, TColor back) { Tos::NullFill(c, box, fadedToWhite(red, 0.85), back); }

}  // namespace

// --- TcodedMenu ---

TcodedMenu::TcodedMenu() = default;
TcodedMenu::~TcodedMenu() = default;

// Item positions and codes grow together, which is what lets indexOf find a menu item by its code.
// An entry whose code is not positive is recorded too, but gets no click handler.
void TcodedMenu::add(const std::string& caption, int code, const std::function<void(int code)>& onItem) {
    if (!menu) menu = std::make_unique<TPopUpMenu>();
    plat::MenuItem& item = menu->add(caption);
    if (code > 0) item.onClick = [onItem, code](TObject*) { onItem(code); };
    codes.push_back(code);
}

void TcodedMenu::fill(const TtableMenu& entries, const std::function<void(int code)>& onItem) {
    // The menu and the codes are dropped together, or old codes would point at the wrong new
    // items.
    menu.reset();
    codes.clear();
    // Only captions with a code go through the interface texts; one with code 0 is used as it
    // stands.
    for (const TtableMenuEntry& e : entries) add(e.code ? os->wd("data", e.caption) : e.caption, e.code, onItem);
}

int TcodedMenu::indexOf(int code) const {
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

void TcodedMenu::enable(int code, bool enabled) {
    const int i = indexOf(code);
    // A code that was found implies a menu, because add creates it before recording the code; an
    // unknown code is ignored.
    if (i >= 0) menu->items()[i]->enabled = enabled;
}

void TcodedMenu::setCaption(int code, const std::string& caption) {
    const int i = indexOf(code);
    if (i >= 0) menu->items()[i]->caption = caption;
}

// --- TgridCol ---

TgridCol::TgridCol(TQVgrid& grid) : g(&grid) {}
TgridCol::~TgridCol() = default;

void TgridCol::addMenu(const std::string& caption, int code) {
    // The handler keeps this column's address, which survives swapping and deleting other columns
    // because the grid holds its columns by pointer.
    menu.add(caption, code, [this](int chosen) { g->doMenu(this, chosen, nullptr); });
}

// --- TQVgrid: building ---

TQVgrid::TQVgrid(plat::Control* aowner) : TQVdataDisplay(aowner) {
    vbar = new plat::ScrollBar(this, false);
    hbar = new plat::ScrollBar(this, true);
    vbar->onScroll = [this](plat::ScrollBar*, int p) { onScrollV(p); };
    hbar->onScroll = [this](plat::ScrollBar*, int p) { onScrollH(p); };
    // The vertical bar's arrows step 5 rows and its page clicks 70 % of a page.
    vbar->onScrollCode = [this](plat::ScrollBar*, plat::ScrollCode code) {
        const TscrollSetup s = lay.scrollSetup();
        const int step = code == plat::ScrollCode::LineUp     ? -s.vSmall
                         : code == plat::ScrollCode::LineDown ? s.vSmall
                         : code == plat::ScrollCode::PageUp   ? -s.vLarge
                         : code == plat::ScrollCode::PageDown ? s.vLarge
                                                              : 0;
        // scrollToRow clamps the target, so a step past either end stops there.
        if (step != 0 && s.vEnabled) scrollToRow(lay.toprow + step);
    };
    feditBox = new Tedit(this);
    feditBox->setVisible(false);
    // Return reaches leftClick with the editor as sender, which makes it commit the text and do
    // nothing further.
    feditBox->onReturn = [this](TObject* s) { leftClick(s); };
    fmemo = new Tmemo(this);
    fmemo->setVisible(false);
    fcombo = new TcomboBox(this);
    fcombo->setVisible(false);
    fcombo->onCloseUp = [this](TObject* s) { leftClick(s); };
    // Rows take the height of the edit box, but at least 8, so that the box fits over a cell.
    lay.rowHt = std::max(8, feditBox->height());
}

TQVgrid::~TQVgrid() = default;

// Returns the new column's index. The column list and lay.colwidths are parallel and have to be
// changed together, here as in deleteCol, swapCols and clearColumns.
int TQVgrid::addCol(int width, TColor colour, TNotifyEvent onClick, TDrawCell onDraw) {
    auto column = std::make_unique<TgridCol>(*this);
    column->index = colCount();
    column->colour = colour;
    column->onClick = std::move(onClick);
    column->onDraw = std::move(onDraw);
    g.push_back(std::move(column));
    lay.colwidths.push_back(width);
    return colCount() - 1;
}

void TQVgrid::deleteCol(int index) {
    if (index < 0 || index >= colCount()) return;
    g.erase(g.begin() + index);
    lay.colwidths.erase(lay.colwidths.begin() + index);
    // The columns behind the gap have moved down one place, so their stored indexes are renewed
    // before drawing.
    for (int i = index; i < colCount(); ++i) g[i]->index = i;
    redraw();
}

void TQVgrid::swapCols(int a, int b) {
    if (a < 0 || b < 0 || a >= colCount() || b >= colCount()) return;
    std::swap(g[a], g[b]);
    std::swap(lay.colwidths[a], lay.colwidths[b]);
    // The index belongs to the place and not to the column, so it is set again after the swap.
    g[a]->index = a;
    g[b]->index = b;
    redraw();
}

void TQVgrid::clearColumns() {
    // Closing commits the text through the cache and redraws its cell, so it has to happen while
    // the columns still exist.
    closeEdit();
    g.clear();
    lay.colwidths.clear();
    values.clear();
    lay.layout();
}

// --- layout and scrolling ---

void TQVgrid::Resize() {
    // Below 100 pixels in either direction the previous bitmap and bar positions are kept.
    if (width() < 100 || height() < 100) return;
    // The edit is committed while the old layout still matches its cache index.
    closeEdit();
    const int w = plat::ScrollBar::systemWidth();
    // Each bar stops short of the corner by a bar's width, and the bitmap gets the rest: with bars
    // of 16, a grid of 500 by 300 has a bitmap of 484 by 284.
    vbar->setBounds(width() - w, 0, w, height() - w);
    hbar->setBounds(0, height() - w, width() - w, w);
    bm->setSize(width() - w, height() - w);
    spare->setSize(bm->width(), bm->height());
    lay.bmWidth = bm->width();
    lay.bmHeight = bm->height();
    setUpScrollBars();
    redraw();
}

void TQVgrid::setUpScrollBars() {
    if (lay.bmWidth <= 0) return;
    const TscrollSetup s = lay.setUpScrolling();
    hbar->setEnabled(s.hEnabled);
    if (s.hEnabled) hbar->setRange(s.hMax + 1, 1);
    vbar->setEnabled(s.vEnabled);
    if (s.vEnabled) vbar->setRange(s.vMax, s.vPage);
    // Done after the ranges are set, so that the positions are applied to the new ranges.
    setBarsToLayout();
}

void TQVgrid::setBarsToLayout() {
    TscopedValue<bool> quiet(redrawing, true);  // the bars' own reports move nothing
    if (hbar->enabled()) hbar->setPosition(lay.leftcol);
    if (vbar->enabled()) vbar->setPosition(lay.toprow);
}

void TQVgrid::onScrollH(int position) {
    // While redrawing is set, the report comes from the grid moving its own bar and is dropped.
    if (redrawing || position == lay.leftcol) return;
    lay.leftcol = position;
    redraw();
}

void TQVgrid::onScrollV(int position) {
    // Clamped before the comparison, so that dragging beyond the last valid top row causes no
    // further redraws.
    const int top = TgridLayout::clampTop(position, lay.scrollSetup());
    if (redrawing || top == lay.toprow) return;
    lay.toprow = top;
    redraw();
}

// Takes any row and clamps it. Unlike onScrollV it also moves the bar, since the request did not
// come from there.
void TQVgrid::scrollToRow(int row) {
    lay.toprow = TgridLayout::clampTop(row, lay.scrollSetup());
    setBarsToLayout();
    redraw();
}

void TQVgrid::scrollToColumn(int col) {
    lay.leftcol = std::clamp(col, 0, lay.maxLeftCol());
    setBarsToLayout();
    redraw();
}

bool TQVgrid::MouseWheel(plat::ShiftState, int delta, int, int) {
    if (!vbar->enabled()) return false;
    const int top = lay.wheelTop(delta);
    if (top != lay.toprow) {
        lay.toprow = top;
        setBarsToLayout();
        redraw();
    }
    // An enabled bar uses up the wheel even at an end of the table, where the top row stays as it
    // is.
    return true;
}

// Returns true only if the view had to move, in which case everything has been redrawn and the
// hovered cell forgotten.
bool TQVgrid::scrollIntoView(int col, int row) {
    if (!lay.scrollIntoView(col, row)) return false;
    setBarsToLayout();
    redraw();
    return true;
}

// --- values ---

void TQVgrid::refreshValues() {
    // The cache is filled row by row with the columns from leftcol to maxcol, the order that
    // cacheIndex and the index arithmetic in redrawCell and editedTo rely on.
    values.clear();
    const int rowsCached = lay.cachedRows();
    values.reserve(lay.cacheSize());
    for (int r = lay.toprow; r < lay.toprow + rowsCached; ++r) {
        pendingrow = r;
        if (onNeedRow) onNeedRow(this);
        for (int c = lay.leftcol; c <= lay.maxcol; ++c) {
            pendingValue.clear();
            pendingcol = c;
            // Set again for each cell, so that a handler which changed it cannot make the next
            // cell ask for another row.
            pendingrow = r;
            if (onNeedValue) onNeedValue(this);
            // A possible link wins over a valid value. Neither flag is reset in this loop, so
            // onNeedValue has to set them for each cell.
            values.add(pendingValue, possibleLink ? linkValueOnly : pendingValid ? valueOfRecord : noRecord);
        }
    }
}

// Returns false for a cell outside the cached part and then leaves value and state untouched.
bool TQVgrid::cached(int col, int row, std::string& value, int& state) const {
    const int i = lay.cacheIndex(col, row);
    if (i < 0 || i >= values.count()) return false;
    value = values[i];
    state = static_cast<int>(values.object(i));
    return true;
}

// --- drawing ---

void TQVgrid::setFont(plat::Canvas& c) const { interfaceFont(c); }

void TQVgrid::redraw() {
    // Keeps the scroll handlers from starting another redraw while this one runs.
    TscopedValue<bool> busy(redrawing, true);
    closeEdit();
    // Starts at the full width; drawAll lowers it to the left edge of the leftmost external column
    // it counts.
    externalX = width();
    lay.layout();
    if (g.empty() || bm->width() == 0 || bm->height() == 0) {  // nothing to show, or nowhere yet
        values.clear();
        bm->fill(white);
        invalidate();
        return;
    }
    try {
        // The two bitmaps change places after each drawing, so the spare one may still have an
        // older size.
        spare->setSize(bm->width(), bm->height());
        {
            // The inner block ends the canvas before its bitmap is swapped.
            plat::Canvas c(*spare);
            drawAll(c);
        }
        std::swap(bm, spare);
        failureReported = false;
    } catch (const std::exception& e) {
        // The swap was not reached, so the last complete picture stays on show. The failure is
        // reported once and again only after a drawing has succeeded, as otherwise each redraw
        // would bring a message.
        lay.layout();
        if (!failureReported) reportError(*this, std::string("The table could not be drawn: ") + e.what());
        failureReported = true;
    }
    // The cell under the pointer may be another one now; the next mouse move finds it again.
    fcolOver = frowOver = -1;
    invalidate();
    if (onRedraw) onRedraw(this);
}

void TQVgrid::drawAll(plat::Canvas& c) {
    setFont(c);
    // The bottom of the rows, capped at one row below the bitmap so that a long table is not drawn
    // far outside it.
    const int y = std::min(lay.dataHeight, bm->height() + lay.rowHt);
    for (int i = 0; i < colCount(); ++i) {
        g[i]->left = lay.lefts[i];
        // An external column scrolled off to the left counts as well; one to the right counts only
        // if it starts within the bitmap.
        if (g[i]->isexternal && (i >= lay.leftcol ? lay.lefts[i] < bm->width() : true))
            externalX = std::min(externalX, lay.lefts[i]);
    }
    refreshValues();
    int right = 0;
    for (int col = lay.leftcol; col <= lay.maxcol; ++col) {
        right = lay.lefts[col] + lay.colwidths[col];
        // Each column's background is painted as one strip, which is why drawCell is told below
        // not to fill valid cells.
        fill(c, {lay.lefts[col], 0, right, y}, g[col]->colour);
    }
    fill(c, {right, 0, right + 1, y + 1}, white);
    fill(c, {0, y, right + 1, y + 1}, white);
    const int cachedRows = lay.cachedRows();
    for (int col = lay.leftcol; cachedRows > 0 && col <= lay.maxcol; ++col) {
        const int r = lay.lefts[col] + lay.colwidths[col];
        line(c, r, 0, r, y, grey);
    }
    for (int k = 0; k < cachedRows; ++k) {
        const int row = lay.toprow + k;
        for (int col = lay.leftcol; col <= lay.maxcol; ++col) {
            const int r = lay.lefts[col] + lay.colwidths[col];
            const int i = lay.cacheIndex(col, row);
            // After refreshValues these flags hold the state of the last cell fetched, so they are
            // set back to that of the cell being drawn, where an onDraw handler may read them.
            pendingValid = values.object(i) == valueOfRecord;
            possibleLink = values.object(i) == linkValueOnly;
            drawCell(c, col, row, {lay.lefts[col], k * lay.rowHt, r, (k + 1) * lay.rowHt}, values[i],
                     static_cast<int>(values.object(i)), true);
        }
        // Rows count from 0, so row lay.rows is the one after the last record. It gets a yellow
        // tint and a black line along its top.
        if (row == lay.rows && lay.newRowLine) {
            const plat::Rect band{0, k * lay.rowHt, right, (k + 1) * lay.rowHt};
            c.tintRects(std::span<const plat::Rect>(&band, 1), yellow, 38);
            line(c, 0, band.top + 1, right, band.top + 1, black);
        }
    }
    for (int ly = lay.rowHt; ly <= lay.dataHeight && ly < bm->height(); ly += lay.rowHt) line(c, 0, ly, right, ly, grey);
    // The areas to the right of and below the table are filled separately, as no column strip
    // covers them.
    if (right + 1 < bm->width()) Tos::NullFill(c, {right + 1, 0, bm->width(), std::min(y + 1, bm->height())});
    if (y + 1 < bm->height()) Tos::NullFill(c, {0, y + 1, bm->width(), bm->height()});
}

void TQVgrid::drawCell(plat::Canvas& c, int col, int row, const plat::Rect& b, const std::string& v, int state,
                       bool onStrip) {
    TgridCol& column = *g[col];
    // Drawing a read-only column removes its click handler for good: its text turns grey, and
    // clearing readonly later does not bring the handler back.
    if (column.readonly) column.onClick = nullptr;
    const plat::Rect inner{b.left + 1, b.top + 1, b.right, b.bottom};
    if (column.onDraw) {
        // A clip can only be narrowed, so the state is saved and restored around the handler. The
        // handler gets the whole cell rectangle but cannot draw over the lines at its left and
        // top.
        const int saved = c.saveState();
        c.intersectClipRect(inner);
        column.onDraw(c, col, row, b);
        c.restoreState(saved);
        return;
    }
    bool showValue = true;
    if (state == valueOfRecord) {
        // Only a single cell redrawn by redrawCell needs its background filled here; in a full
        // redraw the column strip has done it.
        if (column.tag == 2) linkHatch(c, inner, white);
        else if (!onStrip) fill(c, inner, column.colour);
    } else if (column.tag == 2 && !v.empty()) {
        // A tag 2 cell that holds a value but no record offers to create one and hides the value;
        // with an empty value it only gets the hatch.
        possibleLink = true;
        fill(c, inner, createBlue);
        c.setFontColour(black);
        textIn(c, inner, b.left + 4, os->wd("data", "Create record"));
        showValue = false;
    } else if (column.tag == 2) {
        linkHatch(c, inner, kPaleBlue);
    } else {
        Tos::NullFill(c, inner);
    }
    if (showValue) drawText(c, column, v, b);
}

void TQVgrid::textIn(plat::Canvas& c, const plat::Rect& clip, int x, const std::string& text) {
    if (text.empty()) return;
    // The clip starts one pixel inside the cell, so taking 1 off gives the cell's top. For a cell
    // at 0 with rows of 24 and a font height of 14, the text starts at 0 + 10 / 2 = 5.
    const int y = clip.top - 1 + (lay.rowHt - c.fontHeight()) / 2;
    // Text that fits is drawn directly, which saves the clipping and the state change for it.
    if (x + c.textWidth(text) <= clip.right && c.fontHeight() <= clip.height()) {
        c.textOut(x, y, text);
        return;
    }
    const int saved = c.saveState();
    c.intersectClipRect(clip);
    c.textOut(x, y, text);
    c.restoreState(saved);
}

void TQVgrid::drawText(plat::Canvas& c, const TgridCol& column, const std::string& v, const plat::Rect& b) {
    // Grey text marks a column without a click handler.
    c.setFontColour(column.onClick ? black : grey);
    const std::string s = shownText(v);
    const plat::Rect inner{b.left + 1, b.top + 1, b.right, b.bottom};
    switch (column.ftType) {
    case ftYesNo: {
        const bool yes = Tos::StrAsBool(s);
        glyphIn(c, glyphFontName, glyphOf(TsymbolFont::Wingdings, yes ? 254 : 253),
                {b.left, b.top + 4, b.right, b.bottom - 4}, yes ? green : maroon);
        break;
    }
    case ftDateTime: textIn(c, inner, b.left + 4, shownDateTime(s)); break;
    case ftFile:
        if (s.empty()) break;
        glyphIn(c, glyphFontName, glyphOf(TsymbolFont::Wingdings, 253), {b.right - 16, b.top + 4, b.right, b.bottom - 4},
                maroon);
        c.setFontColour(black);
        // The name ends 17 pixels before the right edge, clear of the 16 pixel wide glyph.
        textIn(c, {inner.left, inner.top, b.right - 17, inner.bottom}, b.left + 4, fileNamePart(s));
        break;
    default: textIn(c, inner, b.left + 4, s);
    }
    // Asks the raw value and not s, which shownText has already prepared for a single line.
    if (hasMoreLines(v)) glyphIn(c, "Arial", "\u2193", {b.right - 12, b.top + 4, b.right - 4, b.bottom - 6}, blue);
}

void TQVgrid::redrawCell(int index) {
    if (index < 0 || index >= values.count() || lay.visibleCols() == 0) return;
    // Reverses the cache order: with 4 visible columns from column 2, index 9 is column 2 + 1 in
    // the third visible row.
    const int col = lay.leftcol + index % lay.visibleCols(), row = lay.toprow + index / lay.visibleCols();
    plat::Rect box;
    if (!lay.cellRect(box, col, row)) return;
    plat::Canvas c(*bm);
    setFont(c);
    drawCell(c, col, row, {box.left, box.top, box.right - 1, box.bottom - 1}, values[index],
             static_cast<int>(values.object(index)), false);
    invalidate(box);
}

void TQVgrid::Paint(plat::Canvas& canvas) {
    // Visible editors are cut out of the clip, so that copying the bitmap does not paint over
    // them.
    for (Control* editor : {static_cast<Control*>(feditBox), static_cast<Control*>(fmemo), static_cast<Control*>(fcombo)})
        if (editor->visible()) canvas.excludeClipRect(editor->boundsRect());
    canvas.copyRect({0, 0, bm->width(), bm->height()}, *bm, {0, 0, bm->width(), bm->height()}, plat::Canvas::srcCopy);
    // Keeps the hover marks within the bitmap and off the scroll bars.
    canvas.intersectClipRect({0, 0, bm->width(), bm->height()});
    drawHover(canvas);
}

void TQVgrid::drawHover(plat::Canvas& c) {
    // While a column is being dragged only the column borders are drawn, dashed over the full
    // height, and the cell marks are left out.
    if (colDragging) {
        c.setPen(pen(grey, plat::PenStyle::Alternate));
        for (int col = lay.leftcol; col < colCount(); ++col) {
            const int r = lay.lefts[col] + lay.colwidths[col];
            if (r > bm->width()) break;
            c.polyline({{r, 0}, {r, bm->height()}});
        }
        return;
    }
    if (fcolOver < 0 || frowOver < 0) return;
    // The row tinted in a copy of its band, the bitmap itself left as it is.
    const plat::Rect band{0, overBox.top, lay.maxx, std::min(overBox.bottom, bm->height())};
    if (!isEmpty(band)) {
        plat::Bitmap tinted(band.width(), band.height());
        const plat::Rect whole{0, 0, band.width(), band.height()};
        {
            plat::Canvas t(tinted);
            t.copyRect(whole, *bm, band, plat::Canvas::srcCopy);
            t.tintRects(std::span<const plat::Rect>(&whole, 1), red, 13);
        }
        c.copyRect(band, tinted, whole, plat::Canvas::srcCopy);
    }
    const TgridCol& column = *g[fcolOver];
    if (column.onClick || column.ftType == ftYesNo) {
        frame(c, overBox, red);
        const int t = column.ftType;
        // The arrow appears under the condition that makes doStringClick open the drop-down list,
        // for the types that can have one.
        if (column.pickList && column.pickList->count() > 0 && (t == ftText || t == ftInteger || t == ftDecimal))
            glyphIn(c, "Arial", "\u25BC", {overBox.right - 12, overBox.bottom - 12, overBox.right - 4, overBox.bottom - 2},
                    red);
        setCursor(plat::Cursor::HandPoint);
    } else if (overLink) {
        setFont(c);
        c.setFontColour(red);
        c.textOut(overBox.left + 4, overBox.top + (lay.rowHt - c.fontHeight()) / 2, os->wd("data", "Create record"));
        setCursor(plat::Cursor::HandPoint);
    } else {
        setCursor(plat::Cursor::Default);
    }
}

// --- mouse ---

void TQVgrid::MouseMove(plat::ShiftState shift, int x, int y) {
    TQVdataDisplay::MouseMove(shift, x, y);
    mousex = x;
    mousey = y;
    int col = -1, row = -1;
    std::string value;
    int state = noRecord;
    // A cell that is not in the cache is treated like no cell, so the later handlers can use the
    // hovered cell as an index.
    if (!cellFromXY(x, y, col, row) || !cached(col, row, value, state)) col = row = -1;
    // Within one cell nothing is drawn again, which keeps small mouse movements cheap.
    if (col == fcolOver && row == frowOver) return;
    fcolOver = col;
    frowOver = row;
    overValue = value;
    validCell = state == valueOfRecord;
    overLink = state == linkValueOnly;
    if (col >= 0) {
        getCellRect(overBox, col, row);
        // An open editor has to keep the focus, so the grid takes it only when none is open.
        if (!editing) setFocus();
    }
    invalidate();
}

void TQVgrid::MouseLeave() {
    TQVdataDisplay::MouseLeave();
    fcolOver = frowOver = -1;
    invalidate();
}

void TQVgrid::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TQVdataDisplay::MouseDown(button, shift, x, y);
    // MouseUp acts on the hovered cell, so a press at a position that no move has reported works
    // it out first.
    if (fcolOver < 0 || x != mousex || y != mousey) MouseMove(shift, x, y);
}

void TQVgrid::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TQVdataDisplay::MouseUp(button, shift, x, y);
    if (button == plat::MouseButton::Left) {
        leftClick(this);
        return;
    }
    if (button != plat::MouseButton::Right || fcolOver < 0) return;
    currentValue = lay.cacheIndex(fcolOver, frowOver);
    // The null sender makes doStringClick go straight to choosing a file, where a left click would
    // open or clear it.
    if (g[fcolOver]->ftType == ftFile && validCell) doStringClick(nullptr);
}

// Serves both clicks on the grid and the end of input in an editor, told apart by the sender.
void TQVgrid::leftClick(TObject* sender) {
    const bool fromEditor = sender == feditBox || sender == fmemo || sender == fcombo;
    // Read before closeEdit, which resets it. A click that ends an edit does only that and does
    // not start another one.
    const bool wasEditing = editing;
    closeEdit();
    if (fromEditor || wasEditing) return;
    if (overLink) {
        if (onNeedNewExternal) onNeedNewExternal(this);
        return;
    }
    if (!validCell || fcolOver < 0) return;
    TgridCol& column = *g[fcolOver];
    const bool direct = column.ftType == ftYesNo || column.ftType == ftDateTime;
    if (frowOver == lay.rows && (column.onClick || direct)) {
        const int before = lay.rows;
        pendingrow = lay.rows;
        if (onNewRow) onNewRow(this);
        // The owner accepts the new row by raising the row count in onNewRow; if the count stays
        // the same, the click is dropped.
        if (lay.rows == before) return;
    }
    // The column's own handler comes first; without one, yes/no and date-time cells are still
    // changed directly.
    if (column.onClick) column.onClick(this);
    else if (direct) doStringClick(this);
}

// --- editing ---

void TQVgrid::setCached(int index, const std::string& value) {
    if (index < 0 || index >= values.count()) return;
    values.set(index, value);
}

// Takes a cache index, and reports the edit only after the cache and the picture hold the new
// value. With 3 visible columns from column 1 and top row 10, index 7 is reported as column 2, row
// 12.
void TQVgrid::editedTo(int index, const std::string& value) {
    setCached(index, value);
    redrawCell(index);
    if (lay.visibleCols() > 0) {  // the cell of the index, whatever was asked for meanwhile
        pendingcol = lay.leftcol + index % lay.visibleCols();
        pendingrow = lay.toprow + index / lay.visibleCols();
    }
    pendingValid = true;
    pendingValue = value;
    if (onEdited) onEdited(this);
}

// Starts the input that suits the hovered cell's type. Yes/no changes at once, dates and files use
// their own pickers, and the rest get an editor laid over the cell.
void TQVgrid::doStringClick(TObject* sender) {
    closeEdit();
    if (fcolOver < 0 || frowOver < 0) return;
    if (lay.scrollIntoView(fcolOver, frowOver)) {
        setBarsToLayout();
        redraw();
        getCellRect(overBox, fcolOver, frowOver);
    }
    pendingcol = fcolOver;
    pendingrow = frowOver;
    currentValue = lay.cacheIndex(fcolOver, frowOver);
    if (currentValue < 0 || currentValue >= values.count()) return;
    const TgridCol& column = *g[fcolOver];
    const std::string value = values[currentValue];
    plat::Rect box = overBox;
    switch (column.ftType) {
    case ftYesNo: editedTo(currentValue, toggledYesNo(value)); return;
    case ftDateTime: pickDate(currentValue); return;
    case ftFile:
        // A click in the rightmost fileClearZone pixels of a filled cell removes the path;
        // elsewhere in the cell it views the file, if that exists.
        if (sender && mousex >= box.right - 1 - fileClearZone && !value.empty()) {
            editedTo(currentValue, "");
            invalidate();
            return;
        }
        if (sender && !value.empty()) {
            if (os->FileExists(value)) os->ViewFile(value);
            return;
        }
        chooseFile(currentValue);
        return;
    default: break;
    }
    editing = true;
    editRect = box;
    // The pick list is tested first, so a multiline column that has one gets the list and not the
    // memo.
    if (column.pickList && column.pickList->count() > 0) {
        std::vector<std::string> items;
        for (int i = 0; i < column.pickList->count(); ++i) items.push_back((*column.pickList)[i]);
        fcombo->setItems(items);
        fcombo->settext(value);
        fcombo->setBounds(box.left, box.top, box.width() - 1, box.height() - 1);
        fcombo->setVisible(true);
        fcombo->setFocus();
        fcombo->setDroppedDown(true);
    } else if (column.multiline) {
        const int h = os->gp(60);
        // The memo is taller than a row and is moved up to stay inside the bitmap: with a height
        // of 60 and a bitmap of 300, a cell at 280 puts it at 240. The max below keeps it at 0 if
        // the bitmap is too low.
        const int top = std::min(box.top, bm->height() - h);
        fmemo->setBounds(box.left, std::max(0, top), box.width() - 1, h);
        fmemo->setBar(value);
        fmemo->setVisible(true);
        fmemo->setFocus();
    } else {
        feditBox->setBounds(box.left, box.top, box.width() - 1, box.height() - 1);
        feditBox->settext(value);
        feditBox->setVisible(true);
        feditBox->setFocus();
        // With everything selected, typing replaces the old value.
        feditBox->selectAll();
    }
}

// Hides the open editor and commits its text to the cell at currentValue, even if the text is
// unchanged. Without an open editor it only resets the flags, so callers may use it freely.
void TQVgrid::closeEdit() {
    if (closing) return;  // hiding an editor may close it again from inside
    TscopedValue<bool> once(closing, true);
    pendingValid = true;
    std::string text;
    bool committed = false;
    if (feditBox->visible()) {
        text = feditBox->gettext();
        feditBox->setVisible(false);
        committed = true;
    } else if (fmemo->visible()) {
        text = fmemo->getBar();
        fmemo->setVisible(false);
        committed = true;
    } else if (fcombo->count() > 0) {
        text = fcombo->gettext();
        fcombo->setVisible(false);
        fcombo->setBounds(-200, fcombo->boundsRect().top, fcombo->width(), fcombo->height());
        fcombo->setItems({});
        committed = true;
    }
    // Cleared before the commit, so that an onEdited handler finds the grid no longer editing.
    editing = false;
    if (!committed || currentValue < 0 || currentValue >= values.count()) return;
    editedTo(currentValue, text);
}

void TQVgrid::pickDate(int index) {
    // Set while the picker runs, so that mouse moves leave the focus alone and a click on the grid
    // starts nothing new.
    editing = true;
    TpickDate picker;
    picker.setDateStamp(values[index]);
    // The picker is placed in screen coordinates, so the cell's corner is converted and its size
    // carried over.
    const plat::Point p = clientToScreen({overBox.left, overBox.top});
    const bool ok = picker.execute(plat::Rect{p.x, p.y, p.x + overBox.width(), p.y + overBox.height()});
    editing = false;
    if (ok) editedTo(index, picker.dateStamp());
}

void TQVgrid::chooseFile(int index) {
    TfilePicker picker(this);
    picker.setF(bSet().set(3).set(4).set(5).set(32).set(33).set(255));
    const std::string current = values[index];
    // An existing path preselects its own file type, with a negative result raised to 0; an empty
    // one starts with 33.
    picker.setDef(current.empty() ? 33 : std::max(0, os->getFileType(current)));
    picker.setname(current);
    picker.setCaption(os->wd("general", "Choose file"));
    // Leaving the dialog without a choice keeps the old path and reports no edit.
    if (!picker.open()) return;
    editedTo(index, picker.filename());
    invalidate();
}

// --- menus ---

void TQVgrid::doMenu(TgridCol* column, int code, TObject* item) {
    if (column) {
        column->menuCode = code;
        if (onMenu) onMenu(column);
    } else if (onMenu) {
        pendingCommand = code;
        onMenu(item);
    }
}
