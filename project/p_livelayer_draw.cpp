// Drawing the live layer: each object in view by its style (selected ones highlighted,
// edited ones greyed with dotted outlines and red vertex marks), the labels, the blue dots
// on the label points, the markers, the box round a selection of two or more with its
// count, and on request a red tint where polygons overlap. On screen every point symbol and
// text object is also painted into the index bitmap in the colour whose value is its index,
// so that the object under the cursor is one pixel read (doMove).
//
// A pass without erase draws over the current drawing, clipped to the view's box (one new
// object). While printing the pass draws on the print canvas, or the base bitmap's, with no
// blue dots, selection box or overlaps. Failures inside a pass are reported once, as "Draw "
// and the stage reached, and end it.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_clip.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "platform/region_polygon.h"
#include "project/p_captions.h"
#include "project/p_livelayer.h"
#include "project/p_markers.h"
#include "project/p_markers_draw.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

// Colours hold blue in the high byte, green in the middle and red in the low one, so 0xFF0000 is
// blue and 0xFFFF00 is blue with green.
constexpr int kWhite = 16777215, kBlack = 0, kBlue = 0xFF0000, kRed = 0x0000FF, kAqua = 0xFFFF00;
constexpr double kRadian = std::numbers::pi / 180;


// The bitmap has the other's size in the format.
bool hasShape(const plat::Bitmap& bm, const plat::Bitmap& like, plat::PixelFormat format) {
    return bm.width() == like.width() && bm.height() == like.height() && bm.pixelFormat() == format;
}

// The pixels of a 24-bit bitmap within the box set to the colour.
void fillBox(plat::Bitmap& bm, const plat::Rect& within, int colour) {
    // Cut to the bitmap first, since the loops below write through raw row pointers without a
    // check of their own. Right and bottom are exclusive.
    const plat::Rect box = intersect(within, {0, 0, bm.width(), bm.height()});
    if (isEmpty(box)) return;
    // The bytes of a 24-bit pixel lie in the order blue, green, red: kBlue gives 255, 0, 0.
    const std::uint8_t b = colour >> 16 & 255, g = colour >> 8 & 255, r = colour & 255;
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint8_t* row = bm.scanLine(y) + 3 * box.left;
        for (int x = box.left; x < box.right; ++x, row += 3) {
            row[0] = b;
            row[1] = g;
            row[2] = r;
        }
    }
}

// Sets a property for the duration of a scope and puts its value back afterwards.
class TscopedProperty {
public:
    // The old value is read in the initialiser list, before the body overwrites it. The key is
    // copied because callers pass literals, whose temporary strings are gone while the object
    // still lives.
    TscopedProperty(Tstyledef& sd, const std::string& key, const std::string& value)
        : sd_(sd), key_(key), old_(sd.getProperty(key)) {
        sd_.setProperty(key_, value);
    }
    ~TscopedProperty() { sd_.setProperty(key_, old_); }
    // A copy would put the old value back a second time, perhaps after a later change.
    TscopedProperty(const TscopedProperty&) = delete;
    TscopedProperty& operator=(const TscopedProperty&) = delete;

private:
    // Held by reference, so the style must outlive the scope object.
    Tstyledef& sd_;
    std::string key_, old_;
};

}  // namespace

// What one pass keeps while it runs.
struct Tlivelayer::Tpass {
    // The view's box is copied here, so a pass has to be built before prepareSurface changes the
    // box.
    Tpass(Tview& view, bool erase, const TiList* list) : view(view), erase(erase), list(list), savedBox(view.box) {}

