// The finders, "Go to coordinate" and the distance prompts, shown modally and driven through
// their controls.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_picklatlong.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_units.h"
#include "geometry/i_LL.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "settings_ui/tests/nav_fixture.h"
#include "settings_ui/p_gotoCoordDlg.h"
#include "settings_ui/p_gotoDlg.h"
#include "vector/i_Dra_layer.h"

namespace {

using navtest::clickRow;
using navtest::press;
using navtest::retype;

// Runs the finders and the coordinate and distance prompts as real modal dialogs. Each test queues
// a callback with whenShown and then calls execute; the callback works the controls while the
// dialog is up and closes it with OK. What can be seen only while it is open is copied into local
// variables and checked after execute returns, together with the results left in the page's
// fields. The units are shared, so SetUp fixes them to metres with two decimals and TearDown
// clears them.
class GotoDlgsTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        units->LinearUnits = 2;  // metres
        units->LinearDecPlaces = 2;
    }
    void TearDown() override {
        units->clear();
        NavTest::TearDown();
    }
};

TEST_F(GotoDlgsTest, ChoosingRowsEnablesOkAndEditsClearTheChoice) {
    TgobArray layer;
    for (int i = 0; i < 12; ++i) {
        layer.addPoint(i * 100, i * 10);
        layer.getItem(i)->setCaption("p" + std::to_string(i));
    }
    Tgoto page(nullptr);
    EXPECT_FALSE(page.execute(10, 10));  // no layer: nothing shown
    page.g = &layer;
    // Each flag starts opposite to the value expected, so a callback that never ran cannot pass.
    bool okAfterChoice = false, okAfterTyping = true, polygonsOffered = true;
    int rowsAfterTyping = -1;
    std::string secondKey, zoomCaption;
    whenShown([&] {
        polygonsOffered = page.polybox->getenabled();
        // With no delay the list follows the typing at once, before its rows are counted below.
        page.findEdit->delay = 0;
        plat::userPick(*page.optBox, 0);  // serial number
        // Serial numbers sort as text, 0, 1, 10, 11, 2, so row 1 is object 1.
        secondKey = page.list->item(1);
        clickRow(*page.list, 1);
        clickRow(*page.list, 2);
        okAfterChoice = page.dlg->okbut->enabled();
        zoomCaption = page.zoomBox->caption();
        retype(*page.findEdit, "1");
        rowsAfterTyping = page.list->count();
        okAfterTyping = page.dlg->okbut->enabled();
        // Typing has cleared the choice and disabled OK, so a row must be clicked again before the
        // dialog can be accepted.
        clickRow(*page.list, 0);  // "1"
        press(*page.zoomBox);
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(10, 10));
    EXPECT_FALSE(polygonsOffered);
    EXPECT_EQ(secondKey, "1");
    EXPECT_TRUE(okAfterChoice);
    EXPECT_EQ(zoomCaption, "Zoom to objects");
    EXPECT_EQ(rowsAfterTyping, 3);  // 1, 10, 11
    EXPECT_FALSE(okAfterTyping);
    EXPECT_TRUE(page.zoomIn);
    EXPECT_EQ(page.sel, std::vector<int>{1});
    // Object 1 lies at x = 100, and a single point gives a box without width.
    EXPECT_EQ(page.x1, 100);
    EXPECT_EQ(page.x2, 100);
    EXPECT_EQ(layer.getItem(1)->state, 0);  // not selected without the option
}

TEST_F(GotoDlgsTest, APickInThePreviewChoosesTheObject) {
    TgobArray layer;
    // A closed square and, well away from it, a point. Neither has a caption, so their rows are
    // empty text.
    layer.add(6, Txyvalues{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
    layer.addPoint(300, 300);
    Tgoto page(nullptr);
    page.g = &layer;
    int pickedRow = -2;
    whenShown([&] {
        // The square's middle lies left of the point in the preview.
        const int s = page.height();
        // The preview is a square as high as the page, at its right-hand side.
        const int left = page.width() - s;
        // The search goes column by column from the left in steps of 4 pixels, so it meets the
        // square before the point, and it stops at the first hit.
        for (int x = left + 1; x < page.width() && pickedRow < 0; x += 4)
            for (int y = 0; y < s && pickedRow < 0; y += 4)
                if (page.rowAt(x, y) >= 0 && page.list->item(page.rowAt(x, y)).empty()) {
                    plat::userClick(page, x, y);
                    pickedRow = page.rowAt(x, y);
                }
        // With this box ticked OK also selects the object in the layer, which the checks below see
        // as state 3.
        press(*page.selectBox);
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(10, 10));
    ASSERT_GE(pickedRow, 0);
    ASSERT_EQ(page.sel.size(), 1u);
    EXPECT_EQ(layer.getItem(page.sel[0])->state, 3);
    // There are two objects, so 1 less the chosen index is the other one.
    EXPECT_EQ(layer.getItem(1 - page.sel[0])->state, 0);
}

// Only Return is typed and the id comes back empty, so the earlier "old" is neither offered in the
// edit nor kept on OK.
TEST_F(GotoDlgsTest, ReturnInAnEmptyObjectIdClosesWithOk) {
    TgotoID page(nullptr);
    page.id = "old";
    whenShown([&] { plat::userTypes(*page.edit, "\r"); });
    ASSERT_TRUE(page.execute());
    EXPECT_EQ(page.id, "");
}

TEST_F(GotoDlgsTest, TheGridReferenceRowShowsOnlyOnTheBritishGrid) {
    for (const int code : {0, 100}) {
        TlatLong ll;
        ll.setcode(code);
        TgotoCoord page(nullptr);
        page.LL = &ll;
        // Code 0 takes metres on the British grid, code 100 takes degrees.
        page.x = code == 0 ? 530000 : 2;
        page.y = code == 0 ? 180000 : 50;
        // Starts as the opposite of what is expected, so the check fails if the callback does not
        // run.
        bool shown = !code;
        std::string ref;
        whenShown([&] {
            shown = page.ngedit->visible();
            ref = page.ngedit->gettext();
            press(*page.dlg->okbut);
        });
        ASSERT_TRUE(page.execute(0, 0));
        EXPECT_EQ(shown, code == 0) << code;
        if (code == 0) {
            // Square TQ begins at 500000, 100000. The remaining 30000 and 80000 metres are given
            // in hundreds, as 300 and 800.
            EXPECT_EQ(ref, "TQ 300 800");
        }
        EXPECT_EQ(page.x, code == 0 ? 530000 : 2);  // OK untouched: the centre
        EXPECT_FALSE(page.showMarker());
    }
    // Without a coordinate system to work in, the dialog is refused and not shown.
    TgotoCoord none(nullptr);
    EXPECT_FALSE(none.execute(0, 0));
}

TEST_F(GotoDlgsTest, TypingAnEastingUpdatesTheReferenceAndKeepsTheText) {
    TlatLong ll;
    TgotoCoord page(nullptr);
    page.LL = &ll;
    page.x = 530000;
    page.y = 180000;
    page.markerCaption = "3";
    std::string typed, ref, captionBefore;
    bool captionEnabled = true;
    whenShown([&] {
        // The marker's caption can be edited only once its box is ticked, so this is read before
        // the box is pressed.
        captionEnabled = page.markEdit->getenabled();
        // The edit being typed in keeps its plain text, while the others are rewritten from the
        // new point. Otherwise the text would change under the user's hands.
        retype(*page.xedit, "531000");
        typed = page.xedit->gettext();
        ref = page.ngedit->gettext();
        retype(*page.ngedit, "SU 123 456");
        press(*page.markBox);
        retype(*page.markEdit, "Here");
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(0, 0));
    EXPECT_FALSE(captionEnabled);
    EXPECT_EQ(typed, "531000");
    EXPECT_EQ(ref, "TQ 310 800");
    // SU begins at 400000, 100000; 123 and 456 hundreds of metres bring it to 412300, 145600.
    EXPECT_EQ(page.x, 412300);
    EXPECT_EQ(page.y, 145600);
    EXPECT_EQ(page.xedit->gettext(), "412,300.00");
    EXPECT_TRUE(page.showMarker());
    EXPECT_EQ(page.markerCaption, "Here");
}

TEST_F(GotoDlgsTest, DistancePromptsShowDefaultsPlainlyAndReadWhatIsTyped) {
    struct Case {
        double deflt;
        std::string shown, typed;
        double read;
    };
    // Defaults show without padding zeros or unit formatting, and text that is not a number reads
    // as 0.
    for (const Case& c : std::vector<Case>{{12.5, "12.5", "7.25", 7.25}, {100, "100", "abc", 0}}) {
        TdistanceDlg page(nullptr);
        std::string shown;
        whenShown([&] {
            shown = page.edit1->gettext();
            retype(*page.edit1, c.typed);
            press(*page.dlg->okbut);
        });
        ASSERT_TRUE(page.execute("Circle", "Radius", c.deflt));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(page.distance, c.read);
    }
    TdistanceAndDirection both(nullptr);
    std::string start;
    whenShown([&] {
        start = both.edit1->gettext() + "/" + both.edit2->gettext();
        // Only the direction is typed, so the distance keeps its default of 100; the negative
        // angle comes back unchanged.
        retype(*both.edit2, "-30");
        press(*both.dlg->okbut);
    });
    ASSERT_TRUE(both.execute());
    EXPECT_EQ(start, "100/0");
    EXPECT_EQ(both.distance, 100);
    EXPECT_EQ(both.direction, -30);
}

}  // namespace
