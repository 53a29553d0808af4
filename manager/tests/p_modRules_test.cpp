// The style modifiers' editor: its defaults by page, the lines getMod writes under any
// locale, setMod's round trip, setFromData over numbers and non-numbers, and the hide-edge box.
#include "manager/p_modRules.h"

#include "project/p_modRec.h"
#include "style_rules_fixture.h"

namespace {

using ModRules = StyleRulesTest;

// Works on TmodEditState, the modifier editor's state without its window, bound by setType to a
// layer, a page type and either size or fill. setMod fills the state from a stored modifier and
// getMod writes the state back to the layer's style link. The tests then compare the lines the
// link would save, or load them into a second state to prove the round trip.
TEST_F(ModRules, ANewSizeEditorShowsThePagesDefaults) {
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    struct Case {
        int type;
        const char *fixed, *max, *min;
        int slot;
    };
    // The last column is the slot in the style link. Each page type owns a pair, fill first and
    // size after it: 0 and 1 for type 6, 2 and 3 for type 2, 4 and 5 for type 1.
    const Case cases[] = {{2, "0.2", "0.5", "0.2", 3}, {6, "3.0", "5.0", "2.0", 1}, {1, "3.0", "5.0", "2.0", 5}};
    for (const Case& c : cases) {
        TmodEditState state;
        state.setType(&layer, nullptr, c.type, true);
        // A fresh layer has no modifier stored for the page, so setMod ticks the default box and
        // shows the page's own sizes.
        state.setMod(state.slotMod());
        EXPECT_EQ(state.ticked, TmodBox::def) << c.type;
        EXPECT_EQ(state.fixedText, c.fixed) << c.type;
        EXPECT_EQ(state.maxSizeText, c.max) << c.type;
        EXPECT_EQ(state.minSizeText, c.min) << c.type;
        EXPECT_EQ(state.index_, c.slot) << c.type;
    }
    EXPECT_EQ(modSlot(6, false), 0);
    EXPECT_EQ(modSlot(2, false), 2);
    EXPECT_EQ(modSlot(1, false), 4);
}

TEST_F(ModRules, AFixedLineWidthIsWrittenWithAPointUnderACommaLocale) {
    // Comma becomes the decimal sign, so the user's text is 0,3 while the saved line must hold 0.3
    // to be readable under any locale.
    setSeparators(u',', u'.');
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    TmodEditState state;
    state.setType(&layer, nullptr, 2, true);
    state.click(TmodBox::fixed);
    state.fixedText = "0,3";
    state.getMod(state.slotMod());
    EXPECT_TRUE(has(saved(*layer.styleLink), "modify line width=fixed,size=0.3"));

    TmodEditState again;
    again.setType(&layer, nullptr, 2, true);
    again.setMod(again.slotMod());
    EXPECT_EQ(again.ticked, TmodBox::fixed);
    // The line stores millimetres and PaperDim takes metres, hence the division by 1000.
    EXPECT_EQ(again.fixedText, units->PaperDim(0.3 / 1000));
}

TEST_F(ModRules, TheDefaultSimpleFillRangeOnAColumnAndOnAnExternalField) {
    Tlayer& layer = layerOf({drawing("a.dra", {"pop"}, {{"5"}})});
    linkTable(layer, "code,people\nA1,10\n");
    TmodEditState state;
    state.setType(&layer, nullptr, 6, false);
    // The number beside each text is the kind of source: 1 the caption, 2 a column of the drawing,
    // 3 a field of the linked table.
    const std::vector<TidItem> want{{"default caption", 1}, {"pop", 2}, {"code", 3}, {"people", 3}};
    EXPECT_EQ(state.sources, want);
    state.click(TmodBox::data);
    // dataSource is an index into sources and not a kind, so 1 means pop here and 3 below means
    // people.
    state.dataSource = 1;
    state.getMod(nullptr);
    EXPECT_TRUE(has(saved(*layer.styleLink),
                    "modify fill=simple,min colour=white,min data=0,max colour=black:50,max data=100,data=pop"));

    state.dataSource = 3;
    state.getMod(state.slotMod());
    const std::string line = saved(*layer.styleLink).back();
    // The prefix is what tells a table's field from a drawing's column, and it lets setMod find
    // index 3 again below.
    EXPECT_TRUE(line.ends_with(",data=external:people")) << line;

    TmodEditState back;
    back.setType(&layer, nullptr, 6, false);
    back.setMod(back.slotMod());
    EXPECT_EQ(back.ticked, TmodBox::data);
    EXPECT_EQ(back.dataSource, 3);
    EXPECT_EQ(back.minColour, "white");
    EXPECT_EQ(back.maxColour, "black:50");
    EXPECT_EQ(back.maxText, "100");
}

TEST_F(ModRules, SetFromDataTakesTheNumbersAndGivesZeroForNone) {
    // In pop every value is a number and the range is -2.5 to 12. In note neither words nor the
    // empty text count as numbers, so both ends become 0.
    Tlayer& layer = layerOf({drawing("a.dra", {"pop", "note"}, {{"7", "x"}, {"-2.5", ""}, {"12", "n/a"}})});
    TmodEditState state;
    state.setType(&layer, nullptr, 6, false);
    state.pickSource(1);
    EXPECT_EQ(state.minText, "-2.5");
    EXPECT_EQ(state.maxText, "12");
    state.pickSource(2);
    EXPECT_EQ(state.minText, "0");
    EXPECT_EQ(state.maxText, "0");
    // The 4 is a marker: any refill of the range would overwrite it. Renaming the source makes its
    // column impossible to find.
    state.minText = "4";
    state.sources[1].text = "gone";
    state.pickSource(1);
    EXPECT_EQ(state.minText, "4") << "a source that is gone changes nothing";
}

TEST_F(ModRules, UntickingHidePolygonBoundariesRemovesItsLine) {
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    setHideEdge(*layer.styleLink, true);
    EXPECT_TRUE(hidesEdge(*layer.styleLink));
    EXPECT_TRUE(has(saved(*layer.styleLink), "modify hide edge=yes"));
    setHideEdge(*layer.styleLink, false);
    EXPECT_FALSE(has(saved(*layer.styleLink), "modify hide edge=yes"));
    // Unticking empties the slot altogether; no modifier saying no is stored.
    EXPECT_EQ(layer.styleLink->fmods[kHideEdgeSlot], nullptr);
}

TEST_F(ModRules, ARangeIsOfferedOnlyWhenTheSetHoldsOne) {
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    TmodEditState state;
    state.setType(&layer, nullptr, 6, false);
    EXPECT_FALSE(state.rangeBoxEnabled);
    // With no range in the style set the click is ignored and the default box stays ticked.
    state.click(TmodBox::range);
    EXPECT_EQ(state.ticked, TmodBox::def);
    EXPECT_EQ(modSummary(nullptr), std::vector<std::string>{"not modified"});
}

}  // namespace

namespace {

TEST(ModSourceColours, CaptionColumnAndExternalFieldReadApartAndGreyWhenDisabled) {
    EXPECT_EQ(sourceItemColour(1, true), 0);
    // Red is the lowest byte, so 0x008000 is a dark green and 0xFF0000 is blue. Disabled, the
    // external field turns grey.
    EXPECT_EQ(sourceItemColour(2, true), 0x008000);
    EXPECT_EQ(sourceItemColour(3, true), 0xFF0000);
    EXPECT_EQ(sourceItemColour(3, false), 0x808080);
}

}  // namespace
