// DXF drawings: what the reader makes of each entity kind, of blocks placed by inserts
// (nested, attributed, in paper space, inserting themselves), of layer names and of the
// file's encoding; the files it refuses; the lines the writer lays down; the conversion
// into a drawing file.
#include "exchange/p_dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/testing/dxf_text.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// The pairs alternate group code and value, divided by bars, with no bar at either end because the
// bars around them are added here.
std::string entities(const std::string& pairs) { return dxfText("0|SECTION|2|ENTITIES|" + pairs + "|0|ENDSEC|0|EOF"); }

// The blocks come before the entities, which is the order of sections in a DXF file, so a block is
// known by the time an insert of the drawing names it.
std::string blocksAndEntities(const std::string& blocks, const std::string& pairs) {
    return dxfText("0|SECTION|2|BLOCKS|" + blocks + "|0|ENDSEC|0|SECTION|2|ENTITIES|" + pairs + "|0|ENDSEC|0|EOF");
}

// The tolerance takes up the rounding of sines and cosines in turned inserts and circles. A wrong
// number of vertices stops the comparison before any vertex is indexed, but the calling test goes
// on.
void expectChain(const Txyvalues& got, const Txyvalues& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " vertex " << i;
    }
}

// Several tests call read more than once on the same reader and layer and then count the objects
// of the last file alone, so they also rely on each import starting from an empty layer.
class DxfTest : public ExchangeTest {
protected:
    // Reads the text as a DXF file into layer; the result of doImport.
    bool read(const std::string& text, const std::string& name = "drawing.dxf") {
        reader.filename = file(name, text);
        return reader.doImport();
    }
    // The lines of a file we wrote, each checked to end in CR LF.
    std::vector<std::string> writtenLines(const std::string& name) {
        const std::string bytes = readFileBytes(path(name));
        std::vector<std::string> lines = linesOf(bytes);
        for (std::string& line : lines) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR: " << line;
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        return lines;
    }

    // Declared before the reader, which is built on it: members are constructed in the order of
    // their declaration, so swapping the two would hand the reader a layer that does not exist
    // yet.
    TgobArray layer;
    TReadDxf reader{layer};
};

