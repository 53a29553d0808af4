// The map's layer list, extents, zooms, click layer and change flags, and the layer's files,
// visibility and click values.
#include "project/p_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "map_layer_fixture.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_project.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"

namespace {

using MapLayersTest = LayerTest;

TEST_F(MapLayersTest, MovesStopAtTheEnds) {
    map->addlayer("a");
    map->addlayer("b");
    EXPECT_FALSE(map->moveUp(0));
    EXPECT_FALSE(map->moveDown(1));
    EXPECT_EQ(map->getitem(0)->name, "a");
    // Checked before the moves that succeed: neither adding the layers nor a refused move may mark
    // the map as changed.
    EXPECT_FALSE(map->lastingChanged);
    EXPECT_TRUE(map->moveUp(1));
    EXPECT_EQ(map->getitem(0)->name, "b");
    EXPECT_TRUE(map->moveDown(0));
    EXPECT_EQ(map->getitem(0)->name, "a");
}

// A shapefile that cannot be read (its header is no shapefile's) is refused when a layer is
// added: reported with its name and the reason, and no layer holds it; a project's layer
// keeps the file it names.
TEST_F(MapLayersTest, FilesThatCannotBeReadAreLeftOutOfANewLayer) {
    const std::string bad = path("bad.shp"), good = drawing("good.dra", {{0, 0, 10}});
    // 100 bytes is the length of a shapefile header, so the file is refused for what it holds and
    // not for being too short.
    for (const char* ext : {"shp", "shx", "dbf"}) file(std::string("bad.") + ext, std::string(100, 'x'));
    // The path appears twice: once in the report's own wording and once in the reason given by the
    // reader.
    const std::string refusal = "The file " + bad + " cannot be loaded: not a shapefile: " + bad;
    struct Case {
        std::vector<std::string> files, kept;
    } cases[] = {
        {{bad}, {}},
        {{bad, good}, {good}},
        {{good, bad}, {good}},
    };
    for (const Case& c : cases) {
        map->clear();
        TStringList files;
        for (const std::string& f : c.files) files.add(f);
        // A new recorder for each pass, made before the layer is added, so that the count of 1
        // belongs to this case alone.
        TreportRecorder reports;
        // The result is null when no file could be kept, so a caller must test it before use.
        Tlayer* lay = map->addLayer("", files);
        ASSERT_EQ(reports.reports.size(), 1u) << c.files.size();
        EXPECT_EQ(reports.reports[0].text, refusal);
        ASSERT_EQ(map->getcount(), c.kept.empty() ? 0 : 1) << c.files.size();
        EXPECT_EQ(lay == nullptr, c.kept.empty());
        if (lay) {
            EXPECT_EQ(lay->fileNames, c.kept);
        }
    }
    map->clear();
    TreportRecorder reports;
    TStringList named;
    named.add(bad);
    map->addlayer("from the project");
    // Here the layer already exists and its files are named by a project. The failure is reported
    // in the same way, but the name stays in the list so that saving the project does not lose it.
    map->addlayerFiles(0, named);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(map->getitem(0)->fileNames, std::vector<std::string>{bad});
}

TEST_F(MapLayersTest, IndexOfIgnoresCase) {
    map->addlayer("rivers");
    map->addlayer("roads");
    EXPECT_EQ(map->IndexOf("Roads"), 1);
    EXPECT_EQ(map->IndexOf("rail"), -1);
}

TEST_F(MapLayersTest, AnEmptyMapZoomsToItsDefaultPlace) {
    map->view->box = {0, 0, 500, 500};
    map->view->setscale(2500);
    // With no layers there is no extent to fit, so a fixed place and a scale of 10000 replace the
    // 2500 set above.
    EXPECT_TRUE(map->zoomtoextent());
    EXPECT_DOUBLE_EQ(map->view->centrex, 400000);
    EXPECT_DOUBLE_EQ(map->view->centrey, 400000);
    EXPECT_DOUBLE_EQ(map->view->scale(), 10000);
}

TEST_F(MapLayersTest, AnExtentFillsTheViewWithAFifthToSpare) {
    map->addLayer("", drawing("wide.dra", {{0, 0, 500}, {500, 0, 500}}));
    map->view->box = {0, 0, 500, 500};
    EXPECT_TRUE(map->zoomtoextent());
    // The two squares together are 1000 wide and 500 high. Across 500 pixels the width needs 2
    // metres a pixel, and a fifth more makes 2.4; the height would need only 1.2, so the width
    // decides.
    EXPECT_DOUBLE_EQ(map->view->mp(), 2.4);
    EXPECT_DOUBLE_EQ(map->view->centrex, 500);
    EXPECT_DOUBLE_EQ(map->view->centrey, 250);
    const double scale = map->view->scale();
    // This box is the extent already shown, so the view keeps its scale and the result is false.
    EXPECT_FALSE(map->zoomToBox(0, 0, 1000, 500));
    EXPECT_DOUBLE_EQ(map->view->scale(), scale);
}

TEST_F(MapLayersTest, AMaximumScaleHoldsAVectorMapAtIt) {
    map->addLayer("", drawing("wide.dra", {{0, 0, 500}, {500, 0, 500}}));
    map->view->box = {0, 0, 500, 500};
    map->view->setppmm(4);
    EXPECT_TRUE(map->zoomtoextent(5000));  // 2.4 m a pixel at 4 pixels a mm: 1:9600
    // The limit wins over the fit: 1:5000 at 4 pixels a mm is 1.25 metres a pixel, so 625 of the
    // 1000 metres are in view.
    EXPECT_DOUBLE_EQ(map->view->scale(), 5000);
}

TEST_F(MapLayersTest, OnlyAFirstLayerInLatitudeAndLongitudeSwitchesTheMap) {
    const std::string degrees = drawing("degrees.dra", {{-3, 50, 1}});
    const std::string metres = drawing("metres.dra", {{300000, 100000, 1000}});
    // The layer in metres comes first and settles the map's projection. The one in degrees is then
    // marked isLL itself but leaves the map on the UK grid.
    map->addLayer("", metres);
    map->addLayer("", degrees);
    EXPECT_TRUE(map->getitem(1)->isLL);
    EXPECT_TRUE(map->LL->isUK());

    Tmap other(ownProject.get());
    other.addLayer("", degrees);
    EXPECT_TRUE(Tos::StrEqual(other.LL->getdef(), "lat/long (wgs84)")) << other.LL->getdef();
    EXPECT_TRUE(Tos::StrEqual(other.view->projection, "lat/long (wgs84)"));
    EXPECT_EQ(other.getitem(0)->name, "degrees");
    // The project is pointed back at the fixture's map before the second map goes out of scope, so
    // that it is not left with a pointer to a destroyed map.
    project->fmap = map.get();
}

TEST_F(MapLayersTest, ALayerShowsFromDropInUpToDropOut) {
    Tlayer& lay = *map->addlayer("roads");
    lay.dropout = 10000;
    lay.dropin = 500;
    // The lower limit is included and the upper one is not: 500 shows and 499 does not, 9999 shows
    // and 10000 does not.
    const std::pair<double, bool> cases[] = {{9999, true}, {10000, false}, {500, true}, {499, false}};
    for (const auto& [scale, shown] : cases) {
        map->view->setscale(scale);
        EXPECT_EQ(lay.getvis(), shown) << scale;
    }
    // 2000 lies well within the limits, so the hidden flag alone decides.
    map->view->setscale(2000);
    lay.hidden = true;
    EXPECT_FALSE(lay.getvis());
}

TEST_F(MapLayersTest, AFileLoadsOnceAndTheFirstFixesTheFolder) {
    const std::string a = drawing("a.dra", {{0, 0}}), b = drawing("b.dra", {{20, 0}});
    // The same file is named twice here and once more in the next call, yet the layer ends with
    // two files, a and b.
    Tlayer& lay = *map->addLayer("", listOf({a, a}));
    map->addlayerFiles(0, listOf({a, b}));
    EXPECT_EQ(lay.getcount(), 2);
    EXPECT_EQ(lay.fileType, 1);
    EXPECT_EQ(lay.fileclass, 1);
    EXPECT_EQ(lay.dir, Tos::ExtractFilePath(a));
    // b starts at x 20 and is 10 wide, so the layer reaches 30.
    EXPECT_DOUBLE_EQ(lay.x2, 30);
    lay.removeFile(0);
    // Removing a file works the extent out afresh: with a gone, the left edge moves from 0 to b's
    // 20.
    EXPECT_DOUBLE_EQ(lay.x1, 20);
}

TEST_F(MapLayersTest, TheFirstFileHoldingThePointIsHit) {
    Tlayer& lay = *map->addLayer("", listOf({drawing("a.dra", {{0, 0}}), drawing("b.dra", {{100, 100}}),
                                             drawing("c.dra", {{100, 100, 50}})}));
    // (105, 105) lies in both b and c, and the earlier file wins. (140, 140) is only in c, which
    // reaches 150. The result is the file's index, or -1 for no hit.
    EXPECT_EQ(lay.hitfile(105, 105), 1);
    EXPECT_EQ(lay.hitfile(140, 140), 2);
    EXPECT_EQ(lay.hitfile(50, 50), -1);
}

TEST_F(MapLayersTest, ClickValuesTakeTheFieldAndThePrefix) {
    // Both files have an object at the same place, with different values for "site", so the number
    // of hits shows whether the search went on after the first.
    Tlayer& lay = *map->addLayer("sites", listOf({drawing("a.dra", {{0, 0, 10, 5, "", "", {"x1"}}}, {"site"}),
                                                  drawing("b.dra", {{0, 0, 10, 5, "", "", {"x2"}}}, {"site"})}));
    map->view->setmp(1);
    lay.clickField = "site";
    lay.urlPrefix = "http://h/";
    struct Case {
        int option;
        std::string value;
        std::size_t hits;
    };
    // A url, exe or file action needs one value and stops at the first hit; the prefix is put
    // before it for url and exe but not for file. The internal action collects the hits of both
    // files and leaves the click value empty.
    const Case cases[] = {{Tlayer::clickUrl, "http://h/x1", 1}, {Tlayer::clickExe, "http://h/x1", 1},
                          {Tlayer::clickFile, "x1", 1}, {Tlayer::clickInternal, "", 2}};
    for (const Case& c : cases) {
        lay.clickOption = c.option;
        EXPECT_EQ(lay.getHits(*map->view, 0, {{5, 5}}), static_cast<int>(c.hits)) << c.option;
        EXPECT_EQ(lay.clickValue, c.value) << c.option;
        EXPECT_EQ(lay.hitRecord.size(), c.hits);
        EXPECT_EQ(lay.hitRecord.front(), (ThitPair{0, 0}));
    }
    // A data link of that name maps the value; without one "qv_id" maps the id.
    lay.clickOption = Tlayer::clickUrl;
    addDataLink(lay.dataLinks, "site", listOf({"x1=http://elsewhere/1"}));
    lay.getHits(*map->view, 0, {{5, 5}});
    EXPECT_EQ(lay.clickValue, "http://elsewhere/1");
    lay.clickOption = 0;
    EXPECT_EQ(lay.getHits(*map->view, 0, {{500, 500}}), 0);
    // An option of 0 is turned into the internal action even though nothing was hit.
    EXPECT_EQ(lay.clickOption, Tlayer::clickInternal);
}

TEST_F(MapLayersTest, ObjectsAreFoundByValuesAndSelected) {
    map->addLayer("parcels", drawing("p.dra", {{0, 0, 10, 5, "", "", {"A"}}, {100, 100, 10, 5, "", "", {"B"}},
                                               {50, 50, 10, 5, "", "", {"C"}}},
                                      {"code"}));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The values are parted by semicolons, and Z, which no object has, is passed over. The box
    // joins A, from 0 to 10, and B, from 100 to 110.
    ASSERT_TRUE(map->getBounds("parcels", "code", "A;Z;B", x1, y1, x2, y2, true));
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, 110, 110}));
    TgobArray& g = *map->getitem(0)->getitem(0)->dra;
    // C lies inside the joined box but is not selected: the choice goes by value, not by place.
    EXPECT_EQ((std::vector<int>{g.getItem(0)->state, g.getItem(1)->state, g.getItem(2)->state}),
              (std::vector<int>{3, 3, 0}));
    // When none of the values is found the result is false.
    EXPECT_FALSE(map->getBounds("parcels", "code", "Z", x1, y1, x2, y2, false));
}

