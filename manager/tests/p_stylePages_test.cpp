// The vector Style page through clicks: bound in the layer set-up and the live-layer page,
// its tabs greyed by the layer, the style-set boxes, the modifier editor answered, the label
// source list, style option and circle page, the multi-item editor confirmed, and the style
// previews and external fields of the choice page's lists.
#include "manager/p_stylePages.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "manager/p_labelPages.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_livePages.h"
#include "manager/p_modPages.h"
#include "style_ui/p_labelTabs.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "manager/tests/manager_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "style/i_styleset.h"
#include "vector_tools/p_multiLabelsPage.h"

namespace {

// Clicks through the vector Style page inside the real manager window and checks the result in the
// layer's style link, mostly as the lines it would save. A test adds a layer, opens its style tab
// with openStyles, then picks tabs, boxes and list rows as a user would. Editors that would wait
// for a user are answered from their onEditor and onShow callbacks, which have to be set before
// the click that opens them. The last tests draw list items into a bitmap and count pixels by
// colour.
class StylePagesTest : public ManagerTest {
protected:
    // A drawing of squares with the columns named, one square per row of values.
    std::string table(const std::string& name, const std::vector<std::string>& columns,
                      const std::vector<std::vector<std::string>>& rows) {
        TgobArray g;
        // Columns come before the objects, so that setcol has a column to write each value to.
        for (const std::string& c : columns) g.addColumn(c, "", 1);
        double x = 0;
        for (const auto& row : rows) {
            Tgob& ob = *g.getItem(g.add(6, Txyvalues{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}));
            for (std::size_t c = 0; c < row.size(); ++c) ob.setcol(static_cast<int>(c), row[c]);
            x += 20;
        }
        EXPECT_TRUE(TwriteDra().write(g, (root / name).string()));
        return (root / name).string();
    }
    // The text is cleared directly, then focus and typing go through the platform layer as a
    // user's would, so the page's own handlers see the input.
    static void retype(Tedit& edit, const std::string& text) {
        edit.settext("");
        plat::userFocus(edit);
        plat::userTypes(edit, text);
    }
    TlayerSetUp& setUp() const { return *list().layerSetup; }
    TstylePage& page() const { return *setUp().styleP; }
    Tlayer& layer(int i) const { return *map->getitem(i); }
    // Row 0 is the live layer, so the map's layer i is opened with row i + 1.
    void openStyles(int row) {
        clickRow(*list().listBox, row);
        clickTab(*setUp().tabs, setUp().styleT);
    }
    // Asks the link for the lines it would put in a project file, so a test sees what is stored
    // and not what the page shows.
    std::vector<std::string> saved(const TstyleLink& link) const {
        TStringList l;
        link.saveToIni(l);
        std::vector<std::string> lines;
        for (int i = 0; i < l.count(); ++i) lines.push_back(l[i]);
        return lines;
    }
    // The whole line has to match; a line that merely contains the text does not count.
    bool has(const TstyleLink& link, const std::string& line) const {
        for (const std::string& l : saved(link))
            if (l == line) return true;
        return false;
    }
};

TEST_F(StylePagesTest, AVectorLayersStyleTabHoldsThePageAndTwoFilesGreyModifyStyle) {
    list().addLayer(drawing("a.dra"));
    openStyles(1);
    EXPECT_EQ(setUp().styleT->page(), static_cast<plat::Control*>(&page()));
    EXPECT_EQ(page().flay, &layer(0));
    EXPECT_FALSE(page().editT->enabled) << "no live layer set editor for a map layer";
    EXPECT_FALSE(page().modT->grayed);

    layer(0).styleLink->labelOption = 3;  // behind the page's back
    page().setLay(&layer(0));
    EXPECT_EQ(page().labelsP->choiceP->list->itemIndex(), 0) << "the same layer again does nothing";

    TStringList more;
    more.add(drawing("b.dra", {{50, 50}}));
    layer(0).load(more);
    // Because setLay ignores the layer it already shows, null goes in between to make the page
    // read the second file.
    page().setLay(nullptr);
    page().setLay(&layer(0));
    EXPECT_TRUE(page().modT->grayed);
    EXPECT_FALSE(page().choiceP->boxes[2]->getenabled());
    EXPECT_FALSE(page().choiceP->boxes[3]->getenabled());
}

TEST_F(StylePagesTest, TheLiveLayersOwnSetMakesItsEditorSelectableAndTheProjectSetGreysIt) {
    Tlivelayer& live = *map->liveLayer;
    // The word self marks a live layer with a style set of its own, and an empty text, seen after
    // the press, means the project's set. It is put in before setProj gives the page its project.
    live.fstylefile = "self";
    TlivePage& livePage = *list().livepage;
    livePage.setProj(ownProject.get());
    TstylePage& styles = *livePage.styleP;
    EXPECT_TRUE(styles.editT->enabled);
    EXPECT_FALSE(styles.editT->grayed);
    EXPECT_TRUE(styles.setP->intBox->checked());
    press(*styles.setP->projBox);
    EXPECT_EQ(live.fstylefile, "");
    EXPECT_TRUE(styles.editT->grayed) << "at once";
}

TEST_F(StylePagesTest, AFixedLineWidthFromTheEditorIsWritten) {
    list().addLayer(drawing("a.dra"));
    openStyles(1);
    clickTab(*page().tabs, page().modT);
    clickTab(*page().modP->tabs, page().modP->lineT);
    TstyleModPage& lines = *page().modP->lineP;
    // The checks sit inside callbacks, so without this flag the test would pass even if the editor
    // never opened.
    bool shown = false;
    lines.onEditor = [&](TstyleModBox& box) {
        // Answers the dialog without showing it. onPreShow has to be called by hand before the
        // boxes are read, and returning 1 confirms the editor, so the size is written.
        box.onShow = [&](TQVdlg& dlg, plat::Control&) {
            if (dlg.onPreShow) dlg.onPreShow(&dlg);
            shown = true;
            EXPECT_EQ(box.fixedEdit->gettext(), "0.2");
            EXPECT_EQ(box.maxSizeEdit->gettext(), "0.5");
            press(*box.fixedBox);
            EXPECT_TRUE(box.fixedEdit->getenabled());
            box.fixedEdit->settext("0.3");
            return 1;
        };
    };
    press(*lines.sizeBut);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(has(*layer(0).styleLink, "modify line width=fixed,size=0.3"));

    clickTab(*page().modP->tabs, page().modP->polyT);
    TstyleModPage& polys = *page().modP->polyP;
    press(*polys.hideBox);
    EXPECT_TRUE(has(*layer(0).styleLink, "modify hide edge=yes"));
    // A second press unticks the box, and the line has to vanish from the saved lines.
    press(*polys.hideBox);
    EXPECT_FALSE(has(*layer(0).styleLink, "modify hide edge=yes"));
}

TEST_F(StylePagesTest, AreaWithTheSplitCircleGreysNothingAndShowsTheCirclePage) {
    list().addLayer(drawing("a.dra"));
    openStyles(1);
    clickTab(*page().tabs, page().labelT);
    TLabelsTabs& labels = *page().labelsP;
    // With no label chosen yet there is nothing to place or style, so both tabs start grey.
    EXPECT_TRUE(labels.visT->grayed);
    EXPECT_TRUE(labels.styleT->grayed);
    TlabelsPage& choice = *labels.choiceP;
    // Rows are found by the option's id, so the test does not depend on where the list puts that
    // option.
    clickRow(*choice.list, choice.state.indexOfId(3));
    EXPECT_EQ(layer(0).styleLink->labelOption, 3);
    EXPECT_FALSE(labels.visT->grayed);
    EXPECT_TRUE(labels.styleT->grayed) << "each object's own label style";
    plat::userPick(*choice.styleBox, 2);
    EXPECT_FALSE(labels.styleT->grayed);
    EXPECT_EQ(labels.styleT->page(), static_cast<plat::Control*>(labels.circleP));
    // 0.01 metres is 10 millimetres, the diameter in the saved line below.
    EXPECT_EQ(labels.circleP->edit->gettext(), units->PaperDim(0.01));
    EXPECT_TRUE(has(*layer(0).styleLink, "label style=circle,diameter=10,colour=white"));
    plat::userPick(*choice.styleBox, 1);
    EXPECT_EQ(labels.styleT->page(), static_cast<plat::Control*>(labels.captionP)) << "the label style editor takes the tab back";

    clickTab(*labels.tabs, labels.visT);
    TLabVisPage& vis = *labels.visP;
    EXPECT_EQ(vis.dropOutEdit->gettext(), "10000000");
    // Typing writes straight to the style link; no button has to be pressed.
    retype(*vis.dropInedit, "5000");
    EXPECT_EQ(layer(0).styleLink->labeldropin, 5000);
    retype(*vis.dropInedit, "soon");
    EXPECT_EQ(layer(0).styleLink->labeldropin, 5000) << "no number keeps the value";
}

TEST_F(StylePagesTest, MultipleItemsOpenTheEditorAndOkStoresTheItems) {
    list().addLayer(table("t.dra", {"f"}, {{"1"}}));
    openStyles(1);
    clickTab(*page().tabs, page().labelT);
    TlabelsPage& choice = *page().labelsP->choiceP;
    choice.onEditor = [&](TmultiLabelsPage& editor) {
        editor.onShow = [&](TQVdlg& dlg) {
            if (dlg.onPreShow) dlg.onPreShow(&dlg);
            EXPECT_EQ(editor.state.available.front().text, "default caption") << "none and multiple left out";
            // With none and multiple left out, the default caption is at 0 and area at 1.
            editor.state.add(1);  // area
            // The column f is the last entry. The size is read again after the first add, so the
            // index is right whether or not add shortens the list.
            editor.state.add(static_cast<int>(editor.state.available.size()) - 1);
            return 1;
        };
    };
    // Choosing the row opens the editor by itself, so the two items are already stored when the
    // click returns.
    clickRow(*choice.list, choice.state.indexOfId(23));
    EXPECT_TRUE(choice.multiBut->enabled());
    EXPECT_EQ(layer(0).styleLink->labelOption, 23);
    const std::vector<std::string> lines = saved(*layer(0).styleLink);
    EXPECT_EQ(lines[1], "label option=multiple:area|data:f");
}

}  // namespace

