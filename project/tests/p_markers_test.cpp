// Markers: their columns, the project section, CSV and drawing files, and the text they are
// drawn with.
#include "project/p_markers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project/p_project.h"
#include "project_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Checks Tmarkers by filling a list, writing it out and reading it back. Each test starts with a
// fresh, empty list; addTwo gives it two markers whose values are awkward to write as text. The
// file tests load what was written into a second Tmarkers and compare captions, positions and
// columns with the first. Loading may replace or extend a list, and the tests pin down which,
// along with the defaults used for missing or unreadable values.
class MarkersTest : public ProjectTest {
protected:
    // After the services object: a date column takes its default from dateman.
    void SetUp() override {
        ProjectTest::SetUp();
        list = std::make_unique<Tmarkers>();
    }
    // Two markers: one with a comma and a double quote in its caption, one with an empty one.
    void addTwo() {
        // Chosen to show rounding on writing: 1.23456 becomes 1.235 and 25000.4 becomes 25000,
        // while -2.5 stays as it is. The colour 255 reads back as "red"; the second marker passes
        // none and gets "yellow".
        markers().add(1.23456, -2.5, 25000.4, 255);
        markers().getItem(0)->setCaption("Mill, \"old\" site");
        markers().add(100, 200, 5000);
        markers().getItem(1)->setCaption("");
    }
    // Reads the fixture's own list; a reloaded list has to be asked directly.
    std::string value(int index, int column) const { return list->getItem(index)->getcol(column); }
    // Held by pointer so that construction waits for SetUp; a plain member would be built with the
    // fixture, before ProjectTest::SetUp has run.
    std::unique_ptr<Tmarkers> list;
    Tmarkers& markers() { return *list; }
};

TEST_F(MarkersTest, ColumnsAndNewMarkers) {
    const Tcolumns& columns = *markers().columns();
    ASSERT_EQ(columns.count(), 3);
    const std::vector<std::pair<std::string, int>> expected = {{"date", 11}, {"colour", 1}, {"scale", 6}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns.getName(i), expected[i].first);
        EXPECT_EQ(columns.getitem(i)->datatype(), expected[i].second);
    }
    // add returns the index of the new marker, and the scale is kept as a whole number: 12345.6
    // gives "12346".
    EXPECT_EQ(markers().add(5, 6, 12345.6), 0);
    EXPECT_EQ(markers().add(7, 8, 100, 255), 1);
    // Without a caption of its own a marker is named by its position counted from one, so index 1
    // gives "2".
    EXPECT_EQ(markers().getItem(1)->caption(), "2");
    EXPECT_EQ(value(0, Tmarkers::colourColumn), "yellow");
    EXPECT_EQ(value(1, Tmarkers::colourColumn), "red");
    EXPECT_EQ(value(0, Tmarkers::scaleColumn), "12346");
    EXPECT_EQ(value(0, Tmarkers::dateColumn).size(), 19u);  // yyyy-mm-dd hh:mm:ss

    markers().clear();
    // Tmarkers::clear drops the markers but keeps the column definitions, unlike the base class's
    // clear called below.
    EXPECT_EQ(markers().getcount(), 0);
    EXPECT_EQ(markers().columns()->count(), 3);
    markers().TgobArray::clear();  // the columns lost: the next marker makes them again
    markers().add(1, 1, 1);
    EXPECT_EQ(markers().columns()->count(), 3);
    EXPECT_EQ(value(0, Tmarkers::scaleColumn), "1");
}

