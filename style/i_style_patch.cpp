// Patches: samples of the current style in a box (style lists, legends, previews), and the
// band patches of thematic ranges.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "geometry/i_Geom.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_captiondraw.h"
#include "style/i_colour_range.h"
#include "style/i_filldraw.h"
#include "style/i_gradient.h"
#include "style/i_style.h"
#include "style/i_style_frame.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_parts.h"
#include "style/i_style_patch.h"
#include "style/i_style_rgnmake.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kMidGrey = 0x808080;
constexpr double kMaxEdgeMms = 4, kMaxCaptionSymbolMms = 8;
const char* const kCaptionSymbolKey = "caption.symbol.type";

// Picks one 8-bit channel out of a colour; the shifts used in this code are 0, 8 and 16.
int channel(TColor c, int shift) { return (c >> shift) & 0xFF; }
TColor grey(int level) { return TColor(level | (level << 8) | (level << 16)); }

// The mean of the channels, rounded (patches) or truncated (range patches); none stays none.
TColor greyRounded(TColor c) {
    // A negative colour such as -1 has no channels to average, so it passes through unchanged.
    if (c < 0) return c;
    // Channels 200, 100 and 50 sum to 350, which gives 117 here and 116 in the truncating variant,
    // so the two are not interchangeable.
    return grey(int(std::lround(channel(c, 0) / 3.0 + channel(c, 8) / 3.0 + channel(c, 16) / 3.0)));
}
TColor greyTruncated(TColor c) {
    if (c < 0) return c;
    return grey((channel(c, 0) + channel(c, 8) + channel(c, 16)) / 3);
}

// The closed ring along the rectangle's edges.
Tpoints ringOf(const plat::Rect& r) {
    // Five points, the first repeated to close the ring. The edges are taken exactly as given, so
    // a caller that wants the path on the last pixel inside passes right and bottom already
    // reduced by 1.
    return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
}

// The ellipse inscribed in box as 25 points at 15-degree steps, the last repeating the first.
Tpoints ellipseOf(const plat::Rect& box) {
    // The centre is cut to whole pixels while the half axes keep their fraction. For a box from 0
    // to 100, cx is 50 and hw is 50, so n = 0 gives x = 100 and n = 12 gives x = 0.
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double hw = (box.right - box.left) / 2.0, hh = (box.bottom - box.top) / 2.0;
    Tpoints points;
    for (int n = 0; n <= 24; ++n) {
        const double a = n * 15 * M_PI / 180;
        // Rounding to whole pixels also makes n = 24 land exactly on the first point, although the
        // sine of 360 degrees is not quite 0 in floating point.
        points.push_back({cx + int(roundEven(hw * std::cos(a))), cy + int(roundEven(hh * std::sin(a)))});
    }
    return points;
}

// One sine period across the box, peaks a quarter of the height from the centre line.
Tpoints sineOf(const plat::Rect& box) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    Tpoints points;
    // 13 points at 30-degree steps. With a height of 40 the curve reaches 10 pixels from the
    // centre line at n = 3 and n = 9, and crosses it in the middle of the box at n = 6.
    for (int n = 0; n <= 12; ++n)
        points.push_back({box.left + int(roundEven(width * n / 12.0)),
                          int(roundEven(height * std::sin(n * 30 * M_PI / 180) / 4 + (box.top + box.bottom) / 2.0))});
    return points;
}

// Tests only that the key is present, not its value, so a style whose symbol is "none" still
// passes. Line styles ask about their own definition alone; polygon styles also accept the key
// from the based-on definition.
bool hasCaptionSymbol(const Tstyledef& sd, bool withBasedOn) {
    return Tos::IndexOfKey(&sd.thisdef, kCaptionSymbolKey) >= 0 ||
           (withBasedOn && Tos::IndexOfKey(&sd.basedondef, kCaptionSymbolKey) >= 0);
}

// The patch of a polygon or compound style; step names the last step begun for the
// failure message.
class PolygonPatch {
public:
    PolygonPatch(TstyleMan& sm, Tstyledef& sd, plat::Canvas& canvas, const plat::Rect& box, bool withborder,
                 bool enabled)
        : sm_(sm), sd_(sd), canvas_(canvas), box_(box), t_(box), withborder_(withborder), enabled_(enabled) {}

