// The own file picker shown modally and worked through real clicks and keys, on a folder tree
// the test makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dirlist.h"
#include "controls/i_dirview.h"
#include "controls/i_dlg.h"
#include "controls/i_filepicker.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "controls/i_winfilepicker.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/application.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a picker on the form and a folder holding three one-byte files and the subfolder
// roads. Opening or saving blocks until the dialog closes, so a test hands its clicks to whenShown
// before that call, and the callback has to end by closing the dialog through OK, cancel or the
// desktop box. Values read inside are copied to locals and checked after the call returns.
class FilePickerTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        // The trailing slash lets names be appended directly. getgroupdir gives the folder without
        // it, which is why the tests add one before comparing.
        maps = (root / "data" / "maps").string() + "/";
        fs::create_directories(maps + "roads");
        for (const char* name : {"a.dra", "b.shp", "c.txt"}) writeFileBytes(fs::path(maps) / name, "x");
        picker = new TfilePicker(form.get());
        // Types 1 and 6 stand for .dra and .shp here, so c.txt matches neither and must stay out
        // of the list.
        picker->setF(bSet().set(1).set(6));
        picker->setDef(1);
        picker->defaultPath = maps;
    }
    void TearDown() override {
        delete recent;
        // Cleared before the base class tears down, so that nothing later meets a pointer to the
        // deleted object.
        recent = nullptr;
        ControlsFormTest::TearDown();
    }

    static void clickCentre(plat::Control& c) { plat::userClick(c, c.width() / 2, c.height() / 2); }
    void clickOk() { clickCentre(*picker->dlg->okbut); }
    void clickListed(const std::string& caption) {
        plat::Application::processEvents(20);  // the list lays out its rows from the event loop
        for (int i = 0; i < picker->dl->count(); ++i) {
            if (picker->dl->caption(i) != caption) continue;
            // The row is found by caption, so a test doesn't depend on list order. The click lands
            // 10 pixels in from the row's left edge, at half its height.
            const plat::Rect r = picker->dl->itemRect(i);
            plat::userClick(*picker->dl, r.left + 10, (r.top + r.bottom) / 2);
            return;
        }
        // This failure doesn't end the test, so the callback carries on to the step that closes
        // the dialog.
        ADD_FAILURE() << caption << " not listed";
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (int i = 0; i < picker->dl->count(); ++i) names.push_back(picker->dl->caption(i));
        // Sorted so that expected lists can be written alphabetically. Folders are included, hence
        // roads beside the file names.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string maps;
    TfilePicker* picker = nullptr;
};

// Sets the program-wide switch for one test.
class DesktopPickerSwitch : public TscopedValue<bool> {
public:
    DesktopPickerSwitch() : TscopedValue(UseWindowsFilePicker, false) {}
};

}  // namespace

// The form is made visible first, since a child of a hidden form would prove little by not
// showing.
TEST_F(FilePickerTest, APickerMadeOnItsOwnerShowsNothingOverItUntilItsDialogOpens) {
    form->setVisible(true);
    EXPECT_FALSE(picker->visible());
    EXPECT_FALSE(picker->showing());
}

// The list starts with the default type only: a.dra and roads. Picking the combined entry, item 2
// after the two single types, adds b.shp but not c.txt. The count then says 2 files because the
// folder roads isn't counted, and the pattern reads *.* although the filter still applies.
TEST_F(FilePickerTest, TheCombinedTypeListsBothTypesAndItsCountLineEndsInAnyPattern) {
    std::vector<std::string> types, afterwards;
    std::string count;
    whenShown([&] {
        types = picker->typeBox->items();
        afterwards = listed();
        const plat::Rect last = plat::shownItemRect(*picker->typeBox, 2);
        plat::userClick(*picker->typeBox, last.left + 5, (last.top + last.bottom) / 2);
        count = picker->countLine();
        // The chosen entry's number is kept as text behind the three captions, which makes types
        // four long; the combined entry gives 256.
        types.push_back(std::to_string(picker->defaultExt()));
        // The bar separates the list before the click from the one after it, so one comparison
        // covers both.
        afterwards.push_back("|");
        for (const std::string& n : listed()) afterwards.push_back(n);
        picker->dlg->cancel();
    });
    EXPECT_FALSE(picker->open());
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[2], "*.dra,*.shp");
    EXPECT_EQ(types[3], "256");
    EXPECT_EQ(afterwards, (std::vector<std::string>{"a.dra", "roads", "|", "a.dra", "b.shp", "roads"}));
    EXPECT_EQ(count, "2 files found (*.*)");
}

// With a single type there is nothing to choose, so the type list is hidden; the up button and the
// folder list must then sit at these fixed heights.
TEST_F(FilePickerTest, OneTypeHidesTheTypeListAndTitlesTheDialogWithIt) {
    picker->setF(bSet().set(17));
    picker->setDef(17);
    plat::Rect up, list;
    bool typeListShown = true;
    std::string title;
    whenShown([&] {
        up = picker->upBut->boundsRect();
        list = picker->dl->boundsRect();
        typeListShown = picker->typeBox->visible();
        title = picker->dlg->caption();
        picker->dlg->cancel();
    });
    picker->open();
    EXPECT_FALSE(typeListShown);
    EXPECT_EQ(up.top, 28);
    EXPECT_EQ(list.top, 52);
    EXPECT_EQ(title, "Choose file - " + os->fileDescription(17));
}

