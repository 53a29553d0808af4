/*
 * Checks the import of KML into a TgobArray layer and the writing of KML from single shapes or
 * from a whole layer. TkmlImport replaces the content of the layer it is given and makes an object
 * of each geometry element, so a placemark with two points becomes two objects. TkmlWrite gathers
 * its lines in memory, between a fixed frame of opening and closing lines, and save() puts them on
 * disk. The writing tests share a fixture that saves, reads the file back and cuts the frame away,
 * so that they compare only what they wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/p_Kml.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layer.h"

namespace {

using KmlImportTest = ExchangeTest;

// Both helpers read "out.kml" in the test's folder, so the writer passed in must have been made
// with that path.
class KmlWriteTest : public ExchangeTest {
protected:
    // The saved document's lines.
    std::vector<std::string> saved(TkmlWrite& kml) {
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(kml.save()) << kml.lastError();
        return linesOf(readFileBytes(path("out.kml")));
    }
    // The lines of the saved document after the 18 of its frame, without the 4 that close it.
    std::vector<std::string> body(TkmlWrite& kml) {
        // 18 opening and 4 closing lines make the 22 of an empty document, which TheFrameAsTabled
        // spells out; a change to the frame means a change to these numbers.
        std::vector<std::string> lines = saved(kml);
        EXPECT_GE(lines.size(), 22u);
        return std::vector<std::string>(lines.begin() + 18, lines.end() - 4);
    }
};

// Holds what the import has to tell apart: a name and style of the document itself, a vertex
// repeated at another altitude, a polygon with a hole, two points in one placemark, a placemark
// without name and style, and a point with empty coordinates.
const char* const kImportPlaces = R"(<?xml version="1.0"?>
<kml><Document><name>The document</name><styleUrl>#doc</styleUrl>
 <Placemark><name><![CDATA[Path & gate]]></name><styleUrl>#track</styleUrl>
  <LineString><coordinates>
     -1.5,51.25,10
     -1.5,51.25,11
     -1.25,51.5
  </coordinates></LineString>
 </Placemark>
 <Placemark><name>Field</name><styleUrl>#grass</styleUrl>
  <Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 4,0 4,4 0,4 0,0</coordinates></LinearRing></outerBoundaryIs>
   <innerBoundaryIs><LinearRing><coordinates>1,1 2,1 2,2 1,1</coordinates></LinearRing></innerBoundaryIs></Polygon>
 </Placemark>
 <Placemark><name>Twins</name><styleUrl>#track</styleUrl><MultiGeometry><Point><coordinates>5,6</coordinates></Point>
  <Point><coordinates>7,8,9</coordinates></Point></MultiGeometry></Placemark>
 <Placemark><Point><coordinates>1,1</coordinates></Point></Placemark>
 <Placemark><name>Empty</name><Point><coordinates></coordinates></Point></Placemark>
</Document></kml>)";

struct Seen {
    int type;
    std::string caption, feature;
    TpolyXyValues xy;
};

// Copies what the tests compare out of the layer. Column 0 is read as the feature, so the layer
// must have at least one column.
std::vector<Seen> objectsOf(const TgobArray& g) {
    std::vector<Seen> seen;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        seen.push_back({gob.obType(), gob.caption(), gob.getcol(0), TpolyXyValues(gob.xy)});
    }
    return seen;
}

}  // namespace

TEST_F(KmlImportTest, EveryGeometryElementIsAnObject) {
    TgobArray g;
    // The layer starts with a column and a point of its own, to prove that the import clears both:
    // one column and five objects are expected below.
    g.addColumn("stale", "", 1);
    g.addPoint(1, 1);
    TkmlImport import;
    ASSERT_TRUE(import.doImport(g, file("places.kml", kImportPlaces))) << import.err();
    ASSERT_NE(g.columns(), nullptr);
    ASSERT_EQ(g.columns()->count(), 1);
    EXPECT_EQ(g.getColumns().getName(0), "feature");
    EXPECT_EQ(g.projectionDef, "Lat/Long (WGS84)");
    const std::vector<Seen> seen = objectsOf(g);
    // One line, one polygon, the two points of Twins and the unnamed point make five. The
    // placemark with empty coordinates adds no object.
    ASSERT_EQ(seen.size(), 5u);
    // Repeated vertices dropped, altitudes too.
    EXPECT_EQ(seen[0].type, 2);
    EXPECT_EQ(seen[0].caption, "Path & gate");
    EXPECT_EQ(seen[0].feature, "#track");
    // The first two tuples differ only in altitude, 10 and 11, and still count as a repeat: the
    // comparison is by place alone.
    EXPECT_EQ(seen[0].xy, (TpolyXyValues{{{-1.5, 51.25}, {-1.25, 51.5}}}));
    // One object with a hole.
    EXPECT_EQ(seen[1].type, 6);
    EXPECT_EQ(seen[1].caption, "Field");
    ASSERT_EQ(seen[1].xy.size(), 2u);
    EXPECT_EQ(seen[1].xy[1], (Txyvalues{{1, 1}, {2, 1}, {2, 2}, {1, 1}}));
    // Two points; only the first carries the placemark's name and style.
    EXPECT_EQ(seen[2].type, 1);
    EXPECT_EQ(seen[2].caption, "Twins");
    EXPECT_EQ(seen[2].feature, "#track");
    EXPECT_EQ(seen[2].xy, (TpolyXyValues{{{5, 6}}}));
    EXPECT_EQ(seen[3].type, 1);
    EXPECT_TRUE(seen[3].caption.empty());
    EXPECT_TRUE(seen[3].feature.empty());
    EXPECT_EQ(seen[3].xy, (TpolyXyValues{{{7, 8}}}));
    // A placemark without name or style takes neither from the one before.
    EXPECT_TRUE(seen[4].caption.empty());
    EXPECT_TRUE(seen[4].feature.empty());
    EXPECT_EQ(seen[4].xy, (TpolyXyValues{{{1, 1}}}));
    // Each style is listed once, in the order first met, although #track is used by two
    // placemarks. The document's own #doc is not a feature.
    EXPECT_EQ(import.features.text(), "#track\r\n#grass\r\n");
    EXPECT_EQ(g.x1, -1.5);
    EXPECT_EQ(g.y2, 51.5);
}

TEST_F(KmlImportTest, ReportsItsProgressAndItsFailures) {
    TgobArray g;
    TkmlImport import;
    std::vector<int> percents;
    import.onPercent = [&](TObject*) { percents.push_back(import.percent()); };
    ASSERT_TRUE(import.doImport(g, file("places.kml", kImportPlaces)));
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // Progress may stand still but must not go back, and the check before it wants 100 at the end.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    // The same import and layer are used again: a file that cannot be opened leaves the layer
    // empty, not with the objects of the run before.
    EXPECT_FALSE(import.doImport(g, path("missing.kml")));
    EXPECT_NE(import.err().find("missing.kml"), std::string::npos) << import.err();
    EXPECT_EQ(g.getcount(), 0);
    // Cut inside a tag: what came before stays.
    EXPECT_FALSE(import.doImport(g, file("cut.kml", "<kml><Placemark><Point><coordinates>1,2</coordinates></Point><na")));
    // The point was complete before the file broke off, so it stays although doImport() returned
    // false. False therefore does not mean that the layer is empty.
    EXPECT_EQ(g.getcount(), 1);
    EXPECT_FALSE(import.err().empty());
}

TEST_F(KmlWriteTest, TheFrameAsTabled) {
    // Without a title the file's name less its extension is used, for the document and again for
    // the folder.
    TkmlWrite kml(path("out.kml"));
    const std::vector<std::string> lines = saved(kml);
    const std::vector<std::string> expected = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<kml xmlns="http://earth.google.com/kml/2.1">)",
        "<Document>",
        "  <name>out</name>",
        "    <description><![CDATA[Created with Quorvale]]></description>",
        R"(    <Style id="default">)",
        "      <LineStyle>",
        "         <color>ff000000</color>",
        "      </LineStyle>",
        "      <PolyStyle>",
        "         <color>7fffffff</color>",
        "         <outline>1</outline>",
        "      </PolyStyle>",
        "    </Style>",
        "<Folder>",
        "<name>out</name>",
        "<open>1</open>",
        "<Document>",
        "</Document>",
        "</Folder>",
        "</Document>",
        "</kml>",
    };
    EXPECT_EQ(lines, expected);

    // The second writer has the same path, and its save replaces the first file. A title is
    // escaped as text, whereas a description goes into CDATA, where "]]>" must be split over two
    // sections.
    TkmlWrite titled(path("out.kml"), "Mill & <pond>", "a ]]> b");
    const std::vector<std::string> head = saved(titled);
    // Title and description change only the text of lines, not their number, so the 18 and 4 used
    // by body() hold for them too.
    ASSERT_EQ(head.size(), 22u);
    EXPECT_EQ(head[3], "  <name>Mill &amp; &lt;pond&gt;</name>");
    EXPECT_EQ(head[4], "    <description><![CDATA[a ]]]]><![CDATA[> b]]></description>");
    EXPECT_EQ(head[15], "<name>Mill &amp; &lt;pond&gt;</name>");
}

TEST_F(KmlWriteTest, PointsLinesAndPolygons) {
    TkmlWrite kml(path("out.kml"));
    kml.writePoint(-1.5, 51.25, 12.5, "High", "peak", "");
    // Longitude and latitude are rounded to six decimals, so 0.1234567 becomes 0.123457, while the
    // altitude is written as short as it goes. An empty feature or description leaves out its line
    // altogether.
    kml.writePoint(0.1234567, -2, 0, "Low", "", "deep");
    // No height clamps a shape to the ground at altitude 0, and one height for the whole shape is
    // taken relative to the ground. Heights of the vertices themselves make a polygon absolute but
    // give a line no altitude mode at all. Of these shapes only the line with a single height is
    // extruded.
    kml.writeLine(Txyvalues{{1, 2}, {3, 4}}, "Lane", "", "");
    kml.writeLine(Txyvalues{{1, 2}}, 2.25, "Wall", "", "");
    kml.writeLine(Txyzvalues{{1, 2, 3}}, "Wire", "", "");
    kml.writePoly(TpolyXyValues{{{0, 0}, {1, 0}, {1, 1}}, {{0.2, 0.2}, {0.3, 0.2}, {0.3, 0.3}}}, "Field", "", "");
    kml.writePoly(TpolyXyValues{{{0, 0}}}, 5, "Roof", "", "");
    kml.writePoly(TpolyXyzValues{{{0, 0, 7}}}, "Top", "", "");
    const std::vector<std::string> expected = {
        "<Placemark>", "<name>High</name>", "<styleUrl>#peak</styleUrl>", "<Point>",
        "<coordinates>-1.500000,51.250000,12.5</coordinates>", "</Point>", "</Placemark>",
        "<Placemark>", "<name>Low</name>", "<description><![CDATA[deep]]></description>", "<Point>",
        "<coordinates>0.123457,-2.000000,0</coordinates>", "</Point>", "</Placemark>",
        "<Placemark>", "<name>Lane</name>", "<LineString>", "<tessellate>1</tessellate>",
        "<altitudeMode>clampToGround</altitudeMode>", "<coordinates>", "1.000000,2.000000,0", "3.000000,4.000000,0",
        "</coordinates>", "</LineString>", "</Placemark>",
        "<Placemark>", "<name>Wall</name>", "<LineString>", "<extrude>1</extrude>", "<tessellate>1</tessellate>",
        "<altitudeMode>relativeToGround</altitudeMode>", "<coordinates>", "1.000000,2.000000,2.25", "</coordinates>",
        "</LineString>", "</Placemark>",
        // The clamp of the line before does not carry over.
        "<Placemark>", "<name>Wire</name>", "<LineString>", "<tessellate>1</tessellate>", "<coordinates>",
        "1.000000,2.000000,3", "</coordinates>", "</LineString>", "</Placemark>",
        "<Placemark>", "<name>Field</name>", "<Polygon>", "<altitudeMode>clampToGround</altitudeMode>",
        "<outerBoundaryIs>", "<LinearRing>", "<coordinates>", "0.000000,0.000000,0", "1.000000,0.000000,0",
        "1.000000,1.000000,0", "</coordinates>", "</LinearRing>", "</outerBoundaryIs>", "<innerBoundaryIs>",
        "<LinearRing>", "<coordinates>", "0.200000,0.200000,0", "0.300000,0.200000,0", "0.300000,0.300000,0",
        "</coordinates>", "</LinearRing>", "</innerBoundaryIs>", "</Polygon>", "</Placemark>",
        "<Placemark>", "<name>Roof</name>", "<Polygon>", "<altitudeMode>relativeToGround</altitudeMode>",
        "<outerBoundaryIs>", "<LinearRing>", "<coordinates>", "0.000000,0.000000,5", "</coordinates>", "</LinearRing>",
        "</outerBoundaryIs>", "</Polygon>", "</Placemark>",
        "<Placemark>", "<name>Top</name>", "<Polygon>", "<altitudeMode>absolute</altitudeMode>", "<outerBoundaryIs>",
        "<LinearRing>", "<coordinates>", "0.000000,0.000000,7", "</coordinates>", "</LinearRing>",
        "</outerBoundaryIs>", "</Polygon>", "</Placemark>",
    };
    EXPECT_EQ(body(kml), expected);
}

TEST_F(KmlWriteTest, DrapedPolygon) {
    TkmlWrite kml(path("out.kml"));
    // A draped polygon is two shapes in one placemark: its outline as an extruded line at the
    // given height, and the area clamped to the ground. The area is written at altitude 0 whatever
    // the height.
    kml.writeDrapePoly(TpolyXyValues{{{0, 0}, {1, 1}}}, 3.5, "Fold", "pen");
    // Height 0 leaves nothing to extrude, so the outline is omitted, but the MultiGeometry around
    // the area stays.
    kml.writeDrapePoly(TpolyXyValues{{{2, 2}}}, 0, "Flat", "");
    const std::vector<std::string> expected = {
        "<Placemark>", "<name>Fold</name>", "<styleUrl>#pen</styleUrl>", "<MultiGeometry>", "<LineString>",
        "<extrude>1</extrude>", "<altitudeMode>relativeToGround</altitudeMode>", "<coordinates>",
        "0.000000,0.000000,3.5", "1.000000,1.000000,3.5", "</coordinates>", "</LineString>", "<Polygon>",
        "<tessellate>1</tessellate>", "<altitudeMode>clampToGround</altitudeMode>", "<outerBoundaryIs>",
        "<LinearRing>", "<coordinates>", "0.000000,0.000000,0", "1.000000,1.000000,0", "</coordinates>",
        "</LinearRing>", "</outerBoundaryIs>", "</Polygon>", "</MultiGeometry>", "</Placemark>",
        "<Placemark>", "<name>Flat</name>", "<MultiGeometry>", "<Polygon>", "<tessellate>1</tessellate>",
        "<altitudeMode>clampToGround</altitudeMode>", "<outerBoundaryIs>", "<LinearRing>", "<coordinates>",
        "2.000000,2.000000,0", "</coordinates>", "</LinearRing>", "</outerBoundaryIs>", "</Polygon>",
        "</MultiGeometry>", "</Placemark>",
    };
    EXPECT_EQ(body(kml), expected);
}

// Writes a mixed layer at once: styles made from the feature column, then placemarks for the
// objects that are shown and have a shape KML can hold.
TEST_F(KmlWriteTest, ALayerWithAStylePerFeature) {
    TgobArray g;
    g.addColumn("feature", "", 1);
    g.addColumn("note", "", 1);
    // The feature column has each kind of value: a number taken as a colour, a text with
    // characters to escape, an empty one and one that repeats. The object of type 20 must not be
    // written, as its absence from the names below shows.
    const struct {
        int type;
        TpolyXyValues xy;
        const char* caption;
        const char* feature;
        const char* note;
    } objects[] = {
        {6, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}, "Red field", "255", "wheat"},
        {1, {{{2, 3}}}, "Well", "a \"b\" & c", ""},
        {2, {{{4, 5}, {6, 7}}, {{8, 9}, {10, 11}}}, "Lane", "", "muddy"},
        {20, {{{1, 1}}}, "A text", "255", ""},
        {1, {{{3, 3}}}, "Hidden", "hidden", ""},
        {6, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}, "Blue", "16711680", ""},
    };
    for (const auto& o : objects) {
        Tgob& gob = *g.getItem(g.add(o.type, o.xy));
        gob.setCaption(o.caption);
        gob.setcol(0, o.feature);
        gob.setcol(1, o.note);
    }
    // A state of -1 hides the object at index 4. It gets no placemark, but its feature still gets
    // a style.
    g.getItem(4)->state = -1;
    TkmlWrite kml(path("out.kml"));
    // The two numbers are columns of the layer: 0 gives the feature, 1 the note that goes into the
    // description.
    kml.write(g, 0, 1);
    const std::vector<std::string> lines = body(kml);
    // Returns the fill colour of a style. It stands five lines below the opening of the style,
    // after the three lines of the line style and the opening of the polygon style. An id that is
    // not found gives "none", so the comparison fails with a readable text.
    const auto style = [&](const std::string& id) {
        const auto at = std::find(lines.begin(), lines.end(), "    <Style id=\"" + id + "\">");
        return at == lines.end() ? std::string("none") : *(at + 5);
    };
    // A feature that is a whole number is a colour with red in the lowest byte, the order KML uses
    // too: 255 is 0000ff and 16711680 is ff0000, each behind the opacity cf. Other texts get the
    // fixed afffffff.
    EXPECT_EQ(style("255"), "         <color>cf0000ff</color>");
    EXPECT_EQ(style("a &quot;b&quot; &amp; c"), "         <color>afffffff</color>");
    EXPECT_EQ(style("16711680"), "         <color>cfff0000</color>");
    // The four are 255, the quoted text, hidden and 16711680. The second 255 shares the first
    // one's style, the empty feature has none, and the default style lies in the frame that body()
    // cuts away.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    </Style>"), 4);  // hidden objects too have a style
    std::vector<std::string> names, styleUrls, descriptions;
    // The style's id and its reference must be escaped alike, or a placemark would point to a
    // style that is not there.
    for (const std::string& line : lines) {
        if (line.starts_with("<name>")) names.push_back(line);
        if (line.starts_with("<styleUrl>")) styleUrls.push_back(line);
        if (line.starts_with("<description>")) descriptions.push_back(line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"<name>Red field</name>", "<name>Well</name>", "<name>Lane</name>",
                                               "<name>Blue</name>"}));
    // An object with an empty feature refers to the default style, which every document has in its
    // frame.
    EXPECT_EQ(styleUrls, (std::vector<std::string>{"<styleUrl>#255</styleUrl>",
                                                   "<styleUrl>#a &quot;b&quot; &amp; c</styleUrl>",
                                                   "<styleUrl>#default</styleUrl>", "<styleUrl>#16711680</styleUrl>"}));
    // Feature and note are joined by a dash only when both are present. Inside CDATA the quotes
    // and the ampersand stay as they are, unlike in the style reference.
    EXPECT_EQ(descriptions, (std::vector<std::string>{"<description><![CDATA[255 - wheat]]></description>",
                                                      "<description><![CDATA[a \"b\" & c]]></description>",
                                                      "<description><![CDATA[muddy]]></description>",
                                                      "<description><![CDATA[16711680]]></description>"}));
    // A line is its first chain.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "8.000000,9.000000,0"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "4.000000,5.000000,0"), 1);
}

TEST_F(KmlWriteTest, GridLayersAreWrittenFromConvertedCopies) {
    // The shift object is a global shared with other code: the old one is freed first, and the end
    // of the test sets the pointer to null, so that no later test finds a freed object.
    delete ostn;
    ostn = new Tostn02();
    // Has to be set before the first conversion, which looks for its data there.
    ostn->dir = plat::testing::dataDir();
    TlatLong grid;  // the British grid
    TgobArray g;
    g.addPoint(530000, 180000);
    g.addPoint(-9e6, -9e6);  // beyond the grid's shifts
    g.add(2, Txyvalues{{530000, 180000}, {531000, 181000}});
    TkmlWrite kml(path("out.kml"));
    // The writer is given only an address. The grid is declared before the writer and so outlives
    // it.
    kml.LL = &grid;
    // In place before write(), which is where the object beyond the shifts is reported.
    TreportRecorder recorder;
    // -1 for both columns: neither a feature nor a description is taken from the layer, which has
    // no such columns.
    kml.write(g, -1, -1);
    kml.lookAt(530000, 179000, 1000, 530000, 180000);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("1 object lies outside"), std::string::npos) << recorder.reports[0].text;
    const std::vector<std::string> lines = body(kml);
    std::vector<std::string> coordinates;
    // A point has its numbers on the same line as the coordinates tag, so it does not match here.
    // Lines that begin with the number itself are vertices of a line, and this layer has two of
    // them.
    for (const std::string& line : lines)
        if (line.starts_with("-0.1")) coordinates.push_back(line.substr(0, 5));
    EXPECT_EQ(coordinates.size(), 2u);  // the point, the line's first vertex
    // The conversion must work on copies, or a layer would be left in degrees after an export.
    EXPECT_EQ(g.getItem(0)->xy[0][0].x, 530000);  // the layer keeps its grid coordinates
    EXPECT_EQ(g.getItem(2)->xy[0][1].y, 181000);
    // The target given to lookAt() is on the grid as well and has to pass through the same
    // conversion: easting 530000 becomes a longitude near -0.1.
    const auto longitude = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("<longitude>"); });
    ASSERT_NE(longitude, lines.end());
    EXPECT_EQ(longitude->substr(0, 15), "<longitude>-0.1");
    delete ostn;
    ostn = nullptr;
}

TEST_F(KmlWriteTest, LookAtTheGround) {
    TkmlWrite kml(path("out.kml"));
    // The first three arguments are the eye's place and height, the last two the point looked at,
    // which is the one written. Here 1000 across and 1000 up give a range of 1414.213562, the root
    // of 2,000,000, and a tilt of 45 degrees from the vertical; north is heading 0.
    kml.lookAt(500, -1000, 1000, 500, 0);  // from 1000 m south at 1000 m
    // Without any distance there is no direction to work out, and range, tilt and heading all have
    // to be plain zeros.
    kml.lookAt(0, 0, 0, 0, 0);             // at the point itself
    // Ten units to the west at no height: the range is 10, the tilt 90 for a level view, and the
    // heading -90, since west is written as a negative angle and not as 270.
    kml.lookAt(0, 0, 0, -10, 0);           // level, towards the west
    const std::vector<std::string> expected = {
        "<LookAt>", "<longitude>500.000000</longitude>", "<latitude>0.000000</latitude>",
        "<range>1414.213562</range>", "<tilt>45.000000</tilt>", "<heading>0.000000</heading>", "</LookAt>",
        "<LookAt>", "<longitude>0.000000</longitude>", "<latitude>0.000000</latitude>", "<range>0.000000</range>",
        "<tilt>0.000000</tilt>", "<heading>0.000000</heading>", "</LookAt>",
        "<LookAt>", "<longitude>-10.000000</longitude>", "<latitude>0.000000</latitude>",
        "<range>10.000000</range>", "<tilt>90.000000</tilt>", "<heading>-90.000000</heading>", "</LookAt>",
    };
    EXPECT_EQ(body(kml), expected);
}

TEST_F(KmlWriteTest, SavingIsAStepWithAResult) {
    TkmlWrite kml(path("out.kml"));
    kml.writePoint(1, 2, 0, "a", "", "");
    EXPECT_FALSE(std::filesystem::exists(path("out.kml")));  // nothing before save
    ASSERT_TRUE(kml.save());
    const std::string first = readFileBytes(path("out.kml"));
    // A second save must give the same bytes: the closing lines may not be added to the document
    // again.
    ASSERT_TRUE(kml.save());
    EXPECT_EQ(readFileBytes(path("out.kml")), first);  // the end is written once

    TkmlWrite nowhere(path("no such folder/out.kml"));
    // The missing folder shows only when saving; the constructor does not report it.
    EXPECT_FALSE(nowhere.save());
    EXPECT_NE(nowhere.lastError().find("out.kml"), std::string::npos);
}

// These helpers are plain functions that need no files, hence no fixture.
TEST(KmlNumbers, ShortNumbersAndColours) {
    EXPECT_EQ(kmlShortNumber(12.5, 6), "12.5");
    EXPECT_EQ(kmlShortNumber(0, 6), "0");
    // The value rounds to zero at six decimals, and the minus sign must go with the digits.
    EXPECT_EQ(kmlShortNumber(-0.0000001, 6), "0");
    // Only zeros after the decimal point are trimmed; those of a whole number stay.
    EXPECT_EQ(kmlShortNumber(100, 6), "100");
    EXPECT_EQ(kmlShortNumber(1.2345678, 6), "1.234568");
    EXPECT_EQ(kmlPolyColour("255"), "cf0000ff");
    // 65280 is 00ff00 in hexadecimal, the green byte alone.
    EXPECT_EQ(kmlPolyColour("65280"), "cf00ff00");
    EXPECT_EQ(kmlPolyColour("road"), "afffffff");
    // A number with a fraction is no colour and is treated like any other text, as is an empty
    // feature.
    EXPECT_EQ(kmlPolyColour("25.5"), "afffffff");
    EXPECT_EQ(kmlPolyColour(""), "afffffff");
}
