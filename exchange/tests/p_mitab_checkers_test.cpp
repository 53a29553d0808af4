// MapInfo files checked with GDAL: .tab and .mif tables that ogr2ogr made (one run per
// format) read through TreadMapInfo, and ours, .mif through our writer and .tab through
// GDAL, read back by one ogrinfo run over their folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/p_mitab.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "ogrinfo_features.h"
#include "platform/process.h"
#include "vector/i_Dra_layer.h"

namespace {

// One map object in the form both tests share: it feeds the GeoJSON for ogr2ogr and the layer our
// writer gets, and it is also the expected result. Captions are UTF-8, and xy holds one chain per
// part or ring.
struct Shape {
    int obType;
    TpolyXyValues xy;
    std::string caption;
};

// The order matters, because the index k of a shape is also the source of its field values: n is k
// + 7 and v is k with .25 in the first test, the style number 100 + k in the second. A shape with
// more than one chain must have exactly two, since geoJson writes just the first two. The accent
// and the quotes in the second caption try the character set and the escaping.
const std::vector<Shape> kShapes = {
    {1, {{{1.5, 2.5}}}, "Mill"},
    {2, {{{0, 0}, {1, 1}, {2, 0}}}, "Caf\xC3\xA9 \"Zo\""},
    {2, {{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}}, "two"},
    {6, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {3, 2}, {3, 3}, {2, 2}}}, "holed"},
};

// Puts x and y of each vertex in one row, in the order ogrinfoFeatures is compared with. The
// borders between chains are lost, so two chains of two look like one of four; a caller that cares
// must compare the number of chains too.
std::vector<double> flat(TpolyXyView xy) {
    std::vector<double> numbers;
    for (const Txyvalues& chain : xy)
        for (const xyrec& p : chain) numbers.insert(numbers.end(), {p.x, p.y});
    return numbers;
}

// Table coordinates are integers over the bounds: near, not equal.
void expectNear(const std::vector<double>& seen, const std::vector<double>& expected, const std::string& where) {
    // The sizes must agree before the loop, which indexes both vectors by the length of the first.
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next check.
    ASSERT_EQ(seen.size(), expected.size()) << where;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << where << " at " << i;
}

// Gives the inside of a GeoJSON coordinate array without the outer brackets, so geoJson can nest
// it as one line or as one ring of several. The comma comes from text being non-empty: {0,0},{1,1}
// gives [0.000000,0.000000],[1.000000,1.000000].
std::string coordinates(const Txyvalues& chain) {
    std::string text;
    for (const xyrec& p : chain) text += (text.empty() ? "[" : ",[") + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return text;
}

// The shapes as GeoJSON, with an integer field before the character field.
std::string geoJson() {
    std::string features;
    for (std::size_t k = 0; k < kShapes.size(); ++k) {
        const Shape& s = kShapes[k];
        std::string geometry;
        // A single chain of type 2 must become a LineString, whose coordinates are one level
        // shallower than those of MultiLineString and Polygon. The last branch reads xy[0] and
        // xy[1], so a shape with one ring would index past its end.
        if (s.obType == 1)
            geometry = "{\"type\":\"Point\",\"coordinates\":[" + std::to_string(s.xy[0][0].x) + "," + std::to_string(s.xy[0][0].y) + "]}";
        else if (s.obType == 2 && s.xy.size() == 1)
            geometry = "{\"type\":\"LineString\",\"coordinates\":[" + coordinates(s.xy[0]) + "]}";
        else
            geometry = std::string("{\"type\":\"") + (s.obType == 2 ? "MultiLineString" : "Polygon") + "\",\"coordinates\":[[" +
                       coordinates(s.xy[0]) + "],[" + coordinates(s.xy[1]) + "]]}";
        std::string name;
        // Just the double quote is escaped; a caption with a backslash or a control character
        // would need more to stay valid JSON.
        for (char c : s.caption) name += c == '"' ? std::string("\\\"") : std::string(1, c);
        // For k = 2 the properties are n 9, name "two" and v 2.25. The offset of 7 keeps n from
        // being mistaken for a row number, and the fraction makes v a real field beside the
        // integer one.
        features += std::string(k ? "," : "") + "{\"type\":\"Feature\",\"properties\":{\"n\":" + std::to_string(k + 7) +
                    ",\"name\":\"" + name + "\",\"v\":" + std::to_string(k) + ".25},\"geometry\":" + geometry + "}";
    }
    return "{\"type\":\"FeatureCollection\",\"features\":[" + features + "]}";
}

class MapInfoCheckersTest : public ExchangeTest {
protected:
    // The base fixture is set up first. Skipping here keeps the test bodies from running at all,
    // so a machine without the two programs shows skipped tests and not failures.
    void SetUp() override {
        ExchangeTest::SetUp();
        if (plat::findExecutable("ogrinfo").empty() || plat::findExecutable("ogr2ogr").empty())
            GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
    }
};

