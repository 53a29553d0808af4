// The style palette over the map view, driven through real input and drag events: the tools
// that show it, the data tab's rows and their drops onto objects of each type, objects dropped
// on themselves, the layer chooser after a layer goes, and a layer deleted in the middle of a
// drag.
#include "app/m_palette.h"

#include "app/tests/map_view_fixture.h"

#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/application.h"
#include "platform/drag_drop.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/drag_path.h"
#include "project/p_layer.h"
#include "project/p_preferences.h"
#include "raster/p_styleCtrl.h"

namespace {

// Screen points of the live objects made below (one world unit a pixel, (1000, 1000) at
// (200, 150)).
constexpr int kLineX = 50, kLineY = 50, kPointX = 100, kPointY = 250, kPolyX = 325, kPolyY = 225;
// World (1180, 1130) by the same mapping, x - 200 + 1000 and 1000 - (y - 150), which is clear of
// the line, the point and the polygon.
constexpr int kEmptyX = 380, kEmptyY = 20;

// Puts a line, a point and a polygon on the live layer of the map view's fixture, each with a
// style number in its type's band, and gives the tests the view's own palette. The object pointers
// are borrowed from the live layer and die with its objects.
class PaletteTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        // The preferences are read from store, which is declared before prefs and so outlives it.
        // The global pointer is set only after the base SetUp has run.
        prefs = std::make_unique<Tpreferences>(store);
        preferences = prefs.get();
        palette = view->palette;
        project->fmap = map.get();  // the live layer's style set is the map's
        ::project = project.get();
        view->doResize(view);
        line = add(2, {{820, 1100}, {880, 1100}}, 10001, "road");
        point = add(1, {{900, 900}}, 20001, "well");
        // The ring is closed, its last point repeating the first. This object is added last, which
        // the right click on the list depends on.
        poly = add(6, {{1100, 900}, {1100, 950}, {1150, 950}, {1150, 900}, {1100, 900}}, 1, "field");
    }
    void TearDown() override {
        // Cleared before the base fixture takes the view down, so nothing in that teardown reads
        // preferences through the global pointer.
        preferences = nullptr;
        MapViewTest::TearDown();
    }
    Tgob* add(int obType, const Txyvalues& xy, int style, const std::string& caption) {
        Tlivelayer& live = *map->liveLayer;
        Tgob* g = live.getItem(live.add(obType, xy));
        g->styleNumber = style;
        g->setCaption(caption);
        g->updateBounds(true);
        return g;
    }
    // The picker tool on the data tab, over the live layer's rows.
    void dataTab() {
        // The tool comes first, because the data tab can be selected only under the picker: under
        // the edit tool selectTab(data) leaves the tab as it is.
        view->setTool(mapTool::picker);
        palette->selectTab(paletteTab::data);
        // A failed ASSERT leaves only this helper and the test runs on; the same holds for tick.
        ASSERT_TRUE(palette->dataTabSelected());
        ASSERT_GE(palette->dataPage->fields.size(), 2u);
    }
    TpalRec& row(int findex) {
        // The fields are pointers to the row controls themselves, so what is changed through the
        // returned reference shows in the palette. The rows depend on the layer, so look them up
        // again after setLay or setProj.
        for (TpalRec* r : palette->dataPage->fields)
            if (r->findex == findex) return *r;
        throw std::out_of_range("row");
    }
    // Ticks the row's check box by a click.
    void tick(TpalRec& r) {
        // The click goes to the check box, in its own coordinates. A click on the row's body is
        // something else: on a selected row it starts a drag.
        r.check->sendLeftClick(6, 6);
        ASSERT_TRUE(r.fsel);
    }
    // Writes a drawing with a single square of 100 by 100 units under the test's root folder and
    // returns its path. With withColumn the drawing also has one data column, which gives a layer
    // of that single file a third row.
    std::string drawing(const std::string& name, bool withColumn) const {
        TgobArray g;
        if (withColumn) g.addColumn("owner", "", 1);
        g.add(6, {{500, 500}, {500, 600}, {600, 600}, {600, 500}, {500, 500}});
        const std::string file = (root / name).string();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(TwriteDra().write(g, file));
        return file;
    }

    TQVini store;
    std::unique_ptr<Tpreferences> prefs;
    TscopedValue<Tpreferences*> usePrefs{preferences, nullptr};
    TscopedValue<Tproject*> globalProject{::project, nullptr};
    TstylePalette* palette = nullptr;
    Tgob *line = nullptr, *point = nullptr, *poly = nullptr;
};

