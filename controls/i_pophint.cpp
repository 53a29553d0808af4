/*
 * Shows a small tool window with wrapped text, a picture, or both. The show overloads that open it
 * end in the rectangle one, which lays out the label in lab, places the window and shows it;
 * showBelow does the same for a picture with text under it. Paint draws from what they left in
 * lab, bm and jpeg, so a picture must outlive the time the hint is shown. caption guards against
 * laying out the same text twice, and hide clears it so that the same text can open the hint
 * again.
 */
#include "controls/i_pophint.h"

#include <algorithm>
#include <exception>

#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_yo.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"

namespace {

constexpr TColor kPaleYellow = 0xDCFFFF;

void setLabelFont(plat::Canvas& canvas, int fontsize) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(fontsize);
}

}  // namespace

TPopHint::TPopHint(TObject*) : plat::Form(nullptr) {
    setVisible(false);
    setToolWindowStyle();
    setColour(kPaleYellow);
}

// Measures on a throwaway one-pixel bitmap, so the window need not have been painted. Font and
// line height (ascent plus descent) must match those in Paint, or the text would not fit the
// bounds. The left and top of lab.bounds are the anchor and must be set before: three lines of 12
// + 3 pixels from top 2 give bottom 47.
void TPopHint::fitLabel(int wrapWidth, int fontsize) {
    plat::Bitmap probe(1, 1);
    plat::Canvas canvas(probe);
    setLabelFont(canvas, fontsize);
    lab.fontsize = fontsize;
    lab.lines = wrappedLines(canvas, lab.text, wrapWidth);
    int widest = 0;
    for (const std::string& line : lab.lines) widest = std::max(widest, canvas.textWidth(line));
    const plat::TextMetrics m = canvas.textMetrics();
    lab.bounds.right = lab.bounds.left + widest;
    lab.bounds.bottom = lab.bounds.top + static_cast<int>(lab.lines.size()) * (m.ascent + m.descent);
}

void TPopHint::show(plat::Control& owner, int x, int y, const std::string& text) {
    if (text.empty()) {
        caption.clear();
        return hide();
    }
    const plat::Point p = owner.clientToScreen({x, y});
    withborder = true;
    if (!visible()) return show(p.x, p.y, text, nullptr);
    // setCap may resize the window, so width() and height() are read after it.
    if (text != caption) setCap(text);
    setBounds(p.x, p.y, width(), height());
}

void TPopHint::show(int x, int y, const std::string& text, const plat::Graphic* picture) {
    show(plat::Rect{x, y, x, y}, text, picture);
}

void TPopHint::show(const plat::Rect& ownerbox, const std::string& text, const plat::Graphic* picture) {
    if (text.empty()) {
        caption.clear();
        return hide();
    }
    if (text == caption) return;
    caption = text;
    lab.colour = colour();
    lab.visible = true;
    lab.text = text;
    lab.bounds = {os->gp(4), os->gp(1), os->gp(4), os->gp(1)};
    fitLabel(os->gp(240), roundEven(0.9 * os->fontsize()));
    int w = os->gp(8) + lab.bounds.width(), h = os->gp(3) + lab.bounds.height();
    const plat::Rect screen = plat::screenRect();
    int x = ownerbox.right, y = ownerbox.top;
    // With a screen 1920 wide, a hint of 200 beside a box from 1700 to 1800 would end at 2000, so
    // it goes to the left at 1500.
    if (x + w > screen.width()) x = ownerbox.left - w;
    if (y + h > screen.height()) y = ownerbox.bottom - h;
    jpeg = picture;
    if (picture) {
        const int labelWidth = lab.bounds.width();
        lab.bounds.left = picture->width() + os->gp(8);
        lab.bounds.right = lab.bounds.left + labelWidth;
        w += picture->width() + os->gp(4);
        h = std::max(h, picture->height() + os->gp(8));
    }
    setBounds(x, y, w, h);
    // Paint prefers bm to jpeg, so a bitmap left by showBelow would hide this picture.
    bm = nullptr;
    plat::Form::show();
    bringToFront();
    invalidate();
    os->delay(10);
}

void TPopHint::showBelow(int x, int y, const plat::Bitmap* picture, const std::string& text) {
    if (!picture || picture->width() == 0 || picture->height() == 0) return;
    // Declared outside the try so that the handler can report the size reached.
    int w = picture->width(), h = picture->height();
    try {
        const bool repaint = picture != bm;
        bm = picture;
        lab.visible = !text.empty();
        if (lab.visible) {
            lab.colour = colour();
            lab.text = text;
            lab.bounds = {os->gp(2), h + os->gp(1), os->gp(2), h + os->gp(1)};
            fitLabel(w - os->gp(4), roundEven(0.7 * os->fontsize()));
            lab.bounds.right = lab.bounds.left + w - os->gp(4);
            h += lab.bounds.height() + os->gp(3);
        }
        setBounds(x, y, w, h);
        if (repaint) invalidate();
        plat::Form::show();
    } catch (const std::exception&) {
        YoNumbers("TpopHint showbelow: " + text, {double(x), double(y), double(w), double(h)});
    }
}

void TPopHint::hide() {
    if (!visible()) return;
    close();
    caption.clear();
    lab.text.clear();
    lab.lines.clear();
    closeOnMouse = false;
    os->delay(20);
}

void TPopHint::setCap(const std::string& value) {
    caption = value;
    lab.text = value;
    fitLabel(os->gp(240), lab.fontsize);
    const int fitted = os->gp(8) + lab.bounds.width();
    plat::Rect b = boundsRect();
    int w = b.width();
    // A window up to 10 pixels wider than needed keeps its width, so small changes of the text do
    // not make it jump: at a fitted width of 100 it stays between 100 and 110, while 111 shrinks
    // to 100.
    if (w < fitted || w > fitted + 10) w = fitted;
    const int h = os->gp(3) + lab.bounds.height();
    const plat::Rect area = os->workarea();
    if (b.left + w > area.right) b.left = area.right - w;
    setBounds(b.left, b.top, w, h);
}

void TPopHint::setOpacity(int opacity) {
    // The form gets the rounded byte divided by 255, so alpha() agrees with what is set: 20
    // percent gives 51, passed on as 0.2.
    falpha = roundEven(opacity / 100.0 * 255);
    plat::Form::setOpacity(falpha / 255.0);
}

void TPopHint::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(lab.colour);
    canvas.fillRect(clientRect());
    if (bm)
        bm->draw(canvas, 0, 0);
    else if (jpeg)
        jpeg->draw(canvas, os->gp(4), os->gp(4));
    if (lab.visible) {
        setLabelFont(canvas, lab.fontsize);
        canvas.setFontColour(0);
        canvas.setOpaqueText(false);
        canvas.setTextAlign(plat::taLeft | plat::taTop);
        const plat::TextMetrics m = canvas.textMetrics();
        int y = lab.bounds.top;
        for (const std::string& line : lab.lines) {
            canvas.textOut(lab.bounds.left, y, line);
            y += m.ascent + m.descent;
        }
    }
    if (!withborder) return;
    canvas.setPen(Tos::dottedpen(0));
    // The border comes last, over the picture, with a clear brush so that the rectangle does not
    // fill over what was drawn.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(clientRect());
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TPopHint::MouseMove(plat::ShiftState shift, int x, int y) {
    plat::Form::MouseMove(shift, x, y);
    // hide resets closeOnMouse, so it has to be set again for each showing.
    if (closeOnMouse) hide();
}

void TPopHint::MouseLeave() {
    plat::Form::MouseLeave();
    if (!onMouseDown) return;
    hide();
    bm = nullptr;
}