namespace {

// Whether a pixel (a colour value: red in the lowest byte) is mostly of the one channel.
bool mostly(int pixel, int channel) {
    // The wanted channel must be above 128 and the other two must not. Red, 0x0000FF, passes for
    // channel 0; white fails because all three are high, and the grey 0x808080 fails because 128
    // is not above 128.
    for (int c = 0; c < 3; ++c)
        if ((((pixel >> (8 * c)) & 255) > 128) != (c == channel)) return false;
    return true;
}
// Channel numbers count bytes from the lowest, so red is 0 and blue is 2.
constexpr int kRed = 0, kBlueChannel = 2;

// How many pixels of the combo box's item, drawn as it draws it, are mostly of the channel.
int pixelsOf(TcomboBox& combo, int index, int channel, int height) {
    plat::Bitmap bm(240, height);
    // White counts for no channel, so areas the item leaves unpainted add nothing.
    bm.fill(0xFFFFFF);
    {
        // The canvas lives in its own block, so it is gone before the pixels are read.
        plat::Canvas canvas(bm);
        combo.onDrawItem(combo, canvas, index, {0, 0, 240, height}, false);
    }
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += mostly(bm.pixel(x, y), channel);
    return n;
}

}  // namespace

TEST_F(StylePagesTest, OneStyleListsEachStyleAsItsPreviewAndExternalFieldsAreBlue) {
    const std::string text =
        "[styles]\r\n3.type=line\r\n3.name=road\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.type=solid\r\n"
        "5.fill.colour=255\r\n";
    // The style set is loaded from memory before the layer is added. The fill colour 255 is
    // 0x0000FF, pure red, which is what the pixel counts look for.
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    map->ssr->loadFromFile(ini);
    list().addLayer(table("t.dra", {"pop"}, {{"1"}, {"2"}}));
    // The table has to exist on disk before the link to it is made. The layer and its style link
    // then share one link object, both set before the page is opened.
    ASSERT_TRUE(os->WriteTextFile((root / "owners.csv").string(), "owner,pop\r\nann,1\r\nbob,2\r\n"));
    layer(0).externalData = new TdataLink((root / "owners.csv").string(), layer(0).drawingOf(0));
    layer(0).styleLink->externalData = layer(0).externalData;
    openStyles(1);
    TstyleChoicePage& choice = *page().choiceP;
    choice.reenter();

    TcomboBox& one = *choice.oneCombo;
    ASSERT_EQ(one.count(), 2);
    EXPECT_EQ(one.item(0), "5") << "polygon styles first";
    EXPECT_EQ(one.item(1), "3");
    const int height = os->gp(40);
    EXPECT_EQ(pixelsOf(one, 0, kRed, height), 0) << "a disabled list previews in grey";
    press(*choice.boxes[1]);
    ASSERT_TRUE(one.getEnabled());
    // A limit of 100 pixels asks for a filled area and rules out a few stray coloured dots.
    EXPECT_GT(pixelsOf(one, 0, kRed, height), 100) << "the polygon's red fill previewed";
    EXPECT_EQ(pixelsOf(one, 1, kRed, height), 0);

    TcomboBox& byNumber = *choice.numCombo;
    int external = -1, column = -1;
    // The conditional chooses which variable receives the index: an item that reads exactly pop
    // sets column, any other sets external, and the last of each kind wins. A -1 that remains
    // means none was found.
    for (int i = 0; i < byNumber.count(); ++i) (byNumber.item(i) == "pop" ? column : external) = i;
    ASSERT_GE(column, 0);
    ASSERT_GE(external, 0) << "the table's fields follow the columns";
    EXPECT_EQ(pixelsOf(byNumber, external, kBlueChannel, os->gp(20)), 0) << "a disabled list is grey";
    // Ticking this box enables the number list; the same item is then drawn again and has to show
    // blue.
    press(*choice.boxes[2]);
    ASSERT_TRUE(byNumber.getEnabled());
    EXPECT_GT(pixelsOf(byNumber, external, kBlueChannel, os->gp(20)), 0);
    EXPECT_EQ(pixelsOf(byNumber, column, kBlueChannel, os->gp(20)), 0) << "a column is black";
}

