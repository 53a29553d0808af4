// Files we write, read by independent readers: GDAL's ogrinfo with its OSM, GPX and KML drivers
// (counts, coordinates and tags), Python's xml.etree (every file parses, and its texts are
// what we wrote); and GPX files that ogr2ogr made, read by Tgpx. Each sweep puts all its
// cases into one file or one batch, so each checker runs once a sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/i_csv.h"
#include "exchange/i_gml.h"
#include "exchange/i_gpx.h"
#include "exchange/i_kml.h"
#include "exchange/i_osm.h"
#include "exchange/p_Kml.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "exchange_fixture.h"
#include "ogrinfo_features.h"
#include "platform/date_time.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_dbase_codepage.h"

namespace {

// The tags of an OSM feature: its fields but the driver's own, and those packed in
// other_tags ("k"=>"v","k2"=>"v2", with \" and \\ inside).
Tags osmTags(const OgrFeature& f) {
    // Fields the driver promotes to columns of their own are taken over first, less the four names
    // skipped below; the packed rest is added after them. A feature without other_tags returns
    // early with just those.
    Tags tags;
    for (const auto& [name, value] : f.fields)
        if (name != "osm_id" && name != "osm_way_id" && name != "z_order" && name != "other_tags") tags[name] = value;
    const auto packed = f.fields.find("other_tags");
    if (packed == f.fields.end()) return tags;
    std::vector<std::string> quoted;
    std::string current;
    bool inside = false;
    const std::string& text = packed->second;
    // One pass with a flag that each unescaped quote flips, so the "=>" and the commas between
    // quoted strings fall outside and are ignored. The backslash test must come before the quote
    // test: it takes the next byte as it stands, so an escaped quote neither ends the string nor
    // is lost. For "shop"=>"bakery" the list becomes shop, bakery.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inside && text[i] == '\\' && i + 1 < text.size()) {
            current += text[++i];
        } else if (text[i] == '"') {
            // Only a closing quote stores the text. The clear that follows runs for both kinds of
            // quote, so an empty value still gives an entry and keeps the keys and values in step.
            if (inside) quoted.push_back(current);
            current.clear();
            inside = !inside;
        } else if (inside) {
            current += text[i];
        }
    }
    // Even entries are keys, odd ones their values. The bound i + 1 drops a last key without a
    // value, and an empty list gives no round at all.
    for (std::size_t i = 0; i + 1 < quoted.size(); i += 2) tags[quoted[i]] = quoted[i + 1];
    return tags;
}

// Compares flat lists of numbers, in order, with an absolute tolerance of 1e-9. The size check
// comes first because the loop indexes both lists by the length of seen. The ASSERT leaves only
// this helper: a caller goes on after a failure here.
void expectCoordinates(const std::vector<double>& seen, const std::vector<double>& expected, const std::string& where) {
    ASSERT_EQ(seen.size(), expected.size()) << where;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-9) << where << " at " << i;
}

// One object to write and what the driver should give back for it. The layer steers both sides: it
// selects the writer's method for objects that are not points, and it groups the expected results.
// The tags must hold a "name" that is unique within the layer, because the results are matched by
// it.
struct OsmCase {
    TpolyXyValues xy;  // a point: one chain of one vertex
    Tags tags;
    std::string layer;  // where the OSM driver puts it
    bool point = false;
};

// Gives the name=value lines the writer takes. A value may itself hold "=": the case opening_hours
// with the value a=b becomes "opening_hours=a=b" and has to come back whole, so only the first "="
// may part name from value.
TStringList tagLines(const Tags& tags) {
    TStringList lines;
    for (const auto& [k, v] : tags) lines.add(k + "=" + v);
    return lines;
}

// Lays the chains end to end as x, y, x, y. Where one chain stops and the next starts is lost, so
// a comparison of such lists checks vertices and their order but not the division into rings or
// parts.
std::vector<double> flat(TpolyXyView xy) {
    std::vector<double> numbers;
    for (const Txyvalues& chain : xy)
        for (const xyrec& p : chain) numbers.insert(numbers.end(), {p.x, p.y});
    return numbers;
}

// As ogrinfo shows a universal time.
std::string ogrTime(TDateTime dt) {
    const std::string gpx = gpxTimeText(dt);  // 2024-05-01T09:08:07Z
    // The first 19 characters leave out the closing Z, which "+00" replaces. Positions 4 and 7 are
    // the hyphens of the date and 10 is the T, so 2024-05-01T09:08:07Z turns into 2024/05/01
    // 09:08:07+00.
    std::string shown = gpx.substr(0, 19) + "+00";
    shown[4] = shown[7] = '/';
    shown[10] = ' ';
    return shown;
}

