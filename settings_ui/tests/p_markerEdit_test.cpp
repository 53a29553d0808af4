// The marker and vertex editors shown modally over a layer and its markers, driven through
// their edits, action lists and buttons.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_colourbutton.h"
#include "controls/i_dlg.h"
#include "foundation/i_base_hitlist.h"
#include "platform/application.h"
#include "platform/testing/dialog_answers.h"
#include "settings_ui/tests/nav_fixture.h"
#include "settings_ui/p_gotoCoordDlg.h"
#include "settings_ui/p_markerEdit.h"
#include "settings_ui/p_vertexActions.h"
#include "vector/i_Dra_layer.h"

namespace {

using navtest::clickRow;
using navtest::press;
using navtest::retype;

// The page of the modal dialog shown now.
template <class Page>
Page* shownPage() {
    // The active form is the dialog that hosts the page, and the page is its fwin. The result is
    // null when no such dialog is active or when it holds another type of page, so a caller can
    // try one type after another.
    auto* host = dynamic_cast<TQVdlg*>(plat::Application::activeForm());
    return host ? dynamic_cast<Page*>(host->fwin) : nullptr;
}

// Clicks the action's row, answering the prompt it opens with the text and OK.
void runAction(TlistBox& list, const std::vector<std::string>& captions, const char* action, const std::string& text) {
    // The row is found by caption because the list changes with the layer's contents. A failed
    // ASSERT returns from this helper alone; the calling test runs on.
    const auto it = std::find(captions.begin(), captions.end(), action);
    ASSERT_NE(it, captions.end()) << action;
    // The answer has to be set up before the click, because the click opens a modal prompt and
    // does not return until that prompt is closed. The text is used by the distance prompt; the
    // marker prompt gets a plain OK.
    whenShown([text] {
        if (auto* d = shownPage<TdistanceDlg>()) {
            retype(*d->edit1, text);
            press(*d->dlg->okbut);
        } else if (auto* m = shownPage<TmarkerDlg>()) {
            press(*m->dlg->okbut);
        }
    });
    clickRow(list, static_cast<int>(it - captions.begin()));
}

// Three markers at indexes 0 to 2 with the captions "1" to "3", all yellow, beside a live layer
// that starts empty. The tests pass the editor a marker's index and tell the markers apart by
// caption or position.
class MarkerEditTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        markers.addColumn("date", "", 1);
        markers.addColumn("colour", "", 1);
        markers.addColumn("scale", "", 1);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{100.0, 0.0}, std::pair{50.0, 50.0}}) {
            Tgob& m = *markers.getItem(markers.addPoint(x, y));
            // The count is read after the point has been added, so a caption is one more than the
            // index: the marker at index 2 is "3".
            m.setCaption(std::to_string(markers.getcount()));
            m.setcol(1, "yellow");
        }
    }
    TgobArray live, markers;
};

TEST_F(MarkerEditTest, OkStoresTheCaptionColourAndTypedPosition) {
    TMarkerEdit editor(nullptr, live, markers);
    bool cancelShown = true;
    std::string shownX;
    whenShown([&] {
        cancelShown = editor.dlg->cancelBut->visible();
        shownX = editor.xEdit->gettext();
        retype(*editor.nameEdit, "M1");
        retype(*editor.xEdit, "12.5");
        // A text that is no number leaves the coordinate as it was, so y is still 50 in the stored
        // point while x becomes 12.5.
        retype(*editor.yEdit, "not a number");
        editor.colBut->setstr("red");
        press(*editor.dlg->okbut);
    });
    // The last argument is the index of the marker to edit. The call blocks until the dialog
    // closes, so the code given to whenShown() runs inside it.
    ASSERT_TRUE(editor.execute(10, 10, 2));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(shownX, "50.00");
    const Tgob& m = *markers.getItem(2);
    EXPECT_EQ(m.caption(), "M1");
    EXPECT_EQ(m.getcol(1), "red");
    EXPECT_EQ(m.xy[0][0], (xyrec{12.5, 50}));
    // The marker's own x1 has to follow its point, not keep the old position.
    EXPECT_EQ(m.x1, 12.5);
}

TEST_F(MarkerEditTest, DeleteMarkerRemovesIt) {
    TMarkerEdit editor(nullptr, live, markers);
    whenShown([&] { press(*editor.dlg->noBut); });
    // Deleting closes the editor with true, as OK does. The later markers move down one place, so
    // index 0 now holds the one captioned "2".
    ASSERT_TRUE(editor.execute(10, 10, 0));
    ASSERT_EQ(markers.getcount(), 2);
    EXPECT_EQ(markers.getItem(0)->caption(), "2");
}