TEST_F(DxfTest, EachEntityKindBecomesItsObject) {
    struct Case {
        std::string name, pairs;
        int type;
        Txyvalues xy;
    };
    // The circle's vertices stand 4 degrees apart, starting at the top and going clockwise. That
    // makes the second one of a circle with radius 10 lie at (10 sin 4°, 10 cos 4°) from the
    // centre, with sine on x and cosine on y.
    const double s4 = 10 * std::sin(4 * M_PI / 180), c4 = 10 * std::cos(4 * M_PI / 180);
    // Only bit 1 of the polyline's own group 70 closes it: 128 leaves the chain open, and a 0 on a
    // later VERTEX does not undo the 1 of the POLYLINE. A closed chain gets its first vertex
    // repeated at the end unless the file has already done so, so three and four stored vertices
    // both give a ring of four.
    const std::vector<Case> cases = {
        {"closed polyline of four, vertex flags after the polyline's",
         "0|POLYLINE|8|L|66|1|70|1|0|VERTEX|10|0|20|0|70|0|0|VERTEX|10|4|20|0|70|0|0|VERTEX|10|4|20|4|0|VERTEX|10|0|20|4|0|SEQEND",
         6, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"open polyline", "0|POLYLINE|8|L|66|1|0|VERTEX|10|1|20|2|0|VERTEX|10|3|20|4|0|VERTEX|10|5|20|7|0|SEQEND", 2,
         {{1, 2}, {3, 4}, {5, 7}}},
        {"lightweight polyline of three, closed flag set", "0|LWPOLYLINE|8|L|90|3|70|1|10|1|20|1|10|2|20|1|10|2|20|2", 6,
         {{1, 1}, {2, 1}, {2, 2}, {1, 1}}},
        {"lightweight polyline of three, open", "0|LWPOLYLINE|8|L|90|3|70|128|10|1|20|1|10|2|20|1|10|2|20|2", 2,
         {{1, 1}, {2, 1}, {2, 2}}},
        {"closed lightweight polyline whose last vertex repeats the first",
         "0|LWPOLYLINE|8|L|90|4|70|1|10|1|20|1|10|2|20|1|10|2|20|2|10|1|20|1", 6, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}},
        {"line", "0|LINE|8|L|10|1.5|20|2.5|30|0|11|3|21|-4|31|0", 2, {{1.5, 2.5}, {3, -4}}},
        {"circle", "0|CIRCLE|8|L|10|100|20|200|30|0|40|10", 6, {{100, 210}, {100 + s4, 200 + c4}}},
        {"point", "0|POINT|8|L|10|7|20|8|30|99", 1, {{7, 8}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(read(entities(c.pairs))) << c.name;
        ASSERT_EQ(layer.getcount(), 1) << c.name;
        const Tgob& g = *layer.getItem(0);
        EXPECT_EQ(g.obType(), c.type) << c.name;
        ASSERT_EQ(g.xy.size(), 1u) << c.name;
        if (c.name == "circle") {
            // 360 degrees in steps of 4 give 90 vertices, and the repeated first one makes 91.
            // Vertex 22 stands at 88 degrees, the last before east, which tells a clockwise ring
            // from the opposite one.
            ASSERT_EQ(g.xy[0].size(), 91u);
            expectChain({g.xy[0][0], g.xy[0][1]}, c.xy, c.name);
            EXPECT_NEAR(g.xy[0][22].x, 100 + 10 * std::sin(88 * M_PI / 180), 1e-9) << "clockwise: east after a quarter";
            expectChain({g.xy[0].back()}, {c.xy[0]}, "the ring closed");
        } else {
            expectChain(g.xy[0], c.xy, c.name);
        }
        EXPECT_EQ(g.z(), 0) << c.name << ": a point's elevation comes after it is finished";
        EXPECT_EQ(g.caption(), "L") << c.name;
        EXPECT_EQ(g.getcol(0), "L") << c.name;
        // Without a header the origin stays 0 and the factor 1, and no value may be left over from
        // the file of the previous case.
        EXPECT_EQ(reader.originx, 0);
        EXPECT_EQ(reader.originy, 0);
        EXPECT_EQ(reader.factor, 1);
    }
}

TEST_F(DxfTest, HeaderMovesAndScalesTheDrawing) {
    const std::string text = dxfText(
        "0|SECTION|2|HEADER|9|$INSBASE|10|100|20|200|30|0|9|$DIMLFAC|40|2|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|LINE|8|0|10|1|20|1|11|2|21|3|0|ENDSEC|0|EOF");
    // With original units the factor of the file is only remembered and the base point is added:
    // (1, 1) becomes (101, 201).
    reader.useOriginalUnits = true;
    ASSERT_TRUE(read(text));
    EXPECT_EQ(reader.originalfactor, 2);
    EXPECT_EQ(reader.factor, 1);
    expectChain(layer.getItem(0)->xy[0], {{101, 201}, {102, 203}}, "original units");
    // Now the factor applies to the coordinates but not to the base point: x is 100 + 1 * 2 = 102
    // and y at the far end 200 + 3 * 2 = 206. Scaling the sum would give 202 and 406. The same
    // file is read again, so this also shows that the first reading leaves nothing behind.
    reader.useOriginalUnits = false;
    ASSERT_TRUE(read(text));
    EXPECT_EQ(reader.factor, 2);
    expectChain(layer.getItem(0)->xy[0], {{102, 202}, {104, 206}}, "scaled by $DIMLFAC");
}

// The first text has no groups 72 and 73 and gets the defaults, 1 across and 0 up. The second has
// 72 as 1 and 73 as 3, which become 0 and 500. The sign of the rotation is turned round on
// reading.
TEST_F(DxfTest, TextsKeepTheirStringHeightRotationAndJustification) {
    ASSERT_TRUE(read(entities("0|TEXT|8|Names|10|10|20|20|30|0|40|2|1|Mill|50|30|"
                              "0|TEXT|8|Names|10|0|20|0|40|1|1|Centred|72|1|73|3|11|5|21|6")));
    ASSERT_EQ(layer.getcount(), 2);
    const Tgob& turned = *layer.getItem(0);
    EXPECT_EQ(turned.obType(), 20);
    EXPECT_EQ(turned.caption(), "Mill");
    EXPECT_EQ(turned.textheight(), 2);
    EXPECT_EQ(turned.textrotation(), -30);
    EXPECT_EQ(turned.hjustify(), 1);
    EXPECT_EQ(turned.vjustify(), 0);
    // A turned text gets a second vertex that shows its direction. It lies five heights away, here
    // 5 * 2 = 10 units, so at about (18.66, 25).
    expectChain(turned.xy[0], {{10, 20}, {10 + 10 * std::cos(M_PI / 6), 20 + 10 * std::sin(M_PI / 6)}}, "five heights along 30 degrees");
    const Tgob& centred = *layer.getItem(1);
    EXPECT_EQ(centred.hjustify(), 0);
    EXPECT_EQ(centred.vjustify(), 500);
    // This text has an alignment point in groups 11 and 21, which is kept as the second vertex as
    // it stands.
    expectChain(centred.xy[0], {{0, 0}, {5, 6}}, "with its alignment point");
    EXPECT_EQ(centred.styleNumber, 30000);
}

// A number is a base for the kind, 10000 for lines, 20000 for points and 30000 for texts, plus the
// layer's place in the sorted list at that moment. B comes alone and gets place 0; A then sorts
// before it and gets 0 as well; "b" is found as B without regard to case, now at 1. Objects made
// earlier keep their numbers when the list shifts.
TEST_F(DxfTest, LayersAreNumberedByTheirSortedPositionWhenMet) {
    ASSERT_TRUE(read(entities("0|LINE|8|B|10|0|20|0|11|1|21|1|0|LINE|8|A|10|0|20|0|11|1|21|1|"
                              "0|LINE|8|b|10|0|20|0|11|1|21|1|0|POINT|8|A|10|0|20|0|"
                              "0|LWPOLYLINE|8|A|90|2|10|0|20|0|10|1|20|1")));
    std::vector<int> styles;
    for (int i = 0; i < layer.getcount(); ++i) styles.push_back(layer.getItem(i)->styleNumber);
    EXPECT_EQ(styles, (std::vector<int>{10000, 10000, 10001, 20000, 10000}));
    ASSERT_EQ(reader.layers.count(), 2);
    EXPECT_EQ(reader.layers[0], "A");
    EXPECT_EQ(reader.layers[1], "B");
    // The number beside each name collects the kinds met on that layer as bits, 1 for points and 2
    // for lines. A has both, B only lines.
    EXPECT_EQ(reader.layers.object(0), 1 | 2);
    EXPECT_EQ(reader.layers.object(1), 2);
}

TEST_F(DxfTest, InsertsPlaceTheirBlocks) {
    struct Case {
        std::string name, blocks, inserts;
        std::vector<Txyvalues> lines;
    };
    // The base point (5, 5) differs from the origin, so a reader that forgot to subtract it would
    // place every line of this block 5 units off.
    const std::string baseBlock = "0|BLOCK|8|0|2|Base|70|0|10|5|20|5|30|0|0|LINE|8|0|10|5|20|5|11|6|21|5|0|ENDBLK";
    // The steps are: subtract the base point, scale, turn, move. In the nested case the inner line
    // becomes (1,0)-(1,1) in Outer, (2,0)-(2,2) after scaling, (0,2)-(-2,2) after the turn and
    // (100,102)-(98,102) after the move. A block may be defined after the block that uses it, so
    // names are looked up when an insert is placed. Group 67 hides a block or entity only when it
    // is 1.
    const std::vector<Case> cases = {
        {"turned 90", baseBlock, "0|INSERT|8|0|2|Base|10|100|20|100|50|90", {{{100, 100}, {100, 101}}}},
        {"scaled 2 and 3", "0|BLOCK|2|Unit|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1|21|1|0|ENDBLK",
         "0|INSERT|8|0|2|unit|10|10|20|10|41|2|42|3", {{{10, 10}, {12, 13}}}},
        {"twice, the name in any case", baseBlock, "0|INSERT|2|BASE|10|0|20|0|0|INSERT|2|base|10|10|20|0",
         {{{0, 0}, {1, 0}}, {{10, 0}, {11, 0}}}},
        {"nested, composed fully",
         "0|BLOCK|2|Inner|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1|21|0|0|ENDBLK|"
         "0|BLOCK|2|Outer|10|0|20|0|0|INSERT|2|Inner|10|1|20|0|50|90|0|ENDBLK",
         "0|INSERT|2|Outer|10|100|20|100|41|2|42|2|50|90", {{{100, 102}, {98, 102}}}},
        {"an inner block defined after its user",
         "0|BLOCK|2|Outer|10|0|20|0|0|INSERT|2|Later|10|1|20|1|0|ENDBLK|0|BLOCK|2|Later|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|ENDBLK",
         "0|INSERT|2|Outer|10|0|20|0", {{{1, 1}, {2, 1}}}},
        {"a missing block", baseBlock, "0|INSERT|2|Nowhere|10|0|20|0", {}},
        {"a paper-space block", "0|BLOCK|67|1|2|Paper|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|ENDBLK",
         "0|INSERT|2|Paper|10|0|20|0|0|LINE|67|1|10|5|20|5|11|6|21|6", {}},
        {"a block whose group 67 is 0", "0|BLOCK|67|0|2|Model|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|ENDBLK",
         "0|INSERT|2|Model|10|0|20|0", {{{0, 0}, {1, 0}}}},
    };
    for (const Case& c : cases) {
        TreportRecorder recorder;
        ASSERT_TRUE(read(blocksAndEntities(c.blocks, c.inserts))) << c.name;
        ASSERT_EQ(layer.getcount(), static_cast<int>(c.lines.size())) << c.name;
        // A missing block brings no report of its own; the one report in such a case comes from
        // the drawing having no object at all.
        EXPECT_EQ(recorder.reports.size(), c.lines.empty() ? 1u : 0u) << c.name << ": a drawing without objects says so";
        for (std::size_t i = 0; i < c.lines.size(); ++i) expectChain(layer.getItem(static_cast<int>(i))->xy[0], c.lines[i], c.name);
    }
}

TEST_F(DxfTest, InsertsThatNeverEndAreRefusedOnce) {
    struct Case {
        std::string name, blocks;
        int lines;
    };
    // A chain of 20 blocks, each with one line and an insert of the next. None of them inserts
    // itself, so only the limit on the depth can stop it.
    std::string deep;
    for (int i = 0; i < 20; ++i)
        deep += "0|BLOCK|2|B" + std::to_string(i) + "|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|INSERT|2|B" + std::to_string(i + 1) +
                "|10|0|20|0|0|ENDBLK|";
    // The first two cases stop when a block comes up again inside itself, after its line was
    // placed once. In the chain the lines of B0 to B15 are placed, which makes 16, and the insert
    // of B16 is refused. What was placed before the refusal stays in the layer.
    const std::vector<Case> cases = {
        {"a block inserting itself", "0|BLOCK|2|Self|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|INSERT|2|Self|10|1|20|0|0|ENDBLK", 1},
        {"two blocks inserting each other",
         "0|BLOCK|2|B0|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|INSERT|2|Other|10|1|20|0|0|ENDBLK|"
         "0|BLOCK|2|Other|10|0|20|0|0|INSERT|2|B0|10|1|20|0|0|ENDBLK",
         1},
        {"inserts 20 deep", deep + "0|BLOCK|2|B20|10|0|20|0|0|ENDBLK", 16},
    };
    for (const Case& c : cases) {
        TreportRecorder recorder;
        // Both inserts serve all cases: a name that the case does not define places nothing and
        // adds no report, so the count of one holds throughout.
        ASSERT_TRUE(read(blocksAndEntities(c.blocks, "0|INSERT|2|B0|10|0|20|0|0|INSERT|2|Self|10|0|20|0"))) << c.name;
        EXPECT_EQ(layer.getcount(), c.lines) << c.name;
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
        EXPECT_EQ(recorder.reports[0].text.rfind("DXF: the block \"", 0), 0u) << recorder.reports[0].text;
    }
}

TEST_F(DxfTest, InsertsPlaceNoMoreThanTheirBound) {
    TreportRecorder recorder;
    // Three inserts of four points ask for 12. The first two place 8, the third only 2 more, and
    // the remaining 2 are counted in the warning. Reading itself still succeeds.
    reader.maxPlaced = 10;
    ASSERT_TRUE(read(blocksAndEntities("0|BLOCK|2|Four|10|0|20|0|0|POINT|10|0|20|0|0|POINT|10|1|20|0|0|POINT|10|2|20|0|0|POINT|10|3|20|0|0|ENDBLK",
                                       "0|INSERT|2|Four|10|0|20|0|0|INSERT|2|Four|10|0|20|1|0|INSERT|2|Four|10|0|20|2")));
    EXPECT_EQ(layer.getcount(), 10);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "DXF: the inserts place more than 10 entities; 2 were left out");
}

