// The tool column through clicks: pressing the current tool again, the Other menu chosen from
// and dismissed, setTool with Other codes and from Data or Edit, oldtool during a cut, the
// hit-able layer menu, the options toggle with the panel, button heights and icons.
#include "app/tests/tool_panels_fixture.h"

#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "foundation/i_base_os.h"
#include "furniture/i_papers.h"
#include "project/p_layer.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "platform/application.h"
#include "platform/popup_menu.h"

namespace {

// Drives the column of tool buttons through simulated clicks and direct setTool calls, then
// compares four things that can differ: the pressed button, the code from ftool, the controller's
// tool, and the state of the options panel. Menus are handled by callbacks given to whenShown
// before the action that opens them, so the callback picks a row or presses Escape while the menu
// is up. The events list is shared by the whole test and is cleared wherever a check must concern
// the last action alone. A second fixture further down adds clicks on rows of the column's list
// menu and a small layer file.
class ToolColumnTest : public ToolPanelsTest {};

TEST_F(ToolColumnTest, ClickingTheCurrentToolOnlyPressesItAgainAndClosesThePanels) {
    clickTool(7);
    EXPECT_EQ(pressedCodes(), std::vector<int>{7});
    ASSERT_TRUE(column->optBut->visible());
    plat::userClick(*column->optBut, 5, 5);
    EXPECT_TRUE(options->visible());
    EXPECT_EQ(column->optBut->caption(), "Hide options");
    selectionShown = true;
    // Cleared after the first click and the opening of the panel, so the two hide events checked
    // below can come from the second click on tool 7 alone.
    events.clear();
    clickTool(7);
    EXPECT_EQ(pressedCodes(), std::vector<int>{7});
    EXPECT_EQ(column->ftool(), 7);
    EXPECT_FALSE(options->visible());
    EXPECT_EQ(column->optBut->caption(), "Show options");
    EXPECT_TRUE(happened("hide selection"));
    EXPECT_TRUE(happened("hide data-hit"));
    EXPECT_EQ(ui->tool(), 7);
}

// Three values part ways here: the pressed button is 0, ftool is 9 for the picked row, and the
// controller still has the 6 of the first click.
TEST_F(ToolColumnTest, CircleFromOtherLeavesOtherPressedShowingCircleAndTheToggleDisabled) {
    clickTool(6);
    std::vector<std::string> captions;
    whenShown([&] {
        captions = plat::shownMenuCaptions();
        plat::userClickShownMenuItem(0);
    });
    // The captions are compared right after this click with no event processing in between, so the
    // callback has to be registered beforehand and has to run while the click is being handled.
    clickTool(0);
    EXPECT_EQ(captions, (std::vector<std::string>{"Circle", "Rectangle", "Colour measurer", "Make extract"}));
    EXPECT_EQ(pressedCodes(), std::vector<int>{0});
    EXPECT_EQ(column->ftool(), 9);
    EXPECT_EQ(shownTool, 9) << "the map view reads the chosen tool";
    EXPECT_EQ(column->st.otherShows(), "Circle");
    EXPECT_FALSE(column->optBut->enabled());
    EXPECT_EQ(ui->tool(), 6) << "the controller keeps its tool";
}

TEST_F(ToolColumnTest, DismissingOtherWhilePanIsCurrentPressesPan) {
    // Pins the starting state: the same codes after Escape show a return to tool 1 only if tool 1
    // was pressed to begin with.
    ASSERT_EQ(pressedCodes(), std::vector<int>{1});
    whenShown([] { plat::userPressesEscapeInShownMenu(); });
    clickTool(0);
    EXPECT_EQ(pressedCodes(), std::vector<int>{1});
    EXPECT_EQ(column->ftool(), 1);
}

// Unlike a pick from the menu, setTool(9) also reaches the controller, and pressing Escape in the
// menu it opens does not take the 9 back.
TEST_F(ToolColumnTest, SetToolWithAnOtherCodePressesOtherAndOpensItsMenu) {
    int opened = 0;
    whenShown([&] {
        ++opened;
        plat::userPressesEscapeInShownMenu();
    });
    column->setTool(9);
    // Lets pending events run before the count is read. The count must be exactly 1, so a menu
    // shown twice fails as well.
    plat::Application::processEvents(50);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(pressedCodes(), std::vector<int>{0});
    EXPECT_EQ(column->ftool(), 9);
    EXPECT_EQ(ui->tool(), 9);
    EXPECT_EQ(viewTool, 9);
}

TEST_F(ToolColumnTest, SetToolSixFromDataOrEditFirstSendsTheEscapeRelease) {
    for (int from : {3, 12, 15}) {
        column->setTool(from);
        // Drops whatever the switch to the starting tool recorded, leaving the events of the
        // switch to 6.
        events.clear();
        column->setTool(6);
        // The expected value changes with the starting tool: true for 3 and 12, false for 15.
        EXPECT_EQ(happened("escape up"), from != 15) << from;
        EXPECT_EQ(pressedCodes(), std::vector<int>{6});
        EXPECT_EQ(ui->tool(), 6);
        EXPECT_TRUE(column->optBut->visible());
    }
}

TEST_F(ToolColumnTest, AZoomDuringACutterLineKeepsOldtool) {
    clickTool(16);
    // One point makes the cut count as under way, so moving from 16 to 2 stores 16 in oldtool.
    // Moving on to 1 resets it to -1, although the test itself does not empty the cutter.
    ui->cutter.push_back({1, 1});
    clickTool(2);
    EXPECT_EQ(column->st.oldtool, 16);
    clickTool(1);
    EXPECT_EQ(column->st.oldtool, -1);
}

TEST_F(ToolColumnTest, WithNoVisibleVectorLayerTheHitableMenuHoldsOnlyLiveLayerTicked) {
    std::vector<std::string> captions;
    bool ticked = false;
    whenShown([&] {
        captions = plat::shownMenuCaptions();
        // The tick is read inside the callback, before Escape closes the menu.
        ticked = column->layerMenu->items()[0]->checked;
        plat::userPressesEscapeInShownMenu();
    });
    clickArrow(3);
    EXPECT_EQ(captions, std::vector<std::string>{"Live layer"});
    EXPECT_TRUE(ticked);
    EXPECT_EQ(column->dataBut->hint(), "Hit-able layer: Live layer");
}

TEST_F(ToolColumnTest, ClosingThePanelByItsCloseBoxRaisesTheToggle) {
    clickTool(6);
    plat::userClick(*column->optBut, 5, 5);
    ASSERT_TRUE(options->visible());
    // Five pixels in from the right edge and five down, which lands on the close box. The panel
    // then has to reset the column's toggle by itself, since optBut is not clicked again.
    plat::userClick(*options, options->width() - 5, 5);
    EXPECT_FALSE(options->visible());
    EXPECT_EQ(column->st.optTag, 0);
    EXPECT_NE(column->optBut->state(), TQVbutton::pressed);
    EXPECT_EQ(column->optBut->caption(), "Show options");
}

// Expected heights go through os->gp, so the table holds design sizes and not pixels. Code 6, for
// example, is gp(76) in the fixture's column and gp(64) in the one made for 899.
TEST_F(ToolColumnTest, ButtonHeightsFollowTheNominalScreenHeightAndButtonsShowTheirCursor) {
    struct Case {
        int code, tall, small;
    };
    const std::vector<Case> cases = {{6, 76, 64}, {7, 61, 51}, {11, 61, 51}, {3, 46, 38}, {0, 46, 38}, {1, 30, 26}};
    for (const Case& c : cases) EXPECT_EQ(mapButton(c.code).height(), os->gp(double(c.tall))) << c.code;
    makeColumn(899);
    for (const Case& c : cases) EXPECT_EQ(mapButton(c.code).height(), os->gp(double(c.small))) << c.code;
    for (Tbutton* b : column->a) EXPECT_NE(b->toolicon, nullptr);
}

TEST_F(ToolColumnTest, ThePageTabShowsThePageControlsAndHidesTheMapButtons) {
    // Starts as true so that the first check needs a real call with false, and the later one a
    // call with true.
    bool mapShown = true;
    column->panels.tabShown = [&](bool mapTab) { mapShown = mapTab; };
    column->tooltabs->setSel(column->layoutT);
    EXPECT_FALSE(mapShown);
    EXPECT_EQ(column->st.fset, 1);
    EXPECT_FALSE(mapButton(1).visible());
    EXPECT_TRUE(column->a1[0]->visible());
    EXPECT_TRUE(column->pageBut->visible());
    EXPECT_FALSE(column->optBut->visible());
    column->tooltabs->setSel(column->mapT);
    EXPECT_TRUE(mapShown);
    EXPECT_TRUE(mapButton(1).visible());
    EXPECT_FALSE(column->pageBut->visible());
}

}  // namespace

