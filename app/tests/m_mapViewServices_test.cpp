// The map view's answers to the editing controller: new objects by tool and whether they open
// for editing, the selection and its panel, snapping to the snap-to layers in order, and the
// controller's macros.
#include "app/tests/map_view_fixture.h"

#include "editing/e_overlayPainter.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_preferences.h"

namespace {

class MapServicesTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        prefs = std::make_unique<Tpreferences>(store);
        view->panels.showSelection = [this](int count) { shown.push_back(count); };
        view->panels.setSelectionNew = [this](bool isNew) { lastNew = isNew; };
    }
    // The controller's gesture of the tool finished on the line.
    void finish(int tool, const Txyvalues& line) {
        view->setTool(tool);
        view->ui->cutter = line;
        // cutter and cutterPts describe the same vertices, so the second gets one default point
        // for each entry of the first.
        view->ui->cutterPts.assign(line.size(), TPoint{});
        view->doNewObject(view);
    }
    std::string squareFile(const std::string& name, double x0) const {
        TgobArray g;
        g.add(6, {{x0, 900}, {x0, 1100}, {x0 + 200, 1100}, {x0 + 200, 900}, {x0, 900}});
        const std::string file = (root / name).string();
        EXPECT_TRUE(TwriteDra().write(g, file));
        return file;
    }

    // Members are destroyed in reverse order: usePrefs goes while the Tpreferences object still
    // exists, and prefs goes before the store it was built on. A test that needs the preferences
    // must point the global at prefs itself.
    TQVini store;
    std::unique_ptr<Tpreferences> prefs;
    TscopedValue<Tpreferences*> usePrefs{preferences, nullptr};
    std::vector<int> shown;
    bool lastNew = false;
};

// opened stands for four results together: state 3, one selected object, the panel shown with the
// count 1, and the object announced as new.
struct NewObjectCase {
    int tool;
    const char* showDialogue;
    int obType;  // 0: nothing made
    bool opened;
};

TEST_F(MapServicesTest, NewObjectsByToolOpenForEditingByThePreferenceTextsAlways) {
    const NewObjectCase cases[] = {
        {mapTool::point, "no", 1, false},  // made, unselected, only the live layer redrawn
        {mapTool::point, "yes", 1, true},
        {mapTool::line, "no", 2, false},
        {mapTool::polygon, "yes", 6, true},
        {mapTool::rectangle, "no", 6, false},
        {mapTool::text, "no", 20, true},  // the text tool always opens
        {mapTool::text, "yes", 20, true},
        {mapTool::ellipse, "yes", 0, false},
        {mapTool::edit, "yes", 0, false},
    };
    preferences = prefs.get();
    const Txyvalues line{{990, 990}, {1010, 990}, {1010, 1010}, {990, 1010}, {990, 990}};
    for (const NewObjectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " dialogue " << c.showDialogue);
        // The selection holds pointers to live-layer objects, so it is emptied before the objects
        // are removed.
        view->ui->selection.clear();
        live().clearObjects();
        shown.clear();
        lastNew = false;
        store.writestring("preferences", "show object dialogue", c.showDialogue);
        const int draws = mapDraws;
        // The closed ring serves the line, polygon, rectangle and text tools alike: the tool alone
        // decides whether type 2, 6 or 20 comes of it. The point tool gets a single position.
        finish(c.tool, c.tool == mapTool::point ? Txyvalues{{1000, 1000}} : line);
        EXPECT_EQ(mapDraws, draws) << "the layers are not drawn again";
        EXPECT_TRUE(view->ui->cutter.empty() && view->ui->cutterPts.empty()) << "the line is cleared";
        if (c.obType == 0) {
            EXPECT_EQ(live().getcount(), 0);
            continue;
        }
        ASSERT_EQ(live().getcount(), 1);
        const Tgob& g = *live().getItem(0);
        EXPECT_EQ(g.obType(), c.obType);
        EXPECT_EQ(g.state, c.opened ? 3 : 0);
        EXPECT_EQ(view->ui->selection.getcount(), c.opened ? 1 : 0);
        EXPECT_EQ(shown, c.opened ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(lastNew, c.opened);
        EXPECT_EQ(g.caption() == "Text", c.obType == 20);
    }
}

