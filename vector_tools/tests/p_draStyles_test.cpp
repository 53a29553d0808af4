// The style set made from a drawing's values: polygon fills along the ramp, point symbols
// and colours in steps, styles taken by name from a source set, empty values, the drawing
// renumbered, and a drawing without objects written nowhere.
#include <gtest/gtest.h>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleSource.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_draStyles.h"

namespace {

class DraStylesTest : public VecActTest {
protected:
    // The lines of the set's style of that type and name; empty when none.
    static std::vector<std::string> linesOf(Tstylesetrec& set, int type, const std::string& name) {
        // Copies the lines out, so the result stays valid whatever is done to the set afterwards.
        // An absent style gives an empty list, on which the has() checks simply come out false.
        std::vector<std::string> lines;
        const int index = set.IndexOf(type, name);
        if (index < 0) return lines;
        const Tstylerec& sr = *set.getrec(index);
        for (int i = 0; i < sr.a.count(); ++i) lines.push_back(sr.a[i]);
        return lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static void square(TgobArray& g, double x, int style, const std::string& caption = "") {
        // A closed ring 10 units on a side, starting at x. Tests step x by 20, so the squares
        // never touch.
        add(g, 6, {{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}, style, caption);
    }
};

TEST_F(DraStylesTest, TheRampRunsFromRedThroughYellowAndGreenToBlue) {
    // Red sits in the lowest byte: 255 is full red, 65535 = 255 + 255 * 256 adds full green to
    // make yellow, 65280 = 255 * 256 is green alone and 16711680 = 255 * 65536 is blue.
    EXPECT_EQ(colourstr(0), "255");
    EXPECT_EQ(colourstr(0.4), "65535");
    EXPECT_EQ(colourstr(0.6), "65280");
    EXPECT_EQ(colourstr(1), "16711680");
}

TEST_F(DraStylesTest, PolygonsOfTwoStylesGetRedAndBlueAndAreRenumberedInTheDrawing) {
    TgobArray g;
    // Three squares but two distinct style numbers, so two keys: 3 takes the red end of the ramp
    // and 7 the blue end. The third square must end up sharing the first one's new number.
    square(g, 0, 3);
    square(g, 20, 7);
    square(g, 40, 3);
    const std::string file = drawing("fields.dra", g);
    TDraStyles styles(file);
    ASSERT_TRUE(styles.saveToFile(path("fields.QVstyles")));
    Tstylesetrec set(path("fields.QVstyles"));
    const auto first = linesOf(set, 6, "3"), second = linesOf(set, 6, "7");
    EXPECT_TRUE(has(first, "fill.colour=255:15"));
    // The first style of the type stands by itself and the second refers back to it as number 1.
    EXPECT_FALSE(has(first, "based on=1"));
    EXPECT_TRUE(has(second, "fill.colour=16711680:15"));
    EXPECT_TRUE(has(second, "based on=1"));

    ASSERT_TRUE(styles.saveToDrawing());
    TgobArray back;
    ASSERT_TRUE(readDra(back, file));
    ASSERT_TRUE(DRAhasStyles(file));
    const auto read = readStyleSource(file);
    ASSERT_TRUE(read);
    Tstylesetrec& inDrawing = *read;
    // IndexOf gives a position in the set, not a style number. The number is the text in list at
    // that position, and this is what the objects in the drawing are compared with.
    const int three = inDrawing.IndexOf(6, "3"), seven = inDrawing.IndexOf(6, "7");
    ASSERT_GE(three, 0);
    ASSERT_GE(seven, 0);
    EXPECT_EQ(std::to_string(back.getItem(0)->styleNumber), inDrawing.list[three]);
    EXPECT_EQ(std::to_string(back.getItem(1)->styleNumber), inDrawing.list[seven]);
    EXPECT_EQ(back.getItem(2)->styleNumber, back.getItem(0)->styleNumber);
}

TEST_F(DraStylesTest, OnePolygonKeyHasNoFillAndTheNinthPointIsARedSolidCircle) {
    TgobArray g;
    square(g, 0, 0, "only");
    // Nine points with the same style number but captions p0 to p8. With captions as the source
    // they make nine keys, one more than the eight that are told apart by symbol alone.
    for (int k = 0; k < 9; ++k) add(g, 1, {{double(k), 50}}, 20000, "p" + std::to_string(k));
    TDraStyles styles(drawing("points.dra", g));
    styles.chooseSource(1);  // caption
    ASSERT_TRUE(styles.saveToFile(path("points.QVstyles")));
    Tstylesetrec set(path("points.QVstyles"));
    EXPECT_EQ(linesOf(set, 6, "only"), (std::vector<std::string>{"name=only"}));
    // The first eight point styles must hold no colour line; colour comes in only when the symbols
    // have been used up.
    for (int k = 0; k < 8; ++k)
        for (const std::string& line : linesOf(set, 1, "p" + std::to_string(k)))
            EXPECT_EQ(line.find("symbol.colour"), std::string::npos) << k;
    const auto ninth = linesOf(set, 1, "p8");
    EXPECT_TRUE(has(ninth, "symbol.type=solid circle"));
    EXPECT_TRUE(has(ninth, "symbol.colour=red"));
    // The reference is to number 20001 here, where polygons used 1. As with polygons, the first
    // style of the type, p0, lacks the line.
    EXPECT_TRUE(has(ninth, "based on=20001"));
    EXPECT_TRUE(has(linesOf(set, 1, "p1"), "symbol.type=empty circle"));
    EXPECT_FALSE(has(linesOf(set, 1, "p0"), "based on=20001"));
}

TEST_F(DraStylesTest, EmptyCaptionsMakeNoStyleAndGetZero) {
    TgobArray g;
    // Both squares have style 5, so a result of 0 for one and a new number for the other can come
    // only from their captions.
    square(g, 0, 5, "");
    square(g, 20, 5, "wood");
    const std::string file = drawing("captions.dra", g);
    TDraStyles styles(file);
    styles.chooseSource(1);
    ASSERT_TRUE(styles.saveToDrawing());
    const auto read = readStyleSource(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getcount(), 1);
    TgobArray back;
    ASSERT_TRUE(readDra(back, file));
    EXPECT_EQ(back.getItem(0)->styleNumber, 0);
    EXPECT_NE(back.getItem(1)->styleNumber, 0);
}

TEST_F(DraStylesTest, AStyleOfTheSourceSetIsTakenByNameAndUnusedOnesAreKept) {
    Tstylesetrec source;
    Tstylerec* wood = source.add(6);
    // The source set gives "wood" a colour of its own, which must win over a generated one. No
    // square is captioned "heath", and "moor" is missing from the source.
    wood->a.add("name=wood");
    wood->a.add("fill.colour=green");
    Tstylerec* heath = source.add(6);
    heath->a.add("name=heath");
    ASSERT_TRUE(source.savetofile(path("source.QVstyles")));
    TgobArray g;
    square(g, 0, 0, "wood");
    square(g, 20, 0, "moor");
    TDraStyles styles(drawing("source.dra", g));
    styles.chooseSource(1);
    styles.chooseSourceSet(path("source.QVstyles"));
    ASSERT_TRUE(styles.saveToFile(path("taken.QVstyles")));
    Tstylesetrec taken(path("taken.QVstyles"));
    EXPECT_TRUE(has(linesOf(taken, 6, "wood"), "fill.colour=green"));
    EXPECT_LT(taken.IndexOf(6, "heath"), 0);
    // The flag is switched between two saves of one object, so it has to take effect at the save:
    // "heath" is absent from the file written before and present in the drawing written after.
    styles.includeUnused = true;
    ASSERT_TRUE(styles.saveToDrawing());
    const auto read = readStyleSource(styles.fname);
    ASSERT_TRUE(read);
    Tstylesetrec& kept = *read;
    EXPECT_GE(kept.IndexOf(6, "heath"), 0);
    EXPECT_GE(kept.IndexOf(6, "moor"), 0);
    TgobArray back;
    ASSERT_TRUE(readDra(back, styles.fname));
    // The second save goes into the drawing itself, so the set and the renumbered objects are both
    // read back from the same file.
    EXPECT_EQ(std::to_string(back.getItem(0)->styleNumber), kept.list[kept.IndexOf(6, "wood")])
        << "a value naming a source style takes that style's number";
}

TEST_F(DraStylesTest, ADrawingWithoutObjectsWritesNothingAndSaysSo) {
    // Set up before the styles are made, so a report is caught whether it comes from reading the
    // empty file or from the save.
    TreportRecorder recorder;
    TDraStyles styles(file("empty.dra", ""));
    EXPECT_FALSE(styles.saveToFile(path("none.QVstyles")));
    EXPECT_FALSE(std::filesystem::exists(path("none.QVstyles")));
    EXPECT_FALSE(recorder.reports.empty());
}

}  // namespace
