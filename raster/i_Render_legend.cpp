// Legends measured and drawn by the renderer, and the samples of division styles.
#include "raster/i_Render_legend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "controls/i_wordwrap.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "raster/i_Render.h"
#include "style/i_filldraw.h"
#include "style/i_legend.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kColumnLine = 0xDCDCDC, kSilver = 12632256;
constexpr int kPolygon = 6, kLine = 2;
// Beside the patch, a column must leave more than this for descriptions (millimetres).
constexpr double kDescriptionRoom = 20;

TColor tinted(TColor colour, int tint) { return Tos::FadeColour(kWhite, colour, tint); }

// The result has at least one part, and empty parts are kept: "a||b" gives three. Measuring and
// drawing both split through here, so part k of a caption is the same text in both.
std::vector<std::string> captionParts(const std::string& caption) {
    std::vector<std::string> parts(1);
    for (char c : caption) {
        if (c == '|') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Accepts a height of either sign and stores it negative, so callers can pass a measured font
// height as it is.
plat::Font fontOf(const std::string& name, int height, bool bold, bool italic) {
    plat::Font font;
    font.name = fontman->getFontName(name);
    font.height = -std::abs(height);
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    return font;
}

// Resets the alignment with every font, because text positions in this class are top left corners
// except for a centred title.
void setFont(plat::Canvas& canvas, const plat::Font& font) {
    canvas.setFont(font);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
}

}  // namespace

// Keeps references to the canvas, legend and style set, which must outlive this object. gap_ is
// half the font size in millimetres: 2 for a size of 4.
TlegendLayout::TlegendLayout(plat::Canvas& canvas, Tlegend& legend, Tstylesetrec& ssr, double ppmm, double mp)
    : canvas_(canvas), legend_(legend), ssr_(ssr), ppmm_(ppmm), mp_(mp), gap_(legend.fontsize / 2) {}

TlegendLayout::~TlegendLayout() = default;

// Lays the legend out and, if asked, draws it from the same numbers. step_ names the stage
// reached, so that the message for a caught exception tells where it arose; the caller then gets
// false instead of the exception.
bool TlegendLayout::run(bool draw, int leftx, int topy) {
    if (!(ppmm_ > 0)) return false;
    try {
        // Only a drawing pass looks wrapped texts up again by item, so a measuring pass does not
        // list them.
        keepWraps_ = draw;
        layout();
        step_ = "e";
        log(std::string("dolegend e ") + (draw ? "yes" : "no"));
        if (draw) {
            step_ = "f";
            this->draw(leftx, topy);
        }
        step_ = "g";
        log("dolegend g");
        return true;
    } catch (const std::exception&) {
        log("ERROR " + step_);
        reportError("ERROR " + step_);
        return false;
    }
}

// The order matters: font heights feed the item heights, these and the number of breaks decide the
// columns, and the title is added to the finished column height. width, height and entryHeights
// are in millimetres, while fh, patchHeight and textHeights_ are pixels.
void TlegendLayout::layout() {
    step_ = "a";
    sd_ = std::make_unique<Tstyledef>();
    sd_->ssr = &ssr_;
    // layoutOf_ points into layouts_, so the two are emptied together.
    layouts_.clear();
    layoutOf_.clear();
    // Written back to the caller's legend, not just used here.
    if (legend_.columns < 1) legend_.columns = 1;
    width = legend_.columns * legend_.columnWidth + 2 * legend_.marginWidth;

    step_ = "b";
    fh = std::abs(fontman->fontHeight(canvas_, legend_.fontname, ppmm_, legend_.fontsize));
    patchHeight = roundEven(fh * 2.5);
    entryFont_ = fontOf(legend_.fontname, fh, legend_.bold, legend_.italic);
    descriptionFont_ = fontOf(legend_.fontname, roundEven(fh * 0.75), false, legend_.italic);
    log("doLegend b " + std::to_string(legend_.getcount()) + " " + std::to_string(legend_.columns) + " " +
        st(legend_.fontsize));
    measureItems();

    step_ = "c " + std::to_string(breaks_);
    log("doLegend c " + std::to_string(breaks_));
    // Column breaks take precedence over the number of columns set in the legend.
    if (breaks_ > 0) {
        splitAtBreaks();
    } else if (legend_.columns == 1) {
        step_ = "c1";
        columns.assign(1, {});
        for (int i = 0; i < legend_.getcount(); ++i) columns[0].push_back(i);
        height = columnHeight(columns[0]);
    } else {
        step_ = "c2";
        balance();
    }
    step_ = "d";
    addTitle();
    // Every entry brings a gap after it, and the last one is taken off here. Two entries of 10
    // with a gap of 2 make 24; margins of 5 then give 10 + 24 - 2 = 32.
    height = 2 * legend_.marginWidth + height - gap_;
}

// An item that is hidden, is a break or has no style keeps height 0, and columnHeight, balance and
// draw all pass over entries by that 0. Hiding is written to the legend's own items and so lasts
// after the pass.
void TlegendLayout::measureItems() {
    const int n = legend_.getcount();
    entryHeights.assign(std::size_t(n), 0);
    textHeights_.assign(std::size_t(n), 0);
    isBreak_.assign(std::size_t(n), false);
    wraps_.assign(keepWraps_ ? std::size_t(n) : 0, {});
    for (int i = 0; i < n; ++i) {
        log("dolegend " + std::to_string(i));
        TlegendItem& item = legend_.getItem(i);
        // A break as the last item would open an empty column, so it does not count. isBreak_
        // records the others apart from hidden, which ordinary items can have too.
        if (item.obtype == TlegendItem::columnBreak && i < n - 1) {
            item.hidden = true;
            isBreak_[std::size_t(i)] = true;
            // layout() does not reset this count; MeasureLegend and DrawLegend make a new object
            // for each pass.
            ++breaks_;
        }
        if (item.hidden || !resolve(item)) continue;
        if (!sd_->showInLegend) {
            item.hidden = true;
            continue;
        }
        log("drawitemheight " + std::to_string(i));
        // Relies on resolve having just loaded this item's style into sd_.
        const double h = entryHeight(i, textHeights_[std::size_t(i)]);
        entryHeights[std::size_t(i)] = h;
        log(std::to_string(i) + " " + Tos::DoubleToStrUK(h, 2));
    }
}

// Loads the item's style into sd_, which the whole class shares: textsOf, entryHeight and the
// patch use whichever style was loaded last. Numbers outside the int range are refused before the
// cast could change them into another style's number.
bool TlegendLayout::resolve(const TlegendItem& item) {
    if (!isStyleNumber(item.uid)) return false;
    const std::int64_t uid = styleNumberOf(item.uid);
    if (uid < INT32_MIN || uid > INT32_MAX) return false;
    return styleman->getStyle(ssr_, int(uid), *sd_);
}

// The item's own texts win and the loaded style fills in for empty ones, so resolve must have run
// for this item.
TlegendLayout::Ttexts TlegendLayout::textsOf(const TlegendItem& item) const {
    return {item.caption.empty() ? sd_->name : item.caption,
            item.subCaption.empty() ? sd_->description : item.subCaption};
}

// Asked by both measuring and drawing, so that they agree. With a patch of 30 and a gap of 2, a
// column of 60 leaves 28 mm and shows the description, while one of 50 leaves 18 and drops it.
bool TlegendLayout::withDescription(const std::string& description) const {
    return !description.empty() && legend_.columnWidth - legend_.patchwidth - gap_ > kDescriptionRoom;
}

void TlegendLayout::entryFont(bool description) const {
    setFont(canvas_, description ? descriptionFont_ : entryFont_);
}

// Equal texts in the same font share one layout, keyed by text and kind, so repeated captions are
// wrapped once. layoutOf_ and wraps_ hold pointers to the elements of layouts_, which therefore
// must not move when another is added.
const TwordWrapLite& TlegendLayout::wrapped(int item, const std::string& text, bool description) {
    entryFont(description);
    auto [at, added] = layoutOf_.try_emplace({description, text}, nullptr);
    if (added) {
        TwordWrapLite& ww = layouts_.emplace_back();
        ww.canvas = &canvas_;
        const int room = roundEven(legend_.columnWidth * ppmm_) - roundEven(legend_.patchwidth * ppmm_) -
                         roundEven(gap_ * ppmm_);
        // The indents of the text in drawEntry are taken off here: fh for captions, twice that for
        // descriptions. A room of 152 pixels with fh 16 leaves 136 and 120.
        ww.width = room - (description ? 2 * fh : fh);
        ww.linespacing = description ? 0.9 : 1.0;
        ww.setvalue(text);
        at->second = &ww;
    }
    // The calls come in the order caption parts, then description; laidOut finds the layouts again
    // by that position.
    if (keepWraps_) wraps_[std::size_t(item)].push_back(at->second);
    return *at->second;
}

// Returns millimetres but sets textHeight in pixels, which drawEntry needs for centring. The least
// height is 2.5 times fh, or 3.25 times for polygons: with fh 12 that is 30 or 39 pixels, and a
// text of 45 pixels at 3 a millimetre gives 15 mm.
double TlegendLayout::entryHeight(int i, int& textHeight) {
    const Ttexts texts = textsOf(legend_.getItem(i));
    double least = fh * 2.5;
    if (sd_->obType == kPolygon) least *= 1.3;
    const std::vector<std::string> parts = captionParts(texts.caption);
    textHeight = 0;
    for (std::size_t k = 0; k < parts.size(); ++k)
        textHeight += wrapped(i, parts[k], false).height() + (k > 0 ? roundEven(fh / 4.0) : 0);
    if (withDescription(texts.description)) textHeight += wrapped(i, texts.description, true).height();
    return std::max(least, double(textHeight)) / ppmm_;
}

// Uses the layout kept while measuring and sets the font that wrapped would have set. Without a
// kept one it falls back to wrapping, which gives the same result.
const TwordWrapLite& TlegendLayout::laidOut(int item, std::size_t index, const std::string& text, bool description) {
    if (std::size_t(item) < wraps_.size() && index < wraps_[std::size_t(item)].size()) {
        entryFont(description);
        return *wraps_[std::size_t(item)][index];
    }
    return wrapped(item, text, description);
}

// Includes the gap after the last entry, which layout() takes off once at the end.
double TlegendLayout::columnHeight(const std::vector<int>& column) const {
    double sum = 0;
    for (int i : column)
        if (entryHeights[std::size_t(i)] > 0) sum += entryHeights[std::size_t(i)] + gap_;
    return sum;
}

// Each column holds a run of entries in item order: counts[c] entries from the end of the
// previous column. The tallest column hands its last entry on to the next until the tallest
// is the last or empty; the layout with the lowest tallest column is kept. Heights are
// compared in micrometres through sums from the start, so that a step costs one pass over
// the columns. The legend's width keeps every column asked for.
void TlegendLayout::balance() {
    // Columns beyond the entries stay empty in every layout: they are not walked.
    const int n = legend_.getcount(), cols = std::max(1, std::min(legend_.columns, n));
    // upTo[i] is the height of the first i entries, so any run of them costs one subtraction. An
    // entry of 10 mm with a gap of 2 adds 12000, and one of height 0 adds nothing, not even a gap.
    std::vector<std::int64_t> upTo(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const double h = entryHeights[std::size_t(i)];
        upTo[std::size_t(i) + 1] = upTo[std::size_t(i)] + (h > 0 ? std::llround((h + gap_) * 1000) : 0);
    }
    // Three entries of equal height in two columns go from 3 and 0 to 2 and 1, then to 1 and 2,
    // where the last column is tallest and the loop stops. The second layout is kept, as the third
    // is no lower.
    std::vector<int> counts(std::size_t(cols), 0), best;
    counts[0] = n;
    std::int64_t bestHeight = 2147483647LL * 1000;
    for (;;) {
        int tallest = 0, start = 0;
        std::int64_t tallestHeight = -1;
        for (int c = 0; c < cols; ++c) {
            const std::int64_t h = upTo[std::size_t(start + counts[std::size_t(c)])] - upTo[std::size_t(start)];
            // On a tie the leftmost column counts as tallest and so hands on the entry.
            if (h > tallestHeight) tallest = c, tallestHeight = h;
            start += counts[std::size_t(c)];
        }
        if (tallestHeight < bestHeight) bestHeight = tallestHeight, best = counts;
        // Every step moves one entry to the right and none ever comes back, so the loop ends. The
        // test for an empty column also covers a legend without entries.
        if (tallest == cols - 1 || counts[std::size_t(tallest)] == 0) break;
        --counts[std::size_t(tallest)];
        ++counts[std::size_t(tallest) + 1];
    }
    columns.assign(std::size_t(cols), {});
    double tallestHeight = 0;
    for (int c = 0, i = 0; c < cols; ++c) {
        for (int k = 0; k < best[std::size_t(c)]; ++k) columns[std::size_t(c)].push_back(i++);
        tallestHeight = std::max(tallestHeight, columnHeight(columns[std::size_t(c)]));
    }
    height = gap_ + tallestHeight;
}

// Replaces the legend's own number of columns, so the width worked out from the old number has to
// be computed again. Two breaks make three columns.
void TlegendLayout::splitAtBreaks() {
    step_ = "x1";
    legend_.columns = breaks_ + 1;
    width = legend_.columns * legend_.columnWidth + 2 * legend_.marginWidth;
    step_ = "x2";
    columns.assign(std::size_t(legend_.columns), {});
    std::size_t c = 0;
    height = 0;
    for (int i = 0; i < legend_.getcount(); ++i) {
        // The break itself becomes the first entry of the new column, where its height of 0 keeps
        // it from being drawn. isBreak_ is set once for each count in breaks_, so c stays within
        // columns.
        if (isBreak_[std::size_t(i)]) ++c;
        columns[c].push_back(i);
    }
    for (const auto& column : columns) height = std::max(height, columnHeight(column));
}

void TlegendLayout::titleFont() const {
    setFont(canvas_, fontOf(legend_.titlefontname,
                            fontman->fontHeight(canvas_, legend_.titlefontname, ppmm_, legend_.titlefontsize),
                            legend_.titlebold, legend_.titleitalic));
}

// Adds the same title size and two gaps that drawTitle moves the columns down by; the two must
// change together. The title's font has to be set before its width is taken: 300 pixels at 3 a
// millimetre with a gap of 2 need 104 mm, which widens a legend of 90.
void TlegendLayout::addTitle() {
    if (legend_.title.empty()) return;
    height += legend_.titlefontsize + 2 * gap_;
    titleFont();
    width = std::max(width, canvas_.textWidth(legend_.title) / ppmm_ + 2 * gap_);
}

void TlegendLayout::draw(int leftx, int topy) {
    // A negative backcolour leaves the background as it is.
    if (legend_.backcolour >= 0) {
        canvas_.setPen(plat::clearPen());
        canvas_.setBrushStyle(plat::BrushStyle::Solid);
        canvas_.setBrushColour(tinted(legend_.backcolour, legend_.backtint));
        canvas_.fillRect({leftx, topy, leftx + roundEven(width * ppmm_), topy + roundEven(height * ppmm_)});
    }
    // The top of the columns below topy; drawTitle pushes it down when there is a title.
    int y0 = roundEven(legend_.marginWidth * ppmm_);
    drawTitle(leftx, topy, y0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].empty()) continue;
        if (legend_.withColLines && c > 0) drawColumnLine(leftx, topy, int(c), y0);
        const int x = roundEven(legend_.columnWidth * ppmm_ * double(c) + ppmm_ * legend_.marginWidth);
        // Summed in millimetres and rounded only where an entry is placed, so rounding errors do
        // not add up down a column.
        double d = 0;
        for (int i : columns[c]) {
            const double h = entryHeights[std::size_t(i)];
            if (legend_.getItem(i).hidden || h <= 0) continue;
            drawEntry(leftx + x, topy + y0 + roundEven(d * ppmm_), roundEven(h * ppmm_), i);
            d += h + gap_;
        }
    }
}

