#pragma once
// Drawing of thematic ranges (TrangeDraw): a band as a legend patch and the whole legend of
// a range, with its title, its bar of bands, value and band captions, and the profile of a
// terrain legend. Sizes come in millimetres and become pixels at ppmm.
#include "platform/rect.h"
#include "style/i_colour_range.h"
#include "style/i_gradient.h"
#include "style/i_style_rgnmake.h"

namespace plat {
class Canvas;
}

class TrangeDraw {
public:
    // Fills box with band index (-1: the values that match no band) of a colour range; then
    // writes the band's caption at the legend margin when withCaption is set. Bands of the
    // style types show their style's patch when the range has a style set.
    void DrawBand(const TcolourRange& range, plat::Canvas& canvas, int index, const plat::Rect& box, double ppmm,
                  bool withCaption = true);
    // The legend with its top-left corner at pixel (leftx, topy), clipped to its size.
    void DrawLegend(const TcolourRange& range, plat::Canvas& canvas, int leftx, int topy, double ppmm);

private:
    // The patch of the band's style; a point band that grows or changes colour shows its start
    // and end halves with an arrow between them. The current style and switches stay.
    void stylePatch(const TcolourRange& range, plat::Canvas& canvas, int index, const plat::Rect& box, double ppmm);
    void drawBar(const TcolourRange& range, plat::Canvas& canvas, int y1, int y2, double ppmm);
    void drawValueCaption(const TcolourRange& range, plat::Canvas& canvas, const TcolourRange::TbarCaption& caption,
                          double ppmm);
    void drawBandCaption(const TcolourRange& range, plat::Canvas& canvas, const TcolourRange::TbarCaption& caption,
                         double ppmm);
    // Where a tick ends: the column's left edge, or the profile above sea level.
    int tickEnd(const TcolourRange& range, bool aboveSea) const;

    Tgradient grad;
    TrgnMake rgn;  // the terrain profile as a clip region
    int xi1 = 0, xi2 = 0;  // the colour column
};
