// Survey notes: the command language's lines, comments and objects; units and angles; the
// sections' points (distances, bearings, traverses, offsets); closing a traverse; origins
// and named points; where a failing line is; the layer filled and written back as notes.
#include "raster_tools/i_Survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Turns degrees into radians. Expected points use sin for x and cos for y because bearings run
// clockwise from north.
constexpr double kDegree = std::numbers::pi / 180;

// One Tsurvey serves all the runs within a test, and each run replaces the objects of the one
// before, so thing(0) means the first object of the latest run. GoogleTest makes a new fixture for
// each test, so nothing carries over between them.
class SurveyTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    // Each string is one line of notes, and the result is that of execute, false when a line
    // fails.
    bool run(std::initializer_list<const char*> lines) {
        TStringList list;
        for (const char* line : lines) list.add(line);
        return survey.execute(list);
    }
    // The checked at() throws when a run built fewer objects than expected, which fails the test
    // instead of reading past the end.
    const TsurveyObject& thing(std::size_t i) const { return survey.things.at(i); }
    static void expectAt(const xyrec& p, double x, double y, const char* what = "") {
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
    }
    Tsurvey survey;
};

TEST_F(SurveyTest, LineToNeedsAnObjectAndExtendsTheCurrentOne) {
    EXPECT_FALSE(run({"line to, 10, 10"}));
    // This failure carries no message, so callers must go by the result, not by errorStr. Lines
    // count from 0.
    EXPECT_EQ(survey.errorStr, "");
    EXPECT_EQ(survey.errorLine, 0);

    ASSERT_TRUE(run({"m, 0, 0, road", "line to, 10, 10", "l, 10, 10"}));
    ASSERT_EQ(survey.things.size(), 1u);
    EXPECT_EQ(thing(0).name, "road");
    ASSERT_EQ(thing(0).xy.size(), 2u) << "a point equal to the last is not added again";
    expectAt(thing(0).xy[1], 10, 10);
    EXPECT_EQ(thing(0).obType, 2);
}

TEST_F(SurveyTest, ShapesMakeTheirRings) {
    ASSERT_TRUE(run({"r, 0, 0, 10, 5, shed", "circle, 100, 100, 10, pond", "wbx, 0, 0, 1, 1, hut, red"}));
    ASSERT_EQ(survey.things.size(), 3u);
    const TsurveyObject& shed = thing(0);
    EXPECT_EQ(shed.obType, 6);
    // The ring starts at the given corner, goes up the y side first and repeats the start as its
    // fifth point.
    ASSERT_EQ(shed.xy.size(), 5u);
    expectAt(shed.xy[0], 0, 0);
    expectAt(shed.xy[1], 0, 5);
    expectAt(shed.xy[2], 10, 5);
    expectAt(shed.xy[3], 10, 0);
    const TsurveyObject& pond = thing(1);
    EXPECT_EQ(pond.xy.size(), 91u) << "91 points, the first and last at one place";
    // The circle starts due north and steps 4 degrees, so 360 / 4 = 90 steps need 91 points, and
    // index 45 is 180 degrees, due south.
    expectAt(pond.xy[0], 100, 110);
    expectAt(pond.xy[45], 100, 90);
    EXPECT_EQ(pond.obType, 6);
    EXPECT_EQ(thing(2).colourstr, "white") << "a white box is white whatever its settings";
    EXPECT_EQ(thing(2).linecolourstr, "white");
    EXPECT_NEAR(survey.minx, 0, 1e-9);
    // No vertex falls at 90 degrees, as 90 is not a multiple of 4; the nearest, at 88, reaches
    // about 109.994 and not 110.
    EXPECT_NEAR(survey.maxx, 100 + 10 * std::sin(88 * kDegree), 1e-9) << "the vertices' extent, 4 degrees apart";
}