// Gives all tests here the same precondition: with either GDAL tool missing, a skip in SetUp keeps
// the test body from running, including the tests that use Python rather than ogrinfo. Tests
// needing further Python modules look for those themselves.
class ExchangeCheckersTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        if (plat::findExecutable("ogrinfo").empty() || plat::findExecutable("ogr2ogr").empty())
            GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
    }

    // Every file parses with xml.etree; prints, per file, its elements' texts and attribute
    // values that hold any of the marks, so that the test can compare them with what it wrote.
    std::vector<std::string> etreeTexts(const std::vector<std::string>& files) {
        const std::string python = plat::testing::pythonWith("xml.etree.ElementTree");
        if (python.empty()) {
            // This method returns a value, and GoogleTest's ASSERT macros only work in functions
            // returning void. Hence the recorded failure with an empty result here, and the EXPECT
            // on the run below.
            ADD_FAILURE() << "no Python with xml.etree";
            return {};
        }
        // Prints one FILE line a file, also when nothing in it is marked, so the caller can count
        // the files parsed. Within an element the attribute values come before its text. repr
        // keeps a text with line breaks on one line of output, which the splitting by lines below
        // relies on. A file that does not parse raises an exception and ends the script before its
        // FILE line.
        constexpr const char* kScript = R"(
import sys, xml.etree.ElementTree as ET
for name in sys.argv[1:]:
    root = ET.parse(name).getroot()
    print("FILE", len(list(root.iter())))
    for e in root.iter():
        for v in list(e.attrib.values()) + [e.text or ""]:
            if "#" in v:
                print(repr(v))
)";
        std::vector<std::string> arguments{"-c", kScript};
        // With -c Python puts "-c" itself in sys.argv[0], so the file names appended here start at
        // sys.argv[1], where the script begins to read.
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, arguments, output)) << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(ExchangeCheckersTest, OgrinfoReadsOurOsmFiles) {
    // The points try plain text, characters XML must escape, UTF-8 with "=" in a value, and
    // coordinates close to the limits. Two open chains follow, then a polygon of one ring and one
    // with a hole. The order within a layer is free, as the results are matched by name.
    const std::vector<OsmCase> cases = {
        {{{{-1, 51.25}}}, {{"name", "Mill"}, {"amenity", "cafe"}}, "points", true},
        {{{{0.123456, -33.9}}}, {{"name", "Fish & \"Chips\" <1>"}, {"shop", "bakery"}}, "points", true},
        {{{{179.5, 89.9}}}, {{"name", "Caf\xC3\xA9 Zo\xC3\xAB"}, {"opening_hours", "a=b"}}, "points", true},
        {{{{-179.999999, -89.9999999}}}, {{"place", "town"}, {"name", "Edge"}}, "points", true},
        {{{{0, 50}, {0.5, 50.5}, {1, 51}}}, {{"highway", "residential"}, {"name", "High Street"}}, "lines"},
        {{{{2, 2}, {3, 3}}}, {{"waterway", "river"}, {"name", "Brook"}}, "lines"},
        {{{{10, 10}, {11, 10}, {11, 11}, {10, 11}, {10, 10}}}, {{"building", "yes"}, {"name", "Hall"}}, "multipolygons"},
        // Not at 0, 0, which the driver's node index takes for a missing node.
        {{{{5, 5}, {9, 5}, {9, 9}, {5, 9}, {5, 5}}, {{6, 6}, {7, 6}, {7, 7}, {6, 7}, {6, 6}}},
         {{"landuse", "grass"}, {"name", "Green"}},
         "multipolygons"},
    };
    const std::string name = path("sweep.osm");
    TosmWrite writer(name);
    // The point flag is asked first, then the layer; whatever is left is written as a polygon. A
    // case for a further layer would therefore also go to writePolygon unless it gets a branch of
    // its own.
    for (const OsmCase& c : cases) {
        const TStringList tags = tagLines(c.tags);
        if (c.point)
            writer.writePoint(c.xy[0][0].x, c.xy[0][0].y, &tags);
        else if (c.layer == "lines")
            writer.writeLine(c.xy[0], &tags);
        else
            writer.writePolygon(c.xy, &tags);
    }
    ASSERT_TRUE(writer.save()) << writer.lastError();

    const std::vector<OgrFeature> features = ogrinfoFeatures(name);
    for (const char* layer : {"points", "lines", "multipolygons"}) {
        // Pointers into cases, which is const and outlives them, so the reordering further down
        // moves only pointers and leaves the cases alone.
        std::vector<const OsmCase*> expected;
        for (const OsmCase& c : cases)
            if (c.layer == layer) expected.push_back(&c);
        const std::vector<OgrFeature> seen = inLayer(features, layer);
        ASSERT_EQ(seen.size(), expected.size()) << layer;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // The driver gives relations before closed ways: matched by name.
            const auto same = std::find_if(expected.begin(), expected.end(), [&](const OsmCase* c) {
                return c->tags.at("name") == seen[i].fields.at("name");
            });
            ASSERT_NE(same, expected.end()) << seen[i].fields.at("name");
            // Moves the match to slot i, the slot the checks below use. If the driver gives Green
            // before Hall, the list Hall, Green becomes Green, Hall in the first round, and the
            // second round finds Hall already in its place. Each search starts at the front again,
            // which works because the names within a layer differ.
            std::swap(expected[i], *same);
            const std::string where = std::string(layer) + " " + expected[i]->tags.at("name");
            Tags tags = expected[i]->tags;
            // A polygon of more than one ring comes back as a relation, whose type tag the driver
            // reports with the others. It is added to the expected copy, not to the case, since
            // the test did not hand it to the writer.
            if (expected[i]->xy.size() > 1) tags["type"] = "multipolygon";
            EXPECT_EQ(osmTags(seen[i]), tags) << where;
            expectCoordinates(seen[i].coordinates, flat(expected[i]->xy), where);
        }
    }
    // The counts above look at three layers only. An object the driver put into one of its other
    // two layers in addition would pass them, so both must be empty.
    EXPECT_TRUE(inLayer(features, "multilinestrings").empty());
    EXPECT_TRUE(inLayer(features, "other_relations").empty());
}

