#pragma once
// The point-symbol renderer (TsymbolRender): draws the point symbols of a style set on a
// canvas (vector symbols of elements, font characters, bitmaps, split circles), the items of
// symbol lists, 100 x 100 previews and callout markers. The renderer object renderMan
// (i_Render.h) owns one and plots every symbol the style model draws through it.
//
// Symbol units: a symbol is drawn in its own square space, origin at its point, nominally
// -100..100 on both axes, 210 units to the requested size in pixels. Element points have y
// up: (x, y) is drawn at (x, -y). A positive rotation turns clockwise on the screen.
// Vector symbols are placed by the canvas's world transform, never by moving their points.
//
// Rules every operation keeps:
// - The transform stack is balanced: each push (placing, anchor, repeat, element rotation)
//   is popped before the operation returns; trans is empty between calls.
// - Nested symbols are drawn by a child renderer with a copy of the symbol looked up, so
//   that neither the parent's state nor the style manager's shared symbol is disturbed. They
//   nest at most kMaxNesting deep, and a symbol that nests itself, directly or not, is
//   refused; both are failures of the element.
// - repeats is held to 1..kMaxRepeats (and stored back); font sizes that shrink stop at 1;
//   sizes of 0 divide by nothing.
// - A failure while an element is drawn ends that element (its remaining copies too) and
//   the next element is drawn. The failures of one draw are counted and reported once, at
//   its end: into the draw's failure sink when the style model's drawer plotted the symbol,
//   else through the reporting seam.
// - Small circles under a transform that only turns, scales and moves are laid as stamps
//   of the canvas's own ellipse at their device pixel (i_Draw_stamp.h).
// - Small symbols of lines, polygons, circles, rectangles and ellipses, drawn untransformed
//   onto 32-bit surfaces, are laid from a sprite of the same pixels, drawn once for each
//   look, size, rotation and pixel parity (i_Render_symbol_sprite.h).
// - Work bitmaps (symbolBm, tempbm) are made once and reused; bitmap symbols and split
//   circles are composed at 200 x 200 pixels and scaled once onto the canvas.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

