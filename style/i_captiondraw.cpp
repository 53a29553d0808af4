/*
 * Places and draws a caption: text of one or more lines, with an optional panel and symbol.
 * Drawing and measuring share one path, told apart by a flag, so both use the same placement
 * rules. The text is first measured at the anchor, its box is widened by the panel's margins and
 * shifted by the location, and then the panel is drawn with the text over it. Parts are loaded
 * from caption data before the draw, and the text object borrows the line list only while a call
 * needs it.
 */
#include "style/i_captiondraw.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_symbol.h"

namespace {

constexpr int kSplitCircleSymbol = 20;

}  // namespace

TcaptionDraw::TcaptionDraw(const TdrawContext& dc) : panel_(dc), symbol_(dc) { symbol_.symbolType = "none"; }

void TcaptionDraw::setcaption(const std::string& value) {
    list_.setText(value);
    // The list is set in either case, because the split circle symbol still reads its first line.
    justSymbol = value.empty() || value == "just_symbol";
}

std::string TcaptionDraw::getcaption() const {
    std::string joined;
    for (int i = 0; i < list_.count(); ++i) joined += (i ? "\n" : "") + list_[i];
    return joined;
}

void TcaptionDraw::load(const TdrawContext& dc, TcaptionData* cap) {
    // Without caption data each part goes back to its default, the symbol to none and the location
    // to 1.
    if (!cap) {
        labeloffsetX = labelOffsetY = arrowx = arrowy = rotation = 0;
        location = 1;
        text.clear(dc);
        panel_.clear(dc);
        symbol_.clear(dc);
        symbol_.symbolType = "none";
        arrow_.clear(dc);
        hjustify = vjustify = 0;
        fchartname.clear();
        return;
    }
    text.load(dc, cap->font.get());
    // The part's height already carries its percent size: it applies once.
    text.percentsize = 100;
    panel_.load(dc, cap->panel.get());
    // Cleared first, so that a symbol from an earlier load does not survive when this caption has
    // none.
    symbol_.clear(dc);
    symbol_.symbolType = "none";
    if (cap->symbol && cap->symbol->symbolType != "none") symbol_.load(dc, cap->symbol.get());
    arrow_.load(dc, cap->arrow.get());
    location = cap->location;
    lineJustify = cap->lineJustify;
    labeloffsetX = cap->labeloffsetX;
    rotation = cap->rotation;
    // Objects of type 1 have a vertical offset of their own.
    labelOffsetY = cap->fsd && cap->fsd->obType == 1 ? cap->pointLabelOffsetY : cap->labelOffsetY;
    const TFontData& font = cap->font ? *cap->font : dc.styles->defFont();
    hjustify = font.hJustify;
    vjustify = font.vjustify;
}

plat::Rect TcaptionDraw::draw(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy,
                              double R, double offsety, double offsetpercent) {
    return place(dc, canvas, xi, yi, tipx, tipy, R, offsety, offsetpercent, true);
}

plat::Rect TcaptionDraw::measure(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy,
                                 double R, double offsety, double offsetpercent) {
    return place(dc, canvas, xi, yi, tipx, tipy, R, offsety, offsetpercent, false);
}

plat::Rect TcaptionDraw::symbolOnly(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, bool drawing) {
    // This symbol carries the caption inside it: the first line goes in one field and the pending
    // area, divided by 10000, in the other. An area of 25000 becomes "2.50".
    if (symbol_.symb && symbol_.symb->uid == kSplitCircleSymbol) {
        if (list_.count() > 0) symbol_.symb->fontname = list_[0];
        char hectares[32];
        std::snprintf(hectares, sizeof hectares, "%.2f", dc.pendingArea / 10000);
        symbol_.symb->ch = hectares;
    }
    if (drawing && hasSymbol()) symbol_.Draw(dc, canvas, xi, yi);
    return {xi, yi, xi, yi};
}