TEST_F(DxfTest, AttributesOfInsertsFillTheirColumns) {
    // The definitions in the block differ in case from the attributes of the insert ("Height"
    // against "height") and must end up in the same column. They make no objects themselves.
    const std::string blocks =
        "0|BLOCK|8|0|2|Tree|10|0|20|0|0|ATTDEF|8|0|10|0|20|0|40|1|1|oak|3|Kind?|2|KIND|70|0|"
        "0|ATTDEF|8|0|10|0|20|0|40|1|1||3|Height?|2|Height|70|0|0|POINT|8|Trees|10|0|20|0|0|ENDBLK";
    // Three situations: attributes announced by group 66, an attribute after an insert without
    // that group, which is still taken, and one after a POINT, which has no insert to belong to
    // and is dropped.
    const std::string inserts =
        "0|INSERT|8|0|66|1|2|Tree|10|5|20|6|0|ATTRIB|8|0|10|5|20|6|40|1|1|ash|2|KIND|70|0|"
        "0|ATTRIB|8|0|10|5|20|6|1|12.5|2|height|0|SEQEND|"
        "0|INSERT|8|0|2|Tree|10|7|20|8|0|ATTRIB|1|stray|2|KIND|0|POINT|8|Loose|10|1|20|1|0|ATTRIB|1|lost|2|KIND";
    ASSERT_TRUE(read(blocksAndEntities(blocks, inserts)));
    // Column 0 always holds the layer name, so the attributes start at 1. Their names are stored
    // in lower case.
    ASSERT_EQ(layer.getColumns().count(), 3);
    EXPECT_EQ(layer.getColumns().getName(0), "feature");
    EXPECT_EQ(layer.getColumns().getName(1), "kind");
    EXPECT_EQ(layer.getColumns().getName(2), "height");
    ASSERT_EQ(layer.getcount(), 3);
    const Tgob& first = *layer.getItem(0);
    expectChain(first.xy[0], {{5, 6}}, "the tree");
    EXPECT_EQ(first.getcol(0), "Trees");
    EXPECT_EQ(first.getcol(1), "ash");
    EXPECT_EQ(first.getcol(2), "12.5");
    EXPECT_EQ(layer.getItem(1)->getcol(1), "stray");
    EXPECT_EQ(layer.getItem(2)->getcol(0), "Loose");
    EXPECT_EQ(layer.getItem(2)->getcol(1), "") << "an attribute after a point belongs to no insert";
}

