// Draw contexts: two layers drawn at once on two threads, each through its own context and
// drawers made from it on its thread, come out as each drawn alone (fills, lines, captions and
// text objects) while the style manager's scale changes; drawers made from a context
// start from its scale and defaults, as those made without one start from the manager's.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_draw_context.h"
#include "style/i_draw_failures.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_captions.h"
#include "style/i_style_keywords.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_objects.h"
#include "style/i_styledef.h"
#include "style/tests/style_fixture.h"

namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

constexpr int kWidth = 160, kHeight = 120;

// A layer: polygons of one style, outlined by its line, open lines with their ends, and
// captions and text objects in its caption and text parts.
struct Layer {
    Tstyledef style;
    double ppmm;
    bool ghost;

    Layer(const Properties& properties, double pixelsPerMm, bool greyed) : ppmm(pixelsPerMm), ghost(greyed) {
        for (const auto& [key, value] : properties) style.setProperty(key, value);
    }
};

// A closed ring: the first point is repeated as the last.
Tpoints square(int x, int y, int size) { return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}}; }

// The layer's context, made from the style manager's on the calling thread.
TdrawContext layerContext(const Layer& layer, Tview& view) {
    // Apart from the fields set below, the context keeps what the manager held at this call. The
    // contexts therefore have to be made before the test starts to change the manager.
    TdrawContext dc = styleman->drawContext(&view);
    dc.scale.ppmm = layer.ppmm;
    dc.viewBox = {0, 0, kWidth, kHeight};
    dc.ghost = layer.ghost;
    return dc;
}

// The layer drawn in its context into a bitmap of its own with drawers (made from the
// context), compositor and failure sink of its own: nothing of this draw is shared with
// another but the style manager's defaults (and the font manager's measures of the faces,
// which the first draw of a face keeps).
plat::Bitmap drawLayer(const Layer& layer, TdrawContext dc, Tview& view, bool labelled = true) {
    Tblend blend;
    TdrawFailures failures;
    // dc is a copy, so these pointers to locals do not reach the caller's context. They are set
    // before the drawers are made from it.
    dc.blend = &blend;
    dc.failures = &failures;
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    plat::Canvas canvas(bm);
    // The view points to a local canvas for the length of this call and is cleared before the
    // return. Two draws at once therefore need a view each.
    view.canvas = &canvas;
    TfillDraw fill(dc);
    TlineDraw line(dc);
    TobjectDrawers objects(dc);
    // The drawers take a style that is not const, while the layers of the test are const objects.
    // The cast holds only as long as drawing does not write to the style.
    Tstyledef& style = const_cast<Tstyledef&>(layer.style);
    for (int k = 0; k < 6; ++k) {
        // Six squares of 40 in two rows of three. The last begins at 108, 63 and ends at 148, 103,
        // inside the bitmap of 160 by 120 with some room for edges and line ends.
        const int x = 8 + (k % 3) * 50, y = 8 + (k / 3) * 55;
        const Tpoints ring = square(x, y, 40);
        fill.load(dc, &style);
        // The clip keeps hatches and symbols of the fill within the square. It is taken off again
        // before the line is drawn, which would otherwise lose the part of its width outside the
        // ring.
        canvas.selectClipRegion(plat::Region(plat::Rect{x, y, x + 40, y + 40}), plat::rgnCopy);
        fill.Draw(dc, canvas, {x, y, x + 40, y + 40}, &ring, nullptr);
        canvas.removeClip();
        line.load(dc, &style);
        line.Draw(dc, canvas, ring, true);
        line.Draw(dc, canvas, {{x + 4, y + 30}, {x + 20, y + 10}, {x + 36, y + 30}}, false);
        // Without labels the picture holds fills and lines only; the test compares it with the
        // full one to prove that the texts leave marks.
        if (!labelled) continue;
        styledCaptions::draw(dc, objects.caption, style, view, x + 20, y + 20, x, y, k * 0.3, "Mill\nRoad");
        styledCaptions::drawOnLine(dc, objects.caption, style, view, x + 20, y + 36, 3, 1, "Lane");
        styledObjects::textObject(dc, objects, style, view, {{x + 2, y + 12}, {x + 38, y + 4}}, 9, TtextDraw::kLeft,
                                  100, 0, "Ford", 0, {});
    }
    view.canvas = nullptr;
    return bm;
}

