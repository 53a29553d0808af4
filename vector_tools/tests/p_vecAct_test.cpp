// The dispatcher's reading and writing by file type: fixtures other tools made read by type,
// the style pass, the units factor, the table join, conversions, every target written read
// back by GDAL's ogrinfo in one sweep, and workbooks read through the sheet chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "database/i_sql_core.h"
#include "exchange/p_shp.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"

namespace {

// Sends drawings through the dispatcher's import, export and conversion and compares the
// coordinates, styles, columns and results that come out. Most of the tests use small sets of
// points, either turned into other formats by GDAL or written here as text, and exports are read
// back by a separate reader. The dispatcher keeps settings and results between calls, such as the
// source, the link fields, the units factor and the feature names, so a test sets them before a
// call and reads them after it. Tests that need an outside tool skip themselves when it is absent.
const char* kPoints =
    R"({"type":"FeatureCollection","features":[)"
    R"({"type":"Feature","properties":{"name":"a"},"geometry":{"type":"Point","coordinates":[10,20]}},)"
    R"({"type":"Feature","properties":{"name":"b"},"geometry":{"type":"Point","coordinates":[30.5,40.25]}}]})";

// The first vertex of each object, in x order.
std::vector<std::pair<double, double>> firstVertices(const TgobArray& g) {
    // Objects without a vertex are left out, so the result can be shorter than the object count.
    // Sorting makes the comparison independent of the order in which a format or reader delivers
    // the objects; equal x values are ordered by y.
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < g.getcount(); ++i)
        if (!g.getItem(i)->xy.empty() && !g.getItem(i)->xy[0].empty())
            at.emplace_back(g.getItem(i)->xy[0][0].x, g.getItem(i)->xy[0][0].y);
    std::sort(at.begin(), at.end());
    return at;
}

class VecActImportTest : public VecActTest {};

TEST_F(VecActImportTest, ReadsEveryTypeOfTheTableFromFilesOtherToolsMade) {
    if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    // The single source for the formats that ogr2ogr makes, so the cases can share one expected
    // pair of places.
    const std::string json = file("points.geojson", kPoints);
    struct Case {
        const char* name;
        std::vector<std::string> options;  // for ogr2ogr; none: written here
        std::string bytes;
    };
    // GDAL writes a CSV without coordinates unless told AS_XY, and one driver makes both MapInfo
    // forms, so .mif needs its FORMAT option. In the OSM text lat is y and lon is x: lat 20, lon
    // 10 must come out as (10, 20).
    const std::vector<Case> cases = {
        {"points.csv", {"-f", "CSV", "-lco", "GEOMETRY=AS_XY"}, ""},
        {"points.shp", {"-f", "ESRI Shapefile"}, ""},
        {"points.dxf", {"-f", "DXF"}, ""},
        {"points.mif", {"-f", "MapInfo File", "-dsco", "FORMAT=MIF"}, ""},
        {"points.tab", {"-f", "MapInfo File"}, ""},
        {"points.kml", {"-f", "KML"}, ""},
        {"points.gpx", {"-f", "GPX"}, ""},
        {"points.osm", {},
         "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
         "<node id=\"1\" lat=\"20\" lon=\"10\"><tag k=\"name\" v=\"a\"/></node>\n"
         "<node id=\"2\" lat=\"40.25\" lon=\"30.5\"><tag k=\"name\" v=\"b\"/></node>\n</osm>\n"},
        {"points.ps", {}, "%!PS\n%%BeginDocument: x.eps\n10 20 m\n30.5 40.25 l\n"},
        {"points.loc", {}, "x,y,caption\n10,20,a\n30.5,40.25,b\n"},
        {"points.xy", {}, "a,10,20\n\nb,30.5,40.25\n"},
    };
    for (const Case& c : cases) {
        const std::string target = c.options.empty() ? file(c.name, c.bytes) : path(c.name);
        if (!c.options.empty()) {
            std::vector<std::string> arguments = c.options;
            // ogr2ogr takes the destination before the source.
            arguments.insert(arguments.end(), {target, json});
            std::string output;
            ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << c.name << ": " << output;
        }
        TgobArray g;
        EXPECT_TRUE(vecActor().ImportFile(g, target)) << c.name;
        std::vector<std::pair<double, double>> expected = {{10, 20}, {30.5, 40.25}};
        std::vector<std::pair<double, double>> seen = firstVertices(g);
        if (std::string(c.name) == "points.ps") {  // one line through both places
            ASSERT_EQ(g.getcount(), 1);
            ASSERT_EQ(g.getItem(0)->xy[0].size(), 2u);
            // The list of first vertices would hold just the start of the line, so both its
            // vertices are taken, in drawing order.
            seen = {{g.getItem(0)->xy[0][0].x, g.getItem(0)->xy[0][0].y}, {g.getItem(0)->xy[0][1].x, g.getItem(0)->xy[0][1].y}};
        }
        // Must stop here on a mismatch, since the loop below indexes expected by the size of seen.
        ASSERT_EQ(seen.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].first, expected[i].first, 1e-6) << c.name;
            EXPECT_NEAR(seen[i].second, expected[i].second, 1e-6) << c.name;
        }
        // None of these inputs states a units factor, so the dispatcher must report the neutral
        // one.
        EXPECT_EQ(vecActor().multiply, 1.0) << c.name;
    }
    TgobArray gml;
    EXPECT_TRUE(vecActor().ImportFile(gml, std::string(plat::testing::testDir()) + "/data/opennames.gml"));
    EXPECT_EQ(gml.getcount(), 2);
    EXPECT_GE(vecActor().features.indexOf("Named Place"), 0);
}

