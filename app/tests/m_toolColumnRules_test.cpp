// The tool column's rules: button heights from the nominal screen height, clicks on the
// current tool, the Other menu's tools, setTool with Escape and Other codes, oldtool during a
// cut, the hit-able layer menu, style menus, and the paper name under "Page setup".
#include "app/m_toolColumnRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/i_base_ini.h"
#include "furniture/i_papers.h"
#include "style/i_styleset.h"

namespace {

using namespace toolColumn;

// Runs the rules through hooks that belong to the test: some answer from fields of the fixture,
// the others note an event or store the tool they were told. palette, view and controller hold -1
// until told, so a test can reset them and see who hears of a change.
class ToolColumnRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        TtoolColumnHooks& h = s.hooks;
        h.selectionVisible = [this] { return selectionShown; };
        // Also updates the flag that selectionVisible reads, so the rules see the panel as gone
        // afterwards.
        h.hideSelection = [this] { note("hide selection"); selectionShown = false; };
        h.cutterPoints = [this] { return cutter; };
        h.clearSelection = [this] { note("clear selection"); };
        h.hideProjectManager = [this] { note("hide manager"); };
        h.hideDataHit = [this] { note("hide data-hit"); };
        h.escapeRelease = [this] { note("escape up"); };
        h.paletteSetTool = [this](int t) { palette = t; };
        h.viewSetTool = [this](int t) { view = t; };
        h.controllerSetTool = [this](int t) { controller = t; };
        h.showOptions = [this](int t) { note("show options " + std::to_string(t)); };
        h.hideOptions = [this] { note("hide options"); };
        h.openOtherMenu = [this] { note("other menu"); };
    }
    void note(const std::string& what) { events.push_back(what); }
    bool happened(const std::string& what) const {
        for (const std::string& e : events)
            if (e == what) return true;
        return false;
    }
    // mapDown holds a position in kMapButtons, not a tool code, so tests translate with this. A
    // code without a button of its own, such as 9, gives -1.
    static int indexOf(int code) {
        for (std::size_t i = 0; i < kMapButtons.size(); ++i)
            if (kMapButtons[i].code == code) return static_cast<int>(i);
        return -1;
    }
    TtoolColumnState s;
    std::vector<std::string> events;
    bool selectionShown = false;
    int cutter = 0, palette = -1, view = -1, controller = -1;
};

TEST_F(ToolColumnRulesTest, HeightsComeFromABaseUnitOf38From900PixelsElse32) {
    struct Case {
        int code, tall, small;
    };
    // The heights are multiples of the base unit: 2, 1.6, 1.2 and 0.8 times 38 give 76, 60.8, 45.6
    // and 30.4, and times 32 give 64, 51.2, 38.4 and 25.6, then rounded. 900 itself already takes
    // the larger unit, and 1200 makes nothing bigger.
    for (const Case& c : std::vector<Case>{{6, 76, 64}, {7, 61, 51}, {8, 61, 51}, {11, 61, 51}, {3, 46, 38},
                                           {0, 46, 38}, {1, 30, 26}, {56, 30, 26}}) {
        EXPECT_EQ(unscaledHeight(*mapButtonOf(c.code), 900), c.tall) << c.code;
        EXPECT_EQ(unscaledHeight(*mapButtonOf(c.code), 1200), c.tall) << c.code;
        EXPECT_EQ(unscaledHeight(*mapButtonOf(c.code), 899), c.small) << c.code;
    }
    std::vector<int> codes;
    for (const TtoolButton& b : kMapButtons) codes.push_back(b.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 15, 3, 19, 6, 7, 8, 11, 12, 16, 55, 56, 0}));
}

TEST_F(ToolColumnRulesTest, ClickingTheCurrentToolOnlyPressesItButStillClosesThePanels) {
    s.clickMapButton(indexOf(7));
    ASSERT_EQ(s.ftool, 7);
    EXPECT_TRUE(s.optVisible && s.optEnabled);
    s.clickOptions();
    ASSERT_TRUE(s.optDown);
    selectionShown = true;
    // Clears what the first click recorded, so that the checks below see the second click alone.
    events.clear();
    palette = view = controller = -1;
    s.clickMapButton(indexOf(7));
    EXPECT_EQ(s.ftool, 7);
    EXPECT_EQ(s.mapDown, indexOf(7));
    EXPECT_FALSE(s.optDown) << "the options panel closes";
    EXPECT_TRUE(happened("hide options"));
    EXPECT_TRUE(happened("hide selection"));
    EXPECT_TRUE(happened("clear selection"));
    EXPECT_TRUE(happened("hide data-hit"));
    EXPECT_EQ(controller, -1) << "nothing else is told";
    EXPECT_EQ(palette, -1);
}