    Tview& view;
    bool erase;
    // Null stands for the whole layer; otherwise the indices to draw, in this order.
    const TiList* list;
    plat::Rect savedBox;
    // Put back only when the pass made baseCanvas; in the other cases the view keeps the canvas it
    // was given by prepareSurface.
    plat::Canvas* savedCanvas = nullptr;
    std::unique_ptr<plat::Canvas> baseCanvas;  // while printing without a print canvas
    // Null in a pass with erase and while printing, which makes setClip do nothing.
    std::unique_ptr<plat::Region> clip;         // of a pass without erase
    bool onScreen = true;
    double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;  // the view's world extent
    // Bounds of the selected objects in world units, started inside out so that the first selected
    // object replaces all four. They mean nothing while selected is 0.
    double sx1 = 2147483647, sy1 = 2147483647, sx2 = -2147483647, sy2 = -2147483647;
    int selected = 0;
    // The last stage begun, which Draw puts in its error report. It is a bare pointer, so give it
    // string literals only.
    const char* stage = "a";
    // Pixel points and part sizes, refilled by drawStyled for one line or polygon after another,
    // so that the buffers are reused.
    Tpoints a;
    TiList polys;

    plat::Canvas& canvas() const { return *view.canvas; }
    // Called again before each object and label, because the drawers share the canvas and may
    // leave another clip on it.
    void setClip() const {
        if (clip) canvas().selectClipRegion(*clip, plat::rgnCopy);
    }
};

// Sets up the pass, runs it and puts the view back. True means that a pass over objects ran, even
// one cut short by an error; false that there was no surface or the layer is empty.
bool Tlivelayer::Draw(Tview& view, bool erase, const TiList* list) {
    fview = &view;
    // On screen the live drawing takes the base bitmap's size; a print canvas serves printing.
    if (!basebm && !(printCv && printing)) return false;
    Tpass pass(view, erase, list);
    pass.savedCanvas = view.canvas;
    bool result = false;
    // An empty layer still gets its surface prepared and its markers drawn.
    if (getcount() == 0) {
        prepareSurface(pass);
        drawMarkers(*markers, view);
    } else {
        try {
            result = drawPass(pass);
        } catch (const std::exception&) {
            reportError(*this, std::string("Draw ") + pass.stage);
            result = true;
        }
    }
    // Reached after a caught failure too, so the view gets its box back either way.
    view.box = pass.savedBox;
    if (pass.clip) view.canvas->removeClip();
    // The style manager was lent a pointer to the pass's region, which is destroyed on return.
    styleman->clipR = nullptr;
    // The canvas made on the base bitmap dies with the pass, so the view must not go on pointing
    // at it.
    if (pass.baseCanvas) view.canvas = pass.savedCanvas;
    if (getcount() > 0) onChanged = [this](TObject* sender) { doChanged(sender); };
    return result;
}

// Draws on the view's own canvas by making it the print canvas for the length of the call. With
// printing set, prepareSurface returns before it looks at erase, so the false passed here starts
// no clipped pass, and the index bitmap is left as it is.
bool Tlivelayer::DrawToBitmap(Tview& view) {
    TscopedValue<bool> printFlag(printing, true);
    TscopedValue<bool> renderFlag(isPrinting, true);
    TscopedValue<plat::Canvas*> canvas(printCv, view.canvas);
    return Draw(view, false);
}

// Brings the live and index bitmaps to the base bitmap's size. True only when the index bitmap was
// made anew, in which case the caller need not whiten it; false when it already fitted or there is
// no base bitmap.
bool Tlivelayer::fitSurface() {
    if (!basebm) return false;
    const int w = basebm->width(), h = basebm->height();
    if (!hasShape(livebm, *basebm, plat::PixelFormat::pf32bit)) {
        // The canvas draws on livebm, so it is dropped before the bitmap changes format and size
        // and made again below.
        liveCanvas_.reset();
        livebm.setPixelFormat(plat::PixelFormat::pf32bit);  // the drawers' own pixels
        livebm.setSize(w, h);
    }
    if (!liveCanvas_) liveCanvas_ = std::make_unique<plat::Canvas>(livebm);
    if (!hasShape(uidBm, *basebm, plat::PixelFormat::pf24bit)) {
        // Made in its own format: no bitmap of another is made and converted first.
        uidBm = plat::Bitmap();
        uidBm.setPixelFormat(plat::PixelFormat::pf24bit);
        uidBm.setSize(w, h);
        return true;
    }
    return false;
}