TEST_F(DxfTest, RefusedFilesGiveOneErrorAndAnEmptyLayer) {
    struct Case {
        std::string name, text, error;
    };
    const std::vector<Case> cases = {
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02", "binary DXF"},
        {"a count beyond the lines left", entities("0|LWPOLYLINE|8|0|90|1000000|10|0|20|0"), "more vertices than the file has lines left"},
    };
    for (const Case& c : cases) {
        TreportRecorder recorder;
        EXPECT_FALSE(read(c.text)) << c.name;
        EXPECT_EQ(layer.getcount(), 0) << c.name;
        EXPECT_NE(reader.err().find(c.error), std::string::npos) << reader.err();
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    }
    // A file that does not exist fails in the same way, by the result and the error text, and does
    // not throw.
    reader.filename = path("missing.dxf");
    EXPECT_FALSE(reader.doImport());
    EXPECT_NE(reader.err().find("cannot be read"), std::string::npos);
}

TEST_F(DxfTest, BadGroupsAreReportedOnceWithTheFirst) {
    TreportRecorder recorder;
    // Three groups are bad: "one" and "x" are no numbers, and "zz" is no group code. The entities
    // they belong to are still made, so all three objects are there.
    ASSERT_TRUE(read(entities("0|LINE|8|0|10|one|20|0|11|1|21|x|0|POINT|8|0|10|2|20|2|zz|nonsense|0|POINT|8|0|10|3|20|3")));
    EXPECT_EQ(layer.getcount(), 3) << "reading goes on";
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    // The details are those of the first bad group only; the others just add to the total, so a
    // badly damaged file still gives a single report.
    EXPECT_EQ(recorder.reports[0].text, "DXF: one\n10\n0\n0\n1\n3 groups of the file could not be read");
    recorder.reports.clear();
    // Each number can be read by itself, but the insert multiplies 1e300 by 1e300, which overflows
    // to infinity. The check therefore has to look at the placed coordinates. Only that line is
    // dropped, and the point after it is kept.
    ASSERT_TRUE(read(blocksAndEntities("0|BLOCK|2|Far|10|0|20|0|0|LINE|8|Far|10|0|20|0|11|1e300|21|0|0|ENDBLK",
                                       "0|INSERT|2|Far|10|0|20|0|41|1e300|0|POINT|8|0|10|1|20|1")));
    EXPECT_EQ(layer.getcount(), 1) << "the line placed beyond the numbers is left out";
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "DXF: an object of the layer \"Far\" lies beyond the range of numbers\n1 group of the file could not be read");
}