TEST_F(MarkersTest, ProjectSectionRoundTrip) {
    addTwo();
    // A fixed date allows a literal comparison; the first marker keeps the date it got when added,
    // so that one is read back from the list.
    markers().getItem(1)->dataList.set(Tmarkers::dateColumn, "2026-01-02 03:04:05");
    TStringList list;
    markers().saveTo(list);
    const std::string date0 = value(0, Tmarkers::dateColumn);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list[0], "[markers]");
    // The fields are x, y, caption, date, colour and scale, after the index as key. Texts are
    // quoted, with inner quotes doubled, and numbers are bare.
    EXPECT_EQ(list[1], "0=1.235,-2.5,\"Mill, \"\"old\"\" site\",\"" + date0 + "\",\"red\",25000");
    EXPECT_EQ(list[2], "1=100,200,\"\",\"2026-01-02 03:04:05\",\"yellow\",5000");
    EXPECT_EQ(list[3], "");

    TQVini ini(list);
    Tmarkers back;
    back.add(9, 9, 9);  // replaced
    back.loadFrom(ini);
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->caption(), "Mill, \"old\" site");
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].x, 1.235);
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].y, -2.5);
    EXPECT_EQ(back.getItem(0)->getcol(Tmarkers::dateColumn), date0);
    EXPECT_EQ(back.getItem(1)->getcol(Tmarkers::dateColumn), "2026-01-02 03:04:05");
    // An empty caption survives the round trip and isn't replaced by the marker's number.
    EXPECT_EQ(back.getItem(1)->caption(), "");
    EXPECT_EQ(back.getItem(1)->getcol(Tmarkers::scaleColumn), "5000");

    TStringList farLines;
    farLines.add("[markers]");
    // Two fields are enough for a marker, and the overflow in x leaves y readable.
    farLines.add("0=1e999,2");
    TQVini far(farLines);
    back.loadFrom(far);
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->xy[0][0].x, 0) << "a coordinate too large for a double";
    EXPECT_EQ(back.getItem(0)->xy[0][0].y, 2);

    // Without a [markers] section the list is emptied, not left as it was.
    TQVini none;
    back.loadFrom(none);
    EXPECT_EQ(back.getcount(), 0);
}

TEST_F(MarkersTest, CsvRoundTripKeepsAllButTheDate) {
    addTwo();
    markers().getItem(1)->dataList.set(Tmarkers::dateColumn, "2001-01-01 00:00:00");
    ASSERT_TRUE(markers().saveTo(path("pins.csv")));
    const std::vector<std::string> lines = linesOf(readFileBytes(path("pins.csv")));
    ASSERT_EQ(lines.size(), 3u);
    // The header calls the date column "time".
    EXPECT_EQ(lines[0], "id,x,y,caption,time,colour,scale");
    EXPECT_EQ(lines[2], "1,100,200,\"\",\"2001-01-01 00:00:00\",\"yellow\",5000");

    Tmarkers back;
    ASSERT_TRUE(back.loadfrom(path("pins.csv"), true));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->caption(), "Mill, \"old\" site");
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].x, 1.235);
    EXPECT_EQ(back.getItem(0)->getcol(Tmarkers::colourColumn), "red");
    EXPECT_EQ(back.getItem(0)->getcol(Tmarkers::scaleColumn), "25000");
    // The file's date is written but not restored, so a date long past must not come back.
    EXPECT_NE(back.getItem(1)->getcol(Tmarkers::dateColumn), "2001-01-01 00:00:00");

    // With false the two markers of the file join the two already there; true replaced them.
    ASSERT_TRUE(back.loadfrom(path("pins.csv"), false));
    EXPECT_EQ(back.getcount(), 4);
}