    void draw() {
        step = "a";
        const bool compound = sd_.obType == 53;
        // A compound style shares the box: the fill and outline take the left half and the symbol
        // the right. For a box from 0 to 100, t_ ends at 50 and the symbol is centred at 75.
        if (compound) t_.right = (box_.left + box_.right) / 2;
        const TFillData* part = sd_.Fill.get();
        // The fill drawer is needed for partial opacity or for a filltype other than 1. A filltype
        // 1 at opacity 100 is a plain rectangle, at opacity 0 nothing is filled, and a style
        // without a fill part gets the manager's default fill.
        if (part && ((part->opacity > 0 && part->opacity < 100) || part->filltype != 1))
            drawnFill();
        else if (!part || part->opacity > 0)
            plainFill(part ? *part : sm_.defFill());
        // Must follow the fill, because drawnFill decides whether ellipse_ is set and the outline
        // takes its shape from that.
        outline();
        captionSymbol();
        step = "g";
        if (compound) compoundSymbol();
    }

    // Read by Patch after an exception has left draw, so it points only at string literals and the
    // object is declared outside the try block.
    const char* step = "a";

private:
    void drawnFill() {
        step = "b";
        TfillDraw& fill = sm_.fill();
        fill.view = nullptr;
        fill.load(&sd_);
        // The cap and the greying adjust what load has just put into the shared drawer, so they
        // have to come after it. Edges wider than 4 mm are drawn as 4 mm.
        fill.edgewidth = std::min(fill.edgewidth, sm_.PixelWidth(kMaxEdgeMms));
        if (!enabled_) fill.colour = greyRounded(fill.colour);
        canvas_.selectClipRegion(plat::Region(t_), plat::rgnCopy);
        if (withborder_ && !sd_.rectangularPreview) {
            ellipse_ = ellipseOf(box_);
            // Replaces the rectangular clip by the ellipse. When no region comes back the
            // rectangular clip stays, but ellipse_ is still filled, so the outline follows the
            // ellipse all the same.
            if (const plat::Region* r = ellipseRegion()) canvas_.selectClipRegion(*r, plat::rgnCopy);
        }
        step = "b1";
        const Tpoints ring = ringOf(t_);
        const TiList rings{int(ring.size())};
        // The drawer gets the outline only for an edge of at least one pixel that runs inside the
        // shape. It receives pointers to the locals ring and rings, here one ring of 5 points.
        if (fill.edgewidth >= 1 && !fill.edgeOut) {
            fill.pa = &ring;
            fill.pp = &rings;
        }
        step = "b2";
        try {
            fill.Draw(canvas_, t_);
        } catch (...) {
            // The drawer outlives this call and the rings do not, so the pointers are reset on the
            // failure path too before the exception goes on to Patch.
            fill.pa = nullptr, fill.pp = nullptr;
            throw;
        }
        fill.pa = nullptr, fill.pp = nullptr;
        step = "b3";
        if (withborder_ && fill.edgeOut && fill.edgewidth > 0) {
            // The clip still equals the sample area here; subtracting that area from it would
            // leave nothing to paint on. Dropping it first leaves everything outside the sample
            // for the outer edge.
            canvas_.removeClip();
            canvas_.selectClipRegion(plat::Region(t_), plat::rgnDiff);
            if (!ellipse_.empty()) {
                if (const plat::Region* r = ellipseRegion()) canvas_.selectClipRegion(*r, plat::rgnDiff);
                fill.DrawPerimeter(canvas_, ellipse_, box_);
            } else {
                fill.DrawPerimeter(canvas_, t_);
            }
        }
        canvas_.removeClip();
    }

    // Can return none, so both callers test the result and otherwise keep the clip they have. The
    // region is not freed here.
    const plat::Region* ellipseRegion() {
        return sm_.rm().PolyRgn(box_.left, box_.top, box_.right, box_.bottom, ellipse_, {int(ellipse_.size())});
    }

    // Covers the whole of t_ and leaves ellipse_ empty, so a plainly filled sample gets a
    // rectangular outline even when it has a border.
    void plainFill(const TFillData& part) {
        step = "c";
        canvas_.setPen(plat::clearPen());
        canvas_.setBrushStyle(plat::BrushStyle::Solid);
        canvas_.setBrushColour(enabled_ ? part.colour : greyRounded(part.colour));
        canvas_.fillRect(t_);
    }