TEST_F(VecActImportTest, ADxfUnitsHeaderGivesItsFactor) {
    // A DXF is pairs of lines, a group code and then its value: here 10 introduces x = 1000 and 20
    // introduces y = 2000. The body is shared, so the two files differ in the header alone.
    const std::string body = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1000\n20\n2000\n0\nENDSEC\n0\nEOF\n";
    const std::string withUnits = file(
        "units.dxf", "0\nSECTION\n2\nHEADER\n9\n$DIMLFAC\n40\n0.001\n0\nENDSEC\n" + body);
    const std::string without = file("plain.dxf", body);
    TgobArray g;
    ASSERT_TRUE(vecActor().ImportFile(g, withUnits));
    EXPECT_DOUBLE_EQ(vecActor().multiply, 0.001);
    EXPECT_DOUBLE_EQ(g.getItem(0)->xy[0][0].x, 1000);  // kept in the file's own units
    // The same dispatcher reads the second file, so 0.001 from the first must not be carried over.
    ASSERT_TRUE(vecActor().ImportFile(g, without));
    EXPECT_DOUBLE_EQ(vecActor().multiply, 1.0);
}

TEST_F(VecActImportTest, TheStylePassPutsNumbersIntoTheirTypesBand) {
    struct Case {
        int type;
        Txyvalues xy;
        int style, expected;
    };
    // In these cases the number within ten thousand is kept and the type sets the band: 6 and 21
    // start at 0, 2 at 10000, 1 at 20000 and 20 at 30000. So 12 on type 2 becomes 10012, and 20005
    // on type 6 loses its foreign band and becomes 5.
    const Case cases[] = {
        {2, {{0, 0}, {5, 5}}, 12, 10012},
        {6, {{0, 0}, {0, 5}, {5, 5}, {0, 0}}, 20005, 5},
        {1, {{1, 1}}, 3, 20003},
        {20, {{2, 2}}, 3, 30003},
        {21, {{0, 0}, {3, 3}}, 10007, 7},
    };
    TgobArray& live = site.live;
    for (const Case& c : cases) add(live, c.type, c.xy, c.style);
    TgobArray g;
    g.copy(live);
    TvecAct& act = vecActor();
    act.source = "live";
    ASSERT_TRUE(act.doImport(g));
    // Objects must keep their order through the copy and the pass, because object i is compared
    // with case i.
    for (int i = 0; i < g.getcount(); ++i) EXPECT_EQ(g.getItem(i)->styleNumber, cases[i].expected) << i;
    // The feature names hold the number after the pass, as text.
    EXPECT_GE(act.features.indexOf("10012"), 0);

    // a second single import keeps the names of the first; Import starts them again
    TgobArray other;
    // Style 44 on type 2 falls into the band from 10000, so its feature name is 10044.
    add(other, 2, {{0, 0}, {1, 1}}, 44, "road");
    other.addColumn("width", "", 1);
    ASSERT_TRUE(act.ImportFile(g, drawing("other.dra", other)));
    EXPECT_GE(act.features.indexOf("10012"), 0);
    EXPECT_GE(act.features.indexOf("10044"), 0);
    EXPECT_GE(act.dataFields.indexOf("width"), 0);
    TgobArrays layers;
    TStringList one;
    one.add(path("other.dra"));
    ASSERT_TRUE(act.Import(layers, one));
    // A negative index means not found: the list was started again, and 10012 does not occur in
    // other.dra.
    EXPECT_LT(act.features.indexOf("10012"), 0);
    EXPECT_GE(act.features.indexOf("10044"), 0);
}

