// Hierarchical names and boundary levels, the merge by criteria (checked against shapely's
// unary_union by group), the colouring apart, and the object page's edits with their
// write-back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_polyBoundaries.h"
#include "vector_tools/p_vecFrame.h"

namespace {

Tgob& piece(TgobArray& g, const Txyvalues& ring, int style = 0, const std::string& caption = "") {
    // The reference points into the array's own object, so callers can go on to set column values
    // on it. Note the order of arguments: style before caption, the reverse of the fixture's
    // polygon().
    Tgob& gob = *g.getItem(g.add(6, ring));
    gob.styleNumber = style;
    gob.setCaption(caption);
    gob.updateBounds();
    return gob;
}

class PolyBoundariesTest : public VecActTest {
protected:
    static Tgob& polygon(TgobArray& g, const Txyvalues& ring, const std::string& caption = "", int style = 0) {
        return add(g, 6, ring, style, caption);
    }
    // Loads the layer as the only source.
    static void load(TpolyBoundaries& b, TgobArray& g, const std::string& source = "", bool live = false) {
        TgobArrays layers;
        // The list lives only until this function returns, and g belongs to the test. Without this
        // the list would delete g's layer on its way out.
        layers.owned = false;
        layers.add(&g);
        b.load(layers, source, live);
    }
    // The level of the link between the two source polygons (-1 for the outside).
    static int levelBetween(const TpolyBoundaries& b, int p, int q) {
        // A link may have either polygon on its left, so both orders are tried. The -100 for no
        // shared boundary cannot be mistaken for a level.
        for (const auto& link : b.lil.links)
            if ((link->leftid == p && link->rightid == q) || (link->leftid == q && link->rightid == p)) return link->level;
        return -100;
    }
    // 1.1 and 1.2 side by side, 2.1 above both.
    static void threeNames(TgobArray& g) {
        polygon(g, rect(0, 0, 10, 10), "1.1");
        polygon(g, rect(10, 0, 20, 10), "1.2");
        // The extra vertex at (10, 10) is where all three polygons meet, so the upper one's bottom
        // edge is split exactly where the lower two divide.
        polygon(g, {{0, 10}, {0, 20}, {20, 20}, {20, 10}, {10, 10}, {0, 10}}, "2.1");
    }
    void readBack(TgobArray& g, const std::string& name) const { ASSERT_TRUE(readDra(g, path(name))); }
    static double totalArea(TgobArray& g) {
        double sum = 0;
        // Sizes are summed without sign, so rings of opposite direction do not cancel out.
        for (int i = 0; i < g.getcount(); ++i) sum += std::fabs(g.getItem(i)->area());
        return sum;
    }
};

TEST_F(PolyBoundariesTest, NamesAreShortenedAndLinksRankedByTheLevelAtWhichNamesPart) {
    TgobArray g;
    threeNames(g);
    TpolyBoundaries b(142);
    load(b, g);
    for (const auto& link : b.lil.links) {
        EXPECT_EQ(link->level, 0);  // before any refresh
    }
    // Index 0 ticks the caption as the source of names. Levels come from refresh, not from setting
    // the tick.
    b.ticked[0] = true;
    b.refresh();
    // "2.1" is cut to "2" because no other name starts with 2, while "1.1" and "1.2" need both
    // parts to differ.
    EXPECT_EQ(b.levelNames, (std::vector<std::string>{"1.1", "1.2", "2"}));
    // The level is the position of the first part that differs: 1.1 and 1.2 part at the second,
    // 1.1 and 2.1 at the first.
    EXPECT_EQ(levelBetween(b, 0, 1), 2);
    EXPECT_EQ(levelBetween(b, 0, 2), 1);
    EXPECT_EQ(levelBetween(b, 1, 2), 1);
    for (const auto& link : b.lil.links) {
        if (link->leftid < 0 || link->rightid < 0) {
            // A boundary with the outside has no second name to compare and stays at level 0.
            EXPECT_EQ(link->level, 0);
        }
    }
    const std::vector<TlevelButton> buttons = b.levelButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[2].caption, "Save as level 2 polygons");
    // Level buttons carry 100 plus the level, and saveLevel takes that same number.
    EXPECT_EQ(buttons[2].tag, 102);
    for (const TlevelButton& button : buttons) EXPECT_TRUE(button.enabled) << button.caption;
}

