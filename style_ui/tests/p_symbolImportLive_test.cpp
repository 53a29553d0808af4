// The symbol import dialog's "Add to live layer style set" over a real project, its map and
// the map's live layer: the layer's own style file takes the symbol in memory, and a layer
// without one gives the project's set.
#include "style_ui/p_symbolImportState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_styleset.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dialog as the program wires it, over a real project, its map and the map's live layer.
class LiveLayerImportTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        ownProject = std::make_unique<Tproject>();
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        TStringList lines;
        lines.setText("[styles]\n1.type=polygon\n1.name=woods\n");
        TQVini ini(lines);
        map->ssr->loadFromFile(ini);
        map->ssr->changed = false;
        made = std::make_unique<TsymbolImportState>(TsymbolImportState::kFromFont);
        st = made.get();
        st->ms.loadFigures({{{100, 100}, {140, 100}, {140, 110}, {100, 110}}}, [](int, int) { return true; });
        st->projectSet = [this] { return map->ssr.get(); };
        st->liveSet = [this] { return map->liveLayer ? map->liveLayer->getSSR() : nullptr; };
    }
    void TearDown() override {
        made.reset();
        map.reset();
        project = nullptr;
        ownProject.reset();
        StyleUiTest::TearDown();
    }
    std::unique_ptr<Tproject> ownProject;  // the global project while the test runs
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TsymbolImportState> made;
    TsymbolImportState* st = nullptr;  // made once the services run
};

TEST_F(LiveLayerImportTest, TheLiveLayersOwnStyleFileTakesTheSymbolInMemory) {
    const std::string styles = file("live.QVstyles");
    {
        TQVini ini(styles);
        ini.writestring("styles", "1.type", "line");
        ASSERT_TRUE(ini.save());
    }
    const std::string before = contents(styles);
    map->liveLayer->setstylefile(styles);
    Tstylesetrec* live = map->liveLayer->getSSR();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live, map->ssr.get());
    ASSERT_TRUE(st->addTo(TsymbolImportState::kLiveEntry));
    ASSERT_EQ(live->getcount(), 2);
    EXPECT_EQ(live->getrec(1)->obType, 17);
    EXPECT_EQ(nameAt(*live, 1), "New");
    EXPECT_TRUE(live->changed);
    EXPECT_EQ(map->ssr->getcount(), 1);  // the project's set is another
    EXPECT_FALSE(map->ssr->changed);
    EXPECT_EQ(contents(styles), before);  // written when the layer's set is saved
    live->changed = false;
}

TEST_F(LiveLayerImportTest, ALiveLayerWithoutItsOwnStylesAddsToTheProjectsSet) {
    ASSERT_EQ(map->liveLayer->getSSR(), map->ssr.get());
    ASSERT_TRUE(st->addTo(TsymbolImportState::kLiveEntry));
    ASSERT_EQ(map->ssr->getcount(), 2);
    EXPECT_EQ(map->ssr->getrec(1)->obType, 17);
    EXPECT_TRUE(map->ssr->changed);
    map->ssr->changed = false;
}

}  // namespace
