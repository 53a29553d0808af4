// File buttons clicked as the user does, with the desktop's dialog answered by the test.
#include <gtest/gtest.h>

#include "controls/i_filebutton.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_File.h"
#include "foundation/p_PopUpList.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/file_dialog.h"
#include "platform/popup_menu.h"
#include "platform/testing/native_probe.h"

namespace fs = std::filesystem;

namespace {

// Holds an open button for layers that allows types 1 and 6, dra and shp, with 6 as its default,
// and collects what the button reports: file names from onResult and a count of onAbort.
class FileButtonTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        plat::setPopupList(std::make_unique<TPopupListEx>());
        maps = (root / "maps").string() + "/";
        fs::create_directories(maps);
        bSet types;
        types.set(1);
        types.set(6);
        button = new TopenFileButton(form.get(), "layers", 6, types);
        button->setBounds(10, 10, 60, 24);
        button->onResult = [this](TObject*) { results.push_back(button->filename()); };
        button->onAbort = [this](TObject*) { ++aborts; };
    }
    void TearDown() override {
        // The form goes first and takes the button with it, while the global list of recent files
        // that the button works with still exists. Clearing the pointer afterwards keeps the next
        // test from meeting a freed list.
        form.reset();
        delete recent;
        recent = nullptr;
        ControlsFormTest::TearDown();
    }
    // Makes a real file, because a name must exist on disk to be recorded as recent.
    std::string file(const std::string& name) {
        writeFileBytes(maps + name, "x");
        return maps + name;
    }
    // Clicks the button; while its drop-down is shown, picks the entry at index (or closes
    // it unchosen for -1) and keeps the drop-down's captions.
    void click(int pick = -2) {
        // The default of -2 means that no drop-down is expected: the click should lead straight to
        // the file dialog, and nothing is planned.
        if (pick != -2)
            whenShown([this, pick] {
                shown = true;
                // The pictures have to be taken while the menu is up, before the choice or the
                // Escape below closes it.
                plat::shownMenuItemImage(0, browseImage);
                if (pick >= 0) {
                    plat::shownMenuItemImage(pick, pickedImage);
                    plat::userClickShownMenuItem(pick);
                } else {
                    plat::userPressesEscapeInShownMenu();
                }
            });
        plat::userMouse(*button, plat::UserMouse::Press, 5, 5);
        plat::userMouse(*button, plat::UserMouse::Release, 5, 5);
        // Long enough to outlast the 50 ms after which the drop-down tells of its closing, so that
        // results and aborts are settled on return.
        plat::Application::processEvents(150);
    }

    std::vector<int> tags() const {
        std::vector<int> result;
        for (const TfileEntry& e : button->entries()) result.push_back(e.tag);
        return result;
    }

    std::string maps;
    TopenFileButton* button = nullptr;
    std::vector<std::string> results;
    int aborts = 0;
    bool shown = false;
    plat::Bitmap browseImage{1, 1}, pickedImage{1, 1};
};

// Whether the picture holds a pixel of strong blue, the colour of the Browse entry's types.
bool hasBlue(const plat::Bitmap& bm) {
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            const int p = bm.pixel(x, y);
            // The high byte is blue, then come green and red. Limits are used instead of one exact
            // colour: 0xD02020 counts, while white fails because its green is 0xFF.
            if ((p & 0xFF0000) >= 0xC00000 && (p & 0xFF00) < 0x6000 && (p & 0xFF) < 0x60) return true;
        }
    return false;
}

}  // namespace

