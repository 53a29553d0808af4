// The tool options' rules: the rows of each tool, what each setting writes and applies, the
// enabling rules of the drawing modes and guides, the palette box, the islands key read from
// its older name once, the text tool's caption prefix, and edits that refuse non-numbers.
#include "app/m_toolOptionsRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_preferences.h"

namespace {

// Checks the option rules without building the panel: a TtoolOptionsState works on an ini file, a
// TrgnUI and a string list, and the tests read back what was stored, which controller fields
// changed and which hooks ran. Stored values have to be put before make, because the constructor
// reads the settings, applies many of them to the controller and writes defaults for absent keys.
// After that, setTool chooses whose keys and rows are meant, and setTicked, setMode and setText
// change them. Preferences go to the ini file, while the join style and the text caption prefix go
// to the separate list named prefer.
class ToolOptionsRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // Tpreferences is built over this same store, so put and stored, which bypass it, see the
        // keys that the state reads and writes.
        store = std::make_unique<TQVini>((root / "Quorvale4.ini").string());
        prefs = std::make_unique<Tpreferences>(*store);
        ui = std::make_unique<TrgnUI>();
    }
    void TearDown() override {
        // Released in the reverse order of creation: the state was given prefs and ui, and prefs
        // was given the store, so each user goes before what it uses.
        state.reset();
        ui.reset();
        prefs.reset();
        store.reset();
        FoundationTest::TearDown();
    }
    // Replaces any earlier state, so a reference from a previous call must not be used again. The
    // hooks are set after construction, which means that nothing the constructor does shows up in
    // palette or overlapShown.
    TtoolOptionsState& make() {
        state = std::make_unique<TtoolOptionsState>(*prefs, *ui, &prefer);
        // Both palette hooks write into one list, so a test can check the order of tool and hide
        // calls against each other.
        state->hooks.paletteSetTool = [this](int tool) { palette.push_back("tool " + std::to_string(tool)); };
        state->hooks.paletteHide = [this] { palette.push_back("hide"); };
        state->hooks.showOverlap = [this](bool on) { overlapShown = on; };
        state->hooks.nextTextCaption = [this] { return textCaption; };
        return *state;
    }
    // The marker "<missing>" keeps an absent key apart from one stored as an empty string.
    std::string stored(const std::string& key) const {
        return store->valueExists("preferences", key) ? store->readString("preferences", key, "") : "<missing>";
    }
    void put(const std::string& key, const std::string& value) { store->writestring("preferences", key, value); }

    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    std::unique_ptr<TrgnUI> ui;
    std::unique_ptr<TtoolOptionsState> state;
    TStringList prefer;
    std::vector<std::string> palette;
    bool overlapShown = false;
    std::string textCaption;
};

using O = Topt;

TEST_F(ToolOptionsRulesTest, EightToolsHaveOptionsEachWithItsRowsInOrder) {
    struct Case {
        int tool;
        std::vector<Topt> rows;
        std::string title;
    };
    const std::vector<Case> cases = {
        {6, {O::mode, O::trim, O::overlap, O::highlight, O::length, O::palette, O::cursorBox, O::cursorDistance,
             O::rightAngle, O::snap, O::proximity, O::objectDialogue}, "Tool options - Polygon"},
        {7, {O::length, O::palette, O::cursorBox, O::cursorDistance, O::rightAngle, O::snap, O::proximity,
             O::objectDialogue}, "Tool options - Line"},
        {8, {O::palette, O::cursorBox, O::cursorDistance, O::proximity, O::objectDialogue}, "Tool options - Point"},
        {11, {O::fixedHeight, O::textHeight, O::palette}, "Tool options - Text"},
        {12, {O::highlight, O::oneObject, O::palette, O::proximity, O::editDialogue}, "Tool options - Edit"},
        {15, {O::bearings, O::starTape, O::rightAngle, O::snap, O::proximity}, "Tool options - Tape measure"},
        {16, {O::discardIslands, O::newIslands}, "Tool options - Cutter"},
        {56, {O::firstStyle, O::largestStyle}, "Tool options - Join"},
    };
    TtoolOptionsState& s = make();
    for (const Case& c : cases) {
        EXPECT_TRUE(TtoolOptionsState::hasOptions(c.tool)) << c.tool;
        // True is expected each time because the tool differs from the one shown before; a
        // repeated code would return false.
        EXPECT_TRUE(s.setTool(c.tool));
        EXPECT_EQ(s.rows(), c.rows) << c.tool;
        EXPECT_EQ(s.title(), c.title);
    }
    for (int tool : {0, 1, 2, 3, 5, 9, 19, 55, 59, 60, 61})
        EXPECT_FALSE(TtoolOptionsState::hasOptions(tool)) << tool;
    // Having options and having rule tabs are separate questions: 12 and 15 have rows but no tabs,
    // while 16 has both.
    EXPECT_EQ(TtoolOptionsState::hasTabs(12), false);
    EXPECT_EQ(TtoolOptionsState::hasTabs(15), false);
    EXPECT_EQ(TtoolOptionsState::hasTabs(16), true);
}

