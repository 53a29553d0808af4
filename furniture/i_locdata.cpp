/*
 * Draws a small overview map: raster images centred on the main map's footprint, an optional grey
 * or pale tone around it, and its outline on top. Draw reduces the four corners to a centre and
 * two mid-line lengths, derives the metres per pixel, and sets up a view through which both the
 * tiles and the outline are placed, so they line up. rootDir must be set before loading or saving,
 * since image paths are expanded and shortened against it.
 */
#include "furniture/i_locdata.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "furniture/i_furn_keys.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile_lite.h"
#include "style/i_style.h"
#include "style/i_style_rgnmake.h"

namespace {

using namespace furnKeys;

const std::vector<Row<TlocData>>& rows() {
    using L = TlocData;
    static const std::vector<Row<L>> table = [] {
        Row<L> scale = shortRow<L>("scale", &L::scale, when("50000.00"));
        scale.writtenFor = [](const L& l) { return l.scaleStr == "fixed"; };
        return std::vector<Row<L>>{
            scale,
            textRow<L>("scale option", &L::scaleStr, when("fixed")),
            textRow<L>("style", &L::style, when("none")),
            textRow<L>("box colour", &L::colourstr, when("red")),
            twoDecimalRow<L>("line width", &L::linewidth, when("0.40")),
        };
    }();
    return table;
}

struct Footprint {
    double cx = 0, cy = 0;  // the middle of its bounding box
    double a = 0, b = 0;    // its height and width along the mid-lines
};

// The corners run round the outline, so 0-1 and 2-3 are opposite edges, as are 1-2 and 0-3. For a
// view 4000 m wide and 3000 m high, a is 3000 and b 4000. Turning the view leaves both unchanged,
// whereas its bounding box would grow.
Footprint footprintOf(const double (&x)[4], const double (&y)[4]) {
    const auto mid = [&](int i, int j, double& mx, double& my) {
        mx = (x[i] + x[j]) / 2;
        my = (y[i] + y[j]) / 2;
    };
    Footprint f;
    f.cx = (*std::min_element(x, x + 4) + *std::max_element(x, x + 4)) / 2;
    f.cy = (*std::min_element(y, y + 4) + *std::max_element(y, y + 4)) / 2;
    double x12, y12, x34, y34, x23, y23, x14, y14;
    mid(0, 1, x12, y12);
    mid(2, 3, x34, y34);
    mid(1, 2, x23, y23);
    mid(0, 3, x14, y14);
    f.a = std::hypot(x12 - x34, y12 - y34);
    f.b = std::hypot(x23 - x14, y23 - y14);
    return f;
}

// Metres per pixel of the location map; 0 when none can be had.
double metresPerPixel(const TlocData& loc, const Footprint& f, const plat::Rect& box, double ppmm) {
    double divisor = 0;
    if (loc.scaleStr == "double") divisor = 2;
    if (loc.scaleStr == "treble") divisor = 3;
    // A divisor still at 0 means the fixed scale. One millimetre covers scale / 1000 metres, so
    // 50000 at 10 pixels per millimetre gives 5 metres per pixel.
    if (divisor == 0) return ppmm > 0 ? loc.scale / (ppmm * 1000) : 0;
    // With "double" and a 300 by 200 box, m is 100 pixels. Mid-lines of 3000 and 4000 m average
    // 3500 m, which gives 35 metres per pixel.
    const double m = std::min(box.height() / divisor, box.width() / divisor);
    return m > 0 ? (f.a + f.b) / (2 * m) : 0;
}

}  // namespace

TlocData::TlocData() { clearValues(); }

// Defined here and not in the header, where TbitTile is only declared: destroying the unique_ptr
// needs the complete type.
TlocData::~TlocData() = default;

void TlocData::clearFiles() { files.clear(); }

// rootDir is left alone, because loadfromList calls this first and then expands the image paths
// against it.
void TlocData::clearValues() {
    scale = 50000;
    style = "none";
    colourstr = "red";
    scaleStr = "fixed";
    linewidth = 0.4;
    clearFiles();
}

void TlocData::addFile(const std::string& path) { files.push_back({path, std::make_unique<TbitTile>(path)}); }

void TlocData::loadfromList(const TStringList& list) {
    clearValues();
    load(rows(), *this, list, [this](const std::string& key, const std::string& value) {
        // The number in the key is not read. Images keep the order of their lines, and saving
        // numbers them afresh from 1.
        if (key.rfind("file", 0) == 0) addFile(os->detoken(rootDir, value));
    });
}

void TlocData::SaveToList(TStringList& list) const {
    save(rows(), *this, list);
    for (std::size_t i = 0; i < files.size(); ++i)
        list.add("file " + std::to_string(i + 1) + "=" + os->enToken(rootDir, files[i].path));
}

void TlocData::Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double x1, double y1, double x2,
                    double y2, double x3, double y3, double x4, double y4) {
    if (box.width() <= 0 || box.height() <= 0) return;
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    const Footprint f = footprintOf(x, y);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(0xFFFFFF);
    canvas.fillRect(box);
    const double mp = metresPerPixel(*this, f, box, ppmm);
    // The box is already white, so an unusable scale leaves a blank map. The negated comparisons
    // also catch NaN; a footprint shrunk to one point gives 0 under "double" or "treble".
    if (!(mp > 0) || !std::isfinite(mp) || !(ppmm > 0)) return;

    Tview view;
    view.box = box;
    view.canvas = &canvas;
    view.centrex = f.cx;
    view.centrey = f.cy;
    view.setppmm(ppmm);
    view.setmp(mp);
    Txyvalues ring;
    // Index 4 wraps to corner 0, so the ring has five points and the polyline below closes.
    for (int i = 0; i <= 4; ++i) ring.push_back({x[i % 4], y[i % 4]});
    Tpoints points;
    view.screenXY(ring, points);

    // Drawn in list order, so a later image covers an earlier one where they overlap.
    for (Image& image : files) image.tile->draw(view);

    if ((style == "grey" || style == "pale") && points.size() > 3) {
        TrgnMake regions;
        const plat::Region* inside = regions.PolyRgn(box.left, box.top, box.right - 1, box.bottom - 1, points, {});
        const int state = canvas.saveState();
        // Takes the footprint out of the clip, so the toning below reaches only the land around
        // it. Without a region the whole box is toned.
        if (inside) canvas.selectClipRegion(*inside, plat::rgnDiff);
        if (style == "grey") {
            centrebm.setPixelFormat(plat::PixelFormat::pf24bit);
            centrebm.setSize(box.width(), box.height());
            // The whole box is copied and greyed, footprint included; the clip then keeps the copy
            // back from covering the footprint's colours.
            canvas.copyTo(box, centrebm);
            sharedBitman().MakeGray(centrebm, box.width(), box.height());
            canvas.copyRect(box, centrebm, {0, 0, box.width(), box.height()}, plat::Canvas::srcCopy);
        } else {
            Tblend blend;
            blend.Tint(canvas, box, 0xFFFFFF, 50);
        }
        // Restored before the outline is drawn, as the clip would otherwise cut off the inner half
        // of the line.
        canvas.restoreState(state);
    }

    canvas.setPenColour(styleman->colourFromName(colourstr));
    // At 10 pixels per millimetre, 0.4 mm gives 4 pixels. A positive width that rounds to 0 is
    // raised to 1, while a width of 0 or less sets 0.
    canvas.setPenWidth(linewidth > 0 ? std::max(1, roundEven(ppmm * linewidth)) : 0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    std::vector<plat::Point> outline;
    for (const TPoint& p : points) outline.push_back({p.x, p.y});
    canvas.polyline(outline);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}
