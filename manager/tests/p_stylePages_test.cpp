// The vector Style page through clicks: bound in the layer set-up and the live-layer page,
// its tabs greyed by the layer, the style-set boxes, the modifier editor answered, the label
// source list, style option and circle page, and the multi-item editor confirmed.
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
#include "manager/tests/manager_fixture.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "vector_tools/p_multiLabelsPage.h"

namespace {

class StylePagesTest : public ManagerTest {
protected:
    // A drawing of squares with the columns named, one square per row of values.
    std::string table(const std::string& name, const std::vector<std::string>& columns,
                      const std::vector<std::vector<std::string>>& rows) {
        TgobArray g;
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
    static void retype(Tedit& edit, const std::string& text) {
        edit.settext("");
        plat::userFocus(edit);
        plat::userTypes(edit, text);
    }
    TlayerSetUp& setUp() const { return *list().layerSetup; }
    TstylePage& page() const { return *setUp().styleP; }
    Tlayer& layer(int i) const { return *map->getitem(i); }
    void openStyles(int row) {
        clickRow(*list().listBox, row);
        clickTab(*setUp().tabs, setUp().styleT);
    }
    std::vector<std::string> saved(const TstyleLink& link) const {
        TStringList l;
        link.saveToIni(l);
        std::vector<std::string> lines;
        for (int i = 0; i < l.count(); ++i) lines.push_back(l[i]);
        return lines;
    }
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
    page().setLay(nullptr);
    page().setLay(&layer(0));
    EXPECT_TRUE(page().modT->grayed);
    EXPECT_FALSE(page().choiceP->boxes[2]->getenabled());
    EXPECT_FALSE(page().choiceP->boxes[3]->getenabled());
}

TEST_F(StylePagesTest, TheLiveLayersOwnSetMakesItsEditorSelectableAndTheProjectSetGreysIt) {
    Tlivelayer& live = *map->liveLayer;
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
    bool shown = false;
    lines.onEditor = [&](TstyleModBox& box) {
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
    press(*polys.hideBox);
    EXPECT_FALSE(has(*layer(0).styleLink, "modify hide edge=yes"));
}

TEST_F(StylePagesTest, AreaWithTheSplitCircleGreysNothingAndShowsTheCirclePage) {
    list().addLayer(drawing("a.dra"));
    openStyles(1);
    clickTab(*page().tabs, page().labelT);
    TLabelsTabs& labels = *page().labelsP;
    EXPECT_TRUE(labels.visT->grayed);
    EXPECT_TRUE(labels.styleT->grayed);
    TlabelsPage& choice = *labels.choiceP;
    clickRow(*choice.list, choice.state.indexOfId(3));
    EXPECT_EQ(layer(0).styleLink->labelOption, 3);
    EXPECT_FALSE(labels.visT->grayed);
    EXPECT_TRUE(labels.styleT->grayed) << "each object's own label style";
    plat::userPick(*choice.styleBox, 2);
    EXPECT_FALSE(labels.styleT->grayed);
    EXPECT_EQ(labels.styleT->page(), static_cast<plat::Control*>(labels.circleP));
    EXPECT_EQ(labels.circleP->edit->gettext(), units->PaperDim(0.01));
    EXPECT_TRUE(has(*layer(0).styleLink, "label style=circle,diameter=10,colour=white"));
    plat::userPick(*choice.styleBox, 1);
    EXPECT_EQ(labels.styleT->page(), static_cast<plat::Control*>(labels.captionP)) << "the label style editor takes the tab back";

    clickTab(*labels.tabs, labels.visT);
    TLabVisPage& vis = *labels.visP;
    EXPECT_EQ(vis.dropOutEdit->gettext(), "10000000");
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
            editor.state.add(1);  // area
            editor.state.add(static_cast<int>(editor.state.available.size()) - 1);
            return 1;
        };
    };
    clickRow(*choice.list, choice.state.indexOfId(23));
    EXPECT_TRUE(choice.multiBut->enabled());
    EXPECT_EQ(layer(0).styleLink->labelOption, 23);
    const std::vector<std::string> lines = saved(*layer(0).styleLink);
    EXPECT_EQ(lines[1], "label option=multiple:area|data:f");
}

}  // namespace