void TlegendLayout::drawTitle(int ox, int oy, int& y0) {
    if (legend_.title.empty()) return;
    titleFont();
    canvas_.setFontColour(tinted(legend_.titleFontColour, legend_.titlefonttint));
    if (legend_.titleCentre) {
        canvas_.setTextAlign(plat::taCenter | plat::taTop);
        canvas_.textOut(ox + roundEven(width * ppmm_ / 2), oy + y0, legend_.title);
        canvas_.setTextAlign(plat::taLeft | plat::taTop);
    } else {
        canvas_.textOut(ox + roundEven(legend_.marginWidth * ppmm_), oy + y0, legend_.title);
    }
    y0 += roundEven((2 * gap_ + legend_.titlefontsize) * ppmm_);
}

void TlegendLayout::drawColumnLine(int ox, int oy, int c, int y0) {
    // One gap to the left of the column's own left edge.
    const int x = roundEven(ppmm_ * legend_.columnWidth * c + ppmm_ * (legend_.marginWidth - gap_));
    plat::Pen pen = canvas_.pen();
    pen.colour = kColumnLine;
    pen.style = plat::PenStyle::Solid;
    pen.width = std::max(1, roundEven(ppmm_ * 0.1));
    canvas_.setPen(pen);
    canvas_.polyline({{ox + x, oy + y0}, {ox + x, oy + roundEven((height - gap_) * ppmm_)}});
    // Undoes the light line colour on the canvas pen for whatever is drawn next.
    canvas_.setPenColour(0);
}

