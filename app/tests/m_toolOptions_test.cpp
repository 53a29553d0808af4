// The tool options panel through clicks and typing: the drawing modes' enabling rules, the
// guides' snap box, the palette box when the palette closes, setTool with the shown tool, the
// text tool's caption prefix, the distance edit, and the cutter's caption rule.
#include "app/tests/tool_panels_fixture.h"

#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/event_hooks.h"
#include "platform/testing/native_probe.h"
#include "project/p_preferences.h"
#include "settings_ui/p_liveOptForms.h"
#include "settings_ui/p_liveRuleForm.h"
#include "topology/p_cut2.h"
#include "vector/i_Dra_gob.h"

namespace {

// Works the real options panel by mouse and keyboard and checks the whole way round: a click or
// keystroke changes the panel's state, which writes the preference and the controller field, and
// the other controls are enabled or disabled to match. Tests call show first, so the tool's rows
// are in place before anything is clicked. Two tests go beyond the option rows: one calls the
// cutter's onOperation handler directly to see pieces being captioned, the other moves through the
// rule tabs. Project-wide rules are read from project->prefer, personal ones through stored.
class ToolOptionsTest : public ToolPanelsTest {
protected:
    void show(int tool) {
        options->setTool(tool);
        options->setVisible(true);
    }
    // Indexed by the numeric value of the option, so use it for options that have a check box.
    TcheckBox& box(Topt o) const { return *options->boxes[static_cast<std::size_t>(o)]; }
    void click(Topt o) { plat::userClick(box(o), 5, 5); }
    // Rows are not mode numbers: row 1 gives mode 4 and row 2 gives mode 3. The click goes to the
    // middle of the row's rectangle.
    void chooseMode(int row) {
        const plat::Rect r = plat::shownItemRect(*options->modeBox, row);
        plat::userClick(*options->modeBox, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(ToolOptionsTest, EraserDisablesOverlapsAndTrimsOnlyWithoutThemModifyDisablesBoth) {
    show(6);
    EXPECT_TRUE(box(Topt::overlap).getenabled());
    EXPECT_TRUE(box(Topt::trim).getenabled());
    chooseMode(2);  // "Use as eraser"
    EXPECT_EQ(ui->addMode, 3);
    EXPECT_EQ(stored("drawing mode"), "erase");
    EXPECT_FALSE(box(Topt::overlap).getenabled());
    EXPECT_TRUE(box(Topt::trim).getenabled());
    // The eraser disables the overlap box, so the mode has to go back to row 0 before that box can
    // be clicked.
    chooseMode(0);
    click(Topt::overlap);  // overlaps allowed: nothing to trim to
    chooseMode(2);
    EXPECT_FALSE(box(Topt::trim).getenabled());
    chooseMode(1);  // "Modify existing polygon"
    EXPECT_EQ(ui->addMode, 4);
    EXPECT_FALSE(box(Topt::overlap).getenabled());
    EXPECT_FALSE(box(Topt::trim).getenabled());
}

TEST_F(ToolOptionsTest, UntickedGuidesDisableSnapToGuides) {
    show(7);
    ASSERT_TRUE(box(Topt::rightAngle).visible());
    EXPECT_FALSE(box(Topt::snap).getenabled());
    click(Topt::rightAngle);
    EXPECT_TRUE(ui->withRtAngleGuidesLine);
    EXPECT_TRUE(box(Topt::snap).getenabled());
    click(Topt::rightAngle);
    EXPECT_FALSE(box(Topt::snap).getenabled());
    // The second click must store "no" and not merely leave the snap box disabled.
    EXPECT_EQ(stored("right angle guides for lines"), "no");
}

TEST_F(ToolOptionsTest, ClosingThePaletteUnticksItsBoxAndStoresNo) {
    std::vector<int> paletteTools;
    options->state.hooks.paletteSetTool = [&](int t) { paletteTools.push_back(t); };
    int hidden = 0;
    options->state.hooks.paletteHide = [&] { ++hidden; };
    show(8);
    click(Topt::palette);
    EXPECT_TRUE(box(Topt::palette).checked());
    EXPECT_EQ(stored("show point palette"), "yes");
    // The hooks were in place before show(8), so this exact list also proves that showing the tool
    // made no palette call of its own.
    EXPECT_EQ(paletteTools, (std::vector<int>{0, 8}));
    options->paletteClosed();
    EXPECT_FALSE(box(Topt::palette).checked());
    EXPECT_EQ(stored("show point palette"), "no");
    EXPECT_EQ(hidden, 1);
}

TEST_F(ToolOptionsTest, SetToolWithTheShownToolKeepsTheViewOnlyTheOptionsTabRebuildsIt) {
    show(6);
    const int height = options->height();
    // An unusual width and a hidden box serve as markers: both survive if nothing is rebuilt, and
    // a rebuild puts back gp(300) and the visible box.
    options->setBounds(200, 0, 400, height);
    box(Topt::trim).setVisible(false);
    options->setTool(6);
    EXPECT_EQ(options->width(), 400);
    EXPECT_FALSE(box(Topt::trim).visible()) << "nothing was rebuilt";
    ASSERT_NE(options->optionsT, nullptr);
    options->tabs->setSel(options->optionsT);
    // Clicking the options tab lays the view out again although the tool is unchanged. The height
    // must come out as it was before the markers were set.
    options->doClick(options->optionsT);
    EXPECT_EQ(options->width(), os->gp(300));
    EXPECT_TRUE(box(Topt::trim).visible());
    EXPECT_EQ(options->height(), height);
}

TEST_F(ToolOptionsTest, TheTextToolWithEmptyCaptionsSetsThePrefixText) {
    show(11);
    EXPECT_EQ(Tos::ReadS(&project->prefer, "text caption prefix", "<none>"), "Text");
    EXPECT_TRUE(box(Topt::fixedHeight).visible());
    // The height edit depends on the fixed-height box, which starts unticked here, so one click
    // has to enable it.
    EXPECT_FALSE(options->heightEdit->getenabled());
    click(Topt::fixedHeight);
    EXPECT_TRUE(options->heightEdit->getenabled());
    EXPECT_EQ(options->caption(), "Tool options - Text");
}

TEST_F(ToolOptionsTest, TypedDistancesAreStoredInMetresAndOtherTextWritesNothing) {
    show(7);
    ASSERT_TRUE(options->cursorEdit->visible());
    // Emptied first, so that the typed digits are the whole text.
    options->cursorEdit->settext("");
    plat::userTypes(*options->cursorEdit, "35");
    EXPECT_EQ(stored("cursor buffer"), "35");
    EXPECT_DOUBLE_EQ(ui->cursorBuffer, 35);
    // The edit now holds "35" with an x in it, which is no number, so the stored value and the
    // controller both stay at 35.
    plat::userTypes(*options->cursorEdit, "x");
    EXPECT_EQ(stored("cursor buffer"), "35");
    EXPECT_DOUBLE_EQ(ui->cursorBuffer, 35);
}

// The first of the cut indices supplies the parent caption, here "Field 3" from item 1. It must be
// read before that item is renamed: otherwise item 2 would become "Field 3-a-b" and not "Field
// 3-b". Item 0 is not among the indices and keeps its caption.
TEST_F(ToolOptionsTest, ACutGivesThePiecesTheProjectsCutCaptionsAndOtherOperationsNone) {
    Tlivelayer& live = *map->liveLayer;
    for (int i = 0; i < 4; ++i) live.add(6, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    for (int i = 0; i < 4; ++i) live.getItem(i)->setCaption(i == 1 ? "Field 3" : "kept");
    Tos::WriteS(&project->prefer, "cut caption", "fixed:<parent>-<a>");
    TpolyCut& pc = *ui->pc;
    pc.cutIndices = {1, 2, 3};
    pc.operation = 7;  // neither a cut nor a join
    pc.onOperation(&pc);
    EXPECT_EQ(live.getItem(2)->caption(), "kept");
    pc.operation = 1;
    pc.onOperation(&pc);
    EXPECT_EQ(live.getItem(1)->caption(), "Field 3-a");
    EXPECT_EQ(live.getItem(2)->caption(), "Field 3-b");
    EXPECT_EQ(live.getItem(3)->caption(), "Field 3-c");
    EXPECT_EQ(live.getItem(0)->caption(), "kept");
}

TEST_F(ToolOptionsTest, TheCuttersCaptionRulesTabWritesTheProjectsCutCaption) {
    // Lends the fixture's preferences to the global pointer for this test; it is set back to null
    // at the end, so it does not outlast them.
    preferences = prefs.get();
    show(16);
    ASSERT_TRUE(options->tabs->visible());
    // Sends real mouse events to the middle of the tab, so the strip's own hit-testing is covered,
    // which setSel would bypass.
    const auto clickTab = [&](Ttab* tab) {
        const int x = (tab->tabbox.left + tab->tabbox.right) / 2, y = (tab->tabbox.top + tab->tabbox.bottom) / 2;
        plat::userMouse(*options->tabs, plat::UserMouse::Move, x, y);
        plat::userMouse(*options->tabs, plat::UserMouse::Press, x, y);
        plat::userMouse(*options->tabs, plat::UserMouse::Release, x, y);
    };
    clickTab(options->captionT);
    // The cast gives null for another kind of caption page, so the assert also checks that the
    // cutter got its own kind.
    auto* page = dynamic_cast<TliveOptCutCapPage*>(options->capPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->visible());
    EXPECT_FALSE(box(Topt::discardIslands).visible());
    EXPECT_EQ(options->height(), page->boundsRect().bottom + os->gp(4));
    plat::userClick(*page->options[1], 5, 5);  // "Blank caption"
    EXPECT_EQ(Tos::ReadS(&project->prefer, "cut caption", ""), "empty");
    // Passes when the key is absent or holds "no change": the choice belongs to the project and
    // must not reach the personal preferences.
    EXPECT_EQ(prefs->exists("cut caption") ? prefs->read("cut caption", "") : "no change", "no change");

    // Added before the data tab is opened, so that the rule page has one column to list.
    map->liveLayer->addColumn("area", "", 6);
    clickTab(options->dataT);
    ASSERT_NE(options->rulePage, nullptr);
    // The same operation code 1 that the cutter has in its rule tabs.
    EXPECT_EQ(options->rulePage->state.opType(), 1);
    EXPECT_EQ(options->rulePage->dataBox->count(), 1);
    clickTab(options->optionsT);
    EXPECT_TRUE(box(Topt::discardIslands).visible());
    EXPECT_FALSE(page->visible());
    show(11);  // the text tool: new captions of texts, no data rules
    EXPECT_EQ(options->capPage, nullptr);
    EXPECT_FALSE(options->dataT->enabled);
    preferences = nullptr;
}

TEST_F(ToolOptionsTest, TheTitleBarMovesThePanelAndItsCloseBoxHidesIt) {
    show(7);
    int hidden = 0;
    options->onHide = [&](plat::Object*) { ++hidden; };
    const plat::Rect before = options->boundsRect();
    plat::sendMouseButton(*options, plat::MouseButton::Left, true, 20, 5);
    plat::sendMouseMove(*options, 35, 12, plat::ssLeft);
    plat::sendMouseButton(*options, plat::MouseButton::Left, false, 35, 12);
    // The panel moves by the mouse's travel, from 20 to 35 across and from 5 to 12 down, hence 15
    // and 7.
    EXPECT_EQ(options->boundsRect().left, before.left + 15);
    EXPECT_EQ(options->boundsRect().top, before.top + 7);
    plat::sendMouseMove(*options, 60, 40);  // released: no longer follows the mouse
    EXPECT_EQ(options->boundsRect().left, before.left + 15);
    EXPECT_EQ(hidden, 0);
    const int w = options->width();
    // Pressing the button is enough: no release is sent, yet the panel is hidden and onHide has
    // run once.
    plat::sendMouseButton(*options, plat::MouseButton::Left, true, w - 5, 5);
    EXPECT_FALSE(options->visible());
    EXPECT_EQ(hidden, 1);
}

}  // namespace
