// The captions of cut pieces by the rule "cut caption", the template tokens, and the
// cutter's operations followed up with the live layer's cut and join rules.
#include "app/m_captionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_rules.h"
#include "topology/p_cut2.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// A closed ring of five points, the first repeated at the end, running up the left side first. A
// side of 4 gives an area of 16.
Txyvalues square(double x, double y, double side) {
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

// Splits the text into list items. The loop ends because getnext takes each item off the front of
// the working copy, which leaves the caller's text alone.
TStringList definition(const std::string& text) {
    TStringList list;
    std::string s = text;
    while (!s.empty()) list.add(Tos::getnext(s));
    return list;
}

class CaptionRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        live = &layer;
    }
    void rule(const std::string& value) { Tos::WriteS(&prefer, "cut caption", value); }
    // The layer with its rules and a polygon counter standing at next.
    TcutTarget target() {
        // The caption maker captures the fixture and advances its counter, so captions carry on
        // across calls: "Plot 7", then "Plot 8".
        return {layer, &rules, prefer, [this] { return "Plot " + std::to_string(next++); }};
    }
    // Polygons of the given sides, captioned "Field 3" unless captions are given.
    void polygons(const std::vector<double>& sides, const std::vector<std::string>& captions = {}) {
        // Squares stand in a row with gaps of 10, so none touch: sides 2 and 3 cover x from 0 to 2
        // and from 12 to 15.
        double x = 0;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const int k = live->add(6, square(x, 0, sides[i]));
            live->getItem(k)->setCaption(i < captions.size() ? captions[i] : "Field 3");
            x += sides[i] + 10;
        }
    }
    // Squares of side 1 until the layer holds count objects.
    void fillTo(int count) {
        while (live->getcount() < count) live->add(6, square(live->getcount() * 2.0, 50, 1));
    }
    // Captions come in the order of the indices given. Nothing is checked here, so pass only
    // indices the layer holds.
    std::vector<std::string> captions(const TiList& indices) const {
        std::vector<std::string> out;
        for (std::int32_t i : indices) out.push_back(live->getItem(i)->caption());
        return out;
    }
    // Consecutive indices: from 5 with a count of 12 gives 5 to 16.
    static TiList range(int from, int count) {
        TiList list;
        for (int i = 0; i < count; ++i) list.push_back(from + i);
        return list;
    }
    // The parent caption is passed in and not read from the layer, so captions left by an earlier
    // call don't influence the next one.
    void apply(const TiList& indices, const std::string& parent = "Field 3") {
        docaptions(target(), parent, indices);
    }

    TgobArray layer;
    TgobArray* live = nullptr;
    TliveRules rules;
    TStringList prefer;
    int next = 7;
};

TEST(RomanNumeralTest, OneToThirtyAndNothingElse) {
    const std::vector<std::string> expected = {
        "i",   "ii",   "iii",   "iv",   "v",   "vi",   "vii",   "viii",   "ix",   "x",
        "xi",  "xii",  "xiii",  "xiv",  "xv",  "xvi",  "xvii",  "xviii",  "xix",  "xx",
        "xxi", "xxii", "xxiii", "xxiv", "xxv", "xxvi", "xxvii", "xxviii", "xxix", "xxx"};
    // The table starts at index 0 while numerals start at 1, hence the shift by one.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(romanNumeral(n), expected[n - 1]) << n;
    for (int n : {0, -1, 31, 40, 1000}) EXPECT_EQ(romanNumeral(n), "") << n;
}