TEST_F(ExchangeCheckersTest, OgrinfoReadsOurGpxFiles) {
    struct Waypoint {
        double lon, lat, ele;
        std::string name;
        TDateTime time;
        std::string sym, desc;
    };
    // The second waypoint has neither symbol nor description, and the checks below take a field
    // that is absent and one that is empty as the same. The first description holds "]]>", which
    // would end a CDATA section early if it were written unchanged.
    const Waypoint waypoints[] = {
        {-1.5, 52.25, 35.5, "Mill & <pond>", dateTimeOf(2024, 5, 1, 9, 8, 7), "Flag", "a ]]> b"},
        {0.000001, -0.5, -10.25, "Caf\xC3\xA9", dateTimeOf(2000, 1, 1, 0, 0, 0), "", ""},
        {179.999999, 89.999999, 8848.86, "Top \"peak\"", dateTimeOf(2023, 12, 31, 23, 59, 59), "Summit", "line one"},
    };
    // pointNames may be shorter than xyz: the vertices past its end are expected under the route's
    // own name. The feature is expected back as the symbol of each route point, not of the route.
    struct Route {
        Txyzvalues xyz;
        std::string name;
        std::vector<std::string> pointNames;
        std::string feature, desc;
    };
    const Route routes[] = {
        {{{1, 2, 3}, {1.5, 2.5, 4}, {2, 3, 5}}, "Ridge", {"start", "middle"}, "Dot", "along the top"},
        {{{-3, -4, 0}, {-3.5, -4.5, 0}}, "Back", {}, "", ""},
    };
    const TDateTime routeTime = dateTimeOf(2022, 6, 30, 12, 0, 0);
    const std::string name = path("sweep.gpx");
    TgpxWrite writer(name);
    for (const Waypoint& w : waypoints) writer.writeWayPt(w.lon, w.lat, w.ele, w.name, w.time, w.sym, w.desc);
    for (const Route& r : routes) {
        TStringList names;
        for (const std::string& n : r.pointNames) names.add(n);
        writer.writeRoute(r.xyz, r.name, &names, routeTime, r.feature, r.desc);
    }
    ASSERT_TRUE(writer.save()) << writer.lastError();

    const std::vector<OgrFeature> features = ogrinfoFeatures(name);
    const std::vector<OgrFeature> wpts = inLayer(features, "waypoints");
    ASSERT_EQ(wpts.size(), std::size(waypoints));
    for (std::size_t i = 0; i < wpts.size(); ++i) {
        const Waypoint& w = waypoints[i];
        // A copy, because operator[] on a map inserts missing keys and so cannot be used on the
        // const feature. A missing "ele" then becomes an empty text, on which std::stod throws,
        // and the test fails rather than comparing with 0.
        Tags f = wpts[i].fields;
        EXPECT_EQ(f["name"], w.name);
        EXPECT_EQ(f["time"], ogrTime(w.time));
        EXPECT_DOUBLE_EQ(std::stod(f["ele"]), w.ele);
        EXPECT_EQ(f.count("desc") ? f["desc"] : "", w.desc);
        EXPECT_EQ(f.count("sym") ? f["sym"] : "", w.sym);
        expectCoordinates(wpts[i].coordinates, {w.lon, w.lat}, "waypoint " + w.name);
    }
    const std::vector<OgrFeature> rtes = inLayer(features, "routes"), points = inLayer(features, "route_points");
    ASSERT_EQ(rtes.size(), std::size(routes));
    // Runs on across the routes, because the driver gives the points of all routes as one flat
    // layer. The routes of 3 and 2 vertices take points 0 to 2 and 3 to 4, and the check after the
    // loop wants exactly 5.
    std::size_t point = 0;
    for (std::size_t i = 0; i < rtes.size(); ++i) {
        const Route& r = routes[i];
        Tags f = rtes[i].fields;
        EXPECT_EQ(f["name"], r.name);
        EXPECT_EQ(f["number"], std::to_string(i + 1));
        EXPECT_EQ(f.count("desc") ? f["desc"] : "", r.desc);
        std::vector<double> expected;
        for (std::size_t k = 0; k < r.xyz.size(); ++k, ++point) {
            expected.insert(expected.end(), {r.xyz[k].x, r.xyz[k].y});
            ASSERT_LT(point, points.size());
            Tags p = points[point].fields;
            // Ridge has three vertices and two names: they are expected as start, middle and
            // Ridge. Back has no names, so both its points are expected as Back.
            EXPECT_EQ(p["name"], k < r.pointNames.size() ? r.pointNames[k] : r.name);
            EXPECT_DOUBLE_EQ(std::stod(p["ele"]), r.xyz[k].z);
            EXPECT_EQ(p["time"], ogrTime(routeTime));
            EXPECT_EQ(p.count("sym") ? p["sym"] : "", r.feature);
        }
        expectCoordinates(rtes[i].coordinates, expected, "route " + r.name);
    }
    EXPECT_EQ(point, points.size());
}

// GPX files as GDAL writes them (GPX 1.1, metadata first, indented, no CDATA) read object by
// object: waypoints, routes and a track of two segments.
TEST_F(ExchangeCheckersTest, TgpxReadsFilesOgr2ogrMade) {
    struct Source {
        const char* layer;
        const char* geometryType;
        std::vector<std::string> features;  // GeoJSON features
    };
    const Source sources[] = {
        {"wpt", "wkbPoint",
         {R"({"type":"Feature","properties":{"name":"Mill & pond","desc":"old <b>","time":"2024-05-01T10:00:26Z","sym":"Flag","ele":35.5},"geometry":{"type":"Point","coordinates":[-0.1,51.5]}})",
          R"({"type":"Feature","properties":{"desc":"no name"},"geometry":{"type":"Point","coordinates":[1.25,-2.5]}})",
          R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[3,4]}})"}},
        {"rte", "wkbLineString25D",
         {R"({"type":"Feature","properties":{"name":"Route 1","desc":"r"},"geometry":{"type":"LineString","coordinates":[[2,1,5],[2.5,1.5,6],[2.6,1.6,7]]}})"}},
        {"trk", "wkbMultiLineString25D",
         {R"({"type":"Feature","properties":{"name":"Track"},"geometry":{"type":"MultiLineString","coordinates":[[[1,1,1],[1.1,1.1,2],[1.2,1.2,3]],[[2,2,4],[2.1,2.1,5]]]}})"}},
    };
    // A virtual data source with one layer for each GeoJSON file lets a single ogr2ogr run put
    // waypoints, route and track into one GPX file. The 25D geometry types declare the third
    // coordinate, which the test expects back as elevation.
    std::string vrt = "<OGRVRTDataSource>";
    for (const Source& s : sources) {
        std::string collection = R"({"type":"FeatureCollection","features":[)";
        for (std::size_t i = 0; i < s.features.size(); ++i) collection += (i ? "," : "") + s.features[i];
        const std::string json = file(std::string(s.layer) + ".geojson", collection + "]}");
        vrt += std::string("<OGRVRTLayer name=\"") + s.layer + "\"><SrcDataSource>" + json +
               "</SrcDataSource><GeometryType>" + s.geometryType + "</GeometryType></OGRVRTLayer>";
    }
    const std::string source = file("sources.vrt", vrt + "</OGRVRTDataSource>");
    const std::string gpxFile = path("gdal.gpx");
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", {"-f", "GPX", gpxFile, source}, output)) << output;

    Tgpx gpx(gpxFile);
    ASSERT_TRUE(gpx.lastError().empty()) << gpx.lastError();
    struct Expected {
        int type;
        std::string name, desc, feature;
        Txyvalues vertices;
        Tdlist elevations;
    };
    // In the order of the file. A waypoint with only a description takes it as its name too, and
    // the one with neither is expected as "3" with an empty description. Missing elevations read
    // as 0. The track's segments of 3 and 2 vertices come back as one chain of 5, with type 2 like
    // a route.
    const Expected expected[] = {
        {1, "Mill & pond", "old <b>", "Flag", {{-0.1, 51.5}}, {35.5}},
        {1, "no name", "no name", "", {{1.25, -2.5}}, {0}},
        {1, "3", "", "", {{3, 4}}, {0}},
        {2, "Route 1", "r", "", {{2, 1}, {2.5, 1.5}, {2.6, 1.6}}, {5, 6, 7}},
        {2, "Track", "", "", {{1, 1}, {1.1, 1.1}, {1.2, 1.2}, {2, 2}, {2.1, 2.1}}, {1, 2, 3, 4, 5}},
    };
    for (const Expected& e : expected) {
        ASSERT_TRUE(gpx.getnext()) << e.name;
        EXPECT_EQ(gpx.obType, e.type) << e.name;
        EXPECT_EQ(gpx.obName, e.name);
        EXPECT_EQ(gpx.obDesc, e.desc) << e.name;
        EXPECT_EQ(gpx.obFeature, e.feature) << e.name;
        EXPECT_EQ(gpx.xy.at(0), e.vertices) << e.name;
        EXPECT_EQ(gpx.zValues, e.elevations) << e.name;
        // One time for each vertex is expected even where the file gives none, so the lists of
        // times and elevations stay parallel to the vertices.
        EXPECT_EQ(gpx.timeValues.size(), e.elevations.size()) << e.name;
    }
    EXPECT_EQ(gpx.timeValues.size(), 5u);
    EXPECT_FALSE(gpx.getnext());
}

