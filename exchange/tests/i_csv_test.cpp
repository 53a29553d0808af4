// CSV tables and location files: header and column detection, number formats and
// hemispheres, short rows, location blocks, and the table writer's cells and decimals.
#include "exchange/i_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exchange_fixture.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/report_recorder.h"
#include "vector/i_Dra_layer.h"

namespace {

// Fixture for the reading tests: open writes the text to a file and binds a fresh reader to the
// shared layer, which the import fills. A successful import replaces what the layer held, so a
// test can open several files in turn and check the layer after each.
class CsvTest : public ExchangeTest {
protected:
    // A reader of the text as a file of that name, comma-delimited.
    TreadCsv& open(const std::string& name, const std::string& text) {
        // Assigning here destroys the reader of the previous call, so a reference that an earlier
        // open returned must not be used afterwards. The delimiter is set before the file is
        // named, so any look at the first line splits it at commas.
        reader = std::make_unique<TreadCsv>(layer);
        reader->delimiter = ',';
        EXPECT_TRUE(reader->setFilename(file(name, text)));
        return *reader;
    }
    // Declared before the reader, so it is destroyed after it; the reader works on this layer and
    // must not outlive it.
    TgobArray layer;
    std::unique_ptr<TreadCsv> reader;
};

// A first line of numbers is data, and its columns are then lettered by position. A blank heading
// gets its letter too, so "x,,y" gives x, B, y. Matching ignores case, "index" serves as the x
// column, and caption wins over name, while id is taken as the caption when neither is there.
TEST_F(CsvTest, HeaderAndColumnsAreFoundByName) {
    struct Case {
        std::string firstLine;
        bool header;
        std::string x, y, caption, fields;
    } cases[] = {
        {"1.5, 2.5, 3", false, "", "", "", "A|B|C"},
        {"Easting,Northing,Name", true, "easting", "northing", "name", "easting|northing|name"},
        {"id,index,y", true, "index", "y", "id", "id|index|y"},
        {"long,lat,caption,name", true, "long", "lat", "caption", "long|lat|caption|name"},
        {"x,,y", true, "x", "y", "", "x|B|y"},
    };
    for (const Case& c : cases) {
        // The data row is the same for each case, so the first line alone decides the outcome. The
        // line end must not stay on the last name, or "name" would not match.
        TreadCsv& r = open("h.csv", c.firstLine + "\r\n1,2,3\r\n");
        EXPECT_EQ(r.firstLineIsHeader(), c.header) << c.firstLine;
        EXPECT_EQ(r.xfield, c.x) << c.firstLine;
        EXPECT_EQ(r.yField, c.y) << c.firstLine;
        EXPECT_EQ(r.captionField, c.caption) << c.firstLine;
        std::string names;
        for (int i = 0; i < r.fields.count(); ++i) names += (i ? "|" : "") + r.fields[i];
        EXPECT_EQ(names, c.fields) << c.firstLine;
    }
}

TEST_F(CsvTest, NoHeaderImportsOnlyOnceColumnsAreNamed) {
    TreadCsv& r = open("n.csv", "1.5, 2.5, 3\n4,5,6\n");
    layer.addPoint(9, 9);
    // No heading names an x or y column, so the import refuses and must do so before it touches
    // the point at 9,9.
    EXPECT_FALSE(r.doImport());
    EXPECT_EQ(layer.getcount(), 1) << "the layer is left alone";
    r.xfield = "A";
    // Lower case on purpose: the lettered column is B and must still be found.
    r.yField = "b";
    ASSERT_TRUE(r.doImport());
    // Two and not three, because the successful import replaces the earlier point. Columns A and B
    // went into the coordinates, so C is the layer's column 0 and holds "6" for the second row.
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(layer.getItem(0)->xy[0][0].x, 1.5);
    EXPECT_EQ(layer.getItem(1)->getcol(0), "6");
}

TEST_F(CsvTest, RowsBecomePointsWithValues) {
    TreadCsv& r = open("p.csv",
                       "Easting,Northing,Name,height,style,kind\r\n"
                       "10,20,\"Mill, old\",5.5,7.6,wood\r\n"
                       "x,20,bad,1,1,none\r\n"
                       "30,40\r\n");
    TreadCsv& same = r;
    // Created before the import so that it catches the warning raised during it.
    TreportRecorder recorder;
    ASSERT_TRUE(same.doImport());
    ASSERT_EQ(layer.getcount(), 2);
    ASSERT_EQ(layer.getColumns().count(), 2);
    EXPECT_EQ(layer.getColumns().getName(0), "kind");
    EXPECT_EQ(layer.getColumns().getName(1), "height") << "the height kept last, for the writer";
    const Tgob& a = *layer.getItem(0);
    EXPECT_EQ(a.caption(), "Mill, old");
    EXPECT_EQ(a.z(), 5.5);
    // A style that is not whole is rounded to the nearest number: 7.6 gives 8, not 7.
    EXPECT_EQ(a.styleNumber, 8);
    EXPECT_EQ(a.getcol(0), "wood");
    EXPECT_EQ(a.getcol(1), "5.5");
    EXPECT_EQ(a.uid, 1u);
    EXPECT_EQ(layer.getItem(1)->caption(), "") << "a short row";
    // The uid follows the data row in the file and not the place in the layer. Row 2 has an
    // unreadable x and is left out, so the second object comes from row 3.
    EXPECT_EQ(layer.getItem(1)->uid, 3u);
    EXPECT_EQ(layer.x2, 30);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    EXPECT_EQ(same.skipped, 1);
}

// The fields the writer derives from each object are the writer's own only where every row
// holds what a point gives; else they tell of other shapes, or are a table's own, and stay.
TEST_F(CsvTest, TheWritersDerivedFieldsOfPointsAreNotKept) {
    // In the first case both types are point, whatever their case, and 0.00, 0 and -0 count as
    // zero, so type, area and length go. One polygon row keeps the three for the whole table. A
    // blank cell keeps area in the third case while the zero hectares go, and "none" keeps length.
    struct Case {
        std::string text, columns;
    } cases[] = {
        {"type,caption,style number,x,y,area,length\r\npoint,\"a\",0,1,2,0.00,0.00\r\nPoint,\"b\",0,3,4,0,-0\r\n", ""},
        {"type,x,y,area,length\r\npolygon,1,2,12.50,40.00\r\npoint,3,4,0.00,0.00\r\n", "type|area|length"},
        {"x,y,area,hectares,kind\r\n1,2,0,0,a\r\n3,4,,0,b\r\n", "area|kind"},
        {"x,y,length\r\n1,2,none\r\n", "length"},
    };
    for (const Case& c : cases) {
        // The cases share one layer, so the comparison also needs each import to clear the columns
        // of the one before.
        ASSERT_TRUE(open("d.csv", c.text).doImport()) << c.text;
        std::string names;
        for (int i = 0; i < layer.getColumns().count(); ++i) names += (i ? "|" : "") + layer.getColumns().getName(i);
        EXPECT_EQ(names, c.columns) << c.text;
    }
}

TEST_F(CsvTest, HemispheresAndNumberFormats) {
    TreadCsv& r = open("f.csv", "x,y,ew,ns\r\n5130.5,3330.0,O,S\r\n0130.5,3330.0,w,n\r\n0030.0,0030.0,E,N\r\n");
    r.EWfield = "ew";
    r.NSfield = "ns";
    // Format 1 packs degrees and decimal minutes: 5130.5 is 51 + 30.5 / 60 = 51.508333. The
    // letters then give the sign; O counts as west, S as south, and lower case works as well. The
    // fields and the format must be set before the import.
    r.numFormat = 1;
    ASSERT_TRUE(r.doImport());
    ASSERT_EQ(layer.getcount(), 3);
    EXPECT_NEAR(layer.getItem(0)->xy[0][0].x, -51.508333333, 1e-9);
    EXPECT_NEAR(layer.getItem(0)->xy[0][0].y, -33.5, 1e-9);
    EXPECT_NEAR(layer.getItem(1)->xy[0][0].x, -1.508333333, 1e-9);
    EXPECT_NEAR(layer.getItem(2)->xy[0][0].x, 0.5, 1e-9);

    // Format 0 is plain degrees, 1 needs a decimal point (5130 is refused), 2 packs seconds as
    // well, and 3, 4 and 5 split at colon, hyphen and blank. A leading minus covers the whole
    // angle, so -51:30 is -51.5 and not -50.5.
    struct Case {
        std::string text;
        int format;
        bool reads;
        double value;
    } cases[] = {
        {"5130.5", 1, true, 51 + 30.5 / 60},
        {"5130", 1, false, 0},
        {"-5130.5", 1, true, -(51 + 30.5 / 60)},
        {"513030", 2, true, 51 + 30 / 60.0 + 30 / 3600.0},
        {"513030.5", 2, true, 51 + 30 / 60.0 + 30.5 / 3600.0},
        {"51:30:30", 3, true, 51 + 30 / 60.0 + 30 / 3600.0},
        {"51-30-30", 4, true, 51 + 30 / 60.0 + 30 / 3600.0},
        {"51 30 30", 5, true, 51 + 30 / 60.0 + 30 / 3600.0},
        {"-51:30", 3, true, -51.5},
        {"12.25", 0, true, 12.25},
        {"abc", 0, false, 0},
        {"", 3, false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(csvNumber(c.text, c.format, true, value), c.reads) << c.text;
        if (c.reads) {
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
        }
    }
}

TEST_F(CsvTest, CellsHonourQuotes) {
    // Blanks outside quotes are trimmed, a comma inside them does not split, a doubled quote
    // stands for one, and single quotes enclose too. The comma at the end opens a fifth, empty
    // cell.
    const TStringList cells = csvCells(R"( a ,"b, c","say ""hi""",'d',)", ',');
    ASSERT_EQ(cells.count(), 5);
    EXPECT_EQ(cells[0], "a");
    EXPECT_EQ(cells[1], "b, c");
    EXPECT_EQ(cells[2], "say \"hi\"");
    EXPECT_EQ(cells[3], "d");
    EXPECT_EQ(cells[4], "");
}

TEST_F(CsvTest, LocationBlocksBecomeLinesAndPositivePolygons) {
    TreadCsv& r = open("b.loc",
                       "caption,x,y\r\n"
                       "Pond\r\n0,0\r\n1,0\r\n1,1\r\n0,0\r\nend\r\n"
                       "Path\r\n0,0\r\n5,5\r\nend\r\n");
    ASSERT_TRUE(r.containsLines());
    ASSERT_TRUE(r.doImport());
    ASSERT_EQ(layer.getcount(), 2);
    Tgob& pond = *layer.getItem(0);
    EXPECT_EQ(pond.obType(), 6);
    // The ring is written anticlockwise, its cross products 0, 1 and 0 summing to twice the area,
    // and must still give a positive area. It is a polygon because its last point repeats the
    // first; Path does not close and stays a line.
    EXPECT_GT(pond.area(), 0);
    EXPECT_EQ(pond.id(), "Pond");
    EXPECT_EQ(layer.getItem(1)->obType(), 2);
    EXPECT_EQ(layer.getItem(1)->caption(), "Path");
}

TEST_F(CsvTest, LocationLinesOfNumbersPastDoubleAreLeftOut) {
    // Both 5e999 and -1e400 exceed the range of a double, about 1.8e308. One stands in y and the
    // other in x, so both coordinates are tested.
    TreadCsv& r = open("f.loc", "caption,x,y\r\nPath\r\n0,0\r\n4,5e999\r\n-1e400,2\r\n5,5\r\nend\r\n");
    TreportRecorder recorder;
    ASSERT_TRUE(r.doImport());
    ASSERT_EQ(layer.getcount(), 1);
    const Txyvalues& xy = layer.getItem(0)->xy[0];
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_EQ(xy[1].x, 5);
    // Lines are counted here, not blocks, and a single report covers both. The two good points
    // that remain still make the line.
    EXPECT_EQ(r.skipped, 2);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "2 location lines were left out: their x or y could not be read");
}

TEST_F(CsvTest, ByteOrderMarkAndWindows1252) {
    TreadCsv& r = open("e.csv", "\xEF\xBB\xBFx,y,name\r\n1,2,Caf\xC3\xA9\r\n");
    ASSERT_TRUE(r.doImport());
    // Without removing the three mark bytes the first heading would not equal "x".
    EXPECT_EQ(r.xfield, "x");
    EXPECT_EQ(layer.getItem(0)->caption(), "Caf\xC3\xA9");
    // The byte E9 alone is not valid UTF-8, so the text is taken as Windows-1252 and converted to
    // C3 A9. This open frees the first reader, so r is not used from here on.
    TreadCsv& w = open("w.csv", "x,y,name\r\n1,2,Caf\xE9\r\n");
    ASSERT_TRUE(w.doImport());
    EXPECT_EQ(layer.getItem(0)->caption(), "Caf\xC3\xA9");
}

class CsvWriteTest : public CsvTest {};

TEST_F(CsvWriteTest, CellsAndDecimals) {
    TgobArray g;
    g.addColumn("note", "", 1);
    const int p = g.addPoint(1.123456789, 51.5);
    g.getItem(p)->setCaption("two\r\nlines \"quoted\"");
    g.getItem(p)->setcol(0, "a, b");
    g.getItem(p)->styleNumber = 4;
    const int hidden = g.addPoint(2, 50);
    // An object with state -1 gets no row, which is why the expected text has one data line.
    g.getItem(hidden)->state = -1;
    g.updateBounds();
    TwriteCsv writer;
    TStringList wanted;
    // The "seed x" field is written under the heading x, and "nothing" matches no field and is
    // dropped without failing the write.
    for (const char* name : {"caption", "seed x", "style number", "note", "nothing"}) wanted.add(name);
    ASSERT_TRUE(writer.write(g, path("out.csv"), wanted)) << writer.err();
    EXPECT_EQ(readFileBytes(path("out.csv")), "caption,x,style number,note\r\n"
                                               "\"two|lines \"\"quoted\"\"\",1.123457,4,\"a, b\"\r\n");
    g.getItem(p)->xy = {{{512345.678, 200000}}};
    // The points were replaced directly, so the remembered seed must be dropped before x is
    // written. The bounds are renewed as well, since the decimals depend on the box: 1.123457 has
    // six, 512345.68 two.
    g.getItem(p)->forgetSeed();
    g.updateBounds();
    ASSERT_TRUE(writer.write(g, path("m.csv"), wanted));
    EXPECT_NE(readFileBytes(path("m.csv")).find(",512345.68,"), std::string::npos);
}

TEST_F(CsvWriteTest, TheUnitsPreferencesSetTheDecimalsWhateverTheBox) {
    TgobArray g;
    g.add(6, Txyvalues{{0, 0}, {0, 1.5}, {1.25, 1.5}, {1.25, 0}, {0, 0}});
    g.updateBounds();
    TunitsRec prefs;
    prefs.LinearDecPlaces = 3;
    prefs.areaDecPlaces = 1;
    TwriteCsv writer;
    // The writer holds a pointer, so the preferences must live until the write is done. The sides
    // 1.5 + 1.25 + 1.5 + 1.25 give 5.500 with three places, and the area 1.875 gives 1.9 with one.
    writer.units = &prefs;
    TStringList wanted;
    for (const char* name : {"length", "area"}) wanted.add(name);
    ASSERT_TRUE(writer.write(g, path("units.csv"), wanted)) << writer.err();
    const std::string text = readFileBytes(path("units.csv"));
    EXPECT_NE(text.find("\r\n5.500,1.9\r\n"), std::string::npos) << text;
}

TEST_F(CsvWriteTest, WrittenTableReadsBack) {
    TgobArray g;
    g.addColumn("kind", "", 1);
    for (int i = 0; i < 3; ++i) {
        const int at = g.addPoint(i + 0.5, i * 2.0);
        g.getItem(at)->setCaption("p" + std::to_string(i));
        g.getItem(at)->setcol(0, i == 1 ? "say \"x\"" : "k");
    }
    g.updateBounds();
    TwriteCsv writer;
    TStringList wanted;
    for (const char* name : {"seed x", "seed y", "caption", "kind"}) wanted.add(name);
    ASSERT_TRUE(writer.write(g, path("rt.csv"), wanted));
    // The reader finds the coordinates by itself because the seed fields are headed x and y. Point
    // 2 was made at 2.5,4, and the quotes doubled on writing must come back single.
    TreadCsv& r = open("copy.csv", readFileBytes(path("rt.csv")));
    ASSERT_TRUE(r.doImport());
    ASSERT_EQ(layer.getcount(), 3);
    EXPECT_EQ(layer.getItem(1)->caption(), "p1");
    EXPECT_EQ(layer.getItem(1)->getcol(0), "say \"x\"");
    EXPECT_EQ(layer.getItem(2)->xy[0][0].y, 4);
}

}  // namespace
