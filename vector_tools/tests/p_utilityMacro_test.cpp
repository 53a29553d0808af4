// The utility macros over drawings and the live layer: the attribute commands, the CSV and
// table exports (read back by Python's csv and openpyxl), file conversion and the
// calibration report of an image made by GDAL.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "foundation/i_base_os.h"
#include "platform/testing/python_with.h"
#include "raster/i_BitCalibrate.h"
#include "vecact_fixture.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_attributeMacro.h"
#include "vector_tools/p_utility.h"

namespace fs = std::filesystem;

namespace {

// Keeps the items in the order given. The order matters where one macro line governs those after
// it, as criteria= does for the attribute lines that follow.
TStringList lines(std::initializer_list<std::string> items) {
    TStringList list;
    for (const std::string& item : items) list.add(item);
    return list;
}

// A closed ring: five points from the lower left corner, the last equal to the first. square(200,
// 0, 100) spans 200 to 300 by 0 to 100, so its area is 10000 and its centre (250, 50), and the
// expected areas and seed points below follow from that.
Txyvalues square(double x, double y, double side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

// The tests build a small drawing in memory and either pass it straight to the attribute functions
// or save it with drawing() and go through man.runMacro, which works on file names. Results are
// read back from the objects, from the written drawing or by Python, so that an export is not
// checked by the code that wrote it.
class UtilityMacroTest : public VecActTest {
protected:
    // Two parcels with an owner and a number, a point in the first and one outside both.
    void makeParcels(TgobArray& g) {
        // The columns come before the setcol calls, which address them by position: owner is 0 and
        // n is 1. Type 1 is what the word "words" gives in an add command, and 3 what "integer"
        // gives.
        g.addColumn("owner", "", 1);
        g.addColumn("n", "", 3);
        add(g, 6, square(0, 0, 100), 5, "North").setcol(0, "Smith");
        g.getItem(0)->setcol(1, "1");
        add(g, 6, square(200, 0, 100), 5, "South").setcol(0, "Jones");
        g.getItem(1)->setcol(1, "2");
    }
    static std::string column(const TgobArray& g, int index, const std::string& name) {
        const int col = g.columns() ? g.columns()->indexOf(name) : -1;
        const Tgob& gob = *g.getItem(index);
        return col >= 0 && col < gob.dataList.count() ? gob.getcol(col) : "<none>";
    }
    // The column must exist: indexOf gives -1 for an unknown name, and that would go straight to
    // getitem.
    static int typeOf(const TgobArray& g, const std::string& name) {
        return g.columns()->getitem(g.columns()->indexOf(name))->datatype();
    }
    // The rows of CSV files as Python's csv reads them, a file after "==".
    static std::string pythonCsv(const std::vector<std::string>& files) {
        // With -c the file names arrive from sys.argv[1] on. newline='' leaves the line ends to
        // the csv module, as a quoted field may contain one, and joining by | keeps a comma inside
        // a field visible as part of it.
        std::vector<std::string> arguments = {
            "-c", "import csv,sys\nfor f in sys.argv[1:]:\n print('==')\n for r in csv.reader(open(f, newline='')):"
                  " print('|'.join(r))"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::string output;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a string.
        EXPECT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython, arguments, output)) << output;
        return output;
    }

    TutilityMan man;
};

TEST_F(UtilityMacroTest, AddColumnsByTypeWordAndDefaultAndLeavesAnExistingOne) {
    TgobArray g;
    makeParcels(g);
    // The command and filename lines are passed along as a macro would have them, and must not
    // turn into columns. The value is a type word, with a default after the semicolon:
    // "width=double;0" gives type 6 and "0" in the existing objects.
    doAttribute(55, g, lines({"command=add attribute", "filename=live", "height=integer", "width=double;0",
                              "owner=integer;7", "flag=boolean;no", "when=datetime", "note=words;none"}));
    struct Case {
        const char* name;
        int type;
        const char* value;
    };
    // owner is already there as text, so "integer;7" changes neither its type nor its values.
    // Without a default the new value is empty.
    for (const Case& c : {Case{"height", 3, ""}, Case{"width", 6, "0"}, Case{"owner", 1, "Smith"},
                          Case{"flag", 5, "no"}, Case{"when", 11, ""}, Case{"note", 1, "none"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typeOf(g, c.name), c.type);
        EXPECT_EQ(column(g, 0, c.name), c.value);
    }
    EXPECT_EQ(g.columns()->indexOf("filename"), -1);
    EXPECT_EQ(g.columns()->indexOf("command"), -1);
    // Removing owner moves n from position 1 to 0, and its values must move with it. The unknown
    // name and the target line are passed over.
    doAttribute(56, g, lines({"owner=", "missing=", "target=x"}));
    EXPECT_EQ(g.columns()->indexOf("owner"), -1);
    EXPECT_EQ(column(g, 1, "n"), "2");
}

TEST_F(UtilityMacroTest, SetValuesTakesEachConditionForTheLinesAfterItOnly) {
    TgobArray g;
    makeParcels(g);
    g.addColumn("tag", "", 1);
    // The first line has no condition and reaches both objects. Then n = 2 gives the second its
    // owner, and n = 1 gives the first its tag. A new criteria line replaces the one before: were
    // the two joined, no object would match and the first tag would stay "all".
    doAttribute(57, g, lines({"tag='all'", "criteria=n = 2", "owner='Brown'", "criteria=n = 1", "tag='first'"}));
    EXPECT_EQ(column(g, 0, "tag"), "first");
    EXPECT_EQ(column(g, 1, "tag"), "all");
    EXPECT_EQ(column(g, 0, "owner"), "Smith");
    EXPECT_EQ(column(g, 1, "owner"), "Brown");
    // A condition that is not valid skips its lines; statements beyond the one change nothing.
    doAttribute(57, g, lines({"criteria=1; DROP TABLE dra", "tag='dropped'", "criteria=", "n=n; DELETE FROM dra",
                              "criteria=n = \"1\"", "tag='quoted'"}));
    // Had the last condition been taken as n = 1, the first object's tag would now read "quoted".
    EXPECT_EQ(column(g, 0, "tag"), "first");
    EXPECT_EQ(column(g, 0, "n"), "1");
}

TEST_F(UtilityMacroTest, SelectMarksTheObjectsTheConditionFinds) {
    TgobArray g;
    makeParcels(g);
    // The result is true when something was found. State 3 is selected and 0 is not.
    EXPECT_TRUE(doAttribute(58, g, lines({"criteria=owner = 'Jones'"})));
    EXPECT_EQ(g.getItem(0)->state, 0);
    EXPECT_EQ(g.getItem(1)->state, 3);
    // A valid condition without a match and conditions that are refused end alike: false, and
    // nothing selected. In SQL, double quotes mark a name and single quotes a text, so "x" is no
    // value to compare owner with. Fresh parcels in each pass keep one case from affecting the
    // next.
    for (const char* bad : {"owner = 'Nobody'", "1; DROP TABLE dra", "PRAGMA user_version = 1", "owner = \"x\""}) {
        SCOPED_TRACE(bad);
        TgobArray h;
        makeParcels(h);
        EXPECT_FALSE(doAttribute(58, h, lines({std::string("criteria=") + bad})));
        EXPECT_EQ(h.getItem(0)->state + h.getItem(1)->state, 0);
    }
}

TEST_F(UtilityMacroTest, InheritTakesTheValuesOfThePolygonHoldingEachLabelPoint) {
    TgobArray parcels;
    makeParcels(parcels);
    parcels.getItem(1)->setId("P2");
    const std::string source = drawing("parcels.dra", parcels);
    TgobArray g;
    // (250, 50) lies in the second parcel, which spans 200 to 300, and (500, 500) lies in neither.
    add(g, 1, {{250, 50}}, 20001, "in South");
    add(g, 1, {{500, 500}}, 20001, "outside");
    // The list mixes a column of the source, owner, with fields of the object itself: caption,
    // qv_id and style number. A name the source does not know makes no column.
    doAttribute(44, g, lines({"source=" + source, "attributes=owner;caption;qv_id;missing;style number"}));
    EXPECT_EQ(column(g, 0, "owner"), "Jones");
    EXPECT_EQ(g.getItem(0)->caption(), "South");
    EXPECT_EQ(g.getItem(0)->id(), "P2");
    EXPECT_EQ(g.getItem(0)->styleNumber, 5);
    EXPECT_EQ(g.columns()->indexOf("missing"), -1);
    EXPECT_EQ(g.getItem(1)->caption(), "outside");
    EXPECT_EQ(column(g, 1, "owner"), "");
    // Without attributes: exactly the objects placed in a polygon are selected.
    g.getItem(1)->state = 3;
    // The outside point was selected beforehand, so its 0 below shows that the command clears a
    // selection as well as making one.
    doAttribute(44, g, lines({"source=" + source}));
    EXPECT_EQ(g.getItem(0)->state, 3);
    EXPECT_EQ(g.getItem(1)->state, 0);
    // No such source: nothing changes.
    doAttribute(44, g, lines({"source=" + path("none.dra"), "attributes=n"}));
    EXPECT_EQ(g.columns()->indexOf("n"), -1);
}

TEST_F(UtilityMacroTest, ImportJoinsByTheLinksAndNeverWritesTheInternalLink) {
    TgobArray g;
    makeParcels(g);
    const std::string csv = file("owners.csv", "n,owner,phone\n1,Grey,\"555, 1\"\n2,White,556\n");
    // The internal link names the drawing's column and the external link the file's. The row with
    // n = 1 goes to the first parcel, where Grey replaces Smith, and phone is added as a new
    // column.
    EXPECT_TRUE(importAttributes(g, lines({"source=" + csv, "internal link=n", "external link=n"})));
    EXPECT_EQ(column(g, 0, "owner"), "Grey");
    EXPECT_EQ(column(g, 1, "phone"), "556");
    EXPECT_EQ(column(g, 0, "phone"), "555, 1");
    EXPECT_EQ(column(g, 1, "n"), "2");
    // Only the wanted columns, and nothing from a vector source lacking the external link.
    TgobArray h;
    makeParcels(h);
    EXPECT_TRUE(importAttributes(h, lines({"source=" + csv, "internal link=n", "external link=n", "attributes=phone"})));
    EXPECT_EQ(column(h, 0, "owner"), "Smith");
    TgobArray other;
    // This drawing has no column n, so the external link cannot be found and the import fails.
    add(other, 1, {{1, 1}}, 20001, "x");
    const std::string dra = drawing("other.dra", other);
    EXPECT_FALSE(importAttributes(h, lines({"source=" + dra, "internal link=n", "external link=n"})));
    EXPECT_FALSE(importAttributes(h, lines({"source=" + path("none.csv"), "internal link=n"})));
    // owner, n and the phone of the import that worked: the two failed ones added nothing.
    EXPECT_EQ(h.columns()->count(), 3);
}

TEST_F(UtilityMacroTest, ExportsChosenFieldsAndColumnsAsCsvReadBackByPython) {
    TgobArray g;
    makeParcels(g);
    // A column of the drawing goes before the measured field of the same name: area exports this
    // text here, while a drawing without such a column gives 10000.00 in the conversion test.
    g.addColumn("area", "", 1);
    g.getItem(0)->setcol(2, "big \"one\"");
    // The comma in the name forces quotes in the header line. The attributes list is split at
    // semicolons, so the name can still be asked for whole.
    g.addColumn("kind, class", "", 1);
    g.getItem(0)->setCaption("North\r\nfield");
    const std::string a = path("a.csv"), b = path("b.csv"), c = path("c.csv");
    EXPECT_TRUE(exportAttributes(g, lines({"target=" + a, "attributes=caption;area"})));
    // The order asked for is not the order written: the object's own fields come first, then the
    // columns as they stand in the drawing. "seed x" gets the heading x.
    EXPECT_TRUE(exportAttributes(g, lines({"target=" + b, "attributes=n;seed x;kind, class;owner;style number"})));
    EXPECT_FALSE(exportAttributes(g, lines({"target=" + path("no/such/d.csv"), "attributes=caption"})));
    vecActor().ExportToCSV(g, c, nullptr);
    // "xy" gives two columns, placed last although named first. One parcel of 100 by 100 metres is
    // 1.00 hectare.
    TStringList options = lines({"xy", "caption", "style", "hectares"});
    const std::string d = path("d.csv");
    vecActor().ExportToCSV(g, d, &options);
    EXPECT_EQ(pythonCsv({a, b, d}),
              "==\ncaption|area\nNorth|field|big \"one\"\nSouth|\n"
              "==\nstyle number|x|owner|n|kind, class\n5|50.00|Smith|1|\n5|250.00|Jones|2|\n"
              "==\ncaption|style number|hectares|x|y\nNorth|field|5|1.00|50.00|50.00\nSouth|5|1.00|250.00|50.00\n");
    EXPECT_TRUE(fs::exists(c));
}

TEST_F(UtilityMacroTest, ConvertFileCopiesAnotherFileOfTheSameTypeAndWritesTables) {
    TgobArray g;
    makeParcels(g);
    const std::string from = drawing("a.dra", g);
    // A source that is its own target counts as success.
    EXPECT_TRUE(man.runMacro(38, lines({"source=" + from, "target=" + from})));
    EXPECT_TRUE(man.runMacro(38, lines({"source=" + from, "target=" + path("A.dra")})));
    EXPECT_TRUE(fs::exists(path("A.dra"))) << "another file on a disk that tells letters apart";
    const std::string xlsx = path("t.xlsx"), csv = path("t.csv");
    // Without an attributes line the table has caption, type and style number, and the drawing's
    // own columns are left out.
    EXPECT_TRUE(man.runMacro(38, lines({"source=" + from, "target=" + xlsx})));
    EXPECT_TRUE(man.runMacro(38, lines({"source=" + from, "target=" + csv, "attributes=Caption;owner;area"})));
    // A missing source also gives true, so the absent target is what shows that nothing was
    // written.
    EXPECT_TRUE(man.runMacro(38, lines({"source=" + path("none.dra"), "target=" + path("none.csv")})));
    EXPECT_FALSE(fs::exists(path("none.csv")));
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        plat::testing::kSystemPython,
        {"-c", "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1])['default']\n"
               "for r in ws.iter_rows(values_only=True): print('|'.join(str(v) for v in r))",
         xlsx},
        output))
        << output;
    EXPECT_EQ(output, "caption|type|style number\nNorth|polygon|5\nSouth|polygon|5\n");
    EXPECT_EQ(pythonCsv({csv}), "==\ncaption|owner|area\nNorth|Smith|10000.00\nSouth|Jones|10000.00\n");
}