TEST_F(PaletteTest, ThePolygonToolInEraseOrModifyModeHidesIt) {
    struct Case {
        int tool, mode;
        bool shown;
        const char* caption;
    };
    const Case cases[] = {
        {mapTool::polygon, 1, true, "Polygon style palette"}, {mapTool::polygon, 3, false, nullptr},
        {mapTool::polygon, 4, false, nullptr},                {mapTool::line, 3, true, "Line style palette"},
        {mapTool::pan, 1, false, nullptr},                    {mapTool::picker, 1, true, "Palette"},
    };
    for (const Case& c : cases) {
        // The mode is set before the tool, since setTool is where the palette decides whether to
        // show. A null caption in the table means that the hidden palette's caption is not
        // checked.
        view->ui->addMode = c.mode;
        view->setTool(c.tool);
        EXPECT_EQ(palette->visible(), c.shown) << c.tool << " mode " << c.mode;
        if (c.caption) {
            EXPECT_EQ(palette->caption(), c.caption);
        }
    }
    // The same tool again refreshes only the polygon tool (its mode may have changed).
    view->ui->addMode = 1;
    view->setTool(mapTool::polygon);
    EXPECT_TRUE(palette->visible());
    view->ui->addMode = 3;
    view->setTool(mapTool::polygon);
    EXPECT_FALSE(palette->visible());
}

TEST_F(PaletteTest, AStyleNumberRowDroppedOnEachTypeLandsInItsBand) {
    dataTab();
    TpalRec& style = row(TpalRows::styleRow);
    tick(style);
    // One typed text serves all three targets; the band comes from the object dropped on, so the
    // point gets 22345 and the polygon 2345.
    style.e->settext("12345");
    struct Case {
        Tgob* target;
        int x, y, number;
    };
    for (const Case& c : {Case{line, kLineX, kLineY, 12345}, Case{point, kPointX, kPointY, 22345},
                          Case{poly, kPolyX, kPolyY, 2345}}) {
        // The path must exist before the press: the press runs the whole drag and returns after
        // the drop, and the path supplies the places the mouse goes to. accepted gets one entry
        // for each place.
        DragPath path({{view, c.x, c.y}});
        style.sendLeftClick(40, 10);  // a press on a selected row drags it
        EXPECT_EQ(path.drags, 1);
        EXPECT_EQ(path.accepted, std::vector<bool>{true});
        EXPECT_EQ(c.target->styleNumber, c.number) << c.target->obType();
        EXPECT_EQ(c.target->caption().empty(), false);  // only the selected row applied
    }
    EXPECT_EQ(line->caption(), "road");
}

TEST_F(PaletteTest, AnObjectDroppedOnItselfTakesTheValuesOfTheObjectLastLoaded) {
    dataTab();
    // Presses the polygon on the map, drags it to the given place and tells whether that place
    // took it. The drag is over when click returns, so the values can be checked at once.
    const auto dragPoly = [&](int toX, int toY) -> bool {
        DragPath path({{view, toX, toY}});
        click(kPolyX, kPolyY);
        EXPECT_EQ(path.drags, 1);
        return path.accepted.front();
    };
    // Nothing loaded yet: refused, unchanged.
    EXPECT_FALSE(dragPoly(kPolyX, kPolyY));
    EXPECT_EQ(poly->caption(), "field");
    // The line loaded into the page by a drop on its rows.
    {
        // The target is a row, so 30, 10 are the row's own coordinates. The inner scope ends this
        // path before dragPoly makes its own.
        DragPath path({{&row(TpalRows::captionRow), 30, 10}});
        click(kLineX, kLineY);
        EXPECT_EQ(path.accepted, std::vector<bool>{true});
    }
    EXPECT_EQ(row(TpalRows::captionRow).e->gettext(), "road");
    // The palette remembers the object whose values it shows, and that is the source for the drop
    // that follows.
    EXPECT_EQ(palette->lastGob(), line);
    EXPECT_TRUE(dragPoly(kPolyX, kPolyY));
    EXPECT_EQ(poly->caption(), "road");
    // The number is copied as it stands: the polygon gets the line's 10001, where the same number
    // typed in a style row would be brought into the polygon's band as 1.
    EXPECT_EQ(poly->styleNumber, 10001);
    // Onto another object of another type: refused.
    EXPECT_FALSE(dragPoly(kPointX, kPointY));
}