// Chooses the canvas and the box. Printing takes the print canvas or a temporary one on the base
// bitmap and leaves the box alone; on screen the live canvas is used, over the whole bitmap with
// erase and within the view's box without.
void Tlivelayer::prepareSurface(Tpass& pass) {
    Tview& view = pass.view;
    pass.onScreen = !printing;
    if (printing) {
        if (printCv) {
            view.canvas = printCv;
        } else {
            pass.baseCanvas = std::make_unique<plat::Canvas>(*basebm);
            view.canvas = pass.baseCanvas.get();
        }
        return;
    }
    if (pass.erase) {
        // A new index bitmap is made white.
        if (!fitSurface()) uidBm.fill(kWhite);
        // The whole bitmap becomes the box for this pass; Draw restores the caller's box from
        // savedBox.
        view.box = {0, 0, basebm->width(), basebm->height()};
        liveCanvas_->removeClip();
    } else {
        if (!liveCanvas_) liveCanvas_ = std::make_unique<plat::Canvas>(livebm);
        // Only the box is whitened, so indices painted outside it stay. paintIndex keeps to the
        // same box.
        fillBox(uidBm, view.box, kWhite);
        pass.clip = std::make_unique<plat::Region>(view.box);
    }
    view.canvas = liveCanvas_.get();
    pass.setClip();
}

// Runs the stages in drawing order, later ones on top. The order also carries data: drawObject
// fills inView and the selection bounds, which the labels, blue dots and selection box then read.
bool Tlivelayer::drawPass(Tpass& pass) {
    Tview& view = pass.view;
    Tstylesetrec* set = getSSR();
    captions->ssr = set;
    if (set) set->lastIndex = -1;
    pass.stage = "b";
    prepareSurface(pass);
    // Taken after prepareSurface, which may have changed the view's box. drawObject tests each
    // object's extent against this one.
    view.RotatedExtent(pass.wx1, pass.wy1, pass.wx2, pass.wy2);
    inView.clear();
    pass.stage = "c";
    // Called before the objects with false and after them with true. When the second call returns
    // true, the labels are left out.
    drawSmartBoundaries(boundaries, view, false);
    pass.stage = "d";
    // The style object stays with the layer between passes and is emptied here. The style link,
    // the captions and the black repaint in drawStyled work on this same object.
    if (!passStyle_) passStyle_ = std::make_unique<Tstyledef>();
    passStyle_->clear();
    passStyle_->ssr = set;
    styleLink->lastStyle = -1;
    styleLink->ssr = set;
    styleLink->fsd = passStyle_.get();
    styleLink->externalData = externalData;
    styleLink->prepareToDraw(*this);
    styleman->clipR = pass.clip.get();
    pass.stage = "e";
    const auto each = [&](int i) {
        // Indices from the caller's list that lie outside the layer are skipped.
        if (i >= 0 && i < getcount()) drawObject(pass, *getItem(i), i);
    };
    if (pass.list) {
        for (int i : *pass.list) each(i);
    } else {
        for (int i = 0; i < getcount(); ++i) each(i);
    }
    pass.stage = "f";
    if (!drawSmartBoundaries(boundaries, view, true) && !inView.empty()) drawLabels(pass);
    pass.stage = "g";
    if (pass.onScreen && withBlueDots && !inView.empty()) drawBlueDots(pass);
    pass.stage = "h";
    drawMarkers(*markers, view);
    pass.stage = "i";
    if (pass.selected > 1 && !printing) drawSelectionBox(pass);
    pass.stage = "hh";
    // Takes the style manager off the pass's style before the pass ends.
    styleman->setStyleDef(nullptr);
    // Last, since the tint goes over what is already on the view's canvas.
    if (pass.onScreen && showOverlap) findOverlap();
    return true;
}