TEST_F(ToolOptionsRulesTest, EveryToolWithRuleTabsNamesItsCaptionPageAndDataRules) {
    using C = TruleTabs;
    // The tools that make new objects name an object type, while cut and join leave it 0 and are
    // told apart by operation 1 or 2. Code 11 has a type but operation 0, and 12 has neither. A
    // tool has tabs exactly when its caption kind is not none.
    const struct {
        int tool;
        C::Caption caption;
        int obType, operation;
    } cases[] = {{6, C::newObjects, 6, 4}, {7, C::newObjects, 2, 5}, {8, C::newObjects, 1, 6},
                 {11, C::newObjects, 20, 0}, {16, C::cut, 0, 1}, {56, C::join, 0, 2}, {12, C::none, 0, 0}};
    for (const auto& c : cases) {
        const TruleTabs t = TtoolOptionsState::ruleTabs(c.tool);
        EXPECT_EQ(t.caption, c.caption) << c.tool;
        EXPECT_EQ(t.obType, c.obType) << c.tool;
        EXPECT_EQ(t.operation, c.operation) << c.tool;
        EXPECT_EQ(TtoolOptionsState::hasTabs(c.tool), c.caption != C::none) << c.tool;
    }
}

TEST_F(ToolOptionsRulesTest, CreationAppliesTheStoredSettingsMarkedSoAndWritesEachDefault) {
    put("drawing mode", "erase");
    put("trim to existing", "yes");
    put("allow overlaps", "yes");
    put("show length", "yes");
    put("show cursor buffer", "yes");
    // The sign survives in the setting but not in the controller: -35.5 is shown as "-35.50" with
    // two decimals, while ui->cursorBuffer gets 35.5.
    put("cursor buffer", "-35.5");
    put("show proximity", "yes");
    put("show angles", "yes");
    put("star tape", "yes");
    put("discard islands", "yes");
    put("show vertices", "yes");
    put("select one object", "yes");  // applied only on change
    make();
    EXPECT_EQ(ui->addMode, 3);
    // Two settings with similar names go to different fields: "trim to existing" sets the brush's
    // limitToLocal, while "allow overlaps" sets trimPolygons the other way round, so a stored yes
    // gives false.
    EXPECT_TRUE(ui->brush.limitToLocal);
    EXPECT_FALSE(ui->trimPolygons);
    EXPECT_TRUE(ui->withLengthLabel);
    EXPECT_TRUE(ui->withcursorBuffer);
    EXPECT_DOUBLE_EQ(ui->cursorBuffer, 35.5);
    EXPECT_TRUE(ui->withProximity);
    EXPECT_TRUE(ui->withAngleLabel);
    EXPECT_TRUE(ui->withStarTape);
    EXPECT_TRUE(ui->brush.discardNewIslands);
    EXPECT_TRUE(ui->showVertices);
    EXPECT_FALSE(ui->oneObjectOnly);
    EXPECT_EQ(state->text(O::cursorDistance), "-35.50");
    // Absent keys get the readers' defaults.
    EXPECT_EQ(stored("show object dialogue"), "yes");
    EXPECT_EQ(stored("text height"), "20");
    EXPECT_EQ(stored("show polygon palette"), "yes");
    EXPECT_EQ(stored("discard new islands"), "no");
}

// The stored word must match exactly, case included: "erase" gives 3, but "Erase", an empty string
// and an unknown word all fall back to 1.
TEST_F(ToolOptionsRulesTest, AnyOtherStoredDrawingModeDrawsNewPolygons) {
    for (const auto& [value, mode] : std::vector<std::pair<std::string, int>>{
             {"modify", 4}, {"erase", 3}, {"new", 1}, {"Erase", 1}, {"", 1}, {"banana", 1}}) {
        put("drawing mode", value);
        // A new state for each value, since the stored mode is taken up at construction.
        make();
        EXPECT_EQ(state->mode(), mode) << value;
        EXPECT_EQ(ui->addMode, mode) << value;
    }
}