// Entities of kinds the reader does not take are counted as placed (through inserts, not in
// paper space or in blocks never inserted) and named in one warning, which also says when the
// file gives no object at all.
TEST_F(DxfTest, KindsNotReadAreCountedInOneWarning) {
    struct Case {
        std::string name, text;
        int objects;
        std::string warning;  // after "DXF: ", the file's path standing for "@"; empty: none
    };
    // The hatch brings its own groups 2, 10 and 20, repeated for its outline. They must be passed
    // over with it and not be taken for a name or vertices of something else.
    const std::string hatch = "0|HATCH|8|0|10|0|20|0|30|0|2|SOLID|70|1|91|1|92|2|72|1|73|1|93|3|10|0|20|0|10|1|20|0|10|1|20|1";
    // In the first case the count is 1 ARC, 1 MTEXT, 2 HATCH, 1 ACAD_PROXY_ENTITY and one ELLIPSE
    // for each of the two inserts, 7 in all. The ARC with 67 set to 1 and the SPLINE in a block
    // that is never inserted do not count. The objects are the point and the block's line twice.
    const std::vector<Case> cases = {
        {"kinds in model space and through inserts",
         blocksAndEntities("0|BLOCK|2|B|10|0|20|0|0|ELLIPSE|8|0|10|0|20|0|11|2|21|0|40|0.5|0|LINE|8|0|10|0|20|0|11|1|21|0|0|ENDBLK|"
                           "0|BLOCK|2|Unused|10|0|20|0|0|SPLINE|8|0|0|ENDBLK",
                           "0|ARC|8|0|10|0|20|0|40|1|50|0|51|90|0|MTEXT|8|0|10|0|20|0|40|1|1|Two\\Plines|" + hatch + "|" + hatch +
                               "|0|ARC|8|0|67|1|10|0|20|0|40|1|0|ACAD_PROXY_ENTITY|8|0|0|POINT|8|0|10|5|20|5|"
                               "0|INSERT|2|B|10|10|20|10|0|INSERT|2|B|10|20|20|20"),
         3, "7 entities were left out, of kinds that are not read: 1 ACAD_PROXY_ENTITY, 1 ARC, 2 ELLIPSE, 2 HATCH, 1 MTEXT"},
        {"kinds not read alone", entities("0|ARC|8|0|10|0|20|0|40|1|50|0|51|90"), 0,
         "@ gives no object\n1 entity was left out, of kinds that are not read: 1 ARC"},
        {"no entity at all", dxfText("0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF"), 0, "@ gives no object"},
        {"a name in lower case, and a sequence's end", entities("0|arc|8|0|0|POLYLINE|8|0|66|1|0|VERTEX|10|0|20|0|0|VERTEX|10|1|20|1|0|SEQEND"),
         1, "1 entity was left out, of kinds that are not read: 1 ARC"},
        {"every kind read", entities("0|POINT|8|0|10|1|20|1|0|LWPOLYLINE|8|0|90|2|10|0|20|0|10|1|20|1"), 2, ""},
    };
    for (const Case& c : cases) {
        TreportRecorder recorder;
        ASSERT_TRUE(read(c.text)) << c.name;
        EXPECT_EQ(layer.getcount(), c.objects) << c.name;
        std::string warning = c.warning;
        // The path is not known when the table is built, as read makes the file and sets its name,
        // so the mark is replaced only now.
        if (const std::size_t at = warning.find('@'); at != std::string::npos) warning.replace(at, 1, reader.filename);
        if (warning.empty()) {
            EXPECT_TRUE(recorder.reports.empty()) << c.name << ": " << (recorder.reports.empty() ? "" : recorder.reports[0].text);
            continue;
        }
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning) << c.name;
        EXPECT_EQ(recorder.reports[0].text, "DXF: " + warning) << c.name;
    }
}