TEST_F(ToolColumnRulesTest, CircleFromOtherLeavesOtherPressedShowingItTheToggleDisabled) {
    s.clickMapButton(indexOf(6));
    // The reset shows who is told during the menu's steps: the controller and the view end with 6
    // again, not with the chosen 9. setTool differs here, as it tells them 9.
    controller = palette = view = -1;
    s.clickMapButton(indexOf(0));
    EXPECT_TRUE(happened("other menu"));
    s.chooseOther(9);
    EXPECT_EQ(s.ftool, 9);
    EXPECT_EQ(s.mapDown, indexOf(0));
    EXPECT_EQ(s.otherShows(), "Circle");
    EXPECT_FALSE(s.optEnabled);
    s.otherMenuClosed(6);
    EXPECT_EQ(s.ftool, 9);
    // The palette, the view and the controller kept the tool they had.
    EXPECT_EQ(controller, 6);
    EXPECT_EQ(view, 6);
}

TEST_F(ToolColumnRulesTest, DismissingOtherWhilePanIsCurrentPressesPan) {
    // Pressing Other moves mapDown at once, before a tool is chosen. Closing the menu without a
    // choice has to press the current tool's button again, or the column would show Other for a
    // tool that has its own button.
    s.clickMapButton(indexOf(0));
    EXPECT_EQ(s.mapDown, indexOf(0));
    s.otherMenuClosed(1);
    EXPECT_EQ(s.ftool, 1);
    EXPECT_EQ(s.mapDown, indexOf(1));
    EXPECT_EQ(s.otherShows(), "");
}

TEST_F(ToolColumnRulesTest, SetToolWithAnOtherCodePressesOtherAndOpensItsMenuOnce) {
    s.setTool(9);
    EXPECT_EQ(s.ftool, 9);
    EXPECT_EQ(s.mapDown, indexOf(0));
    EXPECT_EQ(s.otherShows(), "Circle");
    EXPECT_EQ(controller, 9);
    EXPECT_EQ(palette, 9);
    EXPECT_EQ(view, 9);
    events.clear();
    s.otherMenuClosed(9);  // dismissed: Other stays pressed, the menu does not open again
    EXPECT_FALSE(happened("other menu"));
    EXPECT_EQ(s.mapDown, indexOf(0));
    EXPECT_EQ(s.ftool, 9);
}

TEST_F(ToolColumnRulesTest, SetToolFromDataOrEditFirstSendsTheEscapeRelease) {
    // Codes 3 and 12 need the release before the change; 1 and 7 do not. Events are cleared after
    // the first setTool, so just the step to 6 is judged.
    for (int from : {3, 12, 1, 7}) {
        s.setTool(from);
        events.clear();
        s.setTool(6);
        EXPECT_EQ(happened("escape up"), from == 3 || from == 12) << from;
        EXPECT_EQ(s.ftool, 6);
        EXPECT_EQ(s.mapDown, indexOf(6));
        EXPECT_EQ(s.lastTool, 6);
        EXPECT_EQ(controller, 6) << "the controller gets the tool set";
        EXPECT_TRUE(s.optVisible);
    }
}

TEST_F(ToolColumnRulesTest, SetToolClosesAnOpenOptionsPanel) {
    s.setTool(6);
    s.clickOptions();
    EXPECT_TRUE(happened("show options 6"));
    EXPECT_EQ(s.optCaption(), "Hide options");
    s.setTool(7);
    EXPECT_FALSE(s.optDown);
    // optTag and the caption go with optDown; all three must return to the closed state together.
    EXPECT_EQ(s.optTag, 0);
    EXPECT_EQ(s.optCaption(), "Show options");
}

TEST_F(ToolColumnRulesTest, AZoomDuringACutKeepsOldtoolAnyOtherChoiceClearsIt) {
    s.clickMapButton(indexOf(16));
    // With cutter points present, a zoom stores the tool it interrupts, here 16, in oldtool;
    // choosing something else sets it back to -1. With no points the same zoom stores nothing.
    cutter = 2;
    s.clickMapButton(indexOf(2));
    EXPECT_EQ(s.oldtool, 16);
    s.clickMapButton(indexOf(16));
    EXPECT_EQ(s.oldtool, -1) << "not a zoom";
    cutter = 0;
    s.clickMapButton(indexOf(2));
    EXPECT_EQ(s.oldtool, -1) << "no cutter points";
}

