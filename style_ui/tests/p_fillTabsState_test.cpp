// The hatch, dot and fill data pages and the fill tabs' states: what each shows, the lines
// each change writes, and the overlay list's exclusions.
#include <gtest/gtest.h>

#include "style/i_styledef.h"
#include "style_ui/p_fillTabsState.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Exercises the fill states without any controls. A test opens a style by number from a text such
// as this one, attaches a state to the shared editor, and compares what the state reports with the
// lines its changes write. Several states may look at the same opened style, so a change made
// through one must be visible through another. The later tests build their own style texts to
// follow overlay chains and loops.
const char* kFillSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Plain\n"
    "2.type=polygon\n2.name=Hatched\n2.fill.type=left hatch\n2.fill.edge width=1.5\n"
    "3.type=polygon\n3.name=Dots\n3.fill.type=dots\n3.fill.dot size=0.8\n3.fill.dot size randomness=12\n"
    "4.type=polygon\n4.name=Empty\n4.fill.type=empty\n4.fill.edge width=2\n"
    "5.type=polygon\n5.name=Trees\n5.fill.type=deciduous\n"
    "10001.type=line\n10001.name=Road\n";

class FillTabsTest : public StyleEditorTest {
protected:
    // Gives -1 for a keyword that is not listed, so a missing entry reaches the state as an
    // invalid choice.
    int indexOf(const std::vector<TcodeItem>& items, const std::string& keyword) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].keyword == keyword) return static_cast<int>(i);
        return -1;
    }
    S overlayTexts(const TfillDataState& s) {
        S out;
        for (const ToverlayEntry& e : s.overlays()) out.push_back(e.text);
        return out;
    }
};

// The second line depends on its flag, not on the kind of hatch: it is off for "left hatch" until
// setBoth, and the later change of kind writes only the type.
TEST_F(FillTabsTest, TheSecondHatchLineIsEnabledByItsBox) {
    ThatchState hatch(item.ed);
    hatch.setsd(open(kFillSet, 2));
    EXPECT_FALSE(hatch.secondEnabled());
    EXPECT_EQ(hatch.kinds()[static_cast<std::size_t>(hatch.selected())].keyword, "left hatch");
    hatch.setBoth(true);
    EXPECT_TRUE(hatch.secondEnabled());
    hatch.chooseKind(indexOf(hatch.kinds(), "cross hatch"));
    EXPECT_EQ(written(), (S{"fill.has second hatch=yes", "fill.type=cross hatch"}));
    // A fresh state on the same style must see the kind that the hatch state wrote, since the two
    // pages share the style's type.
    TfillDataState data(item.ed);
    data.setsd(item.sd);
    EXPECT_EQ(data.types()[static_cast<std::size_t>(data.selected())].keyword, "cross hatch");

    // Position 0 and -1 mean different things: a style without a fill part shows the first hatch,
    // while a fill of another type shows no selection.
    hatch.setsd(open(kFillSet, 1));  // no fill part: the first hatch
    EXPECT_EQ(hatch.selected(), 0);
    hatch.setsd(open(kFillSet, 3));  // not a hatch: nothing selected
    EXPECT_EQ(hatch.selected(), -1);
}

// Shown and written forms differ: a length shows two decimals, "0.80", but is written with six,
// "0.500000".
TEST_F(FillTabsTest, DotsWriteSizesAboveZeroAndWholeRandomness) {
    TdotState dot(item.ed);
    dot.setsd(open(kFillSet, 3));
    EXPECT_EQ(dot.lengthText(TdotValue::size), "0.80");
    EXPECT_EQ(dot.sliderValue(TdotValue::sizeRandomness), 12);
    // Of the four texts only "0.5" may write; zero, a word and a negative number leave no line in
    // the exact list below.
    for (const char* text : {"0", "abc", "-1", "0.5"}) dot.setLength(TdotValue::size, text);
    dot.setLength(TdotValue::spacing, "3");
    dot.setSlider(TdotValue::sizeRandomness, 25);
    // The slider gives fractions, but the property holds whole numbers, so 7.4 is written as 7.
    dot.setSlider(TdotValue::spaceRandomness, 7.4);
    dot.setColour("red");
    EXPECT_EQ(written(), (S{"fill.dot size=0.500000", "fill.dot spacing=3.000000", "fill.dot size randomness=25",
                            "fill.dot space randomness=7", "fill.dot colour=red"}));
}