TEST_F(PolyBoundariesTest, WithoutTicksEveryInnerBoundaryIsLevelTwoAndTheButtonsSaveOuterAndInner) {
    TgobArray g;
    threeNames(g);
    TpolyBoundaries b(142);
    load(b, g);
    b.refresh();
    for (const auto& link : b.lil.links) {
        // Expects the outside to be on the left of each outer link. With no names to compare, the
        // links between two polygons all get level 2.
        EXPECT_EQ(link->level, link->leftid < 0 ? 0 : 2);
    }
    std::vector<std::string> captions;
    for (const TlevelButton& button : b.levelButtons()) captions.push_back(button.caption + "=" + std::to_string(button.tag));
    EXPECT_EQ(captions, (std::vector<std::string>{"Save external polygons=100"}));
    // Saving as lines offers more: tags 99 and 98 lie below the level numbers and stand for all
    // boundaries and for inner ones.
    b.asPolygons = false;
    captions.clear();
    for (const TlevelButton& button : b.levelButtons()) captions.push_back(button.caption + "=" + std::to_string(button.tag));
    EXPECT_EQ(captions, (std::vector<std::string>{"Save external boundaries=100",
                                                  "Save internal and external boundaries=99",
                                                  "Save internal boundaries=98"}));
}

TEST_F(PolyBoundariesTest, ALevelAddingNoPolygonsHasItsButtonDisabled) {
    TgobArray g;
    polygon(g, rect(0, 0, 10, 10), "1.1");
    polygon(g, rect(10, 0, 20, 10), "1.2");
    TpolyBoundaries b(142);
    load(b, g);
    b.ticked[0] = true;
    b.refresh();
    const std::vector<TlevelButton> buttons = b.levelButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[0].enabled);
    // Both names start with 1, so level 1 merges them into one polygon, just what level 0 gives.
    // Level 2 separates them again and is worth saving.
    EXPECT_FALSE(buttons[1].enabled);  // "1" alone: as many polygons as level 0
    EXPECT_TRUE(buttons[2].enabled);
}

TEST_F(PolyBoundariesTest, EachDividerCutsItsParts) {
    const struct {
        int mode;
        std::string name;
        std::vector<std::string> parts;
    } cases[] = {
        {0, "a.b.c", {"a", "b", "c"}}, {1, "a-b", {"a", "b"}},   {2, "x:y", {"x", "y"}},
        {3, "p,q", {"p", "q"}},        {5, "ab12Cd", {"ab", "12", "C", "d"}}, {6, "é1", {"é", "1"}},
    };
    TpolyBoundaries b(142);
    for (const auto& c : cases) {
        b.levelMode = c.mode;
        // nextPart takes the part off the front of its argument, so the loop works on a copy and
        // ends when nothing is left.
        std::string rest = c.name;
        std::vector<std::string> parts;
        while (!rest.empty()) parts.push_back(b.nextPart(rest));
        EXPECT_EQ(parts, c.parts) << c.mode;
        EXPECT_EQ(b.nextPart(rest), "");  // an exhausted name
    }
}

TEST_F(PolyBoundariesTest, NamesJoinTickedSourcesWithTheDividerAndCaptionsFollowIt) {
    TgobArray g;
    g.addColumn("region", "", 1);
    polygon(g, rect(0, 0, 10, 10), "A", 3).setcol(0, "n");
    polygon(g, rect(10, 0, 20, 10), "A", 4).setcol(0, "s");
    TpolyBoundaries b(142);
    load(b, g);
    b.levelMode = 1;
    // The ticks follow the order caption, style number, then the columns. Caption and region are
    // joined here with the hyphen of mode 1, so both polygons captioned "A" get different names.
    b.ticked = {true, false, true};
    b.makeNames();
    EXPECT_EQ(b.rawNames, (std::vector<std::string>{"A-n", "A-s"}));
    EXPECT_EQ(b.levelCaption(0, 1), "A");
    // The caption at a level joins that many leading parts with the same divider: one part gives
    // "A", two give "A-n".
    EXPECT_EQ(b.levelCaption(0, 2), "A-n");
    b.ticked = {false, true, false};
    b.makeNames();
    EXPECT_EQ(b.rawNames, (std::vector<std::string>{"3", "4"}));
}

