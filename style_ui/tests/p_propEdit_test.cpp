// The property protocol: a change routed into the record and the resolved style, with the
// preview, the tab caption and the owner told; the bare definition binding; the pages by kind.
#include "style_ui/p_propEdit.h"

#include <gtest/gtest.h>

#include "style/i_styledef.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/p_styleTabTable.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Follows a property change from setProperty to the places that must hear of it. TstyleItemState
// is bound to a set with setSSR and to a record with setSR; its editor ed then writes the line
// into the record, has the style resolved again and calls the changed, preview and name callbacks,
// which the fixture counts. A TpropEdit bound to a bare list changes that list and nothing else.
// The last test stands apart and checks the table that gives each kind of style its pages.
const char* kPropSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Woods\n1.fill.colour=green\n1.line.width=0.5\n"
    "2.type=polygon\n2.name=Park\n2.based on=1\n2.fill.colour=red\n"
    "30001.type=text\n30001.name=Label\n30001.text.height=5\n";

class PropEditTest : public StyleUiTest {
protected:
    // The set is bound but no record yet: a test picks its own with setSR, and one of them depends
    // on none being bound.
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kPropSet);
        item.setSSR(set.get());
        item.onChanged = [this](TObject*) { ++changes; };
        item.onPreview = [this] { ++previews; };
        item.onNameChanged = [this](const std::string& name) { names.push_back(name); };
    }
    Tstylerec* rec(int number) { return set->getrec(set->IndexOf(number)); }

    // Declared ahead of item, so it is destroyed after it; item is given plain pointers to the set
    // and its records.
    std::unique_ptr<Tstylesetrec> set;
    TstyleItemState item;
    int changes = 0, previews = 0;
    std::vector<std::string> names;
};