void TlegendLayout::drawEntry(int x, int y, int h, int item) {
    TlegendItem& li = legend_.getItem(item);
    // sd_ still holds the style loaded last, so this entry's style must be loaded again before its
    // texts and patch are used.
    if (!resolve(li)) return;
    const Ttexts texts = textsOf(li);
    const int patchWidth = roundEven(legend_.patchwidth * ppmm_);
    // The patch is centred in a taller entry: with a height of 39 and a patch of 30 it starts 4
    // pixels down.
    const int top = h >= patchHeight ? y + (h - patchHeight) / 2 : y;
    styleman->ppmm = ppmm_;
    // Without a scale from the caller, the style's preview scale decides: 5000 at 5 pixels a
    // millimetre gives 1.
    styleman->currentMp = mp_ > 0 ? mp_ : sd_->previewscale / (ppmm_ * 1000);
    // Lends the style by plain pointer; this object goes on owning it.
    styleman->setStyleDef(sd_.get());
    {
        TscopedValue<bool> actualSize(styleman->actualSizePointsInPatch, true);
        styleman->Patch(canvas_, {x, top, x + patchWidth, top + patchHeight}, ppmm_);
    }
    const TColor colour = tinted(legend_.fontcolour, legend_.fonttint);
    // Centres the whole text block using the measured height, so the steps below must add up as in
    // entryHeight, including a quarter of fh between parts.
    int ty = y + (h - textHeights_[std::size_t(item)]) / 2;
    const std::vector<std::string> parts = captionParts(texts.caption);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) ty += roundEven(fh / 4.0);
        const TwordWrapLite& ww = laidOut(item, k, parts[k], false);
        canvas_.setFontColour(colour);
        ww.draw(x + patchWidth + fh, ty);
        ty += ww.height();
    }
    if (withDescription(texts.description)) {
        // The description was wrapped after all the caption parts, hence this index.
        const TwordWrapLite& ww = laidOut(item, parts.size(), texts.description, true);
        canvas_.setFontColour(colour);
        ww.draw(x + patchWidth + 2 * fh, ty);
    }
}

