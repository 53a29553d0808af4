/*
 * Loads files of many formats through Tfile and checks what it is left with: the type number, the
 * drawing or the raster tile, the extent and, after a failed load, the reason. Input is written
 * into a test folder, partly by the project's own writers, and then loaded. Where a format is
 * converted to a drawing twin, the tests replace the twin or shift file dates and count objects to
 * tell which of the two was read. The globals gmlman and webman and the shared raster manager
 * outlive a Tfile, so they are cleared before the next test.
 */
#include "project/p_layerFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/p_mitab.h"
#include "exchange/p_shp.h"
#include "exchange/testing/dxf_text.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/scoped_env.h"
#include "project/p_drawingTwin.h"
#include "exchange/p_gml.h"
#include "project/p_webfiles.h"
#include "project_fixture.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class LayerFileTest : public ProjectTest {
protected:
    // The cache variable points below the test folder, so a twin that cannot lie beside its file
    // ends up where the tests can look for it. It is set after the base set-up because its value
    // is built from root.
    void SetUp() override {
        ProjectTest::SetUp();
        cacheHome.emplace("XDG_CACHE_HOME", (root / "cache").string());
    }
    // Gives up the shared managers before the base class takes its own part down. gmlman is set to
    // null after the delete, so the next test does not start with a dangling pointer; deleting it
    // while null does nothing.
    void TearDown() override {
        freeBitman();
        delete gmlman;
        gmlman = nullptr;
        cacheHome.reset();
        ProjectTest::TearDown();
    }
    // A shapefile of two squares in degrees.
    std::string shapefile(const std::string& name) const {
        // Each ring ends on its first point. The two squares together span -1 to 2 in x and 50 to
        // 53 in y, the box the twin test expects.
        TgobArray g;
        g.addColumn("name", "", 1);
        g.getItem(g.add(6, TpolyXyValues{{{-1, 50}, {-1, 51}, {0, 51}, {0, 50}, {-1, 50}}}))->setcol(0, "west");
        g.getItem(g.add(6, TpolyXyValues{{{1, 52}, {1, 53}, {2, 53}, {2, 52}, {1, 52}}}))->setcol(0, "east");
        g.updateBounds();
        EXPECT_TRUE(TwriteSHP().Write(g, path(name)));
        return path(name);
    }
    std::string mif(const std::string& name) const {
        TgobArray g;
        g.add(2, Txyvalues{{100, 200}, {300, 400}, {500, 200}});
        g.updateBounds();
        TwriteMapInfo writer;
        EXPECT_TRUE(writer.write(g, path(name))) << writer.err();
        return path(name);
    }
    // Dates the file relative to another instead of waiting, so which is newer does not depend on
    // the speed of the test or the resolution of the file system's clock.
    static void makeNewer(const std::string& file, const std::string& than, int seconds) {
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(than) + std::chrono::seconds(seconds));
    }
    // A drawing of points.
    std::string drawing(const std::string& name, const std::vector<xyrec>& points) const {
        TgobArray g;
        for (const xyrec& p : points) g.addPoint(p.x, p.y);
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    std::string bmp(const std::string& name, int width, int height) const {
        plat::Bitmap b(width, height);
        b.setPixelFormat(plat::PixelFormat::pf24bit);
        b.fill(0xFFFFFF);
        EXPECT_TRUE(TBitmapRead().saveAs(b, path(name)));
        return path(name);
    }
    static std::vector<std::string> columnNames(const TgobArray& g) {
        std::vector<std::string> names;
        // A drawing may have no column table at all, which gives an empty list here.
        if (g.columns())
            for (int c = 0; c < g.columns()->count(); ++c) names.push_back(g.columns()->getName(c));
        return names;
    }
    // Least x, least y, greatest x, greatest y. Tests compare these exactly, so the numbers they
    // use are ones a double holds without rounding.
    static std::vector<double> extent(Tfile& f) { return {f.getx1(), f.gety1(), f.getx2(), f.gety2()}; }
    std::optional<ScopedEnv> cacheHome;
};

