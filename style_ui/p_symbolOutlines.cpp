// Character outlines through the canvas's path bracket.
#include "style_ui/p_symbolOutlines.h"

#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style_ui/p_makeSymbol.h"

namespace {

// Turns text into figures for the maker by drawing it twice at the same place: once as pixels,
// once as a recorded path. The flattened path supplies the rings, and the pixels answer the
// maker's question whether a point is inked. Both share the bitmap's coordinates, so font and
// origin must be the same for the two drawings.
constexpr int kTextHeight = 500, kBlack = 0;

// Darker than mid grey.
bool isInk(int colour) { return (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF) < 384; }

}  // namespace

void loadCharacters(TmakeSymbol& maker, const std::string& text, const std::string& fontname, bool bold, bool italic) {
    const int side = TmakeSymbol::kBitmapSide;
    plat::Bitmap bm(side, side);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    std::vector<Txyvalues> figures;
    {
        plat::Canvas canvas(bm);  // a new bitmap is white
        plat::Font font;
        font.name = fontname;
        font.height = -kTextHeight;
        font.weight = bold ? 700 : 400;
        font.italic = italic;
        // Smoothed edges would add grey pixels that blur the ink test.
        font.antialiased = false;
        canvas.setFont(font);
        canvas.setFontColour(kBlack);
        canvas.setOpaqueText(false);
        canvas.textOut(0, 0, text);
        canvas.beginPath();
        canvas.textOut(0, 0, text);
        canvas.endPath();
        for (const std::vector<plat::PointF>& figure : canvas.flattenedPath()) {
            Txyvalues ring;
            ring.reserve(figure.size());
            for (const plat::PointF& p : figure) ring.push_back({p.x, p.y});
            figures.push_back(std::move(ring));
        }
    }
    maker.loadFigures(figures, [&bm, side](int x, int y) {
        // Points outside the bitmap count as not inked, and the range check keeps them from being
        // read.
        return x >= 0 && y >= 0 && x < side && y < side && isInk(bm.pixel(x, y));
    });
}
