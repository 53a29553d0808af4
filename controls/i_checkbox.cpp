/*
 * Keeps a check box's face ready in a bitmap and copies it to the screen on paint. Changes of
 * tick, enabled state or various look store the value and redraw; changes of caption, autosize or
 * size go through layout, which may resize the control, fits the bitmap to it and then redraws.
 * The public fields rightaligned and asRadio trigger nothing themselves, so they show only after
 * the next layout or redraw.
 */
#include "controls/i_checkbox.h"

#include <algorithm>
#include <exception>

#include "controls/i_glyphs.h"
#include "controls/i_wordwrap.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kBlack = 0, kSilver = 0xC0C0C0, kBlue = 0xFF0000;

// y of a text line whose capitals are centred on the middle.
int capitalsCentredTop(const plat::Canvas& canvas, int middle) {
    // Capitals are taken to reach from the internal leading down to the baseline, so their middle
    // lies at half of leading plus ascent. With leading 3, ascent 13 and middle 8 the top is 0.
    const plat::TextMetrics m = canvas.textMetrics();
    return middle - (m.internalLeading + m.ascent) / 2;
}

}  // namespace

int checkGlyph(bool asRadio, bool various, bool ticked) {
    // The various look wins over the tick, so a mixed state looks the same whichever value is
    // stored.
    if (various) return asRadio ? 0xA5 : 0x6E;
    if (ticked) return asRadio ? 0xA4 : 0xFE;
    return asRadio ? 0xA1 : 0xA8;
}

void drawBracketCaption(plat::Canvas& canvas, int x, int y, const std::string& caption, bool blueBracket) {
    const std::size_t bracket = caption.find('[');
    if (!blueBracket || bracket == std::string::npos) return canvas.textOut(x, y, caption);
    const std::string before = caption.substr(0, bracket);
    canvas.textOut(x, y, before);
    // The canvas stays blue afterwards, so a caller must set its own colour before drawing more
    // text. The x offset below also needs left alignment.
    canvas.setFontColour(kBlue);
    canvas.textOut(x + canvas.textWidth(before), y, caption.substr(bracket));
}

TcheckBox::TcheckBox(TObject* aowner) : TownedControl(aowner), bm(std::make_unique<plat::Bitmap>()) {
    if (parent()) fcolour = parent()->colour();
    plat::Control::setColour(fcolour);
    setBounds(0, 0, os->gp(100), os->gp(16));
    layout();
}

TcheckBox::~TcheckBox() = default;

void TcheckBox::setCaption(const std::string& value) {
    fcaption = value;
    plat::Control::setCaption(value);
    layout();
}

void TcheckBox::setchecked(bool value) {
    fchecked = value;
    redraw();
}

void TcheckBox::setEnabled(bool value) {
    fenabled = value;
    plat::Control::setEnabled(value);
    redraw();
}

void TcheckBox::setColour(TColor value) {
    fcolour = value;
    plat::Control::setColour(value);
}

void TcheckBox::setVarious(bool value) {
    fvarious = value;
    redraw();
}

void TcheckBox::setAutosize(bool value) {
    fautosize = value;
    layout();
}

int TcheckBox::getNwidth() {
    int w = fcaption.empty() ? 0 : fontman->TextWidth(os->fontname(), os->fontsize(), fcaption);
    // An empty or unmeasurable caption counts as gp(150) wide. If gp changes nothing, a caption of
    // 60 gives 75 and none gives 165.
    if (w <= 0) w = os->gp(150);
    return std::max(os->gp(18), w + os->gp(15));
}

void TcheckBox::Resize() {
    TownedControl::Resize();
    layout();
}