TEST_F(SurveyTest, CommentsAndBlankLines) {
    // a block comment opened and closed on one line stays open until a line holding "*)"
    ASSERT_TRUE(run({"m, 0, 0, a (* note *)", "l, 5, 5", "still comment *) l, 9, 9", "", "l, 1, 1 // tail",
                     "! remark", "   "}));
    ASSERT_EQ(survey.things.size(), 1u);
    // The points are 0, 0 then 9, 9 and 1, 1: the line with 5, 5 lies inside the comment, and the
    // third line is read from after its "*)".
    ASSERT_EQ(thing(0).xy.size(), 3u) << "the empty line and the remark keep the object; the blank line ends it";
    expectAt(thing(0).xy[1], 9, 9);
    expectAt(thing(0).xy[2], 1, 1);
    EXPECT_FALSE(run({"m, 0, 0, a", "   ", "l, 2, 2"})) << "after a line of blanks there is no object";
}

TEST_F(SurveyTest, UnitsAndAngles) {
    ASSERT_TRUE(run({"feet", "m, 10, 0, a"}));
    // 10 feet x 0.3048 = 3.048 metres; stored coordinates are in metres whatever unit the notes
    // use.
    expectAt(thing(0).xy[0], 3.048, 0);
    ASSERT_TRUE(run({"minutes", "polar, 0, 0", "p, 45.30, 10"}));
    expectAt(thing(0).xy[0], 10 * std::sin(45.5 * kDegree), 10 * std::cos(45.5 * kDegree), "45.30 is 45.5 degrees");
    ASSERT_TRUE(run({"grads", "polar, 0, 0", "p, 100, 10"}));
    // A full circle has 400 grads, so 100 grads is 90 degrees, due east.
    expectAt(thing(0).xy[0], 10, 0);
    ASSERT_TRUE(run({"define, pin, 7, 8", "feet", "m, xy, pin, a"}));
    // The point was defined in metres before the switch to feet; converting it again would give 7
    // x 0.3048 = 2.1336.
    expectAt(thing(0).xy[0], 7, 8, "a named point keeps its stored position");
    EXPECT_EQ(survey.linearunit, 53);
    ASSERT_TRUE(run({"m, 1, 1, a"}));
    EXPECT_EQ(survey.linearunit, 2) << "each run starts in metres";
}

TEST_F(SurveyTest, DistancesFromABaseLine) {
    // Distances 30 and 40 over a base of 50 make a right-angled triangle, so the angle at the
    // first reference has cosine 30 / 50 = 0.6. The point is therefore at 24, 18, and a negative
    // first distance puts it on the left at -24, 18.
    const double at = 53.13010235 * kDegree;
    ASSERT_TRUE(run({"distance, 0, 0, 0, 50", "p, 30, 40", "q, -30, 40"}));
    expectAt(thing(0).xy[0], 30 * std::sin(at), 30 * std::cos(at), "to the right of the base line");
    expectAt(thing(1).xy[0], -30 * std::sin(at), 30 * std::cos(at), "the mirror point to the left");
    // The circles of radius 10 and 100 never meet, because the radii differ by 90 and the centres
    // are only 50 apart.
    EXPECT_FALSE(run({"distance, 0, 0, 0, 50", "p, 10, 100"}));
    EXPECT_EQ(survey.errorStr, "These distances are too long for this base line");
    EXPECT_FALSE(run({"distance, 0, 0, 0, 50", "p, x, 100"}));
    EXPECT_EQ(survey.errorStr, "Invalid distance from ref 1");
}

TEST_F(SurveyTest, BearingsCrossWithin1000Metres) {
    ASSERT_TRUE(run({"bearing, 0, 0, 100, 0", "p, 45, 315"}));
    expectAt(thing(0).xy[0], 50, 50);
    // These lines do meet, but about 50 / tan(1 degree) = 2864 metres north of the base line,
    // beyond the limit of 1000.
    EXPECT_FALSE(run({"bearing, 0, 0, 100, 0", "p, 1, 359"}));
    EXPECT_EQ(survey.errorStr, "Lines do not cross");
    EXPECT_FALSE(run({"bearing, 0, 0, 100, 0", "p, z, 359"}));
    EXPECT_EQ(survey.errorStr, "Invalid angle");
}

