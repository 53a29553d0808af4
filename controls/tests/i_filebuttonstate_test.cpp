// The file button's texts, drop-down entries, choices and dialog filters.
#include <gtest/gtest.h>

#include "controls/i_filebuttonstate.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

// The result is a set, so the order of the codes given and any repeats make no difference.
bSet codes(std::initializer_list<int> list) {
    bSet set;
    for (int code : list) set.set(static_cast<std::size_t>(code));
    return set;
}

// Tests the state behind the file button without a form or a click. The os object is started
// because the type descriptions come from it, and the global recent list is made because choosing
// a file writes to it.
class FileButtonStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        recent = new Trecent();
        dir = root / "maps";
        fs::create_directories(dir);
    }
    void TearDown() override {
        delete recent;
        // The pointer is global, so it is cleared to keep later tests away from the freed list.
        recent = nullptr;
        FoundationTest::TearDown();
    }
    std::string file(const std::string& name) {
        writeFileBytes(dir / name, "x");
        return (dir / name).string();
    }
    static std::vector<int> tags(const std::vector<TfileEntry>& entries) {
        std::vector<int> result;
        for (const TfileEntry& e : entries) result.push_back(e.tag);
        return result;
    }

    fs::path dir;
};

}  // namespace

TEST_F(FileButtonStateTest, AllowedTypesGiveTheHintTheBrowseCaptionAndTheDialogFilterIndex) {
    struct Case {
        bSet filter;
        int defaulttype;
        bool save;
        const char* hint;
        const char* cap;
        int defaultext;
        int index;
    };
    // The index counts from 1 in code order: with dra and shp allowed, a default of 6 is the
    // second filter. A default of 2 is not allowed and becomes 0; the open dialog then gets index
    // 0, while the save dialog falls back to the first filter.
    for (const Case& c : {Case{codes({1, 6}), 6, false, "Open: dra,shp", "(dra,shp)", 6, 2},
                          Case{codes({1, 6}), 1, true, "Save: dra,shp", "(dra,shp)", 1, 1},
                          Case{codes({1, 6}), 2, false, "Open: dra,shp", "(dra,shp)", 0, 0},
                          Case{codes({1, 6}), 2, true, "Save: dra,shp", "(dra,shp)", 0, 1},
                          Case{codes({255}), 255, false, "Open: *", "(*)", 255, 1}}) {
        // Code 255 stands for files of any type, so its hint and caption show a star.
        const TfileButtonState state("layers", c.defaulttype, c.filter, c.save);
        EXPECT_EQ(state.hint(), c.hint);
        EXPECT_EQ(state.filterCap(), c.cap);
        EXPECT_EQ(state.defaultext, c.defaultext);
        EXPECT_EQ(fileDialogFilters(state.filter(), state.defaultext, c.save).index, c.index)
            << c.hint << " default " << c.defaulttype;
    }
}

TEST_F(FileButtonStateTest, DialogFiltersListTheAllowedTypesInCodeOrder) {
    // The codes are given as 6, 1 but the filters come out as dra, then shp: the set keeps no
    // order of its own.
    const TfileFilters filters = fileDialogFilters(codes({6, 1}), 6, false);
    ASSERT_EQ(filters.items.size(), 2u);
    EXPECT_EQ(filters.items[0].description, os->fileDescription(1));
    EXPECT_EQ(filters.items[0].pattern, "*.dra");
    EXPECT_EQ(filters.items[1].pattern, "*.shp");
}

TEST_F(FileButtonStateTest, AFilterListOfExtensionsAllowsTheirTypesWithTheFirstAsDefault) {
    TfileButtonState state("layers", 1, codes({2}), false);
    // The list replaces both the allowed types and the default given to the constructor. shp comes
    // first, so the default becomes 6, although the caption still lists dra first.
    state.setFilter("shp,dra");
    EXPECT_EQ(state.filter(), codes({1, 6}));
    EXPECT_EQ(state.defaultext, 6);
    EXPECT_EQ(state.filterCap(), "(dra,shp)");
    state.setFilter("");
    EXPECT_TRUE(state.filter().none());
    EXPECT_EQ(state.defaultext, 0);
}

