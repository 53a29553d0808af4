// The layer column through real events: its texts' colours, the live-layer segment, the
// hints and the clicks that open and hide the Project manager.
#include "app/m_layerColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/event_hooks.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"

namespace {

class LayerColumnTest : public FoundationTest {
protected:
    static constexpr int kThickness = 20, kLength = 600;

    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        own = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(own.get());
        form = std::make_unique<TqvForm>();
        form->setBounds(0, 0, 300, 700);
        form->setVisible(true);
        column = new TlayerColumn(form.get());
        column->map = map.get();
        column->manager.visible = [this] { return shown; };
        column->manager.hide = [this] { shown = false; };
        column->manager.show = [this](int page) {
            pages.push_back(page);
            shown = true;
        };
        column->setBounds(0, 0, kThickness, kLength);
        column->setVisible(true);
        // Drawn last, once the map, the callbacks and the bounds are in place, so every test
        // starts with a finished bitmap and a liveBox for the empty project.
        column->refresh();
    }
    void TearDown() override {
        // The column goes while its parent form and the map it points to still exist, and the map
        // goes before the project it was built on.
        delete column;
        form.reset();
        map.reset();
        own.reset();
        FoundationTest::TearDown();
    }
    struct Colour {
        int r, g, b;
    };
    Colour at(int x, int y) const {
        // Red is the lowest byte of a pixel and blue the third: 0x0000FF is pure red, 0xFF0000
        // pure blue.
        const int c = column->bm.pixel(x, y);
        return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
    }
    // The pixels of the rectangle that pass the test.
    template <typename Test>
    int count(const plat::Rect& r, Test test) const {
        // Right and bottom are exclusive, so rectangles that share an edge count no pixel twice.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += test(at(x, y));
        return n;
    }
    // The hue tests compare channels with each other instead of with fixed values, so they hold
    // across the shaded background: (200, 150, 150) is reddish, while any grey or white fails
    // because its channels are equal.
    static bool reddish(Colour c) { return c.r > c.g + 40 && c.r > c.b + 40; }
    static bool blue(Colour c) { return c.b > c.r + 60 && c.b > c.g + 60; }
    static bool white(Colour c) { return c.r > 200 && c.g > 200 && c.b > 200; }  // text, smoothed
    // Tight enough that grey lettering does not pass, which the caption checks depend on.
    static bool black(Colour c) { return c.r < 16 && c.g < 16 && c.b < 16; }
    void oneAndOne() {
        map->addlayer("roads");
        map->liveLayer->newObject(2, {{0, 0}, {10, 10}});
        // The refresh takes the new layer and object into the texts and the segment; before it,
        // liveBox still describes the empty project.
        column->refresh();
    }
    void click(int x, int y) {
        // The move puts the mouse where the click lands, as with a real mouse.
        plat::sendMouseMove(*column, x, y);
        column->sendLeftClick(x, y);
    }
    plat::Point insideLive() const { return {kThickness / 2, (column->liveBox.top + column->liveBox.bottom) / 2}; }

    std::unique_ptr<Tproject> own;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TqvForm> form;
    TlayerColumn* column = nullptr;  // the form's child
    bool shown = false;
    std::vector<int> pages;
};

TEST_F(LayerColumnTest, AnEmptyProjectReadsLiveLayerEmptyInBlueWithoutTint) {
    const plat::Rect seg = column->liveBox;
    ASSERT_GT(seg.height(), 0);
    EXPECT_EQ(count(seg, reddish), 0);
    // A floor of 20 pixels shows that blue text is there without tying the test to a font's exact
    // shapes.
    EXPECT_GT(count(seg, blue), 20);
    // The segment sits above the layer count, which starts gp(38) from the bottom.
    const plat::Rect countPart{0, seg.bottom, kThickness, kLength - os->gp(38)};
    EXPECT_GT(count(countPart, [](Colour c) { return c.r < 128 && c.g < 128 && c.b < 128; }), 5);
    // Below the start of the count text nothing dark may appear. The last pixel column is left out
    // because the silver line runs there.
    EXPECT_EQ(count({0, kLength - os->gp(38) + 1, kThickness - 1, kLength}, [](Colour c) { return c.r < 120; }), 0);
}

