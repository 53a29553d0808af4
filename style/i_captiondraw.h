#pragma once
// One caption (TcaptionDraw): the lines of an object's label in the caption part's font,
// on an optional panel, under an optional symbol, placed by the part's location rule
// relative to an anchor and turned with the caption. Measuring works out the same box
// and draws nothing. Sizes, defaults and the area of a split circle come from the draw
// context; the calls without a context draw with the style manager's.
//
// Locations: 0 no label, 1 horizontal (justified by the font part), 2 centred on the
// anchor, 3 above, 4 below, 5 to the left, 6 to the right of it.
#include <string>

#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_arrowdraw.h"
#include "style/i_rectpanel.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"

class TcaptionData;
struct TdrawContext;
namespace plat {
class Canvas;
}

class TcaptionDraw : public TObject {
public:
    static constexpr int kNoTip = -1000;

    // Its panel and symbol cleared in the context, or in the style manager's; no symbol.
    explicit TcaptionDraw(const TdrawContext& dc);
    TcaptionDraw();

    // The lines of the text, split at line breaks; the caption is the symbol alone for an
    // empty text or "just_symbol".
    void setcaption(const std::string& value);
    std::string getcaption() const;
    // The part's font, panel, symbol, arrow and placement; none resets them all.
    void load(const TdrawContext& dc, TcaptionData* cap);
    void load(TcaptionData* cap);

    // The box drawn: the panel's with one pixel more right and below, else the text's.
    plat::Rect draw(plat::Canvas& canvas, int xi, int yi) { return draw(canvas, xi, yi, kNoTip, kNoTip, 0, 0, 0); }
    // Anchored at (xi, yi); tipx kNoTip for no tip; rotation in radians; offsety in pixels
    // and offsetpercent in percent of the box's height move the box by the location rule.
    plat::Rect draw(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double rotation,
                    double offsety, double offsetpercent);
    plat::Rect draw(plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double rotation, double offsety,
                    double offsetpercent);
    // The box draw would give.
    plat::Rect measure(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy,
                       double rotation, double offsety, double offsetpercent);
    plat::Rect measure(plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double rotation, double offsety,
                       double offsetpercent);

    TrectPanel& panel() { return panel_; }
    TsymbolDraw& symbol() { return symbol_; }
    TarrowDraw& arrow() { return arrow_; }

    int location = 1;
    double lineJustify = 0, rotation = 0, labeloffsetX = 0, labelOffsetY = 0;
    double arrowx = 0, arrowy = 0;
    std::string fchartname;
    bool justSymbol = false;
    TtextDraw text;
    int hjustify = 0, vjustify = 0;

private:
    plat::Rect place(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double R,
                     double offsety, double offsetpercent, bool drawing);
    plat::Rect symbolOnly(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, bool drawing);
    // The shift of the box by the location rule.
    plat::Point offset(const plat::Rect& box, double offsety, double offsetpercent) const;
    // The text centred in the box, turned by R; its extent on the canvas, which may be left
    // empty for a caption on a panel (the panel's box is the caption's).
    plat::Rect drawText(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, double R, bool drawing);
    bool hasSymbol() const { return !symbol_.symbolType.empty() && symbol_.symbolType != "none"; }

    TrectPanel panel_;
    TsymbolDraw symbol_;
    TarrowDraw arrow_;
    TStringList list_;
    Ttrans trans_;  // the frame of turned text
};