// Records the object for the pass, then hands it on by its state: 0 and 3 (selected) to
// drawStyled, 1 to drawEdited, others to neither.
void Tlivelayer::drawObject(Tpass& pass, Tgob& g, int index) {
    g.g = this;
    std::vector<int>& present = styleLink->styleNumbersPresent;
    // Noted before the state and extent tests, so the list also holds styles of objects that are
    // hidden or out of view.
    if (std::find(present.begin(), present.end(), g.styleNumber) == present.end()) present.push_back(g.styleNumber);
    // Counted before the extent test, so the selection box and its number take in selected objects
    // outside the view.
    if (g.state == 3) {
        pass.sx1 = std::min(pass.sx1, g.x1);
        pass.sy1 = std::min(pass.sy1, g.y1);
        pass.sx2 = std::max(pass.sx2, g.x2);
        pass.sy2 = std::max(pass.sy2, g.y2);
        ++pass.selected;
    }
    if (g.state == -1) return;
    if (!trig->ExtentsIntersect(g.x1, g.y1, g.x2, g.y2, pass.wx1, pass.wy1, pass.wx2, pass.wy2)) return;
    pass.setClip();
    if (g.state == 0 || g.state == 3) drawStyled(pass, g, index);
    else if (g.state == 1) drawEdited(pass, g);
}

// Draws the object a second time, on a one-bit scratch, and copies its shape into the index bitmap
// in the colour that equals its index. Going through one bit leaves no blended edge colours, which
// doMove would read as the index of another object.
void Tlivelayer::paintIndex(Tpass& pass, int index, const plat::Rect& area,
                            const std::function<void(Tview&, int, int)>& draw) {
    if (!pass.onScreen || index >= noObject) return;
    // The symbol's area cut to the view's box and to the bitmap; the row writes below rely on
    // this.
    const plat::Rect box = intersect(area, intersect(pass.view.box, {0, 0, uidBm.width(), uidBm.height()}));
    if (isEmpty(box)) return;
    // The scratch covers the box alone: the object drawn on it black through a view whose
    // box is shifted so that the box's top-left is the scratch's (0, 0).
    uidbmMono = plat::Bitmap(box.width(), box.height());
    uidbmMono.setPixelFormat(plat::PixelFormat::pf1bit);
    // White is the ground; what the object draws in black becomes the clear bits tested below.
    uidbmMono.fill(kWhite);
    {
        // The scratch canvas lives in this block alone, so it is gone before the bitmap's rows are
        // read.
        plat::Canvas scratch(uidbmMono);
        Tview on;
        on.assign(pass.view);
        on.canvas = &scratch;
        const plat::Rect& b = pass.view.box;
        // With a view box of {0, 0, 800, 600} and an area starting at (100, 50) this gives {-100,
        // -50, 700, 550}, so pixel (100, 50) of the view falls on (0, 0) of the scratch.
        on.box = {b.left - box.left, b.top - box.top, b.right - box.left, b.bottom - box.top};
        // The pass's region is in the view's pixels and would cut the shifted drawing in the wrong
        // place. The area has already been cut to the box.
        TscopedValue<const plat::Region*> noClip(styleman->clipR, nullptr);
        // The offsets are for drawers that take pixel positions. Text ignores them, as it works
        // its pixels out through the shifted view.
        draw(on, box.left, box.top);
    }
    // Index 70000 is 0x011170 and becomes blue 1, green 17, red 112; doMove reads the same number
    // back from the pixel.
    const std::uint8_t b = index >> 16 & 255, gr = index >> 8 & 255, r = index & 255;
    for (int y = 0; y < box.height(); ++y) {
        const std::uint8_t* bits = uidbmMono.scanLine(y);
        std::uint8_t* row = uidBm.scanLine(box.top + y) + 3 * box.left;
        // The leftmost pixel is the highest bit: x = 10 is tested in byte 1 with the mask 0x20. A
        // clear bit is a drawn pixel.
        for (int x = 0; x < box.width(); ++x, row += 3)
            if (!(bits[x >> 3] & (0x80 >> (x & 7)))) {
                row[0] = b;
                row[1] = gr;
                row[2] = r;
            }
    }
}