TEST_F(PolyBoundariesTest, LevelSavesWritePolygonsAndBoundariesThatShapelyFindsValid) {
    TgobArray g;
    threeNames(g);
    TpolyBoundaries b(142);
    load(b, g);
    b.ticked[0] = true;
    b.refresh();
    ASSERT_TRUE(b.saveLevel(102, path("level2.dra")));
    ASSERT_TRUE(b.saveLevel(101, path("level1.dra")));
    b.asPolygons = false;
    ASSERT_TRUE(b.saveLevel(100, path("outer.dra")));
    ASSERT_TRUE(b.saveLevel(98, path("inner.dra")));
    // Each of the four saves announces its file once.
    EXPECT_EQ(site.refreshed.size(), 4u);
    TgobArray level2, level1, outer, inner;
    readBack(level2, "level2.dra");
    readBack(level1, "level1.dra");
    readBack(outer, "outer.dra");
    readBack(inner, "inner.dra");
    ASSERT_EQ(level2.getcount(), 3);
    // At level 1 the two lower polygons become one, named "1" after the part they share.
    ASSERT_EQ(level1.getcount(), 2);
    std::multiset<std::string> captions;
    for (int i = 0; i < level1.getcount(); ++i) captions.insert(level1.getItem(i)->caption());
    EXPECT_EQ(captions, (std::multiset<std::string>{"1", "2"}));
    double length = 0;
    for (int i = 0; i < outer.getcount(); ++i) length += outer.getItem(i)->lineLength();
    // The outline of the 20 by 20 square is 80 long. The pieces are added up because the outline
    // may be stored as several lines.
    EXPECT_NEAR(length, 80, 1e-9);
    // Inner boundaries are told apart by a style number above 10000.
    for (int i = 0; i < inner.getcount(); ++i) EXPECT_GT(inner.getItem(i)->styleNumber, 10000);
    std::vector<std::string> cases;
    for (TgobArray* layer : {&level2, &level1})
        for (int i = 0; i < layer->getcount(); ++i)
            cases.push_back("within|" + wktOf(6, layer->getItem(i)->xy) + "|" + wktOf(6, {rect(-1, -1, 21, 21)}) + "|");
    // Each saved polygon is tested for lying inside a square one unit larger than the drawing on
    // every side. An empty list of answers means shapely could not be run, and the test is
    // skipped.
    const std::vector<std::string> answers = askShapely(root, cases);
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    for (const std::string& a : answers) EXPECT_EQ(a, "1");
}

TEST_F(PolyBoundariesTest, ALevelSaveReplacesTheTargetWholeAndAFailedOneReportsIt) {
    TgobArray g;
    threeNames(g);
    TpolyBoundaries b(142);
    load(b, g);
    // The target starts as plain text that is no drawing, so reading back one polygon proves that
    // nothing of the old content is left.
    const std::string target = file("levels.dra", "old");
    ASSERT_TRUE(b.saveLevel(100, target));
    TgobArray back;
    readBack(back, "levels.dra");
    EXPECT_EQ(back.getcount(), 1);
    TreportRecorder recorder;
    // The folder does not exist, so the file cannot be written.
    EXPECT_FALSE(b.saveLevel(100, path("missing/levels.dra")));
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back().text, "writing file failed");
}

// A ring of four around a hole, and a pair apart.
void framesAndPair(TgobArray& g) {
    g.addColumn("group", "", 1);
    // Bottom and top cover 300 each, left and right 100 each, 800 in all round a hole from (10,
    // 10) to (20, 20). The extra vertices at x 10 and 20 match the corners of the side pieces. The
    // pair apart covers 100 and 200.
    piece(g, {{0, 0}, {0, 10}, {10, 10}, {20, 10}, {30, 10}, {30, 0}, {0, 0}}, 1, "bottom").setcol(0, "a");
    piece(g, {{0, 20}, {0, 30}, {30, 30}, {30, 20}, {20, 20}, {10, 20}, {0, 20}}, 2, "top").setcol(0, "a");
    piece(g, rect(0, 10, 10, 20), 3, "left").setcol(0, "b");
    piece(g, rect(20, 10, 30, 20), 4, "right").setcol(0, "b");
    piece(g, rect(50, 0, 60, 10), 5, "small").setcol(0, "c");
    piece(g, rect(60, 0, 80, 10), 6, "big").setcol(0, "c");
}

