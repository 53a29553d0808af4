// The frame of the vector imports and exports: operation names, the thin OSM reader, the
// feature-field rule of the writers, left-out objects and the conversion through an LL.
#include "exchange/p_vecFile.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layer.h"

namespace {

// The search goes on one character after the last find, so overlapping finds count too: "aa" is
// found twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class VecFileTest : public ExchangeTest {};

// These codes are operations, not the file types used elsewhere: 7 is Postscript here, while file
// type 7 is dxf. Adding 50 turns an import into its export, so 2 and 52 both name the shape file.
// Codes without an operation give an empty text, and the two spaces in 141 belong to the text.
TEST_F(VecFileTest, OperationNames) {
    const std::pair<int, std::string> cases[] = {
        {1, ""},
        {2, "ArcView Shape file (*.shp)"},
        {5, "Comma separated variables (*.csv)"},
        {7, "Postscript lines (*.ps,*.eps)"},
        {10, "Open Street Map (*.osm)"},
        {50, ""},
        {52, "DRA -> ArcView Shape file (*.shp)"},
        {58, "DRA -> Google Earth (*.kml)"},
        {83, ""},
        {84, ""},
        {99, ""},
        {141, "Merge  adjacent polygons"},
        {242, "Set default captions"},
        {243, ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(VecOpName(code), text) << code;
}

TEST_F(VecFileTest, OsmTagsBecomeColumnsAndNameCaptions) {
    const std::string untagged = file("plain.osm", R"(<osm version="0.6">
<node id="1" lat="51" lon="0"/><node id="2" lat="51.1" lon="0.1"/>
<way id="77"><nd ref="1"/><nd ref="2"/></way></osm>)");
    TgobArray layer;
    TreadOsm reader(layer);
    reader.filename = untagged;
    ASSERT_TRUE(reader.doImport()) << reader.err();
    // Two nodes and a way give one object: nodes without tags serve only as vertices of the way.
    // Having no name, it takes the way's id as its caption.
    ASSERT_EQ(layer.getcount(), 1);
    EXPECT_EQ(layer.getItem(0)->caption(), "77");
    EXPECT_TRUE(layer.columns() == nullptr || layer.columns()->count() == 0);
    EXPECT_EQ(layer.projectionDef, "Lat/Long (WGS84)");

    const std::string tagged = file("tagged.osm", R"(<osm version="0.6">
<node id="5" lat="51" lon="0"><tag k="name" v="Mill"/><tag k="amenity" v="pub"/></node>
<node id="6" lat="52" lon="1"><tag k="Name" v="Other"/></node></osm>)");
    // The same reader and layer are used again. The count of 2 below shows that an import replaces
    // the earlier content; otherwise the way would make it 3.
    reader.filename = tagged;
    ASSERT_TRUE(reader.doImport()) << reader.err();
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(layer.getItem(0)->caption(), "Mill");
    // Only the lower-case "name" becomes a caption; this node has "Name" and falls back to its id.
    EXPECT_EQ(layer.getItem(1)->caption(), "6");
    ASSERT_EQ(layer.columns()->count(), 3);
    EXPECT_EQ(layer.getItem(0)->getdata("amenity"), "pub");
    // Columns are read by index and recognised by their own names, so the test does not depend on
    // their order. The second node has a value only in "Name".
    for (int c = 0; c < 3; ++c)  // "name" and "Name" are columns of their own
        EXPECT_EQ(layer.getItem(1)->getcol(c), layer.columns()->getName(c) == "Name" ? "Other" : "");
    EXPECT_EQ(layer.getItem(1)->getdata("amenity"), "");
}

TEST_F(VecFileTest, UnreadableFileGivesFalseWithTheReason) {
    TgobArray layer;
    TreadOsm osm(layer);
    // Two kinds of failure: XML that breaks off in the middle here, and below a name for which no
    // file was made. Both must return false and leave a reason in err().
    osm.filename = file("broken.osm", "<osm><node");
    EXPECT_FALSE(osm.doImport());
    EXPECT_FALSE(osm.err().empty());
    TreadGpx gpx(layer);
    gpx.filename = path("none.gpx");
    EXPECT_FALSE(gpx.doImport());
    EXPECT_FALSE(gpx.err().empty());
}

TEST_F(VecFileTest, GmlFeaturesWithTheirColumns) {
    for (const char* fixture : {"topographic.gml", "opennames.gml"}) {
        TgobArray layer;
        TreadGml reader(layer);
        reader.filename = file(fixture, readFileBytes(std::string(plat::testing::testDir()) + "data/" + fixture));
        ASSERT_TRUE(reader.doImport()) << reader.err();
        EXPECT_GT(layer.getcount(), 1) << fixture;
        EXPECT_EQ(layer.projectionDef, "UK National Grid");
        EXPECT_EQ(layer.getColumns().getName(0), "feature");
        // The name is wrapped in a string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(layer.getColumns().count(), std::string(fixture) == "opennames.gml" ? 3 : 11) << fixture;
        EXPECT_GT(reader.features.count(), 0) << fixture;
        for (int i = 0; i < layer.getcount(); ++i) ASSERT_NE(layer.getItem(i), nullptr) << fixture;
    }
}

// Three objects for the writers: at 0 a visible point with style 12 and "water" in its column, at
// 1 a hidden point, at 2 a polygon with a hole and style 30. The tests rely on these positions.
class VecWriteTest : public VecFileTest {
protected:
    void SetUp() override {
        VecFileTest::SetUp();
        // The column is added before the points so that setcol(0) below has a place to write to.
        layer.addColumn("kind", "", 1);
        const int point = layer.addPoint(1, 2);
        layer.getItem(point)->setCaption("Well");
        layer.getItem(point)->styleNumber = 12;
        layer.getItem(point)->setcol(0, "water");
        const int hidden = layer.addPoint(3, 4);
        layer.getItem(hidden)->setCaption("Hidden");
        // A state of -1 is what makes the writers leave an object out; the tests look for its
        // caption to be sure.
        layer.getItem(hidden)->state = -1;
        // The first ring is the outline, the second the hole; both repeat their first vertex at
        // the end.
        const int poly = layer.add(6, TpolyXyValues{{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}},
                                                   {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}});
        layer.getItem(poly)->setCaption("Field");
        layer.getItem(poly)->styleNumber = 30;
    }
    TgobArray layer;
};

TEST_F(VecWriteTest, KmlFeatureFieldRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"*Farm", "<styleUrl>#Farm</styleUrl>"},
        {"use style", "<styleUrl>#12</styleUrl>"},
        {"KIND", "<styleUrl>#water</styleUrl>"},
    };
    for (const auto& [setting, expected] : cases) {
        TwriteKml writer;
        writer.featurefield = setting;
        ASSERT_TRUE(writer.write(layer, path("f.kml"))) << writer.err();
        const std::string text = readFileBytes(path("f.kml"));
        // A setting with a star is a fixed name for both visible objects, hence 2. "use style"
        // gives #12 only for the point, as the polygon has 30. "KIND" finds the column "kind"
        // despite the capitals, and only the point has "water" in it.
        EXPECT_EQ(occurrences(text, expected), setting[0] == '*' ? 2 : 1) << setting;
        EXPECT_EQ(occurrences(text, "Hidden"), 0) << setting;
    }
}

