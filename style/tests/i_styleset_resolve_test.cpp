// Resolution of styles of a set (modifiers, own lines, "based on" chains, second fills),
// refresh of a resolved style, and the selection of styles for lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

// Holds one set and one resolved style for each test. Tests load styles from text and resolve them
// by their position in the list, which is not their number.
class StyleResolution : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Takes the lines without the section header and reads them through an ini held in memory. A
    // further call replaces the styles of the one before, which some tests rely on.
    void load(const std::string& text) {
        TStringList lines;
        lines.setText("[styles]\r\n" + text);
        TQVini ini(lines);
        set.loadFromFile(ini);
    }
    Tstylesetrec set;
    // Declared after set and therefore destroyed before it, so the set that ssr points to outlives
    // the style.
    Tstyledef sd;
};

TEST_F(StyleResolution, ModifiersOverOwnLinesOverAncestors) {
    // Style 3 is based on 2 and 2 on 1. Each key is given at several levels, so the value that
    // comes out shows which level won.
    load("1.type=polygon\r\n1.name=base\r\n1.fill.colour=red\r\n1.fill.opacity=10\r\n1.line.width=3\r\n"
         "2.type=polygon\r\n2.name=mid\r\n2.based on=1\r\n2.fill.opacity=20\r\n2.line.width=2\r\n"
         "3.type=polygon\r\n3.name=top\r\n3.based on=2\r\n3.line.width=1\r\n3.category=woods\r\n");
    TStringList modifiers;
    modifiers.add("fill.colour=blue");
    ASSERT_TRUE(set.getStyleDef(sd, 2, &modifiers));
    EXPECT_EQ(sd.uid, "3");
    EXPECT_EQ(sd.name, "top");
    EXPECT_EQ(sd.category, "woods");
    EXPECT_EQ(sd.basedon, "2");
    EXPECT_EQ(sd.ssr, &set);
    // The width is the style's own, the opacity comes from 2 because 3 has none, and the
    // modifier's blue beats the red of style 1.
    EXPECT_EQ(sd.Line->base->width, 1);
    EXPECT_EQ(sd.Fill->opacity, 20);
    EXPECT_EQ(sd.Fill->colour, styleman->colourFromName("blue"));
    // thisdef lists the modifiers first, then the style's own lines, then those of its ancestors.
    // The nearest level that has a key therefore supplies it.
    EXPECT_EQ(sd.thisdef[0], "fill.colour=blue");
    EXPECT_EQ(Tos::IndexOfKey(&sd.thisdef, "fill.colour"), 0);
    // One modifier, the four own lines of style 3 and the opacity of style 2. Style 1 adds
    // nothing, as all its keys are already there, and the type is not kept as a line.
    EXPECT_EQ(sd.thisdef.count(), 6);
    EXPECT_FALSE(set.getStyleDef(sd, -1));
}

TEST_F(StyleResolution, ChainsEndAtCyclesMissingStylesAndUnclassified) {
    load("10.type=polygon\r\n10.based on=11\r\n10.fill.opacity=5\r\n"
         "11.type=polygon\r\n11.based on=10\r\n11.line.width=4\r\n11.fill.colour=red\r\n"
         "12.type=polygon\r\n12.based on=99\r\n12.fill.opacity=7\r\n"
         "0.type=polygon\r\n0.fill.opacity=1\r\n"
         "13.type=polygon\r\n13.based on=unclassified polygon\r\n");
    ASSERT_TRUE(set.getStyleDef(sd, 0));
    // Style 11 adds only the keys that 10 lacks, so its own "based on" is left out. The walk ends
    // where it would come back to 10.
    EXPECT_EQ(sd.thisdef.text(), "based on=11\r\nfill.opacity=5\r\nline.width=4\r\nfill.colour=red\r\n");
    ASSERT_TRUE(set.getStyleDef(sd, 2));
    // Style 99 does not exist: the chain ends there, the resolution still succeeds and the line
    // itself is kept.
    EXPECT_EQ(sd.thisdef.text(), "based on=99\r\nfill.opacity=7\r\n");
    // Index 4 is style 13. Style 0 is in the set with an opacity, yet naming the unclassified
    // style as the base inherits nothing from it.
    ASSERT_TRUE(set.getStyleDef(sd, 4));
    EXPECT_EQ(sd.basedon, "");
    EXPECT_EQ(sd.Fill, nullptr);  // style 0 lent it nothing
}