TEST_F(ToolColumnRulesTest, ThePanelHidingItselfRaisesTheToggle) {
    s.setTool(6);
    s.clickOptions();
    // The panel reports that it is already gone, so the toggle is reset here. HideOptions after
    // that finds nothing open and does not call the hook.
    s.optionsHidden();
    EXPECT_FALSE(s.optDown);
    EXPECT_EQ(s.optTag, 0);
    events.clear();
    s.HideOptions();
    EXPECT_FALSE(happened("hide options")) << "nothing to close";
    s.clickOptions();
    s.HideOptions();
    EXPECT_FALSE(s.optDown);
    EXPECT_TRUE(happened("hide options"));
}

TEST_F(ToolColumnRulesTest, TheHitableLayerMenuListsVisibleVectorLayersFromTheTop) {
    // "Live layer" is offered even with no layers, and is ticked while no other layer has click
    // set.
    EXPECT_EQ(hitLayerRows({}).size(), 1u);
    std::vector<TlayerFacts> layers = {{"roads", true, true, false}, {"photo", false, true, false},
                                       {"hidden", true, false, false}, {"fields", true, true, false}};
    std::vector<TlayerMenuRow> rows = hitLayerRows({{"photo", false, true, false}, {"hidden", true, false, false}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].caption, "Live layer");
    EXPECT_EQ(rows[0].tag, -1);
    EXPECT_TRUE(rows[0].ticked);
    layers[0].click = true;
    rows = hitLayerRows(layers);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].caption, "fields");
    // The tag is the layer's index in the full list, 3 for fields, not its row: photo and hidden
    // are skipped without shifting the numbers, and the rows run from the last layer to the first.
    EXPECT_EQ(rows[1].tag, 3);
    EXPECT_EQ(rows[2].caption, "roads");
    EXPECT_TRUE(rows[2].ticked);
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_EQ(dataHint(""), "Hit-able layer: Live layer");
    EXPECT_EQ(dataHint("roads"), "Hit-able layer: roads");
}

TEST_F(ToolColumnRulesTest, StyleMenusListNoneThenTheStylesOfTheirTypeAndTheChoiceBecomesCurrent) {
    const std::string text =
        "[styles]\r\n5.type=polygon\r\n5.name=Fields\r\n10005.type=line\r\n10005.name=Roads\r\n"
        "7.type=polygon\r\n7.name=Woods\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    Tstylesetrec set(ini, true);
    std::vector<TstyleMenuRow> rows = styleMenuRows(set, 6);
    // "none" plus the two polygon styles; the line style Roads is listed under code 2 instead,
    // where the count is 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "none");
    EXPECT_EQ(rows[0].id, -1);
    EXPECT_EQ(rows[1].caption, "Fields");
    EXPECT_EQ(rows[2].caption, "Woods");
    // The row's id is a number but the set keeps text: 7 becomes "7" and -1 becomes "none".
    chooseStyle(set, 6, rows[2].id);
    EXPECT_EQ(set.polystyleID, "7");
    EXPECT_TRUE(styleMenuRows(set, 6)[2].current);
    EXPECT_EQ(styleHint(set, 6), "Current polygon style: Woods");
    chooseStyle(set, 6, -1);
    EXPECT_EQ(styleHint(set, 6), "Current polygon style: none");
    EXPECT_EQ(set.polystyleID, "none");
    EXPECT_TRUE(styleMenuRows(set, 6)[0].current);
    EXPECT_EQ(styleMenuRows(set, 2).size(), 2u);
}

TEST_F(ToolColumnRulesTest, PaperNamesMatchThePrinterEitherWayRoundElseTheTable) {
    struct Case {
        double printerW, printerH, pageW, pageH;
        std::string name;
    };
    // The printer's own size goes ahead of the table, either way round, so 210 x 297 is not called
    // A4 when it is the printer's paper. The table allows a small difference: 210.5 and 211.9 both
    // pass for 210. A page that matches neither is Custom.
    for (const Case& c : std::vector<Case>{{210, 297, 297, 210, "Printer paper"},
                                           {210, 297, 210, 297, "Printer paper"},
                                           {215.9, 279.4, 210.5, 297, "A4 portrait"},
                                           {215.9, 279.4, 297, 211.9, "A4 landscape"},
                                           {215.9, 279.4, 100, 100, "Custom"}}) {
        Tpapers papers([&] { return std::pair<double, double>(c.printerW, c.printerH); });
        EXPECT_EQ(paperName(papers, c.pageW, c.pageH), c.name) << c.pageW << " x " << c.pageH;
    }
    EXPECT_EQ(pageSizeText(210, 297), "210 x 297mm");
}

}  // namespace
