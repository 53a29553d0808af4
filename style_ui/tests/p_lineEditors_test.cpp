// The simple line editor with its back-line and effect panels: the line shown by key, the
// type list, the controls each type uses, and the lines each change writes.
#include <gtest/gtest.h>

#include "style_ui/p_lineEffectState.h"
#include "style_ui/p_simpleLineState.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Two styles store values their lists do not offer, the type "wavy" and the effect "beads", to
// show how an unknown keyword is kept apart from a missing one. The plain line has no line keys,
// so it shows the starting values.
const char* kLineSet =
    "[styles]\n"
    "10001.type=line\n10001.name=Plain\n"
    "10002.type=line\n10002.name=Road\n10002.line.width=0.5\n10002.line.left.type=solid\n"
    "10002.line.left.effect.type=beads\n"
    "10003.type=line\n10003.name=Wavy\n10003.line.type=wavy\n"
    "1.type=polygon\n1.name=Hatched\n1.fill.type=left hatch\n1.fill.hatch.autocolour=40\n";

class LineEditorTest : public StyleEditorTest {};

// Keeps the order of the list, since the editor's choices are made by index and a changed order
// would choose another type.
S keywords(const std::vector<TcodeItem>& items) {
    S out;
    for (const TcodeItem& i : items) out.push_back(i.keyword);
    return out;
}

TEST_F(LineEditorTest, TheTypeListAndTheStartingTypeFollowTheKey) {
    Tstyledef* sd = open(kLineSet, 10001);
    // The list common to side lines, the centre line and the panel border. The base line adds
    // "symbol" at the end, and hatch lines lack "none", so the same index means different types: 0
    // is "none" for a line and "solid" for a hatch.
    const S all{"none", "solid", "dashed", "dots", "dot dash", "dot dot dash"};
    struct {
        const char* key;
        S types;
        const char* shown;
    } cases[] = {
        {"line", {"none", "solid", "dashed", "dots", "dot dash", "dot dot dash", "symbol"}, "solid"},
        {"line.left", all, "none"},
        {"line.centre", all, "none"},
        {"fill.hatch", {"solid", "dashed", "dots", "dot dash", "dot dot dash"}, "solid"},
        {"fill.hatch2", {"solid", "dashed", "dots", "dot dash", "dot dot dash"}, "solid"},
        {"caption.panel.border", all, "solid"},
        {"line.other", all, "none"},
    };
    for (const auto& c : cases) {
        TsimpleLineState line(item.ed, c.key);
        line.setsd(sd);
        EXPECT_EQ(keywords(line.types()), c.types) << c.key;
        ASSERT_GE(line.selected(), 0) << c.key;
        EXPECT_EQ(line.types()[static_cast<std::size_t>(line.selected())].keyword, c.shown) << c.key;
    }
    TsimpleLineState left(item.ed, "line.left");
    left.setsd(sd);
    // The members not named here keep their defaults, so this compares the whole set of controls
    // with one in which just the colour's caption is given.
    EXPECT_EQ(left.controls(), TlineControls{.colourCaption = "Line colour"});  // type list and effect only
    EXPECT_TRUE(written().empty());
}

TEST_F(LineEditorTest, EachTypeShowsItsControls) {
    Tstyledef* sd = open(kLineSet, 10001);
    TsimpleLineState line(item.ed, "line");
    line.setsd(sd);
    // "none" and "symbol" need none of the six controls, though "symbol" does draw something. Dots
    // have a gap but no dash, and the two types that mix dots and dashes rename the line colour to
    // "Dash colour", as the dots have a colour of their own.
    struct {
        const char* type;
        TlineControls shown;
    } cases[] = {
        {"none", {false, false, false, false, false, false, "Line colour"}},
        {"solid", {true, true, false, false, false, false, "Line colour"}},
        {"dashed", {true, true, false, true, true, false, "Line colour"}},
        {"dots", {true, true, false, false, true, false, "Line colour"}},
        {"dot dash", {true, true, true, true, true, false, "Dash colour"}},
        {"dot dot dash", {true, true, true, true, true, false, "Dash colour"}},
        {"symbol", {false, false, false, false, false, false, "Line colour"}},
    };
    for (const auto& c : cases) {
        // Cleared in every round so that the recorded list holds this choice's line alone.
        recorder.lines.clear();
        // Looks the index up by keyword. A type missing from the list would choose nothing, and
        // the empty recording would fail the check that follows.
        for (std::size_t i = 0; i < line.types().size(); ++i)
            if (line.types()[i].keyword == c.type) line.chooseType(static_cast<int>(i));
        EXPECT_EQ(written(), S{std::string("line.type=") + c.type});
        EXPECT_EQ(line.controls(), c.shown) << c.type;
    }
    TsimpleLineState hatch(item.ed, "fill.hatch");
    hatch.setsd(sd);
    // Spacing belongs to the hatch key and not to a line type: the hatch shows it with its
    // starting type, without any choice being made.
    EXPECT_TRUE(hatch.controls().spacing);
    EXPECT_TRUE(hatch.narrow());
    EXPECT_FALSE(line.narrow());
}

