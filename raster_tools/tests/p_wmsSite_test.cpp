// WMS site files as the site page edits them: the working copy, "Save as" read back by
// Python's sqlite3, the keys of the rows, the chosen layers' bounds, the projection shown,
// the names of projections and the scale lines.
#include "raster_tools/p_wmsSite.h"

#include <gtest/gtest.h>

#include <sstream>

#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

namespace {

// The tests work on TwmsSite without a dialogue or a server: service() stands for parsed
// capabilities, and files written by saveAs are checked by a separate sqlite reader.
class WmsSiteTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    std::string path(const std::string& name) const { return (root / name).string(); }

    static TwmsRow row(const std::string& name, const std::string& title, int level, bool leaf, bool queryable) {
        TwmsRow r;
        r.name = name, r.title = title, r.level = level, r.leaf = leaf, r.queryable = queryable;
        return r;
    }
    // A service of a titled group with two leaves, an untitled group with a third leaf.
    static TwmsService service() {
        // Tests address the rows by index: 0 the group, 1 roads, 2 rivers, 3 tracks. The untitled
        // group has no row and shows only in the level 3 of tracks. The layers differ on purpose:
        // roads has boxes in both projections and is the only queryable one, rivers has one box
        // and tracks none.
        TwmsService s;
        s.version = "1.3.0";
        s.title = "Maps";
        s.description = "Roads and rivers";
        s.projections = {"EPSG:4326", "EPSG:27700"};
        TwmsRow group = row("all", "All layers", 1, false, false);
        TwmsRow roads = row("roads", "Roads", 2, true, true);
        roads.boxes = {{"EPSG:27700", 100, 200, 300, 400}, {"EPSG:4326", -1, 50, 0, 51}};
        TwmsRow rivers = row("rivers", "Rivers", 2, true, false);
        rivers.boxes = {{"EPSG:27700", 50, 250, 250, 600}};
        TwmsRow tracks = row("tracks", "Tracks", 3, true, false);
        s.rows = {group, roads, rivers, tracks};
        // Filled in by hand, so these two must be kept in step with the rows above.
        s.firstLeaf = "roads";
        s.layersAvailable = "roads,rivers,tracks";
        return s;
    }
    // Each file's "ini" rows as key=value lines, read by Python's sqlite3 in one process.
    std::map<std::string, std::string> sqliteRows(const std::vector<std::string>& files) {
        const std::string python = plat::testing::pythonWith("sqlite3");
        EXPECT_FALSE(python.empty());
        // Prints one line a file: its path, the number of rows and the sorted key=value pairs
        // joined by semicolons. A file with an empty table gives "0 " because print still puts a
        // blank before the empty text.
        std::string script = "import sqlite3, sys\nfor f in sys.argv[1:]:\n"
                             "    rows = sqlite3.connect(f).execute('select * from ini').fetchall()\n"
                             "    print(f, len(rows), ';'.join('%s=%s' % (r[0], r[1]) for r in sorted(rows)))\n";
        writeFileBytes(root / "rows.py", script);
        std::vector<std::string> args = {path("rows.py")};
        args.insert(args.end(), files.begin(), files.end());
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, args, output)) << output;
        std::map<std::string, std::string> rows;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // The path ends at the first blank, so the test folder's path must not contain one.
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos) rows[line.substr(0, blank)] = line.substr(blank + 1);
        }
        return rows;
    }
};

TEST_F(WmsSiteTest, SaveAsAtOnceWritesAnEmptyIniAndALoadedFileIsNeverWritten) {
    const std::string empty = path("empty.QVwms"), first = path("first.QVwms"), second = path("second.QVwms");
    {
        TwmsSite site;
        // Saving before any write must still create the ini table, or the select in sqliteRows
        // would fail.
        ASSERT_TRUE(site.saveAs(empty));
        site.write("url", "http://example.org/wms");
        ASSERT_TRUE(site.saveAs(first));
        // Saving does not make the new file the current one: the name stays empty here, and stays
        // that of the loaded file further down.
        EXPECT_TRUE(site.filename().empty());
        const std::string working = site.workingCopy();
        // ".QVwms" has 6 characters, so this asks that the name ends with it.
        EXPECT_EQ(working.rfind(".QVwms"), working.size() - 6);
    }
    const std::string before = readFileBytes(first);
    {
        TwmsSite site;
        site.setFile(first);
        EXPECT_EQ(site.read("url"), "http://example.org/wms");
        // The write goes to the working copy, which saveAs then puts into the second file; the
        // first is compared byte for byte afterwards.
        site.write("url", "http://example.org/other");
        ASSERT_TRUE(site.saveAs(second));
        EXPECT_EQ(site.filename(), first);
    }
    EXPECT_EQ(readFileBytes(first), before) << "the loaded file stays as it was";
    const auto rows = sqliteRows({empty, first, second});
    EXPECT_EQ(rows.at(empty), "0 ");
    EXPECT_EQ(rows.at(first), "1 url=http://example.org/wms");
    EXPECT_EQ(rows.at(second), "1 url=http://example.org/other");
}