TEST_F(StyleResolution, AncestorsByGlobalId) {
    load("40001.type=symbol\r\n40001.id=555555\r\n40001.symbol.colour=red\r\n"
         "20001.type=point\r\n20001.based on=555555\r\n");
    // 555555 is no style number here but the global id of symbol 40001, and "based on" accepts
    // either. The ancestor may also be of another type.
    ASSERT_TRUE(set.getStyleDef(sd, 1));
    EXPECT_EQ(Tos::ReadS(&sd.thisdef, "symbol.colour", ""), "red");
}

TEST_F(StyleResolution, SecondFillsResolveAndStopAtALoop) {
    load("1.type=polygon\r\n1.fill.second fill=2\r\n1.fill.opacity=11\r\n"
         "2.type=polygon\r\n2.fill.second fill=1\r\n2.fill.opacity=22\r\n"
         "3.type=polygon\r\n3.fill.second fill=3\r\n");
    // 1 and 2 name each other as second fill. Resolving 1 resolves 2 inside it, and the nested
    // reference back to 1 is where the recursion must stop.
    ASSERT_TRUE(set.getStyleDef(sd, 0));
    ASSERT_TRUE(sd.Fill->secondSD);
    EXPECT_EQ(sd.Fill->secondSD->uid, "2");
    EXPECT_EQ(sd.Fill->secondSD->Fill->opacity, 22);
    ASSERT_TRUE(sd.Fill->secondSD->Fill->secondSD);
    // The loop ends in a style object that is present but not filled in, so secondSD is not null
    // here.
    EXPECT_EQ(sd.Fill->secondSD->Fill->secondSD->uid, "");  // 1 is being resolved: left empty
    ASSERT_TRUE(set.getStyleDef(sd, 2));
    EXPECT_EQ(sd.Fill->secondSD->uid, "");
}

TEST_F(StyleResolution, NumbersBeyond64BitsReadAsUnreadableNumbers) {
    // A signed 64-bit number ends near 9.2e18. These are far beyond it, two in exponent form and
    // one as 21 plain digits.
    const char* const beyond[] = {"5e55", "-5e55", "255555555555555555555"};
    // Loads a fresh set for each reference and returns the number of the second fill found. "none"
    // keeps a missing second fill apart from one that is there but unresolved.
    const auto secondFillOf = [&](const std::string& reference) {
        load("0.type=polygon\r\n0.fill.opacity=9\r\n1.type=polygon\r\n1.fill.second fill=" + reference + "\r\n");
        EXPECT_TRUE(set.getStyleDef(sd, 1));
        return sd.Fill->secondSD ? sd.Fill->secondSD->uid : std::string("none");
    };
    // The expected result is taken from a plainly unreadable reference instead of being written
    // down, so the test asks only that both kinds are treated alike.
    const std::string unreadable = secondFillOf("abc");
    for (const std::string number : beyond) EXPECT_EQ(secondFillOf(number), unreadable) << number;

    load("0.type=polygon\r\n0.fill.opacity=9\r\n"
         "255555555555555555555.type=polygon\r\n255555555555555555555.name=far\r\n"
         "255555555555555555555.priority=5e55\r\n2.type=polygon\r\n2.based on=255555555555555555555\r\n");
    // The record with the 21-digit number is kept and can be resolved by position. Only reading
    // its number or its priority as an integer fails.
    ASSERT_TRUE(set.getStyleDef(sd, 1));
    EXPECT_EQ(sd.priority, 0);
    // refresh looks the style up again by its number, and an unreadable number leads to style 0.
    sd.refresh();
    EXPECT_EQ(sd.uid, "0");  // as the style of an unreadable number would
    ASSERT_TRUE(set.getStyleDef(sd, 2));
    // The opacity of style 0 arrives through "based on", although a record with exactly that
    // number text is in the set.
    EXPECT_EQ(Tos::ReadS(&sd.thisdef, "fill.opacity", ""), "9");
}