TEST_F(PaletteTest, AStyleDroppedOnAnEmptySpotChangesNothingOnAnObjectGivesItTheStyle) {
    view->ui->addMode = 1;
    view->setTool(mapTool::polygon);
    palette->list->setNum(5);
    ASSERT_EQ(palette->chosenStyle(), 5);
    {
        DragPath path({{view, kEmptyX, kEmptyY}});
        // startListDrag drags the chosen style and returns whether the drop was taken. Nothing
        // lies at this spot, so it returns false and the checks below find the old style numbers.
        EXPECT_FALSE(palette->startListDrag());
        EXPECT_EQ(path.accepted, std::vector<bool>{false});
    }
    EXPECT_EQ(poly->styleNumber, 1);
    EXPECT_EQ(line->styleNumber, 10001);
    // One drag passes over two places, first the line and then the polygon. The style is given
    // where the drag ends, so the line keeps its number although the mouse went over it.
    DragPath path({{view, kLineX, kLineY}, {view, kPolyX, kPolyY}});
    EXPECT_TRUE(palette->startListDrag());
    EXPECT_EQ(path.accepted, (std::vector<bool>{false, true}));  // a line is not the list's type
    EXPECT_EQ(poly->styleNumber, 5);
    EXPECT_EQ(line->styleNumber, 10001);
}

TEST_F(PaletteTest, AStyleChosenInTheListBecomesTheLiveLayersDefault) {
    std::vector<int> buttons;
    // The callback records the object type whose tool button should show the new style; exactly
    // one call with type 6 is expected.
    view->panels.styleButtonChanged = [&](int obType) { buttons.push_back(obType); };
    view->setTool(mapTool::polygon);
    palette->list->setNum(5);
    // The handler is called directly, as a choice made by hand would call it. The default is kept
    // as text, hence "5" below.
    palette->onSelect(palette);
    EXPECT_EQ(map->liveLayer->getSSR()->polystyleID, "5");
    EXPECT_EQ(buttons, std::vector<int>{6});
}

TEST_F(PaletteTest, DataRowsFollowTheLayerAndItsFiles) {
    TStringList files;
    // Both files have the same column, and the layer of the two still gets no column row. The
    // cause is the number of files and not a difference between their columns.
    files.add(drawing("a.dra", true));
    files.add(drawing("b.dra", true));
    Tlayer* two = map->addLayer("two", files);
    Tlayer* one = map->addLayer("one", drawing("c.dra", true));
    // setProj comes after the layers are added, so that the chooser lists them: these two and the
    // one the fixture's map already has.
    palette->setProj(project.get());
    ASSERT_EQ(palette->chooserLayers().size(), 3u);
    EXPECT_EQ(palette->chooserLayers().front(), one);  // from the last layer down
    struct Case {
        Tlayer* layer;
        std::vector<int> rows;
    };
    for (const Case& c : {Case{two, {TpalRows::captionRow, TpalRows::styleRow}},
                          Case{one, {TpalRows::captionRow, TpalRows::styleRow, 0}}}) {
        palette->setLay(c.layer);
        std::vector<int> rows;
        for (const TpalRec* r : palette->dataPage->fields) rows.push_back(r->findex);
        EXPECT_EQ(rows, c.rows) << c.layer->name;
    }
}

