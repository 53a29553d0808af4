/*
 * Runs a push button that keeps and paints its own state. Mouse events pass through setHover and
 * setstate, which change fhover and fstate and invalidate the control. Paint then has paintFace
 * build the picture in os->tempbm, a bitmap shared through os, and copy it to the screen. The
 * content comes from ch, the caption or a glyph chosen by option, and d shifts it while the button
 * is pressed. Both os and fontman must exist before buttons are used.
 */
#include "controls/i_button.h"

#include <algorithm>
#include <exception>

#include "controls/i_Edit.h"
#include "controls/i_glyphs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_unicode.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "style/i_gradient.h"

namespace {

// Red sits in the low byte and blue in the high one, so 0xFF0000 is blue.
constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kBlue = 0xFF0000, kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080, kLightGrey = 0xDCDCDC, kPressedFace = 15395562;

// Straight lines through the points as a one-pixel pen draws them, each segment without its
// end point; filled as bands, which is cheaper than stroking.
void line(plat::Canvas& c, TColor colour, std::initializer_list<plat::Point> points) {
    const int brush = c.brushColour();
    c.setBrushColour(colour);
    const plat::Point* from = points.begin();
    for (const plat::Point* to = from + 1; to != points.end(); from = to++) {
        // Works for horizontal and vertical segments only; a slanted one would fill its whole box.
        // From (2,5) to (6,5) it fills x 2 to 5. Backwards, from (6,5) to (2,5), the added 1 makes
        // it x 3 to 6, so the start is still drawn and the end still left out.
        const int left = std::min(from->x, to->x + (to->x < from->x ? 1 : 0));
        const int right = std::max(from->x + 1, to->x + (to->x < from->x ? 1 : 0));
        const int top = std::min(from->y, to->y + (to->y < from->y ? 1 : 0));
        const int bottom = std::max(from->y + 1, to->y + (to->y < from->y ? 1 : 0));
        c.fillRect({left, top, right, bottom});
    }
    c.setBrushColour(brush);
}

void setCanvasFont(plat::Canvas& c, const std::string& name, int points, bool boldFace = false) {
    plat::Font f;
    f.name = name;
    f.weight = boldFace ? 700 : 400;
    c.setFont(f);
    c.setFontSize(points);
}

// The shared scratch bitmap, grown to at least the size.
plat::Bitmap& scratch(int width, int height) {
    if (!os->tempbm) os->tempbm = new plat::Bitmap();
    plat::Bitmap& bm = *os->tempbm;
    // Each side grows by itself and neither shrinks: 100 x 20 asked for 50 x 40 becomes 100 x 40.
    // The bitmap can thus be larger than the button and hold older drawing outside its area.
    if (bm.width() < width || bm.height() < height)
        bm.setSize(std::max(bm.width(), width), std::max(bm.height(), height));
    return bm;
}

// Codes of the glyphs drawn at the top left with the caption beside them.
struct TcornerGlyph {
    int option;
    TsymbolFont font;
    int code;
};
// Rows are found by option, so their order is free; two options may share a code, as 28 and 30 do.
constexpr TcornerGlyph kCornerGlyphs[] = {
    {7, TsymbolFont::Wingdings, 0xCA},  {8, TsymbolFont::Wingdings, 0xC3},  {19, TsymbolFont::Webdings, 0x7E},
    {22, TsymbolFont::Webdings, 0xCA},  {23, TsymbolFont::Webdings, 0x40},  {26, TsymbolFont::Wingdings, 0xF8},
    {27, TsymbolFont::Wingdings, 0xC4}, {28, TsymbolFont::Wingdings, 0xC7}, {30, TsymbolFont::Wingdings, 0xC7},
    {31, TsymbolFont::Wingdings, 0xFD},
};

// Webdings arrows and marks drawn centred, limited by the width.
struct TcentredGlyph {
    int option;
    int code;
};
constexpr TcentredGlyph kCentredGlyphs[] = {
    {3, 0x33}, {4, 0x34}, {5, 0x35}, {6, 0x36}, {9, 0x39}, {10, 0x3A}, {14, 0x69}, {21, 0x3B}, {24, 0x48}, {25, 0x72}, {29, 0x73},
};

// Returns the row for the option or null, so a call can serve directly as a condition.
template <class Table>
const auto* findOption(const Table& table, int option) {
    const auto* it = std::find_if(std::begin(table), std::end(table), [option](const auto& e) { return e.option == option; });
    return it == std::end(table) ? nullptr : it;
}

}  // namespace

