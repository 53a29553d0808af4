// "Modify captions" on its frame: "multiple items" of "numeric ID" then "area" chosen through
// the multi-item editor saves each object's id and area as its caption; the Quorvale 3 id is
// listed only with its preference; mode 1 moves every label by the offsets typed.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_units.h"
#include "platform/testing/native_probe.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_multiLabelsPage.h"
#include "vector_tools/p_vecCaptionsDlg.h"

namespace {

// Adds to the page fixture what the captions tests share: a drawing to open and a way to choose a
// source by its id instead of by its row, since rows shift when the list gains or loses an entry.
class VecCaptionsDlgTest : public VecPageTest {
protected:
    std::string squares() {
        TgobArray g;
        // Two 10 by 10 squares, one from x 0 and one from x 20, so each has the area of 100 that
        // the caption test expects.
        for (int i = 0; i < 2; ++i) add(g, 6, {{20.0 * i, 0}, {20.0 * i, 10}, {20.0 * i + 10, 10}, {20.0 * i + 10, 0}, {20.0 * i, 0}}, 1);
        return drawing("squares.dra", g);
    }
    // Gives the row of a source id in the page's list, or -1 when the id is not offered; the
    // preference test relies on that -1.
    static int rowOf(const TvecCaptions& page, int id) {
        for (std::size_t i = 0; i < page.sources.size(); ++i)
            if (page.sources[i].id == id) return static_cast<int>(i);
        return -1;
    }
    // Setting the index alone is not taken as a click here, so the list's handler is called as
    // well.
    static void pick(TvecCaptions& page, int id) {
        page.dataList->setItemIndex(rowOf(page, id));
        page.dataList->onClick(page.dataList);
    }
};

TEST_F(VecCaptionsDlgTest, MultipleItemsOfIdThenAreaSaveBothAsTheCaption) {
    TvecCaptions& page = shown(new TvecCaptions(0), squares());
    EXPECT_TRUE(page.allBox->checked());
    EXPECT_FALSE(page.dataList->enabled());
    // The list is disabled while the box for all objects is checked; a real click on the data box
    // switches the page over, which the checks before and after it show.
    plat::userClick(*page.dataBox, 3, 3);
    EXPECT_TRUE(page.dataList->enabled());
    pick(page, kCaptionMultiple);
    EXPECT_TRUE(page.multiBut->enabled());
    // Set before the button is clicked, because the click opens the editor and reads the result;
    // the inner handler answers in place of a user.
    page.onEditor = [](TmultiLabelsPage& editor) {
        editor.onShow = [&editor](TQVdlg&) {
            editor.state.add(0);  // "numeric ID": the list less its first ("default caption")
            editor.state.add(1);  // "area"
            return 1;
        };
    };
    page.multiBut->onClick(page.multiBut);
    ASSERT_EQ(page.namefields.size(), 2u);
    // Editor entries 0 and 1 come back as the source ids 2 and 3, in the order they were added.
    EXPECT_EQ(page.namefields[0].id, 2);
    EXPECT_EQ(page.namefields[1].id, 3);
    choose(*page.saveBut, path("captioned.dra"));
    TgobArray back;
    read(back, path("captioned.dra"));
    ASSERT_EQ(back.getcount(), 2);
    const TunitsRec& u = map->units;
    const std::string area = units->areaStrEx(100, u.areaDecPlaces, u.AreaUnits, true);  // the project's unit
    for (int i = 0; i < 2; ++i) EXPECT_EQ(back.getItem(i)->caption(), std::to_string(i) + "|" + area);
    close(page);
}

TEST_F(VecCaptionsDlgTest, TheQuorvale3IdWaitsForItsPreference) {
    // The preference is a global, so its value is kept and put back for the tests that follow.
    const bool kept = showQV3id;
    for (const bool on : {false, true}) {
        showQV3id = on;
        TvecCaptions& page = shown(new TvecCaptions(0), squares());
        EXPECT_EQ(rowOf(page, 20) >= 0, on);
        close(page);
        // Lets the closed page finish its pending events before the next one is opened.
        plat::Application::processEvents(20);
    }
    showQV3id = kept;
}

TEST_F(VecCaptionsDlgTest, OffsetsMoveEveryLabelFromItsSeed) {
    TvecCaptions& page = shown(new TvecCaptions(1), squares());
    ASSERT_TRUE(page.xEdit->enabled());
    page.xEdit->settext("10");
    page.yEdit->settext("-5");
    choose(*page.saveBut, path("moved.dra"));
    TgobArray back;
    read(back, path("moved.dra"));
    // Both objects are read back from the saved file, so the offsets are checked after a write and
    // a read, not just in the page.
    ASSERT_EQ(back.getcount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.getItem(i)->labelx(), 10);
        EXPECT_EQ(back.getItem(i)->labely(), -5);
    }
    close(page);
}

}  // namespace

namespace {
TEST_F(VecCaptionsDlgTest, OpenedWithoutASourceItWaitsAndCloses) {
    // No drawing is given, so the page runs its events with nothing loaded and its options must
    // stay disabled.
    auto* page = new TvecCaptions(0);
    page->display();
    plat::Application::processEvents(500);
    EXPECT_FALSE(page->allBox->getenabled());
    close(*page);
}
}  // namespace