TEST_F(FilePickerTest, ATypedNameIsSavedWithTheDefaultTypeAndTheFolderIsStoredForTheGroup) {
    // The second name has an extension outside the allowed types, so it is replaced: plan.old is
    // saved as plan.dra, the same result as for plan.
    for (const char* typed : {"plan", "plan.old"}) {
        // SetUp filled in a start folder. Emptying it leaves the folder stored for the group to
        // decide where the dialog starts.
        picker->defaultPath.clear();
        TwinFilePicker::setgroupdir("vector", maps);
        whenShown([&] {
            plat::userTypes(*picker->edit, typed);
            clickOk();
        });
        ASSERT_TRUE(picker->save("vector")) << typed;
        EXPECT_EQ(picker->filename(), maps + "plan.dra") << typed;
    }
    EXPECT_EQ(TwinFilePicker::getgroupdir("vector") + "/", maps);
}

TEST_F(FilePickerTest, ANameTypedAsTheDialogOpensOutlastsTheTreeScrollingToItsFolder) {
    picker->defaultPath.clear();
    TwinFilePicker::setgroupdir("vector", maps);
    std::string kept;
    whenShown([&] {
        plat::userTypes(*picker->edit, "plan");
        // Waiting 50 ms outlasts that delay, so a name lost to the tree would already be gone when
        // the edit is read.
        plat::Application::processEvents(50);  // the tree re-applies its path 10 ms after showing
        kept = picker->edit->gettext();
        clickOk();
    });
    ASSERT_TRUE(picker->save("vector"));
    EXPECT_EQ(kept, "plan");
    EXPECT_EQ(picker->filename(), maps + "plan.dra");
}

// The typed text builds up: "a" means a.dra, which exists; adding "z" gives az.dra, which doesn't;
// two backspaces empty the edit again.
TEST_F(FilePickerTest, AnExistingNameTurnsOkIntoOverwriteInRedAndAnEmptyEditDisablesIt) {
    TwinFilePicker::setgroupdir("vector", maps);
    std::string caption, newCaption;
    TColor colour = 0;
    bool enabledEmpty = true;
    whenShown([&] {
        plat::userTypes(*picker->edit, "a");
        caption = picker->dlg->okbut->caption();
        colour = picker->dlg->okbut->fontcolour;
        plat::userTypes(*picker->edit, "z");
        newCaption = picker->dlg->okbut->caption();
        plat::userTypes(*picker->edit, "\b\b");
        enabledEmpty = picker->dlg->okbut->enabled();
        picker->dlg->cancel();
    });
    EXPECT_FALSE(picker->save("vector"));
    EXPECT_EQ(caption, "Overwrite existing file");
    // The red part of a TColor is its lowest byte, so this is pure red.
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_EQ(newCaption, "Create new file");
    EXPECT_FALSE(enabledEmpty);
}

TEST_F(FilePickerTest, NewFolderBesideTwoTakenNamesMakesTheNextNumber) {
    fs::create_directory(maps + "New folder");
    fs::create_directory(maps + "New folder 1");
    TwinFilePicker::setgroupdir("vector", maps);
    whenShown([&] {
        clickCentre(*picker->newBut);
        picker->dlg->cancel();
    });
    // The result doesn't matter here: the folder is made at the click, and cancelling the dialog
    // leaves it on disk.
    picker->save("vector");
    EXPECT_TRUE(fs::is_directory(maps + "New folder 2"));
}