TEST_F(ToolOptionsRulesTest, EraserDisablesOverlapsAndTrimsOnlyWithoutThemModifyDisablesBoth) {
    TtoolOptionsState& s = make();
    s.setTool(6);
    struct Step {
        int mode;
        bool overlapTicked;
        bool trimEnabled, overlapEnabled;
    };
    // In these steps the overlap box is enabled in mode 1 alone, and the trim box is enabled when
    // overlaps are unticked and the mode is not 4. The steps share one state, so each starts from
    // the boxes and mode that the one before left behind.
    for (const Step& step : std::vector<Step>{{1, false, true, true},
                                              {3, false, true, false},
                                              {3, true, false, false},
                                              {4, false, false, false},
                                              {1, true, false, true}}) {
        s.setMode(step.mode);
        // The tick is taken even where the mode disables the box, as in the third step, where mode
        // 3 is combined with overlaps allowed. The controller's trimPolygons follows the tick and
        // not the mode.
        s.setTicked(O::overlap, step.overlapTicked);
        EXPECT_EQ(s.enabled(O::trim), step.trimEnabled) << step.mode << step.overlapTicked;
        EXPECT_EQ(s.enabled(O::overlap), step.overlapEnabled) << step.mode << step.overlapTicked;
        EXPECT_EQ(ui->trimPolygons, !step.overlapTicked);
    }
    s.setMode(3);
    EXPECT_EQ(stored("drawing mode"), "erase");
    s.setMode(4);
    EXPECT_EQ(stored("drawing mode"), "modify");
    s.setMode(1);
    EXPECT_EQ(stored("drawing mode"), "new");
}

// Polygons, lines and tape keep separate keys and separate controller fields. The member pointers
// in the table let the same steps run over all three pairs.
TEST_F(ToolOptionsRulesTest, GuidesAndSnapsWriteTheShownToolsKeysAndSnapFollowsTheGuideBox) {
    struct Case {
        int tool;
        std::string word;
        bool TrgnUI::*guide;
        bool TrgnUI::*snap;
    };
    const std::vector<Case> cases = {
        {6, "polygons", &TrgnUI::withRtAngleGuidesPoly, &TrgnUI::snapToGuidesPoly},
        {7, "lines", &TrgnUI::withRtAngleGuidesLine, &TrgnUI::snapToGuidesLine},
        {15, "tape", &TrgnUI::withRtAngleGuidesTape, &TrgnUI::snapToGuidesTape},
    };
    TtoolOptionsState& s = make();
    for (const Case& c : cases) {
        s.setTool(c.tool);
        EXPECT_FALSE(s.ticked(O::rightAngle));
        EXPECT_FALSE(s.enabled(O::snap)) << "unticked guides disable Snap to guides";
        // Ticked and enabled are independent: the snap box is on by default and already applied to
        // the controller while the guide box still disables it.
        EXPECT_TRUE(s.ticked(O::snap));
        // The dot in c.snap binds tighter than the .* operator, so this reads the controller field
        // that the case points to.
        EXPECT_TRUE((*ui).*c.snap);
        s.setTicked(O::rightAngle, true);
        EXPECT_TRUE(s.enabled(O::snap));
        EXPECT_TRUE((*ui).*c.guide);
        EXPECT_EQ(stored("right angle guides for " + c.word), "yes");
        s.setTicked(O::snap, false);
        EXPECT_FALSE((*ui).*c.snap);
        EXPECT_EQ(stored("right angle guides snap for " + c.word), "no");
        s.setTicked(O::rightAngle, false);
        EXPECT_FALSE(s.enabled(O::snap));
    }
}

TEST_F(ToolOptionsRulesTest, ThePaletteBoxWritesTheToolsKeyAndHidesOrShowsThePalette) {
    TtoolOptionsState& s = make();
    s.setTool(7);
    EXPECT_FALSE(s.ticked(O::palette)) << "the panel reads line palettes with default no";
    EXPECT_EQ(s.caption(O::palette), "Show line style palette");
    s.setTicked(O::palette, true);
    EXPECT_EQ(stored("show line palette"), "yes");
    // Ticking the box sends tool 0 first and the shown tool after it; closing sends tool 0 and
    // then hide. The exact lists fix that order.
    EXPECT_EQ(palette, (std::vector<std::string>{"tool 0", "tool 7"}));
    // Leaves the calls made by paletteClosed alone in the list.
    palette.clear();
    s.paletteClosed();  // the user closed the palette
    EXPECT_FALSE(s.ticked(O::palette));
    EXPECT_EQ(stored("show line palette"), "no");
    EXPECT_EQ(palette, (std::vector<std::string>{"tool 0", "hide"}));
    s.setTool(12);
    EXPECT_TRUE(s.ticked(O::palette)) << "the edit palette's default is yes";
    s.setTool(15);
    // Tool 15 has no palette row of its own, yet a tick made there is expected under the edit
    // palette's key.
    s.setTicked(O::palette, true);
    EXPECT_EQ(stored("show edit palette"), "yes");
}

