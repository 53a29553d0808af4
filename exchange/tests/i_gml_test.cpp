/*
 * Opens small GML documents and walks them with getnext, comparing the reader's public fields
 * after each step. The constructor loads the file and settles the dialect version, the bounds and
 * any load error; getnext then sets the fields for the next member and returns false at the end.
 * The checks must therefore follow the order of the file, the more so as some text settings carry
 * over from one text to a later one. Documents come from the data folder or are put together from
 * kHead, member strings and kTail and written with file().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/i_gml.h"
#include "exchange_fixture.h"
#include "platform/testing/build_paths.h"

namespace {

using GmlTest = ExchangeTest;

// The folder name is joined to "data/" directly, so testDir must end with a separator.
std::string fixture(const char* name) { return std::string(plat::testing::testDir()) + "data/" + name; }

// Twice the signed area: positive anticlockwise.
double signedArea(const Txyvalues& ring) {
    // Sums the cross products of neighbouring points, so the ring must repeat its first point at
    // the end. For 0,0 1,0 1,1 0,0 the terms 0, 1 and 0 give 1, twice the area of 0.5. Writing i +
    // 1 < size() keeps an empty ring out of the loop, where size() - 1 would wrap round.
    double sum = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) sum += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return sum;
}

// Binds the osgb and gml prefixes that the members use. A document with this root is read as
// version 2, even when its one member is empty.
const char* const kHead = R"(<?xml version="1.0"?>
<osgb:FeatureCollection xmlns:osgb="http://www.ordnancesurvey.co.uk/xml/namespaces/osgb" xmlns:gml="http://www.opengis.net/gml">
)";
const char* const kTail = "</osgb:FeatureCollection>";

// Builds one text member with a fixed code and anchor point, so that the rendering is what varies.
// Both arguments go into the XML as they are: the rendering must be well-formed elements, or
// empty, and the string must hold no bare ampersand or angle bracket.
std::string textMember(const std::string& rendering, const std::string& string) {
    return "<osgb:topographicMember><osgb:TopographicText fid=\"t\"><osgb:featureCode>10026</osgb:featureCode>"
           "<osgb:textString>" + string + "</osgb:textString>" + rendering +
           "<osgb:anchorPoint><gml:Point><gml:coordinates>1,2</gml:coordinates></gml:Point></osgb:anchorPoint>"
           "</osgb:TopographicText></osgb:topographicMember>\n";
}

}  // namespace

TEST_F(GmlTest, TopographicFeatures) {
    Tgml gml(fixture("topographic.gml"));
    ASSERT_TRUE(gml.lastError().empty()) << gml.lastError();
    // Version and bounds are checked before the first getnext, since opening the file must be
    // enough to set them.
    EXPECT_EQ(gml.version, 2);
    EXPECT_EQ(gml.minx, 530000);
    EXPECT_EQ(gml.miny, 180000);
    EXPECT_EQ(gml.maxx, 530100);
    EXPECT_EQ(gml.maxy, 180100);

    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 20);
    EXPECT_EQ(gml.fid, "osgb1000000000000005");
    EXPECT_EQ(gml.caption, "Mill & Yard");
    EXPECT_EQ(gml.featureCode, 10026);
    EXPECT_EQ(gml.feature, "Buildings Or Structure");
    EXPECT_EQ(gml.stylename(), "Buildings Or Structure");
    EXPECT_EQ(gml.hJustify, 0);
    EXPECT_EQ(gml.Vjustify, 0);
    // The angle of a text goes into textrotation and leaves rotation at 0. The point further down
    // is the reverse, with 45 in rotation and 0 in textrotation.
    EXPECT_EQ(gml.textrotation, -90);
    EXPECT_EQ(gml.rotation, 0);
    EXPECT_DOUBLE_EQ(gml.textheight, 1.5);
    EXPECT_EQ(gml.fontcode, 2);
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530050, 180050}}}));

    ASSERT_TRUE(gml.getnext());  // written anticlockwise with a clockwise hole
    EXPECT_EQ(gml.obType, 6);
    EXPECT_EQ(gml.featureCode, 10021);
    EXPECT_EQ(gml.feature, "Building");
    EXPECT_EQ(gml.theme, "Buildings");
    ASSERT_EQ(gml.xy.size(), 2u);
    // The reader turns both rings, so that an outer ring comes out clockwise, with a negative sum,
    // and its hole anticlockwise. The next polygon is clockwise already and must not be turned.
    EXPECT_LT(signedArea(gml.xy[0]), 0);
    EXPECT_GT(signedArea(gml.xy[1]), 0);
    EXPECT_EQ(gml.xy[0].size(), 5u);
    EXPECT_TRUE(gml.caption.empty());

    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 6);
    EXPECT_EQ(gml.feature, "General Surface - Multi Surface");
    ASSERT_EQ(gml.xy.size(), 1u);
    EXPECT_LT(signedArea(gml.xy[0]), 0);  // clockwise as written

    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 2);
    EXPECT_EQ(gml.feature, "Building - Outline");
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530010, 180010}, {530040, 180010}, {530040.5, 180040.25}}}));

    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 1);
    EXPECT_EQ(gml.feature, "10022");
    EXPECT_EQ(gml.stylename(), "10022");
    EXPECT_EQ(gml.rotation, 45);
    // The -90 of the first text is gone by now, although its height and font are still held for
    // the next text.
    EXPECT_EQ(gml.textrotation, 0);

    ASSERT_TRUE(gml.getnext());  // a text without rendering keeps the one before's
    EXPECT_EQ(gml.obType, 20);
    EXPECT_EQ(gml.fid, "osgb1000000000000006");
    EXPECT_EQ(gml.caption, "Hall");
    // The height and font were set by the first member and have outlived two polygons, a line and
    // a point. Moving the texts in the data file would change what is expected here.
    EXPECT_DOUBLE_EQ(gml.textheight, 1.5);
    EXPECT_EQ(gml.fontcode, 2);

    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 2);
    EXPECT_EQ(gml.feature, "10999");
    EXPECT_FALSE(gml.getnext());
    // Read after getnext has returned false, when the progress must stand at its end.
    EXPECT_EQ(gml.percent(), 100);
}

TEST_F(GmlTest, AnchorPositions) {
    // The horizontal code changes after three positions, in the order 1, 0, 2, and the vertical
    // code runs through 100, 0, 500 within each three. Position 5 is the last of the second three
    // and so gives 0 and 500.
    const struct {
        int position;
        int h, v;
    } cases[] = {{0, 1, 100}, {1, 1, 0}, {2, 1, 500}, {3, 0, 100}, {4, 0, 0}, {5, 0, 500}, {6, 2, 100}, {8, 2, 500}};
    std::string members;
    for (const auto& c : cases)
        members += textMember("<osgb:textRendering><osgb:anchorPosition>" + std::to_string(c.position) +
                                  "</osgb:anchorPosition></osgb:textRendering>",
                              "p" + std::to_string(c.position));
    members += textMember("<osgb:textRendering><osgb:anchorPosition>9</osgb:anchorPosition></osgb:textRendering>",
                          "beyond");
    Tgml gml(file("anchors.gml", kHead + members + kTail));
    // The members come back in the order they were written, which is what pairs them with the
    // cases. As they share one file, each position must also replace the settings of the one
    // before.
    for (const auto& c : cases) {
        ASSERT_TRUE(gml.getnext());
        EXPECT_EQ(gml.hJustify, c.h) << c.position;
        EXPECT_EQ(gml.Vjustify, c.v) << c.position;
    }
    ASSERT_TRUE(gml.getnext());  // no such anchor: the one before's stays
    // These are the values of position 8, so the check relies on that case being the last in the
    // table.
    EXPECT_EQ(gml.hJustify, 2);
    EXPECT_EQ(gml.Vjustify, 500);
}

TEST_F(GmlTest, RoadCaptions) {
    // Name and number are joined as name, dash, number whichever comes first in the file, and one
    // alone stands without the dash.
    const struct {
        const char* children;
        const char* caption;
    } cases[] = {
        {"<osgb:roadName>High Street</osgb:roadName><osgb:roadNumber>A1</osgb:roadNumber>", "High Street - A1"},
        {"<osgb:roadNumber>A1</osgb:roadNumber><osgb:roadName>High Street</osgb:roadName>", "High Street - A1"},
        {"<osgb:roadNumber>B2</osgb:roadNumber>", "B2"},
        {"<osgb:roadName>Lane</osgb:roadName>", "Lane"},
    };
    std::string members;
    // The roads share one file, so a name left over from the road before would show: B2 follows
    // High Street - A1 and must come out as B2 alone.
    for (const auto& c : cases)
        members += std::string("<osgb:roadCLineMember><osgb:RoadCLine>") + c.children +
                   "<osgb:polyline><gml:LineString><gml:coordinates>0,0 1,1</gml:coordinates></gml:LineString>"
                   "</osgb:polyline></osgb:RoadCLine></osgb:roadCLineMember>";
    Tgml gml(file("roads.gml", kHead + members + kTail));
    for (const auto& c : cases) {
        ASSERT_TRUE(gml.getnext());
        EXPECT_EQ(gml.obType, 2);
        EXPECT_EQ(gml.caption, c.caption);
        // These roads are written without a fid, and the field must then be empty.
        EXPECT_TRUE(gml.fid.empty());
    }
}

TEST_F(GmlTest, AddressPoints) {
    const std::string members = R"(<osgb:addressPointMember><osgb:AddressPoint>
 <osgb:postalAddress><osgb:buildingNumber>12</osgb:buildingNumber><osgb:thoroughfare>High Street</osgb:thoroughfare>
  <osgb:dependentLocality>Marsh</osgb:dependentLocality><osgb:postTown>Town</osgb:postTown><osgb:postCode>AB1 2CD</osgb:postCode></osgb:postalAddress>
 <osgb:addressStatus><osgb:structureType>Residential</osgb:structureType></osgb:addressStatus>
 <osgb:point><gml:Point><gml:coordinates>10,20</gml:coordinates></gml:Point></osgb:point>
</osgb:AddressPoint></osgb:addressPointMember>
<osgb:addressPointMember><osgb:AddressPoint><osgb:postalAddress><osgb:thoroughfare>Lane</osgb:thoroughfare></osgb:postalAddress>
 <osgb:point><gml:Point><gml:coordinates>30,40</gml:coordinates></gml:Point></osgb:point></osgb:AddressPoint></osgb:addressPointMember>
<osgb:addressPointMember><osgb:Other/></osgb:addressPointMember>
<osgb:cartographicMember><osgb:Unknown/></osgb:cartographicMember>
)";
    Tgml gml(file("addresses.gml", kHead + members + kTail));
    // The flag is not set by opening the file; it turns true with the first address member read.
    EXPECT_FALSE(gml.isAddressPoint);
    ASSERT_TRUE(gml.getnext());
    EXPECT_TRUE(gml.isAddressPoint);
    EXPECT_EQ(gml.obType, 1);
    // The caption is the building number and the thoroughfare with a blank between them. The
    // second address has no number and gives "Lane" with no leading blank.
    EXPECT_EQ(gml.caption, "12 High Street");
    EXPECT_EQ(gml.feature, "Residential");
    EXPECT_EQ(gml.locality, "Marsh");
    EXPECT_EQ(gml.town, "Town");
    EXPECT_EQ(gml.postcode, "AB1 2CD");
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{10, 20}}}));
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.caption, "Lane");
    // Without a structure type the feature is the text "0" and not empty, so a test for emptiness
    // would not find it. The town, by contrast, is cleared and does not carry over from the first
    // address.
    EXPECT_EQ(gml.feature, "0");
    EXPECT_TRUE(gml.town.empty());
    // Members without their feature element keep the member's type and no geometry.
    ASSERT_TRUE(gml.getnext());
    // The type tells which member it was: 52 for an address point member, 50 for a cartographic
    // one. Such members are still returned, so a caller has to cope with an empty xy before it
    // takes a first point.
    EXPECT_EQ(gml.obType, 52);
    EXPECT_TRUE(gml.xy.empty());
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 50);
    EXPECT_FALSE(gml.getnext());
}

TEST_F(GmlTest, CoordinateLists) {
    // With commas, blanks part the tuples and the first two numbers of each count, so "1,2,9
    // 3,4,9.5" gives two points even with dimension 2. Without commas the dimension sets the
    // stride: 1 2 9 3 4 9 in threes gives 1,2 and 4,9 no place. An incomplete tuple at the end is
    // dropped, and a word that is no number reads as 0.
    const struct {
        const char* text;
        int dimension;
        Txyvalues xy;
    } cases[] = {
        {"1,2 3,4", 2, {{1, 2}, {3, 4}}},
        {"1,2,9 3,4,9.5", 2, {{1, 2}, {3, 4}}},  // x and y of each tuple
        {" 1.5,2.5\n\t3,4 ", 2, {{1.5, 2.5}, {3, 4}}},
        {"1,2 3", 2, {{1, 2}}},
        {"1 2 3 4 5", 2, {{1, 2}, {3, 4}}},  // an odd count drops the last
        {"1 2 9 3 4 9", 3, {{1, 2}, {3, 4}}},
        {"1 2 9 3 4", 3, {{1, 2}}},
        {"a 2", 2, {{0, 2}}},
        {"", 2, {}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each list starts from an empty result.
        Txyvalues xy;
        gmlCoordinates(c.text, c.dimension, xy);
        EXPECT_EQ(xy, c.xy) << c.text;
    }
    // A 3D posList in a file.
    Tgml gml(file("three.gml", std::string(kHead) +
                                   "<osgb:lineMember><osgb:Line><osgb:polyline><gml:LineString><gml:posList "
                                   "srsDimension=\"3\">1 2 3 4 5 6</gml:posList></gml:LineString></osgb:polyline>"
                                   "</osgb:Line></osgb:lineMember>" + kTail));
    ASSERT_TRUE(gml.getnext());
    // The stride comes from srsDimension. In threes the six numbers give 1,2 and 4,5; in twos they
    // would give three points, 1,2 3,4 and 5,6.
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{1, 2}, {4, 5}}}));
}

TEST_F(GmlTest, ARingThatRunsBackOverItselfIsTidied) {
    // Two squares joined by a bridge walked there and back.
    const std::string ring = "0,0 0,1 1,1 1,0.5 3,0.5 3,1 4,1 4,0 3,0 3,0.5 1,0.5 1,0 0,0";
    Tgml gml(file("tidy.gml", std::string(kHead) +
                                  "<osgb:areaMember><osgb:Area><osgb:polygon><gml:Polygon><gml:outerBoundaryIs>"
                                  "<gml:LinearRing><gml:coordinates>" + ring + "</gml:coordinates></gml:LinearRing>"
                                  "</gml:outerBoundaryIs></gml:Polygon></osgb:polygon></osgb:Area></osgb:areaMember>" +
                                  kTail));
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 6);
    // The bridge between 1,0.5 and 3,0.5 is walked both ways and encloses nothing. Taking it out
    // leaves the square from x 0 to 1 and the one from 3 to 4, as two rings of the same polygon.
    EXPECT_EQ(gml.xy.size(), 2u);
}

TEST_F(GmlTest, OpenMapFeatures) {
    Tgml gml(fixture("openmap.gml"));
    ASSERT_TRUE(gml.lastError().empty()) << gml.lastError();
    EXPECT_EQ(gml.version, 3);
    EXPECT_EQ(gml.minx, 530000);
    EXPECT_EQ(gml.maxy, 181000);
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 6);
    EXPECT_EQ(gml.feature, "Building");
    EXPECT_EQ(gml.featureCode, 15014);
    EXPECT_FALSE(gml.multipart);
    // This ring comes out anticlockwise, so the clockwise order of outer rings in the topographic
    // features must not be relied on for this dialect.
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530100, 180100}, {530200, 180100}, {530200, 180200}, {530100, 180100}}}));
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 2);
    EXPECT_EQ(gml.feature, "Road");
    EXPECT_EQ(gml.caption, "High Street");
    EXPECT_EQ(gml.DescriptiveTerm, "Main Road");
    // The number stays in its own field and the caption is the name alone, unlike the road members
    // of version 2, where the two are joined.
    EXPECT_EQ(gml.roadNumber, "A1");
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530000, 180000}, {530500.5, 180500.25}, {531000, 181000}}}));
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 20);
    EXPECT_EQ(gml.caption, "Marsh End");
    EXPECT_EQ(gml.textheight, 32);
    EXPECT_EQ(gml.rotation, 12.5);
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530300, 180700}}}));
    EXPECT_FALSE(gml.getnext());
}

TEST_F(GmlTest, OpenMapSurfacesOfSeveralParts) {
    // The patch is used twice in one surface. Its content does not matter, only that two patches
    // make the feature multipart and give one ring each.
    const std::string patch = "<gml:PolygonPatch><gml:exterior><gml:LinearRing><gml:posList>0 0 1 0 1 1 0 0</gml:posList>"
                              "</gml:LinearRing></gml:exterior></gml:PolygonPatch>";
    Tgml gml(file("parts.gml", "<omap:FeatureCollection xmlns:omap=\"o\" xmlns:gml=\"g\">"
                               "<omap:featureMember><omap:Woodland><omap:fontHeight>Medium</omap:fontHeight></omap:Woodland></omap:featureMember>"
                               "<omap:featureMember><omap:Woodland><omap:geometry><gml:Surface><gml:patches>" +
                                   patch + patch + "</gml:patches></gml:Surface></omap:geometry></omap:Woodland>"
                                                   "</omap:featureMember></omap:FeatureCollection>"));
    ASSERT_TRUE(gml.getnext());  // the member without geometry is passed over
    EXPECT_EQ(gml.obType, 6);
    EXPECT_TRUE(gml.multipart);
    EXPECT_EQ(gml.xy.size(), 2u);
    // The Medium height was read from the first member, which has no geometry and is not returned.
    // The second member sets no height, so the 16 is carried over to it.
    EXPECT_EQ(gml.textheight, 16);
    // The count includes the member that was passed over, so it can exceed the number of features
    // returned.
    EXPECT_EQ(gml.cnt, 2);
    EXPECT_FALSE(gml.getnext());
}

TEST_F(GmlTest, OpenNamesPlaces) {
    Tgml gml(fixture("opennames.gml"));
    ASSERT_TRUE(gml.lastError().empty()) << gml.lastError();
    EXPECT_EQ(gml.version, 32);  // known before the first feature
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 1);
    EXPECT_EQ(gml.feature, "Named Place");
    EXPECT_EQ(gml.caption, "Kings Cross");
    EXPECT_EQ(gml.town, "London");
    EXPECT_TRUE(gml.postcode.empty());
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{530123, 180456}}}));
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.caption, "Angel");
    EXPECT_EQ(gml.postcode, "place-2");
    // The town belongs to one place: London, set by the first, must be gone here. The postcode
    // likewise is empty for the first place and filled for the second.
    EXPECT_TRUE(gml.town.empty());
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{531000.5, 181000.25}}}));
    EXPECT_FALSE(gml.getnext());
}

TEST_F(GmlTest, APlaceNameElementSwitchesTheDialect) {
    Tgml gml(file("switch.gml", "<c xmlns:gml=\"g\" xmlns:gn=\"n\" xmlns:names=\"m\"><x/><name:NamedPlace/>"
                                "<gml:featureMember><names:NamedPlace gml:id=\"a\"><gn:geometry><gml:Point>"
                                "<gml:pos>5 6</gml:pos></gml:Point></gn:geometry></names:NamedPlace></gml:featureMember></c>"));
    // The bare NamedPlace element stands outside any member and its prefix is not declared, yet
    // the file loads and the version is 32. It yields no feature itself: the one getnext that
    // succeeds returns the place inside the featureMember.
    EXPECT_EQ(gml.version, 32);
    ASSERT_TRUE(gml.getnext());
    EXPECT_EQ(gml.obType, 1);
    EXPECT_EQ(gml.xy, (TpolyXyValues{{{5, 6}}}));
    EXPECT_FALSE(gml.getnext());
}

// Members without content, empty or holding only blanks, are passed over in every dialect,
// and the dialect is told by the first member that holds an element.
TEST_F(GmlTest, EmptyMembersArePassedOver) {
    const std::string place = "<gml:featureMember><names:NamedPlace gml:id=\"a\"><gn:geometry><gml:Point><gml:pos>5 6</gml:pos>"
                              "</gml:Point></gn:geometry></names:NamedPlace></gml:featureMember>";
    const std::string area = "<osgb:topographicMember><osgb:TopographicArea fid=\"f\"><osgb:featureCode>1</osgb:featureCode>"
                             "<osgb:polygon><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>0,0 0,1 1,1 0,0"
                             "</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></osgb:polygon>"
                             "</osgb:TopographicArea></osgb:topographicMember>";
    const std::string road = "<omap:featureMember><omap:Road><omap:geometry><gml:LineString><gml:posList>0 0 1 1</gml:posList>"
                             "</gml:LineString></omap:geometry></omap:Road></omap:featureMember>";
    // The types are the obType of each member getnext returns, in order. An empty
    // topographicMember does appear, as 51 with no geometry, while an empty featureMember leaves
    // no entry in the list.
    struct Case {
        std::string name, text;
        int version;
        std::vector<int> types;
    };
    const std::string names = "<c xmlns:gml=\"g\" xmlns:gn=\"n\" xmlns:names=\"m\">";
    // The second case has an empty member and one of blanks before the place; neither may settle
    // the dialect, which must still come out as 32. The others put the empty member alone, between
    // two places, and first in the version 2 and version 3 dialects.
    const std::vector<Case> cases = {
        {"an empty member alone", std::string(kHead) + "<osgb:topographicMember/>" + kTail, 2, {51}},
        {"an empty member before a place", names + "<gml:featureMember/><gml:featureMember>  </gml:featureMember>" + place + "</c>",
         32, {1}},
        {"an empty member between places", names + place + "<gml:featureMember></gml:featureMember>" + place + "</c>", 32, {1, 1}},
        {"an empty topographic member", std::string(kHead) + "<osgb:topographicMember/>" + area + kTail, 2, {51, 6}},
        {"an empty OpenMap member", "<omap:FeatureCollection xmlns:omap=\"o\" xmlns:gml=\"g\"><omap:featureMember/>" + road +
                                        "</omap:FeatureCollection>",
         3, {2}},
    };
    for (const Case& c : cases) {
        // The cases reuse one file name, so the text is written anew before the reader opens it.
        Tgml gml(file("empty.gml", c.text));
        ASSERT_TRUE(gml.lastError().empty()) << c.name << ": " << gml.lastError();
        EXPECT_EQ(gml.version, c.version) << c.name;
        std::vector<int> types;
        while (gml.getnext()) types.push_back(gml.obType);
        EXPECT_EQ(types, c.types) << c.name;
    }
}

TEST_F(GmlTest, FilesThatDoNotLoad) {
    // One name has no file behind it, and the other file breaks off inside an open member. In both
    // cases the constructor returns normally and the failure shows in lastError; getnext may still
    // be called and gives false.
    for (const std::string& name : {path("missing.gml"), file("cut.gml", std::string(kHead) + "<osgb:areaMember>")}) {
        Tgml gml(name);
        EXPECT_FALSE(gml.lastError().empty()) << name;
        EXPECT_FALSE(gml.getnext()) << name;
        EXPECT_EQ(gml.total, 0);
    }
}