void TcheckBox::layout() {
    // setBounds can come back here through Resize; the flag ends that inner call, and the outer
    // one goes on to size the bitmap.
    if (laying) return;
    laying = true;
    if (fautosize && !fcaption.empty()) {
        const int w = getNwidth();
        const plat::Rect r = boundsRect();
        // Moves the left edge so that the right one stays: left 100 and width 80 with a new width
        // of 60 gives left 120, and the right edge remains 180.
        const int left = rightaligned ? r.left + r.width() - w : r.left;
        setBounds(left, r.top, w, r.height());
    }
    laying = false;
    bm->setSize(width(), height());
    redraw();
    invalidate();
}

void TcheckBox::redraw() {
    if (bm->width() <= 1) return;
    try {
        if (fcolour == 0 && parent()) setColour(parent()->colour());
        plat::Canvas canvas(*bm);
        canvas.setBrushColour(fcolour);
        canvas.fillRect({0, 0, bm->width(), bm->height()});
        canvas.setOpaqueText(false);
        useInterfaceFont(canvas);
        // The caption goes first, while the interface font is selected; drawGlyph switches to the
        // symbol font and puts the interface font back at the end.
        drawCaption(canvas);
        drawGlyph(canvas);
    } catch (const std::exception&) {
        // a face that cannot be drawn leaves the control as it was
    }
    invalidate();
}

void TcheckBox::drawCaption(plat::Canvas& canvas) {
    canvas.setFontColour(fenabled ? kBlack : kSilver);
    const int middle = bm->height() / 2;
    if (rightaligned) {
        // With right alignment x is the text's end, so the caption stops gp(14) short of the edge
        // and leaves that room to the glyph.
        canvas.setTextAlign(plat::taRight);
        canvas.textOut(bm->width() - os->gp(14), capitalsCentredTop(canvas, middle), fcaption);
        canvas.setTextAlign(plat::taLeft);
    } else if (fautosize) {
        drawBracketCaption(canvas, os->gp(14), capitalsCentredTop(canvas, middle), fcaption, fenabled);
    } else {
        // The wrapped caption starts near the top instead of the middle, and drawGlyph places the
        // box near the top to match.
        TwordWrapLite wrap;
        wrap.canvas = &canvas;
        wrap.width = bm->width() - os->gp(18);
        wrap.setvalue(fcaption);
        wrap.draw(os->gp(14), os->gp(4));
    }
}

void TcheckBox::drawGlyph(plat::Canvas& canvas) {
    // Later tests override earlier ones: disabled beats various, and various beats ticked.
    TColor colour = fchecked ? tickedColour : untickedColour;
    if (fvarious) colour = varColour;
    if (!fenabled) colour = kSilver;
    canvas.setFontColour(colour);
    canvas.setFontName(glyphFontName);
    canvas.setFontSize(os->ArialFontSize(9));
    const std::string glyph = glyphOf(TsymbolFont::Wingdings, checkGlyph(asRadio, fvarious, fchecked));
    const int middle = bm->height() / 2;
    if (rightaligned) {
        canvas.setTextAlign(plat::taRight);
        canvas.textOut(bm->width(), capitalsCentredTop(canvas, middle), glyph);
        canvas.setTextAlign(plat::taLeft);
    } else if (fautosize) {
        canvas.textOut(0, capitalsCentredTop(canvas, middle), glyph);
    } else {
        const plat::TextMetrics m = canvas.textMetrics();
        canvas.textOut(0, os->gp(3) - m.internalLeading, glyph);
    }
    useInterfaceFont(canvas);
}

void TcheckBox::WndProc(plat::Message& message) {
    // The rescale message stops here and does not reach the base class.
    if (message.msg != rescaleMessage) TownedControl::WndProc(message);
}

void TcheckBox::Paint(plat::Canvas& canvas) { canvas.copyRect(clientRect(), *bm, {0, 0, bm->width(), bm->height()}, plat::Canvas::srcCopy); }

void TcheckBox::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseUp(button, shift, x, y);
    // The toggle comes before onClick, so the handler reads the new value. fvarious is left as it
    // is, and while it is set the new tick does not show.
    fchecked = !fchecked;
    redraw();
    if (onClick) onClick(this);
}