TEST_F(MarkerEditTest, ActionsDrawACircleAndALineToMarkerZero) {
    TMarkerEdit editor(nullptr, live, markers);
    std::vector<std::string> captions;
    whenShown([&] {
        // The captions are copied before any action runs, while the live layer is still empty. The
        // snap actions are not in the list then; the snap test puts a line in the layer first.
        captions = editor.actBox->items();
        runAction(*editor.actBox, captions, "Draw a circle", "10");
        // OK with no row clicked: the line goes to marker 0
        runAction(*editor.actBox, captions, "Draw line to another marker", "");
        press(*editor.dlg->okbut);
    });
    ASSERT_TRUE(editor.execute(10, 10, 2));
    EXPECT_EQ(captions, (std::vector<std::string>{"Draw a line in a specified direction", "Draw a circle",
                                                  "Draw line to another marker"}));
    ASSERT_EQ(live.getcount(), 2);
    EXPECT_EQ(live.getItem(0)->xy[0].size(), 91u);
    // The circle is centred on the marker at (50, 50) with radius 10, and its first point lies
    // straight above the centre, at y = 60.
    EXPECT_NEAR(live.getItem(0)->xy[0][0].y, 60, 1e-9);
    EXPECT_EQ(live.getItem(1)->xy[0], (Txyvalues{{50, 50}, {0, 0}}));
}

TEST_F(MarkerEditTest, ASnapStaysWhenTheEditorIsClosedWithoutOk) {
    // The marker at (50, 50) is 2 from this line but about 10.2 from either end. Within a distance
    // of 5 there is a line to snap to but no vertex.
    live.add(2, Txyvalues{{40, 52}, {60, 52}});
    TMarkerEdit editor(nullptr, live, markers);
    int redraws = 0;
    editor.onRedraw = [&](TObject*) { ++redraws; };
    std::string shownY;
    whenShown([&] {
        const std::vector<std::string> captions = editor.actBox->items();
        runAction(*editor.actBox, captions, "Snap to nearest vertex", "5");  // the hit is on a segment
        runAction(*editor.actBox, captions, "Snap to nearest line or vertex", "5");
        shownY = editor.yEdit->gettext();
        editor.dlg->cancel();  // as the window's close box
    });
    // The snap is written to the marker at once, so closing without OK returns false but does not
    // take it back.
    EXPECT_FALSE(editor.execute(10, 10, 2));
    EXPECT_EQ(markers.getItem(2)->xy[0][0], (xyrec{50, 52}));
    EXPECT_EQ(shownY, "52.00");
    // The first action moved nothing and asked for no redraw; the one counted belongs to the
    // second.
    EXPECT_EQ(redraws, 1);
}

// The vertex editor is given no index: it works on the vertex named by the live layer's hit list,
// so a test calls hitAt() before it runs the editor.
class VertexEditTest : public NavTest {
protected:
    // Records a hit exactly on an existing vertex of the item's first part. The item must already
    // be in the layer, since the hit's position is copied from it.
    void hitAt(int index, int vertex) {
        Thitrec& h = *live.hits().getitem(live.hits().add());
        h.index = index;
        h.vertex = vertex;
        h.hittype = 4;
        h.x = live.getItem(index)->xy[0][static_cast<std::size_t>(vertex)].x;
        h.y = live.getItem(index)->xy[0][static_cast<std::size_t>(vertex)].y;
    }
    TgobArray live;
};

TEST_F(VertexEditTest, OkMovesTheHitVertexAndDeleteRemovesIt) {
    live.add(2, Txyvalues{{0, 0}, {10, 0}, {20, 0}});
    hitAt(0, 1);
    {
        // The block ends this editor before the second is made. Both use the same hit: the first
        // moves vertex 1 to (10, 5) and the second deletes that vertex.
        TvertexEdit editor(nullptr, live);
        std::string shown;
        whenShown([&] {
            shown = editor.xEdit->gettext() + " " + editor.yEdit->gettext();
            retype(*editor.yEdit, "5");
            press(*editor.dlg->okbut);
        });
        ASSERT_TRUE(editor.execute(0, 0));
        EXPECT_EQ(shown, "10.00 0.00");
        EXPECT_EQ(live.getItem(0)->xy[0][1], (xyrec{10, 5}));
    }
    TvertexEdit editor(nullptr, live);
    whenShown([&] { press(*editor.dlg->noBut); });
    ASSERT_TRUE(editor.execute(0, 0));
    EXPECT_EQ(live.getItem(0)->xy[0], (Txyvalues{{0, 0}, {20, 0}}));
}

TEST_F(VertexEditTest, CutLineSplitsTheLineAndClosesTheEditor) {
    live.add(2, Txyvalues{{0, 0}, {10, 0}, {20, 0}});
    live.add(2, Txyvalues{{0, 9}, {10, 9}});
    hitAt(0, 1);
    TvertexEdit editor(nullptr, live);
    std::vector<std::string> captions;
    whenShown([&] {
        captions = editor.actBox->items();
        // Row 2 is "Cut line", as the captions checked below show. The action closes the editor
        // itself, so no button is pressed and execute() returns false.
        clickRow(*editor.actBox, 2);
    });
    EXPECT_FALSE(editor.execute(0, 0));
    EXPECT_EQ(captions, (std::vector<std::string>{"Draw a line in a specified direction", "Draw a circle", "Cut line",
                                                  "Snap to nearest vertex", "Snap to nearest line or vertex"}));
    ASSERT_EQ(live.getcount(), 3);
    EXPECT_EQ(live.getItem(0)->xy[0], (Txyvalues{{0, 0}, {10, 0}}));
    // The second half is added at the end of the layer, after the untouched line at index 1. Both
    // halves keep the cut point (10, 0).
    EXPECT_EQ(live.getItem(2)->xy[0], (Txyvalues{{10, 0}, {20, 0}}));
}

}  // namespace