// Returns the box of the caption, or an empty one at the anchor when there is nothing to place.
plat::Rect TcaptionDraw::place(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy,
                               double R, double offsety, double offsetpercent, bool drawing) {
    canvas.setOpaqueText(false);
    const plat::Rect none{xi, yi, xi, yi};
    if (location == 0) return none;
    if (justSymbol || symbol_.symbolType == "split circle") return symbolOnly(dc, canvas, xi, yi, drawing);
    if (drawing && hasSymbol()) {
        // This inner call measures only, so it does not reach this branch again. It shows how far
        // the text would rise above the anchor.
        const plat::Rect B = place(dc, canvas, xi, yi, tipx, tipy, 0, offsety, offsetpercent, false);
        symbol_.Draw(dc, canvas, xi, yi);
        // Moves the text below the symbol. With yi 100, a box top of 92, a font size of 12 and a
        // symbol size of 20, it adds 4 + 10 and then 8, giving 122.
        yi += roundEven(std::abs(canvas.fontSize()) / 3.0 + symbol_.size / 2) + (yi - B.top);
    }
    if (list_.count() == 0) return none;

    // The text's box, measured centred on the anchor.
    const bool several = list_.count() > 1;
    const std::string value = several ? std::string() : list_[0];
    // A borrowed pointer to the member list, which is set back to null on each way out below.
    text.list = several ? &list_ : nullptr;
    const int h = dc.scale.pixels(text.height);
    // The final true asks for a measure without drawing, and the angle is 0 because the box is
    // wanted unturned. The result tells whether the text is large enough to read.
    const bool readable = text.Draw(dc, &canvas, {{xi, yi}}, h, 0, 0, 0, value, nullptr, nullptr, 0, {}, true);
    plat::Rect B = text.extent();
    if (!readable) {
        // The mark of text too small to read.
        if (drawing) text.Draw(dc, &canvas, {{xi, yi}}, h, 0, 0, R, value, nullptr, nullptr, 0, {}, false);
        text.list = nullptr;
        return text.extent();
    }
    text.list = nullptr;

    // A panel, a tip or an offset makes the box follow the location. Otherwise the text is simply
    // centred on the anchor.
    const bool boxed = panel_.backType != TrectPanel::kNone || tipx != kNoTip || offsetpercent != 0 || offsety != 0;
    if (boxed) {
        int minimum = 0;
        if (panel_.backType != TrectPanel::kNone) {
            B = {B.left - panel_.hmargin, B.top - panel_.vmargin, B.right + panel_.hmargin,
                 B.bottom + panel_.vmargin + 1};
            text.effect = 0;
            // Keeps a one-line panel at least as wide as it is high. A box 10 wide and 20 high
            // grows by 5 on each side, after the shift, so its centre stays put.
            if (!several) minimum = B.bottom - B.top;
        }
        const plat::Point shift = offset(B, offsety, offsetpercent);
        B = moved(B, shift.x, shift.y);
        if (B.right - B.left < minimum) {
            const int grow = (minimum - (B.right - B.left)) / 2;
            B = {B.left - grow, B.top, B.right + grow, B.bottom};
        }
    } else {
        const int cx = (B.left + B.right) / 2, cy = (B.top + B.bottom) / 2;
        B = moved(B, xi - cx, yi - cy);
    }
    if (drawing && panel_.backType != TrectPanel::kNone) {
        const plat::Point tip{tipx, tipy};
        // A tip on the anchor itself counts as no tip, so the panel gets none to point at.
        const bool hasTip = tipx != kNoTip && (tipx != xi || tipy != yi);
        panel_.Draw(dc, canvas, B, R, hasTip ? &tip : nullptr);
    }
    const plat::Rect drawn = drawText(dc, canvas, B, R, drawing);
    if (panel_.backType != TrectPanel::kNone) return {B.left, B.top, B.right + 1, B.bottom + 1};
    return drawn;
}

plat::Point TcaptionDraw::offset(const plat::Rect& box, double offsety, double offsetpercent) const {
    const double H = box.bottom - box.top, w = box.right - box.left;
    // The percentage is of the box's height. With height 20, width 60, offsety 4 and 50 percent, h
    // is 14 and side is 44, so location 5 moves the box 44 left and location 3 moves it 14 up.
    const double h = offsety + offsetpercent * H / 100;
    const int side = roundEven(w / 2 + h);
    switch (location) {
        case 1:
            // Here the justification picks the side, and the vertical shift is half the box's
            // height without h.
            return {hjustify == 1 ? side : hjustify == 2 ? -side : 0,
                    vjustify == 100 ? roundEven(-H / 2) : vjustify == 500 ? roundEven(H / 2) : 0};
        case 3:
            return {0, roundEven(-h)};
        case 4:
            return {0, roundEven(h)};
        case 5:
            return {-side, 0};
        case 6:
            return {side, 0};
        default:
            return {0, 0};
    }
}

plat::Rect TcaptionDraw::drawText(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, double R,
                                 bool drawing) {
    const bool several = list_.count() > 1;
    text.list = several ? &list_ : nullptr;
    text.multiLineJustify = several ? hjustify : 0;
    const std::string value = several ? std::string() : list_[0];
    const int h = dc.scale.pixels(std::abs(text.height));
    plat::Rect drawn;
    if (R != 0) {
        // Beyond a quarter turn the text is turned by a further half turn, so that it does not
        // stand upside down. An R of 2.5 becomes about -0.64.
        const double turned = std::abs(R) > std::numbers::pi / 2 ? R - std::numbers::pi : R;
        trans_.move(canvas, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0, turned);
        // The frame's origin is already at the box's centre, so the text is drawn at (0, 0).
        text.Draw(dc, &canvas, {{0, 0}}, h, 0, 0, 0, value, nullptr, nullptr, 0, {}, !drawing);
        // The text's extent is in the turned frame's shift: back to the canvas.
        drawn = moved(text.extent(), trans_.lastx, trans_.lasty);
        trans_.clear();
    } else {
        // Drawn again from the measure of one line in place; a panel's box is the caption's.
        const TPoint at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        // The order of the tests matters: redraw runs only when drawing a single line, and the
        // full Draw follows if it returns false.
        if (!drawing || several || !text.redraw(dc, canvas, at, h, value, panel_.backType == TrectPanel::kNone))
            text.Draw(dc, &canvas, {at}, h, 0, 0, 0, value, nullptr, nullptr, 0, {}, !drawing);
        drawn = text.extent();
    }
    text.list = nullptr;
    return drawn;
}