// Both bitmaps must be kWidth by kHeight, the size that drawLayer makes.
bool samePixels(const plat::Bitmap& a, const plat::Bitmap& b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Starting values of the drawers of one thread that follow the draw's scale.
struct ScaledStart {
    const char* what;
    std::function<double(TobjectDrawers&)> read;
};

// An entry belongs here only if its starting value changes with the scale: the test that walks the
// table also expects each one to differ from the value at another scale. Whole widths and
// fractional sizes are both read as double so that one table holds them.
const ScaledStart kScaledStarts[] = {
    {"fill hatch width", [](TobjectDrawers& d) { return double(d.fill.hatch1.width); }},
    {"fill second hatch width", [](TobjectDrawers& d) { return double(d.fill.hatch2.width); }},
    {"fill symbol size", [](TobjectDrawers& d) { return d.fill.symbol1.size; }},
    {"fill second symbol size", [](TobjectDrawers& d) { return d.fill.symbol2.size; }},
    {"line base width", [](TobjectDrawers& d) { return double(d.line.base.width); }},
    {"line left width", [](TobjectDrawers& d) { return double(d.line.left.width); }},
    {"line right width", [](TobjectDrawers& d) { return double(d.line.right.width); }},
    {"line centre width", [](TobjectDrawers& d) { return double(d.line.centre.width); }},
    {"line symbol size", [](TobjectDrawers& d) { return d.line.symbol1.size; }},
    {"line second symbol size", [](TobjectDrawers& d) { return d.line.symbol2.size; }},
    {"symbol size", [](TobjectDrawers& d) { return d.symbol.size; }},
    {"caption panel margin", [](TobjectDrawers& d) { return double(d.caption.panel().hmargin); }},
    {"caption panel height margin", [](TobjectDrawers& d) { return double(d.caption.panel().vmargin); }},
    {"caption panel tip", [](TobjectDrawers& d) { return double(d.caption.panel().tipsize); }},
    {"caption symbol size", [](TobjectDrawers& d) { return d.caption.symbol().size; }},
};

class DrawContextTest : public StyleTest {};

}  // namespace

TEST_F(DrawContextTest, TwoLayersDrawnAtOnceOnTwoThreadsEqualEachDrawnAlone) {
    // The two layers use different fills, line types, line ends, fonts, text effects, scales and
    // ghosting, so that anything one thread took over from the other would change its picture.
    const Layer hatched({{"fill.type", styleKeywords::FillName(4)},
                         {"fill.colour", "255:40"},
                         {"fill.opacity", "70"},
                         {"fill.edge width", "1.5"},
                         {"fill.edge colour", "16711680"},
                         {"fill.hatch.colour", "0"},
                         {"fill.hatch.spacing", "1.5"},
                         {"line.type", styleKeywords::lineName(21)},
                         {"line.width", "0.5"},
                         {"line.back line", "yes"},
                         {"line.back colour", "65280"},
                         {"line.back extra width", "1"},
                         {"line.back opacity", "40"},
                         {"line.finish.type", styleKeywords::endtypeName(3)},
                         {"line.finish.size", "3"},
                         {"caption.font", "DejaVu Sans"},
                         {"caption.height", "2.5"},
                         {"caption.colour", "255"},
                         {"caption.effect", styleKeywords::TextEffectFromCode(1)},
                         {"caption.panel.type", styleKeywords::captionbackName(2)},
                         {"caption.panel.opacity", "50"},
                         {"caption.panel.shadow", "0.5"},
                         {"caption.location", styleKeywords::lineJustifyName(3)},
                         {"text.font", "DejaVu Sans"},
                         {"text.opacity", "60"},
                         {"text.effect", styleKeywords::TextEffectFromCode(5)}},
                        4, false);
    const Layer dotted({{"fill.type", styleKeywords::FillName(10)},
                        {"fill.colour", "65535"},
                        {"fill.opacity", "100"},
                        {"fill.dot size", "0.6"},
                        {"fill.dot spacing", "1.2"},
                        {"fill.dot space randomness", "30"},
                        {"fill.symbol.size", "2"},
                        {"line.type", styleKeywords::lineName(22)},
                        {"line.width", "0.4"},
                        {"line.colour", "255"},
                        {"line.start.type", styleKeywords::endtypeName(1)},
                        {"line.start.size", "2.5"},
                        {"caption.font", "Liberation Sans"},
                        {"caption.height", "3"},
                        {"caption.effect", styleKeywords::TextEffectFromCode(2)},
                        {"caption.symbol.type", styleKeywords::SymbolName(1)},
                        {"caption.symbol.size", "2"},
                        {"caption.location", styleKeywords::lineJustifyName(6)},
                        {"text.font", "Liberation Sans"},
                        {"text.colour", "16711680"},
                        {"text.outline", "yes"}},
                       3, true);
    Tview viewA, viewB;
    for (Tview* view : {&viewA, &viewB}) {
        view->box = {0, 0, kWidth, kHeight};
        view->setmp(1);
    }
    // The views differ too, so one used in place of the other is not simply the same view.
    viewB.centrex = 700;
    const TdrawContext contextA = layerContext(hatched, viewA), contextB = layerContext(dotted, viewB);
    // The draws made alone come first. They give the pictures to compare with, and they also let
    // the font manager measure both faces before two threads ask for them at once.
    const plat::Bitmap aloneA = drawLayer(hatched, contextA, viewA);
    const plat::Bitmap aloneB = drawLayer(dotted, contextB, viewB);
    // These checks keep the test from passing on nothing: the layers must differ from each other,
    // and each must differ from itself without its captions and text objects.
    ASSERT_FALSE(samePixels(aloneA, aloneB));
    ASSERT_FALSE(samePixels(aloneA, drawLayer(hatched, contextA, viewA, false)));
    ASSERT_FALSE(samePixels(aloneB, drawLayer(dotted, contextB, viewB, false)));

    // While the threads make their drawers and draw, the manager's scale and size rule change
    // as the interface thread's draws of other views change them.
    const double ppmm = styleman->ppmm, mp = styleman->currentMp;
    Tstyledef onGround;
    onGround.sizeOnTheGround = true;
    // The manager now holds a pointer to a local style. It is set back to nullptr after the joins,
    // before the style goes out of scope.
    styleman->setStyleDef(&onGround);
    // Each thread counts itself out once its bitmap is stored, and the loop below goes on changing
    // the manager until both have done so.
    std::atomic<int> drawing = 2;
    plat::Bitmap atOnceA, atOnceB;
    std::thread first([&] {
        atOnceA = drawLayer(hatched, contextA, viewA);
        --drawing;
    });
    std::thread second([&] {
        atOnceB = drawLayer(dotted, contextB, viewB);
        --drawing;
    });
    // The scale jumps between 9 and 2.5 pixels a millimetre, neither of them the 4 or 3 of the
    // layers, so a draw that read it from the manager would come out at another size. These are
    // plain writes without a lock: the draws must take their scale from the context alone.
    for (int k = 0; drawing > 0; ++k) {
        styleman->ppmm = k % 2 ? 9.0 : 2.5;
        styleman->currentMp = k % 2 ? 0.2 : 5.0;
        std::this_thread::yield();
    }
    // Both threads are joined before the manager is restored and the bitmaps are read.
    first.join();
    second.join();
    styleman->setStyleDef(nullptr);
    styleman->ppmm = ppmm;
    styleman->currentMp = mp;
    EXPECT_TRUE(samePixels(atOnceA, aloneA));
    EXPECT_TRUE(samePixels(atOnceB, aloneB));
}