TEST_F(LineEditorTest, AStoredTypeTheListLacksSelectsNothingAndShowsWidthAndColour) {
    TsimpleLineState line(item.ed, "line");
    line.setsd(open(kLineSet, 10003));
    // An unknown type is neither replaced nor taken for "none". Nothing is selected, and the width
    // and colour stay available so that the line can still be edited.
    EXPECT_EQ(line.selected(), -1);
    const TlineControls c = line.controls();
    EXPECT_TRUE(c.width);
    EXPECT_TRUE(c.colour);
    EXPECT_EQ(c.colourCaption, "Line colour");
}

TEST_F(LineEditorTest, LengthsWriteMillimetresOnEveryNumberTyped) {
    TsimpleLineState line(item.ed, "line");
    int changes = 0;
    line.onChange = [&] { ++changes; };
    line.setsd(open(kLineSet, 10002));
    EXPECT_EQ(line.lengthText(TlineLength::width), "0.50");
    // Seven texts give five lines. "1" and "1." are the same number and are both written, as
    // repeats are not held back; "abc" and the empty text are no numbers and write nothing; 0 and
    // -1 are written because no lower limit is applied here.
    for (const char* text : {"1", "1.", "1.5", "abc", "", "0", "-1"}) line.setLength(TlineLength::width, text);
    EXPECT_EQ(written(), (S{"line.width=1.000000", "line.width=1.000000", "line.width=1.500000", "line.width=0.000000",
                            "line.width=-1.000000"}));
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(line.setLength(TlineLength::dot, "3"));  // never written
    line.setLength(TlineLength::gap, "2.25");
    // The style stores six decimals while the editor shows two.
    EXPECT_EQ(stored("line.gap"), "2.250000");
    EXPECT_EQ(line.lengthText(TlineLength::gap), "2.25");
}

TEST_F(LineEditorTest, TheAutomaticColourDisablesTheLineColour) {
    TsimpleLineState hatch(item.ed, "fill.hatch");
    hatch.setsd(open(kLineSet, 1));
    EXPECT_EQ(hatch.autocolour(), 40);
    EXPECT_FALSE(hatch.colourEnabled());
    // The automatic colour and the line colour exclude each other: any share, such as the stored
    // 40, disables the line colour, and 0 gives it back.
    hatch.setAutocolour(0);
    EXPECT_EQ(written(), S{"fill.hatch.autocolour=0"});
    EXPECT_TRUE(hatch.colourEnabled());
    // Being switched off outranks the automatic colour, so the colour stays disabled although the
    // share is now 0.
    hatch.fenabled = false;  // the second hatch line switched off
    EXPECT_FALSE(hatch.colourEnabled());
    TsimpleLineState line(item.ed, "line");
    line.setsd(item.sd);
    line.setAutocolour(30);  // only hatch lines have it
    EXPECT_EQ(written().size(), 1u);
}

TEST_F(LineEditorTest, ColoursWriteTheChoosersText) {
    TsimpleLineState line(item.ed, "line.right");
    line.setsd(open(kLineSet, 10001));
    // The chooser's text goes into the line as it stands, with its opacity suffix or as a bare
    // number; it is not turned into another form on the way.
    line.setColour("red:50");
    line.setDotColour("12345");
    EXPECT_EQ(written(), (S{"line.right.colour=red:50", "line.right.dot colour=12345"}));
}