TEST_F(MarkersTest, CsvColumnsByNameWithDefaultsAndEncodings) {
    // Columns are found by header name in any order and letter case, separated by commas or
    // spaces. A missing or overflowing coordinate gives 0; a missing or empty colour gives
    // "yellow:20", and a missing, empty or non-numeric scale 10000. UTF-8 after a byte order mark
    // and the single byte E9 both end up as the same UTF-8 caption.
    struct Case {
        std::string name, bytes;
        double x, y;
        std::string caption, colour, scale;
    } cases[] = {
        {"a.csv", "caption,Y\r\n\"Kirk, St\",7\r\n", 0, 7, "Kirk, St", "yellow:20", "10000"},
        {"b.loc", "scale,x,y,colour\nnot,1.5,2.5,blue\n", 1.5, 2.5, "", "blue", "10000"},
        {"c.csv", "\xEF\xBB\xBFx y caption\n3 4 \"Caf\xC3\xA9\"\n", 3, 4, "Caf\xC3\xA9", "yellow:20", "10000"},
        {"d.csv", "x,y,caption\n3,4,Caf\xE9\n", 3, 4, "Caf\xC3\xA9", "yellow:20", "10000"},
        {"e.csv", "x,y,colour,scale\n1,2,,\n", 1, 2, "", "yellow:20", "10000"},
        {"f.csv", "x,y\n2e777,-1e400\n", 0, 0, "", "yellow:20", "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tmarkers m;
        ASSERT_TRUE(m.loadfrom(file(c.name, c.bytes), true));
        ASSERT_EQ(m.getcount(), 1);
        const Tgob& g = *m.getItem(0);
        EXPECT_DOUBLE_EQ(g.xy[0][0].x, c.x);
        EXPECT_DOUBLE_EQ(g.xy[0][0].y, c.y);
        EXPECT_EQ(g.caption(), c.caption);
        EXPECT_EQ(g.getcol(Tmarkers::colourColumn), c.colour);
        EXPECT_EQ(g.getcol(Tmarkers::scaleColumn), c.scale);
    }
}

TEST_F(MarkersTest, DrawingFileRoundTripAndOtherTypes) {
    addTwo();
    ASSERT_TRUE(markers().saveTo(path("pins.dra")));
    TgobArray source;
    // Read into a plain TgobArray so that objects other than markers can be added beside the two
    // saved ones.
    ASSERT_TRUE(readDra(source, path("pins.dra")));
    const int line = source.add(2, Txyvalues{{0, 0}, {10, 0}});
    source.getItem(line)->setCaption("road");
    for (int c = 0; c < 3; ++c) source.getItem(line)->dataList.set(c, "");  // no values: the defaults
    ASSERT_TRUE(source.add(20, Txyvalues{{50, 50}}) >= 0);  // a text: skipped
    ASSERT_TRUE(saveDra(source, path("mixed.dra")));

    Tmarkers back;
    ASSERT_TRUE(back.loadfrom(path("mixed.dra"), true));
    // The two markers and the line, which becomes a marker with its own caption; the text adds
    // nothing.
    ASSERT_EQ(back.getcount(), 3);
    EXPECT_EQ(back.getItem(0)->caption(), "Mill, \"old\" site");
    EXPECT_EQ(back.getItem(0)->getcol(Tmarkers::colourColumn), "red");
    EXPECT_EQ(back.getItem(0)->getcol(Tmarkers::scaleColumn), "25000");
    EXPECT_EQ(back.getItem(2)->caption(), "road");
    EXPECT_EQ(back.getItem(2)->getcol(Tmarkers::scaleColumn), "10000");
    // Here the default colour is plain "yellow", not the "yellow:20" of a CSV file.
    EXPECT_EQ(back.getItem(2)->getcol(Tmarkers::colourColumn), "yellow");

    EXPECT_FALSE(back.saveTo(path("pins.txt")));
    EXPECT_FALSE(os->FileExists(path("pins.txt")));
    EXPECT_FALSE(back.loadfrom(path("pins.txt"), true));
    // The failed load with true has still removed the three markers.
    EXPECT_EQ(back.getcount(), 0);
}

TEST_F(MarkersTest, EmptyListWritesNothing) {
    TStringList list;
    markers().saveTo(list);
    // Not even the section heading is written.
    EXPECT_EQ(list.count(), 0);
    for (const char* name : {"none.csv", "none.dra", "none.loc"}) {
        EXPECT_FALSE(markers().saveTo(path(name)));
        EXPECT_FALSE(os->FileExists(path(name))) << name;
    }
}

TEST_F(MarkersTest, DrawTextNumbersAndTokens) {
    Tproject p;
    p.fname = path("Harbour.geo");
    // The global points at a local object, so it must be reset before p goes out of scope. The
    // checks in between are EXPECT, which carry on after a failure; an ASSERT could return early
    // and leave the pointer dangling.
    project = &p;
    markers().add(12.345, 6, 1000);
    markers().getItem(0)->setCaption("<project name> <x:1>");
    markers().add(1, 1, 1000);
    markers().getItem(1)->setCaption("");
    // With true the tokens are filled in: the project's file name without folder and extension,
    // and x to one decimal, 12.345 giving 12.3. With false the caption comes back as typed.
    EXPECT_EQ(markers().drawText(0, true), "Harbour 12.3");
    EXPECT_EQ(markers().drawText(0, false), "<project name> <x:1>");
    // An empty caption is drawn as the marker's number, counted from one.
    EXPECT_EQ(markers().drawText(1, true), "2");
    project = nullptr;
}

}  // namespace