TEST_F(FileButtonTest, WithoutEntriesAClickBrowsesAtOnceAndACancelFiresNothing) {
    {
        // An empty answer stands for the user cancelling the dialog. The inner block ends this
        // answer before the next one is set up.
        DialogAnswer cancel({});
        click();
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_TRUE(results.empty());
    // Cancelling a dialog that came straight from the click is silent, unlike cancelling one
    // reached through the drop-down, which fires onAbort.
    EXPECT_EQ(aborts, 0);

    const std::string a = file("a.dra");
    DialogAnswer answer({a});
    click();
    EXPECT_EQ(results, std::vector<std::string>{a});
    EXPECT_EQ(button->count(), 1);
    EXPECT_EQ(recent->getGroup("layers")[0], a);
}

TEST_F(FileButtonTest, RecentFilesOfTheAllowedTypesAreOfferedAndChosenWithTheirAmpersand) {
    const std::string tif = file("b.tif"), shp = file("c.shp"), dra = file("roads & rails.dra");
    // The newest name is listed first, so adding the dra file last puts it at index 2. The tif is
    // not an allowed type and is left out, which leaves two recent entries.
    for (const std::string& name : {tif, shp, dra}) recent->add("layers", name);
    int drawnFiles = 0;
    button->onDrawItem = [&](plat::Object*, plat::Canvas&, const plat::Rect&, bool) { ++drawnFiles; };
    click(2);  // Browse, the separator, then the newest allowed file
    EXPECT_TRUE(shown);
    EXPECT_EQ(tags(), (std::vector<int>{feBrowse, feSeparator, feRecent, feRecent}));
    // The caption drops the ampersand, leaving two spaces, but the result below still carries the
    // full name.
    EXPECT_EQ(button->entries()[2].caption(), maps + "roads  rails.dra");
    EXPECT_EQ(results, std::vector<std::string>{dra});
    EXPECT_EQ(button->resultID(), feRecent);
    EXPECT_EQ(aborts, 0);
    EXPECT_GT(drawnFiles, 0);
    EXPECT_EQ(browseImage.height(), os->gp(20));
    EXPECT_TRUE(hasBlue(browseImage));
}

TEST_F(FileButtonTest, GivingUpInTheDropDownFiresOnAbort) {
    // The extra Clear entry gives the button something to offer, so the click opens the drop-down
    // instead of browsing at once.
    button->files.withclear = true;
    DialogAnswer cancel({});
    click(-1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(aborts, 1);
    shown = false;
    click(0);  // Browse, then cancel the dialog
    EXPECT_TRUE(shown);
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_EQ(aborts, 2);
    EXPECT_TRUE(results.empty());
}

// The drop-down tells of its closing 50 ms later: a button freed in that moment hears nothing.
TEST_F(FileButtonTest, AButtonFreedAsItsDropDownClosesHearsNothingOfIt) {
    button->files.withclear = true;
    bool closed = false;
    // click() is not used here because it waits until the notice of closing has passed, and the
    // button must be freed before that.
    whenShown([&] {
        plat::userPressesEscapeInShownMenu();
        closed = true;
    });
    plat::userMouse(*button, plat::UserMouse::Press, 5, 5);
    plat::userMouse(*button, plat::UserMouse::Release, 5, 5);
    // Runs the events in short steps and stops as soon as the menu closes, well within the 50 ms.
    // The limit of 400 turns keeps a menu that does not close from hanging the test.
    for (int wait = 0; !closed && wait < 400; ++wait) plat::Application::processEvents(5);
    ASSERT_TRUE(closed);
    delete button;
    button = nullptr;
    // Lets the moment of the late notice go by; it must not reach the freed button.
    plat::Application::processEvents(150);
}

TEST_F(FileButtonTest, TheLiveLayerEntryIsGreyedWithoutALiveLayerAndGivesThePseudoName) {
    button->files.withlive = true;
    button->files.withclear = true;
    livelayerpresent = false;
    // Opened and given up just to have the entries built, so that they can be looked at.
    click(-1);
    ASSERT_EQ(tags(), (std::vector<int>{feBrowse, feClear, feLoadLive}));
    EXPECT_FALSE(button->menu->items()[2]->enabled);
    livelayerpresent = true;
    click(2);
    // The flag is global, so it is put back before the checks.
    livelayerpresent = false;
    EXPECT_EQ(results, std::vector<std::string>{"live"});
}

TEST_F(FileButtonTest, TheSaveButtonHintsAtSaving) {
    bSet types;
    types.set(1);
    types.set(6);
    // A local button on the same form: it is destroyed at the end of the test, before TearDown
    // frees the form.
    TsaveFileButton save(form.get(), "layers", 1, types);
    EXPECT_EQ(save.hint(), "Save: dra,shp");
    EXPECT_EQ(save.option, 8);
    EXPECT_EQ(button->hint(), "Open: dra,shp");
    // The types are listed in code order, so the default of 6 here and of 1 in the save button
    // give the same text.
    EXPECT_EQ(button->files.filterCap(), "(dra,shp)");
}
