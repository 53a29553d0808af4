// The General page's state: the start-up choice, the boxes and their effects, the interface
// size; the screen calibration's ruler and its apply.
#include "settings_ui/p_generalState.h"

#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "prefs_fixture.h"

namespace {

// Tests the General page's state without its controls. make() builds a state over the shared
// preferences with hooks that record their calls in the fixture, and onDisk shows what has reached
// the preferences file. The state reads its values when it is built, so a test stores what it
// wants read before calling make(). The ruler and calibration tests use their own functions and
// type and need no make().
class GeneralTest : public PrefsTest {
protected:
    // The hooks hold a pointer to the fixture, so a state must not be used after the test that
    // made it.
    TgeneralState make() {
        TgeneralHooks h;
        h.liveBackUp = [this](bool on) { backUps.push_back(on); };
        h.relativePaths = [this](bool on) { relative = on; };
        h.mapChanged = [this] { ++mapChanges; };
        return TgeneralState(*prefs, h);
    }
    // Boxes are found by key, so the tests do not depend on their order; a key that no box has
    // gives -1.
    int box(const char* key) const {
        for (std::size_t i = 0; i < generalBoxes().size(); ++i)
            if (std::string(generalBoxes()[i].key) == key) return static_cast<int>(i);
        return -1;
    }
    std::vector<bool> backUps;
    // Starts true, so that a false value proves the hook was called.
    bool relative = true;
    int mapChanges = 0;
};

// Building the state is enough to write the missing keys; no setter is called here.
TEST_F(GeneralTest, EveryValueIsReadSoTheDefaultsAreWritten) {
    const TgeneralState s = make();
    EXPECT_EQ(s.start(), TgeneralState::emptyProject);
    EXPECT_EQ(s.margin(), "120");
    EXPECT_EQ(onDisk("preferences", "Extra margin for panning"), "120");
    EXPECT_EQ(onDisk("preferences", "start project"), "");
    EXPECT_EQ(onDisk("preferences", "Use Windows file picker"), "no");
    EXPECT_TRUE(s.ticked(box("Continuously back up live layer")));
}

TEST_F(GeneralTest, TheStoredStartProjectChoosesTheItem) {
    const std::string project = path("p.geo");
    // The file has to exist: a stored project that is missing, as in the last case, shows as the
    // empty project.
    writeFileBytes(project, "[map]\r\n");
    const struct {
        std::string stored;
        TgeneralState::Start start;
        std::string file;
    } cases[] = {{"", TgeneralState::emptyProject, ""},
                 {"last", TgeneralState::lastProject, ""},
                 {project, TgeneralState::specifiedProject, project},
                 {path("deleted.geo"), TgeneralState::emptyProject, ""}};
    for (const auto& c : cases) {
        prefs->write("start project", c.stored);
        const TgeneralState s = make();
        EXPECT_EQ(s.start(), c.start) << c.stored;
        EXPECT_EQ(s.startFile(), c.file);
        EXPECT_EQ(s.fileButtonEnabled(), c.start == TgeneralState::specifiedProject);
        // Showing another choice for a missing file must not lose the stored path.
        EXPECT_EQ(onDisk("preferences", "start project"), c.stored) << "the stored value stays";
    }
}

TEST_F(GeneralTest, ChoosingAProjectAndCancellingThePickerLeavesLast) {
    TgeneralState s = make();
    // True tells the caller that a file is still to be picked; choosing the empty project below
    // returns false.
    EXPECT_TRUE(s.chooseStart(TgeneralState::specifiedProject));
    EXPECT_TRUE(s.fileButtonEnabled());
    EXPECT_EQ(mapChanges, 1);
    // A cancel goes to the last project, not back to the empty one that was set before, and writes
    // that choice.
    s.pickerCancelled();
    EXPECT_EQ(s.start(), TgeneralState::lastProject);
    EXPECT_FALSE(s.fileButtonEnabled());
    EXPECT_EQ(onDisk("preferences", "start project"), "last");
    EXPECT_TRUE(s.chooseStart(TgeneralState::specifiedProject));
    s.fileChosen(path("p.geo"));
    EXPECT_EQ(onDisk("preferences", "start project"), path("p.geo"));
    // Leaving the specified project also clears its file, both in the state and in the
    // preferences.
    EXPECT_FALSE(s.chooseStart(TgeneralState::emptyProject));
    EXPECT_EQ(s.startFile(), "");
    EXPECT_EQ(onDisk("preferences", "start project"), "");
}

TEST_F(GeneralTest, BoxesWriteTheirKeysAndReachTheRunningProgram) {
    TgeneralState s = make();
    s.setTicked(box("Continuously back up live layer"), false);
    EXPECT_EQ(backUps, std::vector<bool>{false});
    EXPECT_EQ(onDisk("preferences", "Continuously back up live layer"), "no");
    s.setTicked(box("Use relative paths when saving projects"), false);
    EXPECT_FALSE(relative);
    // showZ lives outside the fixture, so its value is put back below to keep this test from
    // affecting others.
    const bool wasZ = showZ;
    s.setTicked(box("Show Z attribute"), true);
    EXPECT_TRUE(showZ);
    EXPECT_EQ(onDisk("preferences", "Show Z attribute"), "yes");
    showZ = wasZ;
    s.setMargin("abc");  // stored as typed
    EXPECT_EQ(onDisk("preferences", "Extra margin for panning"), "abc");
}

TEST_F(GeneralTest, TheInterfaceSizeGoesToTheOptionsListWithThreeDecimals) {
    TgeneralState s = make();
    TStringList options;
    EXPECT_FALSE(s.uiSizeChanged());
    // 125 is a percentage and is stored as the factor 1.250. It goes to the list passed in, and
    // the preferences keep no "ui size".
    s.setUiSize(125, &options);
    EXPECT_EQ(Tos::ReadS(&options, "ui size", ""), "1.250");
    EXPECT_TRUE(s.uiSizeChanged());
    EXPECT_EQ(onDisk("preferences", "ui size"), "<missing>");
    EXPECT_DOUBLE_EQ(TgeneralState::uiSizeMax(1000), 170);
    // The factor 1.254 is 125.4 percent, which gives the whole position 125.
    EXPECT_EQ(TgeneralState::uiSizePosition(1.254), 125);
}

TEST_F(GeneralTest, RulerTicksAreTenMillimetresApartAndLabelledEveryHundred) {
    // At 4 pixels a millimetre and a correction of 1, ten millimetres take 40 pixels.
    const std::vector<TrulerTick> ticks = rulerTicks(4, 1.0, 30, 1000);
    // Stops the test before ticks[10] is read from a list that is too short.
    ASSERT_GE(ticks.size(), 12u);
    EXPECT_EQ(ticks[0].x, 60);
    EXPECT_EQ(ticks[1].x - ticks[0].x, 40);
    EXPECT_EQ(ticks[0].label, "0mm");
    EXPECT_EQ(ticks[1].label, "10");
    EXPECT_EQ(ticks[10].label, "100mm");
    // The last tick stays clear of the right edge: 1000 less 30 is 970.
    EXPECT_LT(ticks.back().x, 970);
    // The correction divides the spacing: 40 pixels at 1.0 become 20 at 2.0.
    const std::vector<TrulerTick> half = rulerTicks(4, 2.0, 30, 1000);
    EXPECT_EQ(half[1].x - half[0].x, 20);
    // Without a positive resolution and a correction other than 0 there is no usable spacing, so
    // the ruler is empty.
    for (double ppmm : {0.0, -3.0}) EXPECT_TRUE(rulerTicks(ppmm, 1.0, 30, 1000).empty());
    EXPECT_TRUE(rulerTicks(4, 0, 30, 1000).empty());
}

TEST_F(GeneralTest, CalibrationWritesOnlyOnApply) {
    TscrCalibState c(1.0);
    EXPECT_EQ(c.position(), 100);
    c.setPosition(87);
    EXPECT_EQ(onDisk("preferences", "screen correction"), "<missing>");  // a cancel writes nothing
    // The recorder has to exist before apply, or the report would not be caught.
    TreportRecorder recorder;
    c.apply(*prefs);
    // Position 87 is the factor 0.87, written with four decimals.
    EXPECT_EQ(onDisk("preferences", "screen correction"), "0.8700");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Restart Quorvale to apply the new screen calibrataion");
}

}  // namespace