TEST_F(LayerFileTest, ExchangeFilesLoadThroughATwinMadeOnceAndRemadeWhenOlder) {
    struct Case {
        std::string file;
        int type, objects;
        std::vector<double> box;
        std::string companion;  // a file that comes with it: newer, it also makes the twin stale
    } cases[] = {
        {shapefile("parcels.shp"), 6, 2, {-1, 50, 2, 53}, path("parcels.dbf")},
        {mif("roads.mif"), 8, 1, {100, 200, 500, 400}, path("roads.mid")},
        {file("paths.ps", "%!PS\n%%BeginDocument\n10 20 m\n30 40 l\n50 5 l\n"), 114, 1, {10, 5, 50, 40}, ""},
        {file("paths.eps", "%!PS\n%%BeginDocument\n1 2 m\n3 4 l\n"), 115, 1, {1, 2, 3, 4}, ""},
    };
    for (const Case& c : cases) {
        const std::string twin = c.file + ".dra";
        Tfile f;
        f.isFirst = true;
        ASSERT_TRUE(f.load(c.file)) << c.file << ": " << f.reason;
        EXPECT_EQ(f.fname, c.file);
        EXPECT_EQ(f.ftype, c.type) << c.file;
        ASSERT_NE(f.dra, nullptr) << c.file;
        EXPECT_EQ(f.dra->getcount(), c.objects) << c.file;
        EXPECT_EQ(extent(f), c.box) << c.file;
        ASSERT_TRUE(os->FileExists(twin)) << c.file;

        // A twin newer than the file is read as it stands: here three points put in its place.
        drawing(Tos::ExtractFileName(twin), {{1, 1}, {2, 2}, {3, 3}});
        // The twin has just been written and might carry nearly the file's own date; ten seconds
        // put the order beyond doubt.
        makeNewer(twin, c.file, 10);
        Tfile reused;
        ASSERT_TRUE(reused.load(c.file)) << c.file;
        EXPECT_EQ(reused.dra->getcount(), 3) << c.file;

        // The file, or a file that comes with it, changed since: the twin is made again.
        makeNewer(c.companion.empty() ? c.file : c.companion, twin, 10);
        // Where there is a companion, only its date moves: the file stays ten seconds older than
        // the twin and the companion is ten seconds newer. The count going from three back to the
        // file's own shows that the twin was converted afresh.
        Tfile remade;
        ASSERT_TRUE(remade.load(c.file)) << c.file;
        EXPECT_EQ(remade.dra->getcount(), c.objects) << c.file;
    }
}

TEST_F(LayerFileTest, TheTwinGoesToTheCacheWhereItCannotBeMadeBesideAndNeverOverADrawingOfTheSameName) {
    const std::string shp = shapefile("parcels.shp");
    const std::string own = drawing("parcels.dra", {{7, 7}});
    const std::string ownBytes = readFileBytes(own);
    // A folder under that name stops the twin from being written there whoever runs the test,
    // which a read-only flag would not do for a superuser.
    std::filesystem::create_directory(shp + ".dra");  // the twin's name taken
    Tfile f;
    ASSERT_TRUE(f.load(shp)) << f.reason;
    ASSERT_NE(f.dra, nullptr);
    EXPECT_EQ(f.dra->getcount(), 2);
    const std::string cache = (root / "cache").string() + "/Quorvale/drawing cache/";
    EXPECT_EQ(twinCacheFolder(), cache);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) entries.push_back(entry.path().filename().string());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].starts_with("parcels.shp.") && entries[0].ends_with(".dra")) << entries[0];
    EXPECT_EQ(readFileBytes(own), ownBytes) << "a drawing of the file's own name is not the twin";

    // A second load reads the cached twin: three points put there.
    drawing("points.dra", {{1, 1}, {2, 2}, {3, 3}});
    // Overwriting has to be asked for, as the first load left a twin there and a plain copy_file
    // fails on an existing target.
    std::filesystem::copy_file(path("points.dra"), cache + entries[0], std::filesystem::copy_options::overwrite_existing);
    makeNewer(cache + entries[0], shp, 10);
    Tfile again;
    ASSERT_TRUE(again.load(shp));
    EXPECT_EQ(again.dra->getcount(), 3);
}