TEST_F(MapLayersTest, ChangesAreLastingUntilSavedAndFireTheEvent) {
    int fired = 0;
    map->onChanged = [&](TObject*) { ++fired; };
    // This raises fchanged and fires the event but leaves lastingChanged alone, unlike
    // setChanged(true).
    map->NonVisualChange();
    EXPECT_TRUE(map->fchanged);
    EXPECT_FALSE(map->lastingChanged);
    map->setChanged(true);
    EXPECT_TRUE(map->lastingChanged);
    map->setChanged(false);
    EXPECT_FALSE(map->fchanged);
    EXPECT_TRUE(map->lastingChanged);
    // The two calls that report a change fire the event; setChanged(false) only lowers fchanged
    // and is silent.
    EXPECT_EQ(fired, 2);
}

TEST_F(MapLayersTest, DeletingTheClickLayerForgetsIt) {
    map->addlayer("a");
    map->setClickLayer(map->addlayer("b"));
    map->Delete(1);
    // The map keeps its click layer as a pointer, which must be dropped with the layer or it would
    // lead to a deleted one.
    EXPECT_EQ(map->clickLayer(), nullptr);
    EXPECT_EQ(map->getcount(), 1);
}

TEST_F(MapLayersTest, ExtentsJoinEveryLayerAndAnEmptyMapHasADefault) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    map->getBounds(x1, y1, x2, y2);
    // An empty map answers with a square of 10000 from the origin, so callers always have a box of
    // some size.
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, 10000, 10000}));
    map->addLayer("", drawing("a.dra", {{10, 20}}));
    map->addLayer("", drawing("b.dra", {{-5, 100, 5}}));
    map->getBounds(x1, y1, x2, y2);
    // a covers x 10 to 20 from y 20 up, and b covers x -5 to 0 and y 100 to 105, so each layer
    // supplies some of the edges.
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{-5, 20, 20, 105}));
}