TEST_F(WmsSiteTest, RowsTakeTheFirstLeafAndAParentClickChangesNothing) {
    TwmsSite site;
    site.updated("<WMS_Capabilities/>", service());
    EXPECT_EQ(site.read("capabilities"), "<WMS_Capabilities/>");
    EXPECT_EQ(site.read("layers available"), "roads,rivers,tracks");
    EXPECT_EQ(site.read("version"), "1.3.0");
    EXPECT_EQ(site.read("layers"), "roads");
    // Roads, the layer chosen by default, is queryable.
    EXPECT_EQ(site.read("hitable"), "yes");
    EXPECT_TRUE(site.rows()[1].selected);
    // EPSG:27700 is preferred although the service lists EPSG:4326 first.
    EXPECT_EQ(site.projection(), "EPSG:27700");
    EXPECT_EQ(site.read("projection"), "EPSG:27700") << "the default";

    site.clickRow(0, true);
    EXPECT_FALSE(site.rows()[0].selected);
    EXPECT_EQ(site.read("layers"), "roads");

    // The bounds are the union of the chosen layers' boxes: minx is 50 from rivers, miny 200 and
    // maxx 300 from roads, and maxy 600 from rivers.
    site.clickRow(2, true);
    EXPECT_EQ(site.read("layers"), "roads,rivers");
    EXPECT_EQ(site.read("minx"), "50");
    EXPECT_EQ(site.read("miny"), "200");
    EXPECT_EQ(site.read("maxx"), "300");
    EXPECT_EQ(site.read("maxy"), "600");
    EXPECT_EQ(site.read("hitable"), "yes") << "a click leaves it";

    // A layer without a box in the chosen projection adds nothing to the bounds, so those of roads
    // alone remain.
    site.chooseProjection("EPSG:4326");  // rivers does not list it
    EXPECT_EQ(site.read("minx"), "-1");
    EXPECT_EQ(site.read("maxy"), "51");
    site.clickRow(1, false);
    site.clickRow(2, false);
    site.clickRow(3, true);  // tracks lists no box at all
    EXPECT_EQ(site.read("layers"), "tracks");
    // With no box to go by, the bounds are written as 0 and the earlier values do not linger.
    for (const char* key : {"minx", "miny", "maxx", "maxy"}) EXPECT_EQ(site.read(key), "0") << key;
}

TEST_F(WmsSiteTest, StoredCapabilitiesBuildTheRowsAndAFailureEmptiesThem) {
    TwmsSite site;
    // Neither stored layer is queryable, the projection is not one the service offers and the
    // version differs from the service's, so each check below can tell a stored value from a
    // derived one.
    site.write("layers", "rivers,tracks");
    site.write("projection", "EPSG:3857");
    site.write("version", "1.1.1");
    site.loaded(service());
    EXPECT_EQ(site.read("version"), "1.3.0");
    EXPECT_EQ(site.read("hitable"), "no");
    // The projection shown and the one stored may differ: showing a fallback does not overwrite
    // the stored code.
    EXPECT_EQ(site.projection(), "EPSG:27700");
    EXPECT_EQ(site.read("projection"), "EPSG:3857") << "kept until the user chooses";
    site.failed();
    EXPECT_TRUE(site.rows().empty());
    EXPECT_TRUE(site.service().title.empty());
    EXPECT_TRUE(site.projection().empty());
}

TEST_F(WmsSiteTest, TheProjectionShownFallsBackInOrder) {
    struct Case {
        std::vector<std::string> codes;
        std::string stored, shown;
    } cases[] = {
        {{"EPSG:4326", "EPSG:3857"}, "EPSG:3857", "EPSG:3857"},
        {{"EPSG:4326", "EPSG:27700"}, "EPSG:2157", "EPSG:27700"},
        {{"EPSG:3857", "EPSG:4326"}, "EPSG:2157", "EPSG:4326"},
        {{"EPSG:3857", "CRS:84"}, "EPSG:2157", "EPSG:3857"},
        {{}, "EPSG:2157", ""},
    };
    // The stored code wins if the service lists it, then EPSG:27700, then EPSG:4326, then the
    // first code listed; an empty list gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(shownProjection(c.codes, c.stored), c.shown) << c.stored;
}

TEST_F(WmsSiteTest, ProjectionsAreNamedByTheirNumber) {
    struct Case {
        const char* code;
        const char* name;
    } cases[] = {
        {"EPSG:4326", "WGS84 Lat/Long"}, {"CRS:84", "WGS84 Lat/Long"},
        {"EPSG:27700", "UK National Grid"}, {"EPSG:4855", "ETRS89 zone 5"},
        {"EPSG:4880", "ETRS89 zone 30"}, {"EPSG:32630", "WGS84 UTM North, zone30"},
        {"EPSG:32760", "WGS84 UTM South, zone60"}, {"EPSG:102100", "WGS84 Web Mercator Auxiliary Sphere"},
        {"EPSG:4881", ""}, {"EPSG:x", ""}, {"nothing", ""},
    };
    // Zones are read off the number: 4855 is 4850 + 5, 32630 is 32600 + 30 and 32760 is 32700 +
    // 60. The ETRS89 names stop at 4880, so 4881 gives an empty name, as does a code without a
    // number.
    for (const Case& c : cases) EXPECT_EQ(projectionName(c.code), c.name) << c.code;
}

TEST_F(WmsSiteTest, ScaleLinesShowOnlyTheLimitsThatAreSet) {
    // A lower limit of 0 and an upper limit of 1e9 count as not set.
    EXPECT_EQ(scaleLine(0, 1e9), "");
    // The four blanks that part the two texts stay even when no drop-out text follows.
    EXPECT_EQ(scaleLine(5000, 1e9), "Drop-in scale = 1: 5,000    ");
    EXPECT_EQ(scaleLine(0, 250000), "Drop-out scale = 1: 250,000");
    EXPECT_EQ(scaleLine(5000, 250000), "Drop-in scale = 1: 5,000    Drop-out scale = 1: 250,000");
}

}  // namespace