TEST_F(LayerFileTest, FilesThatCannotBeReadLoadFalseWithTheReasonAndNoStaleTwin) {
    const std::string shp = shapefile("parcels.shp");
    Tfile first;
    // This load leaves a twin beside parcels.shp, so the first case below has a drawing at hand
    // that must not stand in for the incomplete set.
    ASSERT_TRUE(first.load(shp));
    // All three parts exist and hold junk, so the load fails on the content and not on a missing
    // file.
    const std::string broken = file("broken.shp", std::string(100, 'x'));
    file("broken.shx", std::string(100, 'x'));
    file("broken.dbf", std::string(100, 'x'));
    const std::string otherGml = file("other.gml", R"(<?xml version="1.0"?>
<ogr:FeatureCollection xmlns:ogr="http://ogr.maptools.org/" xmlns:gml="http://www.opengis.net/gml">
<gml:featureMember><ogr:a fid="a.0"><ogr:geometryProperty><gml:Point><gml:coordinates>1,2</gml:coordinates></gml:Point>
</ogr:geometryProperty></ogr:a></gml:featureMember></ogr:FeatureCollection>)");
    struct Case {
        std::string file, reason;
        std::function<void()> before;
    } cases[] = {
        {shp, "File missing: " + path("parcels.dbf"), [&] { std::filesystem::remove(path("parcels.dbf")); }},
        {broken, "not a shapefile: " + broken, [] {}},
        {file("empty.mif", ""), "the header has no Data line", [] {}},
        {path("gone.ps"), "The file " + path("gone.ps") + " does not exist.", [] {}},
        {otherGml, "is not of the Ordnance Survey products", [] {}},
    };
    for (const Case& c : cases) {
        c.before();
        TreportRecorder reports;  // the shapefile reader reports a missing table itself
        Tfile f;
        EXPECT_FALSE(f.load(c.file)) << c.file;
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << c.file << ": " << f.reason;
        // A failed load may leave no drawing or an empty one; both count as 0.
        EXPECT_EQ(f.dra == nullptr ? 0 : f.dra->getcount(), 0) << c.file << ": the stale twin is not used";
        EXPECT_EQ(extent(f), (std::vector<double>{0, 0, 0, 0})) << c.file;
    }
}