TEST_F(DxfTest, TextIsReadByMarkVersionOrWindows1252) {
    struct Case {
        std::string name, prefix, header, caption;
    };
    // A byte-order mark outranks the version: AC1015 alone means Windows-1252, yet after the mark
    // the same header is read as UTF-8. AC1021 means UTF-8 without a mark, and a file without a
    // version counts as an old one. The captions come out in UTF-8 whichever way they were stored.
    const std::vector<Case> cases = {
        {"an old drawing", "", "9|$ACADVER|1|AC1015", "Caf\xE9"},
        {"no version", "", "9|$DIMLFAC|40|1", "Caf\xE9"},
        {"AC1021", "", "9|$ACADVER|1|AC1021", "Caf\xC3\xA9"},
        {"a byte-order mark", "\xEF\xBB\xBF", "9|$ACADVER|1|AC1015", "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(read(c.prefix + dxfText("0|SECTION|2|HEADER|" + c.header + "|0|ENDSEC|0|SECTION|2|ENTITIES|0|TEXT|8|0|10|0|20|0|40|1|1|" +
                                            c.caption + "|0|ENDSEC|0|EOF")))
            << c.name;
        ASSERT_EQ(layer.getcount(), 1) << c.name;
        EXPECT_EQ(layer.getItem(0)->caption(), "Caf\xC3\xA9") << c.name;
    }
}

TEST_F(DxfTest, ProgressStaysWithinItsRangeAndEndsAtZero) {
    std::string pairs;
    // The bar goes before every point but the first, because entities puts its own bars round the
    // whole list.
    for (int i = 0; i < 300; ++i) pairs += (i ? "|" : "") + std::string("0|POINT|8|0|10|") + std::to_string(i) + "|20|0";
    std::vector<int> percents;
    reader.onPercent = [&](TObject*) { percents.push_back(reader.percent()); };
    ASSERT_TRUE(read(entities(pairs)));
    EXPECT_EQ(layer.getcount(), 300);
    // Also makes sure that the list has an element before the last one, which is read further
    // down.
    ASSERT_GT(percents.size(), 10u);
    EXPECT_TRUE(std::all_of(percents.begin(), percents.end(), [](int p) { return p >= 0 && p <= 100; }));
    EXPECT_GE(*std::max_element(percents.begin(), percents.end()), 90);
    EXPECT_EQ(percents[percents.size() - 2], 95) << "the objects made";
    EXPECT_EQ(percents.back(), 0);
    // The caption shown with the progress has to be cleared as well, so that nothing is left on
    // the screen after the import.
    EXPECT_TRUE(os->percentCaption.empty());
}

TEST_F(DxfTest, MillimetresBecomeMetres) {
    // This text is not turned and has no alignment point, so it gets a single vertex, unlike the
    // turned one further up.
    ASSERT_TRUE(read(entities("0|TEXT|8|0|10|1000|20|2000|40|500|1|a|0|LINE|8|0|10|0|20|0|11|3000|21|4000")));
    // Besides the vertices, the conversion has to reach the text height, 500 to 0.5, and the
    // stored bounds of each object and of the layer, which are checked below.
    reader.convertFromMillimetres();
    const Tgob& text = *layer.getItem(0);
    expectChain(text.xy[0], {{1, 2}}, "text");
    EXPECT_EQ(text.textheight(), 0.5);
    expectChain(layer.getItem(1)->xy[0], {{0, 0}, {3, 4}}, "line");
    EXPECT_EQ(layer.getItem(1)->x2, 3);
    EXPECT_EQ(layer.y2, 4);
}

// A layer of a point, a line, a polygon of a two-vertex ring and one of four, and a text.
void fillLayer(TgobArray& g, double scale) {
    const int point = g.addPoint(1 * scale, 2 * scale);
    g.getItem(point)->setZ(3);
    g.getItem(point)->styleNumber = 20001;
    g.getItem(point)->setCaption("Well head");
    g.getItem(g.add(2, TpolyXyValues{{{0, 0}, {1 * scale, 0}, {1 * scale, 1 * scale}}}))->styleNumber = 10000;
    // A ring of only two vertices encloses nothing and is written as a LINE, so it does not come
    // back as a polygon.
    g.getItem(g.add(6, TpolyXyValues{{{0, 0}, {2 * scale, 2 * scale}}}))->styleNumber = 5;
    g.getItem(g.add(6, TpolyXyValues{{{0, 0}, {0, 1 * scale}, {1 * scale, 1 * scale}, {0, 0}}}))->styleNumber = 5;
    Tgob& text = *g.getItem(g.add(20, TpolyXyValues{{{0.5 * scale, 0.5 * scale}}}));
    text.styleNumber = 30000;
    // The string has three characters beyond ASCII: the é and the euro sign exist in Windows-1252,
    // as E9 and 80, but the arrow does not and becomes "?".
    text.setCaption("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x86\x92");
    text.setTextheight(2);
    text.setTextrotation(-45);
    text.setHjustify(2);
    text.setVjustify(500);
    g.updateBounds();
}