TEST_F(SurveyTest, TraversesOffsetsAndPolars) {
    ASSERT_TRUE(run({"compass traverse", "walk, 0, 0", "90, 10", "0, 5"}));
    ASSERT_EQ(thing(0).xy.size(), 3u);
    expectAt(thing(0).xy[2], 10, 5);
    // each later leg's angle is measured clockwise from the way back along the previous leg
    ASSERT_TRUE(run({"angle traverse", "walk, 0, 0", "90, 10", "90, 10"}));
    // The first leg goes east to 10, 0, so the way back has bearing 270; 90 more is 360, and the
    // second leg runs north to 10, 10.
    expectAt(thing(0).xy[2], 10, 10);
    ASSERT_TRUE(run({"offset, 0, 0, 100, 0", "p, 50, 10"}));
    // The base line runs east, so its right-hand side is south and y is negative.
    expectAt(thing(0).xy[0], 50, -10, "a positive offset to the right of the base line");
    EXPECT_FALSE(run({"offset, 5, 5, 5, 5", "p, 50, 10"})) << "a base line of no length";
    ASSERT_TRUE(run({"relative polar, 0, 0, 0, 10", "p, 90, 10"}));
    // The base line points north, so a relative angle of 90 is due east.
    expectAt(thing(0).xy[0], 10, 0);
}

TEST_F(SurveyTest, RotationTurnsATraverseRigidly) {
    ASSERT_TRUE(run({"rotation, 90", "compass traverse", "walk, 0, 0", "0, 10", "90, 10"}));
    ASSERT_EQ(thing(0).xy.size(), 3u);
    // Each bearing gains 90 degrees: the leg north becomes a leg east to 10, 0, and the leg east
    // becomes a leg south to 10, -10. The lengths and the turn between the legs stay as they were.
    expectAt(thing(0).xy[1], 10, 0);
    expectAt(thing(0).xy[2], 10, -10);
}

TEST_F(SurveyTest, CloseSpreadsTheMisclosureAlongTheChain) {
    ASSERT_TRUE(run({"m, 0, 0, lot", "l, 10, 0", "l, 10, 10", "l, 0.4, 9.7", "l, 0.4, -0.3", "close"}));
    const Txyvalues& xy = thing(0).xy;
    // Closing moves the last point onto the first and adds none: five points went in and five come
    // out.
    ASSERT_EQ(xy.size(), 5u);
    expectAt(xy.back(), 0, 0, "the last point lands on the first");
    // the second vertex lies 10 of the chain's 10 + 10 + 9.6045 + 10 metres along
    const double whole = 10 + 10 + std::hypot(9.6, 0.3) + 10;
    // The chain ends at 0.4, -0.3, so the whole correction is -0.4, 0.3. This vertex takes 10 /
    // 39.6047, about a quarter of it, and lands near 9.899, 0.076.
    expectAt(xy[1], 10 - 0.4 * 10 / whole, 0.3 * 10 / whole);
    EXPECT_EQ(thing(0).obType, 6);
    // With three points, moving the last onto the first would leave only two distinct places and
    // no area to enclose.
    EXPECT_FALSE(run({"m, 0, 0, a", "l, 1, 0", "l, 1, 1", "close"}));
    EXPECT_EQ(survey.errorStr, "No object to \"close\"");
}