TQVbutton::TQVbutton(plat::Control* owner)
    : plat::Control(owner),
      magnify(defaultMagnify),
      ffontsize(os->fontsize()) {
    // Both colours are computed once, here; disabledColour does not follow a later change of
    // colour.
    colour = os->levelcolour(1.8);
    disabledColour = Tos::FadeColour(colour, 14474460, 70);
    plat::Control::setFontSize(ffontsize);
}

TQVbutton::~TQVbutton() = default;

// A disabled parent makes the button act and look disabled while fenabled keeps its own value.
bool TQVbutton::enabledNow() const { return fenabled && (!parent() || parent()->enabled()); }

int TQVbutton::captionFontSize() const {
    // A bold button ignores ffontsize and magnify: with an interface size of 10 it gets 12, while
    // a plain one of size 10 with magnify 1.5 gets 15.
    return bold ? roundEven(os->fontsize() * 1.2) : roundEven(ffontsize * magnify);
}

void TQVbutton::setCaption(const std::string& text) {
    fcaption = text;
    if (!autoSize) return;
    const TscopedValue<double> magnification(os->ffontMagnification, os->ffontMagnification);
    // With autoSize the width follows the text, and left, top and height stay. If gp returned its
    // argument, a text 60 wide with a glyph would give 60 + 12 + 18 = 90, unless minwidth is
    // larger.
    int w = fontman->TextWidth(os->fontname(), captionFontSize(), text) + os->gp(12);
    if (option != 0) w += os->gp(18);
    w = std::max(w, minwidth);
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, w, b.height());
}

void TQVbutton::setEnabled(bool value) {
    fenabled = value;
    redraw();
    try {
        plat::Control::setEnabled(value);
    } catch (const std::exception&) {
        // the button keeps and draws its state itself; the window's own flag only follows it
    }
}

// A disabled button gives up the mouse and keeps its old state. A pressed push button captures the
// mouse, so the release reaches it even outside its bounds; a state button needs no capture for
// staying down and loses its hover look instead. A value other than pressed or released is stored
// without a redraw.
void TQVbutton::setstate(int value) {
    if (!enabledNow()) {
        setMouseCapture(false);
        return;
    }
    fstate = value;
    if (value == pressed) {
        if (isStateBut)
            fhover = false;
        else
            setMouseCapture(true);
    } else if (value == released) {
        setMouseCapture(false);
    } else {
        return;
    }
    redraw();
}

void TQVbutton::setHover(bool value) {
    if (!enabledNow() || value == fhover) return;
    if (value && !hint().empty()) sendHintRequest(width() / 2, height() / 2);
    fhover = value;
    // Setting the same state again brings the redraw. For a state button that is down it also
    // clears fhover again, so such a button does not show the hover look.
    setstate(fstate);
}

void TQVbutton::setfsize(int points) {
    ffontsize = points;
    plat::Control::setFontSize(points);
}

void TQVbutton::redraw() { invalidate(); }

void TQVbutton::WndProc(plat::Message& message) {
    if (message.msg != rescaleMessage) return plat::Control::WndProc(message);
    // The size must be set before the caption, because setCaption measures the text with it. A
    // size given to this button earlier is replaced by the interface size.
    setfsize(os->fontsize());
    setCaption(fcaption);
    redraw();
}

void TQVbutton::MouseMove(plat::ShiftState shift, int x, int y) {
    plat::Control::MouseMove(shift, x, y);
    if (!enabledNow()) return;
    // With the mouse captured, moves also arrive from outside the button, so hover is decided by
    // position. Dragging off a pressed button turns it off and dragging back turns it on.
    setHover(Tos::PtInRect(clientRect(), x, y));
    if (fstate != pressed) return;
    moveTp = {x, y};
    fshift = shift;
    if (onMove) onMove(this);
}

void TQVbutton::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    plat::Control::MouseDown(button, shift, x, y);
    if (!enabledNow()) {
        setMouseCapture(false);
        return;
    }
    downTp = moveTp = {x, y};
    // A state button toggles on the way down: a press on one that is down releases it. Other
    // buttons go down here and come up in MouseUp.
    setstate(isStateBut && fstate == pressed ? released : pressed);
    fshift = shift;
    if (onDown) onDown(this);
}

void TQVbutton::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    plat::Control::MouseUp(button, shift, x, y);
    if (!enabledNow()) return;
    // A state button keeps the state MouseDown gave it; only the capture ends.
    if (isStateBut)
        setMouseCapture(false);
    else
        setstate(released);
    moveTp = {x, y};
    // This call still sees the fshift of the last press or drag; onUp gets the new one.
    if (onMove) onMove(this);
    fshift = shift;
    if (onUp) onUp(this);
    click(x);
}

