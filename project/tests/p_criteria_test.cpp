// Selection criteria: the text forms read and written, the list form, and the spatial and
// seed tests against a query drawing.
#include "project/p_criteria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_predicates.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Checks selection criteria from text to verdict. setdef() turns a line into kind, opcode, field
// and value, and getdef() writes it back; a spatial line also brings in a query drawing, which the
// list's Meets methods then hold objects against. The fixture saves a square of 0 to 10 as
// zone.dra, the drawing used by most spatial cases. A criterion that has no drawing to test
// against counts as met, whereas one with an empty drawing is put to the test and fails.
class CriteriaTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // Fixes the separators so that 2.5 and 50.000000 read the same whatever the machine's
        // settings.
        setSeparators(u'.', u',');
        // The query drawing: one square polygon 0..10.
        TgobArray q;
        q.add(6, TpolyXyValues{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}});
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its drawing.
        ASSERT_TRUE(saveDra(q, path("zone.dra")));
    }
};

TEST_F(CriteriaTest, TextFormsReadAndWritten) {
    // The written form is normalised, not copied: fields go to lower case, like is read as = and
    // written so, and blanks around the sign of an sql form vanish. Number fields also fill v,
    // while text fields leave it at 0. Empty text gives the spatial kind without an opcode, and an
    // unclosed back quote leaves everything blank.
    struct Case {
        std::string text;
        int kind, opcode;
        std::string field, value;
        double v;
        std::string written;
    } cases[] = {
        {"`area` > '1000'", 3, 11, "area", "1000", 1000, "`area` > '1000'"},
        {"`Owner Name` = 'Smith'", 0, 4, "owner name", "Smith", 0, "`owner name` = 'Smith'"},
        {"`qv_length` <= '2.5'", 4, 14, "qv_length", "2.5", 2.5, "`qv_length` <= '2.5'"},
        {"`style name` like 'x'", 18, 4, "style name", "x", 0, "`style name` = 'x'"},
        {"`Default Caption` contains 'it's'", 7, 1, "default caption", "it's", 0, "`default caption` contains 'it's'"},
        {"`seed` inside 'zone.dra'", 9, 20, "seed", "zone.dra", 0, "`seed` inside 'zone.dra'"},
        {"styles:`road` <> 'A1'", 17, 5, "road", "A1", 0, "styles:`road` <> 'A1'"},
        {"internal sql=select * from t where a='1'", 12, -1, "", "select * from t where a='1'", 0,
         "internal sql=select * from t where a='1'"},
        {"external sql = x", 13, -1, "", "x", 0, "external sql=x"},
        {"", 2, -1, "qv_xy", "", 0, ""},
        {"`half", 0, -1, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new criterion for each text, because setdef() can leave a kind set earlier in place,
        // as the end of this test shows.
        Tcriterion crit;
        crit.setdef(c.text);
        EXPECT_EQ(crit.dataType, c.kind);
        EXPECT_EQ(crit.opcode, c.opcode);
        EXPECT_EQ(crit.field, c.field);
        EXPECT_EQ(crit.value, c.value);
        EXPECT_DOUBLE_EQ(crit.v, c.v);
        EXPECT_EQ(crit.getdef(), c.written);
        // This holds for the seed row as well: its text names zone.dra, but no drawing is read for
        // it.
        EXPECT_EQ(crit.g(), nullptr);
    }
    Tcriterion kept;
    // Set to 3 beforehand, since a new criterion would have 0 and could not show that the kind was
    // kept.
    kept.dataType = 3;
    kept.setdef("`unknown field` > '1'");
    EXPECT_EQ(kept.dataType, 3);  // a field outside the table leaves the kind
}

TEST_F(CriteriaTest, QuotesInsideValuesAndPathsComeBack) {
    // The written form is the one earlier versions wrote; a value keeps every quote in it.
    const std::string values[] = {"it's", "'", "''", "O'Brien's 'farm'", "a'b'c", "' OR '1'='1", "x'--"};
    Tcriteria list;
    for (const std::string& v : values) {
        Tcriterion& c = list.add();
        c.field = "owner";
        c.opcode = 4;
        c.value = v;
        EXPECT_EQ(c.getdef(), "`owner` = '" + v + "'");
    }
    TStringList lines;
    list.savetoList(lines);
    Tcriteria read;
    read.loadFromList(&lines);
    // If a value were split or dropped the count would already differ, and the loop would compare
    // the wrong pairs.
    ASSERT_EQ(read.count(), static_cast<int>(std::size(values)));
    for (int i = 0; i < read.count(); ++i) {
        EXPECT_EQ(read.getitem(i).value, values[i]);
        EXPECT_EQ(read.getitem(i).field, "owner");
        EXPECT_EQ(read.getitem(i).opcode, 4);
    }
    // A query drawing in a folder with a quote in its name, with the distance after it.
    const std::string folder = path("o'brien");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(path("zone.dra"), folder + "/zone.dra");
    Tcriterion bare;
    // Here the last quote is not the end of the text: the distance follows it, and the path before
    // it has a quote of its own.
    bare.setdef("closer than '" + folder + "/zone.dra' 5.000000");
    EXPECT_EQ(bare.queryFile(), folder + "/zone.dra");
    EXPECT_DOUBLE_EQ(bare.v, 5);
    // A path cut at the quote in the folder's name would still give a drawing, but an empty one,
    // so the count is checked too.
    ASSERT_NE(bare.g(), nullptr);
    EXPECT_EQ(bare.g()->getcount(), 1);
}

TEST_F(CriteriaTest, BareSpatialForm) {
    const std::string zone = path("zone.dra");
    Tcriterion c;
    // A text without a back-quoted field is spatial, and the field is filled in as qv_xy.
    c.setdef("closer than '" + zone + "' 50.000000");
    EXPECT_EQ(c.dataType, 2);
    EXPECT_EQ(c.opcode, 22);
    EXPECT_EQ(c.field, "qv_xy");
    EXPECT_DOUBLE_EQ(c.v, 50);
    EXPECT_EQ(c.queryFile(), zone);
    ASSERT_NE(c.g(), nullptr);
    EXPECT_EQ(c.g()->getcount(), 1);
    // The distance is written with six decimals, so the text comes back exactly as it was given.
    EXPECT_EQ(c.getdef(), "closer than '" + zone + "' 50.000000");
    c.setdef("inside '" + zone + "'");
    EXPECT_EQ(c.opcode, 20);
    // The distance belongs to the two closer forms; inside is written without one, though the same
    // criterion held 50 before.
    EXPECT_EQ(c.getdef(), "inside '" + zone + "'");
    c.setdef("`area` > '1'");
    // Taking on a text of another kind lets go of the drawing and its file name.
    EXPECT_EQ(c.g(), nullptr);
    EXPECT_EQ(c.queryFile(), "");
}

TEST_F(CriteriaTest, ListForms) {
    TStringList lines;
    // Lines whose key is not a criteria key are skipped, so other= adds nothing.
    lines.setText("criteria 1=`area` > '1000'\ncriteria 2=clear\ncriteria 3=`length` < '5'\nother=`x` = '1'\n");
    Tcriteria list;
    list.Styleswanted.add("roads");
    list.loadFromList(&lines);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.getitem(0).dataType, 4);
    // Loading starts afresh and so also empties the wanted styles, although the lines say nothing
    // of them.
    EXPECT_EQ(list.Styleswanted.count(), 0);
    // A null list is accepted.
    list.loadFromList(nullptr);
    list.loadFromList(&lines);
    EXPECT_EQ(list.count(), 1);  // the clear line empties what came before it
    list.add().setdef("`qv_caption` = 'A'");
    TStringList out;
    list.savetoList(out);
    ASSERT_EQ(out.count(), 2);
    // Numbers are given anew on saving: what was criteria 3 is now criteria 1.
    EXPECT_EQ(out[0], "criteria 1=`length` < '5'");
    EXPECT_EQ(out[1], "criteria 2=`qv_caption` = 'A'");
    EXPECT_TRUE(list.isFiltered());
    list.Delete(0);
    // Deleting moves the later criteria down, so the caption criterion is now at 0.
    EXPECT_EQ(list.getitem(0).dataType, 7);
    list.clear();
    EXPECT_FALSE(list.isFiltered());
    list.Styleswanted.add("roads");
    // Wanted styles count as a filter on their own, without a criterion.
    EXPECT_TRUE(list.isFiltered());

    TStringList ini;
    ini.setText("[style 1]\ncriteria 1=`area` > '1'\ncriteria 2=`a` = 'b'\n");
    list.loadFromIni("style 1", TQVini(ini));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Styleswanted.count(), 0);
    TStringList none;
    list.savetoList(none);
    list.clear();
    list.savetoList(none);
    // Saving appends, and an empty list adds nothing, so the two lines from the first save remain.
    EXPECT_EQ(none.count(), 2);
}