// The result of setTool tells whether it did anything. forceRebuild makes the next call act even
// though the code is the same.
TEST_F(ToolOptionsRulesTest, SetToolWithTheShownToolDoesNothingUntilARebuildIsAsked) {
    TtoolOptionsState& s = make();
    EXPECT_TRUE(s.setTool(6));
    EXPECT_FALSE(s.setTool(6));
    s.forceRebuild();
    EXPECT_TRUE(s.setTool(6));
}

TEST_F(ToolOptionsRulesTest, TheTextToolWithEmptyCaptionsSetsThePrefixText) {
    TtoolOptionsState& s = make();
    textCaption = "T1";
    s.setTool(11);
    EXPECT_EQ(Tos::ReadS(&prefer, "text caption prefix", "<none>"), "<none>");
    // Switching away is needed, because a second setTool(11) in a row would do nothing and the
    // empty caption would not be looked at.
    s.setTool(6);
    textCaption.clear();
    s.setTool(11);
    EXPECT_EQ(Tos::ReadS(&prefer, "text caption prefix", "<none>"), "Text");
}

TEST_F(ToolOptionsRulesTest, TheIslandsKeyIsReadFromItsOlderNameOnceAndWrittenUnderOne) {
    struct Case {
        std::string oldValue, newValue;  // "" absent
        bool ticked;
    };
    int n = 0;
    // The second row decides precedence: with yes under the older name and no under the newer one,
    // the box is unticked. With neither key present it is unticked too.
    for (const Case& c : std::vector<Case>{{"yes", "", true}, {"yes", "no", false}, {"", "yes", true}, {"", "", false}}) {
        // A separate file for each case, from islands1.ini to islands4.ini, so that keys written
        // by one case cannot reach the next.
        store = std::make_unique<TQVini>((root / ("islands" + std::to_string(++n) + ".ini")).string());
        prefs = std::make_unique<Tpreferences>(*store);
        // An empty string in the table means that the key is not written at all, not that it is
        // stored empty.
        if (!c.oldValue.empty()) put(kOldIslandsKey, c.oldValue);
        if (!c.newValue.empty()) put(kIslandsKey, c.newValue);
        TtoolOptionsState& s = make();
        EXPECT_EQ(s.ticked(O::newIslands), c.ticked) << c.oldValue << "/" << c.newValue;
        EXPECT_EQ(stored(kIslandsKey), c.ticked ? "yes" : "no");
        EXPECT_EQ(ui->islandChoice, c.ticked ? 2 : 0) << "a ticked box is applied at creation";
        s.setTool(16);
        // Flips the box so that a write must happen. In the first case the newer key goes from yes
        // to no while the older one keeps its yes.
        s.setTicked(O::newIslands, !c.ticked);
        EXPECT_EQ(stored(kIslandsKey), c.ticked ? "no" : "yes");
        EXPECT_EQ(stored(kOldIslandsKey), c.oldValue.empty() ? "<missing>" : c.oldValue) << "the older key is never written";
    }
}

// islandChoice combines two boxes: 1 when islands are discarded, otherwise 2 when the new-islands
// box is ticked, otherwise 0. The disabled box keeps its tick, which is why unticking discard
// brings back 2 and not 0.
TEST_F(ToolOptionsRulesTest, DiscardingIslandsDisablesTheNewIslandsBoxAndChoosesTheIslands) {
    TtoolOptionsState& s = make();
    s.setTool(16);
    s.setTicked(O::newIslands, true);
    EXPECT_EQ(ui->islandChoice, 2);
    s.setTicked(O::discardIslands, true);
    EXPECT_EQ(ui->islandChoice, 1);
    EXPECT_FALSE(s.enabled(O::newIslands));
    s.setTicked(O::discardIslands, false);
    EXPECT_EQ(ui->islandChoice, 2);
    EXPECT_TRUE(s.enabled(O::newIslands));
    s.setTicked(O::newIslands, false);
    EXPECT_EQ(ui->islandChoice, 0);
}