    void outline() {
        step = "d";
        // The rectangle's right and bottom are reduced by 1 so that the line falls on the last
        // pixels inside: a t_ from 0 to 50 is outlined from 0 to 49.
        const Tpoints path = !ellipse_.empty() ? ellipse_
                                               : ringOf({t_.left, t_.top, t_.right - 1, t_.bottom - 1});
        step = "e";
        if (withborder_) {
            TlineDraw& line = sm_.line();
            line.load(&sd_);
            if (!enabled_) line.base.colour = greyRounded(line.base.colour);
            line.Draw(canvas_, path, true);
        } else if (sm_.fillOnly) {
            // Without a border, a dotted outline marks the sample's extent, but only while the
            // manager is in fillOnly mode; otherwise there is no outline.
            canvas_.setPen(Tos::dottedpen(0));
            canvas_.polyline(platPoints(path));
        }
    }

    void captionSymbol() {
        step = "f";
        // The key may be present while the resolved style has no caption part; both are needed to
        // draw.
        if (!hasCaptionSymbol(sd_, true) || !sd_.cap) return;
        step = "fa";
        TcaptionDraw& caption = sm_.caption();
        caption.setcaption("just_symbol");
        step = "fa1";
        caption.load(sd_.cap.get());
        // Limits the symbol to the pixels of 8 mm; smaller symbols keep their own size.
        caption.symbol().size = std::min(caption.symbol().size, sm_.PixelWidthD(kMaxCaptionSymbolMms));
        step = "fa2";
        TsymbolDraw& symbol = caption.symbol();
        if (symbol.symbolType.empty() || symbol.symbolType == "none") return;
        step = "fb";
        // The symbol is centred in t_ and cut off at its edges, so in a compound patch it cannot
        // run into the right half.
        canvas_.selectClipRegion(plat::Region(t_), plat::rgnCopy);
        symbol.Draw(canvas_, (t_.left + t_.right) / 2, (t_.top + t_.bottom) / 2);
        canvas_.removeClip();
    }

    void compoundSymbol() {
        step = "h";
        TsymbolDraw& symbol = sm_.symbol();
        symbol.load(sd_.Symbol.get());
        // The style's own symbol size is replaced by the full height of the box, whatever
        // actualSizePointsInPatch says.
        symbol.size = box_.bottom - box_.top;
        symbol.Draw(canvas_, (t_.right + box_.right) / 2, (box_.top + box_.bottom) / 2);
    }

    TstyleMan& sm_;
    Tstyledef& sd_;
    plat::Canvas& canvas_;
    const plat::Rect box_;
    // The part of the box that takes fill, outline and caption symbol; equal to box_ except for
    // compound styles.
    plat::Rect t_;
    const bool withborder_, enabled_;
    Tpoints ellipse_;  // the inscribed ellipse, when the fill is clipped by it
};

}  // namespace

// Fills sd with the named style, or with "default" for an empty name, and returns false when the
// set cannot supply it. The range type decides obType, whatever the style was made for. Size and
// colour are applied to point bands only, where 0 and -1 mean that the style keeps its own.
bool bandStyle(Tstylesetrec& ssr, const std::string& stylename, const std::string& rangeType, double size,
               TColor colour, Tstyledef& sd) {
    if (!ssr.getStyleDef(sd, ssr.list.indexOf(stylename.empty() ? "default" : stylename))) return false;
    sd.obType = rangeType == "fill" ? 6 : rangeType == "line" ? 2 : 1;
    if (sd.obType == 1) {
        if (size != 0) sd.setProperty("symbol.size", Tos::DoubleToStrUK(size, 6));
        if (colour != -1) sd.setProperty("symbol.colour", std::to_string(colour));
    }
    return true;
}

// A point band needs two samples as soon as size, colour or intensity differs between its ends;
// line and fill bands always get one.
bool splitPointBand(const std::string& rangeType, const Tbandrec& band) {
    return rangeType == "point" && (band.minsize != band.maxsize || band.minColour != band.maxColour ||
                                    band.minIntensity != band.maxIntensity);
}

// Points to the right: with x = 50 and half = 4 the base stands at 46 and the tip at 54.
void patchArrow(plat::Canvas& canvas, int x, int y, int half) {
    canvas.setPen(plat::solidPen(0));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(0);
    canvas.polygon({{x - half, y - half}, {x + half, y}, {x - half, y + half}});
}