TEST_F(PaletteTest, TheEditToolLeavesTheDataTabAndOnlyThePickerEnablesIt) {
    dataTab();
    view->setTool(mapTool::edit);
    EXPECT_EQ(palette->selectedTab(), paletteTab::polygon);
    palette->selectTab(paletteTab::data);
    // The request for the data tab is ignored without an error, and the tab stays on polygon. The
    // line tab is then accepted, which shows that the edit tool bars the data tab alone.
    EXPECT_EQ(palette->selectedTab(), paletteTab::polygon);
    palette->selectTab(paletteTab::line);
    EXPECT_EQ(palette->listObType(), 2);
}

TEST_F(PaletteTest, ATextPaletteKeepsTextStylesAfterTheSetChanges) {
    view->setTool(mapTool::text);
    EXPECT_EQ(palette->listObType(), 20);
    Tstylesetrec other;
    loadStyles(other);
    // A new style set must not bring the list back to another type: 20 comes from the text tool
    // and has to survive both this call and the redraw.
    palette->setSsr(&other);
    EXPECT_EQ(palette->listObType(), 20);
    view->doRedraw(view);  // a redraw hands the palette its layer again
    EXPECT_EQ(palette->listObType(), 20);
}

TEST_F(PaletteTest, ARemovedChosenLayerFallsBackToTheLiveLayer) {
    palette->setProj(project.get());
    // The project has just the fixture's own layer here, so front() is the layer that Delete(0)
    // removes.
    palette->setLay(palette->chooserLayers().front());
    ASSERT_NE(palette->layer(), nullptr);
    map->Delete(0);
    // Checked before setProj runs again: the palette must have let go of the layer by itself when
    // it was deleted, since the pointer would otherwise lead to freed memory.
    EXPECT_EQ(palette->layer(), nullptr);  // never read once it has gone
    palette->setProj(project.get());
    EXPECT_TRUE(palette->chooserLayers().empty());
    // The chooser box keeps an entry 0 even when chooserLayers() is empty. That entry is the live
    // layer, so the box index and the position in the list are not the same thing.
    EXPECT_EQ(palette->layBox->itemIndex(), 0);
    EXPECT_EQ(palette->dataPage->flay, nullptr);
}

TEST_F(PaletteTest, ALayerDeletedMidDragDropsTheDraggedObject) {
    palette->setProj(project.get());
    view->setTool(mapTool::picker);
    palette->setLay(palette->chooserLayers().front());
    std::vector<bool> accepted;
    // The hook runs inside the drag that click starts, in place of mouse moves. Its three steps
    // are in the order that matters: the place accepts the object, the object's layer is deleted,
    // then the drop comes and must be refused.
    const plat::DragHook previous = plat::setDragHook([&] {
        accepted.push_back(plat::dragOver(*view, kPolyX, kPolyY));  // a live polygon: same type
        map->Delete(0);
        accepted.push_back(plat::dropOn(*view, kPolyX, kPolyY));
    });
    click(200, 150);  // the square of the layer
    // The old hook is put back before the test ends, because this one refers to local variables.
    plat::setDragHook(previous);
    EXPECT_EQ(accepted, (std::vector<bool>{true, false}));
    // The object was freed with its layer, so the palette must hold no pointer to it after the
    // drag. The polygon under the mouse keeps its style and caption.
    EXPECT_EQ(palette->dragGob(), nullptr);
    EXPECT_EQ(palette->layer(), nullptr);
    EXPECT_EQ(poly->styleNumber, 1);
    EXPECT_EQ(poly->caption(), "field");
}

}  // namespace