TEST_F(VecWriteTest, GpxPolygonWithHoleIsTwoRoutesOfOneName) {
    TwriteGpx writer;
    ASSERT_TRUE(writer.write(layer, path("f.gpx"))) << writer.err();
    const std::string text = readFileBytes(path("f.gpx"));
    // GPX routes have no holes, so the outline and the hole are written as separate routes.
    EXPECT_EQ(occurrences(text, "<rte>"), 2);
    // Route points bear the route's name too.
    EXPECT_EQ(occurrences(text, "<rte>\n <name>Field</name>"), 2) << text;
    EXPECT_EQ(occurrences(text, "<wpt "), 1);
    EXPECT_EQ(occurrences(text, "Hidden"), 0);
}

TEST_F(VecWriteTest, OsmTagsAndLeftOutObjects) {
    TwriteOsm writer;
    ASSERT_TRUE(writer.write(layer, path("f.osm"))) << writer.err();
    const std::string text = readFileBytes(path("f.osm"));
    EXPECT_EQ(occurrences(text, R"(<tag k="caption" v="Well"/>)"), 1);
    EXPECT_EQ(occurrences(text, R"(<tag k="styleNum" v="12"/>)"), 1);
    EXPECT_EQ(occurrences(text, R"(<tag k="kind" v="water"/>)"), 1);
    EXPECT_EQ(occurrences(text, "Hidden"), 0);
}

TEST_F(VecWriteTest, VerticesThatDoNotConvertLeaveTheirObjectOutAndAreReported) {
    // The grid shift object is a global shared with other tests, so it is made anew here with the
    // test data folder, then deleted and set to null at the end.
    delete ostn;
    ostn = new Tostn02();
    ostn->dir = plat::testing::dataDir();
    TlatLong grid;  // the British grid converts only near the islands
    // A point in London, which converts to a latitude of about 51.5, as checked below.
    layer.getItem(0)->xy = {{{530000, 180000}}};
    // Two vertices lie far outside the grid and two do not. One that fails is enough to drop the
    // polygon: no route is written, not even a shortened one.
    layer.getItem(2)->xy = {{{-9e9, 0}, {0, 1}, {1, 1}, {-9e9, 0}}};
    TreportRecorder recorder;
    TwriteGpx writer;
    // The writer gets only a pointer, so the grid has to live until write() is done.
    writer.LL = &grid;
    ASSERT_TRUE(writer.write(layer, path("ll.gpx"))) << writer.err();
    const std::string text = readFileBytes(path("ll.gpx"));
    EXPECT_EQ(occurrences(text, "<wpt "), 1);
    EXPECT_EQ(occurrences(text, "<rte>"), 0);
    EXPECT_NE(text.find("lat=\"51.5"), std::string::npos) << text;
    // One warning for the whole file although two vertices failed, and write() still returns true.
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    delete ostn;
    ostn = nullptr;
}

}  // namespace
