/*
 * Collects the characters of a font, draws them as a grid into an off-screen bitmap and reports
 * the one clicked. setFont gathers the characters, layout derives columns, rows and scroll range
 * from the control's size, and drawGrid fills bm, which Paint only copies to the screen. Scrolling
 * just redraws, while a resize lays out again from the top. execute hosts the control in a modal
 * dialog that the click handler closes.
 */
#include "controls/i_charpick.h"

#include "controls/i_dlg.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_unicode.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kGridBackground = 15792890;
constexpr int kPickerSize = 400, kMeasureSize = 100, kLargeStepRows = 5;

}  // namespace

TcharPickLt::TcharPickLt(TObject* aowner)
    : TownedControl(aowner),
      fontsize(2 * os->fontsize()),
      bm(std::make_unique<plat::Bitmap>()),
      bm1(std::make_unique<plat::Bitmap>()),
      fscroll(new plat::ScrollBar(this)),
      ftargetColumnWidth(os->gp(17)),
      frowHeight(os->gp(20)) {
    setColour(kWhite);
    // Only the width lasts: layout reads it back and replaces the position and height.
    fscroll->setBounds(0, 0, os->gp(plat::ScrollBar::systemWidth()), 10);
    fscroll->onScroll = [this](plat::ScrollBar*, int) { drawGrid(); };
}

TcharPickLt::~TcharPickLt() = default;

void TcharPickLt::setFont(const std::string& name) {
    if (name == ffontname) return;
    ffontname = name;
    // bm is borrowed here just to measure text; its pixels are not touched until the grid is
    // drawn.
    plat::Canvas canvas(*bm);
    canvas.setFontName(name);
    canvas.setFontSize(kMeasureSize);
    fontman->CharactersInFont(canvas);
    fchars.clear();
    for (const std::int32_t ch : fontman->charsInFont)
        if (ch > 32 && canvas.textWidth(codePointsToUtf8(std::u32string(1, static_cast<char32_t>(ch)))) > 0)
            fchars.push_back(static_cast<char32_t>(ch));
    // Before bm has a real width there is nothing to lay out; the first Resize does it then.
    if (bm->width() > 1) layout();
}

// The scroll position counts rows, so position 3 with 16 columns starts at index 48.
int TcharPickLt::start() const { return fscroll->position() * fcolumns; }

void TcharPickLt::Resize() {
    TownedControl::Resize();
    layout();
}

void TcharPickLt::layout() {
    const int barWidth = fscroll->width();
    fscroll->setBounds(width() - barWidth, 0, barWidth, height());
    bm->setSize(std::max(width() - barWidth, 1), std::max(height(), 1));
    frowHeight = std::max(fontsize, 1);
    ftargetColumnWidth = std::max(roundEven(fontsize * 0.8), 1);
    if (fchars.empty()) return;
    // The width is shared out among a rounded number of columns. For example, fontsize 30 gives a
    // target of 24; a bitmap 383 wide gives 16 columns of 23 pixels, with 15 pixels left over at
    // the right.
    fcolumns = std::max(roundEven(double(bm->width()) / ftargetColumnWidth), 1);
    fcolumnWidth = bm->width() / fcolumns;
    const int count = static_cast<int>(fchars.size());
    frows = count / fcolumns + (count % fcolumns ? 1 : 0);
    const int fit = height() / frowHeight;
    // Rows past those that fit can be scrolled up into view.
    fscroll->setRange(fit < frows ? frows : 0, fit < frows ? fit : 0);
    // A former row position would point at other characters once the column count has changed.
    fscroll->setPosition(0);
    drawGrid();
}

void TcharPickLt::drawGrid() {
    // Without a font or a finished layout the cell sizes mean nothing yet.
    if (ffontname.empty() || fcolumns == 0) return;
    bm1->setSize(2 * fcolumnWidth, 2 * frowHeight);
    plat::Canvas grid(*bm);
    grid.setBrushColour(kGridBackground);
    grid.fillRect({0, 0, bm->width(), bm->height()});
    const int visibleRows = bm->height() / frowHeight;
    // The comparison includes visibleRows so that a row cut off by the bottom edge is drawn too.
    for (int row = 0; row <= visibleRows; ++row)
        for (int col = 0; col < fcolumns; ++col) {
            const int index = start() + row * fcolumns + col;
            if (index >= static_cast<int>(fchars.size())) break;
            const int x = col * fcolumnWidth, y = row * frowHeight;
            drawCell(grid, index, {x, y, x + fcolumnWidth, y + frowHeight});
        }
    // The lines come after the cells, because each cell's picture covers its whole rectangle and
    // would paint over them.
    for (int n = 1; n <= visibleRows; ++n) grid.polyline({{0, n * frowHeight}, {bm->width(), n * frowHeight}});
    for (int n = 1; n < fcolumns; ++n) grid.polyline({{n * fcolumnWidth, 0}, {n * fcolumnWidth, bm->height()}});
    // With a solid brush the frame's rectangle would fill over the finished grid.
    grid.setBrushStyle(plat::BrushStyle::Clear);
    grid.rectangle({0, 0, bm->width(), bm->height()});
    invalidate();
}

// The character drawn centred at twice the cell size, then shrunk smoothly into the cell.
void TcharPickLt::drawCell(plat::Canvas& grid, int index, const plat::Rect& cell) {
    plat::Canvas scratch(*bm1);
    scratch.setBrushColour(kGridBackground);
    scratch.fillRect({0, 0, bm1->width(), bm1->height()});
    scratch.setFontName(ffontname);
    scratch.setFontSize(fontsize);
    scratch.setTextAlign(plat::taCenter);
    scratch.setOpaqueText(false);
    const plat::TextMetrics m = scratch.textMetrics();
    scratch.textOut(bm1->width() / 2, (bm1->height() - m.ascent - m.descent) / 2,
                    codePointsToUtf8(std::u32string(1, fchars[index])));
    grid.stretchDraw(cell, *bm1, {0, 0, bm1->width(), bm1->height()}, plat::stretchHalftone);
}

void TcharPickLt::Paint(plat::Canvas& canvas) { bm->draw(canvas, 0, 0); }

void TcharPickLt::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseUp(button, shift, x, y);
    // The leftover strip at the right belongs to no cell; without this test a click there would
    // pick the first character of the next row. The zero test also protects the division below.
    if (fcolumnWidth == 0 || x >= fcolumns * fcolumnWidth) return;
    const int index = x / fcolumnWidth + (y / frowHeight) * fcolumns + start();
    // A click after the last character leaves result alone and does not close the dialog.
    if (index < 0 || index >= static_cast<int>(fchars.size())) return;
    result = fchars[index];
    if (onClick) onClick(this);
}

bool TcharPickLt::execute(plat::Control& button) {
    const plat::Point topLeft = button.clientToScreen({0, 0});
    return execute({topLeft.x, topLeft.y, topLeft.x + button.width(), topLeft.y + button.height()});
}

bool TcharPickLt::execute(const plat::Rect& box) {
    setBounds(0, 0, kPickerSize, kPickerSize);
    const std::unique_ptr<TQVdlg> host = std::make_unique<TQVdlg>(this);
    // The click handler reads dlg when it runs, so dlg must be set before the dialog is shown. It
    // is cleared afterwards because host is destroyed on return.
    dlg = host.get();
    host->setCaption(os->wd("general", "Choose character") + " - " + ffontname);
    // This replaces any onClick the caller had set.
    onClick = [this](TObject*) { dlg->ok(); };
    const bool picked = host->showModal(box, this) == 1;
    dlg = nullptr;
    return picked;
}
