// The world map page headless over an outline of its own: latitude and longitude first, then
// Mercator with the grid saved and read back, the centre pickers for Orthographic only, and
// code 5001 opening once the page is registered.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_File.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_picklatlong.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecWorld.h"

namespace {

class WorldPageTest : public VecActTest {
protected:
    // Gives the page an outline of two areas in the user folder, where the map looks for it, so
    // the counts below don't depend on an installed world map. An outline left there by an earlier
    // test is overwritten.
    void SetUp() override {
        VecActTest::SetUp();
        vecActor().showDone = [this] { ++dones; };
        TgobArray outline;
        add(outline, 6, {{-60, -70}, {60, -70}, {60, -85}, {-60, -85}, {-60, -70}}, 4, "Antarctica");
        add(outline, 6, {{-50, -5}, {-35, -5}, {-35, -30}, {-50, -30}, {-50, -5}}, 7, "Brazil");
        std::filesystem::create_directories(os->appDataDir());
        drawing("world.dra", outline);
        std::filesystem::copy_file(path("world.dra"), os->appDataDir() + TworldMap::kOutlineFile,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        if (page && page->dlg) page->dlg->close();
        // Events are run between the close and the base's teardown, so that work the close has
        // queued is done while the fixture still stands.
        plat::Application::processEvents(20);
        delete recent;
        recent = nullptr;
        VecActTest::TearDown();
    }
    // Counts over all the layers of the page's frame, so a grid or a background would show in the
    // figure as well as the land.
    int objects() const {
        int n = 0;
        for (int l = 0; l < page->frame.g.getcount(); ++l) n += page->frame.g.getitem(l)->getcount();
        return n;
    }
    TvecWorld* page = nullptr;
    int dones = 0;
};

}  // namespace

TEST_F(WorldPageTest, MercatorWithItsGridIsSavedWithTheEquatorAtStyleThree) {
    page = new TvecWorld();
    page->display();
    EXPECT_EQ(page->projBox->itemIndex(), 0);
    EXPECT_EQ(objects(), 2);  // latitude and longitude, land only
    EXPECT_FALSE(page->latEdit->enabled());
    page->gridBox->setchecked(true);
    page->doClick(page->gridBox);
    // Row 0 is latitude and longitude; row 1 is Mercator, code 64.
    page->chooseRow(1);
    EXPECT_EQ(page->world.code, 64);
    ASSERT_TRUE(page->saveBut->enabled());
    // The file name is put straight into the button, so the click saves without anyone picking a
    // file.
    page->saveBut->files.fname = path("mercator.dra");
    page->doClick(page->saveBut);
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, path("mercator.dra")));
    bool equator = false, antarctica = false;
    for (int i = 0; i < saved.getcount(); ++i) {
        const Tgob& gob = *saved.getItem(i);
        // Stays false when the line is absent as well as when it has another style, so the check
        // below covers both.
        if (gob.caption() == "Equator") equator = gob.styleNumber == 3;
        antarctica = antarctica || gob.caption() == "Antarctica";
    }
    EXPECT_TRUE(equator);
    EXPECT_FALSE(antarctica);
    EXPECT_EQ(dones, 1);
    // The centre pickers were disabled for latitude and longitude; this row is the one that needs
    // a centre.
    page->chooseRow(8);  // Orthographic
    EXPECT_EQ(page->world.code, 65);
    EXPECT_TRUE(page->latEdit->enabled());
    EXPECT_TRUE(page->longEdit->enabled());
}

TEST_F(WorldPageTest, TheCodeOpensOnceThePageIsRegistered) {
    TutilityMan man;
    EXPECT_FALSE(man.opens(5001));
    registerVecWorldDialog();
    EXPECT_TRUE(man.opens(5001));
    // The registration outlasts the test, so it is set back to null; the first check above needs
    // code 5001 to be without a page.
    registerVecDialog("TvecWorld", nullptr);
}