TEST_F(MapInfoCheckersTest, TablesThatGdalMadeAreRead) {
    const std::string source = file("shapes.geojson", geoJson());
    struct Run {
        std::string target;
        std::vector<std::string> options;
    };
    // Without options the driver writes the binary table; the dataset creation option switches the
    // same driver to the text pair.
    const Run runs[] = {
        {path("made.tab"), {}},
        {path("made.mif"), {"-dsco", "FORMAT=MIF"}},
    };
    TlatLong wgs84;
    wgs84.setMIF("Earth Projection 1, 104");
    for (const Run& run : runs) {
        std::vector<std::string> arguments{"-f", "MapInfo File"};
        arguments.insert(arguments.end(), run.options.begin(), run.options.end());
        // ogr2ogr takes the destination before the source, so the order of these two may not be
        // swapped.
        arguments.insert(arguments.end(), {run.target, source});
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << output;

        TreadMapInfo reader;
        ASSERT_TRUE(reader.rt.present());
        ASSERT_TRUE(reader.open(run.target)) << run.target << ": " << reader.err();
        const TgobArray& g = *reader.g;
        // Both sides are definitions made by our own projection code, so the check does not depend
        // on how GDAL words the system in the file.
        EXPECT_EQ(g.projectionDef, wgs84.getdef()) << run.target;
        ASSERT_EQ(g.columns()->count(), 3) << run.target;
        // The codes are 3 for integer, 1 for text and 6 for double, in the order of the GeoJSON
        // properties.
        EXPECT_EQ(g.columns()->getitem(0)->datatype(), 3) << run.target;
        EXPECT_EQ(g.columns()->getitem(1)->datatype(), 1) << run.target;
        EXPECT_EQ(g.columns()->getitem(2)->datatype(), 6) << run.target;
        ASSERT_EQ(g.getcount(), static_cast<int>(kShapes.size())) << run.target;
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& object = *g.getItem(i);
            const Shape& shape = kShapes[static_cast<std::size_t>(i)];
            EXPECT_EQ(object.obType(), shape.obType) << run.target << " " << i;
            expectNear(flat(object.xy), flat(shape.xy), run.target + " " + std::to_string(i));
            // Needed beside the flat comparison, which would not notice two chains joined into
            // one.
            EXPECT_EQ(object.xy.size(), shape.xy.size()) << run.target << " " << i;
            EXPECT_EQ(object.caption(), shape.caption) << run.target << " " << i;  // the second field, the first of characters
            EXPECT_EQ(object.getcol(0), std::to_string(i + 7)) << run.target;
            EXPECT_EQ(object.getcol(2), std::to_string(i) + ".25") << run.target;
        }
    }
}

// Writes one layer as both formats and lets GDAL judge them. Text object and shapes share the
// layer, so the text is the last record in each table.
TEST_F(MapInfoCheckersTest, OgrinfoReadsOurTables) {
    TgobArray layer;
    layer.addColumn("label", "", 1);
    layer.addColumn("count", "", 3);
    layer.addColumn("size", "", 6);
    layer.addColumn("ok", "", 5);
    for (std::size_t k = 0; k < kShapes.size(); ++k) {
        Tgob& object = *layer.getItem(layer.add(kShapes[k].obType, kShapes[k].xy));
        object.setCaption(kShapes[k].caption);
        object.styleNumber = static_cast<std::int32_t>(100 + k);
        object.dataList.clear();
        object.setcol(0, "l\xC3\xA9" + std::to_string(k));
        object.setcol(1, std::to_string(k * 3));
        object.setcol(2, std::to_string(k) + ".5");
        // Written as True or False here and expected as T or F from ogrinfo below.
        object.setcol(3, k % 2 ? "True" : "False");
    }
    Tgob& text = *layer.getItem(layer.add(20, TpolyXyValues{{{4, 5}}}));
    text.setCaption("a text");
    // Must follow the last add: the .tab stores coordinates as integers over the bounds, so bounds
    // that miss an object would spoil its coordinates.
    layer.updateBounds();
    layer.projectionDef = [] {
        TlatLong wgs84;
        wgs84.setMIF("Earth Projection 1, 104");
        return wgs84.getdef();
    }();
    // A folder of its own keeps files of other origin out of the single ogrinfo run. The two base
    // names differ because inLayer tells the tables apart by name.
    std::filesystem::create_directory(path("ours"));
    for (const char* name : {"ours/ours_mif.mif", "ours/ours_tab.tab"}) {
        TwriteMapInfo writer;
        ASSERT_TRUE(writer.write(layer, path(name))) << name << ": " << writer.err();
    }
    const std::vector<OgrFeature> features = ogrinfoFeatures(path("ours"));
    for (const char* name : {"ours_mif", "ours_tab"}) {
        const std::vector<OgrFeature> written = inLayer(features, name);
        ASSERT_EQ(written.size(), kShapes.size() + 1) << name;
        for (std::size_t k = 0; k < written.size(); ++k) {
            const Tags& fields = written[k].fields;
            const std::string caption = k < kShapes.size() ? kShapes[k].caption : "a text";
            EXPECT_EQ(fields.at("caption"), caption) << name << " " << k;
            expectNear(written[k].coordinates, k < kShapes.size() ? flat(kShapes[k].xy) : std::vector<double>{4, 5},
                       name + std::string(" ") + std::to_string(k));
            // The text object was given a caption and a position but no field values, so the rest
            // is checked for the shapes only.
            if (k == kShapes.size()) continue;
            EXPECT_EQ(fields.at("style_number"), std::to_string(100 + k)) << name;
            EXPECT_EQ(fields.at("label"), "l\xC3\xA9" + std::to_string(k)) << name;
            EXPECT_EQ(fields.at("count"), std::to_string(k * 3)) << name;
            EXPECT_EQ(fields.at("size"), std::to_string(k) + ".5") << name;
            EXPECT_EQ(fields.at("ok"), k % 2 ? "T" : "F") << name;
        }
    }
}

}  // namespace