TEST_F(FilePickerTest, EachPathBarSegmentMovesToItsFolder) {
    std::vector<std::string> reached, expected;
    whenShown([&] {
        // Copied before any click, because moving to another folder changes the picker's own path
        // list.
        expected = picker->paths;
        // The index is unsigned, so it is tested before it is lowered; with four segments the loop
        // body sees 3, 2, 1, 0.
        for (std::size_t i = expected.size(); i-- > 0;) {
            // Going back to the full path restores all segments, since a click on a parent folder
            // shortens the bar. The box must be read after this.
            picker->setPath(maps);
            const plat::Rect b = picker->boxes[i];
            plat::userClick(*picker, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
            // Inserting at the front turns the last-to-first visits back into the order of
            // expected.
            reached.insert(reached.begin(), picker->path());
        }
        picker->dlg->cancel();
    });
    picker->open();
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(expected.front(), "/");
    EXPECT_EQ(expected.back(), maps);
    EXPECT_EQ(reached, expected);
}

// Both halves move the picker to maps. Only the accepted one may replace the stored folder, so
// after the cancel the group still has the parent folder.
TEST_F(FilePickerTest, ACancelledOpenKeepsTheGroupFolderAndAnAcceptedOneStoresIt) {
    const std::string other = (root / "data").string() + "/";
    TwinFilePicker::setgroupdir("projects", other);
    picker->defaultPath.clear();
    whenShown([&] {
        picker->setPath(maps);
        picker->dlg->cancel();
    });
    EXPECT_FALSE(picker->open("projects"));
    EXPECT_EQ(TwinFilePicker::getgroupdir("projects") + "/", other);

    whenShown([&] {
        picker->setPath(maps);
        clickListed("a.dra");
        clickOk();
    });
    ASSERT_TRUE(picker->open("projects"));
    EXPECT_EQ(picker->filename(), maps + "a.dra");
    EXPECT_EQ(TwinFilePicker::getgroupdir("projects") + "/", maps);
}

// Ticking the box closes the own dialog in both modes. An open goes on to the desktop's dialog and
// returns its answer; a save returns false without asking the desktop, so the count of questions
// stays at one while the switch stays on.
TEST_F(FilePickerTest, TickingTheDesktopBoxReopensAnOpenThereAndEndsASave) {
    const DesktopPickerSwitch guard;
    DialogAnswer desktop({maps + "b.shp"});
    int winPicks = 0;
    picker->onWinPick = [&](TObject*) { ++winPicks; };
    whenShown([&] { clickCentre(*picker->winBox); });
    ASSERT_TRUE(picker->open());
    EXPECT_EQ(winPicks, 1);
    EXPECT_EQ(desktop.asked, 1);
    EXPECT_EQ(picker->filename(), maps + "b.shp");

    // The first half left the switch on. It is turned off so that the own picker shows again for
    // the save.
    UseWindowsFilePicker = false;
    whenShown([&] { clickCentre(*picker->winBox); });
    EXPECT_FALSE(picker->save());
    EXPECT_TRUE(UseWindowsFilePicker);
    EXPECT_EQ(desktop.asked, 1);
}

TEST_F(FilePickerTest, TheDesktopsSaveDialogAsksBeforeOverwriting) {
    const DesktopPickerSwitch guard;
    // With the switch already on, save goes straight to the desktop's dialog, so no whenShown
    // callback is needed.
    UseWindowsFilePicker = true;
    DialogAnswer desktop({maps + "a.dra"});
    ASSERT_TRUE(picker->save());
    EXPECT_TRUE(desktop.request.save);
    EXPECT_TRUE(desktop.request.overwritePrompt);
    EXPECT_EQ(picker->filename(), maps + "a.dra");
}

TEST_F(FilePickerTest, DeleteAsksFirstAndMovesTheChosenFileToTheTrash) {
    // Home points into the test's tree, so that a trash folder looked up there doesn't land in the
    // user's own.
    const ScopedEnv home("HOME", root.string());
    TreportRecorder recorder;
    std::vector<std::string> kept, after;
    whenShown([&] {
        clickListed("a.dra");
        clickCentre(*picker->delBut);  // declined
        kept = listed();
        recorder.answer = true;
        // The file is chosen again before the second try, so the click on delete doesn't rely on
        // the selection surviving the declined question.
        clickListed("a.dra");
        clickCentre(*picker->delBut);
        after = listed();
        picker->dlg->cancel();
    });
    picker->open();
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::question);
    EXPECT_EQ(kept, (std::vector<std::string>{"a.dra", "roads"}));
    EXPECT_EQ(after, (std::vector<std::string>{"roads"}));
    EXPECT_FALSE(fs::exists(maps + "a.dra"));
}

TEST_F(FilePickerTest, ChoosingAFolderToSaveIntoCanMakeOneAndNameItInPlace) {
    TwinFilePicker::setgroupdir("export", maps);
    bool editing = false;
    whenShown([&] {
        picker->setPath(maps);
        clickCentre(*picker->newBut);
        plat::userFocus(*picker->dv);  // the dialog is the active window while the name is typed
        plat::Application::processEvents(40);  // the tree opens the new name for editing
        // Read before typing, because Enter ends the editing.
        editing = picker->dv->editing();
        plat::userTypes(*picker->dv, "tiles\r");
        // Lets the event loop deal with the finished name before OK takes the selected folder.
        plat::Application::processEvents(40);
        clickOk();
    });
    ASSERT_TRUE(picker->ChooseSaveDirectory("export"));
    EXPECT_TRUE(editing);
    EXPECT_TRUE(fs::is_directory(maps + "tiles"));
    EXPECT_EQ(picker->path(), maps + "tiles/");
}

TEST_F(FilePickerTest, APickerFreedAfterItsDialogShowedGoesOnce) {
    whenShown([&] { picker->dlg->cancel(); });
    EXPECT_FALSE(picker->open());
    // The plain pointer is enough for the comparison; the picker keeps the ownership of its
    // dialog.
    TQVdlg* host = picker->dlg.get();
    EXPECT_EQ(picker->parent(), host) << "the dialog keeps its page";
    delete picker;  // frees its dialog, which must not free the picker again
    // Leaves the fixture without a pointer to the deleted picker.
    picker = nullptr;
}