TEST_F(UtilityMacroTest, AttributeCommandsWriteTheTargetAndLeaveTheSourceOrChangeTheLiveLayer) {
    TgobArray g;
    makeParcels(g);
    const std::string from = drawing("a.dra", g), to = path("b.dra");
    // The bytes are compared rather than the objects, so even a rewrite of the source with the
    // same content but another layout would fail.
    const std::string before = readFileBytes(from);
    EXPECT_TRUE(man.runMacro(55, lines({"command=add attribute", "filename=" + from, "target=" + to, "height=double;2"})));
    EXPECT_EQ(readFileBytes(from), before);
    TgobArray written;
    ASSERT_TRUE(readDra(written, to));
    EXPECT_EQ(column(written, 1, "height"), "2");
    // Without a filename: the live layer alone.
    add(site.live, 1, {{50, 50}}, 20001, "p");
    // Counted once the drawings are written, so an equal count afterwards shows that the macro on
    // the live layer made no file.
    const auto files = std::distance(fs::directory_iterator(root), fs::directory_iterator());
    // source= is the drawing inherited from, and filename= would be the one changed. The live
    // point at (50, 50) lies in the first parcel, hence Smith.
    EXPECT_TRUE(man.runMacro(44, lines({"command=inherit attributes", "source=" + from, "attributes=owner"})));
    EXPECT_EQ(column(site.live, 0, "owner"), "Smith");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), files);
}