namespace {

TEST_F(PaletteTest, RowsDroppedOnAnObjectOfTheChosenLayerMarkTheLayerChanged) {
    palette->setProj(project.get());
    view->setTool(mapTool::picker);
    Tlayer* square = palette->chooserLayers().front();
    palette->setLay(square);
    palette->selectTab(paletteTab::data);
    TpalRec& caption = row(TpalRows::captionRow);
    tick(caption);
    caption.e->settext("wood");
    // Reset just before the drag, so that only the drop can set it again. The first place on the
    // path is empty and is refused, the second is the layer's square.
    square->changed = false;
    DragPath path({{view, kEmptyX, kEmptyY}, {view, 200, 150}});
    caption.sendLeftClick(40, 10);
    EXPECT_EQ(path.accepted, (std::vector<bool>{false, true}));
    EXPECT_EQ(square->drawingOf(0)->getItem(0)->caption(), "wood");
    EXPECT_TRUE(square->changed);
    EXPECT_EQ(poly->caption(), "field");
}

TEST_F(PaletteTest, AnObjectDroppedOnTheListSelectsItsStyleWhenTheSetHoldsIt) {
    view->setTool(mapTool::edit);
    ASSERT_TRUE(palette->visible());
    ASSERT_EQ(palette->listObType(), 6);
    // Starts from style 0, so that a move to 5 can be told from no change.
    palette->list->setNum(0);
    const int before = palette->chosenStyle();
    struct Case {
        int style, chosen;
    };
    // The unknown style runs first, while the list still stands on its starting row. The list
    // accepts the drop in both cases; with 77 its choice just stays as it was.
    for (const Case c : {Case{77, before}, Case{5, 5}}) {  // 77 is no style of the set
        poly->styleNumber = c.style;
        DragPath path({{palette->list->list, 20, 10}});
        // Under the edit tool an object is picked up with the right button.
        press(kPolyX, kPolyY, MouseButton::Right);
        release(kPolyX, kPolyY, MouseButton::Right);
        EXPECT_EQ(path.drags, 1);
        EXPECT_EQ(path.accepted, std::vector<bool>{true});
        EXPECT_EQ(palette->chosenStyle(), c.chosen) << c.style;
    }
    // A line is not the list's type: the list refuses it, and the press near the line's vertex
    // opens the vertex editor as a right click there does (closed here unanswered).
    DragPath path({{palette->list->list, 20, 10}});
    // Set up before the press, since the editor is modal and the press does not return until it is
    // closed. The callback closes whichever form is active at that moment.
    whenShown([] {
        if (auto* editor = dynamic_cast<plat::Form*>(plat::Application::activeForm())) editor->setModalResult(2);
    });
    press(kLineX, kLineY, MouseButton::Right);
    release(kLineX, kLineY, MouseButton::Right);
    EXPECT_EQ(path.drags, 0);  // the polygon tab's objects only are taken from the map
}

TEST_F(PaletteTest, ARightClickOnTheListStylesTheLastLiveObjectOfTheToolsType) {
    palette->setProj(project.get());
    struct Case {
        int tool;
        bool layerChosen;
        bool styled;
    };
    // The polygon was added last, so it is the object looked at. The line tool fails because the
    // last object is no line, even though a line exists; a chosen layer fails because only the
    // live layer counts; the third case meets both conditions.
    for (const Case c : {Case{mapTool::line, false, false}, Case{mapTool::polygon, true, false},
                         Case{mapTool::polygon, false, true}}) {
        view->setTool(c.tool);
        palette->setLay(c.layerChosen ? palette->chooserLayers().front() : nullptr);
        palette->list->setNum(5);
        poly->styleNumber = 1;
        EXPECT_EQ(palette->rightClickList(), c.styled) << c.tool;
        EXPECT_EQ(poly->styleNumber, c.styled ? palette->chosenStyle() : 1) << c.tool;
    }
    // This frees the live objects, so poly and the other pointers must not be used below. An empty
    // layer gives false.
    map->liveLayer->clearObjects();
    EXPECT_FALSE(palette->rightClickList());
}

TEST_F(PaletteTest, TheCaptionRowsToggleOpensTheEditorAndGrowsThePalette) {
    dataTab();
    TpalRec& caption = row(TpalRows::captionRow);
    // Both heights are taken before the toggle. Growth is checked against them and not against
    // fixed pixels: a row of 28 becomes 88, and the palette grows by the same 60.
    const int rowHeight = caption.height(), paletteHeight = palette->height();
    caption.sendLeftClick(caption.plusBox.left + 6, caption.plusBox.top + 5);
    EXPECT_TRUE(caption.fmemoOpen);
    EXPECT_TRUE(caption.memo->visible());
    EXPECT_FALSE(caption.e->visible());
    EXPECT_EQ(caption.height(), rowHeight * 88 / 28);  // gp(28) to gp(88)
    EXPECT_EQ(palette->height(), paletteHeight + caption.height() - rowHeight);
    EXPECT_TRUE(palette->dataPage->memoOpen);
    // The box's place is read again for the second click, as the row has been laid out anew in
    // between.
    caption.sendLeftClick(caption.plusBox.left + 6, caption.plusBox.top + 5);
    EXPECT_EQ(caption.height(), rowHeight);
    EXPECT_EQ(palette->height(), paletteHeight);
}

}  // namespace