TEST_F(LayerColumnTest, OneLayerAndOneObjectReadWhiteOnRed) {
    // A copy, since the refresh in oneAndOne replaces liveBox.
    const plat::Rect emptySeg = column->liveBox;
    oneAndOne();
    const plat::Rect seg = column->liveBox;
    const TlayerColumnTexts t = layerColumnTexts(1, 1);
    EXPECT_EQ(t.layers, "One layer loaded");
    EXPECT_EQ(t.live, "One object in the live layer");
    EXPECT_NE(seg, emptySeg);  // the texts' own widths
    const plat::Rect tinted{0, seg.top + 1, kThickness - 1, seg.bottom - os->gp(4) - 1};  // between the dotted lines
    // More than half must be tinted; the rest is left for the white lettering.
    EXPECT_GT(count(tinted, reddish), tinted.width() * tinted.height() / 2);
    EXPECT_GT(count(tinted, white), 10);
    EXPECT_EQ(count(tinted, blue), 0);
    // Outside the segment, no tint.
    EXPECT_EQ(count({0, seg.bottom + 2, kThickness - 1, kLength}, reddish), 0);
}

TEST_F(LayerColumnTest, ClicksOpenTheLiveLayerPageOnTheSegmentTheLayersPageElsewhereAndASecondHides) {
    oneAndOne();
    // Taken once, so both clicks land on the same pixel even if hiding or showing redraws the
    // column.
    const plat::Point live = insideLive();
    click(live.x, live.y);
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_TRUE(shown);
    click(live.x, live.y);
    EXPECT_FALSE(shown);
    // The second click went to hide, so no page was added.
    EXPECT_EQ(pages.size(), 1u);
    // Ten pixels from the bottom end lies under the segment, so page 2 opens instead of page 1.
    click(kThickness / 2, kLength - 10);
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    click(kThickness / 2, kLength - 10);
    EXPECT_FALSE(shown);
    // The manager's own close: the column refreshes with the caption back.
    click(kThickness / 2, 10);
    EXPECT_EQ(pages.back(), 2);
    const plat::Rect top{0, 0, kThickness, kLength / 3};
    EXPECT_EQ(count(top, black), 0);  // "HIDE PROJECT MANAGER" in grey
    // No click happens here: shown turns false because doRefresh itself hides the manager, and the
    // column is drawn again with its ordinary caption.
    column->doRefresh();
    EXPECT_FALSE(shown);
    EXPECT_GT(count(top, black), 20);  // the frame and "Project manager" in black
}

TEST_F(LayerColumnTest, TheHintChangesOnlyWhenTheMouseCrossesTheSegment) {
    oneAndOne();
    EXPECT_EQ(column->hint(), "Click for Project manager");
    const plat::Rect seg = column->liveBox;
    const struct {
        int y;
        const char* hint;
    } moves[] = {
        {seg.bottom + 5, "Click for Project manager"}, {seg.bottom, "Click for Project manager"},  // outside
        {seg.bottom - 1, "Live layer manager"}, {seg.top, "Live layer manager"},
        {seg.top - 1, "Layer manager"}, {seg.top - 30, "Layer manager"},
    };
    // One column takes all the rows in turn, moving upwards, so their order counts: the opening
    // hint lasts until the first y inside the box. The box is half open, so seg.bottom is still
    // outside while seg.bottom - 1 and seg.top are inside.
    for (const auto& m : moves) {
        plat::sendMouseMove(*column, 5, m.y);
        EXPECT_EQ(column->hint(), m.hint) << m.y;
    }
}

TEST_F(LayerColumnTest, StatesShadeTheBackground) {
    // The sample at (17, 450) keeps clear of the silver line in column 19. The same point is read
    // before and after the state change, so only the state can alter it.
    const Colour normal = at(kThickness - 3, kLength / 2 + 150);
    column->refresh(2);
    const Colour pressed = at(kThickness - 3, kLength / 2 + 150);
    EXPECT_GT(pressed.r, normal.r);
    EXPECT_LT(pressed.g, normal.g);
    // Darker at the left edge than at the right.
    EXPECT_LT(at(0, kLength / 2 + 150).g, at(kThickness - 3, kLength / 2 + 150).g);
    EXPECT_EQ(column->bm.pixel(kThickness - 1, kLength - 5), 0xC0C0C0);  // the silver line
}

