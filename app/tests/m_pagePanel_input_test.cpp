// The page layout view's input through real events: the hit test, the zoom tool, the edit
// tool's clicks and drags, the rectangle tool, the keys and the wheel.
#include "page_panel_fixture.h"

#include "controls/i_previewstate.h"
#include "platform/timer.h"

namespace {

class PageInputTest : public PagePanelTest {
protected:
    void SetUp() override {
        PagePanelTest::SetUp();
        a = &addItem(page(), TpageItem::blank, 50, 50, 60, 40);
        b = &addItem(page(), TpageItem::blank, 80, 60, 60, 40);
        panel->redraw();
        panel->hooks.edit = [this](TpageItem& item) {
            edited.push_back(&item);
            return editAnswer;
        };
    }
    // The canvas pixel of a point of the page in millimetres.
    plat::Point pixelOf(double xmm, double ymm) const {
        plat::Point p;
        panel->CanvasXY(xmm * panel->fppmm, ymm * panel->fppmm, p.x, p.y);
        return p;
    }
    void hover(double xmm, double ymm) {
        const plat::Point p = pixelOf(xmm, ymm);
        move(p.x, p.y);
    }
    double mmPerPixel() const { return panel->View()->mp(); }
    void key(int vk) { plat::sendKey(*panel, vk, false); }