TEST_F(PropEditTest, AChangeLandsInTheRecordAndTheResolvedStyle) {
    item.setSR(rec(30001));
    ASSERT_TRUE(item.sd);
    // Text may be missing altogether at this point, so the pointer is tested before bold.
    EXPECT_FALSE(item.sd->Text && item.sd->Text->bold);
    EXPECT_EQ(changes + previews, 0);  // binding tells nobody
    item.ed.setProperty("text.bold", "yes");
    EXPECT_EQ(Tos::ReadS(&rec(30001)->a, "text.bold", ""), "yes");
    ASSERT_TRUE(item.sd->Text);
    EXPECT_TRUE(item.sd->Text->bold);
    EXPECT_EQ(item.sd->Text->height, 5);  // the rest resolved again with it
    EXPECT_TRUE(set->changed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(names.empty());
}

TEST_F(PropEditTest, AnEmptyValueRemovesTheKeyAndTheInheritedValueShows) {
    // Resolves style 1 separately to learn how its colour reads as a property, instead of assuming
    // that the text is still "green".
    Tstyledef woods;
    set->getStyleDef(woods, set->IndexOf(1));
    const std::string inherited = woods.getProperty("fill.colour");
    item.setSR(rec(2));
    // Style 2 must start with a different colour, or the equality after the removal would prove
    // nothing.
    ASSERT_NE(item.sd->getProperty("fill.colour"), inherited);
    item.ed.setProperty("fill.colour", "");
    // An empty value takes the whole line away. A line kept with an empty value would still be
    // found here.
    EXPECT_LT(Tos::IndexOfKey(&rec(2)->a, "fill.colour"), 0);
    EXPECT_EQ(item.sd->getProperty("fill.colour"), inherited);
    EXPECT_EQ(Tos::ReadS(&rec(2)->a, "based on", ""), "1");  // the other lines stay
    EXPECT_EQ(changes, 1);
}

TEST_F(PropEditTest, ARenameCaptionsTheTabAndNoPreviewIsDrawnWithoutOne) {
    // The preview callback is still set, so this flag alone has to hold it back; the changed
    // callback runs all the same.
    item.withPreview = false;
    item.setSR(rec(1));
    item.ed.setProperty("name", "Forest");
    EXPECT_EQ(names, std::vector<std::string>{"Forest"});
    EXPECT_EQ(item.sd->name, "Forest");
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(PropEditTest, WithoutAnItemEditorOnlyTheBoundListChanges) {
    TStringList def;
    def.setText("caption.font=Arial\ncaption.bold=no\n");
    Tstyledef label;
    TpropEdit ed;
    ed.sd = &label;
    ed.def = &def;
    set->changed = false;
    ed.setProperty("caption.bold", "yes");
    ed.setProperty("caption.italic", "yes");
    ed.setProperty("caption.font", "");
    // The three ways a list can change: bold is replaced in its place, italic is added at the end,
    // and the empty font removes its line. text() ends its lines with CR LF although the input
    // used LF.
    EXPECT_EQ(def.text(), "caption.bold=yes\r\ncaption.italic=yes\r\n");
    // The style is handed over as ed.sd, but without an item editor the change is not resolved
    // into it, so the caption part is still missing.
    EXPECT_FALSE(label.cap);  // nothing resolved
    EXPECT_FALSE(set->changed);
    EXPECT_EQ(changes + previews, 0);
}

TEST_F(PropEditTest, ModifiedMeansOwnLinesBeyondBasedOn) {
    struct {
        const char* lines;
        bool modified;
    } cases[] = {{"", false}, {"based on=1\n", false}, {"based on=1\nfill.colour=red\n", true}, {"name=a\n", true}};
    for (const auto& c : cases) {
        // The lines are swapped before setSR, so the state is bound to what the table gives.
        // "based on" by itself does not count as a modification, but a lone name does.
        rec(2)->a.setText(c.lines);
        item.setSR(rec(2));
        EXPECT_EQ(item.modified(), c.modified) << c.lines;
    }
}

TEST_F(PropEditTest, ChangesWithoutABoundRecordAreDropped) {
    item.ed.setProperty("name", "x");
    EXPECT_EQ(changes + previews, 0);
    EXPECT_FALSE(set->changed);
}

TEST_F(PropEditTest, SetItemOpensByKindAndName) {
    EXPECT_TRUE(item.setItem("Park", 6));
    EXPECT_EQ(item.fsr, rec(2));
    // "Park" exists as a polygon, kind 6, but not as a line, kind 2. A failed lookup keeps the
    // earlier record and name.
    EXPECT_FALSE(item.setItem("Park", 2));
    EXPECT_EQ(item.fsr, rec(2));  // unchanged
    EXPECT_EQ(item.fname, "Park");
}

TEST_F(PropEditTest, ARefreshReopensTheBoundRecordNotAStyleOfTheSameName) {
    Tos::WriteS(&rec(2)->a, "name", "Woods");  // two polygon styles named "Woods"
    item.setSR(rec(2));
    item.reopen();
    // A reopening by kind and name could land on style 1, which now has the same name. The number
    // shows that the bound record was used.
    EXPECT_EQ(item.sd->uid, "2");
    EXPECT_EQ(item.sd->name, "Woods");
    EXPECT_EQ(item.fsr, rec(2));
}

TEST(StyleTabTableTest, EachKindEnablesItsPages) {
    using S = std::vector<std::string>;
    struct {
        int kind;
        S enabled;
        const char* title;
    } cases[] = {
        {6, {"Basics", "Fill", "Line", "Label"}, "Polygon style"},
        {1, {"Basics", "Symbol", "Label"}, "Point style"},
        {2, {"Basics", "Line", "Label"}, "Line style"},
        {20, {"Basics", "Text"}, "Text object style"},
        {17, {"Basics", "Label"}, ""},
    };
    for (const auto& c : cases) {
        S enabled;
        // Captions are gathered in the order of the table, so the comparison checks the order of
        // the pages too.
        for (const TstyleTab& tab : styleItemTabs())
            if (styleTabEnabled(tab, c.kind)) enabled.push_back(tab.caption);
        EXPECT_EQ(enabled, c.enabled) << c.kind;
        EXPECT_EQ(styleKindTitle(c.kind), c.title);
    }
}

}  // namespace
