#pragma once
// The legend tabs' tests: a project whose map's style set (the live layer's) holds
// polygon, line, point and text styles, beside a raster layer and a vector layer "Roads"
// with a set of its own holding a range and a legend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_legdata.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"

inline const char* const kLiveStyles =
    "[styles]\r\n"
    "1.type=polygon\r\n1.name=Woods\r\n"
    "2.type=line\r\n2.name=Border\r\n"
    "3.type=point\r\n3.name=Well\r\n"
    "4.type=polygon\r\n4.name=Heath\r\n"
    "5.type=text\r\n5.name=Labels\r\n"
    "6.type=point\r\n6.name=Cairn\r\n";

inline const char* const kRoadStyles =
    "[styles]\r\n"
    "1.type=line\r\n1.name=Motorway\r\n"
    "50002.type=range\r\n50002.name=Heights\r\n50002.legend width=40\r\n50002.legend height=60\r\n"
    "50002.band 0=mincolour=red,maxcolour=green\r\n"
    "50001.type=legend\r\n50001.name=Key\r\n50001.title=Roads\r\n50001.item 0=style=1,caption=Motorway\r\n";

class LegendPageTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->PaperUnits = 4;  // millimetres
        makeRenderMan();
        proj = std::make_unique<Tproject>();
        ::project = proj.get();
        map = std::make_unique<Tmap>(proj.get());
        load(*map->ssr, kLiveStyles);
        Tlayer* raster = map->addlayer("Photo");
        raster->fileclass = 2;
        raster->fssr = map->ssr.get();
        roads = map->addlayer("Roads");
        roads->fileclass = 1;
        roads->ownSsr = std::make_unique<Tstylesetrec>();
        roads->fssr = roads->ownSsr.get();
        load(*roads->fssr, kRoadStyles);
    }
    void TearDown() override {
        map.reset();
        ::project = nullptr;
        proj.reset();
        freeRenderMan();
        FoundationTest::TearDown();
    }
    static void load(Tstylesetrec& set, const char* text) {
        TStringList lines;
        lines.setText(text);
        TQVini ini(lines);
        set.loadFromFile(ini);
    }
    // The legend's saved lines.
    std::string saved() const {
        TStringList lines;
        leg.SaveToList(lines);
        return lines.text();
    }

    TlegData leg;
    std::unique_ptr<Tproject> proj;
    std::unique_ptr<Tmap> map;
    Tlayer* roads = nullptr;
};