void Tlivelayer::drawStyled(Tpass& pass, Tgob& g, int index) {
    Tview& view = pass.view;
    // The two flags are the other way round when drawLabels applies a style for a caption.
    styleLink->applyStyle(g, false, true);
    // Entered before the geometry is placed, so an object whose symbol is not drawn is still
    // considered for a label and a blue dot.
    inView.push_back(index);
    styleman->selected = g.state == 3;
    styleman->selectedShowVertices = g.state == 3 && selectedShowVertices;
    styleman->showvertices = showvertices ? 3 : 0;
    Tstyledef& sd = *passStyle_;
    switch (g.obType()) {
        case 1: {
            std::int32_t xi = 0, yi = 0;
            if (!view.screenXY(g.xy, xi, yi) || !isPlacedPixel(xi, yi)) break;
            // Kept because drawing the point may change the view's scale; it is put back after
            // both paintings.
            const double ppmm = view.ppmm();
            if (!styleman->Point(view, xi, yi)) {
                // No symbol was drawn, so the object is marked and gets no pixels in the index
                // bitmap.
                g.setBlankSymbol(true);
            } else {
                const plat::Rect extent = styleman->symbol().extent;
                paintIndex(pass, index, extent, [&](Tview& on, int left, int top) {
                    // Black for the repaint only, so that a pale symbol does not turn white on the
                    // one-bit scratch. The property returns to its old value when the lambda ends.
                    TscopedProperty black(sd, "symbol.colour", "black");
                    // A symbol at x = 120 in an area starting at 100 is drawn at 20 on the
                    // scratch.
                    styleman->Point(on, xi - left, yi - top);
                });
            }
            view.setppmm(ppmm);
            break;
        }
        case 2:
            // Lines and polygons are not painted into the index bitmap, so doMove does not find
            // them.
            if (view.screenXY(g.xy, pass.a, pass.polys)) styleman->Polyline(view, pass.a, pass.polys);
            break;
        case 6:
            // Finer stages for the error report, set back to "e" once the polygon is done.
            pass.stage = "polygon a";
            if (view.screenXY(g.xy, pass.a, pass.polys)) {
                pass.stage = "polygon b";
                styleman->Polygon(view, pass.a, pass.polys);
            }
            pass.stage = "e";
            break;
        case 20: {
            drawText(view, g);
            const plat::Rect& drawn = styleman->text().extent();
            // Two pixels more on each side leave room for strokes that reach a little beyond the
            // extent. The rectangle is built before the repaint runs.
            paintIndex(pass, index, {drawn.left - 2, drawn.top - 2, drawn.right + 2, drawn.bottom + 2},
                       [&](Tview& on, int, int) {
                TscopedProperty black(sd, "text.colour", "black");
                // Without its effect only the letters themselves are painted, so a halo or box
                // does not count as the object.
                TscopedProperty plain(sd, "text.effect.type", "none");
                drawText(on, g);
            });
            break;
        }
        default: break;
    }
    // The style manager is shared; flags left on would highlight whatever is drawn next.
    styleman->selected = false;
    styleman->selectedShowVertices = false;
    styleman->showvertices = 0;
}

void Tlivelayer::drawText(Tview& view, Tgob& g) { drawTextObject(view, g); }

void drawTextObject(Tview& view, Tgob& g) {
    // Written as a negated test so that a scale that is not a number is refused along with zero
    // and negatives, as the height is divided by it.
    if (g.xy.empty() || g.xy[0].empty() || !(view.mp() > 0)) return;
    Tpoints at;
    for (const xyrec& p : g.xy[0]) {
        TPoint pixel;
        view.screenXY(p.x, p.y, pixel.x, pixel.y);
        if (!isPlacedPixel(pixel.x, pixel.y)) return;  // a text anchored far off the screen shows nothing
        at.push_back(pixel);
    }
    // World height to pixels: 50 units at 2 units a pixel give 25.
    const double height = g.textheight() / view.mp();
    // Also stops infinity and not-a-number before the rounding to an integer.
    if (!(std::fabs(height) < 1e6)) return;
    styleman->TextObject(view, at, roundEven(height), g.hjustify(), g.vjustify(), g.textrotation() * kRadian, g.caption(), 0,
                         g.xy[0]);
}

