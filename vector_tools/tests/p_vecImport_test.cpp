// The import dialog's state: the units chosen for the factor a reader reports, the features
// kept, the step before saving (OSM columns, ring orientation, units, projection) and one
// drawing a source saved into a folder; the sources made by ogr2ogr.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "geometry/i_Geom.h"
#include "geometry/i_LL.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecImport.h"

namespace {

// Most tests here drive TvecImport directly, in the order the dialog would: read a source, hand
// over the units or features the reader found, then call preSave on the layer. The check for
// ogr2ogr sits in the tests that use it rather than in SetUp, so the others run without it.
class VecImportTest : public VecActTest {
protected:
    // The CSV of WKT geometries made into the file by ogr2ogr with the options.
    void ogr(const std::string& target, const std::vector<std::string>& options, const std::string& csv) {
        std::vector<std::string> arguments = options;
        // Options go before the target and the target before the source, the order of ogr2ogr's
        // command line.
        arguments.insert(arguments.end(), {target, csv});
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << output;
    }
    // Each box is x1, y1, x2, y2 and becomes one layer with a point at two opposite corners. After
    // updateBounds the layer's bounds are exactly the box.
    static void layersAt(TgobArrays& gg, std::initializer_list<std::array<double, 4>> boxes) {
        for (const auto& b : boxes) {
            TgobArray& g = *gg.getitem(gg.add());
            add(g, 1, {{b[0], b[1]}});
            add(g, 1, {{b[2], b[3]}});
            g.updateBounds();
        }
    }
};

TEST_F(VecImportTest, TheReportedFactorChoosesTheUnitAndDegreesOnlyWithinLatitudeAndLongitude) {
    // The grid values are far outside any latitude or longitude, while ll lies within them. In
    // past the first layer fits but the second reaches 185 east, so a single layer beyond 180 must
    // rule out degrees for the whole import.
    TgobArrays grid, ll, past;
    layersAt(grid, {{400000, 100000, 500000, 200000}});
    layersAt(ll, {{-2, 50, 1, 53}});
    layersAt(past, {{-2, 50, 1, 53}, {170, 10, 185, 20}});
    struct Case {
        double factor;
        const TgobArrays* layers;
        int unit;
        double multiply;
    } cases[] = {
        {0.3048006096012192, &grid, kUsSurveyFeet, 0.3048006096012192},
        {0.3048, &grid, kFeet, 0.3048},
        {0.001, &grid, kMillimetres, 0.001},
        {1000, &grid, kKilometres, 1000},
        {0.0005, &grid, kMetres, 1.0},  // below 0.001: 1.0
        {0, &grid, kMetres, 1.0},
        {1, &ll, kDegrees, 1.0},
        {0.0005, &ll, kDegrees, 1.0},
        {1, &past, kMetres, 1.0},
    };
    // A new TvecImport for each case keeps the unit list of one from leaking into the next.
    for (const Case& c : cases) {
        TvecImport import(6);
        import.setUnits(c.factor, *c.layers);
        EXPECT_EQ(import.unit, c.unit) << c.factor;
        EXPECT_DOUBLE_EQ(import.multiply, c.multiply) << c.factor;
        // Degrees, when offered, stand first in the list. They must be offered for ll alone,
        // whatever the factor: 0.0005 on ll still gives degrees with a multiplier of 1.
        EXPECT_EQ(import.units.front() == kDegrees, c.layers == &ll) << c.factor;
    }
    TvecImport import(6);
    import.setUnits(1, grid);
    // Without degrees the list starts at kilometres. Its order matters to a caller that picks by
    // position.
    EXPECT_EQ(import.units, (std::vector<int>{kKilometres, kMetres, kMillimetres, kFeet, kUsSurveyFeet}));
    import.chooseUnit(kFeet);
    // Choosing a unit by hand replaces the multiplier that came from the reported factor, here 1
    // by 0.3048.
    EXPECT_DOUBLE_EQ(import.multiply, 0.3048);
}

TEST_F(VecImportTest, AShapefileInUsFeetIsSavedInMetres) {
    if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    const std::string csv = file("spots.csv", "WKT,name\n\"POINT (1000 2000)\",a\n\"POINT (3000 500)\",b\n");
    ogr(path("feet.shp"), {"-f", "ESRI Shapefile", "-a_srs", "EPSG:2227"}, csv);
    TgobArrays gg;
    // The layer is added to the collection first and read into there, so that setUnits can look at
    // the same data through gg.
    TgobArray& g = *gg.getitem(gg.add());
    ASSERT_TRUE(vecActor().ImportFile(g, path("feet.shp")));
    TvecImport import(6);
    import.setUnits(vecActor().multiply, gg);
    // The factor is left in the actor by ImportFile, so it has to be taken before another import
    // replaces it. The unit is asserted because the scaling below depends on it.
    ASSERT_EQ(import.unit, kUsSurveyFeet);
    import.preSave(g);
    EXPECT_NEAR(g.getItem(0)->xy[0][0].x, 1000 * 0.3048006096012192, 1e-6);
    EXPECT_NEAR(g.getItem(0)->xy[0][0].y, 2000 * 0.3048006096012192, 1e-6);
    // The layer's bounds must be scaled along with its points: the right edge goes from 3000 to
    // about 914.40.
    EXPECT_NEAR(g.x2, 3000 * 0.3048006096012192, 1e-6);
}

TEST_F(VecImportTest, OuterRingsRunClockwiseAndHolesAnticlockwiseRingsOfNoAreaStay) {
    TgobArray g;
    // Both rings are given the wrong way round for their place: the outer one anticlockwise, the
    // hole clockwise.
    const Txyvalues anticlockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const Txyvalues clockwiseHole = {{2, 2}, {2, 8}, {8, 8}, {8, 2}, {2, 2}};
    // The ring runs along y = 0 and back, so its area is 0 and it has no direction to correct.
    const Txyvalues flat = {{0, 0}, {5, 0}, {10, 0}, {0, 0}};
    Tgob& polygon = *g.getItem(g.add(6, TpolyXyValues{anticlockwise, clockwiseHole}));
    Tgob& none = *g.getItem(g.add(6, TpolyXyValues{flat, flat}));
    g.updateBounds();
    // area() is signed: negative for an anticlockwise ring, positive for a clockwise one. The
    // check makes sure that the ring really starts out wrong.
    ASSERT_LT(lineman->area(polygon.xy[0]), 0);
    TvecImport import(7);
    import.preSave(g);
    EXPECT_GT(lineman->area(polygon.xy[0]), 0);
    EXPECT_LT(lineman->area(polygon.xy[1]), 0);
    // The same flat ring stands as outer ring and as hole, so whichever direction is wanted, its
    // points must keep their order.
    EXPECT_EQ(none.xy[0], flat);
    EXPECT_EQ(none.xy[1], flat);
}

TEST_F(VecImportTest, UncheckingAnOsmKeyDropsJustThatColumn) {
    // Between them the two nodes use three keys, and each node lacks one, so the columns include
    // empty values.
    const std::string osm = file("tags.osm",
                                 "<?xml version='1.0'?>\n<osm version='0.6'>\n"
                                 "<node id='1' lat='51.5' lon='-0.1'><tag k='amenity' v='pub'/><tag k='name' v='Bell'/></node>\n"
                                 "<node id='2' lat='51.6' lon='-0.2'><tag k='name' v='Crown'/><tag k='shop' v='baker'/></node>\n"
                                 "</osm>\n");
    TgobArray g;
    ASSERT_TRUE(vecActor().ImportFile(g, osm));
    ASSERT_NE(g.columns(), nullptr);
    TvecImport import(182);
    import.setFeatures(vecActor().features);
    const int amenity = import.features.indexOf("amenity");
    ASSERT_GE(amenity, 0);
    import.check(amenity, false);
    // Unticking only marks the key; the column goes in preSave, so the count is taken between the
    // two.
    const int before = g.columns()->count();
    import.preSave(g);
    ASSERT_EQ(g.columns()->count(), before - 1);
    EXPECT_EQ(g.columns()->indexOf("amenity"), -1);
    EXPECT_GE(g.columns()->indexOf("name"), 0);
    EXPECT_GE(g.columns()->indexOf("shop"), 0);
    // A column's value has to leave every object's dataList together with the heading. If only the
    // heading went, the later values would slide under the wrong names.
    for (int i = 0; i < g.getcount(); ++i) EXPECT_EQ(g.getItem(i)->dataList.count(), g.columns()->count());
    // The second node has no amenity, so its name must still read "Crown" after that empty place
    // is taken out.
    EXPECT_EQ(g.getItem(1)->getdata("name"), "Crown");
}

TEST_F(VecImportTest, UncheckedFeaturesAreFilteredAndUnlistedOnesStay) {
    TvecImport import(7);
    TStringList found;
    found.add("roads");
    found.add("Buildings");
    import.setFeatures(found);
    // The list is sorted: "Buildings" was found second but comes first. Positions must therefore
    // be looked up after setFeatures, as the next line does.
    EXPECT_EQ(import.features[0], "Buildings");
    import.check(import.features.indexOf("roads"), false);
    TgobArray g;
    // keeps() compares the value in the "feature" column with the list, so the layer needs that
    // column before the objects get theirs.
    g.addColumn("feature", "", 1);
    Tgob& road = add(g, 2, {{0, 0}, {1, 1}});
    road.dataList.set(0, "roads");
    Tgob& hedge = add(g, 2, {{0, 0}, {1, 1}});
    hedge.dataList.set(0, "hedges");
    Tgob& house = add(g, 2, {{0, 0}, {1, 1}});
    house.dataList.set(0, "Buildings");
    EXPECT_FALSE(import.keeps(road));
    // "hedges" is not in the list, so nobody could have unticked it, and it is kept.
    EXPECT_TRUE(import.keeps(hedge));
    EXPECT_TRUE(import.keeps(house));
    import.checkAll(true);
    EXPECT_TRUE(import.keeps(road));
}

TEST_F(VecImportTest, KmlWithinLatitudeAndLongitudeIsProjectedAndKmlPast180IsNot) {
    if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    // WKT gives x first, so the point is longitude -1, latitude 52.
    ogr(path("near.kml"), {"-f", "KML"}, file("near.csv", "WKT,name\n\"POINT (-1 52)\",a\n"));
    // ogr2ogr wraps longitudes into -180..180, so the line past 180 degrees east is written here.
    file("far.kml", "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark>"
                    "<name>a</name><LineString><coordinates>170,10 185,12</coordinates></LineString></Placemark>"
                    "</Document></kml>\n");
    TvecImport import(125);
    import.projection = std::make_unique<TlatLong>();  // the British National Grid
    // The two layers are prepared one by one with the same import, so projecting the first must
    // not decide the matter for the second.
    TgobArray nearLayer, farLayer;
    ASSERT_TRUE(vecActor().ImportFile(nearLayer, path("near.kml")));
    ASSERT_TRUE(vecActor().ImportFile(farLayer, path("far.kml")));
    import.preSave(nearLayer);
    import.preSave(farLayer);
    // cs2cs gives 468748.56 233978.34 for EPSG:27700 with its datum shift from WGS84; the
    // grid's own system here takes none, which moves a point about 100 m.
    EXPECT_NEAR(nearLayer.getItem(0)->xy[0][0].x, 468748.56, 200);
    EXPECT_NEAR(nearLayer.getItem(0)->xy[0][0].y, 233978.34, 200);
    // 185 and 12 come back unchanged, which shows that the far layer was left alone although a
    // projection is set.
    EXPECT_DOUBLE_EQ(farLayer.getItem(0)->xy[0][1].x, 185);
    EXPECT_DOUBLE_EQ(farLayer.getItem(0)->xy[0][1].y, 12);
}

TEST_F(VecImportTest, ThreeDxfFilesGoToAFolderAsThreeDrawingsWithEveryFeature) {
    if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    TStringList sources;
    for (const char* name : {"a", "b", "c"}) {
        // Each file has one road and one river, so a feature filter wrongly applied would show in
        // the count of 2 below.
        const std::string csv = file(std::string(name) + ".csv", "WKT,Layer\n\"LINESTRING (0 0,10 10)\",roads\n"
                                                                 "\"LINESTRING (5 0,5 10)\",rivers\n");
        ogr(path(std::string(name) + ".dxf"), {"-f", "DXF"}, csv);
        sources.add(path(std::string(name) + ".dxf"));
    }
    TgobArrays gg;
    ASSERT_TRUE(vecActor().Import(gg, sources));
    // Every source becomes a layer of its own, which is what lets saveToDirectory pair layers with
    // file names.
    ASSERT_EQ(gg.getcount(), 3);
    TvecImport import(7);
    import.setFeatures(vecActor().features);
    import.checkAll(false);  // the list does not reach this path
    const std::string folder = path("out");
    // The folder is created before the save is given its path.
    std::filesystem::create_directories(folder);
    std::vector<int> progress;
    ASSERT_TRUE(import.saveToDirectory(gg, sources, folder, [&progress](int p) { progress.push_back(p); }));
    // Progress is reported once per file as a whole percentage rounded down: 1 of 3 is 33, 2 of 3
    // is 66, 3 of 3 is 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    for (const char* name : {"a", "b", "c"}) {
        TgobArray back;
        // The drawing takes the source's name with the extension changed, so a.dxf is saved as
        // a.dra.
        ASSERT_TRUE(readDra(back, folder + "/" + name + ".dra")) << name;
        EXPECT_EQ(back.getcount(), 2) << name;
    }
}

}  // namespace