// Every file we write parses with xml.etree, whatever its texts hold, and gives back the texts:
// marked texts ("#") with entities, control characters, "]]>", bytes that are not UTF-8.
TEST_F(ExchangeCheckersTest, XmlEtreeParsesEveryFileWeWrite) {
    // Each text holds "#", the mark the script selects values by; one without it would be missing
    // from the output. The entries must stay in step with those of held below. A blank after each
    // hexadecimal escape that ends a word also ends the escape, which would otherwise swallow
    // following hexadecimal digits.
    const std::vector<std::string> texts = {
        "#amp & lt < gt > quote \" apos '",
        "#cdata ]]> twice ]]>]]> end",
        "#tab\tline\nreturn\r.",
        "#bell\x07 nul-free \x1F controls",
        "#caf\xE9 in Windows-1252",
        "#emoji \xF0\x9F\x97\xBA and \xC3\xA9",
    };
    // What XML can hold of each: the control characters it cannot are dropped, bytes that
    // are not UTF-8 are Windows-1252; a parser turns a carriage return in text into a line feed.
    const std::vector<std::string> held = {
        "#amp & lt < gt > quote \" apos '",
        "#cdata ]]> twice ]]>]]> end",
        "#tab\tline\nreturn\r.",
        "#bell nul-free  controls",
        "#caf\xC3\xA9 in Windows-1252",
        "#emoji \xF0\x9F\x97\xBA and \xC3\xA9",
    };
    std::vector<std::string> files;
    {
        // Files without a single object must be well-formed too. They hold no marked text, so they
        // add to the count of parsed files but not to the texts seen.
        TosmWrite empty(path("empty.osm"));
        ASSERT_TRUE(empty.save());
        TgpxWrite emptyGpx(path("empty.gpx"));
        ASSERT_TRUE(emptyGpx.save());
        TosmWrite osm(path("texts.osm"));
        TgpxWrite gpx(path("texts.gpx"));
        for (const std::string& t : texts) {
            TStringList tags;
            // The same text goes through both ways of writing: as an attribute value in the OSM
            // file, where characters are escaped one by one, and as a CDATA section in the GPX
            // file, where no escape exists.
            tags.add("k=" + t);
            osm.writePoint(1, 2, &tags);
            gpx.writeWayPt(1, 2, 0, "", 0, "", t);  // a description: a CDATA section
        }
        ASSERT_TRUE(osm.save());
        ASSERT_TRUE(gpx.save());
        files = {path("empty.osm"), path("empty.gpx"), path("texts.osm"), path("texts.gpx")};
    }
    const std::vector<std::string> lines = etreeTexts(files);
    std::vector<std::string> seen;
    int parsed = 0;
    // A marked value's line is a repr and so starts with a quote, which means it cannot be
    // mistaken for a FILE line.
    for (const std::string& line : lines) {
        if (line.rfind("FILE ", 0) == 0)
            ++parsed;
        else
            seen.push_back(line);
    }
    EXPECT_EQ(parsed, 4) << ::testing::PrintToString(lines);
    // Python's repr of each text, in the two files' order: the OSM values, then the GPX ones.
    std::string script = "import sys\nfor t in sys.argv[1:]:\n    print(repr(t.replace('\\r\\n', '\\n')))\n";
    std::vector<std::string> arguments{"-c", script};
    // Round 0 is for the OSM attributes, round 1 for the GPX descriptions, in the order the files
    // were passed. XML lets an attribute keep a tab, line feed or carriage return only when it is
    // written as a numeric reference; a literal one would be read as something else. CDATA has no
    // references, so its carriage return arrives as a line feed. The expected texts also go
    // through Python's repr, so its quoting need not be imitated here.
    for (int round = 0; round < 2; ++round)
        for (std::string t : held) {
            if (round == 1) {  // element text: a parser reads CR as LF
                for (char& c : t)
                    if (c == '\r') c = '\n';
            }
            arguments.push_back(t);
        }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("sys"), arguments, output));
    std::vector<std::string> expected;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    EXPECT_EQ(seen, expected);
}