TEST_F(StylePagesTest, TheFillEditorShowsEachColourRangeOverItsBands) {
    // The range's one band runs from red to red, so its preview has to be a plain red area and not
    // a blend.
    const std::string text =
        "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n25001.type=range\r\n25001.name=heat\r\n"
        "25001.top value=100\r\n25001.band 0=mincolour=red,maxcolour=red\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    map->ssr->loadFromFile(ini);
    list().addLayer(drawing("a.dra"));
    openStyles(1);
    clickTab(*page().tabs, page().modT);
    clickTab(*page().modP->tabs, page().modP->polyT);
    TstyleModPage& polys = *page().modP->polyP;
    // Stays at -1 if the editor never opens or its range list does not hold exactly one entry, so
    // the final check fails in those cases too.
    int reds = -1;
    polys.onEditor = [&](TstyleModBox& box) {
        box.onShow = [&](TQVdlg& dlg, plat::Control&) {
            if (dlg.onPreShow) dlg.onPreShow(&dlg);
            if (!box.rangeCombo || box.rangeCombo->count() != 1) return 0;
            EXPECT_EQ(box.rangeCombo->item(0), "heat");
            // Ticks the range box before drawing, so the list is drawn as the one in use.
            press(*box.rangeBox);
            reds = pixelsOf(*box.rangeCombo, 0, kRed, os->gp(50));
            // Answers 0, not the 1 that confirms, because only the drawing matters here and no
            // modifier needs to be written.
            return 0;
        };
    };
    press(*polys.colBut);
    EXPECT_GT(reds, 100) << "the red band drawn";
}