// A new style's type and a range's bounds read a number beyond 64 bits as an unreadable one.
TEST_F(StyleResolution, NewStylesAndRangesReadNumbersBeyond64BitsAsUnreadable) {
    load("0.type=polygon\r\n5.type=polygon\r\n");
    // Both bounds read as 0, so the range holds style 0 alone and style 5 must stay untouched. The
    // "abc" range below is the measure for it.
    set.setProperty("polygon,5e55,5e55.fill.opacity", "7");
    set.setProperty("polygon,abc,abc.fill.colour", "red");
    for (const char* number : {"0", "5"}) {
        const Tstylerec* rec = set.getrec(set.IndexOf(std::stoll(number)));
        // One side must be a std::string, since comparing two char pointers would compare
        // addresses and not text.
        EXPECT_EQ(Tos::ReadS(&rec->a, "fill.opacity", ""), number == std::string("0") ? "7" : "") << number;
        EXPECT_EQ(Tos::ReadS(&rec->a, "fill.colour", ""), number == std::string("0") ? "red" : "") << number;
    }
    set.setProperty("7.name", "near");
    set.setProperty("255555555555555555555.name", "far");
    // Both calls append a record, so the last two are "far" and "near". The overlong number has to
    // give the same type as 7.
    EXPECT_EQ(set.getrec(set.list.count() - 1)->obType, set.getrec(set.list.count() - 2)->obType);
}

TEST_F(StyleResolution, ByNameAndType) {
    load("1.type=polygon\r\n1.name=woods\r\n2.type=line\r\n2.name=woods\r\n2.line.width=3\r\n");
    ASSERT_TRUE(set.getStyleDef(sd, 2, "woods"));
    EXPECT_EQ(sd.uid, "2");
    // A marker: the failed lookup below must leave the style as it was.
    sd.name = "kept";
    EXPECT_FALSE(set.getStyleDef(sd, 1, "woods"));
    EXPECT_EQ(sd.name, "kept");
}

TEST_F(StyleResolution, RefreshResolvesTheStyleOfItsOwnNumber) {
    // Styles 3 and 4 share a name, so a refresh that searched by name would find 3 and bring back
    // 33 instead of 44.
    load("1.type=polygon\r\n1.fill.opacity=11\r\n2.type=polygon\r\n2.fill.opacity=22\r\n"
         "3.type=polygon\r\n3.name=same\r\n3.fill.opacity=33\r\n4.type=polygon\r\n4.name=same\r\n4.fill.opacity=44\r\n");
    for (const auto& [index, opacity] : {std::pair{1, 22}, {3, 44}}) {
        ASSERT_TRUE(set.getStyleDef(sd, index));
        // Spoils the resolved value, so that only a real new resolution can restore it.
        sd.Fill->opacity = 0;
        sd.modifiers.add("fill.colour=red");
        sd.storeValues = true;
        int changes = 0;
        // Counts change events: refresh sets many values but must raise none, and must leave
        // storeValues on.
        sd.onChanged = [&](TObject*) { ++changes; };
        sd.refresh();
        EXPECT_EQ(sd.Fill->opacity, opacity) << index;
        EXPECT_EQ(sd.Fill->colour, styleman->colourFromName("red"));
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(sd.storeValues);
        EXPECT_EQ(sd.modifiers.text(), "fill.colour=red\r\n");  // kept for the next refresh
        // The handler refers to the local counter, which ends with this pass of the loop, so it is
        // taken off first.
        sd.onChanged = nullptr;
        sd.storeValues = false;
    }
}