TEST_F(LineEditorTest, EffectsShowDefaultsUntilValuesAreTyped) {
    TeffectState effect(item.ed, "line.left.effect");
    effect.chooseType(3);  // before the first load: nothing
    effect.setsd(open(kLineSet, 10001));
    EXPECT_TRUE(written().empty());
    // The list depends on the side: "embankment" is offered beside the line, while the centre line
    // checked further down has "diamonds" and "footsteps" in its place. Indexes up to "hedge"
    // agree in both.
    EXPECT_EQ(keywords(effect.items()), (S{"none", "lines", "sloped lines", "zigzag", "hedge", "embankment"}));
    EXPECT_EQ(effect.selected(), 0);
    EXPECT_FALSE(effect.controlsShown());
    effect.chooseType(3);
    EXPECT_EQ(written(), S{"line.left.effect.type=zigzag"});
    effect.setsd(item.sd);  // the panel reloads after a new type
    EXPECT_TRUE(effect.controlsShown());
    EXPECT_EQ(effect.widthShown(), "6.00");
    EXPECT_EQ(effect.spacingShown(), "10.00");
    // One slider stands for two keys, so a move writes the same whole number to both, and 30.2
    // becomes 30.
    effect.setRandom(30.2);
    EXPECT_EQ(written(), (S{"line.left.effect.type=zigzag", "line.left.effect.random width=30",
                            "line.left.effect.random spacing=30"}));
    EXPECT_EQ(effect.randomShown(), 30);
    EXPECT_FALSE(effect.setWidth("abc"));
    // A negative spacing counts as a number and is stored as typed; only text that is no number is
    // refused.
    EXPECT_TRUE(effect.setSpacing("-1"));
    EXPECT_EQ(stored("line.left.effect.spacing"), "-1.000000");
    effect.setColour("blue");
    EXPECT_EQ(effect.colourShown(), "blue");

    TeffectState centre(item.ed, "line.centre.effect");
    // No style has been loaded into this one: the list comes from the key alone.
    EXPECT_EQ(keywords(centre.items()), (S{"none", "lines", "sloped lines", "zigzag", "hedge", "diamonds", "footsteps"}));
}

TEST_F(LineEditorTest, AnEffectTheListLacksSelectsNothingWithItsControlsShown) {
    TeffectState effect(item.ed, "line.left.effect");
    effect.setsd(open(kLineSet, 10002));
    // A stored effect the list lacks selects nothing but keeps its controls shown, since the style
    // does have an effect. The right side, with no effect stored, selects "none" and hides them.
    EXPECT_EQ(effect.selected(), -1);
    EXPECT_TRUE(effect.controlsShown());
    TeffectState right(item.ed, "line.right.effect");
    right.setsd(item.sd);
    EXPECT_EQ(right.selected(), 0);
    EXPECT_FALSE(right.controlsShown());
}

TEST_F(LineEditorTest, InInchesAnEffectWidthOfOneWritesItsMillimetres) {
    TeffectState effect(item.ed, "line.left.effect");
    effect.setsd(open(kLineSet, 10002));
    // The unit changes after the load and still counts for the next text, so lengths are converted
    // when typed and when shown. One inch is written as 25.4 mm and divided back to 1.00 for
    // display.
    units->PaperUnits = 54;  // inches
    EXPECT_TRUE(effect.setWidth("1"));
    EXPECT_EQ(written(), S{"line.left.effect.width=25.400000"});
    EXPECT_EQ(effect.widthShown(), "1.00");
}

TEST_F(LineEditorTest, TheBackLineEnablesItsControlsAndWritesOpacityOnRelease) {
    TbackLineState back(item.ed, "line");
    back.setsd(open(kLineSet, 10001));
    EXPECT_FALSE(back.controlsEnabled());  // the default line
    EXPECT_EQ(back.extraShown(), "0.00");
    back.setBackLine(true);
    EXPECT_TRUE(back.controlsEnabled());
    // The second argument is true while the slider is being dragged. The passing values 40 and 55
    // write nothing, and the 60 on release gives the one line, so a drag does not fill the style
    // with intermediate steps.
    back.setOpacity(40, true);
    back.setOpacity(55, true);
    back.setOpacity(60, false);
    // Here too 0 and -1 are written and "abc" is skipped, so three texts give two lines.
    for (const char* text : {"0", "-1", "abc"}) back.setExtraWidth(text);
    back.setColour("silver:80");
    EXPECT_EQ(written(), (S{"line.back line=yes", "line.back opacity=60", "line.back extra width=0.000000",
                            "line.back extra width=-1.000000", "line.back colour=silver:80"}));
    // Unticking disables the controls at once, without a reload.
    back.setBackLine(false);
    EXPECT_FALSE(back.controlsEnabled());
}

}  // namespace