// Draws the current style according to its obType. False means that there is no current style,
// that the type has no patch, or that a polygon patch failed. viewBox and ppmm stay set on the
// manager afterwards, so a caller that needs the old ppmm must save it, as RangePatch does.
bool TstyleMan::Patch(plat::Canvas& canvas, const plat::Rect& box, double ppmmValue, bool withborder,
                      bool enabled) {
    if (!fstyleDef) return false;
    Tstyledef& sd = *fstyleDef;
    viewBox = box;
    ppmm = ppmmValue;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    bool result = true;
    switch (sd.obType) {
        case 1: {
            TsymbolDraw& drawer = symbol();
            drawer.load(sd.Symbol.get());
            // Symbols are scaled to 80 percent of the box height, 16 pixels in a box of 20, unless
            // the caller wants true sizes, as RangePatch does to make the sizes of bands
            // comparable.
            if (!actualSizePointsInPatch) drawer.size = double(roundEven(0.8 * (box.bottom - box.top)));
            if (!enabled) drawer.colour = greyRounded(drawer.colour);
            drawer.Draw(canvas, cx, cy);
            break;
        }
        case 2: {
            const Tpoints path = sd.straightPreview ? Tpoints{{box.left, cy}, {box.right, cy}} : sineOf(box);
            TlineDraw& drawer = line();
            drawer.load(&sd);
            if (!enabled) drawer.base.colour = greyRounded(drawer.base.colour);
            drawer.Draw(canvas, path, false);
            if (hasCaptionSymbol(sd, false)) {
                TcaptionDraw& cd = caption();
                cd.setcaption("just_symbol");
                cd.load(sd.cap.get());
                int x = cx, y = cy;
                // 50 percent is the middle of the path, which is the centre of the box for both
                // the straight line and the sine, so only other values need the walk along the
                // path.
                if (cd.lineJustify != 50) sharedToolbox().LinePercentPoint(x, y, path, cd.lineJustify);
                cd.symbol().Draw(canvas, x, y);
            }
            break;
        }
        case 6:
        case 53: {
            PolygonPatch patch(*this, sd, canvas, box, withborder, enabled);
            try {
                patch.draw();
            } catch (const std::exception&) {
                // The failed step may have left its clip on the canvas, which would cut off
                // whatever is drawn next.
                canvas.removeClip();
                reportError(std::string("Patch: ") + patch.step);
                result = false;
            }
            break;
        }
        case 20:
            text().load(sd.Text.get());
            text().Draw(canvas, cx, cy, (box.bottom - box.top) / 2, sd.caption, &box);
            break;
        default:
            result = false;
    }
    DefaultCanvas(canvas);
    return result;
}

namespace {

// The band patches of a range, one band box after the other.
class RangeBands {
public:
    RangeBands(TstyleMan& sm, plat::Canvas& canvas, Tstylesetrec& ssr, const TcolourRange& cr, double ppmm,
               bool enabled)
        : sm_(sm), canvas_(canvas), ssr_(ssr), cr_(cr), ppmm_(ppmm), enabled_(enabled) {}

    void colourBand(int k, const plat::Rect& r) {
        const Tbandrec& band = cr_.getItem(k);
        const TColor from = colour(band.minColour, band.minIntensity);
        if (band.mode == TcolourRange::solid) {
            canvas_.setBrushStyle(plat::BrushStyle::Solid);
            canvas_.setBrushColour(from);
            canvas_.fillRect(r);
            return;
        }
        // The gradient runs to the start of the next band so that the colours meet at the
        // boundary. The last band has no next one and runs to its own maximum instead.
        const bool toNext = band.mode == TcolourRange::useNextMin && k + 1 < cr_.getcount();
        const Tbandrec& next = toNext ? cr_.getItem(k + 1) : band;
        const TColor to =
            toNext ? colour(next.minColour, next.minIntensity) : colour(band.maxColour, band.maxIntensity);
        grad_.gradBoxH(canvas_, r, from, to);
    }

    void styleBand(int k, const plat::Rect& r) {
        const Tbandrec& band = cr_.getItem(k);
        if (!splitPointBand(cr_.fType, band)) {
            drawBandStyle(band, r, band.minsize, TcolourRange::atIntensity(band.minColour, band.minIntensity));
            return;
        }
        const int mid = (r.left + r.right) / 2;
        drawBandStyle(band, {r.left, r.top, mid, r.bottom}, band.minsize,
                      TcolourRange::atIntensity(band.minColour, band.minIntensity));
        drawBandStyle(band, {mid, r.top, r.right, r.bottom}, band.maxsize,
                      TcolourRange::atIntensity(band.maxColour, band.maxIntensity));
        // Drawn after both halves so that it lies over their shared edge; it never gets smaller
        // than 3 pixels to each side.
        patchArrow(canvas_, mid, (r.top + r.bottom) / 2, std::max(3, os->gp(4)));
    }

private:
    TColor colour(int c, int intensity) const {
        const TColor faded = TcolourRange::atIntensity(c, intensity);
        // The intensity is applied before the greying, so bands of different intensity can still
        // be told apart when disabled.
        return enabled_ ? faded : greyTruncated(faded);
    }

