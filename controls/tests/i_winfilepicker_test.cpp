// Browsing through the desktop's open and save dialogs, answered by the test.
#include <gtest/gtest.h>

#include "controls/i_winfilepicker.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_File.h"
#include "platform/file_dialog.h"

namespace fs = std::filesystem;

namespace {

class WinFilePickerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The trailing slash is part of a stored group folder; the tests below compare against
        // that form.
        maps = (root / "maps").string() + "/";
        fs::create_directories(maps);
        TwinFilePicker::setgroupdir("layers", maps);
        // Allows types 1 and 6, so a type's place in the dialog's filter list differs from its
        // code.
        picker.filter.set(1);
        picker.filter.set(6);
    }
    void TearDown() override {
        // The remembered folders are held in a global; deleting and nulling it keeps one test's
        // folders out of the next.
        delete recent;
        recent = nullptr;
        ControlsTest::TearDown();
    }
    std::string maps;
    TwinFilePicker picker;
};

}  // namespace

TEST_F(WinFilePickerTest, OpenOffersTheAllowedTypesFromTheGroupsFolderAndTakesEveryChosenFile) {
    picker.defaultext = 6;
    picker.multiselect = true;
    const std::string other = (root / "other").string() + "/";
    fs::create_directories(other);
    DialogAnswer answer({other + "a.dra", other + "b.dra"});
    ASSERT_TRUE(picker.open("layers"));
    EXPECT_FALSE(answer.request.save);
    // The dialog gets the folder without its trailing slash, hence the cut of one character.
    EXPECT_EQ(answer.request.startFolder, maps.substr(0, maps.size() - 1));
    ASSERT_EQ(answer.request.filters.size(), 2u);
    EXPECT_EQ(answer.request.filters[1].pattern, "*.shp");
    // The index counts from 1 over the allowed types: type 6 is second of {1, 6}, so 2.
    EXPECT_EQ(answer.request.filterIndex, 2);
    EXPECT_EQ(answer.request.defaultSuffix, "shp");
    EXPECT_TRUE(answer.request.multiSelect);

    EXPECT_EQ(picker.filename(), other + "a.dra");
    EXPECT_EQ(picker.fpath, other);
    // The joined form is the folder followed by a bar and the bare name for each file; a single
    // file keeps the same form.
    EXPECT_EQ(picker.multiname(), other + "|a.dra|b.dra");
    EXPECT_EQ(picker.filenames().count(), 2);
    EXPECT_EQ(picker.ShortFilenames()[1], "b.dra");
    // A successful choice moves the group's folder from maps to the folder the files came from.
    EXPECT_EQ(recent->getrecent("layers"), other);
}

TEST_F(WinFilePickerTest, FilterIndexOfADefaultOutsideTheTypes) {
    // Type 2 is not among the allowed 1 and 6. Saving then falls back to the first filter, index
    // 1, while opening passes 0; neither gets a default suffix. The empty answer acts as a cancel,
    // so both calls return false.
    for (const bool save : {false, true}) {
        TwinFilePicker p;
        p.filter = picker.filter;
        p.defaultext = 2;
        DialogAnswer answer({});
        EXPECT_FALSE(save ? p.save("") : p.open(""));
        EXPECT_EQ(answer.request.filterIndex, save ? 1 : 0);
        EXPECT_EQ(answer.request.defaultSuffix, "");
    }
}

TEST_F(WinFilePickerTest, SaveStartsWithTheNameAsksBeforeOverwritingAndStoresTheFolder) {
    picker.defaultext = 1;
    picker.fname = "plan.dra";
    DialogAnswer answer({maps + "plan.dra"});
    ASSERT_TRUE(picker.save("layers"));
    EXPECT_TRUE(answer.request.save);
    EXPECT_EQ(answer.request.fileName, "plan.dra");
    EXPECT_TRUE(answer.request.overwritePrompt);
    EXPECT_FALSE(answer.request.multiSelect);
    EXPECT_EQ(picker.multiname(), maps + "|plan.dra");
    EXPECT_EQ(picker.filenames().count(), 1);
}

TEST_F(WinFilePickerTest, ACancelledDialogLeavesTheNameAndTheGroupsFolder) {
    picker.fname = "kept.dra";
    // A folder already set on the picker wins over the group's folder as the starting point.
    picker.fpath = (root / "elsewhere").string();
    DialogAnswer answer({});
    EXPECT_FALSE(picker.open("layers"));
    EXPECT_EQ(answer.request.startFolder, (root / "elsewhere").string());
    EXPECT_EQ(picker.filename(), "kept.dra");
    EXPECT_EQ(recent->getrecent("layers"), maps);
}