namespace {

TEST_F(PaletteTest, RowsOfALayerDeletedMidDragStillApplyToALiveObject) {
    palette->setProj(project.get());
    view->setTool(mapTool::picker);
    palette->setLay(palette->chooserLayers().front());
    palette->selectTab(paletteTab::data);
    TpalRec& caption = row(TpalRows::captionRow);
    tick(caption);
    caption.e->settext("meadow");
    std::vector<bool> accepted;
    // The same hook as for a dragged object, but here the drop is still accepted. What is dragged
    // is the text in the page's rows, which outlives the deleted layer, and the target is a live
    // object.
    const plat::DragHook previous = plat::setDragHook([&] {
        accepted.push_back(plat::dragOver(*view, kPolyX, kPolyY));
        map->Delete(0);  // the page's layer goes; the page must not mark it changed
        accepted.push_back(plat::dropOn(*view, kPolyX, kPolyY));
    });
    caption.sendLeftClick(40, 10);
    plat::setDragHook(previous);
    EXPECT_EQ(accepted, (std::vector<bool>{true, true}));
    EXPECT_EQ(poly->caption(), "meadow");
    EXPECT_EQ(palette->layer(), nullptr);
    EXPECT_EQ(palette->dataPage->flay, nullptr);
}

}  // namespace