// Walks one style through type and width changes and compares the whole set of enabling flags each
// time. The last flag needs both a width above zero and a type other than "empty": with "empty" at
// width 2 it stays off, and going back to "solid" turns it on.
TEST_F(FillTabsTest, TheControlsFollowTheFillTypeAndEdgeWidth) {
    TfillDataState s(item.ed);
    s.setsd(open(kFillSet, 1));  // no fill part
    // The style has no fill part at all, so the values checked below are the state's defaults and
    // not stored ones.
    EXPECT_FALSE(item.sd->Fill);
    EXPECT_EQ(s.types()[static_cast<std::size_t>(s.selected())].keyword, "solid");
    EXPECT_EQ(s.fill().colour, styleman->defaultColour);
    EXPECT_EQ(s.fill().opacity, 60);
    EXPECT_EQ(s.edgeWidthText(), "0.00");
    EXPECT_EQ(s.controls(), (TfillControls{true, true, false, false, false, false, "Fill colour"}));

    int typeChanges = 0;
    s.onTypeChange = [&] { ++typeChanges; };
    s.chooseType(indexOf(s.types(), "empty"));
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(s.controls(), (TfillControls{false, false, false, false, false, false, "Background colour"}));
    s.setEdgeWidth("2");
    EXPECT_EQ(s.controls(), (TfillControls{false, false, true, true, true, false, "Background colour"}));
    s.chooseType(indexOf(s.types(), "solid"));
    EXPECT_EQ(s.controls(), (TfillControls{true, true, true, true, true, true, "Fill colour"}));
    // Text that is not a number is refused with false and leaves no line in the list below.
    EXPECT_FALSE(s.setEdgeWidth("wide"));
    s.setEdgeWidth("0");
    EXPECT_EQ(s.controls(), (TfillControls{true, true, false, false, false, false, "Fill colour"}));
    // The width is zero again, so the edge controls are off, yet the state still writes these
    // values; the flags guide the controls and do not block the setters.
    s.setFlag(".edge graded", true);
    s.setOpacity(".edge opacity", 33.3);
    s.setColour(".edge colour", "navy");
    EXPECT_EQ(written(), (S{"fill.type=empty", "fill.edge width=2.000000", "fill.type=solid", "fill.edge width=0.000000",
                            "fill.edge graded=yes", "fill.edge opacity=33", "fill.edge colour=navy"}));
}

// The order matters as well as the content, because choices are passed as positions in this list.
// Style 5's type is not offered, so it has no position and shows as -1.
TEST_F(FillTabsTest, TheTypeListOffersEmptyToDotsAndNoBitmap) {
    TfillDataState s(item.ed);
    s.setsd(open(kFillSet, 5));
    S offered;
    for (const TcodeItem& t : s.types()) offered.push_back(t.keyword);
    EXPECT_EQ(offered, (S{"empty", "solid", "left hatch", "right hatch", "diamond hatch", "vertical hatch",
                          "horizontal hatch", "cross hatch", "offset horizontal hatch", "symbols", "dots"}));
    EXPECT_EQ(s.selected(), -1);  // a landscape fill
}

// The opened style itself and the line style 10001 are both left out, so positions do not match
// style numbers: position 2 is style 3, since 2 is missing.
TEST_F(FillTabsTest, TheOverlayListHoldsOtherPolygonStylesOnly) {
    TfillDataState s(item.ed);
    s.setsd(open(kFillSet, 2));
    EXPECT_EQ(overlayTexts(s), (S{"none", "1", "3", "4", "5"}));
    EXPECT_EQ(s.overlaySelected(), 0);
    s.chooseOverlay(2);
    EXPECT_EQ(stored("fill.second fill"), "3");
    // Loads the same style again, to show that the written overlay is found at the position it was
    // chosen from.
    s.setsd(item.sd);
    EXPECT_EQ(s.overlaySelected(), 2);
    s.chooseOverlay(0);
    EXPECT_EQ(written(), (S{"fill.second fill=3", "fill.second fill="}));
    EXPECT_FALSE(holds("fill.second fill"));
}