TEST_F(UtilityMacroTest, SelectWritesOnlyTheSelectedObjectsToAGivenTarget) {
    TgobArray g;
    makeParcels(g);
    const std::string from = drawing("a.dra", g), to = path("s.dra");
    // Without a target the result still tells whether something was found. The target must not
    // exist until the last select call, or the checks for its absence would mean nothing.
    EXPECT_TRUE(man.runMacro(58, lines({"filename=" + from, "criteria=n = 1"})));
    EXPECT_FALSE(fs::exists(to));
    EXPECT_FALSE(man.runMacro(58, lines({"filename=" + from, "criteria=n = 9", "target=" + to})));
    EXPECT_FALSE(fs::exists(to));
    EXPECT_FALSE(man.runMacro(58, lines({"filename=" + path("none.dra"), "criteria=n = 1"})));
    EXPECT_TRUE(man.runMacro(58, lines({"filename=" + from, "criteria=n = 1", "target=" + to})));
    TgobArray selected;
    ASSERT_TRUE(readDra(selected, to));
    ASSERT_EQ(selected.getcount(), 1);
    EXPECT_EQ(selected.getItem(0)->caption(), "North");
    EXPECT_FALSE(man.runMacro(99, lines({})));
}

TEST_F(UtilityMacroTest, GetCalibrationReportsTheCornerScaleAndSizeGdalGives) {
    const std::string tif = path("c.tif"), png = path("u.png");
    std::string output;
    // The image is 10 by 8 pixels of 2.5 metres with its upper left corner at (1000.5, 5000), so
    // the lower left is at 5000 - 8 x 2.5 = 4980. Setting d to None closes the file, so that
    // gdal.Info reads it complete. The PNG is copied from an image without any position.
    ASSERT_TRUE(plat::testing::runChecker(
        plat::testing::kSystemPython,
        {"-c",
         "from osgeo import gdal\nimport sys\n"
         "d=gdal.GetDriverByName('GTiff').Create(sys.argv[1],10,8,1)\n"
         "d.SetGeoTransform((1000.5,2.5,0,5000,0,-2.5)); d=None\n"
         "m=gdal.GetDriverByName('MEM').Create('',4,4,1)\n"
         "gdal.GetDriverByName('PNG').CreateCopy(sys.argv[2],m)\n"
         "i=gdal.Info(sys.argv[1],format='json')['cornerCoordinates']['lowerLeft']\n"
         "print('%.6f %.6f' % tuple(i))",
         tif, png},
        output))
        << output;
    EXPECT_EQ(output, "1000.500000 4980.000000\n");
    const std::string report = path("c.txt");
    // The same call succeeds once man.calibration is set, so the missing object is the sole cause
    // of this failure.
    EXPECT_FALSE(man.runMacro(46, lines({"filename=" + tif, "target=" + report}))) << "no raster manager";
    TrasterCalibration calibration;
    // man gets the address of a local that ends with the test body, before man itself does.
    man.calibration = &calibration;
    EXPECT_TRUE(man.runMacro(46, lines({"filename=" + tif, "target=" + report})));
    EXPECT_EQ(readFileBytes(report), "[calibration]\r\nx1=1000.500000\r\ny1=4980.000000\r\nmetres per pixel=2.500000\r\n"
                                     "width=10\r\nheight=8\r\n");
    // An image without a position gives no report at all, rather than one with zeros.
    EXPECT_FALSE(man.runMacro(46, lines({"filename=" + png, "target=" + path("u.txt")})));
    EXPECT_FALSE(fs::exists(path("u.txt")));
    EXPECT_FALSE(man.runMacro(46, lines({"filename=" + tif})));
}

}  // namespace
