// Draw contexts: two layers drawn at once on two threads, each through its own context and
// drawers, come out as each drawn alone: fills, lines, captions and text objects.
#include <gtest/gtest.h>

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

Tpoints square(int x, int y, int size) { return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}}; }

// The layer drawn into a bitmap of its own with drawers, compositor and failure sink of
// its own: nothing of this draw is shared with another but the style manager's defaults
// (and the font manager's measures of the faces, which the first draw of a face keeps).
plat::Bitmap drawLayer(const Layer& layer, Tview& view, bool labelled = true) {
    Tblend blend;
    TdrawFailures failures;
    TdrawContext dc = styleman->drawContext(&view);
    dc.scale.ppmm = layer.ppmm;
    dc.viewBox = {0, 0, kWidth, kHeight};
    dc.ghost = layer.ghost;
    dc.blend = &blend;
    dc.failures = &failures;
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    plat::Canvas canvas(bm);
    view.canvas = &canvas;
    TfillDraw fill;
    TlineDraw line;
    TobjectDrawers objects;
    Tstyledef& style = const_cast<Tstyledef&>(layer.style);
    for (int k = 0; k < 6; ++k) {
        const int x = 8 + (k % 3) * 50, y = 8 + (k / 3) * 55;
        const Tpoints ring = square(x, y, 40);
        fill.load(dc, &style);
        canvas.selectClipRegion(plat::Region(plat::Rect{x, y, x + 40, y + 40}), plat::rgnCopy);
        fill.Draw(dc, canvas, {x, y, x + 40, y + 40}, &ring, nullptr);
        canvas.removeClip();
        line.load(dc, &style);
        line.Draw(dc, canvas, ring, true);
        line.Draw(dc, canvas, {{x + 4, y + 30}, {x + 20, y + 10}, {x + 36, y + 30}}, false);
        if (!labelled) continue;
        styledCaptions::draw(dc, objects.caption, style, view, x + 20, y + 20, x, y, k * 0.3, "Mill\nRoad");
        styledCaptions::drawOnLine(dc, objects.caption, style, view, x + 20, y + 36, 3, 1, "Lane");
        styledObjects::textObject(dc, objects, style, view, {{x + 2, y + 12}, {x + 38, y + 4}}, 9, TtextDraw::kLeft,
                                  100, 0, "Ford", 0, {});
    }
    view.canvas = nullptr;
    return bm;
}

bool samePixels(const plat::Bitmap& a, const plat::Bitmap& b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

class DrawContextTest : public StyleTest {};

}  // namespace

TEST_F(DrawContextTest, TwoLayersDrawnAtOnceOnTwoThreadsEqualEachDrawnAlone) {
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
    viewB.centrex = 700;
    const plat::Bitmap aloneA = drawLayer(hatched, viewA);
    const plat::Bitmap aloneB = drawLayer(dotted, viewB);
    ASSERT_FALSE(samePixels(aloneA, aloneB));
    ASSERT_FALSE(samePixels(aloneA, drawLayer(hatched, viewA, false)));
    ASSERT_FALSE(samePixels(aloneB, drawLayer(dotted, viewB, false)));

    plat::Bitmap atOnceA, atOnceB;
    std::thread first([&] { atOnceA = drawLayer(hatched, viewA); });
    std::thread second([&] { atOnceB = drawLayer(dotted, viewB); });
    first.join();
    second.join();
    EXPECT_TRUE(samePixels(atOnceA, aloneA));
    EXPECT_TRUE(samePixels(atOnceB, aloneB));
}