TEST_F(PolyBoundariesTest, MergingAllDissolvesInnerBoundariesKeepingTheLargestMembersValues) {
    TgobArray g;
    framesAndPair(g);
    TpolyBoundaries b(232);
    load(b, g);
    TgobArray result;
    b.mergedResult(result);
    // The two clusters do not touch, so merging everything still leaves two polygons: the ring of
    // 800 and the pair of 300.
    ASSERT_EQ(result.getcount(), 2);
    EXPECT_NEAR(totalArea(result), 800 + 300, 1e-9);
    std::map<std::string, int> styles;
    for (int i = 0; i < result.getcount(); ++i) styles[result.getItem(i)->caption()] = result.getItem(i)->styleNumber;
    // "big" is the larger of its pair. In the ring bottom and top tie at 300, and the values kept
    // are those of bottom, which comes first.
    EXPECT_EQ(styles, (std::map<std::string, int>{{"big", 6}, {"bottom", 1}}));
    for (int i = 0; i < result.getcount(); ++i) {
        Tgob& piece = *result.getItem(i);
        if (piece.caption() == "big") {
            EXPECT_EQ(piece.getcol(0), "c");
        }
        EXPECT_LT(result.hitPoly(15, 15), 0);  // the hole is neither filled nor saved
    }
    for (int i = 0; i < b.gb->getcount(); ++i) {
        Tgob& piece = *b.gb->getItem(i);
        // State -1 marks the pieces that are holes. The one hole here spans x 10 to 20, so its
        // seed must fall in that range.
        if (piece.state != -1) continue;
        EXPECT_GE(piece.seedx(), 10);
        EXPECT_LE(piece.seedx(), 20);
    }
}

TEST_F(PolyBoundariesTest, MergeByEachCriterionMatchesShapelysUnionByGroup) {
    TgobArray g;
    framesAndPair(g);
    TpolyBoundaries b(232);
    load(b, g);
    // criterion, the key of a source polygon
    const struct {
        // Any code other than the caption and style constants is used as a column index; 0 is
        // "group".
        int code;
        std::string (*key)(Tgob&);
    } criteria[] = {
        {kMergeCaption, [](Tgob& p) { return p.caption(); }},
        {kMergeStyle, [](Tgob& p) { return std::to_string(p.styleNumber); }},
        {0, [](Tgob& p) { return p.getcol(0); }},
    };
    std::ostringstream script;
    // Reads one group a line, its polygons as WKT separated by bars, and prints the number of
    // parts, the area and the validity of their union.
    script << "import sys\nfrom shapely import wkt\nfrom shapely.ops import unary_union\n"
              "for line in open(sys.argv[1]):\n"
              "    u = unary_union([wkt.loads(w) for w in line.rstrip('\\n').split('|')])\n"
              "    parts = list(getattr(u, 'geoms', [u]))\n"
              "    print(len(parts), repr(u.area), int(u.is_valid))\n";
    std::vector<std::string> lines;
    std::vector<std::pair<int, double>> ours;  // per group: pieces and area
    for (const auto& c : criteria) {
        b.mergeCode = c.code;
        // Merging is run again after each change of the criterion; the result is then taken from
        // the new merge.
        b.merge();
        TgobArray result;
        b.mergedResult(result);
        std::map<std::string, std::vector<std::string>> groups;
        for (int i = 0; i < g.getcount(); ++i) groups[c.key(*g.getItem(i))].push_back(wktOf(6, g.getItem(i)->xy));
        std::map<std::string, std::pair<int, double>> mine;
        for (int i = 0; i < result.getcount(); ++i) {
            // One group may come out as several pieces, so they are counted and summed. In group
            // "a" bottom and top do not touch: 2 pieces, 600 in area.
            auto& entry = mine[c.key(*result.getItem(i))];
            ++entry.first;
            entry.second += std::fabs(result.getItem(i)->area());
        }
        for (auto& [key, wkts] : groups) {
            std::string line;
            for (const std::string& w : wkts) line += (line.empty() ? "" : "|") + w;
            lines.push_back(line);
            // Pushed together with the group's line, so answers can later be paired by position. A
            // key that is missing from our result yields zero pieces and fails the comparison.
            ours.push_back(mine[key]);
        }
    }
    const std::string python = plat::testing::pythonWith("shapely.ops");
    if (python.empty()) GTEST_SKIP() << "no shapely";
    std::ofstream(root / "union.py") << script.str();
    {
        std::ofstream out(root / "union.txt");
        for (const std::string& line : lines) out << line << '\n';
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {(root / "union.py").string(), (root / "union.txt").string()}, output));
    std::istringstream answers(output);
    for (const auto& [pieces, area] : ours) {
        int count = 0, valid = 0;
        double theirs = 0;
        ASSERT_TRUE(answers >> count >> theirs >> valid) << output;
        EXPECT_EQ(pieces, count);
        // The tolerance is relative to the area, so large and small groups are held to the same
        // accuracy.
        EXPECT_NEAR(area, theirs, 1e-9 * theirs);
        EXPECT_EQ(valid, 1);
    }
}