TEST_F(FileButtonStateTest, RecentFilesOfOtherTypesAreLeftOutUnderOneSeparator) {
    TStringList files;
    // The files are really written to the test folder, one of them of a type that is not allowed.
    for (const char* name : {"a.dra", "b.tif", "c.shp"}) files.add(file(name));
    TfileButtonState state("layers", 6, codes({1, 6}), false);
    const auto entries = state.entries(files, false);
    // b.tif is dropped, so the third file moves up into the fourth entry. The files keep the order
    // of the list passed in.
    EXPECT_EQ(tags(entries), (std::vector<int>{feBrowse, feSeparator, feRecent, feRecent}));
    EXPECT_EQ(entries[2].text, files[0]);
    EXPECT_EQ(entries[3].text, files[2]);

    TfileButtonState any("layers", 0, codes({255}), false);
    EXPECT_EQ(tags(any.entries(files, false)),
              (std::vector<int>{feBrowse, feSeparator, feRecent, feRecent, feRecent}));
    // With no recent files there is nothing to divide, so the separator is left out as well.
    EXPECT_EQ(tags(state.entries(TStringList(), false)), std::vector<int>{feBrowse});
}

TEST_F(FileButtonStateTest, EntriesFollowTheOptionsAndTheLiveLayer) {
    struct Case {
        // present is whether a live layer exists and is passed to entries(); the five before it
        // are set on the state.
        bool save, live, append, select, clear, present;
        std::vector<int> tags;
    };
    // Entries come in a fixed order: custom ones, Browse, Clear, the live layer, append,
    // selection. Without a live layer, append and selection are left out, while load or save stays
    // in the list but greyed. In the last case withlive is off, so append and selection are
    // missing although both were asked for.
    for (const Case& c : {Case{false, true, false, true, false, false, {11, feBrowse, feLoadLive}},
                          Case{false, true, false, true, true, true,
                               {11, feBrowse, feClear, feLoadLive, feSelection}},
                          Case{true, true, true, false, false, false, {11, feBrowse, feSaveLive}},
                          Case{true, true, true, true, false, true,
                               {11, feBrowse, feSaveLive, feAppendLive, feSelection}},
                          Case{true, false, true, true, true, true, {11, feBrowse, feClear}}}) {
        TfileButtonState state("layers", 1, codes({1}), c.save);
        state.withlive = c.live;
        state.withLiveAppend = c.append;
        state.withSelect = c.select;
        state.withclear = c.clear;
        // 11 is the id of a custom entry; it comes back as the entry's tag and stands ahead of
        // Browse.
        Tos::addListID(&state.customList, "North sheet", 11);
        const auto entries = state.entries(TStringList(), c.present);
        EXPECT_EQ(tags(entries), c.tags) << c.save << c.present;
        for (const TfileEntry& e : entries) {
            if (e.tag == feLoadLive || e.tag == feSaveLive) {
                // Greying is checked for the two live entries alone, since append and selection
                // appear just when a live layer is present.
                EXPECT_EQ(e.enabled, c.present);
            }
        }
    }
    TfileButtonState open("layers", 1, codes({1}), false);
    open.withlive = open.withSelect = true;
    const auto entries = open.entries(TStringList(), true);
    EXPECT_EQ(entries[1].caption(), "Load from live layer");
    EXPECT_EQ(entries[2].caption(), "Load from live layer selection");
}