// A style may not be offered if following its overlays reaches the opened one, since choosing it
// would close a loop. For style 1 this removes 2, 3, 4, 5 and 8. Styles 6 and 7 overlay each other
// without reaching 1, so they stay, and the search must end although their chain never does.
TEST_F(FillTabsTest, TheOverlayListLeavesOutStylesWhoseOverlayLeadsBack) {
    // 2 overlays 1 directly, 3 through 4 → 1, 5 through its "based on" style 2; 6 stops at a
    // loop of its own that does not pass through 1.
    const char* chains =
        "[styles]\n"
        "1.type=polygon\n1.name=A\n"
        "2.type=polygon\n2.name=B\n2.fill.second fill=1\n"
        "3.type=polygon\n3.name=C\n3.fill.second fill=4\n"
        "4.type=polygon\n4.name=D\n4.fill.second fill=1\n"
        "5.type=polygon\n5.name=E\n5.based on=2\n"
        "6.type=polygon\n6.name=F\n6.fill.second fill=7\n"
        "7.type=polygon\n7.name=G\n7.fill.second fill=6\n"
        "8.type=polygon\n8.name=H\n8.fill.second fill=1\n8.based on=1\n";
    TfillDataState s(item.ed);
    s.setsd(open(chains, 1));
    EXPECT_EQ(overlayTexts(s), (S{"none", "6", "7"}));
    s.setsd(open(chains, 6));
    // Seen from 6 the chains through 1 do no harm, because 1 has no overlay; just 7 leads back.
    EXPECT_EQ(overlayTexts(s), (S{"none", "1", "2", "3", "4", "5", "8"}));
    EXPECT_EQ(s.overlaySelected(), 0);  // 7 leads back, so 6's own overlay shows as "none"
    // Showing "none" is display only: loading must not erase the stored overlay.
    EXPECT_EQ(stored("fill.second fill"), "7");
}

TEST_F(FillTabsTest, AnOverlayLoopResolvesEachStyleOnce) {
    // A overlays B and B overlays A: A resolves with B as its overlay, and B's overlay stays
    // unresolved, so each fill is drawn once.
    Tstyledef* a = open("[styles]\n1.type=polygon\n1.name=A\n1.fill.second fill=2\n"
                        "2.type=polygon\n2.name=B\n2.fill.colour=red\n2.fill.second fill=1\n", 1);
    // A fatal check, because the next line dereferences both pointers.
    ASSERT_TRUE(a->Fill && a->Fill->secondSD);
    const Tstyledef& b = *a->Fill->secondSD;
    EXPECT_EQ(b.name, "B");
    ASSERT_TRUE(b.Fill);
    EXPECT_EQ(b.Fill->colour, styleman->colourFromName("red"));
    // Accepts either form of an unresolved overlay: no style at all, or one without a fill part.
    EXPECT_TRUE(!b.Fill->secondSD || !b.Fill->secondSD->Fill);
    TfillDataState s(item.ed);
    s.setsd(a);
    EXPECT_EQ(overlayTexts(s), S{"none"});  // B leads back to A
}

// In the table true means greyed, in the order hatch, symbol, dot. "Type" must stay available for
// every fill, or a user could not leave "solid" or "empty".
TEST_F(FillTabsTest, TheFillTabsAreGreyedByFillType) {
    struct {
        int style;
        bool hatch, symbol, dot;
    } cases[] = {{1, true, true, true}, {2, false, true, true}, {3, true, true, false}, {4, true, true, true}};
    for (const auto& c : cases) {
        Tstyledef* sd = open(kFillSet, c.style);
        EXPECT_FALSE(TfillTabsState::grayed(sd, TfillPage::type));
        EXPECT_EQ(TfillTabsState::grayed(sd, TfillPage::hatch), c.hatch) << c.style;
        EXPECT_EQ(TfillTabsState::grayed(sd, TfillPage::symbol), c.symbol) << c.style;
        EXPECT_EQ(TfillTabsState::grayed(sd, TfillPage::dot), c.dot) << c.style;
    }
    Tstyledef* sd = open(kFillSet, 1);
    // The same style pointer is asked again after each change, so the greying has to follow the
    // current type without the style being opened anew.
    item.ed.setProperty("fill.type", "right hatch");
    EXPECT_FALSE(TfillTabsState::grayed(sd, TfillPage::hatch));
    item.ed.setProperty("fill.type", "symbols");
    EXPECT_FALSE(TfillTabsState::grayed(sd, TfillPage::symbol));
    EXPECT_FALSE(TfillTabsState::serves(open(kFillSet, 10001)));
}

}  // namespace
