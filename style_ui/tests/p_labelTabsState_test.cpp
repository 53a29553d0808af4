// The label's panel, location and arrow pages and the label editor's tabs: what each shows,
// the lines each change writes and the label part made for a style without one.
#include <gtest/gtest.h>

#include "style/i_styledef.h"
#include "style_ui/p_labelTabsState.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Each style covers one starting point: 30001 has no caption keys and shows defaults, 10001 stores
// a location that lines do not offer, 10002 stores an offered one with a position beyond the
// slider's end, and 1 stores an arrow tip missing from the list beside justifications that are in
// theirs.
const char* kLabelSet =
    "[styles]\n"
    "30001.type=point\n30001.name=Town\n"
    "10001.type=line\n10001.name=River\n10001.caption.location=label to the left\n"
    "10002.type=line\n10002.name=Road\n10002.caption.location=label above\n10002.caption.line justify=300\n"
    "1.type=polygon\n1.name=Field\n1.caption.panel.type=round cornered panel\n1.caption.arrow.type=bubble\n"
    "1.caption.hjustify=right\n1.caption.vjustify=bottom\n";

class LabelTabsTest : public StyleEditorTest {};

TEST_F(LabelTabsTest, APanelOfNoneHidesItsControlsAndKeepsTheirKeys) {
    TpanelState panel(item.ed);
    int changes = 0;
    // The handler is bound before the load, so the total of 4 checked further down also proves
    // that loading reports no change.
    panel.onChange = [&] { ++changes; };
    panel.setsd(open(kLabelSet, 30001));  // no label part: a new one's panel
    ASSERT_TRUE(panel.panel());
    // The selection is a signed index that can be -1 in these editors, and the cast would turn
    // that into a huge number; the lookup relies on a valid selection.
    EXPECT_EQ(panel.types()[static_cast<std::size_t>(panel.selected())].keyword, "rectangular panel");
    EXPECT_TRUE(panel.controlsShown());
    EXPECT_EQ(panel.sizeText(TpanelSize::hmargin), "1.50");
    EXPECT_EQ(panel.sizeText(TpanelSize::vmargin), "0.80");
    EXPECT_TRUE(written().empty());

    panel.setSize(TpanelSize::hmargin, "2");
    // A text that is no number is refused and leaves no trace: five setters are called here, yet
    // four lines are written and four changes counted.
    EXPECT_FALSE(panel.setSize(TpanelSize::shadow, "deep"));
    // The fraction is dropped on writing, so 40.2 is stored as 40.
    panel.setOpacity(40.2);
    panel.setColour("yellow:50");
    panel.chooseType(0);
    EXPECT_EQ(written(), (S{"caption.panel.hmargin=2.000000", "caption.panel.opacity=40", "caption.panel.colour=yellow:50",
                            "caption.panel.type=none"}));
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(panel.controlsShown());
    // Choosing "none" hides the controls but leaves their stored values, so they are still there
    // if a panel type is chosen again.
    EXPECT_EQ(stored("caption.panel.hmargin"), "2.000000");
    EXPECT_EQ(stored("caption.panel.opacity"), "40");
}

TEST_F(LabelTabsTest, ALineStyleShowsOrientationsAndWritesALocationItDoesNotOffer) {
    TcapLocState loc(item.ed);
    loc.setsd(open(kLabelSet, 10001));
    // Here loading itself writes: "label to the left" is not among a line's orientations, so the
    // page replaces it with the horizontal label, both in the recorded lines and in the stored
    // style.
    EXPECT_EQ(written(), S{"caption.location=horizontal label"});
    EXPECT_EQ(stored("caption.location"), "horizontal label");
    ASSERT_EQ(loc.orientations().size(), 5u);
    // The keyword in the list is "horizontal caption" while the line written for it says
    // "horizontal label", so the two texts must not be compared directly.
    EXPECT_EQ(loc.orientations()[static_cast<std::size_t>(loc.orientationSelected())].keyword, "horizontal caption");
    EXPECT_FALSE(loc.showShown());
    EXPECT_FALSE(loc.justifyShown());
    EXPECT_TRUE(loc.sliderShown());
    EXPECT_EQ(loc.sliderPosition(), 50);

    loc.setsd(open(kLabelSet, 10002));  // offered: nothing written
    EXPECT_TRUE(written().empty());
    // The stored 300 is shown as 120, the slider's upper end, and the load does not write the
    // limited value back.
    EXPECT_EQ(loc.sliderPosition(), 120);
    // The position is written as a length-style number with six decimals, so the lower end appears
    // as -20.000000.
    loc.setPosition(TcapLocState::kSliderMin);
    loc.chooseOrientation(2);
    EXPECT_EQ(written(), (S{"caption.line justify=-20.000000", "caption.location=label centred on line"}));
}

