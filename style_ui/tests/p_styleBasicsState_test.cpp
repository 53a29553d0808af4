// The Basics tab: the "based on" choices without loops, the unclassified entry, the changes
// sent through the protocol, and the revert.
#include "style_ui/p_styleBasicsState.h"

#include <gtest/gtest.h>

#include "style/i_styledef.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Garden is based on Park and Park on Woods, so 3, 2, 1 form a chain, while Lawn stands apart with
// nothing but a name. The line and the text style are the sole ones of their kinds. Tests below
// count on these numbers and on the order of the keys.
const char* kBasicsSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Woods\n1.fill.colour=green\n"
    "2.type=polygon\n2.name=Park\n2.based on=1\n2.fill.colour=red\n2.category=Green\n2.description=a|b\n"
    "3.type=polygon\n3.name=Garden\n3.based on=2\n"
    "4.type=polygon\n4.name=Lawn\n"
    "10001.type=line\n10001.name=Road\n"
    "30001.type=text\n30001.name=Label\n";

class BasicsTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kBasicsSet);
        item.setSSR(set.get());
        item.onNameChanged = [this](const std::string& name) { captions.push_back(name); };
        // A change in the tab comes back here: the item is reopened first, so that load receives
        // its renewed sd and fsr. The counter lets tests tell how many refreshes a change caused.
        basics.onRefresh = [this](TObject*) {
            ++refreshes;
            item.reopen();
            basics.load(item.sd, item.fsr);
        };
    }
    Tstylerec* rec(int number) { return set->getrec(set->IndexOf(number)); }
    void open(int number) {
        item.setSR(rec(number));
        basics.load(item.sd, item.fsr);
    }
    std::vector<std::string> choices() const {
        std::vector<std::string> out;
        for (const TbasedOnEntry& e : basics.basedOn()) out.push_back(e.text);
        return out;
    }
    std::string chosen() const { return basics.basedOnIndex() < 0 ? "" : choices()[basics.basedOnIndex()]; }
    // A text that is not offered gives the size of the list, one past the last valid index, and
    // not -1.
    int indexOf(const std::string& text) const {
        const std::vector<std::string> all = choices();
        return static_cast<int>(std::find(all.begin(), all.end(), text) - all.begin());
    }

    // Declared before item, which is given the bare pointer, so the set is destroyed after it. A
    // test that puts another set here must call setSSR again before it opens a style.
    std::unique_ptr<Tstylesetrec> set;
    TstyleItemState item;
    // Built from item.ed, so item has to be declared above it.
    TstyleBasicsState basics{item.ed};
    std::vector<std::string> captions;
    int refreshes = 0;
    using S = std::vector<std::string>;
};

TEST_F(BasicsTest, ChoicesNeverLeadBackToTheStyle) {
    struct {
        int style;
        S choices;
        const char* chosen;
    } cases[] = {
        {4, {"unclassified polygon", "1", "2", "3"}, "unclassified polygon"},  // no "based on"
        {1, {"unclassified polygon", "4"}, "unclassified polygon"},            // 2 and 3 lead back to 1
        {2, {"unclassified polygon", "1", "4"}, "1"},
        {10001, {"unclassified line"}, "unclassified line"},
    };
    // For style 2 the list drops 2 itself and 3, which is based on it, but keeps 1, its own base,
    // as the chosen entry. Style 10001 has no other line style to offer, so just the unclassified
    // entry is left.
    for (const auto& c : cases) {
        open(c.style);
        EXPECT_EQ(choices(), c.choices) << c.style;
        EXPECT_EQ(chosen(), c.chosen) << c.style;
    }
}

TEST_F(BasicsTest, ASetsOwnUnclassifiedStyleTakesTheEntrysPlace) {
    set = setOf(std::string(kBasicsSet) + "0.type=polygon\n0.name=Plain\n");
    item.setSSR(set.get());
    open(4);
    EXPECT_EQ(choices(), (S{"1", "2", "3", "0"}));
    EXPECT_EQ(chosen(), "");  // neither a "based on" nor an unclassified entry to show
}