TEST_F(MapServicesTest, TheRectangleToolsGestureGoesThroughTheNewObjectService) {
    preferences = prefs.get();
    view->setTool(mapTool::rectangle);
    press(100, 100);
    dragTo(110, 110);
    release(110, 110);
    ASSERT_EQ(live().getcount(), 1);
    EXPECT_EQ(live().getItem(0)->state, 3) << "opened for editing by the default of \"show object dialogue\"";
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(MapServicesTest, AttributeEditsOpenTheSeedObjectAsAnExistingOne) {
    live().add(1, Txyvalues{{1000, 1000}});
    live().add(1, Txyvalues{{1020, 1000}});
    // The seed is the second point, so an edit that took the first one would show. With index 7
    // the earlier selection stays as it was.
    view->ui->fseedIndex = 1;
    view->doEditAttributes(live());
    ASSERT_EQ(view->ui->selection.getcount(), 1);
    EXPECT_EQ(view->ui->selection.getItem(0), live().getItem(1));
    EXPECT_FALSE(lastNew);
    view->ui->fseedIndex = 7;  // out of range: nothing
    view->doEditAttributes(live());
    EXPECT_EQ(view->ui->selection.getItem(0), live().getItem(1));
}

TEST_F(MapServicesTest, SelectionsShowThePanelUnlessTheEditToolIsToldNotTo) {
    preferences = prefs.get();
    bool hidden = false;
    view->panels.selectionVisible = [] { return true; };
    view->panels.hideSelection = [&] { hidden = true; };
    live().add(1, Txyvalues{{1000, 1000}});
    view->ui->selection.add(live().getItem(0));
    view->setTool(mapTool::select);
    view->doSelect(view->ui.get());
    EXPECT_EQ(shown, std::vector<int>{1});
    // The "no" applies to the edit tool with a sender: shown stays at one entry. The call with a
    // null sender shows the panel in spite of it, hence the second entry.
    store.writestring("preferences", "show edit dialogue", "no");
    view->setTool(mapTool::edit);
    view->doSelect(view->ui.get());
    EXPECT_EQ(shown, std::vector<int>{1});
    view->doSelect(nullptr);  // no sender: the panel with the count
    EXPECT_EQ(shown, (std::vector<int>{1, 1}));
    view->ui->selection.clear();
    view->setTool(mapTool::select);
    view->doSelect(view->ui.get());
    EXPECT_TRUE(hidden);
}

TEST_F(MapServicesTest, SnappingTakesTheFirstSnapToLayerInLayerOrder) {
    // Square edges at x = 1000 in three more layers; the cursor 1 unit from them.
    map->addLayer("not snap-to", squareFile("a.dra", 1000));
    map->addLayer("first", squareFile("b.dra", 1000));
    map->addLayer("second", squareFile("c.dra", 1000));
    // Layer 1 has the same edge but no snapTo, so it is passed over, and layer 2 wins over layer 3
    // at an equal distance. The tag receives the index of the layer, with -1 set beforehand to
    // tell no snap from a hit.
    map->getitem(2)->snapTo = map->getitem(3)->snapTo = true;
    Tview& v = mapView();
    v.worldx = 1001;
    v.worldy = 1000;
    v.tag = -1;
    view->ui->otherNearBy.clear();
    view->doGetSnap(v);
    EXPECT_EQ(v.tag, 2);
    EXPECT_DOUBLE_EQ(v.worldx, 1000);
    EXPECT_DOUBLE_EQ(v.worldy, 1000);
    EXPECT_EQ(view->ui->otherNearBy.size(), 0u) << "no vertex within 30 pixels";
    // From (1005, 1095) the corner (1000, 1100) is about 7 units away, so about 7 pixels and well
    // within 30; from (1001, 1000) the nearest corner was 100 away.
    v.worldx = 1005;
    v.worldy = 1095;
    view->doGetSnap(v);
    EXPECT_EQ(view->ui->otherNearBy.size(), 2u) << "the corner (1000, 1100) of each snap-to layer";
    map->getitem(2)->snapTo = map->getitem(3)->snapTo = false;
    // doGetSnap writes the snapped position back into worldx, so the cursor must be set anew.
    v.worldx = 1001;
    v.tag = -1;
    view->doGetSnap(v);
    EXPECT_EQ(v.tag, -1);
    EXPECT_DOUBLE_EQ(v.worldx, 1001);
}

TEST_F(MapServicesTest, ADraggedPolygonIsGhostedAsAnOutlineShiftedByTheDrag) {
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(kWhite);
    plat::Canvas canvas(bm);
    Tview& v = mapView();
    v.canvas = &canvas;
    // Pressed at (0, 0) with the cursor at (30, 20), the shift is 30 right and 20 down. The left
    // edge at 950 lies 50 left of the centre, at 200 - 50 = 150, and is drawn at 180; the top
    // moves from 100 to 120.
    v.downx = v.downy = 0;
    v.cursorx = 30;
    v.cursory = 20;
    view->ui->polyHit = 0;
    TgobArray g;
    Tgob& square = *g.getItem(g.add(6, {{950, 950}, {950, 1050}, {1050, 1050}, {1050, 950}, {950, 950}}));
    view->doGrayObject(square);
    // The canvas is local, so the view must not keep pointing at it after the test.
    v.canvas = nullptr;
    // The square's left edge lies at x = 150 on the screen, its top at y = 100.
    EXPECT_EQ(bm.pixel(180, 150), kBlack) << "the left edge moved 30 pixels right";
    EXPECT_EQ(bm.pixel(200, 120), kBlack) << "the top edge moved 20 pixels down";
    EXPECT_EQ(bm.pixel(150, 150), kWhite);
    EXPECT_EQ(bm.pixel(200, 150), kWhite) << "an outline, no fill";
}

TEST_F(MapServicesTest, OnlyShowLiveLayerManagerOfTheControllersMacrosOpensAPage) {
    std::vector<int> pages;
    view->panels.showProjectManager = [&](int page) { pages.push_back(page); };
    // Of these four keys one opens a page, page 1; the 15 comes from the direct call of
    // doShowActions, although the key "show actions" opens nothing.
    for (const char* key : {"show actions", "show selection manager", "live layer manager", "show live layer manager"}) {
        view->ui->key = key;
        view->doMacro(view->ui.get());
    }
    view->doShowActions(view->ui.get());
    EXPECT_EQ(pages, (std::vector<int>{1, 15}));
}

TEST_F(MapServicesTest, TheControllerGetsTheOverlayPainter) {
    ASSERT_NE(view->painter, nullptr);
    // The view holds the painter in a smart pointer and the controller a plain pointer to the base
    // class, hence the cast before comparing.
    EXPECT_EQ(view->ui->painter, static_cast<TeditPainter*>(view->painter.get()));
}

}  // namespace
