#pragma once
// One point symbol on a canvas (TsymbolDraw): load takes a symbol part and converts its
// millimetre sizes into pixels, Draw centres the symbol on a pixel, upright or turned along
// a direction. The symbol itself is plotted by the draw context's plotter, which the
// renderer installs; without one a silver disc of the symbol's size stands in. The calls
// without a context draw with the style manager's (TstyleMan::drawContext).
#include <array>
#include <memory>
#include <string>

#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/canvas.h"
#include "platform/rect.h"
#include "style/i_sprite_stamp.h"

struct TdrawContext;
class TdrawFailures;
class TSymbolData;
class Tstyledef;
class Tsymbol;
namespace plat {
class Bitmap;
class Canvas;
}

class TsymbolDraw : public TObject {
public:
    // Cleared in the context, or in the style manager's.
    explicit TsymbolDraw(const TdrawContext& dc);
    TsymbolDraw();
    // No symbol: a "solid circle" in black, 4 millimetres across, upright.
    void clear(const TdrawContext& dc);
    void clear();
    // The part, or the manager's default symbol part for none. The part's symbol takes the
    // part's font, character, bitmap and transparency.
    void load(const TdrawContext& dc, TSymbolData* syd);
    void load(TSymbolData* syd);
    // Centred on (xi, yi); nothing for the symbol type "none" or an empty one.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi);
    void Draw(plat::Canvas& canvas, int xi, int yi);
    // Turned so that the symbol's x axis runs along the direction of (cosg, sing).
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, int xi, int yi, double sing, double cosg);
    void Draw(plat::Canvas& canvas, int xi, int yi, double sing, double cosg);
    // A run of upright draws of the loaded symbol on one target, each laid by layDisc
    // straight into the target's pixels, the target set up once as Draw sets it up. False,
    // and Draw is to draw them, unless the silver disc stands in (no plotter, a symbol type
    // to draw) on an untransformed RGB32 bitmap that lends its pixels. A run ends by
    // endDiscs before the target is drawn on otherwise or the drawer is loaded again.
    bool beginDiscs(const TdrawContext& dc, plat::Canvas& target);
    // Draw(dc, target, xi, yi) in the run, done in turn by the end of the run: the target's
    // pixels are fetched while a few more discs queue up behind it.
    void layDisc(int xi, int yi);
    // Lays the discs still queued, which ends the run.
    void endDiscs();

    Tstyledef* fsd = nullptr;  // the style of the loaded part, not owned
    std::string symbolType;
    std::string setname;
    Tsymbol* symb = nullptr;                // borrowed from the part
    const plat::Bitmap* bm = nullptr;       // not set by load
    TColor colour = 0;                      // tint applied
    double size = 0;                        // pixels
    double spacing = 0;                     // pixels, between repeated symbols
    double rotation = 0;                    // as the part holds it
    plat::Rect extent;                      // the square the last Draw covered
    int xi = 0, yi = 0;                     // the pixel of the last Draw
    plat::Canvas* canvas = nullptr;         // the canvas of the last Draw, not owned
    bool ghost = false;                     // the last Draw's context drew greyed out
    TdrawFailures* failures = nullptr;      // the last Draw's failure sink, not owned

private:
    // The smoothed disc of one size, drawn once over white and once over black: the pair
    // gives every pixel's coverage, so that it blends over any background afterwards.
    struct Tdisc {
        int width = -1, height = -1;
        std::unique_ptr<plat::Bitmap> sprite;  // premultiplied alpha
        std::unique_ptr<plat::Canvas> canvas;  // on sprite, the source of blends
        TspriteStamp stamp;                    // the sprite laid without the canvas
    };
    // The target's pen and brush as the plotter finds them, and the draw's own fields.
    void setUp(const TdrawContext& dc, plat::Canvas& target);
    void silverDisc(plat::Canvas& target);
    const Tdisc& discSprite(int width, int height);

    Ttrans trans;
    Tdisc disc;
    plat::Canvas::DirectPixels lent;  // the target's pixels in a run of discs
    int half = 0;                     // of the extent in the run
    // The top-left pixels of the run's discs not yet laid, in a ring from queueStart.
    static constexpr int kQueued = 8;
    std::array<plat::Point, kQueued> queued;
    int queueStart = 0, queueCount = 0;
};
