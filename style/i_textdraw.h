#pragma once
// Styled text on a canvas (TtextDraw): the text of a text object, a caption or a label in
// the font, colours, outline and halo of a font part. Straight text stands at an anchor,
// turned and justified both ways, one line or a block of lines; "stretched" text runs
// character by character along a path; text under 4 pixels high shows as a short line.
// Measuring (justExtent) only works out the extent and leaves the pixels as they are.
// Sizes, defaults and the compositor come from the draw context; the calls without a
// context draw with the style manager's (TstyleMan::drawContext).
//
// Horizontal justification: 0 centre, 1 left, 2 right, 1000 stretched along the path.
// Vertical: 0 centre, 100 bottom (the last baseline on the anchor), 500 top (the block hangs
// below it), with 101..499 and 501..899 as finer steps of a hundredth of the block height.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom_sinuous.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

struct TdrawContext;
class Tblend;
class TFontData;
class Tview;
namespace plat {
class Canvas;
}

class TtextDraw : public TObject {
public:
    static constexpr int kCentre = 0, kLeft = 1, kRight = 2, kStretched = 1000;
    static constexpr TColor kYellow = 0x00FFFF;

    TtextDraw();

    // The manager's default font and size, black, opaque, plain, no halo, outline width 3 %.
    void clear(const TdrawContext& dc);
    void clear();
    // The part, or the manager's default font part for none. Justifications stay the caller's.
    void load(const TdrawContext& dc, const TFontData* fd);
    void load(const TFontData* fd);

    // Draws or measures value with a[0] as the anchor; a second point turns straight text
    // toward it and, stretched, original (world units, through view) is the path. TextHeight
    // is in pixels before percentsize, rotation in radians clockwise, maxgap a letter spacing
    // in percent of the height; pbox limits the area saved under halos. True when the scaled
    // height is 4 pixels or more. A centred block follows the context's multiLineCentred.
    bool Draw(const TdrawContext& dc, plat::Canvas* canvas, const Tpoints& a, int TextHeight, int hjustify,
              int vjustify, double rotation, const std::string& value, const Tview* view, const plat::Rect* pbox,
              double maxgap, const Txyvalues& original, bool justExtent);
    bool Draw(plat::Canvas* canvas, const Tpoints& a, int TextHeight, int hjustify, int vjustify, double rotation,
              const std::string& value, Tview* view, const plat::Rect* pbox, double maxgap,
              const Txyvalues& original, bool justExtent);
    // The one upright line of straight text the latest Draw measured, drawn with the anchor
    // at `at` as Draw with that measure's arguments would draw it there; false, with nothing
    // drawn, when the latest Draw was no such measure or the value, the height, the font or
    // the canvas's resolution or letter spacing differ. Without withExtent the extent is
    // left empty, and a line of neither halo nor translucency is not measured again.
    bool redraw(const TdrawContext& dc, plat::Canvas& canvas, TPoint at, int TextHeight, const std::string& value,
                bool withExtent = true);
    // Centred both ways on (x, y), upright.
    bool Draw(const TdrawContext& dc, plat::Canvas& canvas, int x, int y, int TextHeight, const std::string& value,
              const plat::Rect* pbox = nullptr);
    bool Draw(plat::Canvas& canvas, int x, int y, int TextHeight, const std::string& value,
              const plat::Rect* pbox = nullptr);

    // The soft halo of text of a font size in points: its stroke size, the number of strokes,
    // the percent of background laid back after each, and the stroke widths, widest first.
    struct SoftHalo {
        int size = 0, count = 0, percent = 0;
        std::vector<int> widths;
    };
    static SoftHalo softHalo(int points);
    // The stroke width of a hard halo: a quarter of the points, at least 4, even.
    static int hardHaloWidth(int points);

    // The box of the latest text drawn or measured, in the pixels of the caller's frame: the
    // canvas's world shift is taken off the ink of straight text.
    const plat::Rect& extent() const { return fextent; }