TEST_F(VecActImportTest, ImportStopsBeforeTheNextFileOnceAborted) {
    TgobArray one;
    add(one, 1, {{1, 1}});
    TStringList files;
    files.add(drawing("one.dra", one));
    files.add(drawing("two.dra", one));
    TvecAct& act = vecActor();
    int asked = 0;
    // Answers no the first time (1 > 1 is false) and yes the second (2 > 1), so one file is read
    // before the stop.
    act.aborted = [&asked] { return ++asked > 1; };
    TgobArrays layers;
    // An abort is not a failure: the result is true and the layer already read is kept.
    EXPECT_TRUE(act.Import(layers, files));
    EXPECT_EQ(layers.getcount(), 1);
    // The callback refers to the local counter, so it is taken away once the stop has been
    // checked.
    act.aborted = nullptr;
    EXPECT_TRUE(act.Import(layers, files));
    // Two and not three: a new import replaces the layers of the one before instead of adding to
    // them.
    EXPECT_EQ(layers.getcount(), 2);
    TStringList missing;
    missing.add(path("none.dra"));
    EXPECT_FALSE(act.Import(layers, missing));
}

// A drawing of three captioned points joined to a CSV table.
class VecActJoinTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        TgobArray g;
        for (const char* caption : {"x", "y", "z"}) add(g, 1, {{1, 1}}, 0, caption);
        g.addColumn("code", "", 1);
        // Gives the first object a value of its own, to show that the join adds columns behind the
        // existing ones without touching them.
        g.getItem(0)->setcol(0, "k1");
        source = drawing("places.dra", g);
        TgobArray read;
        // The ids are taken from the written file, since they are what an import of that file will
        // see; ids[i] belongs to object i.
        readDra(read, source);
        for (int i = 0; i < read.getcount(); ++i) ids.push_back(read.getItem(i)->dataid);
    }
    std::string source;
    std::vector<std::uint32_t> ids;
};

TEST_F(VecActJoinTest, RowsJoinByTheKeyInFieldOrder) {
    TvecAct& act = vecActor();
    // The rows are out of object order and y has none, so neither joining by position nor failing
    // on an unmatched object would pass.
    act.dataFile = file("table.csv", "name,pop,note\nz,3,last\nx,1,first\n");
    act.extLink = "name";
    act.intLink = "caption";
    TgobArray g;
    ASSERT_TRUE(act.ImportFile(g, source));
    // One column of the drawing's own plus the three of the table, key column included.
    ASSERT_EQ(g.getColumns().count(), 4);
    EXPECT_EQ(g.getColumns().getName(1), "name");
    EXPECT_EQ(g.getColumns().getName(3), "note");
    // One line for each object: x keeps its k1 and gets the second table row, y stays blank, and z
    // gets the first row.
    const std::vector<std::vector<std::string>> expected = {
        {"k1", "x", "1", "first"}, {"", "", "", ""}, {"", "z", "3", "last"}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g.getItem(i)->getcol(c), expected[i][c]) << i << "," << c;
}

TEST_F(VecActJoinTest, AMissingLinkColumnJoinsByDataId) {
    TvecAct& act = vecActor();
    // The rows are in reverse order, object 2 before object 0, so a match by id gives another
    // result than a match by position.
    act.dataFile = file("ids.csv", "id,v\n" + std::to_string(ids[2]) + ",third\n" + std::to_string(ids[0]) + ",first\n");
    act.extLink = "id";
    // No column has this name, which is what sends the join to the data ids.
    act.intLink = "nosuch";
    TgobArray g;
    ASSERT_TRUE(act.ImportFile(g, source));
    // The columns are now code, id and v, so index 2 is the table's v.
    EXPECT_EQ(g.getItem(0)->getcol(2), "first");
    EXPECT_EQ(g.getItem(1)->getcol(2), "");
    EXPECT_EQ(g.getItem(2)->getcol(2), "third");
    // without a link column object i takes row i
    act.extLink.clear();
    ASSERT_TRUE(act.ImportFile(g, source));
    EXPECT_EQ(g.getItem(0)->getcol(2), "third");
    EXPECT_EQ(g.getItem(1)->getcol(2), "first");
    EXPECT_EQ(g.getItem(2)->getcol(2), "");
}

class VecActExportTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        add(points, 1, {{10, 20}}, 20001, "a");
        add(points, 1, {{30.5, 40.25}}, 20002, "b");
    }
    TgobArray points;
};

// Every target of the writing table, read back by ogrinfo in one run (the drawing by our reader).
TEST_F(VecActExportTest, EveryTargetIsReadByOgrinfo) {
    if (!gdalPresent()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    TvecAct& act = vecActor();
    // A shapefile holds one type of shape, so the dispatcher has to be told which before it writes
    // out.shp.
    act.shpType = 1;
    const std::vector<std::string> targets = {"out.csv", "out.shp", "out.dxf", "out.mif",
                                              "out.tab", "out.kml", "out.gpx", "out.osm"};
    std::string script;
    for (const std::string& name : targets) {
        EXPECT_TRUE(act.ExportFile(points, path(name))) << name;
        // A marker line with the file's name goes ahead of each listing, so the one output can be
        // divided again below.
        script += "echo '== " + name + "'; ogrinfo -ro -al -q '" + path(name) + "';";
    }
    EXPECT_TRUE(act.ExportFile(points, path("out.dra")));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("out.dra")));
    // Compared exactly: the drawing format has to return the same doubles that were written.
    EXPECT_EQ(firstVertices(back), firstVertices(points));

    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("sh", {"-c", script}, output)) << output;
    std::map<std::string, std::string> byFile;
    std::string current;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // A marker line changes the file that the following lines are collected for and is not
        // stored itself.
        if (line.rfind("== ", 0) == 0)
            current = line.substr(3);
        else
            byFile[current] += line + "\n";
    }
    for (const std::string& name : targets) {
        const std::string& text = byFile[name];
        EXPECT_NE(text.find("OGRFeature"), std::string::npos) << name << ":\n" << text;
        if (name == "out.csv") continue;  // a table of the fields, without geometry
        std::vector<std::pair<double, double>> seen;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Looks for the bracket after the word, so "POINT (10 20)" and a form with letters in
            // between, such as "POINT Z (10 20 0)", both give 10 and 20. A further number is
            // ignored.
            const std::size_t at = line.find("POINT");
            if (at == std::string::npos) continue;
            std::istringstream numbers(line.substr(line.find('(', at) + 1));
            double x = 0, y = 0;
            numbers >> x >> y;
            seen.emplace_back(x, y);
        }
        // The expected list is sorted as well, so the order of features in a file does not matter.
        std::sort(seen.begin(), seen.end());
        const auto expected = firstVertices(points);
        ASSERT_EQ(seen.size(), expected.size()) << name << ":\n" << text;
        for (std::size_t i = 0; i < seen.size(); ++i) {  // a .tab keeps its coordinates on a grid of its box
            EXPECT_NEAR(seen[i].first, expected[i].first, 0.02) << name;
            EXPECT_NEAR(seen[i].second, expected[i].second, 0.02) << name;
        }
    }
}

TEST_F(VecActExportTest, TheWritersResultIsTheResult) {
    TvecAct& act = vecActor();
    // No writer matches this extension, and the result is a plain false.
    EXPECT_FALSE(act.ExportFile(points, path("out.xyz")));
    TreportRecorder recorder;
    EXPECT_FALSE(act.ExportFile(points, path("no folder/out.dra")));
    // The failure has to come back from the writer itself, as the extension is a known one and
    // just the folder is missing.
    EXPECT_FALSE(act.ExportFile(points, path("no folder/out.kml")));
    EXPECT_FALSE(os->FileExists(path("no folder/out.kml")));
}

TEST_F(VecActExportTest, ConvertfileNeedsAnExistingSourceAndAnotherTarget) {
    TvecAct& act = vecActor();
    const std::string source = drawing("points.dra", points);
    const std::string before = readFileBytes(source);
    struct Case {
        std::string keys;
        bool result;
    };
    // Three refusals and one success: the target equal to the source, a source that does not
    // exist, no target at all, and then a proper pair.
    const Case cases[] = {
        {"source=" + source + "\ntarget=" + source, false},
        {"source=" + path("none.dra") + "\ntarget=" + path("x.shp"), false},
        {"source=" + source, false},
        {"source=" + source + "\ntarget=" + path("points.shp"), true},
    };
    act.shpType = 1;
    for (const Case& c : cases) {
        TStringList keys;
        keys.setText(c.keys);
        EXPECT_EQ(act.convertfile(keys), c.result) << c.keys;
    }
    // Covers the refused case whose target was the source: it must leave the drawing byte for byte
    // as it was.
    EXPECT_EQ(readFileBytes(source), before);
    TgobArray back;
    // Read with the shapefile reader directly, so the check does not lean on the dispatcher that
    // did the conversion.
    TReadShp reader(&back);
    ASSERT_TRUE(reader.Read(back, path("points.shp")));
    EXPECT_EQ(firstVertices(back), firstVertices(points));
}

