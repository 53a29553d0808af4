/*
 * Turns a caption into integer rings by drawing it into a canvas path, then scales them to map
 * units through placeRings. load and stretchText each set the font size first, then rebuild a, b
 * and xyi through makePath. Only load sets w and h, which place reads along with xyi, so place
 * needs a load with no stretchText after it.
 */
#include "topology/i_FontPath.h"

#include <cmath>

#include "foundation/i_Font.h"
#include "foundation/i_base_round.h"
#include "geometry/i_Geom.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr double kLoadCapitalsMm = 100;   // capital height of the font a caption is loaded in
constexpr int kStretchReference = 1000;  // the reference height of a stretched caption

}  // namespace

// The canvas draws on the bitmap, so bm stays declared before cv: made first, destroyed last.
TtextPath::TtextPath() : bm(std::make_unique<plat::Bitmap>(1, 1)), cv(std::make_unique<plat::Canvas>(*bm)) {
    sharedToolbox();
}

TtextPath::~TtextPath() = default;

void TtextPath::makePath(const std::string& caption) {
    cv->beginPath();
    fontman->TopTextOut(*cv, 0, 0, caption);
    cv->endPath();
    const std::vector<std::vector<plat::PointF>> figures = cv->flattenedPath();
    std::size_t count = 0;
    for (const std::vector<plat::PointF>& figure : figures) count += figure.size();
    a.clear();
    b.clear();
    a.reserve(count);
    b.reserve(count);
    for (const std::vector<plat::PointF>& figure : figures) {
        for (std::size_t i = 0; i < figure.size(); ++i) {
            a.push_back({roundEven(figure[i].x), roundEven(figure[i].y)});
            // ringsOfPath starts a new ring at each move-to, so the first point of every figure
            // must carry it.
            b.push_back(i == 0 ? ptMoveTo : ptLineTo);
        }
        b.back() |= ptCloseFigure;  // glyph outlines are closed figures
    }
    // The next path drops this one: nothing need be stroked to discard it.
    xyi = ringsOfPath(a, b);
}

void TtextPath::load(const std::string& caption) {
    xyi.clear();
    const int size = fontman->fontsizePx(cv->fontName(), kLoadCapitalsMm);
    cv->setFontSize(size);
    h = roundEven(size / 1.05);
    makePath(caption);
    w = cv->textWidth(caption);
}

void TtextPath::place(TpolyXyValues& xy, double x, double y, double rotation, double height, int hjustify,
                      int vjustify) const {
    placeRings(xyi, w, h, {x, y, rotation, height, hjustify, vjustify}, xy);
}

void TtextPath::stretchText(TpolyXyValues& xy, double x1, double y1, double x2, double y2, double height,
                            int vjustify, const std::string& caption) {
    const std::string name = cv->fontName();
    const double c = fontman->fontsize(name, 10);
    cv->setFontSize(c > 0 ? fontman->fontsizePx(name, 1000 / c * 10) : 0);
    const double f = height / kStretchReference;
    // The wanted length in path pixels: 20 map units at height 5 give f = 0.005 and a target of
    // 4000.
    const double target = std::hypot(x2 - x1, y2 - y1) / f;
    // The width is taken before the new spacing is set, and the spacing must be set before
    // makePath draws.
    cv->setCharacterExtra(stretchSpacing(target, cv->textWidth(caption), captionCharacters(caption)));
    makePath(caption);
    // The canvas is kept between calls, so spacing left on it would carry into the next caption.
    cv->setCharacterExtra(0);
    placeRings(xyi, 0, kStretchReference, {x1, y1, stretchRotation(x1, y1, x2, y2), height, 0, vjustify}, xy);
}