    TpageItem* a = nullptr;  // (50, 50) 60 x 40
    TpageItem* b = nullptr;  // (80, 60) 60 x 40, over a
    std::vector<TpageItem*> edited;
    bool editAnswer = true;
};

// The keys, the wheel, the pan tool and the tab, a suite of their own.
class PageKeysTest : public PageInputTest {};

TEST_F(PageInputTest, TheLaterOfOverlappingSiblingsIsHit) {
    const TpageItem* mapItem = &mapBox();
    const struct {
        double x, y;
        const TpageItem* expected;
    } cases[] = {
        {95, 75, b},         // both: the later
        {60, 55, a},         // a alone
        {130, 95, b},        // b alone
        {200, 150, mapItem}, // the map box under neither
        {150, 205, &page()}, // the page below the map box
    };
    for (const auto& c : cases) {
        hover(c.x, c.y);
        EXPECT_EQ(panel->fitem, c.expected) << c.x << ", " << c.y;
    }
    // The later one is the one edited.
    const plat::Point p = pixelOf(95, 75);
    drag(p.x, p.y, p.x + 30, p.y);
    EXPECT_EQ(a->leftmm, 50);
    EXPECT_NE(b->leftmm, 80);
}

TEST_F(PageInputTest, AZoomDragOf39PixelsIsAClickAnd40ZoomsToTheBand) {
    tool = pageTool::zoom;
    panel->setzoom(0);
    const double fit = panel->zoom();
    const double start = fit * 1.5;
    const int cw = panel->canvasWidth(), ch = panel->canvasHeight();
    const struct {
        int dx, dy;
        MouseButton button;
        double expected;
    } cases[] = {
        {39, 39, MouseButton::Left, start * 2},
        {-39, -39, MouseButton::Left, start * 2},
        {39, 39, MouseButton::Right, fit},
        {40, 0, MouseButton::Left, *boxZoom(40, 0, cw, ch, start)},
        {0, 40, MouseButton::Right, *boxZoom(0, 40, cw, ch, start)},
        {60, 45, MouseButton::Left, *boxZoom(60, 45, cw, ch, start)},
    };
    for (const auto& c : cases) {
        panel->setzoom(start);
        drag(200, 150, 200 + c.dx, 150 + c.dy, c.button);
        EXPECT_DOUBLE_EQ(panel->zoom(), c.expected) << c.dx << ", " << c.dy;
        EXPECT_EQ(panel->fitem, nullptr);
    }
}

TEST_F(PageInputTest, AnEditClickWithinFourPixelsOpensTheEditorAndFiveMovesTheBox) {
    const plat::Point p = pixelOf(60, 55);  // inside a, away from b and the edges
    const double mp = mmPerPixel();
    const struct {
        int dx, dy;
        bool opens;
        double left, top;
    } cases[] = {
        {0, 0, true, 50, 50},
        {4, 4, true, 50, 50},
        {-4, 3, true, 50, 50},
        {5, 0, false, static_cast<double>(roundEven(50 + 5 * mp)), 50},
        {0, -5, false, 50, static_cast<double>(roundEven(50 - 5 * mp))},
    };
    for (const auto& c : cases) {
        if (a->parent != &page()) a->reparent(&page(), false);
        a->leftmm = a->topmm = 50;
        panel->redraw();
        edited.clear();
        drag(p.x, p.y, p.x + c.dx, p.y + c.dy);
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(edited.size(), c.opens ? 1u : 0u);
        if (c.opens && !edited.empty()) {
            EXPECT_EQ(edited[0], a);
        }
        EXPECT_DOUBLE_EQ(a->actualLeft(), c.left);  // moved, it goes into the map box under it
        EXPECT_DOUBLE_EQ(a->actualTop(), c.top);
        EXPECT_EQ(a->parent, c.opens ? &page() : &mapBox());
        EXPECT_EQ(a->widthmm, 60);
        EXPECT_EQ(panel->itemHit, 0);
    }
}

TEST_F(PageInputTest, TheEditorsDeleteRemovesTheBox) {
    panel->hooks.edit = [](TpageItem& item) {
        item.fType = -1;
        return false;
    };
    const plat::Point p = pixelOf(60, 55);
    drag(p.x, p.y, p.x, p.y);
    EXPECT_EQ(page().getIndex(a), -1);
    EXPECT_EQ(panel->fitem, nullptr);
    EXPECT_EQ(page().getcount(), 2);
}

TEST_F(PageInputTest, ADraggedEdgeSnapsToTheGridOnReleaseAndMayReparent) {
    const double mp = mmPerPixel();
    // a's left edge 11 pixels further left: left and width change, to whole millimetres, and
    // a goes into the map box that holds it now.
    const plat::Rect box = a->screenBox;
    const int y = pixelOf(60, 55).y;
    move(box.left + 1, y);
    ASSERT_EQ(panel->fitem, a);
    ASSERT_EQ(panel->itemHit, boxHit::left + boxHit::inside);
    drag(box.left + 1, y, box.left - 10, y);
    EXPECT_EQ(a->actualLeft(), roundEven(50 - 11 * mp));
    EXPECT_EQ(a->actualTop(), 50);
    EXPECT_EQ(a->widthmm, roundEven(60 + 11 * mp));
    EXPECT_EQ(a->heightmm, 40);
    EXPECT_EQ(a->parent, &mapBox());
    EXPECT_TRUE(edited.empty());
    // A small box moved whole into b becomes b's child, keeping its place on the page.
    TpageItem& small = addItem(page(), TpageItem::blank, 200, 20, 10, 10);
    panel->redraw();
    const plat::Point from = pixelOf(205, 25), to = pixelOf(125, 85);
    drag(from.x, from.y, to.x, to.y);
    ASSERT_EQ(small.parent, b);
    EXPECT_DOUBLE_EQ(small.actualLeft(), roundEven(200 + (to.x - from.x) * mp));
    EXPECT_DOUBLE_EQ(small.leftmm, small.actualLeft() - 80);
    EXPECT_EQ(page().getIndex(&small), -1);
    EXPECT_EQ(b->getIndex(&small), 0);
}

TEST_F(PageKeysTest, TheRectangleToolAddsABoxUnderTheItemItWasDrawnOver) {
    tool = pageTool::rectangle;
    int asked = 0;
    int type = TpageItem::text;
    panel->hooks.getNewType = [&](int, int) {
        ++asked;
        return type;
    };
    // Over a: a's child, snapped, relative to a.
    const plat::Point p = pixelOf(60, 55), q = pixelOf(70, 62);
    drag(p.x, p.y, q.x, q.y);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(a->getcount(), 1);
    const TpageItem& made = *a->getItem(0);
    EXPECT_EQ(made.fType, TpageItem::text);
    EXPECT_EQ(made.leftmm, roundEven(60 - 50));
    EXPECT_EQ(made.topmm, roundEven(55 - 50));
    ASSERT_EQ(edited.size(), 1u);
    // Below the map box: the page's child.
    const int before = page().getcount();
    const plat::Point r = pixelOf(150, 203), s = pixelOf(170, 207);
    drag(r.x, r.y, s.x, s.y);
    EXPECT_EQ(page().getcount(), before + 1);
    // The editor cancelled: the new box goes; no type chosen: nothing is added.
    editAnswer = false;
    drag(r.x, r.y, s.x, s.y);
    EXPECT_EQ(page().getcount(), before + 1);
    type = -1;
    editAnswer = true;
    drag(r.x, r.y, s.x, s.y);
    EXPECT_EQ(page().getcount(), before + 1);
    panel->hooks.getNewType = nullptr;  // no furniture manager: no box
    drag(r.x, r.y, s.x, s.y);
    EXPECT_EQ(page().getcount(), before + 1);
}

TEST_F(PageKeysTest, DeleteRefusesThePageAndTheMapBox) {
    constexpr int kDelete = 46;
    const struct {
        double x, y;
        const char* refusal;
    } cases[] = {
        {150, 205, "You cannot delete the page"},
        {200, 150, "You cannot delete the map box"},
    };
    for (const auto& c : cases) {
        TreportRecorder recorder;
        hover(c.x, c.y);
        key(kDelete);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::warning, c.refusal}));
        EXPECT_EQ(page().getcount(), 3);
    }
    os->nosounds = true;
    hover(60, 55);
    const int drawn = redraws;
    key(kDelete);
    EXPECT_EQ(page().getIndex(a), -1);
    EXPECT_EQ(panel->fitem, nullptr);
    EXPECT_EQ(redraws, drawn + 1);
    // Only with the edit tool.
    tool = pageTool::zoom;
    hover(130, 95);
    key(kDelete);
    EXPECT_EQ(page().getIndex(b), 1);
}

