// The label pages' rules: the source list and its ids, the stored option shown, external
// captions filled, the tabs greyed, the Visibility and circle edits, and the label lines a
// project saves and reads back.
#include "manager/p_labelRules.h"

#include "project/p_captions.h"
#include "style_rules_fixture.h"

namespace {

using LabelRules = StyleRulesTest;

// Gives the ids in list order, so one comparison checks which items are offered and in what order.
std::vector<int> idsOf(const std::vector<TidItem>& items) {
    std::vector<int> ids;
    for (const TidItem& i : items) ids.push_back(i.id);
    return ids;
}

TEST_F(LabelRules, ATwoFileLayerOffersTheCaptionSourcesAndMultipleOnly) {
    Tlayer& two = layerOf({drawing("a.dra", {"code"}, {{"A1"}}), drawing("b.dra", {"code"}, {{"B2"}})});
    TlabelChoiceState state;
    state.setLay(&two);
    // With two files there are no ids from 10000 up, although both drawings have a "code" column.
    // Item 2 carries id 3, so an id must not be used as an index.
    EXPECT_EQ(idsOf(state.items), (std::vector<int>{0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 16, 19, 20, 23}));
    EXPECT_EQ(state.items[2].text, "area");

    Tlayer& one = layerOf({drawing("c.dra", {"code", "pop"}, {{"A1", "3"}})});
    linkTable(one, "code,name\nA1,Ayr\n");
    state.setLay(&one);
    const std::vector<int> ids = idsOf(state.items);
    // The drawing's columns take ids from 10000 and the linked table's fields take ids from 20000,
    // each counted from zero, with the multiple item after them. The 13 fixed sources fill indexes
    // 0 to 12, so the first column is item 13 and the first external field is item 15.
    EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()), (std::vector<int>{10000, 10001, 20000, 20001, 23}));
    EXPECT_EQ(state.items[13].text, "internal data: code");
    EXPECT_EQ(state.items[15].text, "external data: code");
}

TEST_F(LabelRules, AnExternalFieldFillsTheCaptionsAColumnDoesNot) {
    Tlayer& layer = layerOf({drawing("c.dra", {"code"}, {{"A1"}, {"B2"}})});
    linkTable(layer, "code,name\nA1,Ayr\nB2,Bude\n");
    TlabelChoiceState state;
    state.setLay(&layer);
    TstyleLink& link = *layer.styleLink;
    // A column is stored as option 21 with its name, not its position. Its values are already in
    // the drawing, so no external captions are filled.
    EXPECT_FALSE(state.click(state.indexOfId(10000)));
    EXPECT_EQ(link.labelOption, 21);
    EXPECT_EQ(link.labelField, "code");
    EXPECT_EQ(link.ExternalCaptions.count(), 0);
    // An external field is option 22. Its values are looked up in the table, one for each of the
    // two objects: A1 and B2.
    state.click(state.indexOfId(20001));
    EXPECT_EQ(link.labelOption, 22);
    EXPECT_EQ(link.labelField, "name");
    EXPECT_EQ(link.ExternalCaptions.count(), 2);

    state.setLay(&layer);
    EXPECT_EQ(state.selected, state.indexOfId(20001)) << "the stored field shows as its item";
    // A name missing from the table selects item 0 on display only. The stored option is not
    // reset, so merely opening the page does not lose the setting.
    link.labelField = "gone";
    state.setLay(&layer);
    EXPECT_EQ(state.selected, 0) << "a field that is gone shows none";
    EXPECT_EQ(link.labelOption, 22) << "and the option stays";

    link.labelOption = 21;
    link.labelField = "CODE";
    state.setLay(&layer);
    EXPECT_EQ(state.selected, state.indexOfId(10000)) << "columns match without regard to case";

    // The return value tells the caller to open the editor for several items. The single field's
    // name is cleared, since it no longer applies.
    EXPECT_TRUE(state.click(state.indexOfId(23))) << "multiple items opens the editor";
    EXPECT_TRUE(state.multiEnabled);
    EXPECT_EQ(link.labelField, "");
}

TEST_F(LabelRules, TheTabsGreyBySourceAndStyleOption) {
    TstyleLink link;
    struct Case {
        int option, style;
        bool visGrayed, styleGrayed;
        TlabelStylePage page;
    };
    // Without a source both tabs are grey, whatever the style. With a source, style 0 greys only
    // the style tab and shows no page, while 1 and 2 choose the caption and circle pages.
    const Case cases[] = {{0, 1, true, true, TlabelStylePage::caption},
                          {3, 0, false, true, TlabelStylePage::none},
                          {3, 1, false, false, TlabelStylePage::caption},
                          {3, 2, false, false, TlabelStylePage::circle}};
    for (const Case& c : cases) {
        link.labelOption = c.option;
        link.labelStyleOption = c.style;
        const TlabelTabsView v = labelTabsView(&link);
        EXPECT_EQ(v.visGrayed, c.visGrayed) << c.option << "/" << c.style;
        EXPECT_EQ(v.styleGrayed, c.styleGrayed) << c.option << "/" << c.style;
        EXPECT_EQ(v.page, c.page) << c.option << "/" << c.style;
    }
}