TEST_F(BasicsTest, TheUnclassifiedEntryRemovesBasedOn) {
    open(2);
    // Lawn is not based on Park, so it is a valid new base and the key is overwritten in place of
    // 1.
    basics.chooseBasedOn(indexOf("4"));
    EXPECT_EQ(Tos::ReadS(&rec(2)->a, "based on", ""), "4");
    EXPECT_EQ(chosen(), "4");
    basics.chooseBasedOn(indexOf("unclassified polygon"));
    // The key itself must be gone; an empty value left in the record would still be found here.
    EXPECT_LT(Tos::IndexOfKey(&rec(2)->a, "based on"), 0);
    EXPECT_EQ(item.sd->basedon, "");
    EXPECT_EQ(chosen(), "unclassified polygon");
    // One refresh for each of the two choices.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(BasicsTest, RevertKeepsKindNameDescriptionAndBasedOn) {
    open(2);
    // Cleared so that the check below sees the flag set by the revert itself.
    set->changed = false;
    basics.revert();
    // The fill colour and the category are gone, and the remaining keys stand in a new order: the
    // description now comes before the base, unlike in kBasicsSet.
    EXPECT_EQ(rec(2)->a.text(), "name=Park\r\ndescription=a|b\r\nbased on=1\r\n");
    EXPECT_EQ(rec(2)->obType, 6);
    EXPECT_TRUE(set->changed);
    Tstyledef woods;
    set->getStyleDef(woods, set->IndexOf(1));
    EXPECT_EQ(item.sd->getProperty("fill.colour"), woods.getProperty("fill.colour"));  // the based-on style's
    EXPECT_EQ(item.sd->category, "");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(BasicsTest, RevertWithTheUnclassifiedEntryLeavesABlankStyle) {
    set = setOf(std::string(kBasicsSet) + "0.type=polygon\n0.name=Plain\n0.fill.colour=blue\n");
    item.setSSR(set.get());
    open(2);
    // Here 0 is a real record with a blue fill, yet after the revert neither a reference to it nor
    // its colour is in Park's text.
    basics.chooseBasedOn(indexOf("0"));
    basics.revert();
    EXPECT_EQ(rec(2)->a.text(), "name=Park\r\ndescription=a|b\r\n");
    open(4);
    basics.revert();  // the stand-in entry: "based on" its name, which reads as none
    EXPECT_EQ(rec(4)->a.text(), "name=Lawn\r\n");
}

TEST_F(BasicsTest, ChangesGoThroughTheProtocol) {
    open(4);
    // Both kinds of line break, CR LF and a lone LF, are stored as a single bar, which keeps the
    // description on one line of the record.
    basics.setDescription("first\r\nsecond\nthird");
    basics.setCategory("Green");
    basics.setSizeOnTheGround(true);
    basics.setPreviewShape(true);
    basics.setName("Meadow");
    // The name stays first although it was set last, because its key already existed; the new keys
    // follow in the order of the calls.
    EXPECT_EQ(rec(4)->a.text(),
              "name=Meadow\r\ndescription=first|second|third\r\ncategory=Green\r\nsize on ground=yes\r\nrectangular preview=yes\r\n");
    EXPECT_EQ(captions, S{"Meadow"});  // the tab's caption at once
    EXPECT_TRUE(item.scaleListShown());
    // An empty category removes the key, as the unclassified entry does for the base.
    basics.setCategory("");
    EXPECT_LT(Tos::IndexOfKey(&rec(4)->a, "category"), 0);
}

TEST_F(BasicsTest, KindsShowTheirBoxes) {
    struct {
        int style;
        bool ground;
        const char* preview;
    } cases[] = {
        {4, true, "Rectangular preview in legends"},
        {10001, true, "Straight line preview in legends"},
        {30001, false, ""},
    };
    for (const auto& c : cases) {
        open(c.style);
        EXPECT_EQ(basics.groundBoxShown(), c.ground) << c.style;
        EXPECT_EQ(basics.previewCaption(), c.preview) << c.style;
    }
    // The same setter writes another key for a line style: "straight preview" here, "rectangular
    // preview" for the polygon in the test above.
    open(10001);
    basics.setPreviewShape(true);
    EXPECT_EQ(Tos::ReadS(&rec(10001)->a, "straight preview", ""), "yes");
    EXPECT_TRUE(basics.previewChecked());
}

}  // namespace