// The piece number counts from 0. The letter tokens add it to "a" or "A", while the number and the
// numeral use it plus one, so 4 gives "e", "E", 5 and "v". Letters run on past "z" through the
// character codes: 0xD800 - 65 lands on the first surrogate and 0x10FFFF - 96 one past the last
// code point, and both give nothing.
TEST(CaptionTemplateTest, TokensInTheirOrder) {
    struct {
        const char* templ;
        const char* parent;
        int n;
        const char* caption;
    } const cases[] = {
        {"<parent>-<a>", "Field 3", 0, "Field 3-a"},
        {"<parent>-<A>", "Field 3", 2, "Field 3-C"},
        {"<parent> (<i>)", "Field 3", 11, "Field 3 (xii)"},
        {"<parent> <i>", "Field 3", 30, "Field 3 "},  // the 31st piece: no numeral
        {"Plot <#>", "", 17, "Plot 18"},
        {"Part of <parent>", "Field 3", 0, "Part of <parent>"},  // only at the very start
        {"<parent><parent>", "F", 0, "F<parent>"},
        {"<#>-<#>/<a><A>", "", 4, "5-5/eE"},
        {"<a>", "", 25, "z"},
        {"<a>", "", 26, "{"},
        {"<A>", "", 0xD800 - 65, ""},  // no character: a surrogate
        {"x<a>", "", 0x10FFFF - 96, "x"},  // beyond the last character
        {"<parent>", "Lot <#> <a>", 1, "Lot 2 b"},  // the parent's tokens are expanded too
        {"<<a>>", "", 0, "<a>"},  // text put in is not scanned again
        {"<I> <#", "", 0, "<I> <#"},  // case-sensitive, whole tokens only
        {"", "Field 3", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionFromTemplate(c.templ, c.parent, c.n), c.caption) << c.templ << " n " << c.n;
}

// A template starting with the parent token numbers pieces by their place in the list, so indices
// 3, 7 and 8 become a, b and c. Without it the object's own index counts, so index 17 becomes
// "Plot 18". Spaces around the rule and its template are dropped.
TEST_F(CaptionRulesTest, FixedTemplatesNumberThePiecesByPositionOrByIndex) {
    struct {
        const char* rule;
        TiList indices;
        std::vector<std::string> captions;
    } const cases[] = {
        {"fixed:<parent>-<a>", {3, 7, 8}, {"Field 3-a", "Field 3-b", "Field 3-c"}},
        {"  fixed:   <parent>-<a>   ", {0, 1}, {"Field 3-a", "Field 3-b"}},
        {"fixed:Plot <#>", {17, 40, 41}, {"Plot 18", "Plot 41", "Plot 42"}},
        {"fixed:Part of <parent>", {2, 5}, {"Part of <parent>", "Part of <parent>"}},
        {"fixed:", {1, 2}, {"", ""}},
        {"fixed: <i>", {0, 29, 30}, {"i", "xxx", ""}},  // by index, without <parent>
        {"empty", {4, 6}, {"", ""}},
        {"no change", {4, 6}, {"Field 3", "Field 3"}},
    };
    for (const auto& c : cases) {
        live->clearObjects();
        polygons({4});
        // The highest index in the cases is 41, so 45 objects keep every listed index valid.
        fillTo(45);
        // Gives each object the same known caption, so that "no change" and "empty" lead to
        // different results.
        for (int i = 0; i < live->getcount(); ++i) live->getItem(i)->setCaption("Field 3");
        rule(c.rule);
        apply(c.indices);
        EXPECT_EQ(captions(c.indices), c.captions) << c.rule;
    }
}

TEST_F(CaptionRulesTest, TwelveAndThirtyOnePiecesWithRomanNumerals) {
    fillTo(40);
    rule("fixed:<parent> (<i>)");
    // The twelfth piece is index 16, at position 11 in the list, and so gets numeral xii.
    apply(range(5, 12));
    EXPECT_EQ(live->getItem(16)->caption(), "Field 3 (xii)");
    rule("fixed:<parent> <i>");
    apply(range(0, 31));
    EXPECT_EQ(live->getItem(29)->caption(), "Field 3 xxx");
    EXPECT_EQ(live->getItem(30)->caption(), "Field 3 ") << "from the 31st piece the numeral is empty";
}

// A later piece must be strictly larger to take over: sides 3, 5, 5 have areas 9, 25, 25 and the
// piece at index 1 keeps its caption. A rule value that is not recognised behaves like "largest".
TEST_F(CaptionRulesTest, LargestKeepsTheFirstOfEqualAreasAndClearsTheRest) {
    struct {
        std::vector<double> sides;
        std::size_t kept;
    } const cases[] = {{{5, 5}, 0}, {{3, 5, 5}, 1}, {{2, 1, 3}, 2}, {{4}, 0}};
    for (const auto& c : cases) {
        for (const std::string value : {"largest", "anything else"}) {
            live->clearObjects();
            polygons(c.sides, {"A", "B", "C"});
            rule(value);
            apply(range(0, static_cast<int>(c.sides.size())));
            // Captions are A, B, C by index, so the kept piece must show its own letter and the
            // others an empty caption.
            for (std::size_t p = 0; p < c.sides.size(); ++p)
                EXPECT_EQ(live->getItem(static_cast<int>(p))->caption(), p == c.kept ? std::string(1, "ABC"[p]) : "")
                    << value << " piece " << p;
        }
    }
}

TEST_F(CaptionRulesTest, AsNewGivesTheOthersNewPolygonCaptions) {
    polygons({2, 6, 3}, {"A", "B", "C"});
    rule("as new");
    // The areas are 4, 36 and 9, so B stays. The others take captions in list order, which moves
    // the counter from 7 to 9.
    apply({0, 1, 2});
    EXPECT_EQ(captions({0, 1, 2}), (std::vector<std::string>{"Plot 7", "B", "Plot 8"}));
    EXPECT_EQ(next, 9) << "one new caption for each piece but the largest";
}

TEST_F(CaptionRulesTest, IndicesOutsideTheLayerArePassedOver) {
    polygons({2, 3});
    for (const char* value : {"fixed:<parent>-<a>", "empty", "largest", "as new"}) {
        rule(value);
        // Each kind of rule reads the layer in its own way, so each one meets the invalid indices
        // -1 and 99.
        EXPECT_NO_FATAL_FAILURE(apply({-1, 1, 99, 0}));
    }
    rule("fixed:<parent>-<a>");
    // An index that is passed over still uses up its position: index 1 stands second and gets b,
    // index 0 stands fourth and gets d.
    apply({-1, 1, 99, 0});
    EXPECT_EQ(live->getItem(1)->caption(), "Field 3-b");
    EXPECT_EQ(live->getItem(0)->caption(), "Field 3-d");
}

// A square captioned "Field 3" cut by the cutter, its captions and rules applied by the
// cutter's operation event as the tool options panel binds it.
class CutOperationTest : public CaptionRulesTest {
protected:
    // The column must exist before a value can be set in it. The value "kept" later shows whether
    // a cut rule has touched the pieces.
    void SetUp() override {
        CaptionRulesTest::SetUp();
        live->addColumn("name", "", 1);
        const int k = live->add(6, square(0, 0, 100));
        live->getItem(k)->setCaption("Field 3");
        live->getItem(k)->setcol(0, "kept");
        // The handler runs during the cutter's own call, so captions and rules are already applied
        // when makeCut or Join returns.
        cutter.onOperation = [this](TObject*) {
            // Events for added pieces are passed on as well but not counted, so a single cut or
            // join counts as one operation.
            operations += cutter.operation != TpolyCut::added;
            doCutOperation(cutter, target());
        };
    }
    // A stepped cutter across the square: two pieces.
    bool cutInTwo() {
        // The line starts and ends 10 outside the square, so it crosses it fully. It goes up at x
        // 30, steps right at y 50 and goes on at x 60, which leaves areas of 4500 on the left and
        // 5500 on the right.
        return cutter.makeCut(*live, {{30, -10}, {30, 50}, {60, 50}, {60, 110}}, TpolyCut::cut, false, 0.01);
    }
    std::vector<std::string> allCaptions() const {
        std::vector<std::string> out;
        for (int i = 0; i < live->getcount(); ++i) out.push_back(live->getItem(i)->caption());
        return out;
    }
    TpolyCut cutter;
    int operations = 0;
};

TEST_F(CutOperationTest, ACutCaptionsItsPiecesAndAppliesNoRulesWithoutCutRules) {
    rule("fixed:<parent>-<a>");
    ASSERT_TRUE(cutInTwo());
    ASSERT_EQ(operations, 1);
    ASSERT_EQ(live->getcount(), 2);
    std::vector<std::string> got = allCaptions();
    // Sorted because the order of the pieces within the layer is not part of what is tested. The
    // next check ties "a" to the first cut index.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Field 3-a", "Field 3-b"}));
    EXPECT_EQ(live->getItem(cutter.cutIndices[0])->caption(), "Field 3-a") << "the parent is the first piece";
    for (int i = 0; i < live->getcount(); ++i) EXPECT_EQ(live->getItem(i)->getcol(0), "kept") << "no cut rule: values stay";
}

TEST_F(CutOperationTest, ACutWithACutRuleAppliesIt) {
    // Keeps the captions out of play, so only the column rule can change anything.
    rule("no change");
    rules.addCut(definition("column=name,rule=fixed,fixed=Part"), 0);
    // Stops here if the definition was not taken as a cut rule, since the checks below would then
    // say nothing about applying it.
    ASSERT_FALSE(rules.cutcolumns().empty());
    ASSERT_TRUE(cutInTwo());
    ASSERT_EQ(operations, 1);
    EXPECT_EQ(allCaptions(), (std::vector<std::string>(2, "Field 3"))) << "no change leaves the captions";
    for (int i = 0; i < live->getcount(); ++i) EXPECT_EQ(live->getItem(i)->getcol(0), "Part") << "the rule's value";
}

// The polygons share the edge at x 10 and have areas 100 and 200. The two points given to Join,
// (5, 5) and (20, 5), lie one in each. The cut caption rule is set too, so using it by mistake
// would show in the caption.
TEST_F(CutOperationTest, AJoinAppliesTheJoinRules) {
    live->clearObjects();
    live->add(6, square(0, 0, 10));
    live->add(6, {{10, 0}, {10, 10}, {30, 10}, {30, 0}, {10, 0}});
    live->getItem(0)->setCaption("small");
    live->getItem(1)->setCaption("large");
    Tos::WriteS(&prefer, "join caption", "largest");
    rule("fixed:<parent>-<a>");
    ASSERT_TRUE(cutter.Join(*live, 5, 5, 20, 5));
    EXPECT_EQ(operations, 1);
    ASSERT_EQ(live->getcount(), 1);
    EXPECT_EQ(live->getItem(0)->caption(), "large") << "the join caption rule, not the cut caption";
}

// The layer holds one square at index 0. Operations 0 and 3 are ignored, and 1 and 2 do nothing
// when the list is too short or names an index the layer lacks. The rule "empty" would clear the
// caption if a cut were handled after all.
TEST_F(CutOperationTest, OtherOperationsAndShortListsDoNothing) {
    rule("empty");
    for (const auto& [op, pieces] : {std::pair{0, TiList{0}}, {3, TiList{0}}, {1, TiList{}}, {1, TiList{7}},
                                     {2, TiList{0}}, {2, TiList{0, 9}}}) {
        // Sets the cutter's result fields by hand and calls the follow-up directly, without going
        // through the event.
        cutter.operation = op;
        cutter.cutIndices = pieces;
        doCutOperation(cutter, target());
        EXPECT_EQ(live->getItem(0)->caption(), "Field 3") << "operation " << op << " of " << pieces.size();
    }
}

}  // namespace
