/*
 * Keeps the whole face of the radio group in a bitmap that Paint only copies, so each change of
 * selection, hot row or size goes through draw(). Rows have equal height, and draw(), drawOption()
 * and optionAt() share the same arithmetic: a margin of gp(4), then index times frowHeight. The
 * mouse methods turn a height into fhot, and a release or double click copies fhot into findex
 * before the event fires.
 */
#include "controls/i_optionbox.h"

#include <algorithm>
#include <exception>

#include "controls/i_checkbox.h"
#include "controls/i_glyphs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pointer.h"

namespace {

constexpr TColor kBlack = 0, kSilver = 0xC0C0C0, kBlue = 0xFF0000, kGreen = 0x00A000, kWhite = 0xFFFFFF;

}  // namespace

ToptionBox::ToptionBox(TObject* aowner)
    : TownedControl(aowner), colour(os->levelcolour(2)), bm(std::make_unique<plat::Bitmap>()), frowHeight(os->gp(15)) {}

ToptionBox::~ToptionBox() = default;

void ToptionBox::add(const std::string& caption, int id) {
    list.add(caption, id);
    const int w = fontman->TextWidth(os->fontname(), os->fontsize(), caption);
    const plat::Rect r = boundsRect();
    int newWidth = r.width();
    // The width changes only when a caption beats the widest so far; otherwise the present width
    // stays, while the height grows with each option.
    if (w > fwidest) {
        fwidest = w;
        newWidth = os->gp(20) + fwidest;
    }
    setBounds(r.left, r.top, newWidth, list.count() * frowHeight + os->gp(8));
}

void ToptionBox::setIndex(int index) {
    findex = index;
    draw();
}

int ToptionBox::getNheight() const { return list.count() * frowHeight + os->gp(8) - 1; }

void ToptionBox::WndProc(plat::Message& message) {
    if (message.msg == plat::wmLButtonDblClk) return doubleClicked();
    if (message.msg != rescaleMessage) return TownedControl::WndProc(message);
    useInterfaceFont(*this, os->fontsize());
    // The row height now follows the font size instead of the gp(15) of the constructor, and the
    // captions are measured again because fwidest belongs to the old scale.
    frowHeight = os->gp(2) + os->fontsize();
    fwidest = 0;
    for (int i = 0; i < list.count(); ++i)
        fwidest = std::max(fwidest, fontman->TextWidth(os->fontname(), os->fontsize(), list[i]));
    draw();
}

void ToptionBox::draw() {
    if (bm->width() < 1 || bm->height() < 1) return;
    try {
        plat::Canvas canvas(*bm);
        canvas.setPen(os->dottedpen(kSilver));
        canvas.setBrushColour(colour);
        const plat::Rect all{0, 0, bm->width(), bm->height()};
        if (withBorder)
            canvas.rectangle(all);
        else
            canvas.fillRect(all);
        const int g4 = os->gp(4);
        if (findex >= 0) {
            canvas.setBrushColour(Tos::FadeColour(colour, kWhite, 70));
            // Inset by one pixel to spare the border. With gp(4) = 4, rows of 15 and index 2, the
            // band runs from 35 to 48.
            canvas.fillRect({1, g4 + findex * frowHeight + 1, bm->width() - 1, g4 + (findex + 1) * frowHeight - 1});
        }
        canvas.setOpaqueText(false);
        for (int i = 0; i < list.count(); ++i) drawOption(canvas, i);
    } catch (const std::exception&) {
        // a face that cannot be drawn leaves the control as it was
    }
    invalidate();
}

void ToptionBox::drawOption(plat::Canvas& canvas, int index) {
    const bool on = enabled();
    TColor text = on ? kBlack : kSilver;
    // The selected colour wins over the hot one, and a disabled box shows neither.
    if (on && index == findex) text = kGreen;
    else if (on && index == fhot) text = kBlue;
    const int top = os->gp(4) + index * frowHeight;
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(text);
    drawBracketCaption(canvas, os->gp(16), centredTop(canvas, top, top + frowHeight), list[index], on);
    // Colour and font are set again so that the glyph does not depend on what drawBracketCaption()
    // leaves in the canvas.
    canvas.setFontColour(text);
    canvas.setFontName(glyphFontName);
    canvas.textOut(os->gp(4), centredTop(canvas, top, top + frowHeight),
                   glyphOf(TsymbolFont::Wingdings, checkGlyph(true, false, index == findex)));
}

void ToptionBox::Paint(plat::Canvas& canvas) {
    canvas.copyRect(clientRect(), *bm, {0, 0, bm->width(), bm->height()}, plat::Canvas::srcCopy);
}

// The option at the height; none in the margins of gp(4) at the top and the bottom.
int ToptionBox::optionAt(int y) const {
    const int g4 = os->gp(4);
    if (y < g4 || y >= height() - g4 || frowHeight <= 0) return -1;
    // With gp(4) = 4 and rows of 15, y = 40 gives 36 / 15 = 2. Space below the last option yields
    // an index past the list and therefore -1.
    const int index = (y - g4) / frowHeight;
    return index < list.count() ? index : -1;
}

void ToptionBox::setHot(int index) {
    // Mouse moves within one row end here and cost no redraw.
    if (index == fhot) return;
    fhot = index;
    draw();
}

void ToptionBox::MouseMove(plat::ShiftState shift, int x, int y) {
    TownedControl::MouseMove(shift, x, y);
    const int index = optionAt(y);
    if (index < 0 && (y < os->gp(4) || y >= height() - os->gp(4))) setMouseCapture(false);
    setHot(index);
}

void ToptionBox::MouseLeave() {
    TownedControl::MouseLeave();
    setHot(-1);
}

void ToptionBox::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseUp(button, shift, x, y);
    fhot = optionAt(y);
    // A release in a margin stores -1 and so clears the selection. The handler still runs, and it
    // already sees the new index.
    findex = fhot;
    draw();
    if (onClick) onClick(this);
}

void ToptionBox::doubleClicked() {
    // The message's position is not used here; the option is the one that the last move or release
    // made hot.
    if (!onDoubleClick || fhot < 0) return;
    findex = fhot;
    draw();
    onDoubleClick(this);
}

void ToptionBox::Resize() {
    TownedControl::Resize();
    // The bitmap must have the new size first, since draw() takes its measures from it.
    bm->setSize(width(), height());
    draw();
}