TEST_F(SurveyTest, OriginsNamedPointsAndSettings) {
    ASSERT_TRUE(run({"origin, 100, 200, base", "origin, 0, 0", "origin, base", "m, 1, 2, a, red, blue, 2.5",
                     "fc, green", "m, 0, 0, b", "distance, 0, 0, 0, 50", "c, 30, 40[corner]", "m, xy, corner, d"}));
    // Recalling "base" makes 100, 200 the origin again, so 1, 2 lands on 101, 202.
    expectAt(thing(0).xy[0], 101, 202);
    EXPECT_EQ(survey.oXY.size(), 2u) << "a named origin recalled is not pushed";
    EXPECT_EQ(thing(0).colourstr, "red");
    EXPECT_EQ(thing(0).linecolourstr, "blue");
    EXPECT_DOUBLE_EQ(thing(0).linewid, 2.5);
    // "fc" acts on objects begun after it: the second is green while the first keeps its red.
    EXPECT_EQ(thing(1).colourstr, "green");
    ASSERT_EQ(survey.things.size(), 4u);
    // The origin is still 100, 200 here, so equal positions show that a named point is used as
    // stored, without the origin being added a second time.
    expectAt(thing(3).xy[0], thing(2).xy[0].x, thing(2).xy[0].y, "the suffix named the point");
    ASSERT_TRUE(run({"origin, 10, 10", "move origin, 5, 0", "back", "m, 1, 1, a"}));
    expectAt(thing(0).xy[0], 11, 11, "back to the origin before");
}