namespace {

TEST_F(PaletteTest, TheTitleBarMovesThePaletteAndItsCloseBoxHidesIt) {
    int closed = 0;
    view->panels.paletteClosed = [&] { ++closed; };
    view->setTool(mapTool::line);
    ASSERT_TRUE(palette->visible());
    const plat::Rect before = palette->boundsRect();
    EXPECT_EQ(before.right, view->width());  // against the view's right edge
    plat::sendMouseButton(*palette, MouseButton::Left, true, 20, 5);
    // The mouse goes from (20, 5) to (10, 25), so the palette should move by 10 to the left and 20
    // down. The count of closings stays 0: a press on the title bar closes nothing unless it is on
    // the close box.
    plat::sendMouseMove(*palette, 10, 25, plat::ssLeft);
    plat::sendMouseButton(*palette, MouseButton::Left, false, 10, 25);
    EXPECT_EQ(palette->boundsRect().left, before.left - 10);
    EXPECT_EQ(palette->boundsRect().top, before.top + 20);
    EXPECT_EQ(closed, 0);
    const int w = palette->width();
    plat::sendMouseButton(*palette, MouseButton::Left, true, w - 5, 5);
    plat::sendMouseButton(*palette, MouseButton::Left, false, w - 5, 5);
    EXPECT_FALSE(palette->visible());
    EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

TEST_F(PaletteTest, TheTitleBarIsPaintedInDarkenedLightBlue) {
    view->setTool(mapTool::point);
    plat::Bitmap bm(palette->width(), palette->height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    palette->renderTo(bm, false);
    // Red is in the lowest byte and blue in the highest: 172 × 0.7 is 120.4, 200 × 0.7 is 140 and
    // 234 × 0.7 is 163.8.
    const int blue = 120 | (140 << 8) | (164 << 16);  // RGB 172, 200, 234 faded 30% towards black
    EXPECT_EQ(bm.pixel(palette->width() - 40, 4), blue);
    // h0 is the height of the title bar, so h0 - 1 is its last line and h0 + 2 lies below it.
    EXPECT_EQ(bm.pixel(palette->width() / 2, palette->h0 - 1), blue);
    EXPECT_NE(bm.pixel(palette->width() / 2, palette->h0 + 2), blue);
}

}  // namespace

namespace {

TEST_F(PaletteTest, ASelectedRowIsPaintedInTheDialogColourOthersPaler) {
    dataTab();
    TpalRec& style = row(TpalRows::styleRow);
    // Paints the row into a bitmap and reads a pixel near its lower edge. It is called once before
    // and once after the tick, so the order of these lines matters.
    const auto background = [&] {
        plat::Bitmap bm(style.width(), style.height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        style.renderTo(bm, false);
        return bm.pixel(90, style.height() - 2);
    };
    const int pale = background();
    tick(style);
    EXPECT_EQ(background(), dlgColour & 0xFFFFFF);
    EXPECT_NE(pale, dlgColour & 0xFFFFFF);
    // Each colour byte c should become c + (255 - c) / 2; 200, for example, gives 227.5. The
    // tolerance of 1 allows for rounding either way.
    for (int shift : {0, 8, 16})  // half way to white
        EXPECT_NEAR((pale >> shift) & 0xFF, ((dlgColour >> shift) & 0xFF) + (255 - ((dlgColour >> shift) & 0xFF)) / 2.0, 1);
}

}  // namespace

namespace {

TEST_F(PaletteTest, PressingAStyleAndMovingDragsItOutOfTheList) {
    view->setTool(mapTool::polygon);
    palette->list->setNum(5);
    TlistBox& list = *palette->list->list;
    const int row = list.itemIndex();
    ASSERT_GE(row, 0);
    // The middle of the row in the list's own coordinates, counted from the first visible row: row
    // 7 with row 5 on top and a height of 16 gives 2 × 16 + 8 = 40.
    const int y = (row - list.topIndex()) * list.itemHeight() + list.itemHeight() / 2;
    DragPath path({{view, kPolyX, kPolyY}});
    plat::sendMouseButton(list, MouseButton::Left, true, 20, y);
    plat::sendMouseMove(list, 22, y + 2, plat::ssLeft);  // within the drag threshold
    EXPECT_EQ(path.drags, 0);
    // Twelve pixels down is far enough to start the drag, which runs to its end within this call.
    // The polygon had style 1 and now has the list's 5.
    plat::sendMouseMove(list, 20, y + 12, plat::ssLeft);
    plat::sendMouseButton(list, MouseButton::Left, false, 20, y + 12);
    EXPECT_EQ(path.drags, 1);
    EXPECT_EQ(poly->styleNumber, palette->chosenStyle());
}

// The list chooses on a click, which a drag never ends with: the row pressed is the one dragged.
TEST_F(PaletteTest, ARowPressedAndDraggedIsChosenAndGivesItsStyle) {
    view->setTool(mapTool::polygon);
    palette->list->setNum(5);
    TlistBox& list = *palette->list->list;
    const int other = palette->list->state.rowOfNumber(0);  // the "unclassified polygon" row
    ASSERT_GE(other, 0);
    // The pressed row must differ from the chosen one, or the test could not tell whether the
    // press chose anything.
    ASSERT_NE(other, list.itemIndex());
    int selected = 0;
    // Replaces the palette's handler by a counter, so the usual work on a choice is not done here.
    palette->onSelect = [&](TObject*) { ++selected; };
    const int y = (other - list.topIndex()) * list.itemHeight() + list.itemHeight() / 2;
    DragPath path({{view, kPolyX, kPolyY}});
    plat::sendMouseButton(list, MouseButton::Left, true, 20, y);
    plat::sendMouseMove(list, 20, y + 12, plat::ssLeft);  // the drag, whose loop takes the release
    EXPECT_EQ(path.drags, 1);
    // The choice must be made before the style is taken for the drag; otherwise the polygon would
    // get 5, the row chosen earlier.
    EXPECT_EQ(palette->chosenStyle(), 0);
    EXPECT_EQ(selected, 1) << "chosen as a click would";
    EXPECT_EQ(poly->styleNumber, 0);
}

}  // namespace