// Placemarks we write, read by GDAL: names, the geometry's type and coordinates (longitude
// and latitude; the altitude of each vertex follows them), and our reader agreeing.
TEST_F(ExchangeCheckersTest, OgrinfoReadsOurKmlFiles) {
    struct Place {
        int type;
        std::string name;
        TpolyXyValues xy;
        double z;
    };
    // Types are 1 for a point, 2 for a line and 6 for a polygon. Only writePoint takes an
    // altitude, so z has to be 0 for the others, as the check expects that z on each vertex.
    const std::vector<Place> places = {
        {1, "Mill & \"pond\" <1>", {{{-1.5, 51.25}}}, 12.5},
        {1, "Caf\xC3\xA9", {{{179.999999, -89.999999}}}, 0},
        {2, "Lane", {{{0, 50}, {0.5, 50.5}, {1, 51.000001}}}, 0},
        {6, "Field", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}}, 0},
    };
    const std::string name = path("sweep.kml");
    TkmlWrite writer(name, "Sweep", "a ]]> b");
    for (const Place& p : places) {
        if (p.type == 1)
            writer.writePoint(p.xy[0][0].x, p.xy[0][0].y, p.z, p.name, "style & \"id\"", "about " + p.name);
        else if (p.type == 2)
            writer.writeLine(p.xy[0], p.name, "", "");
        else
            writer.writePoly(p.xy, p.name, "", "");
    }
    ASSERT_TRUE(writer.save()) << writer.lastError();

    // GDAL's two KML drivers: libkml's, which it takes first, and its own.
    for (const std::vector<std::string>& driver : {std::vector<std::string>{}, {"--config", "GDAL_SKIP", "LIBKML"}}) {
        // An empty option list leaves the choice of driver to GDAL; the other list makes it skip
        // LIBKML, so the same file is read a second time by the plain KML driver.
        const std::vector<OgrFeature> features = ogrinfoFeatures(name, driver);
        const std::string which = driver.empty() ? "LIBKML" : "KML";
        ASSERT_EQ(features.size(), places.size()) << which;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Place& p = places[i];
            Tags f = features[i].fields;
            // The name field is accepted in either spelling, capitalised first, so one check
            // serves both drivers.
            EXPECT_EQ(f.count("Name") ? f["Name"] : f["name"], p.name) << which;
            // Three numbers a vertex here, unlike flat: the first place gives -1.5, 51.25, 12.5.
            // The place's one z is repeated for each of its vertices.
            std::vector<double> expected;
            for (const Txyvalues& chain : p.xy)
                for (const xyrec& v : chain) expected.insert(expected.end(), {v.x, v.y, p.z});
            expectCoordinates(features[i].coordinates, expected, which + " " + p.name);
        }
    }
    Tkml ours(name);
    for (const Place& p : places) {
        ASSERT_TRUE(ours.getnext());
        EXPECT_EQ(ours.obName, p.name);
        EXPECT_EQ(ours.obType, p.type);
        EXPECT_EQ(ours.xy, p.xy);
    }
}