TEST(LayerColumnTurnTest, UpwardTransformTurnsWorkPixelsOntoTheColumn) {
    const plat::Transform t = upwardTransform(600);
    struct {
        double x, y, cx, cy;
    } cases[] = {{0, 0, 0, 600}, {599, 19, 19, 1}, {10, 5, 5, 590}};
    // Work (x, y) goes to column (y, 600 - x), with points taken as row vectors: (599, 19) gives
    // 19 across and 600 - 599 = 1 down.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.x * t.m11 + c.y * t.m21 + t.dx, c.cx);
        EXPECT_DOUBLE_EQ(c.x * t.m12 + c.y * t.m22 + t.dy, c.cy);
    }
}

// Drawn through the turned painter, fills land on the pixel-by-pixel copy of the same
// drawing made along a horizontal work image, and text reads upwards over the same pixels.
TEST(LayerColumnTurnTest, TheTurnedPainterGivesTheCopyOfTheHorizontalDrawing) {
    constexpr int L = 80, T = 14;
    // One routine draws on both canvases, so a difference can only come from the transform. It
    // works in horizontal coordinates throughout.
    const auto draw = [](plat::Canvas& c, bool withText) {
        c.setBrushColour(0xFFFFFF);
        c.fillRect({0, 0, L, T});
        c.setBrushColour(0x0000FF);
        c.fillRect({5, 2, 25, 7});
        if (!withText) return;
        // Without a text background only the glyphs' own pixels change, which lets the loop below
        // pick them out by colour.
        c.setOpaqueText(false);
        c.setFontColour(0);
        c.textOut(30, 1, "Ab");
    };
    // The box of the pixels that are neither white nor the fill's, in the column's pixels.
    struct Box {
        // The start values are an inside-out box: the first add replaces all four, and x1 stays -1
        // if no pixel was ever added.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        void add(int x, int y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    };
    for (const bool withText : {false, true}) {
        plat::Bitmap work, column;
        work.setSize(L, T);
        // Width and height are swapped, as the column is the work image stood on end.
        column.setSize(T, L);
        {
            // Both canvases end with this block, before any pixel is read from their bitmaps.
            plat::Canvas w(work);
            draw(w, withText);
            plat::Canvas c(column);
            c.setWorldTransform(upwardTransform(L));
            draw(c, withText);
        }
        int differ = 0;
        Box inkWork, inkColumn;
        for (int x = 0; x < L; ++x)
            for (int y = 0; y < T; ++y) {
                // Edges map to L - x but pixels to L - 1 - x, because work pixel x covers x to x +
                // 1. Work pixel (5, 2), the fill's corner, is column pixel (2, 74).
                const int w = work.pixel(x, y), c = column.pixel(y, L - 1 - x);
                differ += w != c;
                // Both boxes are kept in column coordinates, so they can be compared directly.
                if (w != 0xFFFFFF && w != 0x0000FF) inkWork.add(y, L - 1 - x);
                if (c != 0xFFFFFF && c != 0x0000FF) inkColumn.add(y, L - 1 - x);
            }
        if (!withText) {
            // Fills have whole-pixel edges and must match exactly. Turned glyphs may be smoothed
            // differently, so for text only the edges of the ink are compared, to within one
            // pixel.
            EXPECT_EQ(differ, 0);
            continue;
        }
        // Fails if no text was drawn at all, when two empty boxes would otherwise agree.
        ASSERT_GE(inkWork.x1, 0);
        EXPECT_NEAR(inkColumn.x0, inkWork.x0, 1);
        EXPECT_NEAR(inkColumn.x1, inkWork.x1, 1);
        EXPECT_NEAR(inkColumn.y0, inkWork.y0, 1);
        EXPECT_NEAR(inkColumn.y1, inkWork.y1, 1);
    }
}

}  // namespace