TEST_F(MapLayersTest, OutsideChangesReloadTheLayersThatListTheFile) {
    const std::string file = drawing("a.dra", {{0, 0}});
    Tlayer& lay = *map->addLayer("", file);
    // The file is rewritten after the layer has loaded it, so the layer still holds one object
    // until it is refreshed.
    drawing("a.dra", {{0, 0}, {20, 0}});
    int fired = 0;
    project->onAttributesChanged = [&](TObject*) { ++fired; };
    map->refreshAttributes(path("other.dra"));
    EXPECT_EQ(fired, 0);
    map->refreshAttributes(file);
    EXPECT_EQ(fired, 1);
    // The handler counts into a local variable; it is removed once the count is checked.
    project->onAttributesChanged = nullptr;
    EXPECT_EQ(lay.getitem(0)->dra->getcount(), 2);
    EXPECT_TRUE(map->refreshLayerFile(file));
    EXPECT_FALSE(map->refreshLayerFile(path("other.dra")));
    // A reload replaces the objects: a second one still gives 2, not 4.
    EXPECT_EQ(lay.getitem(0)->dra->getcount(), 2);
}

// A set saved by the style editor reaches the layers drawn with its file and is redrawn; the
// layer's copy then matches the file, so dropping it later never writes over the file.
TEST_F(MapLayersTest, ASavedStyleSetReachesTheLayersOfItsFileWhichLeaveTheFileAlone) {
    const std::string styles = path("roads.QVstyles"), edited = path("edited.QVstyles");
    writeFileBytes(styles, "[styles]\r\n5.type=polygon\r\n5.name=Old\r\n");
    writeFileBytes(edited, "[styles]\r\n5.type=polygon\r\n5.name=New\r\n");
    Tlayer& lay = *map->addLayer("", drawing("a.dra", {{0, 0}}));
    lay.setstylefile(styles);
    // The layer must have a set of its own, or the change below could come from the map's shared
    // set.
    ASSERT_NE(lay.getSSR(), map->ssr.get());
    int redraws = 0;
    project->onRedraw = [&](TObject*) { ++redraws; };
    // The new name is read from a second file while the layer's file still says "Old", so "New"
    // can reach the layer only through the set passed in, not by reading the file again.
    Tstylesetrec saved(edited);
    map->refreshStyleFile(saved, path("other.QVstyles"));
    EXPECT_EQ(redraws, 0);
    map->refreshStyleFile(saved, styles);
    EXPECT_EQ(redraws, 1);
    project->onRedraw = nullptr;
    Tstylesetrec& own = *lay.getSSR();
    // The cast selects the lookup by style number; the index it returns is what getname takes.
    EXPECT_EQ(own.getname(own.IndexOf(static_cast<std::int64_t>(5))), "New");
    // Rewritten outside since: the layer's copy, dropped with the map's layers, writes nothing.
    const std::string outside = "[styles]\r\n5.type=polygon\r\n5.name=Outside\r\n";
    writeFileBytes(styles, outside);
    map->clear();
    EXPECT_EQ(readFileBytes(styles), outside);
}

}  // namespace