// Draws an object under edit as outline and vertices, with points and texts greyed by grayObject.
// It adds nothing to inView or the index bitmap, so such an object gets no label, no blue dot and
// no hit in doMove.
void Tlivelayer::drawEdited(Tpass& pass, Tgob& g) {
    Tview& view = pass.view;
    plat::Canvas& canvas = pass.canvas();
    const auto outline = [&](const Txyvalues& part) {
        Tpoints a;
        if (!view.screenXY(part, a)) return;
        std::vector<plat::Point> points;
        for (const TPoint& p : a) points.push_back({p.x, p.y});
        canvas.setPen(Tos::dottedpen(kBlue));
        canvas.polyline(points);
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kRed);
        // Marks are three pixels square: a vertex at x = 10 covers 9 to 11. Vertices too far off
        // to be placed get none, though the line is still drawn to them.
        for (const plat::Point& p : points)
            if (isPlacedPixel(p.x, p.y)) canvas.fillRect({p.x - 1, p.y - 1, p.x + 2, p.y + 2});
    };
    switch (g.obType()) {
        case 1: grayObject(view, g); break;
        case 2:
        case 6:
            for (const Txyvalues& part : g.xy) outline(part);
            break;
        case 20:
            grayObject(view, g);
            if (!g.xy.empty()) outline(g.xy[0]);
            break;
        default: break;
    }
}

void Tlivelayer::grayObject(Tview& view, Tgob& g) {
    if (g.obType() != 1 && g.obType() != 20) return;
    TscopedValue<bool> ghost(styleman->ghost, true);
    // A style object apart from passStyle_, so the overrides below do not leak into the pass's
    // style.
    if (!ghostStyle_) ghostStyle_ = std::make_unique<Tstyledef>();
    Tstyledef& sd = *ghostStyle_;
    if (Tstylesetrec* set = getSSR()) styleman->quickGetStyle(*set, g.styleNumber, sd);
    else sd.clear();
    // Null stands for the default style; anything else is handed back at the end, or later drawing
    // would go on with the ghost style.
    Tstyledef* before = styleman->isDefaultStyleDef() ? nullptr : &styleman->styleDef();
    styleman->setStyleDef(&sd);
    if (g.obType() == 1) {
        std::int32_t xi = 0, yi = 0;
        if (view.screenXY(g.xy, xi, yi) && isPlacedPixel(xi, yi)) {
            g.forgetSeed();
            sd.setProperty("symbol.rotation", Tos::DoubleToStrUK(g.textrotation(), 2));
            // An object without a height of its own keeps the size its style gives.
            if (g.textheight() != 0) sd.setProperty("symbol.size", Tos::DoubleToStrUK(g.textheight(), 2));
            styleman->Point(view, xi, yi);
        }
    } else {
        sd.setProperty("text.effect.type", "none");
        drawText(view, g);
    }
    styleman->setStyleDef(before);
}

// Captions the objects in view. Usually each is drawn in turn and text objects are passed over. In
// the circles option polygons are only gathered in the loop and drawn together after it.
void Tlivelayer::drawLabels(Tpass& pass) {
    Tview& view = pass.view;
    Tcaptions& caps = *captions;
    caps.clear();
    caps.setlive(this);
    caps.ssr = getSSR();
    caps.xoffsetmm = styleLink->offsetXmm;
    caps.yoffsetmm = styleLink->offsetYmm;
    caps.sd = passStyle_.get();
    Tgob* firstPolygon = nullptr;
    for (std::size_t k = 0; k < inView.size(); ++k) {
        const int i = inView[k];
        // Fetched ahead while this object is captioned, far from what the pass read last: the
        // parts' list of the object after next, and the first part of the next, which the
        // caption's place reads.
        if (k + 2 < inView.size()) __builtin_prefetch(&getItem(inView[k + 2])->xy);
        if (k + 1 < inView.size()) {
            const Tgob& next = *getItem(inView[k + 1]);
            if (!next.xy.empty()) __builtin_prefetch(next.xy.data());
        }
        Tgob& g = *getItem(i);
        g.index = static_cast<std::uint32_t>(i);
        pass.setClip();
        if (styleLink->labelStyleOption == TstyleLink::labelCircles) {
            if (g.obType() == 6) {
                if (!firstPolygon) firstPolygon = &g;
                caps.addCircle(view, g);
                // The mark tells drawBlueDots to move the dot clear of the label.
                g.setLabelDrawn(true);
                continue;
            }
            styleLink->applyStyle(g, true, false);
            if (caps.draw(view, g, false)) g.setLabelDrawn(true);
        } else if (g.obType() != 20) {
            styleLink->applyStyle(g, true, false);
            caps.sd = passStyle_.get();
            if (caps.draw(view, g, g.state == 3)) g.setLabelDrawn(true);
        }
    }
    if (firstPolygon) {
        // The gathered circles share one style, that of the first polygon in view.
        styleLink->applyStyle(*firstPolygon, true, false);
        pass.setClip();
        caps.DrawCircles(view, *this);
    }
}