namespace {

class ToolColumnMenusTest : public ToolPanelsTest {
protected:
    // A click on a row of the column's list menu while it is shown.
    void clickRow(int row) {
        TQVmenu& m = *column->listMenu;
        // The rows start below a header that is present when either caption is set; with both
        // empty they start at 0.
        const int h0 = m.caption().empty() && m.buttonCaption.empty() ? 0 : os->gp(20);
        // Aims just below the middle of the row. With an item height of 18, row 2 gives h0 + 36 +
        // 9 + 1, that is h0 + 46.
        const int y = h0 + m.itemheight * row + m.itemheight / 2 + 1;
        plat::userMouse(m, plat::UserMouse::Move, 20, y);
        plat::userMouse(m, plat::UserMouse::Press, 20, y);
        plat::userMouse(m, plat::UserMouse::Release, 20, y);
    }
    std::string layerDrawing() const {
        TgobArray g;
        g.add(2, {{0, 0}, {100, 100}});
        const std::string file = (root / "roads.dra").string();
        // A failed write is reported but does not stop the helper, so the path is returned either
        // way.
        EXPECT_TRUE(TwriteDra().write(g, file));
        return file;
    }
};

// Styles 5 and 7 are polygons and 10005 is a line, so the polygon arrow lists "none", "Fields" and
// "Woods". Row 2 is therefore Woods, and its ID "7" is what the live layer must hold.
TEST_F(ToolColumnMenusTest, AStyleChosenFromTheArrowBecomesTheLiveLayersCurrentStyle) {
    const std::string text =
        "[styles]\r\n5.type=polygon\r\n5.name=Fields\r\n7.type=polygon\r\n7.name=Woods\r\n"
        "10005.type=line\r\n10005.name=Roads\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    map->ssr->loadFromFile(ini);
    std::vector<std::string> rows;
    std::string title;
    whenShown([&] {
        for (int i = 0; i < column->listMenu->items.count(); ++i) rows.push_back(column->listMenu->items[i]);
        title = column->listMenu->caption();
        clickRow(2);

    });
    clickArrow(6);
    EXPECT_EQ(title, "Choose polygon style");
    EXPECT_EQ(rows, (std::vector<std::string>{"none", "Fields", "Woods"}));
    EXPECT_EQ(map->liveLayer->getSSR()->polystyleID, "7");
    EXPECT_EQ(column->polyBut->hint(), "Current polygon style: Woods");
    whenShown([&] { clickRow(0); });
    clickArrow(6);
    EXPECT_EQ(map->liveLayer->getSSR()->polystyleID, "none");
    EXPECT_EQ(column->polyBut->hint(), "Current polygon style: none");
    whenShown([&] { plat::userPressesEscape(*column->listMenu); });
    clickArrow(6);
    EXPECT_EQ(map->liveLayer->getSSR()->polystyleID, "none") << "a dismissed menu changes nothing";
}

TEST_F(ToolColumnMenusTest, AHitableLayerChosenBecomesTheClickLayerUntilTheMapDropsIt) {
    map->addLayer("roads", layerDrawing());
    std::vector<std::string> captions;
    whenShown([&] {
        captions = plat::shownMenuCaptions();
        plat::userClickShownMenuItem(1);
    });
    clickArrow(3);
    EXPECT_EQ(captions, (std::vector<std::string>{"Live layer", "roads"}));
    // Must stop the test on null, because the next line dereferences the click layer.
    ASSERT_NE(map->clickLayer(), nullptr);
    EXPECT_EQ(map->clickLayer()->name, "roads");
    EXPECT_EQ(column->dataBut->hint(), "Hit-able layer: roads");
    // -1 stands for no chosen layer: clickLayer becomes null and the hint names the live layer
    // again.
    column->chooseHitLayer(-1);  // the map's click-layer-changed event
    EXPECT_EQ(map->clickLayer(), nullptr);
    EXPECT_EQ(column->dataBut->hint(), "Hit-able layer: Live layer");
}

TEST_F(ToolColumnMenusTest, PageSetupSetsTheProjectPageFromThePaperTable) {
    Tpapers papers([] { return std::pair<double, double>(210, 297); });
    double width = 0, height = 0;
    // The hook hands out the address of a local, so papers has to outlive the click on the page
    // button.
    column->panels.papers = [&] { return &papers; };
    column->panels.setPageSize = [&](double w, double h) {
        width = w;
        height = h;
    };
    // The page button is hidden on the map tab, so the layout tab has to be selected before it can
    // be clicked.
    column->tooltabs->setSel(column->layoutT);
    std::string row5;
    whenShown([&] {
        row5 = column->listMenu->items[5];
        clickRow(5);
    });
    plat::userClick(*column->pageBut, 5, 5);
    // Searching from position 0 accepts a match at the start alone, which leaves open what follows
    // the paper's name in the row.
    EXPECT_EQ(row5.rfind("A4 landscape", 0), 0u) << row5;
    EXPECT_DOUBLE_EQ(width, 297);
    EXPECT_DOUBLE_EQ(height, 210);
}

}  // namespace