TEST_F(CriteriaTest, SpatialAndSeedTests) {
    const std::string zone = path("zone.dra");
    TgobArray objects;
    const int inside = objects.addPoint(5, 5);
    // The square's edge is at x = 10, so this point is 3 away and the far one 40; the distance of
    // 5 used below falls between them.
    const int near = objects.addPoint(13, 5);
    const int far = objects.addPoint(50, 5);
    const int square = objects.add(6, TpolyXyValues{{{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}});
    struct Case {
        std::string text;
        bool in, nearby, away;
    } cases[] = {
        {"inside '" + zone + "'", true, false, false},
        {"closer than '" + zone + "' 5.000000", true, true, false},
        {"not closer than '" + zone + "' 5.000000", false, false, true},
        {"intersects '" + zone + "'", false, false, false},  // points never intersect
        {"= '" + zone + "'", true, true, true},
    };
    Tcriteria list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tcriterion& crit = list.add();
        crit.setdef(c.text);
        const bool expected[] = {c.in, c.nearby, c.away};
        const int objectsAt[] = {inside, near, far};
        for (int k = 0; k < 3; ++k) {
            Tgob& g = *objects.getItem(objectsAt[k]);
            EXPECT_EQ(list.MeetsCoordCriteria(crit, g), expected[k]) << k;
        }
        list.clear();
    }
    // All of the list, in order; a criterion of another kind or without drawing is met.
    list.add().setdef("closer than '" + zone + "' 5.000000");
    list.add().setdef("`area` > '1'");
    // Neither this one nor the area criterion can refuse the point, so the closer than criterion
    // alone decides, and 3 is within 5.
    list.add().setdef("inside ''");
    const Tgob& g = *objects.getItem(near);
    EXPECT_TRUE(list.MeetsSpatialCriteria(1, g.xy, g.x1, g.y1, g.x2, g.y2));
    list.add().setdef("inside '" + zone + "'");
    // One criterion that is not met is enough: the point is near the zone but not in it.
    EXPECT_FALSE(list.MeetsSpatialCriteria(1, g.xy, g.x1, g.y1, g.x2, g.y2));
    Tgob& sq = *objects.getItem(square);
    // The small square meets the first three criteria, so the answer of the whole list must be
    // that of the last one alone.
    EXPECT_TRUE(list.MeetsSpatialCriteria(6, sq.xy, sq.x1, sq.y1, sq.x2, sq.y2) ==
                list.MeetsCoordCriteria(list.getitem(3), sq));

    // The seed test keeps its drawing only as set by its user.
    Tcriterion seed;
    seed.setdef("`seed` inside 'zone.dra'");
    // The far point passes because the file named in the text was not loaded. From setQueryFile()
    // on there is a drawing, and the same point can fail.
    EXPECT_TRUE(list.MeetsSeedCriteria(seed, *objects.getItem(far)));
    seed.setQueryFile(zone);
    struct SeedCase {
        int op;
        // Unlike the coordinate test above, the seed test lets every point through for opcode 24.
        bool in, nearby, away;
    } seedCases[] = {{20, true, false, false}, {21, true, false, false}, {22, true, true, false},
                     {23, false, false, true}, {24, true, true, true}};
    // The seed text carried no distance, so it is set by hand for opcodes 22 and 23.
    seed.v = 5;
    for (const SeedCase& c : seedCases) {
        seed.opcode = c.op;
        EXPECT_EQ(list.MeetsSeedCriteria(seed, *objects.getItem(inside)), c.in) << c.op;
        EXPECT_EQ(list.MeetsSeedCriteria(seed, *objects.getItem(near)), c.nearby) << c.op;
        EXPECT_EQ(list.MeetsSeedCriteria(seed, *objects.getItem(far)), c.away) << c.op;
    }
    seed.opcode = 20;
    EXPECT_TRUE(list.MeetsSeedCriteria(seed, sq));
}