// Our GML fixtures of each dialect, read by GDAL's GML driver and by Tgml: the same number
// of features, the same vertices (ours with polygons turned clockwise, so compared as
// sorted pairs), feature codes and texts. GDAL writes its schema guess beside the file, so
// each fixture is read from a copy.
TEST_F(ExchangeCheckersTest, OgrinfoReadsOurGmlFixtures) {
    // A ring and its reverse hold the same pairs, so sorting makes them equal: 0,0 0,1 1,1 0,0
    // gives 0,0 0,0 0,1 1,1 in both directions. The pairs are compared exactly, without a
    // tolerance, so both readers must arrive at the same doubles.
    const auto sortedPairs = [](const std::vector<double>& numbers) {
        std::vector<std::pair<double, double>> pairs;
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.emplace_back(numbers[i], numbers[i + 1]);
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    for (const char* fixture : {"topographic.gml", "openmap.gml", "opennames.gml"}) {
        const std::string copy = file(fixture, readFileBytes(std::string(plat::testing::testDir()) + "data/" + fixture));
        std::vector<OgrFeature> theirs = ogrinfoFeatures(copy);
        Tgml ours(copy);
        ASSERT_TRUE(ours.lastError().empty()) << ours.lastError();
        std::size_t read = 0;
        // Pairs the two readings one to one: each object of ours looks for a GDAL feature with the
        // same vertices and removes it from the list. What is left at the end are features that
        // only GDAL read.
        while (ours.getnext()) {
            ++read;
            const std::vector<std::pair<double, double>> vertices = sortedPairs(flat(ours.xy));
            const auto same = std::find_if(theirs.begin(), theirs.end(), [&](const OgrFeature& f) {
                return sortedPairs(f.coordinates) == vertices;
            });
            ASSERT_NE(same, theirs.end()) << fixture << ": " << ours.caption << " at " << read;
            Tags f = same->fields;
            // The caption is looked for in textString, then distinctiveName, then text. When a
            // feature has none of them, the last lookup gives an empty text, so an empty caption
            // is expected.
            const std::string text = f.count("textString") ? f["textString"]
                                     : f.count("distinctiveName") ? f["distinctiveName"]
                                                                  : f["text"];
            EXPECT_EQ(ours.caption, text) << fixture << " at " << read;
            // A feature without a code in GDAL's reading is expected as 0 in ours.
            EXPECT_EQ(std::to_string(ours.featureCode), f.count("featureCode") ? f["featureCode"] : "0")
                << fixture << " at " << read;
            if (f.count("fid")) {
                EXPECT_EQ(ours.fid, f["fid"]) << fixture;
            }
            // Keeps a second object with the same vertices from matching the same feature again.
            // It must come last, since the erase invalidates the iterator; the fields were copied
            // before.
            theirs.erase(same);
        }
        // Without this a fixture from which both readers got nothing would pass, as the list of
        // leftovers would be empty as well.
        EXPECT_GT(read, 1u) << fixture;
        EXPECT_TRUE(theirs.empty()) << fixture << ": " << theirs.size() << " more features in GDAL's reading";
    }
}

// GML that ogr2ogr writes, version 2 and 3, from a source with a coordinate system (srsName
// written) and one without: neither Tgml nor the layer import reads it as one of the
// national dialects, and both say why rather than giving nothing.
TEST_F(ExchangeCheckersTest, GmlOfOtherToolsIsRefusedWithItsReason) {
    const std::string json = file("area.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                                                  R"("properties":{"n":1},"geometry":{"type":"Polygon",)"
                                                  R"("coordinates":[[[0,0],[0,1],[1,1],[0,0]]]}}]})");
    // The source without a coordinate system: its geometry is in the WKT column, and CSV carries
    // no system of its own. GeoJSON above is in longitude and latitude by its standard.
    const std::string csv = file("spot.csv", "WKT,n\n\"POINT (1 2)\",3\n");
    for (const char* format : {"FORMAT=GML2", "FORMAT=GML3"})
        for (const std::string& source : {json, csv}) {
            // The format from its eighth character on and the source's stem make the name, such as
            // GML2_area.gml, so the four combinations do not overwrite each other.
            const std::string gml =
                path(std::string(format).substr(7) + "_" + std::filesystem::path(source).stem().string() + ".gml");
            std::string output;
            ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", {"-f", "GML", "-dsco", format, gml, source}, output))
                << output;
            Tgml reader(gml);
            // The reason is there as soon as the reader is constructed, and it names the file. The
            // import has to pass the same text on in its own err() and leave the layer empty.
            EXPECT_NE(reader.lastError().find("is not of the Ordnance Survey products"), std::string::npos)
                << gml << ": " << reader.lastError();
            EXPECT_NE(reader.lastError().find(gml), std::string::npos) << reader.lastError();
            EXPECT_FALSE(reader.getnext()) << gml;
            TgobArray layer;
            TreadGml import(layer);
            import.filename = gml;
            EXPECT_FALSE(import.doImport()) << gml;
            EXPECT_NE(import.err().find(reader.lastError()), std::string::npos) << import.err();
            EXPECT_EQ(layer.getcount(), 0) << gml;
        }
}

// Checks how geometries of several parts become layer objects, and that the unit of the coordinate
// system is found. One ogr2ogr run makes a folder with a shapefile for each source layer, named
// after it.
TEST_F(ExchangeCheckersTest, TReadShpReadsShapefilesOgr2ogrMade) {
    struct Source {
        const char* layer;
        const char* geometryType;
        std::vector<std::string> features;  // GeoJSON features
    };
    const Source sources[] = {
        {"points", "wkbPoint",
         {R"({"type":"Feature","properties":{"name":"p","n":1},"geometry":{"type":"Point","coordinates":[1.5,2.5]}})",
          R"({"type":"Feature","properties":{"name":"q","n":2},"geometry":{"type":"Point","coordinates":[3,4]}})"}},
        {"lines", "wkbMultiLineString",
         {R"({"type":"Feature","properties":{"name":"l","n":3},"geometry":{"type":"MultiLineString","coordinates":[[[0,0],[1,1],[2,0]],[[5,5],[6,6]]]}})"}},
        {"polys", "wkbMultiPolygon",
         {R"({"type":"Feature","properties":{"name":"holed","n":4},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[2,4],[4,4],[4,2],[2,2]]]}})",
          R"({"type":"Feature","properties":{"name":"two","n":5},"geometry":{"type":"MultiPolygon","coordinates":[[[[20,0],[30,0],[30,10],[20,0]]],[[[40,0],[50,0],[50,10],[40,0]]]]}})"}},
        {"multi", "wkbMultiPoint",
         {R"({"type":"Feature","properties":{"name":"m","n":6},"geometry":{"type":"MultiPoint","coordinates":[[0,0],[1,1],[2,2]]}})"}},
    };
    std::string vrt = "<OGRVRTDataSource>";
    for (const Source& s : sources) {
        std::string collection = R"({"type":"FeatureCollection","features":[)";
        for (std::size_t i = 0; i < s.features.size(); ++i) collection += (i ? "," : "") + s.features[i];
        const std::string json = file(std::string(s.layer) + ".geojson", collection + "]}");
        vrt += std::string("<OGRVRTLayer name=\"") + s.layer + "\"><SrcDataSource>" + json +
               "</SrcDataSource><GeometryType>" + s.geometryType + "</GeometryType></OGRVRTLayer>";
    }
    const std::string source = file("sources.vrt", vrt + "</OGRVRTDataSource>");
    const std::string folder = path("gdal");
    std::string output;
    // The option -a_srs only assigns the system and does not transform the coordinates, so the
    // small numbers of the sources stay. EPSG:2227 measures in US survey feet.
    ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", {"-f", "ESRI Shapefile", "-a_srs", "EPSG:2227", folder, source}, output))
        << output;

    // Lines keep their parts in one object: l has 2. A multipolygon is split into an object for
    // each outer ring, so "two" appears twice with the same table row, while the holed polygon
    // stays one object of 2 rings. A multipoint of 3 gives three points.
    struct Expected {
        const char* layer;
        std::vector<std::string> names;  // of the objects in layer order
        std::vector<int> types, parts;
    } const expected[] = {
        {"points", {"p", "q"}, {1, 1}, {1, 1}},
        {"lines", {"l"}, {2}, {2}},
        {"polys", {"holed", "two", "two"}, {6, 6, 6}, {2, 1, 1}},
        {"multi", {"m", "m", "m"}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Expected& e : expected) {
        TgobArray layer;
        TReadShp reader;
        ASSERT_TRUE(reader.Read(layer, folder + "/" + e.layer + ".shp")) << e.layer << ": " << reader.err();
        // The metres in a US survey foot, 1200 / 3937, taken from the coordinate system written
        // beside the shapefile.
        EXPECT_DOUBLE_EQ(reader.originalMultiply, 0.3048006096012192) << e.layer;
        ASSERT_EQ(layer.getcount(), static_cast<int>(e.names.size())) << e.layer;
        for (int i = 0; i < layer.getcount(); ++i) {
            const Tgob& g = *layer.getItem(i);
            EXPECT_EQ(g.getdata("name"), e.names[static_cast<std::size_t>(i)]) << e.layer << " " << i;
            EXPECT_EQ(g.obType(), e.types[static_cast<std::size_t>(i)]) << e.layer << " " << i;
            EXPECT_EQ(g.xy.size(), static_cast<std::size_t>(e.parts[static_cast<std::size_t>(i)])) << e.layer << " " << i;
        }
    }
}

// Building-sized squares (1 to 20 m a side) over 5 degrees, reprojected by ogr2ogr to
// longitude and latitude: every one is read, however small its area in square degrees.
TEST_F(ExchangeCheckersTest, TReadShpKeepsSmallPolygonsOgr2ogrReprojectedToDegrees) {
    std::string collection = R"({"type":"FeatureCollection","features":[)";
    // Appends a closed square of five vertices, starting at its lower left corner and running
    // clockwise. n doubles as the table value and as the test for a separating comma, so the first
    // call must pass 0 and the later ones the next numbers.
    const auto add = [&](int n, double x, double y, double side) {
        const std::string a = std::to_string(x), b = std::to_string(y), c = std::to_string(x + side),
                          d = std::to_string(y + side);
        collection += std::string(n ? "," : "") + R"({"type":"Feature","properties":{"n":)" + std::to_string(n) +
                      R"(},"geometry":{"type":"Polygon","coordinates":[[[)" + a + "," + b + "],[" + a + "," + d +
                      "],[" + c + "," + d + "],[" + c + "," + b + "],[" + a + "," + b + "]]]}}";
    };
    constexpr int kSmall = 100;
    add(0, 0, 0, 1000);
    add(1, 556000, 556000, 1000);  // the two corners span 5 degrees
    // The sides run from 1 to 20 and start again: k = 19 gives 20 and k = 20 gives 1. The last
    // square lies near 495,000 east, inside the two corner squares, so those alone set the extent.
    // A side of 1 m is about 0.000009 degrees, an area of some 8e-11 square degrees.
    for (int k = 0; k < kSmall; ++k) add(k + 2, 5000.0 * k + 123.25, 4100.0 * k + 77.5, 1 + k % 20);
    const std::string json = file("squares.geojson", collection + "]}");
    const std::string shp = path("degrees.shp");
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        "ogr2ogr", {"-f", "ESRI Shapefile", "-s_srs", "EPSG:3857", "-t_srs", "EPSG:4326", shp, json}, output))
        << output;

    TgobArray layer;
    TReadShp reader;
    ASSERT_TRUE(reader.Read(layer, shp)) << reader.err();
    EXPECT_GT(layer.x2 - layer.x1, 4.9);
    // The count and the numbers together show that no square was dropped or moved: object i must
    // carry n = i. One ring of five vertices each shows that no close vertices were merged either.
    ASSERT_EQ(layer.getcount(), kSmall + 2);
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        EXPECT_EQ(g.getdata("n"), std::to_string(i)) << i;
        ASSERT_EQ(g.xy.size(), 1u) << i;
        EXPECT_EQ(g.xy[0].size(), 5u) << i;
    }
}