    bool isTextObject = false;  // else every Draw is opaque
    std::string font;
    bool bold = false, italic = false, outline = false, underline = false;
    bool selected = false;  // yellow with a black outline, for one Draw
    bool highlit = false;   // a yellow stroke 5 pixels wide under every line
    TColor colour = 0;
    int opacity = 100;
    TColor outlinecolour = 0;
    double outlinewidth = 3.0;  // percent of the text height
    int outlinePixelwidth = 0;  // one-off outline in pixels for the next Draw
    int effect = 0;             // 0 none, 1..3 soft halos white, silver, black; 4..6 hard halos
    int percentsize = 100;
    int multiLineJustify = 0;   // 0 follows hjustify; 1 centred lines, 2 right edges aligned
    double height = 3.0;        // millimetres, the part's height scaled by its percent size
    const TStringList* list = nullptr;  // the lines of a block, the caller's; none for one line

private:
    struct Line;
    struct Placed;
    // What a measure of one upright line keeps for redraw: the line's shift from the anchor,
    // its font height and what the layout was worked out from.
    struct Measured {
        bool valid = false;
        std::string value, font;
        bool bold = false, italic = false, underline = false;
        int textHeight = 0, percentsize = 0, ppi = 0, extra = 0, fontHeight = 0;
        double dx = 0, dy = 0;
    };

    // Draw's frame round a drawer: the canvas's font and letter spacing put back, the
    // selection's colours and a one-off outline for this draw alone; true for a scaled height
    // of 4 pixels or more.
    template <class F>
    bool framed(plat::Canvas& c, int TextHeight, F draw);

    // Opacity kept by text objects alone; an outline's pen from its pixel width, else its
    // share of the height h.
    void settleEffects(int h);
    void drawStraight(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& a, int h, int hjustify,
                      int vjustify, double rotation, const std::string& value, const plat::Rect* pbox, double maxgap,
                      bool justExtent);
    void drawCurved(const TdrawContext& dc, plat::Canvas& canvas, int h, int TextHeight, int vjustify,
                    const std::string& value, const Tview& view, double maxgap, const Txyvalues& original,
                    bool justExtent);
    void drawMiniLine(plat::Canvas& canvas, const Tpoints& a, int h, int hjustify, double rotation,
                      const std::string& value, bool justExtent);
    // How far every line of a block moves left (0: each line by the justification).
    int blockShift(plat::Canvas& canvas, const std::vector<std::string>& lines, int hjustify, bool centred) const;
    // The line's ink box goes into the extent with withExtent; it is found for a halo or
    // translucency either way.
    void drawLine(Tblend& blend, plat::Canvas& canvas, Line& line, const plat::Rect* pbox, bool justExtent,
                  bool withExtent);
    // The halo of the effect around what drawText draws, inside area (device pixels), whose
    // background is saved in temp.
    void drawHalo(Tblend& blend, plat::Canvas& canvas, const plat::Rect& area, const std::function<void()>& drawText);
    // Inside the glyphs of the line, the saved background shows through by 100 - opacity.
    void blendGlyphs(Tblend& blend, plat::Canvas& canvas, const plat::Rect& area, const Line& line);
    // The length of the path, which becomes the drawer's curve; 0 for fewer than 2 points.
    double pathLength(const Txyvalues& original);
    void setFont(plat::Canvas& canvas, int fontHeight, double rotation) const;
    void saveBackground(plat::Canvas& canvas, const plat::Rect& area);
    void restoreBackground(Tblend& blend, plat::Canvas& canvas, const plat::Rect& area, int percent);

    // The font height whose capitals are h pixels on the canvas, kept for the next text of
    // the same face and size: measuring a face is dear. The canvas's font is left at height
    // 100 when the face is looked at, as it stood otherwise.
    int fontHeightOf(plat::Canvas& canvas, int h);
    struct FontHeight {
        std::string font, name;  // the face asked for, and the canvas's
        int visual = -1, ppi = 0, height = 0;
    };
    FontHeight lastHeight_;
    Measured measured_;

    plat::Rect fextent;
    plat::Bitmap temp;  // the background saved under a halo or translucent text
    Ttrans trans;
    Tsinuous curve;  // the path of text along a path
    int outlinePen = 1;  // pixels, worked out for the current Draw
};