// A click handler takes precedence: modalResult is used only when onClick is not set.
void TQVbutton::click(int x) {
    if (onClick) {
        setHover(false);
        onClick(this);
        // The last 12 pixels count as the options part: at width 100, x from 88 on. onOption comes
        // in addition to onClick, after it.
        if (hasOptions && onOption && x >= width() - 12) onOption(this);
        return;
    }
    // Only the direct parent is asked, so a button placed on another control inside a form sets no
    // result.
    auto* form = dynamic_cast<plat::Form*>(parent());
    if (modalResult == 0 || !form) return;
    try {
        form->setModalResult(modalResult);
    } catch (const std::exception&) {
        // a form that cannot take the result stays open, as if the click had not closed it
    }
}

void TQVbutton::MouseEnter() {
    plat::Control::MouseEnter();
    if (enabledNow()) setHover(true);
}

void TQVbutton::MouseLeave() {
    plat::Control::MouseLeave();
    // The hint is hidden for a disabled button too, since it may have been disabled while the hint
    // was showing.
    if (!hint().empty()) plat::Application::hideHint();
    if (enabledNow()) setHover(false);
}

TColor TQVbutton::faceColour() const {
    // Pressed is tested first, so a state button that is down keeps selectedColour even when
    // disabled.
    if (fstate == pressed) return isStateBut ? selectedColour : kPressedFace;
    if (!enabledNow()) return disabledColour;
    return fhover ? Tos::FadeColour(colour, kWhite, 50) : colour;
}

void TQVbutton::Paint(plat::Canvas& screen) {
    if (width() == 0 || height() == 0) return;
    const TscopedValue<double> magnification(os->ffontMagnification, os->ffontMagnification);
    try {
        paintFace(screen);
    } catch (const std::exception&) {
        // The pointer refers to a canvas local to paintFace, which is gone once an exception has
        // left it.
        fbackCanvas = nullptr;
        YoNumbers("TQVbutton paint: ", {double(width()), double(height())});
    }
}

void TQVbutton::paintFace(plat::Canvas& screen) {
    const int w = width(), h = height();
    if (!grad) grad = std::make_unique<Tgradient>();
    if (!os->blend) os->blend = new Tblend();
    if (toolicon && !toolbm) toolbm = std::make_unique<plat::Bitmap>(32, 32);
    plat::Bitmap& bm = scratch(w, h);
    int d = 0;
    {
        plat::Canvas c(bm);
        // Lets handlers such as onDrawing reach the buffer's canvas; it is valid only inside this
        // block and cleared at its end.
        fbackCanvas = &c;
        plat::Rect t = clientRect();
        // Leaves one pixel on each side for the black frame drawn further down.
        if (bold && enabledNow()) t = {t.left + 1, t.top + 1, t.right - 1, t.bottom - 1};
        if (fstate == pressed) {
            drawPressedFace(c, t);
            d = os->gp(2);
        } else {
            drawReleasedFace(c, t);
        }
        // The icon is drawn over this fill, so the face colour shows wherever the icon leaves it
        // uncovered.
        if (toolbm) toolbm->fill(faceColour());
        if (bold && enabledNow()) {
            c.setBrushStyle(plat::BrushStyle::Clear);
            c.setPenColour(kBlack);
            c.rectangle(clientRect());
            c.setBrushStyle(plat::BrushStyle::Solid);
        }
        // Hover wins over pressed, and the grey of a disabled button then replaces either.
        c.setFontColour(fhover ? kBlue : fstate == pressed ? selectedFontcolour : fontcolour);
        if (!enabledNow()) c.setFontColour(kGrey);
        c.setOpaqueText(false);
        drawContent(c, d);
        // onDrawing paints into the buffer and appears with the copy below; onDraw paints on the
        // screen after it. Both get the area shifted by d.
        if (onDrawing) onDrawing(this, 0, {d, d, w + d, h + d}, fstate == pressed);
        fbackCanvas = nullptr;
    }
    // Copies just the button's part, as the scratch bitmap may be larger.
    screen.copyRect(clientRect(), bm, {0, 0, w, h}, plat::Canvas::srcCopy);
    if (onDraw) onDraw(this, 0, {d, d, w + d, h + d}, fstate == pressed);
    if (!focused()) return;
    screen.setBrushStyle(plat::BrushStyle::Clear);
    screen.setPenColour(kBlue);
    // Two nested frames make a blue border two pixels wide, drawn last so that it lies over the
    // work of onDraw.
    for (int inset : {0, 1}) screen.rectangle({inset, inset, w - inset, h - inset});
    screen.setBrushStyle(plat::BrushStyle::Solid);
}