TEST_F(DrawContextTest, DrawersMadeFromAContextStartAtItsScaleAsThoseMadeWithoutOneAtTheManagers) {
    Tstyledef onGround;
    onGround.sizeOnTheGround = true;
    struct Scale {
        double ppmm, mp;
        Tstyledef* current;
    };
    // The first case has a plain scale and no current style; the second has a style sized on the
    // ground, so that the size rule and currentMp are covered as well as ppmm.
    for (const auto& [ppmm, mp, current] : {Scale{10, 1, nullptr}, Scale{4, 0.05, &onGround}}) {
        SCOPED_TRACE(ppmm);
        styleman->ppmm = ppmm;
        styleman->currentMp = mp;
        styleman->setStyleDef(current);
        // The order matters here: these drawers and the context are both made while the manager
        // holds the scale under test, and only then is it moved to another.
        TobjectDrawers fromManager;
        const TdrawContext dc = styleman->drawContext();
        styleman->ppmm = 3;
        styleman->currentMp = 1;
        styleman->setStyleDef(nullptr);
        // Both are made after the change. If the drawers of the context looked at the manager,
        // they would equal the second set and fail both comparisons below.
        TobjectDrawers fromContext(dc), atTheManagersNow;
        for (const ScaledStart& start : kScaledStarts) {
            SCOPED_TRACE(start.what);
            EXPECT_EQ(start.read(fromContext), start.read(fromManager));
            EXPECT_NE(start.read(fromContext), start.read(atTheManagersNow));
        }
    }
}

TEST_F(DrawContextTest, AFillMadeFromAContextStartsWithTheDefaultsOfItsManager) {
    TstyleMan other;
    other.defOpacity = 35;
    other.defaultColour = 255;
    TdrawContext dc = styleman->drawContext();
    // The context names a manager other than the shared one, so its opacity of 35 and colour of
    // 255 show where the drawer takes its defaults from. The last check makes sure that 35 is not
    // also the default of a fill made without a context.
    dc.styles = &other;
    const TfillDraw fill(dc);
    EXPECT_EQ(fill.opacity, 35);
    EXPECT_EQ(fill.colour, 255);
    EXPECT_NE(TfillDraw().opacity, 35);
}