TEST_F(LabelRules, AClearedLinkShowsItsDefaultsAndANonNumberKeepsTheValue) {
    TstyleLink link;
    link.clear();
    TlabVisState vis;
    vis.bind(&link);
    EXPECT_EQ(vis.text(TlabVisEdit::dropIn), "0");
    EXPECT_EQ(vis.text(TlabVisEdit::dropOut), "10000000");
    EXPECT_EQ(vis.text(TlabVisEdit::x), "0");
    EXPECT_EQ(vis.text(TlabVisEdit::y), "0");
    TlabCircleState circle;
    circle.bind(&link);
    EXPECT_EQ(link.labelCircleColour, 16777215);
    // The diameter is stored as 10 and shown as PaperDim(0.01), so the stored figure is a thousand
    // times the one handed to the units.
    EXPECT_EQ(circle.diameterText(), units->PaperDim(0.01));
    EXPECT_EQ(link.labelCircleopacity, 100);

    EXPECT_TRUE(vis.setText(TlabVisEdit::dropIn, "5000"));
    // A refused text returns false and changes nothing, so the 5000 set just before must survive
    // both a word and an empty field.
    EXPECT_FALSE(vis.setText(TlabVisEdit::dropIn, "abc"));
    EXPECT_FALSE(vis.setText(TlabVisEdit::dropIn, ""));
    EXPECT_EQ(link.labeldropin, 5000);
    EXPECT_FALSE(circle.setDiameter("wide"));
    EXPECT_EQ(link.labelDiameter, 10);
    // 140 is above the top of the range, so the stored opacity is still 100 afterwards.
    circle.setOpacity(140);
    EXPECT_EQ(link.labelCircleopacity, 100);
}

TEST_F(LabelRules, DropInAndOutBoundTheScalesLabelsShowAt) {
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    TstyleLink& link = *layer.styleLink;
    TlabVisState vis;
    vis.bind(&link);
    link.labelOption = 3;
    vis.setText(TlabVisEdit::dropIn, "5000");
    vis.setText(TlabVisEdit::dropOut, "50000");
    struct Case {
        double scale;
        bool shown;
    };
    // The lower limit is included and the upper one is not: labels show from 5000 up to just under
    // 50000. So 5000 and 49999.9 show, while 4999.9 and 50000 do not.
    for (const Case c : {Case{5000, true}, Case{49999.9, true}, Case{4999.9, false}, Case{50000, false}}) {
        map->view->setscale(c.scale);
        EXPECT_EQ(link.getlabelvis(), c.shown) << c.scale;
    }
}

TEST_F(LabelRules, LabelLinesRoundTripThroughTheProjectSection) {
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    TstyleLink& link = *layer.styleLink;
    TlabelChoiceState choice;
    choice.setLay(&layer);
    // Source 3 is written as "area" and style 2 as "circle", so the saved lines hold words where
    // the link holds numbers.
    choice.click(choice.indexOfId(3));
    choice.pickStyle(2);
    TlabVisState vis;
    vis.bind(&link);
    vis.setText(TlabVisEdit::x, "1.5");
    vis.setHidden(true);
    const std::vector<std::string> first = saved(link);
    EXPECT_TRUE(has(first, "label option=area"));
    EXPECT_TRUE(has(first, "label style=circle,diameter=10,colour=white"));
    EXPECT_TRUE(has(first, "x offset=1.5"));

    TStringList lines;
    for (const std::string& l : first) lines.add(l);
    // The second link starts bare and belongs to no layer, so equal lines mean that the text alone
    // carried the settings across.
    TstyleLink back;
    back.setProperties(&lines);
    EXPECT_EQ(saved(back), first);
}

}  // namespace

namespace {

TEST(LabelItemColours, SourcesColumnsAndExternalFieldsReadApart) {
    // Fixed sources and the multiple item are both 0. Ids from 10000 get the colour for columns
    // and ids from 20000 the one for external fields, so a field named "code" can be told from a
    // column of that name.
    EXPECT_EQ(labelItemColour(3), 0);
    EXPECT_EQ(labelItemColour(23), 0);
    EXPECT_EQ(labelItemColour(10002), 0x800000);
    EXPECT_EQ(labelItemColour(20000), 0xFF0000);
}

}  // namespace
