#pragma once
// The pixels a small vector symbol leaves (TsymbolSprites), drawn once and laid again: a
// symbol of plain elements (lines, polygons, circles, rectangles, ellipses) drawn at one
// size and rotation in one colour is the same picture at every whole pixel, so it is drawn
// by the renderer's own path onto a white and a black sheet, and what both sheets agree on is
// copied wherever the symbol is drawn next.
//
// Rules:
// - A sprite is keyed exactly: by everything of the symbol the drawing reads (each element's
//   kind, geometry, pen, fill, repeats and effective colours, the anchor), the size, the
//   rotation, and the parity of the pixel (circles are laid at a device pixel rounded halves
//   to even).
// - A sprite is drawn at the second plot of its place: a place plotted once (a rotation of
//   its own, say) is drawn as it stands.
// - A sprite is laid only where the drawing would copy pixels: a 32-bit surface drawn on as
//   it stands, the whole square the symbol may reach inside the surface and inside one
//   rectangle of its clip. Elsewhere the caller draws the symbol itself.
// - A pixel the drawing blends (the sheets disagree on it, neither keeping its own) is laid
//   channel by channel, each channel as the drawing left it on a sheet of the grey of that
//   channel's value under it; each grey is drawn over once, when first met. Not over a
//   see-through pixel.
// - A picture that reaches the edge of its square, or failed while drawn, is never laid.
// - After laying, the canvas's pen, brush and stretch mode are those the drawing left.
// - What is kept is dropped whole when it grows past its bounds.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/canvas.h"
#include "platform/pen.h"

class Tsymbol;
namespace plat {
class Bitmap;
}

class TsymbolSprites {
public:
    static constexpr double kLargestSize = 128;  // pixels: the placing transform always scales down

    TsymbolSprites();
    ~TsymbolSprites();
    TsymbolSprites(const TsymbolSprites&) = delete;
    TsymbolSprites& operator=(const TsymbolSprites&) = delete;

    // Draws the symbol centred on (x, y) with draw(on, x, y), the renderer's own path (true
    // when nothing failed), and lays its pixels on the canvas: the kept sprite, or one drawn
    // now. False, the canvas untouched, where a sprite cannot stand in for the drawing.
    using Tdrawer = std::function<bool(plat::Canvas& on, int x, int y)>;
    bool plot(plat::Canvas& canvas, const Tsymbol& symbol, TColor colour, bool preview, int x, int y, double size,
              double rotation, const Tdrawer& draw);

private:
    // One element as it is drawn.
    struct Tshape {
        int kind = 0, repeats = 1;
        TColor pen = 0, brush = 0;
        double size = 0, cx = 0, cy = 0, width = 0, height = 0, frotation = 0;
        bool transparent = false;
        TpolyXyValues xy;
        bool operator==(const Tshape&) const = default;
    };
    // A symbol as it is drawn: its shapes, or the disc of a symbol without elements.
    struct Tlook {
        std::vector<Tshape> shapes;
        double anchorx = 0, anchory = 0;
        bool disc = false;
        TColor discColour = 0;
        bool operator==(const Tlook&) const = default;
    };
    struct Tplace {
        double size = 0, rotation = 0;
        int parity = 0;  // of x, and of y times 2
        bool operator==(const Tplace&) const = default;
    };
    struct TplaceHash {
        std::size_t operator()(const Tplace& p) const;
    };
    struct Trun {
        int y = 0, x = 0, count = 0;  // in the square
    };
    struct Tspot {
        int x = 0, y = 0;  // in the square
    };
    // The canvas state a drawing leaves.
    struct Tstate {
        plat::Pen pen;
        plat::BrushStyle brush = plat::BrushStyle::Clear;
        int brushColour = 0, stretchMode = 0;
    };
    struct Tsprite {
        int x = 0, y = 0, side = 0;  // the symbol's point in its square, and its side (0: too large)
        bool seen = false, drawn = false, usable = false;
        std::vector<Trun> runs;
        std::vector<std::uint32_t> pixels;  // the runs' in turn
        // The pixels the drawing blends with what lies under them, and what each becomes over
        // a grey: levels holds a row of them for each grey drawn over, levelOf (by the grey's
        // value) the row's place, -1 for a grey not drawn over yet.
        std::vector<Tspot> blends;
        std::vector<int> levelOf;
        std::vector<std::uint32_t> levels;
        Tstate after;
    };
    struct Tkept {
        Tlook look;
        double reach = 0;  // symbol units from the point that the drawing may cover
        std::unordered_map<Tplace, Tsprite, TplaceHash> sprites;
    };
    struct Tsheet {
        std::unique_ptr<plat::Bitmap> bitmap;
        std::unique_ptr<plat::Canvas> canvas;
    };

    // The look of the symbol into look_; false when an element is not plain.
    bool describe(const Tsymbol& symbol, TColor colour, bool preview);
    // What is kept of look_, kept now when it was not; none for a look that never equals.
    Tkept* kept();
    static double reachOf(const Tlook& look);
    // The square the symbol may reach, and its point in it.
    static void frame(Tsprite& sprite, const Tplace& place, double reach);
    // Draws on both sheets; false when a drawing failed.
    bool drawSheets(Tsprite& sprite, const Tdrawer& draw);
    bool drawSheet(Tsheet& sheet, std::uint32_t background, const Tsprite& sprite, const Tdrawer& draw);
    void takePixels(Tsprite& sprite);
    // What the blended pixels became on a sheet of the grey level.
    static void takeLevel(Tsprite& sprite, const plat::Canvas::DirectPixels& sheet, int level);
    // Every grey the channels under the blended pixels hold, drawn over when it was not yet;
    // false where that cannot be known.
    bool levelsUnder(Tsprite& sprite, const plat::Canvas::DirectPixels& pixels, int left, int top,
                     const Tdrawer& draw);
    static bool takeRuns(Tsprite& sprite, const plat::Canvas::DirectPixels& white,
                         const plat::Canvas::DirectPixels& black);
    bool fits(const plat::Canvas::DirectPixels& pixels, long long left, long long top, int side) const;
    void lay(const Tsprite& sprite, const plat::Canvas::DirectPixels& pixels, int left, int top) const;

    Tlook look_;  // of the symbol being plotted
    std::vector<std::unique_ptr<Tkept>> kept_;
    std::size_t keptPixels_ = 0;
    Tsheet white_, black_;
    int sheetSide_ = 0;
};