void TQVbutton::drawPressedFace(plat::Canvas& c, const plat::Rect& t) {
    c.setBrushColour(faceColour());
    c.setPenColour(kGrey);
    c.rectangle(t);
    // Covers the bottom and right edges of the grey frame. The end point is left out, so the top
    // right pixel stays grey.
    line(c, downLineColour, {{t.left, t.bottom - 1}, {t.right - 1, t.bottom - 1}, {t.right - 1, t.top}});
}

void TQVbutton::drawReleasedFace(plat::Canvas& c, const plat::Rect& t) {
    const TColor face = faceColour();
    c.setBrushColour(face);
    c.setPenColour(boldEdgeColour);
    c.rectangle(t);
    // Strips of gp(4) at the bottom and gp(6) at the top shade the face; the rest keeps the plain
    // fill. The light and white lines follow, as they would otherwise be painted over at the top.
    grad->gradBox(c, {t.left + 1, t.bottom - os->gp(4), t.right - 1, t.bottom - 1}, face,
                  Tos::FadeColour(face, kBlack, 9));
    grad->gradBox(c, {t.left + 1, t.top + 1, t.right - 1, t.top + os->gp(6)}, Tos::FadeColour(face, kWhite, 70), face);
    line(c, kLightGrey, {{t.left, t.bottom}, {t.left, t.top}, {t.right, t.top}});
    line(c, kWhite, {{t.left + 1, t.bottom - 1}, {t.left + 1, t.top + 1}, {t.right - 1, t.top + 1}});
    if (fhover && enabledNow()) os->blend->Tint(c, clientRect(), kRed, 3);
    // Content drawing starts with the face colour in the brush, whatever was used in between.
    c.setBrushColour(face);
}

void TQVbutton::drawContent(plat::Canvas& c, int d) {
    // A character in ch replaces both caption and glyph. Its size is the interface size at a
    // widthLimit of 0.8 and half of it at 0.4.
    if (ch != 0) {
        setCanvasFont(c, os->fontname(), roundEven(os->fontsize() * widthLimit / 0.8));
        fontman->drawCentredText(c, codePointsToUtf8(std::u32string(1, ch)), width() / 2, height() / 2 + d);
        return;
    }
    // Options above 31 count as none and show the caption alone, as 0 and 16 do.
    const int opt = option > 31 ? 0 : option;
    if (opt == 0 || opt == 16)
        drawCaption(c, d);
    else
        drawGlyph(c, d, opt);
}

void TQVbutton::drawCaption(plat::Canvas& c, int d) {
    setCanvasFont(c, os->fontname(), captionFontSize());
    c.setTextAlign(plat::taLeft);
    int x = os->gp(6) + d + (toolicon ? 34 : 0) + fixx;
    // Replaces the left position entirely, so the icon's room, fixx and d do not count here. Width
    // 100, text 40 and margins of 6 and 12 put the text at 42.
    if (align == 2) x = width() - c.textWidth(fcaption) - os->gp(6) - (hasOptions ? os->gp(12) : 0);
    auto draw = [&](int dx) {
        if (texttop != 0)
            fontman->TopTextOut(c, x + dx, texttop + d + dx, fcaption);
        else
            fontman->VCentredText(c, x + dx, height() / 2 + d + dx, fcaption);
    };
    // A white copy one pixel right and down lies under the grey text and gives the engraved look
    // of a disabled caption.
    if (!enabledNow()) {
        const TColor grey = c.fontColour();
        c.setFontColour(kWhite);
        draw(1);
        c.setFontColour(grey);
    }
    draw(0);
    if (toolicon) {
        {
            plat::Canvas icon(*toolbm);
            toolicon->draw(icon, 0, 0);
        }
        // The 32 x 32 icon is shrunk to 22 x 22; the 34 added to x above keeps the caption clear
        // of it. toolbm was made by paintFace.
        c.stretchDraw({d + 2, d + 2, d + 24, d + 24}, *toolbm, {0, 0, 32, 32}, plat::stretchHalftone);
    }
    if (!hasOptions) return;
    const int h = height(), w = width();
    // A grey and a white line side by side form the groove that sets off the options arrow.
    line(c, kGrey, {{w - os->gp(12) + d, d}, {w - os->gp(12) + d, h}});
    line(c, kWhite, {{w - os->gp(11) + d, d}, {w - os->gp(11) + d, h - 2}});
    setCanvasFont(c, "Arial", c.fontSize());
    fontman->BaseTextOut(c, w - os->gp(11) + d, h + d - 4, "\u25BA");
    setCanvasFont(c, os->fontname(), captionFontSize());
}