void Tlivelayer::drawBlueDots(Tpass& pass) {
    Tview& view = pass.view;
    plat::Canvas& canvas = pass.canvas();
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kAqua);
    canvas.setPen(plat::solidPen(kBlue));
    for (int i : inView) {
        Tgob& g = *getItem(i);
        getseed(g);
        if (g.hasSeed()) {
            std::int32_t xi = 0, yi = 0;
            view.screenXY(g.seedx(), g.seedy(), xi, yi);
            // Ten pixels down, so that the dot does not cover the label: a label point at y = 200
            // gets its dot round 210.
            if (g.labelDrawn() && (g.obType() == 1 || g.obType() == 6)) yi += 10;
            if (isPlacedPixel(xi, yi)) canvas.rectangle({xi - 3, yi - 3, xi + 4, yi + 4});
        }
        // Cleared for objects without a label point as well, ready for the next pass.
        g.setLabelDrawn(false);
    }
    canvas.setBrushColour(kWhite);
}

// The corners are turned to pixels and then sorted, since world y and pixel y may run opposite
// ways.
void Tlivelayer::drawSelectionBox(Tpass& pass) {
    Tview& view = pass.view;
    plat::Canvas& canvas = pass.canvas();
    std::int32_t left = 0, bottom = 0, right = 0, top = 0;
    view.screenXY(pass.sx1, pass.sy1, left, bottom);
    view.screenXY(pass.sx2, pass.sy2, right, top);
    // Held to a margin round the view: a selection reaching far out shows its edges in view.
    const plat::Rect& v = view.box;
    // At most 8 pixels outside the view, to which the box adds 4: with the view's right edge at
    // 800, a corner at 5000 is held at 808 and the side drawn at 812.
    const auto held = [](int value, int low, int high) { return std::clamp(value, low - 8, high + 8); };
    const plat::Rect box{held(std::min(left, right), v.left, v.right) - 4, held(std::min(top, bottom), v.top, v.bottom) - 4,
                         held(std::max(left, right), v.left, v.right) + 4,
                         held(std::max(top, bottom), v.top, v.bottom) + 4};
    canvas.setPen(Tos::dottedpen(kBlue));
    // No fill, so the selected objects stay visible inside the box.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(box);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setFontColour(kBlue);
    canvas.setFontSize(os->fontsize(7));
    canvas.setOpaqueText(false);
    fontman->BaseTextOut(canvas, box.left, box.top - 4,
                         std::to_string(pass.selected) + " " + os->wd("general", "objects selected"));
    canvas.setOpaqueText(true);
}