TEST_F(LayerFileTest, DxfLoadsItsDrawingTwinUnconvertedOrMakesItOnce) {
    // Codes and values alternate: after LINE, 8 gives the layer, 10 and 20 the start (1, 1), 11
    // and 21 the end (2, 3).
    const std::string line = dxfText("0|SECTION|2|ENTITIES|0|LINE|8|0|10|1|20|1|11|2|21|3|0|ENDSEC|0|EOF");
    // A twin already there is used as it stands: three points, not the DXF's line.
    const std::string dxf = file("site.dxf", line);
    drawing("site.dra", {{1, 1}, {2, 2}, {3, 3}});
    Tfile twin;
    twin.load(dxf);
    // Unlike a shapefile, a DXF hands over its name and type as well: fname becomes the .dra and
    // ftype 1. Its twin also drops the .dxf instead of adding to it.
    EXPECT_EQ(twin.fname, path("site.dra"));
    EXPECT_EQ(twin.ftype, 1);
    ASSERT_NE(twin.dra, nullptr);
    EXPECT_EQ(twin.dra->getcount(), 3);

    // Without a twin the DXF is converted into one, which later loads reuse.
    const std::string fresh = file("road.dxf", line);
    Tfile converted;
    converted.load(fresh);
    ASSERT_TRUE(os->FileExists(path("road.dra")));
    ASSERT_NE(converted.dra, nullptr);
    ASSERT_EQ(converted.dra->getcount(), 1);
    EXPECT_EQ(converted.dra->getItem(0)->obType(), 2);
    EXPECT_FALSE(os->FileExists(path("road.dra.part")));

    // A DXF that does not convert (a binary one) leaves no twin, nor a part of one; its extent is 0.
    const std::string broken = file("broken.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
    // The 22 in the text above keeps its closing zero byte, which a plain literal would lose: 18
    // characters of name, then four control bytes.
    Tfile failed;
    BoxAnswers boxes;
    failed.load(broken);
    ASSERT_EQ(boxes.texts.size(), 2u);  // the DXF reader's refusal, then the missing drawing
    EXPECT_NE(boxes.texts[0].find("binary DXF"), std::string::npos);
    EXPECT_NE(boxes.texts[1].find("broken.dra could not be opened"), std::string::npos);
    EXPECT_FALSE(os->FileExists(path("broken.dra")));
    EXPECT_FALSE(os->FileExists(path("broken.dra.part")));
    EXPECT_EQ(failed.ftype, 1);
    EXPECT_EQ(extent(failed), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(LayerFileTest, DrawingExtentIsItsObjectsBox) {
    // 0 is a real bound in the first two: points (0, 5) and (10, 20) give an x from 0 and a y from
    // 5, not a box taken for unset.
    struct Case {
        std::string name;
        std::vector<xyrec> points;
        std::vector<double> box;
    } cases[] = {
        {"origin.dra", {{0, 0}, {10, 20}}, {0, 0, 10, 20}},
        {"x-zero.dra", {{0, 5}, {10, 20}}, {0, 5, 10, 20}},
        {"away.dra", {{100, 200}, {300, 400}}, {100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        Tfile f;
        f.isFirst = true;
        f.load(drawing(c.name, c.points));
        ASSERT_NE(f.dra, nullptr) << c.name;
        EXPECT_TRUE(f.dra->ReadAtOnce) << c.name;
        EXPECT_EQ(extent(f), c.box) << c.name;
    }
}

TEST_F(LayerFileTest, OsmColumnsFollowFirstUseAndCaptionsAreIds) {
    const std::string osm = file("tags.osm", R"(<osm version="0.6">
 <node id="11" lat="51.0" lon="-1.0"><tag k="a" v="1"/><tag k="b" v="2"/></node>
 <node id="12" lat="51.5" lon="-1.5"><tag k="a" v="3"/><tag k="name" v="Mill"/></node>
</osm>)");
    Tfile f;
    f.load(osm);
    ASSERT_NE(f.dra, nullptr);
    EXPECT_EQ(columnNames(*f.dra), (std::vector<std::string>{"a", "b", "name"}));
    ASSERT_EQ(f.dra->getcount(), 2);
    const Tgob& first = *f.dra->getItem(0);
    const Tgob& second = *f.dra->getItem(1);
    EXPECT_EQ(first.caption(), "11");
    EXPECT_EQ(second.caption(), "12");  // the id, also beside a name tag
    // A tag the node lacks reads as empty text: name for the first, b for the second.
    EXPECT_EQ((std::vector<std::string>{first.getcol(0), first.getcol(1), first.getcol(2)}),
              (std::vector<std::string>{"1", "2", ""}));
    EXPECT_EQ((std::vector<std::string>{second.getcol(0), second.getcol(1), second.getcol(2)}),
              (std::vector<std::string>{"3", "", "Mill"}));
    EXPECT_EQ(f.dra->projectionDef, "Lat/Long (WGS84)");
    // Longitude is x and latitude y, each from the lesser to the greater, though the first node
    // has the greater longitude.
    EXPECT_EQ(extent(f), (std::vector<double>{-1.5, 51.0, -1.0, 51.5}));
}

TEST_F(LayerFileTest, KmlAndGpxValuesAndProjection) {
    const std::string kml = file("places.kml", R"(<?xml version="1.0"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>Mill</name><description>old, ruined</description>
<styleUrl>#red</styleUrl><Point><coordinates>-1.5,51.2</coordinates></Point></Placemark></Document></kml>)");
    const std::string gpx = file("walk.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="51.2" lon="-1.5"><name>Gate</name><desc>kissing gate</desc><sym>stile</sym></wpt></gpx>)");
    // Column order is not the order of the file: description comes before styleUrl and desc before
    // sym, yet the style or symbol is column 0. The name goes to the caption and makes no column.
    struct Case {
        std::string file;
        std::vector<std::string> columns, values;
        std::string caption;
    } cases[] = {
        {kml, {"stylename", "description"}, {"#red", "old, ruined"}, "Mill"},
        {gpx, {"feature", "description"}, {"stile", "kissing gate"}, "Gate"},
    };
    for (const Case& c : cases) {
        Tfile f;
        f.load(c.file);
        ASSERT_NE(f.dra, nullptr) << c.file;
        EXPECT_EQ(columnNames(*f.dra), c.columns) << c.file;
        ASSERT_EQ(f.dra->getcount(), 1) << c.file;
        const Tgob& object = *f.dra->getItem(0);
        EXPECT_EQ(object.caption(), c.caption) << c.file;
        EXPECT_EQ(object.obType(), 1) << c.file;
        EXPECT_EQ((std::vector<std::string>{object.getcol(0), object.getcol(1)}), c.values) << c.file;
        EXPECT_EQ(f.dra->projectionDef, "Lat/Long (WGS84)") << c.file;
        // 51.2 has no exact binary form, hence the comparison with tolerance. One point has equal
        // corners, so x1 and y2 cover both coordinates.
        EXPECT_DOUBLE_EQ(f.getx1(), -1.5) << c.file;
        EXPECT_DOUBLE_EQ(f.gety2(), 51.2) << c.file;
    }
}

TEST_F(LayerFileTest, RasterUpdateDropsTheTileAtAnUnchangedDate) {
    const std::string image = bmp("scan.bmp", 8, 4);
    Tfile f;
    f.load(image);
    EXPECT_EQ(f.dra, nullptr);
    ASSERT_NE(f.ftile, nullptr);
    EXPECT_EQ(f.fdepth, 24);
    EXPECT_FALSE(f.isMono);
    EXPECT_EQ(extent(f), (std::vector<double>{0, 0, 8, 4}));

    // The file changes but keeps its date: only update reads it again.
    const auto date = std::filesystem::last_write_time(image);
    bmp("scan.bmp", 16, 6);
    // Puts the old date back after the rewrite; without this the new date alone could cause a
    // fresh read.
    std::filesystem::last_write_time(image, date);
    Tfile stale;
    stale.load(image);
    // A second Tfile still gets the width of 8 although the file holds 16, so the tile is kept
    // outside the Tfile and goes by the date.
    EXPECT_EQ(stale.getx2(), 8);
    f.update(image);
    ASSERT_NE(f.getTile(), nullptr);
    EXPECT_EQ(extent(f), (std::vector<double>{0, 0, 16, 6}));
}

TEST_F(LayerFileTest, FilesHoldingNothingHaveExtentZero) {
    // The JP2 text starts with zero bytes, so its length of 12 is given; a plain literal would be
    // taken as empty.
    const std::vector<std::string> files = {
        file("picture.png", "\x89PNG\r\n\x1a\n"),
        file("picture.jp2", std::string("\0\0\0\x0cjP  \r\n\x87\n", 12)),
        file("remote.QVweb", "[settings]\nurl=http://example.invalid/a.dra\n"),  // no manager: no fetch
        file("notes.txt", "text"),
    };
    for (const std::string& name : files) {
        Tfile f;
        f.load(name);
        EXPECT_EQ(f.dra, nullptr) << name;
        EXPECT_EQ(f.ftile, nullptr) << name;
        EXPECT_EQ(extent(f), (std::vector<double>{0, 0, 0, 0})) << name;
    }
}

// Serves the files it holds by address; any other address fails.
class FileFetch : public TwebFetch {
public:
    explicit FileFetch(std::map<std::string, std::string> files) : files(std::move(files)) {}
    TDateTime URLdate(const std::string&) override { return 0; }
    // An unknown address answers false before anything is copied. copy_file without options fails
    // on an existing target, so the target must not be there yet.
    bool getfile(const std::string& url, const std::string& target) override {
        const auto it = files.find(url);
        return it != files.end() && std::filesystem::copy_file(it->second, target);
    }
    std::map<std::string, std::string> files;
};

TEST_F(LayerFileTest, WebFileLoadsItsFetchedCopyByTheCopysType) {
    const std::string roads = drawing("served.dra", {{5, 6}, {7, 9}});
    const std::string picture = file("served.png", "\x89PNG\r\n\x1a\n");
    // The manager owns the fetcher; the global webman only borrows the manager, which the test
    // keeps until it returns.
    std::unique_ptr<Twebman> manager = std::make_unique<Twebman>(std::make_unique<FileFetch>(
        std::map<std::string, std::string>{{"http://maps.test/roads.dra", roads}, {"http://maps.test/view.png", picture}}));
    webman = manager.get();
    struct Case {
        std::string url;
        // Type of the fetched copy, beside ftype, which stays 186 for the web file itself; 0 when
        // nothing was fetched.
        int ftype2;
        int objects;  // -1: no drawing
        std::vector<double> box;
    } cases[] = {
        {"http://maps.test/roads.dra", 1, 2, {5, 6, 7, 9}},
        {"http://maps.test/view.png", 140, -1, {0, 0, 0, 0}},
        {"http://maps.test/gone.dra", 0, -1, {0, 0, 0, 0}},  // the fetch fails
    };
    for (const Case& c : cases) {
        const std::string web = file("layer.QVweb", "[settings]\nurl=" + c.url + "\n");
        Tfile f;
        f.load(web);
        EXPECT_EQ(f.fname, web) << c.url;
        EXPECT_EQ(f.ftype, 186) << c.url;
        EXPECT_EQ(f.ftype2, c.ftype2) << c.url;
        EXPECT_EQ(f.dra ? f.dra->getcount() : -1, c.objects) << c.url;
        EXPECT_EQ(f.ftile, nullptr) << c.url;
        EXPECT_EQ(extent(f), c.box) << c.url;
    }
    // Must be cleared before manager goes out of scope and frees what webman points to.
    webman = nullptr;
}

}  // namespace