TEST_F(StyleResolution, RefreshWithoutASetIsReportedAndChangesNothing) {
    TreportRecorder recorder;
    // sd was never resolved from a set, so refresh has no styles to look in. The opacity shows
    // that it gives up before clearing anything.
    sd.setProperty("fill.opacity", "12");
    sd.refresh();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Tstyledef.refresh needs styles");
    EXPECT_EQ(sd.Fill->opacity, 12);
}

TEST_F(StyleResolution, Select) {
    // The positions expected below follow this order: 0 Beta, 1 alpha2, 2 alpha, 3 gamma, 4 pin.
    // Only gamma is hidden in legends.
    load("3.type=polygon\r\n3.name=Beta\r\n3.category=b\r\n"
         "10001.type=line\r\n10001.name=alpha2\r\n"
         "1.type=polygon\r\n1.name=alpha\r\n1.category=c\r\n"
         "2.type=polygon\r\n2.name=gamma\r\n2.hide in legends=yes\r\n2.category=a\r\n"
         "40001.type=symbol\r\n40001.name=pin\r\n");
    struct SelectCase {
        std::vector<int> types;
        bool byType, byName, byCat, hidden;
        const char* name;
        const char* id;
        std::vector<int> expected;
    };
    // Sorting by type follows the order of the types and keeps list order within each. Names sort
    // without case, alpha before Beta. A pattern matches the start of a name or number, and after
    // "*" any part of it: "*mm" finds gamma, "*00" finds 10001. Symbols are found only when the
    // sort by type is off.
    const std::vector<SelectCase> cases = {
        {{6, 2}, false, false, false, false, "", "", {0, 1, 2}},
        {{6, 2}, true, false, false, false, "", "", {0, 2, 1}},
        {{6, 2}, false, true, false, false, "", "", {2, 1, 0}},
        {{6}, false, false, true, true, "", "", {3, 0, 2}},
        {{6, 2}, false, false, false, true, "AL", "", {1, 2}},
        {{6, 2}, false, false, false, true, "*mm", "", {3}},
        {{6, 2}, false, false, false, true, "*", "1", {1, 2}},
        {{6, 2}, false, false, false, true, "", "*00", {1}},
        {{17}, true, false, false, true, "", "", {}},
        {{17}, false, false, false, true, "", "", {4}},
    };
    for (const SelectCase& c : cases) {
        // The return value tells whether anything was selected, and selection is filled anew by
        // each call.
        EXPECT_EQ(set.select(c.types, c.byType, c.byName, c.byCat, c.hidden, c.name, c.id), !c.expected.empty());
        EXPECT_EQ(set.selection, c.expected) << c.name << " " << c.id;
    }
}

}  // namespace

namespace {

TEST_F(StyleResolution, SymbolPartsOfAStyleOfASetTakeTheirKeys) {
    load("20001.type=point\r\n20001.symbol.size=9\r\n20001.symbol.size=0\r\n20001.symbol.type=solid square\r\n"
         "20002.type=point\r\n20002.symbol.size=0\r\n20002.symbol.filename=pin\r\n20002.caption.symbol.colour=red\r\n");
    ASSERT_TRUE(set.getStyleDef(sd, 0));
    EXPECT_EQ(sd.Symbol->ssr, &set);
    EXPECT_EQ(sd.Symbol->size, 9);  // the first line of a key wins
    EXPECT_EQ(sd.Symbol->symbolType, "solid square");
    ASSERT_TRUE(set.getStyleDef(sd, 1));
    EXPECT_EQ(sd.Symbol->size, 4);  // 0 leaves the size
    EXPECT_EQ(sd.Symbol->filename, "pin");
    EXPECT_EQ(sd.Symbol->bm, nullptr);  // the set holds no images
    // Keys under "caption.symbol." reach the caption's own symbol. A colour alone does not give it
    // a type.
    EXPECT_EQ(sd.cap->symbol->symbolType, "none");
    EXPECT_EQ(sd.cap->symbol->colour, styleman->colourFromName("red"));
}

}  // namespace