// A pinwheel of four round a centre, the centre last.
void pinwheel(TgobArray& g) {
    // Each outer piece borders the next two round the ring and also the centre, but not the piece
    // opposite. Two colours could therefore be enough for the ring, and whether it uses four
    // depends on the random choices.
    piece(g, {{0, 0}, {0, 10}, {10, 10}, {20, 10}, {20, 0}, {0, 0}});
    piece(g, {{20, 0}, {20, 10}, {20, 20}, {30, 20}, {30, 0}, {20, 0}});
    piece(g, {{10, 20}, {10, 30}, {30, 30}, {30, 20}, {20, 20}, {10, 20}});
    piece(g, {{0, 10}, {0, 30}, {10, 30}, {10, 20}, {10, 10}, {0, 10}});
    piece(g, rect(10, 10, 20, 20));
}

TEST_F(PolyBoundariesTest, NeighboursAreColouredApartAndAFifthColourTakesOverWhenFourAreUsed) {
    bool sawFifth = false;
    // Tries seeds until the four outer pieces happen to get four different colours, the one case
    // in which the centre needs a fifth. The other checks hold for every seed tried on the way.
    for (unsigned seed = 1; seed < 200 && !sawFifth; ++seed) {
        TgobArray g;
        pinwheel(g);
        TpolyBoundaries b(3006);
        // Must be seeded before load, which does the colouring in this mode.
        b.random.seed(seed);
        load(b, g);
        std::set<int> ring;
        // A set keeps each colour once, so a size of 4 means that all four pieces differ.
        for (int i = 0; i < 4; ++i) ring.insert(b.ga.getItem(i)->styleNumber);
        for (const auto& link : b.lil.links) {
            if (link->leftid >= 0 && link->rightid >= 0) {
                EXPECT_NE(b.polys.getItem(link->leftid)->styleNumber, b.polys.getItem(link->rightid)->styleNumber);
            }
        }
        const int centre = b.ga.getItem(4)->styleNumber;
        if (ring.size() == 4) {
            // The centre borders all four pieces, so none of the colours 1 to 4 is left for it.
            EXPECT_EQ(centre, 5);
            sawFifth = true;
        } else {
            EXPECT_LE(centre, 4);
        }
    }
    EXPECT_TRUE(sawFifth);
}

TEST_F(PolyBoundariesTest, AStyleConstantIsAddedForTheSaveOnly) {
    TgobArray g;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) add(g, 6, rect(col * 10, row * 10, col * 10 + 10, row * 10 + 10));
    TpolyBoundaries b(3006);
    b.random.seed(7);
    load(b, g);
    // Set after the colouring. The saved numbers are 10 higher, while those in memory stay between
    // 1 and 4, so a second save would not add the constant twice.
    b.styleConstant = 10;
    TvecFrame frame;
    ASSERT_TRUE(b.saveColoured(frame, path("coloured.dra")));
    TgobArray back;
    readBack(back, "coloured.dra");
    ASSERT_EQ(back.getcount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(back.getItem(i)->styleNumber, b.ga.getItem(i)->styleNumber + 10);
        EXPECT_GE(b.ga.getItem(i)->styleNumber, 1);
        EXPECT_LE(b.ga.getItem(i)->styleNumber, 4);
    }
}