// Builds a one-bit mask of the view that is white where two or more polygons cover a pixel, then
// tints the view's canvas through it.
void Tlivelayer::findOverlap() {
    if (!fview || !fview->canvas) return;
    Tview& view = *fview;
    const int w = view.box.width(), h = view.box.height();
    if (w <= 0 || h <= 0) return;
    overlapBm = plat::Bitmap(w, h);
    overlapBm.setPixelFormat(plat::PixelFormat::pf1bit);
    overlapBm.fill(kBlack);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.RotatedExtent(x1, y1, x2, y2);
    bool withSelected = false;
    {
        // The mask's canvas is closed with this block, before Tint reads the bitmap.
        plat::Canvas mask(overlapBm);
        mask.setBrushStyle(plat::BrushStyle::Solid);
        mask.setBrushColour(kWhite);
        mask.setPen(plat::clearPen());
        std::unique_ptr<plat::Region> earlier;
        Tpoints a;
        TiList polys;
        sharedToolbox();  // makes the clipper
        for (int i = 0; i < getcount(); ++i) {
            Tgob& g = *getItem(i);
            // Polygons under edit or hidden do not count.
            if (g.obType() != 6 || (g.state != 0 && g.state != 3)) continue;
            if (!trig->ExtentsIntersect(g.x1, g.y1, g.x2, g.y2, x1, y1, x2, y2)) continue;
            // The polygon as far as the view shows it, so that its region holds no more rows
            // than the view has.
            const int code = clipper->clip(view, g.xy, 6, 2);
            // On 2 the polygon is left out; on 1 and 3 the clipper's pieces are used, on other
            // codes the polygon as it stands.
            if (code == 2) continue;
            std::vector<TpolyXyView> parts;
            if (code == 1 || code == 3)
                for (const TpolyXyValues& piece : clipper->results) parts.push_back(piece);
            else
                parts.push_back(g.xy);
            plat::Region region;
            std::vector<plat::Point> points;
            std::vector<int> counts;
            for (const TpolyXyView part : parts) {
                if (!view.screenXY(part, a, polys)) continue;
                const std::size_t first = points.size();
                // The mask starts at (0, 0), so the box's corner is taken off.
                for (const TPoint& p : a) points.push_back({p.x - view.box.left, p.y - view.box.top});
                // The points of this part alone. The region is built part by part, while points
                // and counts gather the whole polygon for one drawing call.
                const std::vector<plat::Point> own(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
                region = plat::Region::combined(region, plat::polygonRegion(own, std::vector<int>(polys.begin(), polys.end())),
                                                plat::rgnOr);
                counts.insert(counts.end(), polys.begin(), polys.end());
            }
            if (points.empty()) continue;
            if (earlier) {
                // Clipped to what earlier polygons cover, drawing fills only the overlap. With A
                // over x 0 to 100 and B over 60 to 150, only 60 to 100 turns white. The region
                // grows afterwards, or the polygon would overlap itself.
                mask.selectClipRegion(*earlier, plat::rgnCopy);
                mask.polyPolygon(points, counts);
                *earlier = plat::Region::combined(*earlier, region, plat::rgnOr);
            } else {
                // The first polygon has nothing to overlap and is only recorded.
                earlier = std::make_unique<plat::Region>(region);
            }
            // True once any polygon taken in is selected, whether or not it overlaps another; the
            // tint then uses 25 instead of 50.
            withSelected = withSelected || g.state == 3;
        }
        mask.removeClip();
    }
    makeRenderMan().blend().Tint(*view.canvas, w, h, kRed, withSelected ? 25 : 50, &overlapBm);
}

// Turns the pixel under the cursor back into an object index and adds it to the hit list.
void Tlivelayer::doMove(double, double, int xi, int yi) {
    if (xi < 0 || yi < 0 || xi >= uidBm.width() || yi >= uidBm.height()) return;
    const int value = uidBm.pixel(xi, yi);
    // White is the ground. A value beyond the count may remain from objects no longer in the
    // layer, and one already listed is not added twice.
    if (value == kWhite || value < 0 || value >= getcount() || hits().inList(value)) return;
    Tgob& g = *getItem(value);
    ThitList& list = hits();
    Thitrec& h = *list.getitem(list.add());
    h.obType = g.obType();
    h.index = value;
    h.uid = static_cast<std::int32_t>(g.uid);
    // 37 for a point, 65 for a text, 1 for other types.
    h.hittype = 1 + (g.obType() == 1 ? 36 : g.obType() == 20 ? 64 : 0);
    if (!g.xy.empty() && !g.xy[0].empty()) {
        h.x = g.xy[0][0].x;
        h.y = g.xy[0][0].y;
    }
    hittest |= h.hittype;
}