TEST_F(ToolOptionsRulesTest, TheJoinStyleIsARadioPairOnTheProjectsList) {
    TtoolOptionsState& s = make();
    s.setTool(56);
    // Nothing has been stored yet, so this is the default. From here on, ticking either box
    // unticks the other and writes one word to the project's list.
    EXPECT_TRUE(s.ticked(O::largestStyle));
    s.setTicked(O::firstStyle, true);
    EXPECT_FALSE(s.ticked(O::largestStyle));
    EXPECT_EQ(Tos::ReadS(&prefer, "join style", ""), "first");
    s.setTicked(O::largestStyle, true);
    EXPECT_FALSE(s.ticked(O::firstStyle));
    EXPECT_EQ(Tos::ReadS(&prefer, "join style", ""), "largest");
}

TEST_F(ToolOptionsRulesTest, BoxesWriteYesOrNoAndApplyToTheController) {
    struct Case {
        int tool;
        Topt box;
        std::string key;
        bool TrgnUI::*field;
    };
    const std::vector<Case> cases = {
        {12, O::oneObject, "select one object", &TrgnUI::oneObjectOnly},
        {7, O::length, "show length", &TrgnUI::withLengthLabel},
        {8, O::cursorBox, "show cursor buffer", &TrgnUI::withcursorBuffer},
        {12, O::proximity, "show proximity", &TrgnUI::withProximity},
        {15, O::bearings, "show angles", &TrgnUI::withAngleLabel},
        {15, O::starTape, "star tape", &TrgnUI::withStarTape},
    };
    TtoolOptionsState& s = make();
    for (const Case& c : cases) {
        s.setTool(c.tool);
        // Ticked and then unticked, so both the stored word and the controller field have to
        // follow in both directions, whatever the default was.
        s.setTicked(c.box, true);
        EXPECT_EQ(stored(c.key), "yes") << c.key;
        EXPECT_TRUE((*ui).*c.field) << c.key;
        s.setTicked(c.box, false);
        EXPECT_EQ(stored(c.key), "no") << c.key;
        EXPECT_FALSE((*ui).*c.field) << c.key;
    }
    s.setTool(6);
    // Kept out of the table because a pointer to a bool member of TrgnUI cannot reach a field
    // inside its brush.
    s.setTicked(O::trim, true);
    EXPECT_TRUE(ui->brush.limitToLocal);
    EXPECT_EQ(stored("trim to existing"), "yes");
    // Highlighting reaches the view through the showOverlap hook, so the flag set by the hook is
    // checked in place of a controller field.
    s.setTicked(O::highlight, true);
    EXPECT_TRUE(overlapShown);
    EXPECT_EQ(stored("highlight overlaps"), "yes");
    s.setTool(11);
    s.setTicked(O::fixedHeight, true);
    EXPECT_TRUE(s.enabled(O::textHeight));
    s.setTicked(O::fixedHeight, false);
    EXPECT_FALSE(s.enabled(O::textHeight));
}

TEST_F(ToolOptionsRulesTest, EditsTakeOnlyNumbersInTheLocaleAndStoreMetresWithAPoint) {
    // Makes the comma the decimal sign and the point the thousands sign. It is set before make, so
    // creation runs under it too.
    setSeparators(u',', u'.');
    TtoolOptionsState& s = make();
    EXPECT_TRUE(s.setText(O::cursorDistance, "-12,5"));
    // Typed with a comma, the distance is stored with a point, which keeps the ini file
    // independent of the locale. The controller again gets it without the sign.
    EXPECT_EQ(stored("cursor buffer"), "-12.5");
    EXPECT_DOUBLE_EQ(ui->cursorBuffer, 12.5);
    // Besides plain non-numbers, the list holds text that a C number parser would accept or
    // overflow on: "nan", "inf" and "1e999".
    for (const char* text : {"", "abc", "12m", "1e999", "--3", ",", "nan", "inf"}) {
        EXPECT_FALSE(s.setText(O::cursorDistance, text)) << text;
        EXPECT_FALSE(s.setText(O::textHeight, text)) << text;
    }
    // Refused text must leave the last good value in both the store and the controller.
    EXPECT_EQ(stored("cursor buffer"), "-12.5");
    EXPECT_DOUBLE_EQ(ui->cursorBuffer, 12.5);
    EXPECT_TRUE(s.setText(O::textHeight, "7,25"));
    EXPECT_EQ(stored("text height"), "7,25") << "the height is written as typed";
    EXPECT_FALSE(s.setText(O::trim, "3")) << "only the two edits take text";
}

}  // namespace