// A chain is 20.1168 metres, so 1e308 chains is a finite number as typed but overflows a double
// once converted. The range must therefore be tested after the conversion, and each command
// reports it in its own words.
TEST_F(SurveyTest, LinesThatWouldDivideByZeroOrLeaveTheNumbersFail) {
    const struct {
        std::initializer_list<const char*> lines;
        const char* message;
    } cases[] = {
            {{"origin, 10, 10", "back"}, "No origin to go back to"},
            {{"offset, 5, 5, 5, 5", "p, 50, 10"}, "The base line has no length"},
            {{"chains", "m, 1e308, 0, a"}, "Invalid coordinates"},
            {{"chains", "define, p, 1e308, 0"}, "Invalid \"define\""},
            {{"chains", "distance, 0, 0, 1e308, 0"}, "Invalid ref 2 coordinate"},
            {{"polar, 0, 0", "chains", "p, 0, 1e308"}, "The point is not a finite number"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(run(c.lines)) << c.message;
        EXPECT_EQ(survey.errorStr, c.message);
        // Objects built before the failing line remain, so they too are searched for infinite or
        // undefined coordinates.
        for (const TsurveyObject& o : survey.things)
            for (const xyrec& p : o.xy) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.message;
    }
}

TEST_F(SurveyTest, TheFailingLineIsLocated) {
    EXPECT_FALSE(run({"m, 0, 0, a", "bx, 1, 2, x, 4", "m, 5, 5, b"}));
    EXPECT_EQ(survey.errorLine, 1);
    // The start counts characters over the whole text: 10 in the first line and one for the line
    // break give 11. The length is that of the whole failing line, "bx, 1, 2, x, 4", not of the
    // bad item alone.
    EXPECT_EQ(survey.errorstart, 11);
    EXPECT_EQ(survey.errorlength, 14);
    EXPECT_EQ(survey.errorStr, "Invalid box");
    EXPECT_EQ(survey.things.size(), 1u) << "what was built before stays; no later line is read";
    EXPECT_FALSE(survey.execute(TStringList()));
    EXPECT_EQ(survey.errorStr, "No data");
}

TEST_F(SurveyTest, TheLayerIsFilledAndWrittenBackAsNotes) {
    ASSERT_TRUE(run({"style, Wall", "m, 0, 0, road, , , 1", "l, 10.5, 2", "r, 0, 0, 4, 4, yard", "twin, 1, 1",
                     "twin, 2, 2", "separator=;"}));
    TgobArray g;
    survey.saveto(g);
    ASSERT_EQ(g.getcount(), 4);
    EXPECT_EQ(g.getItem(0)->caption(), "road");
    EXPECT_EQ(g.getItem(1)->obType(), 6);
    // The column is found by name, and the index is asserted before use because indexOf may find
    // nothing.
    const int styleName = g.columns()->indexOf("style name");
    ASSERT_GE(styleName, 0);
    EXPECT_EQ(g.getItem(1)->getcol(styleName), "Wall");
    EXPECT_EQ(g.getItem(0)->getcol(styleName), "") << "settings items clear the style";
    EXPECT_EQ(g.getItem(3)->caption(), "twin") << "two objects of one name are both kept";

    TStringList notes;
    survey.SaveToXY(g, notes);
    ASSERT_GE(notes.count(), 3);
    // The run ended by changing the separator to ";", yet the notes use the comma, since a new
    // Tsurvey must read them without being told of the change.
    EXPECT_EQ(notes[0], "road,0.000, 0.000") << "items separated as a new survey reads them";
    EXPECT_EQ(notes[1], "10.500, 2.000");
    EXPECT_EQ(notes[2], "");
    Tsurvey again;
    ASSERT_TRUE(again.execute(notes)) << again.errorStr;
    ASSERT_EQ(again.things.size(), 4u);
    EXPECT_EQ(again.things[1].name, "yard");
    // The ring comes back with its repeated first point and its type, so the text form loses
    // neither.
    EXPECT_EQ(again.things[1].xy.size(), 5u);
    EXPECT_EQ(again.things[1].obType, 6);
}

TEST_F(SurveyTest, AFileIsRunAndWrittenWhole) {
    const auto path = [this](const char* name) { return (root / name).string(); };
    const std::string file = path("notes.xy");
    // The file begins with a UTF-8 byte order mark and has CR LF line ends; both must be stripped,
    // or the first command would not be recognised and the name would end in a stray character.
    writeFileBytes(file, "\xEF\xBB\xBFm, 0, 0, caf\xC3\xA9\r\nl, 5, 5\r\n");
    ASSERT_TRUE(survey.loadfromfile(file)) << survey.errorStr;
    EXPECT_EQ(thing(0).name, "caf\xC3\xA9");
    TgobArray g;
    survey.saveto(g);
    const std::string out = path("out.xy");
    ASSERT_TRUE(survey.SaveToXY(g, out));
    Tsurvey back;
    ASSERT_TRUE(back.loadfromfile(out));
    EXPECT_EQ(back.things.at(0).xy.size(), 2u);
    EXPECT_FALSE(survey.loadfromfile(path("missing.xy")));
    // The folder does not exist, so the file cannot be created and the result is false.
    EXPECT_FALSE(survey.SaveToXY(g, path("no folder/out.xy")));
}

TEST_F(SurveyTest, NotesRoundTripWhereTheDecimalSeparatorIsAComma) {
    setSeparators(u',', u'.');
    // A survey is made here, after the separators change, because the fixture's own was
    // constructed before them. With a decimal comma the items need another separator, or "1,5"
    // would read as two items.
    Tsurvey comma;
    EXPECT_EQ(comma.separator, ';');
    TStringList lines;
    lines.add("m; 1,5; 2; road");
    lines.add("l; 3; 4,25");
    ASSERT_TRUE(comma.execute(lines)) << comma.errorStr;
    TgobArray g;
    comma.saveto(g);
    TStringList notes;
    comma.SaveToXY(g, notes);
    ASSERT_GE(notes.count(), 2);
    // Numbers are written with the decimal comma and items with ";", so the second survey, made
    // under the same settings, reads 4,250 as 4.25.
    EXPECT_EQ(notes[0], "road;1,500; 2,000");
    EXPECT_EQ(notes[1], "3,000; 4,250");
    Tsurvey again;
    ASSERT_TRUE(again.execute(notes)) << again.errorStr;
    ASSERT_EQ(again.things.size(), 1u);
    expectAt(again.things[0].xy[1], 3, 4.25);
}

}  // namespace