    void drawBandStyle(const Tbandrec& band, plat::Rect r, double size, TColor c) {
        Tstyledef& work = working();
        // A band whose style cannot be found is skipped before anything is drawn, which leaves the
        // range's background showing.
        if (!bandStyle(ssr_, band.stylename, cr_.fType, size, c, work)) return;
        canvas_.setPen(plat::solidPen(kSilver));
        canvas_.setBrushStyle(plat::BrushStyle::Solid);
        canvas_.setBrushColour(enabled_ ? kWhite : kSilver);
        canvas_.rectangle(r);
        if (cr_.fType == "fill") {
            const int dx = os->gp(2), dy = os->gp(6);
            r = {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
        }
        canvas_.setPen(plat::solidPen(0));
        // Keeps Patch from clipping a fill to the inscribed ellipse, since the border is switched
        // on below.
        work.rectangularPreview = true;
        const double screen = os->getppmm();
        sm_.ppmm = screen;
        // With a previewscale of 10000 and 4 pixels per mm this gives 2.5. It uses the screen's
        // resolution, while Patch then sets ppmm to the value the caller of RangePatch gave.
        sm_.currentMp = work.previewscale / (screen * 1000);
        // From here the manager points at the working style, which this object owns; RangePatch
        // has to put the old pointer back before the object goes.
        sm_.setStyleDef(&work);
        sm_.Patch(canvas_, r, ppmm_, true, enabled_);
    }

    Tstyledef& working() {
        if (!work_) {
            work_ = std::make_unique<Tstyledef>();
            // The set must be known before any property is written: a symbol part takes keys only
            // while its owner belongs to a style set, and bandStyle writes symbol.size and
            // symbol.colour.
            work_->ssr = &ssr_;
        }
        return *work_;
    }

    TstyleMan& sm_;
    plat::Canvas& canvas_;
    Tstylesetrec& ssr_;
    const TcolourRange& cr_;
    const double ppmm_;
    const bool enabled_;
    Tgradient grad_;
    std::unique_ptr<Tstyledef> work_;
};

}  // namespace

void TstyleMan::RangePatch(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const TcolourRange& cr,
                           double ppmmValue, bool enabled) {
    // The working style dies with the bands: the caller's current style and switches return.
    Tstyledef* const current = fstyleDef;
    const bool actualSize = actualSizePointsInPatch;
    const double oldPpmm = ppmm, oldMp = currentMp;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(enabled ? kWhite : kSilver);
    canvas.rectangle(box);
    const int n = cr.getcount();
    const int width = box.right - box.left;
    const bool colours = cr.fType == "colour";
    if (!colours) actualSizePointsInPatch = true;
    {
        RangeBands bands(*this, canvas, ssr, cr, ppmmValue, enabled);
        for (int k = 0; k < n; ++k) {
            // Each edge is computed from the full width, so rounding does not add up and the last
            // band ends at the box's right. Later bands start one pixel early to share a border
            // line: a width of 100 with 3 bands gives 0 to 33, 32 to 67 and 66 to 100.
            const int left = int(roundEven(double(width) * k / n + box.left)) - (k > 0 ? 1 : 0);
            const int right = int(roundEven(double(width) * (k + 1) / n + box.left));
            const plat::Rect r{left, box.top, right, box.bottom};
            if (colours)
                bands.colourBand(k, r);
            else
                bands.styleBand(k, r);
        }
        // Inside the block on purpose: the pointer is restored before bands and its working style
        // are destroyed.
        fstyleDef = current;
    }
    if (n > 1 && cr.fType != "fill") {
        canvas.setPen(Tos::dottedpen(kMidGrey));
        for (int k = 1; k < n; ++k) {
            // The same boundary as in the band loop without the one-pixel overlap, so 33 and 67 in
            // the example of width 100.
            const int x = int(roundEven(double(width) * k / n + box.left));
            canvas.polyline({{x, box.top}, {x, box.bottom}});
        }
    }
    actualSizePointsInPatch = actualSize;
    ppmm = oldPpmm;
    currentMp = oldMp;
}