TEST_F(PageKeysTest, UpOnTheLastSiblingDoesNotRedraw) {
    constexpr int kUp = 38, kDown = 40;
    const struct {
        double x, y;
        int vk;
        bool redraws;
        int aIndex, bIndex;
    } cases[] = {
        {130, 95, kUp, false, 1, 2},   // b is last
        {60, 55, kUp, true, 2, 1},     // a goes over b
        {60, 55, kUp, false, 2, 1},    // and is last now
        {60, 55, kDown, true, 1, 2},
        {200, 150, kDown, false, 1, 2},  // the map box is first
    };
    for (const auto& c : cases) {
        hover(c.x, c.y);
        const int drawn = redraws;
        key(c.vk);
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " key " << c.vk);
        EXPECT_EQ(redraws, drawn + (c.redraws ? 1 : 0));
        EXPECT_EQ(page().getIndex(a), c.aIndex);
        EXPECT_EQ(page().getIndex(b), c.bIndex);
    }
}

TEST_F(PageKeysTest, OfWheelNotchesFiftyMillisecondsApartEverySecondOneCounts) {
    panel->setzoom(1);
    const int x = panel->canvasWidth() / 2, y = panel->canvasHeight() / 2;
    std::vector<double> zooms;
    for (int i = 0; i < 7; ++i) {
        plat::sendWheel(*panel, 120, x, y);
        zooms.push_back(panel->zoom());
        clock += 50;
    }
    const double f = TpageWheel::factor;
    const std::vector<double> expected = {1, 1, 1 / f, 1 / f, 1 / (f * f), 1 / (f * f), 1 / (f * f * f)};
    ASSERT_EQ(zooms.size(), expected.size());
    for (std::size_t i = 0; i < zooms.size(); ++i) EXPECT_NEAR(zooms[i], expected[i], 1e-9) << i;
    // 800 ms after the last counted notch: the full zoom, the series over.
    ASSERT_TRUE(panel->wheelTimer);
    EXPECT_EQ(panel->wheelTimer->interval(), 800);
    const int drawn = redraws;
    panel->doWheelTimerLayout(panel->wheelTimer.get());
    EXPECT_FALSE(panel->wheelTimer);
    EXPECT_GT(redraws, drawn);
    EXPECT_NEAR(panel->zoom(), 1 / (f * f * f), 1e-9);
    EXPECT_FALSE(panel->draft);
    // A new series starts with a notch that changes nothing; backward makes the page larger.
    const double z = panel->zoom();
    plat::sendWheel(*panel, -120, x, y);
    EXPECT_EQ(panel->zoom(), z);
    clock += 100;
    plat::sendWheel(*panel, -120, x, y);
    EXPECT_NEAR(panel->zoom(), z * f, 1e-9);
}

TEST_F(PageKeysTest, APanDragMovesTheMapInItsBox) {
    tool = pageTool::pan;
    unitView();
    panel->redraw();
    const double mp = map->view->scale() / (mapBox().fppmm * 1000);
    const plat::Point p = pixelOf(200, 150);
    drag(p.x, p.y, p.x + 30, p.y - 20);
    EXPECT_NEAR(map->view->centrex, 1000 - 30 * mp, 1e-9);
    EXPECT_NEAR(map->view->centrey, 1000 - 20 * mp, 1e-9);
}

// A project loaded under the cursor: the items the view held are gone, and keys, clicks and
// repaints use none of them.
TEST_F(PageKeysTest, ItemsGoneWithALoadedProjectAreNotUsed) {
    hover(60, 55);
    ASSERT_EQ(panel->fitem, a);
    const plat::Point p = pixelOf(60, 55);
    press(p.x, p.y);
    own->loadFromFile(panel->root.get(), "");
    a = b = nullptr;
    key(46);
    key(38);
    panel->RepaintImage();
    release(p.x, p.y);
    EXPECT_EQ(panel->fitem, nullptr);
    EXPECT_EQ(panel->downItem, nullptr);
    EXPECT_EQ(page().getcount(), 1);
}

TEST_F(PageKeysTest, NothingActsOnTheMapTab) {
    bool pageTab = false;
    panel->hooks.pageTab = [&] { return pageTab; };
    const plat::Point p = pixelOf(60, 55);
    drag(p.x, p.y, p.x + 30, p.y);
    EXPECT_EQ(a->leftmm, 50);
    key(46);
    EXPECT_EQ(page().getIndex(a), 1);
    const double z = panel->zoom();
    for (int i = 0; i < 3; ++i, clock += 200) plat::sendWheel(*panel, 120, p.x, p.y);
    EXPECT_EQ(panel->zoom(), z);
    EXPECT_TRUE(edited.empty());
}

}  // namespace
