// The selection panel's text object page on the map view, offscreen: shown for a text
// selected first, justification copied to the other selected texts of the layer, the shown
// text's baseline turned, and a new height kept for the next new text.
#include "app/m_selOptions.h"

#include "app/tests/map_view_fixture.h"

#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "platform/testing/native_probe.h"
#include "project/p_livelayer.h"
#include "project/p_preferences.h"
#include "style_ui/p_textEdit.h"

namespace {

class TextPageTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        prefs = std::make_unique<Tpreferences>(store);
        preferences = prefs.get();
        panel = new TselOptions(*view);
    }
    // Puts an object straight into the live layer and the selection; announce is called once all
    // are in. Callers keep the reference across later adds, so the layer must not move its
    // objects.
    Tgob& add(int obType, const Txyvalues& xy) {
        Tgob& g = *live().getItem(live().add(obType, xy));
        g.state = 3;
        view->ui->selection.add(&g);
        return g;
    }
    void announce() { view->doSelect(nullptr); }
    // onClick is called by hand after the index is set; a text that is not in the box leaves the
    // index alone but still fires it.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        box.onClick(&box);  // the user's choice
    }

    TQVini store;
    std::unique_ptr<Tpreferences> prefs;
    // Members are destroyed in reverse order, so this one goes before prefs is deleted.
    TscopedValue<Tpreferences*> usePrefs{preferences, nullptr};
    TselOptions* panel = nullptr;  // the view's child
};

TEST_F(TextPageTest, RightOnThreeTextsSetsAllAndARotationTurnsTheShownBaselineOnly) {
    Tgob& shown = add(20, {{1000, 1000}, {1010, 1000}});
    Tgob& second = add(20, {{1100, 1000}, {1110, 1000}});
    Tgob& third = add(20, {{1200, 1000}, {1210, 1000}});
    // A line in the same selection shows that the copying passes over objects that are not texts.
    Tgob& line = add(2, {{900, 900}, {950, 950}});
    announce();
    ASSERT_TRUE(panel->visible());
    TtextEdit& page = *panel->te;
    EXPECT_TRUE(page.visible());
    EXPECT_EQ(page.state.fg, &shown);
    EXPECT_EQ(page.state.fga, shown.g);
    EXPECT_EQ(page.rtEdit->gettext(), "0");
    choose(*page.Hbox, "right");
    plat::userClick(*page.rtEdit, 5, 5);
    // Two backspaces clear the box before 90 is typed.
    plat::userTypes(*page.rtEdit, "\b\b90");
    for (Tgob* g : {&shown, &second, &third}) {
        EXPECT_EQ(g->hjustify(), 2);
        EXPECT_EQ(g->textrotation(), 90);
    }
    // The baseline turns about its first point and keeps its length of 10: its end goes from
    // (1010, 1000) to (1000, 990). The other texts take the angle, but their points stay as they
    // were.
    EXPECT_NEAR(shown.xy.front()[1].x, 1000, 1e-9);
    EXPECT_NEAR(shown.xy.front()[1].y, 990, 1e-9);
    EXPECT_EQ(second.xy.front()[1].x, 1110);
    EXPECT_EQ(line.hjustify(), 0);
    EXPECT_EQ(line.xy.front()[1].x, 950);
    choose(*page.Hbox, "stretched");
    EXPECT_FALSE(page.rtEdit->getenabled());
}

TEST_F(TextPageTest, ANewHeightIsTheNextNewTextsHeight) {
    Tgob& text = add(20, {{1000, 1000}, {1010, 1000}});
    announce();
    TtextEdit& page = *panel->te;
    EXPECT_EQ(page.state.fga, nullptr);  // one object
    page.htEdit->setText("0");
    page.htEdit->setText("7");
    const double metres = units->LinearValue("7");
    EXPECT_DOUBLE_EQ(text.textheight(), metres);
    ASSERT_TRUE(live().newObject(20, {{1500, 1500}}));
    EXPECT_DOUBLE_EQ(live().getItem(live().getcount() - 1)->textheight(), metres);
}

TEST_F(TextPageTest, APointShownFirstHidesThePage) {
    // The object selected first decides: with a point ahead of the text the panel shows, but not
    // this page.
    add(1, {{1000, 1000}});
    add(20, {{1100, 1000}, {1110, 1000}});
    announce();
    ASSERT_TRUE(panel->visible());
    EXPECT_FALSE(panel->te->visible());
}

}  // namespace
