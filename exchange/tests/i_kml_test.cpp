/*
 * Checks Tkml, which goes through the placemarks of a KML file, and kmlTuples(), which splits the
 * text of a coordinates element. The constructor loads the file, so valid(), lastError() and the
 * total can be asked before the first getnext(). Each getnext() then replaces the name, style,
 * description, vertices and altitudes of the placemark before. Vertices and altitudes are lists of
 * chains with the same shape, one chain for each point, line or ring.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/i_kml.h"
#include "exchange_fixture.h"

namespace {

using KmlTest = ExchangeTest;

// Placemarks in a folder: tuples one per indented line, a polygon with a hole, a
// MultiGeometry of two points, one without geometry, a name doubled into CDATA.
const char* const kPlaces = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><name>The document</name>
 <Folder><name>A folder</name>
  <Placemark><name>Path &amp; gate</name><styleUrl>#track</styleUrl>
   <description><![CDATA[<b>old</b> way]]></description>
   <LineString><coordinates>
      -1.5,51.25,10
	  -1.25,51.5
      -1,51.75,0.5
   </coordinates></LineString>
  </Placemark>
  <Placemark><name>Field</name>
   <Polygon><outerBoundaryIs><LinearRing><coordinates>0,0,1 4,0,1 4,4,1 0,4,1 0,0,1</coordinates></LinearRing></outerBoundaryIs>
    <innerBoundaryIs><LinearRing><coordinates>1,1 2,1 2,2 1,1</coordinates></LinearRing></innerBoundaryIs></Polygon>
  </Placemark>
 </Folder>
 <Placemark><name>Twins</name><MultiGeometry><Point><coordinates>5,6</coordinates></Point>
  <Point><coordinates>7,8,9</coordinates></Point></MultiGeometry></Placemark>
 <Placemark><name>Nowhere</name><description>&lt;![CDATA[doubled]]&gt;</description></Placemark>
</Document></kml>)";

}  // namespace

TEST_F(KmlTest, PlacemarksWithTheirGeometry) {
    Tkml kml(file("places.kml", kPlaces));
    ASSERT_TRUE(kml.valid()) << kml.lastError();
    // Counts placemarks, not geometries: Twins with its two points is one, and Nowhere without a
    // geometry is one too.
    EXPECT_EQ(kml.total, 4);
    int items = 0;
    kml.onItem = [&](TObject* sender) { items += sender == &kml; };

    ASSERT_TRUE(kml.getnext());
    EXPECT_EQ(kml.obType, 2);
    EXPECT_EQ(kml.obName, "Path & gate");
    EXPECT_EQ(kml.obStyle, "#track");
    EXPECT_EQ(kml.obDesc, "<b>old</b> way");
    EXPECT_EQ(kml.xy, (TpolyXyValues{{{-1.5, 51.25}, {-1.25, 51.5}, {-1, 51.75}}}));
    // A tuple without altitude gets 0; it does not repeat the 10 before it.
    EXPECT_EQ(kml.zValues, (TpolyDlist{{10, 0, 0.5}}));
    // One placemark of four has been read.
    EXPECT_EQ(kml.percent(), 25);

    ASSERT_TRUE(kml.getnext());
    EXPECT_EQ(kml.obType, 6);
    EXPECT_EQ(kml.obName, "Field");
    // Field has no style or description, and those of the placemark before must not linger.
    EXPECT_TRUE(kml.obStyle.empty());
    EXPECT_TRUE(kml.obDesc.empty());
    ASSERT_EQ(kml.xy.size(), 2u);
    EXPECT_EQ(kml.xy[0].size(), 5u);
    // The outer ring is chain 0 and the hole chain 1. The hole's tuples have no altitude and read
    // 0, although the outer ring is at 1.
    EXPECT_EQ(kml.xy[1], (Txyvalues{{1, 1}, {2, 1}, {2, 2}, {1, 1}}));
    EXPECT_EQ(kml.zValues[1], (Tdlist{0, 0, 0, 0}));

    ASSERT_TRUE(kml.getnext());
    EXPECT_EQ(kml.obType, 1);
    EXPECT_EQ(kml.obName, "Twins");
    // Both points of the MultiGeometry arrive in one object as two chains of one vertex.
    EXPECT_EQ(kml.xy, (TpolyXyValues{{{5, 6}}, {{7, 8}}}));
    EXPECT_EQ(kml.zValues, (TpolyDlist{{0}, {9}}));

    ASSERT_TRUE(kml.getnext());
    // Type 0 marks a placemark without geometry: it is still delivered, with no chains at all, so
    // a caller must not index the first one unasked.
    EXPECT_EQ(kml.obType, 0);
    // The CDATA marks were escaped in the file and so reach the reader as plain text; they are
    // stripped from the description.
    EXPECT_EQ(kml.obDesc, "doubled");
    EXPECT_TRUE(kml.xy.empty());

    // The call past the end fires no event and does not raise the count: five calls, but 4 items.
    EXPECT_FALSE(kml.getnext());
    EXPECT_EQ(items, 4);
    EXPECT_EQ(kml.obcnt, 4);
}

// valid() is false for two reasons that lastError() tells apart: a file that did not load leaves
// an error, a well-formed one without placemarks leaves none.
TEST_F(KmlTest, FilesWithoutPlacemarksAreNotValid) {
    const struct {
        const char* name;
        const char* bytes;  // none: the file is missing
        bool loadError;
    } cases[] = {
        {"missing.kml", nullptr, true},
        {"cut.kml", "<kml><Document><Placemark><name>a</name>", true},
        {"empty.kml", "<kml><Document><name>only a name</name></Document></kml>", false},
    };
    for (const auto& c : cases) {
        const std::string name = c.bytes ? file(c.name, c.bytes) : path(c.name);
        Tkml kml(name);
        EXPECT_FALSE(kml.valid()) << c.name;
        EXPECT_EQ(kml.lastError().empty(), !c.loadError) << c.name << ": " << kml.lastError();
        EXPECT_FALSE(kml.getnext()) << c.name;
        EXPECT_EQ(kml.obcnt, 0) << c.name;
    }
}

TEST_F(KmlTest, TuplesOfACoordinatesText) {
    // White space parts the tuples and commas the numbers within one. An unreadable number becomes
    // 0, so "a,b" is the vertex {0, 0}, and a lone "7" gets y 0. With the last argument false,
    // repeats are kept.
    const struct {
        const char* text;
        Txyvalues xy;
        Tdlist z;
    } cases[] = {
        {"1,2,3 4,5,6", {{1, 2}, {4, 5}}, {3, 6}},
        {"  \r\n\t1,2\r\n\t\t3,4  ", {{1, 2}, {3, 4}}, {0, 0}},
        {"1,2 1,2 1,2,5", {{1, 2}, {1, 2}, {1, 2}}, {0, 0, 5}},
        {"a,b 1e3,-2.5", {{0, 0}, {1000, -2.5}}, {0, 0}},
        {"7", {{7, 0}}, {0}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        Txyvalues xy;
        Tdlist z;
        kmlTuples(c.text, xy, &z, false);
        EXPECT_EQ(xy, c.xy) << c.text;
        EXPECT_EQ(z, c.z) << c.text;
    }
    Txyvalues xy;
    // With the last argument true a vertex equal to the one just before it is dropped; the final
    // 1,2 stays because 3,4 lies between. A null altitude list means that altitudes are not
    // wanted.
    kmlTuples("1,2 1,2 3,4 1,2,9", xy, nullptr, true);
    EXPECT_EQ(xy, (Txyvalues{{1, 2}, {3, 4}, {1, 2}}));
}