void TQVbutton::drawCentredGlyph(plat::Canvas& c, const std::string& glyph, const std::string& font, int size, int d,
                                 bool boldFace) {
    setCanvasFont(c, font, size, boldFace);
    fontman->drawCentredText(c, glyph, width() / 2 + d, height() / 2 + d);
}

void TQVbutton::drawWebdingsArrow(plat::Canvas& c, int d, int code, int opt) {
    int size = os->ArialFontSize(11);
    // The width caps the size: 11 at width 10 and widthLimit 0.8 becomes 8. Option 25 then takes
    // 80 percent of that, 6.4, rounded to 6.
    if (size > width() * widthLimit) size = roundEven(width() * widthLimit);
    if (opt == 25) size = roundEven(size * 0.8);
    if (rotation == 0) return drawCentredGlyph(c, glyphOf(TsymbolFont::Webdings, code), glyphFontName, size, d);
    if (!trans) trans = std::make_unique<Ttrans>();
    // move and clear enclose the one glyph that is drawn turned; clear must follow before anything
    // else is drawn on this canvas.
    trans->move(c, 0, height(), rotation);
    drawCentredGlyph(c, glyphOf(TsymbolFont::Webdings, code), glyphFontName, size, d);
    trans->clear();
}

void TQVbutton::drawCornerGlyph(plat::Canvas& c, int d, const std::string& glyph, bool red) {
    // The glyph of an enabled button is red or blue; the caption beside it needs the former colour
    // back. When disabled, both keep the grey.
    const TColor fontColour = c.fontColour();
    setCanvasFont(c, glyphFontName, os->ArialFontSize(13));
    if (enabledNow()) c.setFontColour(red ? kRed : kBlue);
    c.setTextAlign(plat::taLeft | plat::taTop);
    c.textOut(5 + d, 1 + d, glyph);
    c.setFontColour(fontColour);
    if (fcaption.empty()) return;
    setCanvasFont(c, os->fontname(), bold ? roundEven(os->fontsize() * 1.2) : os->fontsize());
    fontman->VCentredText(c, os->gp(25 + d), height() / 2 + d, fcaption);
}

void TQVbutton::drawGlyph(plat::Canvas& c, int d, int opt) {
    // The two tables are tried first and the switch takes the options they lack. Together they
    // cover 1 to 31 except 16, which drawContent sends to drawCaption.
    if (const auto* g = findOption(kCentredGlyphs, opt)) return drawWebdingsArrow(c, d, g->code, opt);
    if (const auto* g = findOption(kCornerGlyphs, opt)) return drawCornerGlyph(c, d, glyphOf(g->font, g->code), opt == 31);
    const int w = width(), h = height();
    switch (opt) {
        case 1:
        case 12: return drawCentredGlyph(c, opt == 1 ? "+" : "-", "Arial", os->ArialFontSize(14), d, true);
        case 2: {
            // An eighth of the height is left free on all sides: in a button 30 wide and 24 high
            // the box runs from 3 to 27 across and 3 to 21 down.
            const int k = h / 8;
            setCanvasFont(c, glyphFontName, os->fontsize());
            fontman->drawCharInBox(c, glyphCodePoint(TsymbolFont::Wingdings, 0xB0), glyphFontName,
                                   {k + d, k + d, w - k + d, h - k + d});
            return;
        }
        case 11:
        case 13:
            c.setFontColour(kBlue);
            setCanvasFont(c, glyphFontName, os->ArialFontSize(10));
            fontman->drawCentredText(c, glyphOf(TsymbolFont::Wingdings, opt == 11 ? 0xC5 : 0x30), w / 2, h / 2 + d);
            return;
        case 15:
            setCanvasFont(c, "Arial", os->ArialFontSize(11));
            c.setTextAlign(plat::taCenter | plat::taTop);
            c.textOut(w / 2 + fixx, d + fixy, "\u25CF");
            return;
        case 17: return drawCentredGlyph(c, "1:1", "Times New Roman", os->ArialFontSize(7), d);
        case 18:
        case 20:
            setCanvasFont(c, glyphFontName, os->ArialFontSize(opt == 18 ? 11 : 10));
            c.setTextAlign(plat::taCenter);
            fontman->VCentredText(c, w / 2 + d, d, h + d,
                                  opt == 18 ? glyphOf(TsymbolFont::Wingdings, 0x33) : glyphOf(TsymbolFont::Webdings, 0x71));
            return;
        default: break;
    }
}
