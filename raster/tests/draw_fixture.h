#pragma once
// What the tests of drawn layers share: a white 32-bit screen with a view onto it, layers
// built object by object, a style set that counts its resolutions, and the pixels a draw
// changed.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/tests/raster_fixture.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

constexpr int kWhite = 0xFFFFFF;

// A white screen of w x h pixels, its view centred on (cx, cy) at mp map units a pixel and
// 4 pixels a millimetre.
struct Tscreen {
    Tscreen(int w, int h, double cx, double cy, double mp) : bitmap(w, h) {
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.fill(kWhite);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        view.canvas = canvas.get();
        view.box = {0, 0, w, h};
        view.centrex = cx;
        view.centrey = cy;
        view.setppmm(4);
        view.setmp(mp);
    }
    int pixel(int x, int y) const { return bitmap.pixel(x, y) & 0xFFFFFF; }
    // The pixels that are no longer white.
    int changed() const {
        int n = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) n += pixel(x, y) != kWhite;
        return n;
    }
    // The box of the pixels that are no longer white; empty when none.
    plat::Rect inkBox() const {
        plat::Rect box{bitmap.width(), bitmap.height(), 0, 0};
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (pixel(x, y) != kWhite)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box;
    }
    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

// A layer built object by object; each call gives the object added.
struct TdrawnLayer {
    TgobArray g;
    Tgob& add(int obType, TpolyXyView parts, int style = 0, const std::string& caption = "") {
        Tgob& ob = *g.getItem(g.add(obType, parts));
        ob.styleNumber = style;
        ob.setCaption(caption);
        ob.updateBounds();
        g.updateBounds();
        return ob;
    }
    Tgob& point(double x, double y, int style = 0, const std::string& caption = "") {
        return add(1, {{{x, y}}}, style, caption);
    }
    Tgob& square(double x, double y, double side, int style = 0) {
        return add(6, {{{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}}}, style);
    }
};

// A style set that keeps the number of each style it resolves, in order.
class TcountingSet : public Tstylesetrec {
public:
    bool getStyleDef(Tstyledef& sd, int index, const TStringList* modifiers = nullptr) override {
        if (index >= 0 && index < getcount()) resolved.push_back(list[index]);
        return Tstylesetrec::getStyleDef(sd, index, modifiers);
    }
    std::vector<std::string> resolved;
};

// A set of the store's text.
inline void loadSet(Tstylesetrec& set, const std::string& text) {
    TStringList lines;
    lines.setText(text);
    TQVini ini(lines);
    set.loadFromFile(ini);
}