class TdrawFailures;
class TpointStamp;
class TsymbolSprites;
class Telement;
class TlistBox;
class Tstylerec;
class Tstylesetrec;
class Tsymbol;
class TsymbolDraw;
class TwordWrapLite;
namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TsymbolRender : public TObject {
public:
    static constexpr int kMaxNesting = 8;
    static constexpr int kMaxRepeats = 360;
    static constexpr TColor kSilver = 0xC0C0C0, kGrey = 0x808080, kBlue = 0xFF0000, kYellow = 0x00FFFF;

    // With a transform of its own.
    TsymbolRender();
    // With the caller's transform, not freed with the renderer.
    explicit TsymbolRender(Ttrans& transform);
    ~TsymbolRender() override;
    TsymbolRender(const TsymbolRender&) = delete;
    TsymbolRender& operator=(const TsymbolRender&) = delete;

    // --- symbols ---
    // Centred on pixel (xi, yi), size pixels, rotation degrees; the symbol's own colour when
    // it has one, else colour; silver while the style manager draws ghosted.
    void PlotSymbol(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                    TColor colour);
    // The symbol of that name in the set (styleman's getSymbol).
    void PlotSymbol(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int xi, int yi, double size,
                    double rotation, TColor colour);
    // The handler of the style manager's symbol event: the sender's symbol where it drew.
    void plotSender(TsymbolDraw& sender);
    // One character fitted into the symbol square; nothing for an empty or blank one, a
    // silver "@" in "Arial" without a font name.
    void FontDraw(plat::Canvas& canvas, const std::string& fontname, const std::string& ch, bool bold, bool italic,
                  int xi, int yi, double size, double rotation, TColor colour);
    // A bitmap fitted into the symbol square; a monochrome one takes the colour on its
    // black pixels. Without one, a silver square of side 2 x nearest(size / 2).
    void BitmapDraw(plat::Canvas& canvas, const plat::Bitmap* bm, int xi, int yi, double size, double rotation,
                    TColor colour, bool transparent);
    // Two texts in a circle halved by a line ("name|areaStr" splits too), or one text in an
    // oval when areaStr is empty; rotation in radians; opacity below 100 tints the halves.
    void SplitCircleDraw(plat::Canvas& canvas, std::string name, std::string areaStr, TColor topColour,
                         TColor bottomColour, int opacity, int xi, int yi, double size, double rotation);
    void SplitCircleDraw(plat::Canvas& canvas, const std::string& name, const std::string& areaStr, int xi, int yi,
                         double size);
    // The symbol part of the set's style of that name, through the style model's drawer.
    void StyleDraw(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int xi, int yi, double size,
                   double rotation);
    // One element in symbol units on the canvas's current transform.
    void doDraw(plat::Canvas& canvas, TColor colour, Telement& element, bool direct);

    // --- markers ---
    // A flag on a stem ending at (xi, yi) with the caption in it and a yellow dot at the
    // anchor; justify "left", "right", anything else centred. Nothing without a caption.
    void DrawMarker(plat::Canvas& canvas, double ppmm, int xi, int yi, const std::string& caption,
                    const std::string& justify, TColor colour, double fontSizeMM);

    // --- lists and previews ---
    void DrawItem(plat::Canvas& canvas, Tsymbol& symbol, const plat::Rect& box, bool highlit, bool withDescription);
    // By record, or by name without one; a name found nowhere is written at the box's corner.
    void DrawItem(plat::Canvas& canvas, Tstylesetrec* ssr, Tstylerec* sr, const std::string& name,
                  const plat::Rect& box, bool highlit, bool withDescription);
    // An item of the set's symbol bitmaps; the box is left as it is for a name without one.
    void DrawBitmapItem(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, const plat::Rect& box,
                        bool highlit, TColor colour);
    // The height of the symbol's item in a list of that width; sets its listHeight.
    int DrawitemHeight(plat::Canvas& canvas, Tsymbol& symbol, int width);
    // By name; 30 scaled pixels when the set has no such symbol.
    int DrawitemHeight(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int width);
    // The owner-draw handler refreshList installs: the list's Tag is the set (none below 1).
    void doDrawItem(TlistBox& list, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    // The same for any owner-drawn list or combo box: its Tag, and the item's text and object.
    void doDrawItem(plat::Canvas& canvas, std::intptr_t tag, const std::string& text, std::intptr_t object,
                    const plat::Rect& rect, bool selected);
    // The set's symbol records (style number and record), with withbasics holding 2 also
    // each built-in symbol name not listed yet (never "none"), with object 0.
    void refreshList(TStringList& list, Tstylesetrec& ssr, int withbasics = 1);
    // The same into an owner-drawn list box of fixed item height, drawn by doDrawItem.
    void refreshList(TlistBox& list, Tstylesetrec* ssr, int withbasics = 1);
    // The symbol drawn at 100 x 100 pixels into its JPEG preview.
    void UpdatePreview(Tsymbol& symbol);

    Ttrans& trans;
    bool preview = false;         // vector elements drawn pale
    bool sprites = true;          // small symbols of plain elements laid from sprites where they can be
    TNotifyEvent onHeightChanged;  // an item's description needs another height

private:
    // The failures of one draw: how many, and the first.
    struct Tfailures {
        int count = 0;
        std::string first;
    };
    // Opens a draw at the outermost call and reports its failures when that call ends.
    class Tdraw;
    friend class Tdraw;

    TsymbolRender(std::unique_ptr<Ttrans> own);
    void plot(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation, TColor colour,
              bool ghost);
    void plotVector(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                    TColor colour);
    // Laid from its sprite (i_Render_symbol_sprite.h); false, nothing drawn, where none stands in.
    bool stamped(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation, TColor colour);
    // Element by element through the transform.
    void drawVector(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                    TColor colour);
    // Pushes a placing transform: origin to (x, y), turned by degrees, scaled by scale.
    void place(plat::Canvas& canvas, double x, double y, double degrees, double scale);
    void drawCopy(plat::Canvas& canvas, Telement& element, TColor colour, bool direct);
    void shape(plat::Canvas& canvas, const Telement& element, TColor colour, bool direct);
    void drawPath(plat::Canvas& canvas, const Telement& element);
    // The box width x height centred on (cx, -cy), turned by frotation about its centre.
    void boxed(plat::Canvas& canvas, const Telement& element, const std::function<void(const plat::Rect&)>& draw);
    // False when the text has no width: the element ends.
    bool drawText(plat::Canvas& canvas, Telement& element, TColor colour);
    void drawImage(plat::Canvas& canvas, Telement& element, const plat::Rect& box);
    void drawNested(plat::Canvas& canvas, const Telement& element, TColor colour, bool direct);
    // A circle of radius r symbol units round (cx, cy) with the canvas's pen and brush,
    // laid as a stamp at its device place when the transform only turns, scales and moves
    // and it is small; false, nothing drawn, otherwise.
    bool stampedCircle(plat::Canvas& canvas, double cx, double cy, double r);
    // The circle, stamped or drawn through the transform.
    void circle(plat::Canvas& canvas, double cx, double cy, double r);
    // The child renderer of nested symbols, one level deeper.
    TsymbolRender& childRenderer();
    void failed(const std::string& what);
    void reportFailures(TdrawFailures* sink);
    plat::Bitmap& workBitmap();
    void splitHalves(plat::Canvas& canvas, const std::string& name, const std::string& areaStr, TColor topColour,
                     TColor bottomColour, int opacity, int w);
    void namedOval(plat::Canvas& canvas, const std::string& name, TColor colour, int opacity, int w);
    void drawItemText(plat::Canvas& canvas, Tsymbol& symbol, const plat::Rect& box, TColor textColour,
                      bool withDescription, int p);

    std::unique_ptr<Ttrans> ownTrans_;
    std::unique_ptr<TsymbolRender> child_;
    std::unique_ptr<TwordWrapLite> ww_;
    std::unique_ptr<plat::Bitmap> tempbm_;
    std::unique_ptr<plat::Bitmap> symbolBm_;
    std::unique_ptr<TpointStamp> stamp_;
    std::unique_ptr<TsymbolSprites> sprites_;
    std::unique_ptr<Tsymbol> nested_;  // the copy a child draws
    std::unique_ptr<Tsymbol> held_;    // the copy of a symbol found by name or record
    // A copy of a symbol the style manager lent: its next lookup overwrites the original.
    Tsymbol& held(const Tsymbol& found);
    // The names of the symbols being drawn, outermost first, shared down the children.
    std::vector<std::string>* chain_ = nullptr;
    std::vector<std::string> ownChain_;
    int depth_ = 0;      // 0: the outermost renderer
    int drawing_ = 0;    // open draws
    Tfailures failures_;
    TsymbolRender* root_ = this;  // where failures are counted
};
