// Layers of exchange files added through File's "Add layer" with the program's vector
// utilities connected: shapefiles, MapInfo and PostScript files become layers of their
// objects through the dispatcher's reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/m_fileActions.h"
#include "app/m_fileMenu.h"
#include "controls/i_Edit.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecLive.h"

namespace {

namespace fs = std::filesystem;

// Fixture with the program's global objects set up by hand. The order matters: preferences are
// built on the settings store, the map and the file actions on the project, and the vector
// utilities are connected last because they need the map. TearDown lets each user go before what
// it uses.
class VecActLayersTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        fs::create_directories(root / "tmpq");
        os->setTempDir((root / "tmpq").string() + "/");
        store = std::make_unique<TQVini>((root / "settings.ini").string());
        preferences = new Tpreferences(*store);
        recent = new Trecent();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        // No form shows this map, so its view gets a pixel box here.
        map->view->box = plat::Rect{0, 0, 500, 400};
        actions = std::make_unique<TfileActions>(*project);
        actions->newBlankProject();
        connectVecAct(*map);
    }
    void TearDown() override {
        // Disconnected while the map it was given still exists.
        disconnectVecAct();
        actions.reset();
        freeRenderMan();
        map.reset();
        project.reset();
        delete recent;
        // These globals outlive the test, so they are set back to null and no later test finds a
        // dangling pointer.
        recent = nullptr;
        delete preferences;
        preferences = nullptr;
        // Only now, since the preferences were constructed on this store.
        store.reset();
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TfileActions> actions;
};

TEST_F(VecActLayersTest, AddLayerShowsTheObjectsOfShapefilesMapInfoAndPostScript) {
    if (plat::findExecutable("ogr2ogr").empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    // The point (100, 200) comes first, so object 0 of each converted file can be checked against
    // the same coordinates.
    writeFileBytes(root / "spots.csv", "WKT,name\n\"POINT (100 200)\",a\n\"POINT (300 50)\",b\n");
    struct Case {
        std::string name;
        // An empty list also selects the branch that writes the file by hand.
        std::vector<std::string> options;  // ogr2ogr's; none: written here
        int objects;
    };
    const Case cases[] = {
        {"spots.shp", {"-f", "ESRI Shapefile"}, 2},
        {"spots.mif", {"-f", "MapInfo File", "-dsco", "FORMAT=MIF"}, 2},
        {"spots.tab", {"-f", "MapInfo File"}, 2},
        {"path.ps", {}, 1},
    };
    for (const Case& c : cases) {
        if (c.options.empty()) {
            // The move and the line form one path: one object, whose first vertex is again (100,
            // 200).
            writeFileBytes(root / c.name, "%!PS\n%%BeginDocument: x.eps\n100 200 m\n300 50 l\n");
        } else {
            std::vector<std::string> arguments = c.options;
            // ogr2ogr takes the destination before the source.
            arguments.insert(arguments.end(), {path(c.name), path("spots.csv")});
            std::string output;
            ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << output;
        }
        // The layers pile up from case to case, so the count before adding is also the index of
        // the new layer.
        const int before = map->getcount();
        EXPECT_TRUE(fileRecentClick(*actions, "Add layer", path(c.name))) << c.name;
        ASSERT_EQ(map->getcount(), before + 1) << c.name;
        Tlayer& layer = *map->getitem(before);
        ASSERT_EQ(layer.getcount(), 1) << c.name;
        // Borrowed from the layer, which goes on owning the drawing.
        const TgobArray* dra = layer.getitem(0)->dra.get();
        ASSERT_NE(dra, nullptr) << c.name;
        ASSERT_EQ(dra->getcount(), c.objects) << c.name;
        EXPECT_NEAR(dra->getItem(0)->xy[0][0].x, 100, 0.02) << c.name;
        EXPECT_NEAR(dra->getItem(0)->xy[0][0].y, 200, 0.02) << c.name;  // a .tab keeps a grid of its box
    }
}

}  // namespace