TEST_F(DxfTest, WriterLaysDownHeaderTableAndEntities) {
    fillLayer(layer, 1);
    TwriteDXF writer;
    TreportRecorder recorder;
    ASSERT_TRUE(writer.write(layer, path("out.dxf")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "DXF: 1 character that Windows-1252 lacks became \"?\" in " + path("out.dxf"));
    const std::vector<std::string> lines = writtenLines("out.dxf");
    // The header is 18 lines long and holds nothing but the extents, so the file names no version.
    // Group codes are padded to three places and these numbers to 15.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 18);
    EXPECT_EQ(head, (std::vector<std::string>{"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", "       0.000000", " 20",
                                              "       0.000000", "  9", "$EXTMAX", " 10", "       2.000000", " 20", "       2.000000",
                                              "  0", "ENDSEC"}));
    // All lines are joined with bars, so that each search below checks a run of neighbouring lines
    // and not just that a line occurs somewhere.
    std::string all;
    for (const std::string& line : lines) all += line + "|";
    const auto has = [&](const std::string& run) { EXPECT_NE(all.find(run), std::string::npos) << run << "\nin " << all; };
    // Five layers: "0", which is always there, and the style numbers 10000, 20001, 30000 and 5.
    // The two polygons share the last one.
    has("  2|LAYER| 70|     5|");
    has("  0|LAYER|  2|0| 70|     0| 62|     7|  6|CONTINUOUS|");
    has("  0|LAYER|  2|10000| 70|     0| 62|     7|");
    has("  0|LAYER|  2|5| 70|     0| 62|     5|");
    has("  0|POINT|  8|20001| 10|1.000000| 20|2.000000| 30|3.000000|");
    has("  0|POLYLINE|  8|10000|  66|1|  0|VERTEX|  8|10000| 10|0.000000|");
    has("  0|LINE|  8|5| 10|0.000000| 20|0.000000| 30|0.000000| 11|2.000000| 21|2.000000| 31|0.000000|");
    has("  0|POLYLINE|  8|5|  66|1|  70|1|  0|VERTEX|");
    // The text has one vertex, so groups 11 and 21 repeat the insertion point. The rotation -45 is
    // written as 45, and the justification 2 and 500 as 72 with 2 and 73 with 3, the reverse of
    // what the reader does.
    has("  0|TEXT|  8|30000| 10|0.500000| 20|0.500000| 30|0.000000| 11|0.500000| 21|0.500000| 40|2.000000|  1|Caf\xE9 \x80 ?| 50|45.000000| 72|2| 73|3|");
    // The text is the last object, so the "3" is the value of its group 73 and nothing stands
    // between it and the end of the section.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), (std::vector<std::string>{"3", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST_F(DxfTest, WriterNamesLayersAndColoursThem) {
    struct Case {
        std::string name, featureField;
        std::vector<std::pair<std::string, int>> aliases, colours;
        std::string table, entityLayers;
    };
    const std::string longName(40, 'n');
    // Blanks in names become underscores and names are cut to 31 characters. The colour alias 300
    // lies outside the DXF colour numbers, so that layer keeps 7, while 3 is taken. A field that
    // starts with "*" gives the rest of itself to all entities. With a column, an empty value
    // gives "no_value"; an object without data, or a column that does not exist, gives "0".
    const std::vector<Case> cases = {
        {"style numbers", "use style", {}, {}, "0:7 10000:7 20001:7 30000:7 5:5", "20001 10000 5 5 30000"},
        {"aliases", "use style", {{"Roads and paths", 10000}, {"Wells", 20001}, {longName, 30000}}, {},
         "0:7 5:5 " + longName.substr(0, 31) + ":3 Roads_and_paths:7 Wells:1", "Wells Roads_and_paths 5 5 " + longName.substr(0, 31)},
        {"colour aliases", "use style", {}, {{"5", 3}, {"10000", 300}}, "0:7 10000:7 20001:7 30000:7 5:3", "20001 10000 5 5 30000"},
        {"captions", "use caption", {}, {}, "0:7 10000:7 20001:7 30000:7 5:5", "Well_head no_caption no_caption no_caption Caf\xE9_\x80_?"},
        {"one name", "*Every thing", {}, {}, "0:7 10000:7 20001:7 30000:7 5:5", "Every_thing Every_thing Every_thing Every_thing Every_thing"},
        {"a column", "kind", {}, {}, "0:7 10000:7 20001:7 30000:7 5:5", "no_value pump 0 no_value no_value"},
        {"no such column", "nothing", {}, {}, "0:7 10000:7 20001:7 30000:7 5:5", "0 0 0 0 0"},
    };
    fillLayer(layer, 1000);
    // Added after the objects exist. It is the layer's only column and therefore has index 0 in
    // the setcol call below.
    layer.addColumn("kind", "", 1);
    layer.getItem(1)->setcol(0, "pump");
    // This object now has fewer values than the layer has columns, so the writer cannot take its
    // value by the column's index without checking.
    layer.getItem(2)->dataList.clear();
    layer.getItem(1)->setCaption("");
    for (const Case& c : cases) {
        TwriteDXF writer;
        writer.featureField = c.featureField;
        for (const auto& [name, number] : c.aliases) writer.layeralias.add(name, number);
        for (const auto& [name, number] : c.colours) writer.layerColourAlias.add(name, number);
        TreportRecorder recorder;
        ASSERT_TRUE(writer.write(layer, path("named.dxf"))) << c.name;
        const std::vector<std::string> lines = writtenLines("named.dxf");
        EXPECT_EQ(lines[7], std::string(11, ' ') + "0.00") << "two decimals outside longitude and latitude";
        std::string table, entityLayers;
        bool inEntities = false;
        std::string previous;
        // Lines come in pairs, the group code at an even index and its value after it, so a step
        // of 2 cannot mistake a value for a code. In a LAYER record the name stands 3 lines after
        // its start and the colour 7; stoi skips the padding.
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i + 1] == "ENTITIES") inEntities = true;
            if (!inEntities && lines[i] == "  0" && lines[i + 1] == "LAYER")
                table += (table.empty() ? "" : " ") + lines[i + 3] + ":" + std::to_string(std::stoi(lines[i + 7]));
            // Each VERTEX repeats the layer of its polyline. Remembering the last group 0 leaves
            // them out, so that every entity adds one name.
            if (inEntities && lines[i] == "  8" && previous != "VERTEX")
                entityLayers += (entityLayers.empty() ? "" : " ") + lines[i + 1];
            if (lines[i] == "  0") previous = lines[i + 1];
        }
        EXPECT_EQ(table, c.table) << c.name;
        EXPECT_EQ(entityLayers, c.entityLayers) << c.name;
    }
}