TEST_F(LabelTabsTest, ClearingShowLabelOnAPointWritesNoLabelAndDisablesTheJustification) {
    TcapLocState loc(item.ed);
    loc.setsd(open(kLabelSet, 30001));
    EXPECT_TRUE(loc.orientations().empty());
    EXPECT_TRUE(loc.showShown());
    EXPECT_TRUE(loc.showTicked());
    EXPECT_TRUE(loc.justifyEnabled());
    EXPECT_FALSE(loc.sliderShown());
    // Unticking writes "no label" and disables the justification. Ticking again writes the plain
    // horizontal label, so each click leaves its own line even though the style ends with its
    // label shown.
    loc.setShow(false);
    EXPECT_FALSE(loc.justifyEnabled());
    EXPECT_FALSE(loc.showTicked());
    loc.setShow(true);
    EXPECT_TRUE(loc.justifyEnabled());
    loc.chooseH(0);
    loc.chooseV(0);
    EXPECT_EQ(written(), (S{"caption.location=no label", "caption.location=horizontal label", "caption.hjustify=left",
                            "caption.vjustify=top"}));

    loc.setsd(open(kLabelSet, 1));
    EXPECT_EQ(loc.hjustifications()[static_cast<std::size_t>(loc.hSelected())].keyword, "right");
    EXPECT_EQ(loc.vjustifications()[static_cast<std::size_t>(loc.vSelected())].keyword, "bottom");
}

TEST_F(LabelTabsTest, ArrowTipsSizesAndColours) {
    TarrowState arrow(item.ed);
    arrow.setsd(open(kLabelSet, 1));
    // Unlike the location page, the arrow page does not replace a stored value it cannot offer: it
    // selects "none" and writes nothing, so merely looking at the style leaves the bubble in
    // place.
    EXPECT_EQ(arrow.tips()[static_cast<std::size_t>(arrow.selected())].keyword, "none");  // a bubble is not offered
    EXPECT_TRUE(written().empty());
    arrow.setsd(open(kLabelSet, 30001));  // a new arrow part
    EXPECT_EQ(arrow.tips()[static_cast<std::size_t>(arrow.selected())].keyword, "sharp arrow");
    EXPECT_EQ(arrow.sizeText(TarrowSize::head), "3.00");
    EXPECT_EQ(arrow.sizeText(TarrowSize::width), "0.40");

    EXPECT_FALSE(arrow.setSize(TarrowSize::head, "big"));  // writes nothing, not 0
    arrow.setSize(TarrowSize::width, "0.25");
    arrow.chooseTip(5);
    // At full opacity the colour is written by its name. At 50 the name alone cannot carry the
    // opacity, and the page writes a number instead.
    arrow.setColour(styleman->colourFromName("red"), 100);
    arrow.setColour(styleman->colourFromName("red"), 50);
    ASSERT_EQ(written().size(), 4u);
    EXPECT_EQ(written()[0], "caption.arrow.line width=0.250000");
    EXPECT_EQ(written()[1], "caption.arrow.type=ring");
    EXPECT_EQ(written()[2], "caption.arrow.colour=red");
    const std::string faded = written()[3];
    EXPECT_NE(faded, "caption.arrow.colour=red");
    // The search starts just behind the equals sign, at position 21, and finding no other
    // character means that the rest consists of digits. The number itself is left open.
    EXPECT_EQ(faded.find_first_not_of("0123456789", std::string("caption.arrow.colour=").size()), std::string::npos);
}

TEST_F(LabelTabsTest, TheLabelTabsAndThePreviewsArrow) {
    S captions;
    for (const TlabelTab& t : TcaptionTabsState::tabs()) captions.push_back(t.caption);
    EXPECT_EQ(captions, (S{"Font", "Panel", "Location", "Arrow", "Symbol"}));
    EXPECT_FALSE(TcaptionTabsState::enabled(open(kLabelSet, 30001), TlabelPage::symbol));
    EXPECT_TRUE(TcaptionTabsState::enabled(open(kLabelSet, 10001), TlabelPage::symbol));
    EXPECT_TRUE(TcaptionTabsState::enabled(open(kLabelSet, 1), TlabelPage::symbol));
    // The return value tells whether the preview has to be told at all, and show tells what.
    // Moving from Font to Panel never touches the arrow, and outside the item editor even opening
    // the Arrow tab changes nothing.
    struct {
        TlabelPage before, now;
        bool inItemEditor, changes, show;
    } cases[] = {
        {TlabelPage::font, TlabelPage::arrow, true, true, true},
        {TlabelPage::arrow, TlabelPage::panel, true, true, false},
        {TlabelPage::font, TlabelPage::panel, true, false, false},
        {TlabelPage::font, TlabelPage::arrow, false, false, false},
    };
    for (const auto& c : cases) {
        // Starts as false so that the rows without a change also have a defined value to compare.
        bool show = false;
        EXPECT_EQ(TcaptionTabsState::arrowDisplayChanges(c.before, c.now, c.inItemEditor, show), c.changes);
        EXPECT_EQ(show, c.show);
    }
}

TEST_F(LabelTabsTest, WithoutAnItemEditorOnlyTheDefinitionListIsWritten) {
    TStringList def;
    TpropEdit bare;
    bare.def = &def;
    Tstyledef sd;
    sd.obType = 6;
    TpanelState panel(bare);
    panel.setsd(&sd);
    panel.setSize(TpanelSize::vmargin, "1");
    // Both pages share the same bare editor, so their lines land in one list in the order of the
    // calls: the margin first, then the arrow tip.
    TarrowState arrow(bare);
    arrow.setsd(&sd);
    arrow.chooseTip(1);
    ASSERT_EQ(def.count(), 2);
    EXPECT_EQ(def[0], "caption.panel.vmargin=1.000000");
    EXPECT_EQ(def[1], "caption.arrow.type=simple");
}

}  // namespace