// --- the renderer's operations ---

void Trender::MeasureLegend(plat::Canvas& canvas, double& widthmm, double& heightmm, Tlegend& legend,
                            Tstylesetrec& ssR) {
    // An empty legend sets only the height; widthmm keeps the value the caller gave it.
    if (legend.empty()) {
        heightmm = 0;
        return;
    }
    // Measures at a fixed scale and returns millimetres. The scale mp is used only when drawing,
    // so 0 serves here. The pass can still change the legend's columns and hidden items.
    TlegendLayout pass(canvas, legend, ssR, kMeasurePpmm, 0);
    pass.run(false);
    widthmm = pass.width;
    heightmm = pass.height;
}

plat::Rect Trender::DrawLegend(plat::Canvas& canvas, int leftx, int topy, double ppmm, double mp, Tlegend& legend,
                               Tstylesetrec& ssR) {
    if (!(ppmm > 0)) return {};
    TlegendLayout pass(canvas, legend, ssR, ppmm, mp);
    pass.run(true, leftx, topy);
    // Rounded in the same way as the background in draw(), so the rectangle returned is the one
    // painted.
    return {leftx, topy, leftx + roundEven(pass.width * ppmm), topy + roundEven(pass.height * ppmm)};
}

namespace {

// The style the record's value of key names, into sd; false for "none" or a name the set
// does not hold.
bool namedStyle(Tstylesetrec& ssr, const Tstylerec& sr, const std::string& key, int obType, Tstyledef& sd) {
    const std::string name = Tos::ReadS(&sr.a, key, "none");
    return !name.empty() && name != "none" && styleman->getStyle(ssr, name, obType, sd);
}

}  // namespace

