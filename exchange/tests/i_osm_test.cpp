/*
 * Checks reading OSM XML into points, lines and polygons, writing them back, and a round trip
 * through both. Tosm loads in its constructor, so its error and its counts are known before the
 * first getnext(); osmObjects() then copies each object out. Nodes play two parts: those with
 * usable tags are objects themselves, while the others only lend their places to ways. TosmWrite
 * turns this round by writing the nodes of a line or ring ahead of the way that refers to them. It
 * leaves no file until save() is called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/i_osm.h"
#include "exchange_fixture.h"

namespace {

// One object as read, with its tags as "key=value" lines joined by CR LF. The defaulted comparison
// lets a whole list be checked in one step.
struct OsmObject {
    int type;
    std::int64_t uid;
    Txyvalues vertices;
    std::string features;
    bool operator==(const OsmObject&) const = default;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// OsmObject; without it a mismatch would be shown as raw bytes.
void PrintTo(const OsmObject& o, std::ostream* os) {
    *os << "{" << o.type << ", " << o.uid << ", [";
    for (const xyrec& p : o.vertices) *os << "(" << p.x << " " << p.y << ")";
    *os << "], \"" << o.features << "\"}";
}

std::vector<OsmObject> osmObjects(Tosm& osm) {
    std::vector<OsmObject> objects;
    while (osm.getnext()) {
        // Exactly one chain for each object, even for a way without resolved nodes: that chain is
        // then empty, not absent.
        EXPECT_EQ(osm.xy.size(), 1u);
        objects.push_back({osm.obType, osm.uid, osm.xy.at(0), osm.features});
    }
    return objects;
}

TStringList tagList(std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* line : lines) list.add(line);
    return list;
}

using OsmTest = ExchangeTest;

// Each element tries one rule: node 1 has only a created_by tag, a second node 4 repeats an id,
// node 5 lies where node 2 does, node 6 has no latitude, and reference 99 leads to no node.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6">
 <bounds minlat="50" minlon="-2" maxlat="52" maxlon="0"/>
 <node id="1" lat="51.0" lon="-1.0"><tag k="created_by" v="JOSM"/></node>
 <node id="2" lat="51.1" lon="-1.1"/>
 <node id="3" lat="51.123456789" lon="-1.2"><tag k="source" v="survey"/><tag k="amenity" v="cafe"/><tag k="name" v="Fish &amp; Chips"/></node>
 <node id="4" lat="51.3" lon="-1.3"><tag k="name" v="first"/></node>
 <node id="4" lat="9" lon="9"/>
 <node id="5" lat="51.1" lon="-1.1"/>
 <node id="6" lon="-1.6"><tag k="name" v="no latitude"/></node>
 <node id="7" lat="52" lon="-1"><tag k="name" v="minus one"/></node>
 <way id="10"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="1"/><tag k="building" v="yes"/></way>
 <way id="11"><nd ref="1"/><nd ref="2"/><nd ref="99"/></way>
 <way id="12"><nd ref="99"/><nd ref="2"/><nd ref="3"/><nd ref="2"/></way>
 <way id="13"><nd ref="2"/><nd ref="5"/><nd ref="4"/><tag k="highway" v="path"/><tag k="highway" v="track"/></way>
 <relation id="20"><member type="way" ref="10" role="outer"/><tag k="type" v="multipolygon"/></relation>
 <way id="9007199254740993"/>
</osm>)";

}  // namespace

TEST_F(OsmTest, ObjectsOfAMap) {
    Tosm osm(file("map.osm", kMap));
    EXPECT_TRUE(osm.lastError().empty());
    // Equals the direct children of the root: the bounds, 8 nodes, 5 ways and the relation. Nested
    // tags, references and members are not counted.
    EXPECT_EQ(osm.total, 15);
    // Nodes 1, 2 and 5 have no tag that counts, node 6 has no place, and the second node 4 is a
    // repeat. The relation gives no record either.
    EXPECT_EQ(osm.records, 8);  // 5 ways and the usable nodes 3, 4 and 7
    const xyrec n1{-1.0, 51.0}, n2{-1.1, 51.1}, n3{-1.2, 51.12345679}, n4{-1.3, 51.3};
    // Nodes come out as type 1, ways as 6 when the last resolved vertex is the first again and as
    // 2 otherwise. Way 12 skips reference 99 and becomes the ring 2, 3, 2. The first node 4 wins
    // over its repeat, created_by and source are left out of the tags, and a key given twice keeps
    // both values. The last id is 2 to the power 53 plus 1, which a double cannot hold, so ids
    // must stay integers throughout.
    const std::vector<OsmObject> expected = {
        {1, 3, {{-1.2, 51.123456789}}, "amenity=cafe\r\nname=Fish & Chips"},
        {1, 4, {n4}, "name=first"},
        {1, 7, {{-1, 52}}, "name=minus one"},
        {6, 10, {n1, n2, n3, n1}, "building=yes"},
        {2, 11, {n1, n2}, ""},             // the last reference is missing: a line
        {6, 12, {n2, n3, n2}, ""},         // the first resolved reference closes it
        {2, 13, {n2, n4}, "highway=path\r\nhighway=track"},  // nodes 2 and 5 at one place: one vertex
        {2, 9007199254740993, {}, ""},
    };
    EXPECT_EQ(osmObjects(osm), expected);
    EXPECT_EQ(osm.percent(), 100);
    EXPECT_FALSE(osm.getnext());
}

TEST_F(OsmTest, FilesThatDoNotLoadGiveAnErrorAndNoObjects) {
    struct Case {
        std::string name, bytes, error;
    };
    const Case cases[] = {
        {"missing.osm", "", "does not exist"},
        {"cut.osm", "<osm><node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"a\" v=\"b\"/>", "is not well-formed XML"},
        {"empty.osm", "", "is not well-formed XML"},
        {"none.osm", "<osm version=\"0.6\"><bounds/></osm>", ""},
    };
    for (const Case& c : cases) {
        // The missing and the empty file have the same bytes in the table, so the name decides
        // which one is never created.
        const std::string name = c.name == "missing.osm" ? path(c.name) : file(c.name, c.bytes);
        Tosm osm(name);
        EXPECT_NE(osm.lastError().find(c.error), std::string::npos) << osm.lastError();
        // A well-formed file with nothing but bounds is no error; it just has no records.
        EXPECT_EQ(osm.lastError().empty(), c.error.empty()) << c.name;
        EXPECT_EQ(osm.records, 0);
        EXPECT_FALSE(osm.getnext());
    }
}

TEST_F(OsmTest, WrittenFileLineByLine) {
    const std::string name = path("out.osm");
    TosmWrite writer(name);
    // The order of the tags is kept in the file, so name comes before amenity.
    const TStringList mill = tagList({"name=Mill", "amenity=cafe"});
    writer.writePoint(-1, 51.25, &mill);
    const TStringList road = tagList({"highway=residential", "name=A \"B\" & <C>"});
    writer.writeLine({{0, 50}, {0.5, 50.5}, {1, 51}}, &road);
    // Each ring becomes a way of its own without tags; the tags go to a relation that names the
    // first ring outer and the second inner.
    writer.writePolygon({{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}}, &mill);
    ASSERT_TRUE(writer.save()) << writer.lastError();
    // Nodes, ways and relations are each numbered from 1, which is why node 1 and way 1 can both
    // exist. The last vertex of a closed ring reuses the first node: four vertices give nodes 5,
    // 6, 7 and the references 5, 6, 7, 5. Nodes have six decimals of longitude and seven of
    // latitude, while the bounds have seven for both.
    const std::vector<std::string> expected = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<osm version="0.6">)",
        R"(<bounds minlat="0.0000000" minlon="-1.0000000" maxlat="51.2500000" maxlon="4.0000000"/>)",
        R"(<node id="1" visible="true" version="1" lon="-1.000000" lat="51.2500000">)",
        R"(  <tag k="name" v="Mill"/>)",
        R"(  <tag k="amenity" v="cafe"/>)",
        R"(</node>)",
        R"(<node id="2" visible="true" version="1" lon="0.000000" lat="50.0000000"/>)",
        R"(<node id="3" visible="true" version="1" lon="0.500000" lat="50.5000000"/>)",
        R"(<node id="4" visible="true" version="1" lon="1.000000" lat="51.0000000"/>)",
        R"(<way id="1" visible="true" version="1">)",
        R"( <nd ref="2"/>)",
        R"( <nd ref="3"/>)",
        R"( <nd ref="4"/>)",
        R"( <tag k="highway" v="residential"/>)",
        R"( <tag k="name" v="A &quot;B&quot; &amp; &lt;C&gt;"/>)",
        R"(</way>)",
        R"(<node id="5" visible="true" version="1" lon="0.000000" lat="0.0000000"/>)",
        R"(<node id="6" visible="true" version="1" lon="4.000000" lat="0.0000000"/>)",
        R"(<node id="7" visible="true" version="1" lon="4.000000" lat="4.0000000"/>)",
        R"(<way id="2" visible="true" version="1">)",
        R"( <nd ref="5"/>)",
        R"( <nd ref="6"/>)",
        R"( <nd ref="7"/>)",
        R"( <nd ref="5"/>)",
        R"(</way>)",
        R"(<node id="8" visible="true" version="1" lon="1.000000" lat="1.0000000"/>)",
        R"(<node id="9" visible="true" version="1" lon="2.000000" lat="1.0000000"/>)",
        R"(<node id="10" visible="true" version="1" lon="2.000000" lat="2.0000000"/>)",
        R"(<way id="3" visible="true" version="1">)",
        R"( <nd ref="8"/>)",
        R"( <nd ref="9"/>)",
        R"( <nd ref="10"/>)",
        R"( <nd ref="8"/>)",
        R"(</way>)",
        R"(<relation id="1" visible="true" version="1">)",
        R"(  <tag k="type" v="multipolygon"/>)",
        R"(   <member type="way" ref="2" role="outer"/>)",
        R"(   <member type="way" ref="3" role="inner"/>)",
        R"(  <tag k="name" v="Mill"/>)",
        R"(  <tag k="amenity" v="cafe"/>)",
        R"(</relation>)",
        R"(</osm>)",
    };
    EXPECT_EQ(linesOf(readFileBytes(name)), expected);
}

TEST_F(OsmTest, EmptyWriterBoundsAndNothingWithoutSave) {
    const std::string name = path("empty.osm");
    {
        TosmWrite unsaved(name);
        // Null stands for no tags.
        unsaved.writePoint(1, 2, nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(name));
    TosmWrite writer(name);
    ASSERT_TRUE(writer.save());
    // Untouched limits keep their reversed start, minimum above maximum, so that a first point can
    // replace both.
    EXPECT_EQ(linesOf(readFileBytes(name)).at(2),
              R"(<bounds minlat="2147483647.0000000" minlon="2147483647.0000000" maxlat="-2147483647.0000000" maxlon="-2147483647.0000000"/>)");
    TosmWrite nowhere(path("no such folder/x.osm"));
    EXPECT_FALSE(nowhere.save());
    EXPECT_NE(nowhere.lastError().find("cannot be written"), std::string::npos);
}

TEST_F(OsmTest, WrittenObjectsReadBack) {
    const std::string name = path("round.osm");
    TosmWrite writer(name);
    // These tags hold the characters that attributes must escape. The tab matters too: a
    // conforming XML parser turns a raw tab in an attribute into a space, so it comes back only if
    // written as a character reference.
    const TStringList cafe = tagList({"name=Fish & Chips", "cuisine=<fish>", "note=\"quoted\"\ttab"});
    writer.writePoint(-1, 51.123456789, &cafe);
    const TStringList none;
    writer.writePoint(3, 4, &none);  // no tags: a vertex only
    const TStringList area = tagList({"landuse=grass"});
    writer.writeLine({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, &area);
    ASSERT_TRUE(writer.save());
    Tosm osm(name);
    const std::vector<OsmObject> objects = osmObjects(osm);
    // The four nodes asked for, one tagged point, one bare point and the line's own, yield a
    // single point object; the line makes the second.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].features, "name=Fish & Chips\r\ncuisine=<fish>\r\nnote=\"quoted\"\ttab");
    EXPECT_EQ(objects[0].vertices, (Txyvalues{{-1, 51.1234568}}));  // 6 decimals of longitude, 7 of latitude
    // A closed line was written as a plain way, so it comes back as a polygon: the difference
    // between the two is not stored.
    EXPECT_EQ(objects[1].type, 6);  // the ring ends on its first node
    EXPECT_EQ(objects[1].vertices, (Txyvalues{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
}