TEST_F(ExchangeCheckersTest, OgrinfoReadsOurShapefiles) {
    const std::string folder = path("ours");
    std::filesystem::create_directory(folder);
    TgobArray layer;
    layer.addColumn("kind", "", 1);
    layer.addColumn("height", "", 6);
    // Each object gets the same height and style; caption and kind vary. setcol addresses the
    // columns by their position, 0 for kind and 1 for height, in the order they were added above.
    const auto add = [&](int type, TpolyXyView xy, const std::string& caption, const std::string& kind) {
        const int at = layer.add(type, xy);
        layer.getItem(at)->setCaption(caption);
        layer.getItem(at)->setcol(0, kind);
        layer.getItem(at)->setcol(1, "1.25");
        layer.getItem(at)->styleNumber = 7;
    };
    add(1, {{{1.5, 2.5}}}, "Mill", "wood");
    add(1, {{{3, 4}}}, "Caf\xC3\xA9", "stone, old");
    add(2, {{{0, 0}, {1, 1}, {2, 0}}, {{5, 5}, {6, 6}}}, "Lane", "path");
    // The outer ring is clockwise and the hole anticlockwise, which is the direction the shapefile
    // format prescribes for each.
    add(6, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}, "Field", "grass");
    // A shapefile holds one kind of geometry, so the mixed layer is written three times, each time
    // with the type whose objects are wanted: 2 points, 1 line and 1 polygon.
    for (const auto& [type, name] : {std::pair{1, "pts"}, std::pair{2, "lns"}, std::pair{6, "pls"}}) {
        TwriteSHP writer;
        ASSERT_TRUE(writer.Write(layer, type, folder + "/" + name + ".shp")) << writer.err();
    }
    // GDAL opens the folder as one data source whose layers carry the names of the files.
    const std::vector<OgrFeature> features = ogrinfoFeatures(folder);
    const std::vector<OgrFeature> points = inLayer(features, "pts"), lines = inLayer(features, "lns"),
                                  polys = inLayer(features, "pls");
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(polys.size(), 1u);
    expectCoordinates(points[0].coordinates, {1.5, 2.5}, "first point");
    expectCoordinates(points[1].coordinates, {3, 4}, "second point");
    expectCoordinates(lines[0].coordinates, {0, 0, 1, 1, 2, 0, 5, 5, 6, 6}, "the line's two parts");
    // Item 3 is the polygon, the fourth object added. The expected vertices come from the layer
    // rather than from the literals above, so they follow the rings as the layer holds them.
    std::vector<double> rings;
    for (const Txyvalues& ring : layer.getItem(3)->xy)
        for (const xyrec& p : ring) rings.insert(rings.end(), {p.x, p.y});
    expectCoordinates(polys[0].coordinates, rings, "polygon with its hole");
    Tags first = points[0].fields;
    // ID is the object's number counted from 0. The layer's own columns come back in capitals:
    // kind as KIND, height as HEIGHT.
    EXPECT_EQ(first["ID"], "0");
    EXPECT_EQ(first["CAPTION"], "Mill");
    EXPECT_EQ(first["STYLE_NUM"], "7");
    EXPECT_EQ(first["KIND"], "wood");
    EXPECT_EQ(std::stod(first["HEIGHT"]), 1.25);
    Tags second = points[1].fields;
    EXPECT_EQ(second["ID"], "1");
    EXPECT_EQ(second["CAPTION"], "Caf\xC3\xA9") << "the table's page is marked";
    EXPECT_EQ(second["KIND"], "stone, old");
    EXPECT_EQ(lines[0].fields.at("CAPTION"), "Lane");
    EXPECT_EQ(polys[0].fields.at("CAPTION"), "Field");
}

// Polygons whose rings are stored in any direction: GDAL takes each ring for what it is, and
// shapely finds every polygon valid with its area.
TEST_F(ExchangeCheckersTest, ShapelyFindsOurPolygonsValidWhateverTheStoredDirection) {
    const std::string python = plat::testing::pythonWith("osgeo.ogr, shapely.wkb");
    if (python.empty()) GTEST_SKIP() << "no Python with GDAL and shapely (python3-gdal, python3-shapely)";
    // With y upwards the corners as listed run clockwise. The ring is closed, first vertex equal
    // to last, so reversing it changes the direction but not the starting point.
    const auto ring = [](double x, double y, double size, bool clockwise) {
        Txyvalues r{{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
        if (!clockwise) std::reverse(r.begin(), r.end());
        return r;
    };
    // The areas follow from the nesting: 100 - 4 = 96 with the hole, 10000 - 2500 + 100 = 7600 for
    // the island, which counts as a second polygon, and 100 + (100 - 4) = 196 for the two outers.
    // A ring taken for the wrong kind would change the area or one of the counts.
    const struct Case {
        const char* what;
        TpolyXyValues rings;
        const char* reading;  // validity, area, polygons, holes
    } cases[] = {
        {"outer anticlockwise, hole clockwise", {ring(0, 0, 10, false), ring(2, 2, 2, true)}, "True 96 1 1"},
        {"one ring anticlockwise", {ring(0, 0, 10, false)}, "True 100 1 0"},
        {"island in a hole, all anticlockwise",
         {ring(0, 0, 100, false), ring(10, 10, 50, false), ring(20, 20, 10, false)}, "True 7600 2 1"},
        {"two outers, the second holed",
         {ring(0, 0, 10, true), ring(20, 0, 10, false), ring(22, 2, 2, false)}, "True 196 2 1"},
    };
    TgobArray layer;
    for (const Case& c : cases) layer.add(6, c.rings);
    TwriteSHP writer;
    ASSERT_TRUE(writer.Write(layer, path("rings.shp"))) << writer.err();
    // Prints one line a feature, in file order, which matches the order of the cases. A plain
    // polygon is wrapped in a list, so that polygons and holes are counted the same way for both
    // geometry types.
    constexpr const char* kScript = R"(
import sys
from osgeo import ogr
import shapely.wkb
source = ogr.Open(sys.argv[1])
for feature in source.GetLayer(0):
    shape = shapely.wkb.loads(bytes(feature.GetGeometryRef().ExportToWkb()))
    parts = list(shape.geoms) if shape.geom_type == "MultiPolygon" else [shape]
    print(shape.is_valid, round(shape.area), len(parts), sum(len(p.interiors) for p in parts))
)";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {"-c", kScript, path("rings.shp")}, output)) << output;
    const std::vector<std::string> lines = linesOf(output);
    ASSERT_EQ(lines.size(), std::size(cases)) << output;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].reading) << cases[i].what;
}