TEST_F(DxfTest, WrittenFilesReadBack) {
    fillLayer(layer, 1000);
    // Item 1 is the open line; the other four objects are expected back in their old order.
    layer.getItem(1)->state = -1;
    TwriteDXF writer;
    TreportRecorder recorder;
    ASSERT_TRUE(writer.write(layer, path("again.dxf")));
    TgobArray back;
    TReadDxf again(back);
    again.filename = path("again.dxf");
    ASSERT_TRUE(again.doImport());
    ASSERT_EQ(back.getcount(), 4) << "the object of state -1 is left out";
    EXPECT_EQ(back.getItem(0)->obType(), 1);
    expectChain(back.getItem(0)->xy[0], {{1000, 2000}}, "point");
    EXPECT_EQ(back.getItem(1)->obType(), 2) << "a two-vertex ring is a LINE";
    EXPECT_EQ(back.getItem(2)->obType(), 6);
    expectChain(back.getItem(2)->xy[0], {{0, 0}, {0, 1000}, {1000, 1000}, {0, 0}}, "polygon");
    const Tgob& text = *back.getItem(3);
    // The file has no version in its header and is therefore read as Windows-1252, which brings
    // back the euro sign. The "?" stays, as the arrow was lost on writing.
    EXPECT_EQ(text.caption(), "Caf\xC3\xA9 \xE2\x82\xAC ?");
    EXPECT_EQ(text.textrotation(), -45);
    EXPECT_EQ(text.hjustify(), 2);
    EXPECT_EQ(text.vjustify(), 500);
    EXPECT_EQ(text.getcol(0), "30000");
}

TEST_F(DxfTest, WriteFailsWithoutTouchingTheTarget) {
    fillLayer(layer, 1);
    TwriteDXF writer;
    // The folder does not exist, so no file can be made there. The caller learns of it by the
    // result and finds the reason in err.
    EXPECT_FALSE(writer.write(layer, path("no/such/folder/out.dxf")));
    EXPECT_NE(writer.err().find("cannot be written"), std::string::npos);
}

TEST_F(DxfTest, ConvertMakesADrawingFile) {
    // The factor 10 and no base point turn the line (1,1)-(2,3) into (10,10)-(20,30), so the
    // smallest x is 10 and the largest y is 30. The conversion thus applies the drawing's own
    // factor.
    const std::string source = file("plan.dxf", dxfText("0|SECTION|2|HEADER|9|$DIMLFAC|40|10|0|ENDSEC|0|SECTION|2|ENTITIES|"
                                                        "0|LINE|8|0|10|1|20|1|11|2|21|3|0|ENDSEC|0|EOF"));
    ASSERT_TRUE(convert(source, path("plan.dra")));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(DraBounds(path("plan.dra"), x1, y1, x2, y2));
    EXPECT_NEAR(x1, 10, 0.01);
    EXPECT_NEAR(y2, 30, 0.01);
    // A source of another kind is refused by the result alone.
    EXPECT_FALSE(convert(file("plan.csv", "x,y\n1,2\n"), path("other.dra")));
}

}  // namespace
