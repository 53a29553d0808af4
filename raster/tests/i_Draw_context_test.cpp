// Drawers of layers each with a context of its own: two layers drawn at once on two threads
// come out as each drawn alone, and leave the style manager's current style alone. Failures
// while drawing polygons, tinting them and drawing captions leave those objects undrawn and
// are reported once a pass with their number and the first object.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "raster/i_Draw.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_style.h"

namespace {

const char* const kStyles =
    "[styles]\r\n"
    "1.type=polygon\r\n1.fill.colour=255\r\n1.fill.opacity=60\r\n1.line.colour=16711680\r\n"
    "1.caption.font.height=3\r\n"
    "10001.type=line\r\n10001.line.colour=32768\r\n10001.line.width=0.5\r\n"
    "20001.type=point\r\n20001.symbol.size=3\r\n";

// A layer of polygons, lines and points of style 1 with captions, shifted by offset.
void fill(TdrawnLayer& layer, double offset) {
    for (int k = 0; k < 6; ++k) {
        const double x = 5 + (k % 3) * 30 + offset, y = 5 + (k / 3) * 30;
        layer.square(x, y, 20, 1).setCaption("Mill " + std::to_string(k));
        layer.add(2, {{{x, y + 25}, {x + 10, y + 20}, {x + 25, y + 27}}}, 1);
        layer.point(x + 10, y + 10, 1, "well");
    }
}

// A layer's draw on a screen of its own, with a set of its own: a style set resolves on one
// thread at a time.
struct Tdrawn {
    Tdrawn() : screen(100, 70, 50, 35, 1) { loadSet(set, kStyles); }
    void draw(const TdrawContext& dc, TgobArray& g) {
        drawer.startDraw(screen.view, dc);
        drawer.Draw(g, &set);
        drawer.EndDraw();
        drawer.QuickDraw(g);
    }
    Tscreen screen;
    Tstylesetrec set;
    TdrawFile drawer;
};

bool samePixels(const Tscreen& a, const Tscreen& b) {
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

class DrawContextTest : public RasterTest {};

TEST_F(DrawContextTest, TwoLayersDrawnAtOnceOnTwoThreadsEqualEachDrawnAlone) {
    TdrawnLayer first, second;
    fill(first, 0);
    fill(second, 7);
    const TdrawContext dc = styleman->drawContext();
    Tdrawn aloneFirst, aloneSecond;
    aloneFirst.draw(dc, first.g);
    aloneSecond.draw(dc, second.g);
    ASSERT_GT(aloneFirst.screen.changed(), 1000);
    ASSERT_FALSE(samePixels(aloneFirst.screen, aloneSecond.screen));
    for (int round = 0; round < 3; ++round) {
        Tdrawn a, b;
        std::thread one([&] { a.draw(dc, first.g); });
        std::thread two([&] { b.draw(dc, second.g); });
        one.join();
        two.join();
        EXPECT_TRUE(samePixels(a.screen, aloneFirst.screen)) << round;
        EXPECT_TRUE(samePixels(b.screen, aloneSecond.screen)) << round;
    }
    EXPECT_TRUE(styleman->isDefaultStyleDef());
}

TEST_F(DrawContextTest, FailuresLeaveObjectsUndrawnAndAreReportedOncePerPassWithTheFirst) {
    // Polygons with a hole, each with more vertices than the one before, so that its pixels
    // need more room than any before; the failing allocation is armed just before the
    // objects 2 and 4 are drawn.
    TdrawnLayer layer;
    for (int k = 0; k < 5; ++k) {
        const double x = 5 + k * 18;
        Txyvalues outer{{x, 5}, {x, 20}, {x + 15, 20}, {x + 15, 5}};
        for (int i = 1; i <= 2 * k; ++i) outer.push_back({x + 15 - i * 0.5, 5});
        outer.push_back({x, 5});
        layer.add(6, {outer, {{x + 5, 10}, {x + 10, 10}, {x + 10, 15}, {x + 5, 15}, {x + 5, 10}}});
    }
    std::optional<TfailingAllocation> failing;
    std::vector<int> failedAt;
    const auto armFor = [&](const Tgob& ob) {
        if (ob.index == 2 || ob.index == 4) failing.emplace(0);
    };
    const auto drawnAt = [&](const Tscreen& screen, int k) {
        int x = 0, y = 0;
        screen.view.screenXY(5 + k * 18 + 2, 7, x, y);
        return screen.pixel(x, y) != kWhite;
    };
    struct Case {
        const char* what;
        std::function<void(TdrawFile&, Tscreen&)> draw;
    };
    const Case cases[] = {
        {"full draw",
         [&](TdrawFile& d, Tscreen& s) {
             d.directColour = true;
             d.onStyle = [&](plat::Object* o) { armFor(*static_cast<Tgob*>(o)); };
             d.startDraw(s.view);
             d.Draw(layer.g);
             d.EndDraw();
         }},
        {"quick draw",
         [&](TdrawFile& d, Tscreen& s) {
             d.onObject = [&](plat::Object* o) { armFor(*static_cast<Tgob*>(o)); };
             d.QuickDraw(s.view, layer.g);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tscreen screen(100, 30, 50, 15, 1);
        TdrawFile drawer;
        TreportRecorder recorder;
        c.draw(drawer, screen);
        failing.reset();
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
        EXPECT_NE(recorder.reports[0].text.find("2 objects could not be drawn; the first is object 2"),
                  std::string::npos)
            << recorder.reports[0].text;
        for (int k : {0, 1, 3}) EXPECT_TRUE(drawnAt(screen, k)) << k;
    }
}

TEST_F(DrawContextTest, AFailingUnrotatedCaptionIsReportedAndTheOthersAreDrawn) {
    TdrawnLayer layer;
    // Longer than a text keeps in itself: the caption's first copy needs memory.
    layer.point(20, 15, 0, "WWWWWWWWWWWWWWWWWWWW").setLabely(8);
    layer.point(70, 15, 0, "WWWWWWWWWWWWWWWWWWWW").setLabely(8);
    Tscreen screen(100, 30, 50, 15, 1);
    TdrawFile drawer;
    drawer.directColour = true;
    drawer.startDraw(screen.view);
    drawer.Draw(layer.g);
    const int objects = screen.changed();
    TreportRecorder recorder;
    {
        TfailingAllocation failing(0);
        drawer.EndDraw();
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("1 object could not be drawn; the first is object 0"), std::string::npos)
        << recorder.reports[0].text;
    EXPECT_GT(screen.changed(), objects);  // the second caption
}

}  // namespace