TEST_F(ExchangeCheckersTest, TReadShpReadsTheTextOfShapefilesGdalMadeInTheirPage) {
    // The last literal is split before its "e" because that letter is a hexadecimal digit and
    // would be read as part of the escape. The accented letters exist in both CP1252 and CP850, so
    // none of the three encodings loses one.
    const std::vector<std::string> names = {"B\xC3\xAAta caf\xC3\xA9", "\xC3\x86r\xC3\xB8 Stra\xC3\x9F" "e", "plain"};
    std::string collection = R"({"type":"FeatureCollection","features":[)";
    for (std::size_t i = 0; i < names.size(); ++i)
        collection += std::string(i ? "," : "") + R"({"type":"Feature","properties":{"name":")" + names[i] +
                      R"("},"geometry":{"type":"Point","coordinates":[)" + std::to_string(i) + ",1]}}";
    const std::string source = file("names.geojson", collection + "]}");
    for (const char* encoding : {"UTF-8", "CP1252", "CP850"}) {
        // Each encoding gets its own folder, so the files can all be called names.shp. Whatever
        // page the table is stored in, the names are expected back in UTF-8.
        const std::string folder = path(std::string("page ") + encoding);
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker(
            "ogr2ogr", {"-f", "ESRI Shapefile", "-lco", std::string("ENCODING=") + encoding, folder, source}, output))
            << output;
        TgobArray layer;
        TReadShp reader;
        ASSERT_TRUE(reader.Read(layer, folder + "/names.shp")) << encoding << ": " << reader.err();
        ASSERT_EQ(layer.getcount(), static_cast<int>(names.size())) << encoding;
        for (int i = 0; i < layer.getcount(); ++i)
            EXPECT_EQ(layer.getItem(i)->getdata("name"), names[static_cast<std::size_t>(i)]) << encoding;
    }
}

TEST_F(ExchangeCheckersTest, PythonReadsOurCsvAndDbaseTables) {
    const std::string python = plat::testing::pythonWith("csv, dbfread");
    if (python.empty()) GTEST_SKIP() << "no Python with csv and dbfread (python3-dbfread)";
    TgobArray layer;
    layer.addColumn("note", "", 1);
    layer.addColumn("count", "", 3);
    // The texts hold what a CSV field must quote or double, namely quotes and a comma, then a line
    // feed and a letter beyond ASCII. The same rows go into the dBASE table.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Mill", "plain"}, {"say \"hi\"", "a, b"}, {"two\nlines", "caf\xC3\xA9"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int at = layer.addPoint(100.0 + i, 200.0 + i);
        layer.getItem(at)->setCaption(rows[i].first);
        layer.getItem(at)->setcol(0, rows[i].second);
        layer.getItem(at)->setcol(1, std::to_string(i * 10));
    }
    layer.updateBounds();
    TwriteCsv csv;
    TStringList wanted;
    // The columns to write, in this order. "seed x" stands for the x coordinate: its heading is
    // expected as "x" and its values with two decimals, such as 100.00.
    for (const char* name : {"caption", "seed x", "note", "count"}) wanted.add(name);
    ASSERT_TRUE(csv.write(layer, path("t.csv"), wanted)) << csv.err();
    TwriteSHP shp;
    ASSERT_TRUE(shp.Write(layer, path("t.shp"))) << shp.err();
    // Opening with newline="" hands line ends to the csv module unchanged, as it requires. repr
    // shows text in quotes and numbers without, so the output also proves the type of each dBASE
    // column.
    constexpr const char* kScript = R"(
import csv, sys, dbfread
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        print("CSV", repr(row))
for record in dbfread.DBF(sys.argv[2], encoding=sys.argv[3]):
    print("DBF", repr([record["ID"], record["CAPTION"], record["NOTE"], record["COUNT"]]))
)";
    std::string output;
    // The table's code page is passed as the third argument, so dbfread decodes with the page the
    // writer uses and does not have to find it out.
    ASSERT_TRUE(plat::testing::runChecker(python, {"-c", kScript, path("t.csv"), path("t.dbf"), dbaseCodePage()}, output)) << output;
    const std::vector<std::string> lines = linesOf(output);
    // The line feed in the third caption is handled differently by the two writers: the CSV holds
    // "|" in its place, while the dBASE table keeps it, shown by repr as a backslash and an n.
    // That keeps each record on one line of output, seven in all.
    const std::vector<std::string> expected = {
        "CSV ['caption', 'x', 'note', 'count']",
        "CSV ['Mill', '100.00', 'plain', '0']",
        "CSV ['say \"hi\"', '101.00', 'a, b', '10']",
        "CSV ['two|lines', '102.00', 'caf\xC3\xA9', '20']",
        "DBF [0, 'Mill', 'plain', 0]",
        "DBF [1, 'say \"hi\"', 'a, b', 10]",
        "DBF [2, 'two\\nlines', 'caf\xC3\xA9', 20]",
    };
    EXPECT_EQ(lines, expected) << output;
}