void Trender::drawDivisions(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const Tstylerec* sr,
                            bool enabled) {
    // Also needs styleman->ppmm to be above 0 already, as it is not set here.
    if (!sr || box.width() <= 0 || box.height() <= 0 || !(styleman->ppmm > 0)) return;
    // One definition serves all four keys in turn, so each style must be drawn before the next is
    // loaded.
    Tstyledef sd;
    if (namedStyle(ssr, *sr, "polygon", kPolygon, sd)) {
        TfillDraw& fill = styleman->fill();
        fill.view = nullptr;
        fill.load(&sd);
        // Follows load, so that the colour from the style does not replace the grey.
        if (!enabled) fill.colour = kSilver;
        // Keeps the fill inside the box; the clip is removed again before the lines are drawn.
        canvas.selectClipRegion(plat::Region(box), plat::rgnCopy);
        fill.Draw(canvas, box);
        canvas.removeClip();
    }
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const struct {
        const char* key;
        Tpoints points;
        bool closed;
    } lines[] = {
        {"level 1",
         {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1},
          {box.left, box.top}},
         true},
        {"level 2", {{cx, box.top}, {cx, box.bottom - 1}}, false},
        {"level 3", {{cx, cy}, {box.right - 1, cy}}, false},
    };
    for (const auto& line : lines) {
        if (!namedStyle(ssr, *sr, line.key, kLine, sd)) continue;
        // Changed before load here, because the drawer takes its colour from sd.
        if (!enabled) sd.setProperty("line.colour", "mid gray");
        TlineDraw& drawer = styleman->line();
        drawer.load(&sd);
        drawer.Draw(canvas, line.points, line.closed);
    }
}