TEST_F(FileButtonStateTest, ChoosingAnEntrySetsTheFileNameAndTheResultId) {
    struct Case {
        int tag;
        TfileAction action;
        const char* fname;  // nullptr: unchanged
        bool multiKept;
    };
    // The live entries put a fixed pseudo name in place of a file name. Browse leaves the name
    // alone, as the dialog has still to supply one. Any other tag, such as 42, is a custom entry
    // whose own text becomes the name.
    for (const Case& c : {Case{feLoadLive, TfileAction::result, "live", true},
                          Case{feSaveLive, TfileAction::result, "live", true},
                          Case{feAppendLive, TfileAction::result, "live append", true},
                          Case{feSelection, TfileAction::result, "select", true},
                          Case{feClear, TfileAction::result, "", false},
                          Case{feBrowse, TfileAction::browse, nullptr, true},
                          Case{42, TfileAction::result, "North sheet", false}}) {
        TfileButtonState state("layers", 1, codes({1}), false);
        state.fname = "old.dra";
        // Filled beforehand so that the checks can tell a cleared list of names from one that was
        // kept.
        state.fmultiname = "/d/|old.dra";
        const TfileEntry entry{c.tag, c.tag == 42 ? "North sheet" : ""};
        EXPECT_EQ(state.choose(entry), c.action) << c.tag;
        EXPECT_TRUE(state.processed);
        // The result id is the tag of the entry chosen, also for Browse, before any file is known.
        EXPECT_EQ(state.fid, c.tag);
        EXPECT_EQ(state.fname, c.fname ? c.fname : "old.dra") << c.tag;
        EXPECT_EQ(state.fmultiname.empty(), !c.multiKept) << c.tag;
    }
}

TEST_F(FileButtonStateTest, ARecentNameWithAnAmpersandShowsWithoutItAndIsChosenWithIt) {
    const std::string name = file("roads & rails.dra");
    TStringList files;
    files.add(name);
    TfileButtonState state("layers", 1, codes({1}), false);
    // The single file comes after Browse and the separator, so it is the last entry.
    const TfileEntry entry = state.entries(files, false).back();
    // The entry carries two forms: text with the true name, and caption without the ampersand.
    // choose() must take the text, or the name would point to a file that does not exist.
    EXPECT_EQ(entry.caption(), (dir / "roads  rails.dra").string());
    EXPECT_EQ(state.choose(entry), TfileAction::result);
    EXPECT_EQ(state.fname, name);
    EXPECT_EQ(recent->getGroup("layers")[0], name);
}

TEST_F(FileButtonStateTest, OnlyExistingChosenFilesAreRecordedAsRecent) {
    TfileButtonState state("layers", 1, codes({1}), false);
    // This file was never written, so choosing it records nothing. The custom entry after it is
    // just a label and must not be recorded either.
    state.choose({feRecent, (dir / "gone.dra").string()});
    state.choose({12, "North sheet"});
    EXPECT_EQ(recent->getGroup("layers").count(), 0);

    const std::string a = file("a.dra"), b = file("b.dra");
    state.fname = a;
    // The list of several names starts with the folder, then gives the bare names, parted by bars.
    state.fmultiname = dir.string() + "/|a.dra|b.dra";
    state.recordBrowsed(true);
    EXPECT_EQ(recent->getGroup("layers").count(), 1);
    // The counts run on from one call to the next: one name after the call with true, then two and
    // not three after the call with false, so a name already there is not listed twice.
    state.recordBrowsed(false);
    EXPECT_EQ(recent->getGroup("layers").count(), 2);
}

TEST_F(FileButtonStateTest, AsListGivesTheFolderAndTheBareNames) {
    TfileButtonState state("layers", 1, codes({1}), false);
    // Starts with a value, so that a call that left the folder untouched would be noticed.
    std::string folder = "x";
    TStringList names;
    EXPECT_EQ(state.asList(folder, names), 0);
    EXPECT_EQ(folder, "");

    state.fname = "/data/a.dra";
    state.fmultiname = "/data/|a.dra|b.dra";
    // The count is of files, not of parts: the folder at the head of the list goes into its own
    // argument, leaving two names.
    EXPECT_EQ(state.asList(folder, names), 2);
    EXPECT_EQ(folder, "/data/");
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[0], "a.dra");
    EXPECT_EQ(names[1], "b.dra");

    // Choosing a recent file replaces the earlier choice of several. The next asList must give one
    // name, with the folder cut from the full path, and must not add to the names left from the
    // call before.
    state.choose({feRecent, "/maps/c.dra"});
    EXPECT_EQ(state.asList(folder, names), 1);
    EXPECT_EQ(folder, "/maps/");
    EXPECT_EQ(names[0], "c.dra");
}