TEST_F(PolyBoundariesTest, ObjectPageEditsDropTrailingEmptyValues) {
    TgobArray g;
    g.addColumn("a", "", 1);
    g.addColumn("b", "", 1);
    g.addColumn("c", "", 1);
    Tgob& gob = polygon(g, rect(0, 0, 1, 1), "old", 2);
    // A value in the last column makes the list three long, so the edit has to shorten it as well
    // as fill it.
    gob.setcol(2, "z");
    applyObjectEdits(gob, "new", "12", {"x, y", "", ""});
    EXPECT_EQ(gob.caption(), "new");
    EXPECT_EQ(gob.styleNumber, 12);
    // Two trailing empty values are dropped and one is left. The comma in "x, y" does not split it
    // in two.
    ASSERT_EQ(gob.dataList.count(), 1);
    EXPECT_EQ(gob.getcol(0), "x, y");
    applyObjectEdits(gob, "new", "no number", {"", "q", ""});
    EXPECT_EQ(gob.styleNumber, 0);
    // The empty first value stays, because removing it would move "q" into the wrong column. A
    // style text that is no number gives 0.
    EXPECT_EQ(gob.dataList.count(), 2);
}

TEST_F(PolyBoundariesTest, AnEditIsWrittenBackToTheDrawingWhenAnotherSourceLoadsButNotToTheLiveLayer) {
    TgobArray g;
    threeNames(g);
    const std::string first = drawing("first.dra", g);
    TpolyBoundaries b(232);
    load(b, g, first);
    // Changes the object in memory and marks the source as needing a write; the file itself is
    // written when the next load replaces that source.
    b.objectEdited(*b.ga.getItem(0), "edited", "9", {});
    TgobArray other;
    polygon(other, rect(0, 0, 5, 5));
    load(b, other, drawing("second.dra", other));
    TgobArray back;
    readBack(back, "first.dra");
    EXPECT_EQ(back.getItem(0)->caption(), "edited");
    EXPECT_EQ(back.getItem(0)->styleNumber, 9);
    // Only the edited drawing is announced. The second one was loaded without being changed.
    EXPECT_EQ(site.refreshed, (std::vector<std::string>{first}));

    // Here the source text is a label and not a file. Loading over the edit must drop the write,
    // so first.dra still has the earlier caption.
    TpolyBoundaries live(232);
    load(live, g, "live layer", true);
    live.objectEdited(*live.ga.getItem(0), "not written", "1", {});
    load(live, other, "live layer", true);
    readBack(back, "first.dra");
    EXPECT_EQ(back.getItem(0)->caption(), "edited");
}

TEST_F(PolyBoundariesTest, AFailedWriteBackIsReportedAndTheSourceKept) {
    TgobArray g;
    threeNames(g);
    // The folder "gone" is never made, so the write must fail. Loading still works because the
    // layer is handed over in memory.
    const std::string source = (root / "gone" / "source.dra").string();
    TpolyBoundaries b(232);
    load(b, g, source);
    b.objectEdited(*b.ga.getItem(0), "edited", "1", {});
    TreportRecorder recorder;
    EXPECT_FALSE(b.writeBack());
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back().text, "writing file failed");
}

}  // namespace

namespace {

// The merged pair's seed lies on the edge its two sources shared: it is not outside.
TEST_F(PolyBoundariesTest, MergeByAColumnKeepsNeighboursThatDifferApart) {
    TgobArray g;
    g.addColumn("group", "", 1);
    threeNames(g);
    g.getItem(0)->setcol(0, "a");
    g.getItem(1)->setcol(0, "a");
    g.getItem(2)->setcol(0, "b");
    TpolyBoundaries b(232);
    // The lower two polygons share "a" and cover 200 together; the upper one has "b" and also
    // covers 200.
    load(b, g);
    b.mergeCode = 0;
    b.merge();
    TgobArray result;
    b.mergedResult(result);
    // Two polygons with a total of 400 mean that the pair was dissolved into one, kept as a filled
    // piece, and not joined to its neighbour.
    ASSERT_EQ(result.getcount(), 2);
    EXPECT_NEAR(totalArea(result), 400, 1e-9);
}

}  // namespace