TEST_F(VecActExportTest, ConvertfileToCsvWritesTheColumnsOfItsOptions) {
    TStringList keys;
    keys.setText("source=" + drawing("points.dra", points) + "\ntarget=" + path("points.csv") + "\noptions=caption");
    ASSERT_TRUE(vecActor().convertfile(keys));
    // Seven letters and the carriage return make the eight characters: the header line ends right
    // after caption, so no other column was written.
    EXPECT_EQ(readFileBytes(path("points.csv")).substr(0, 8), "caption\r");
}

}  // namespace

namespace {

// A workbook openpyxl made: a "Notes" sheet, then "Points" with x, y and name columns.
class VecActWorkbookTest : public VecActTest {
protected:
    std::string workbook() {
        const std::string python = plat::testing::pythonWith("openpyxl");
        // An empty path tells the calling test that openpyxl is absent, and it then skips itself.
        if (python.empty()) return {};
        const std::string book = path("sites.xlsx");
        // The wanted sheet is the second one, and the first holds words without coordinates, so an
        // import that took the first sheet regardless would not give the points.
        const std::string script = file("book.py",
                                        "import openpyxl,sys\n"
                                        "b=openpyxl.Workbook()\nb.active.title='Notes'\nb.active.append(['just','words'])\n"
                                        "s=b.create_sheet('Points')\ns.append(['x','y','name'])\n"
                                        "for r in [(10,20,'mill'),(30.5,40.25,'ford'),(50,60,'weir')]: s.append(list(r))\n"
                                        "b.save(sys.argv[1])\n");
        std::string output;
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(plat::runProgramForOutput(python, {script, book}, output)) << output;
        return book;
    }
};

TEST_F(VecActWorkbookTest, TheChosenSheetIsReadAsPointsAndTheWorkbookIsLeftAsItWas) {
    const std::string book = workbook();
    if (book.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string bytes = readFileBytes(book);
    std::vector<std::string> offered;
    // The callback gets the opened workbook as a source of tables and puts the chosen name into
    // sheet; true means that a choice was made.
    vecActor().pickSheet = [&](TsqlCore& source, std::string& sheet) {
        for (int i = 0; i < source.tables().count(); ++i) offered.push_back(source.tables()[i]);
        sheet = "Points";
        return true;
    };
    TgobArray g;
    ASSERT_TRUE(vecActor().ImportFile(g, book)) << vecActor().err();
    // The sheets are offered in the order of the workbook.
    EXPECT_EQ(offered, (std::vector<std::string>{"Notes", "Points"}));
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(firstVertices(g), (std::vector<std::pair<double, double>>{{10, 20}, {30.5, 40.25}, {50, 60}}));
    EXPECT_EQ(readFileBytes(book), bytes) << "the workbook is only read";
    // The chosen sheet passes through a CSV file, which stays after the import; the next test
    // depends on such a leftover.
    EXPECT_TRUE(std::filesystem::exists(TvecAct::workbookCsvFile()));
}

TEST_F(VecActWorkbookTest, ADeclinedSheetReadsNothingNotEvenAnOlderSheet) {
    const std::string book = workbook();
    if (book.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // Plants a readable sheet with a point at (1, 2), so an import that went on to the CSV after
    // the refusal would find an object.
    writeFileBytes(TvecAct::workbookCsvFile(), "x,y,name\r\n1,2,old\r\n");  // an earlier import's sheet
    vecActor().pickSheet = [](TsqlCore&, std::string&) { return false; };
    TgobArray g;
    EXPECT_FALSE(vecActor().ImportFile(g, book));
    EXPECT_EQ(g.getcount(), 0);
    // The leftover is removed as well, so a later read cannot take it for the sheet of this
    // workbook.
    EXPECT_FALSE(std::filesystem::exists(TvecAct::workbookCsvFile()));
    vecActor().pickSheet = nullptr;  // no program to ask: nothing either
    // An unset callback must be handled like a refusal: the result is false and the call does not
    // fail on the empty function.
    EXPECT_FALSE(vecActor().ImportFile(g, book));
}

}  // namespace
