// Older style files imported by kind into a style set and into a new style-set file: the
// kinds ticked, an empty choice, the target's own file name, sources without styles, the
// source left unwritten, the name proposed, and saves killed part-way.
#include "style_ui/p_stl3importState.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "project/testing/stl_file.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// A test that calls importInto first points state.target at a set it owns; importTo takes the path
// of the new file instead. The kinds ticked stay in the state from one import to the next.
class Stl3ImportTest : public StyleUiTest {
protected:
    Tstl3importState state{[](const std::string&) { return 1.0; }};

    // roads.stl of three records, the second named in Windows-1252 ("Café").
    std::string roads() {
        std::vector<TstlRecord> records(3);
        records[0].text(stl::name, "Motorway");
        records[1].text(stl::name, "Caf\xe9");
        records[2].text(stl::name, "Lane");
        const std::string path = file("roads.stl");
        writeFileBytes(path, stlFile(records));
        return path;
    }
    static std::vector<int> types(Tstylesetrec& set) {
        std::vector<int> out;
        for (int i = 0; i < set.getcount(); ++i) out.push_back(set.getrec(i)->obType);
        return out;
    }
    // Joins each style's number and name, as in "0 Motorway", so one comparison covers numbering,
    // order and names.
    static std::vector<std::string> names(Tstylesetrec& set) {
        std::vector<std::string> out;
        for (int i = 0; i < set.getcount(); ++i) out.push_back(set.list[i] + " " + nameAt(set, i));
        return out;
    }
    using S = std::vector<std::string>;
};

TEST_F(Stl3ImportTest, PolygonsOnlyByDefault) {
    const std::unique_ptr<Tstylesetrec> set = setOf("[styles]\n10001.type=line\n10001.name=Old\n");
    set->setFileName(file("mine.QVstyles"));
    state.target = set.get();
    ASSERT_TRUE(state.importInto(roads()));
    // The single byte E9 of the source arrives as the two bytes C3 A9, its UTF-8 form.
    EXPECT_EQ(names(*set), (S{"0 Motorway", "1 Caf\xc3\xa9", "2 Lane"}));
    EXPECT_EQ(types(*set), (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(set->fileName(), file("mine.QVstyles"));  // the set keeps its own file name
    EXPECT_TRUE(set->changed);
    set->changed = false;
}

// Each kind ticked gives one style for each of the three records, grouped by kind: lines and texts
// make 2, 2, 2, 20, 20, 20. With nothing ticked the import still succeeds, and the old style 5 is
// removed.
TEST_F(Stl3ImportTest, TheKindsTickedArriveAndNoKindGivesAnEmptySet) {
    struct Case {
        bool polygons, lines, points, texts;
        std::vector<int> types;
    };
    const std::string source = roads();
    for (const Case& c : std::vector<Case>{{false, true, false, true, {2, 2, 2, 20, 20, 20}},
                                           {false, false, true, false, {1, 1, 1}},
                                           {false, false, false, false, {}}}) {
        const std::unique_ptr<Tstylesetrec> set = setOf("[styles]\n5.type=polygon\n5.name=Old\n");
        // The state is shared by all the cases, so all four kinds are set each time; otherwise a
        // tick would carry over into the next case.
        state.polygons = c.polygons, state.lines = c.lines, state.points = c.points, state.texts = c.texts;
        // The set lives for one pass of the loop only, so the target must be set anew before each
        // import.
        state.target = set.get();
        ASSERT_TRUE(state.importInto(source));
        EXPECT_EQ(types(*set), c.types);
    }
}

TEST_F(Stl3ImportTest, ASourceWithoutStylesChangesNothingAndIsReported) {
    const std::string other = file("other.stl"), empty = file("empty.stl");
    writeFileBytes(other, "not an old style file");
    writeFileBytes(empty, "");
    // Three ways to have no styles: other content, no content and no file at all.
    for (const std::string& source : {other, empty, file("missing.stl")}) {
        const std::unique_ptr<Tstylesetrec> set = setOf("[styles]\n5.type=polygon\n5.name=Old\n");
        state.target = set.get();
        TreportRecorder recorder;
        EXPECT_FALSE(state.importInto(source));
        EXPECT_EQ(names(*set), (S{"5 Old"}));
        // Counted before importTo runs, so the one report belongs to importInto.
        EXPECT_EQ(recorder.reports.size(), 1u) << source;
        EXPECT_FALSE(state.importTo(source, file("new.QVstyles")));
        EXPECT_FALSE(std::filesystem::exists(file("new.QVstyles")));
    }
}

TEST_F(Stl3ImportTest, ANewFileHoldsThePolygonStylesInUtf8AndTheSourceStaysAsItWas) {
    const std::string source = roads(), before = readFileBytes(source);
    EXPECT_EQ(Tstl3importState::proposedName(source), file("roads.QVstyles"));
    // A name of only two characters has no extension to replace and gives the bare "QVstyles".
    EXPECT_EQ(Tstl3importState::proposedName("ab"), "QVstyles");
    ASSERT_TRUE(state.importTo(source, file("roads.QVstyles")));
    EXPECT_EQ(readFileBytes(source), before);
    // Reads the saved file into a fresh set, so the checks cover what reached the disk.
    Tstylesetrec back(file("roads.QVstyles"));
    EXPECT_EQ(names(back), (S{"0 Motorway", "1 Caf\xc3\xa9", "2 Lane"}));
    EXPECT_EQ(types(back), (std::vector<int>{6, 6, 6}));
}

// The old file holds 400 styles named "old" and the new one 600 named "new 0" to "new 599". A
// whole file therefore reads as "400old" or "600new 599".
TEST_F(Stl3ImportTest, AKilledSaveLeavesTheOldFileOrTheNew) {
    std::vector<TstlRecord> records(600);
    for (int i = 0; i < 600; ++i) records[static_cast<std::size_t>(i)].text(stl::name, "new " + std::to_string(i));
    const std::string source = file("big.stl");
    writeFileBytes(source, stlFile(records));
    std::string oldStyles = "[styles]\n";
    for (int i = 1; i <= 400; ++i) oldStyles += std::to_string(i) + ".type=polygon\n" + std::to_string(i) + ".name=old\n";
    std::filesystem::create_directories(root / "out");
    TkillSweep sweep;
    sweep.writer = "version-3 import (Tstl3importState::importTo)";
    sweep.target = root / "out" / "big.QVstyles";
    sweep.putOld = [&] { writeFileBytes(sweep.target, oldStyles); };
    sweep.save = [&] { return state.importTo(source, sweep.target.string()); };
    const TstateReader read = [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) {
            Tstylesetrec set(f.string());
            // The count together with the last name shows a file cut short, which would have fewer
            // styles or another last name. An empty set reads as "0", without asking for the name
            // at index -1.
            out.push_back(std::to_string(set.getcount()) + (set.getcount() > 0 ? nameAt(set, set.getcount() - 1) : ""));
            // The set was only read, so it is left marked as unchanged before it is destroyed.
            set.changed = false;
        }
        return out;
    };
    TreportRecorder recorder;
    const TkillFigures figures = runKillSweep(sweep, read);
    // At least one kill must have been tried, or the zeros below would prove nothing.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
