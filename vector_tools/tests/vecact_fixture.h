#pragma once
// Vector utility tests: a services object of their own, files in the test's folder, a fresh
// dispatcher for each test, and a live layer of their own behind the dispatcher's site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecSave.h"

// The live layer of a test with what the program's site records: zooms and redraws.
class TtestLiveSite : public TvecLiveSite {
public:
    TgobArray* liveLayer() override { return &live; }
    void replaceSelection(TgobArray& g, bool selectionOnly) override {
        deleteSelected();
        const int first = live.getcount();
        live.append(g, false, selectionOnly);
        for (int i = first; i < live.getcount(); ++i) live.getItem(i)->state = 3;
    }
    void deleteSelected() override {
        for (int i = live.getcount() - 1; i >= 0; --i)
            if (live.getItem(i)->state == 1 || live.getItem(i)->state == 3) live.Delete(i);
    }
    bool mapHasLayers() override { return withLayers; }
    void zoomToExtent() override { ++zooms; }
    void redrawLive() override { ++redraws; }
    void refreshLayerFile(const std::string& file) override { refreshed.push_back(file); }

    TgobArray live;
    bool withLayers = false;
    int zooms = 0, redraws = 0;
    std::vector<std::string> refreshed;
};

class VecActTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        freeVecAct();
        useLive = useSelect = false;
        vecActor().live = &site;
    }
    void TearDown() override {
        freeVecAct();
        useLive = useSelect = false;
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
    // A drawing of the layer's objects.
    std::string drawing(const std::string& name, TgobArray& g) const {
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    static bool gdalPresent() {
        return !plat::findExecutable("ogrinfo").empty() && !plat::findExecutable("ogr2ogr").empty();
    }
    static Tgob& add(TgobArray& g, int type, const Txyvalues& xy, int style = 0, const std::string& caption = "") {
        Tgob& gob = *g.getItem(g.add(type, xy));
        gob.styleNumber = style;
        gob.setCaption(caption);
        gob.updateBounds();
        return gob;
    }

    TtestLiveSite site;
};