TEST_F(CriteriaTest, CellsAnswerAsTheWholeDrawing) {
    // Squares of side 6 every 10 units, one long line across; points and small polygons
    // scattered over and around them.
    TgobArray q;
    for (int i = 0; i < 100; ++i) {
        const double x = (i % 10) * 10.0, y = (i / 10) * 10.0;
        q.add(6, TpolyXyValues{{{x, y}, {x, y + 6}, {x + 6, y + 6}, {x + 6, y}, {x, y}}});
    }
    // The line runs at y = 47, in the gap between the row ending at 46 and the one starting at 50,
    // and reaches past the squares on both sides. It is therefore near objects in every column.
    q.add(2, Txyvalues{{-5, 47}, {105, 47}});
    ASSERT_TRUE(saveDra(q, path("squares.dra")));
    TgobArray whole;
    // The reference is read back from the file, so both sides work on the same stored coordinates.
    ASSERT_TRUE(readDra(whole, path("squares.dra")));
    TgobArray objects;
    for (int i = 0; i < 400; ++i) {
        // The remainders scatter the objects from -10 to just under 110 in a way that repeats on
        // each run; object 1 lands at -6.3, -4.7. Every third object is a small square, the rest
        // are points.
        const double x = (i * 37 % 1200) / 10.0 - 10, y = (i * 53 % 1200) / 10.0 - 10;
        if (i % 3) objects.addPoint(x, y);
        else objects.add(6, TpolyXyValues{{{x, y}, {x, y + 3}, {x + 3, y + 3}, {x + 3, y}, {x, y}}});
    }
    TgobHit hit;
    for (const char* op : {"inside", "all inside", "closer than", "not closer than", "intersects"}) {
        Tcriteria list;
        Tcriterion& c = list.add();
        // The distance is given with each operator, though just the two closer ones use it.
        c.setdef(std::string(op) + " '" + path("squares.dra") + "' 2.500000");
        int met = 0;
        for (int i = 0; i < objects.getcount(); ++i) {
            const Tgob& g = *objects.getItem(i);
            const double d = c.v;
            bool expected = false;
            switch (c.opcode) {
                case 20: expected = hit.Inside(whole, g.xy, g.x1, g.y1, g.x2, g.y2, g.obType()); break;
                case 21: expected = hit.AllInside(whole, g.xy, g.x1, g.y1, g.x2, g.y2, g.obType()); break;
                case 24: expected = hit.Intersects(whole, g.xy, g.x1, g.y1, g.x2, g.y2, g.obType()); break;
                default:
                    // The bounds passed in have to be widened by the distance. With the object's
                    // own bounds, a neighbour 2 units away could be ruled out before being
                    // measured.
                    expected = hit.DistanceLessThan(whole, g.xy, d, g.x1 - d, g.y1 - d, g.x2 + d, g.y2 + d, g.obType());
                    // Opcode 23 is the plain opposite of 22, so both share the distance test.
                    if (c.opcode == 23) expected = !expected;
            }
            met += expected;
            EXPECT_EQ(list.MeetsCoordCriteria(c, g), expected) << op << " " << i;
        }
        // Some objects must meet the criterion and some must not; otherwise two tests that give
        // one fixed answer would agree here without proving anything.
        EXPECT_GT(met, 0) << op;
        EXPECT_LT(met, objects.getcount()) << op;
    }
}

TEST_F(CriteriaTest, MissingQueryDrawingMeetsNothing) {
    Tcriterion c;
    c.setdef("inside '" + path("none.dra") + "'");
    // A file that is not there still gives a drawing, an empty one. That sets this apart from a
    // criterion with an empty file name, which has no drawing and would be met.
    ASSERT_NE(c.g(), nullptr);
    EXPECT_EQ(c.g()->getcount(), 0);
    Tcriteria list;
    TgobArray objects;
    objects.addPoint(5, 5);
    EXPECT_FALSE(list.MeetsCoordCriteria(c, *objects.getItem(0)));
}

}  // namespace
