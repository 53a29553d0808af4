// The layer list's rows, buttons, refill choice, multiple choices, first-view cap and layer types.
#include "manager/p_layerRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the static rules of TlayerRows with plain numbers and strings, and refill with an object
// kept across calls. Row 0 is the live layer and maps to layer -1. Below it the rows run against
// the layer indexes: with 3 layers, row r shows layer 3 - r, so row 1 shows layer 2. layerOfRow
// and rowOfLayer have to stay inverses of each other, and their second argument counts the layers
// without the live row.
TEST(LayerRows, RowsMapToLayersFromTheTopOfTheDrawingOrder) {
    EXPECT_EQ(TlayerRows::layerOfRow(0, 3), -1);
    EXPECT_EQ(TlayerRows::layerOfRow(1, 3), 2);
    EXPECT_EQ(TlayerRows::layerOfRow(3, 3), 0);
    EXPECT_EQ(TlayerRows::rowOfLayer(0, 3), 3);
    EXPECT_EQ(TlayerRows::rowOfLayer(2, 3), 1);
}

TEST(LayerRows, ButtonsFollowTheSelectedRow) {
    struct Case {
        int row, rows;
        bool vector;
        TlayerButtons want;
    };
    // Here the row count includes the live layer's row, so row 1 of 2 is a single layer that is
    // both first and last and can move neither way. Row -1 means no selection: both sets of pages
    // are hidden too.
    const Case cases[] = {
        {0, 1, false, {false, false, false, false, false, true}},  // a new project: the live layer only
        {0, 4, false, {false, false, false, false, false, true}},
        {1, 4, true, {true, false, true, true, true, false}},   // the top layer: no "Up"
        {2, 4, true, {true, true, true, true, true, false}},
        {3, 4, false, {true, true, false, false, true, false}},  // the last, a raster: no "Down", no copy
        {1, 2, true, {true, false, false, true, true, false}},  // the only layer
        {-1, 4, true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const TlayerButtons b = TlayerRows::buttons(c.row, c.rows, c.vector);
        const std::string at = "row " + std::to_string(c.row) + " of " + std::to_string(c.rows);
        EXPECT_EQ(b.remove, c.want.remove) << at;
        EXPECT_EQ(b.up, c.want.up) << at;
        EXPECT_EQ(b.down, c.want.down) << at;
        EXPECT_EQ(b.copy, c.want.copy) << at;
        EXPECT_EQ(b.setUpShown, c.want.setUpShown) << at;
        EXPECT_EQ(b.livePagesShown, c.want.livePagesShown) << at;
    }
}

TEST(LayerRows, ARefillKeepsTheRowByTextAndTheFirstOfTwoNames) {
    TlayerRows rows;
    const std::vector<std::string> list{"Live layer", "roads", "rivers", "roads"};
    // The last argument tells whether the live layer holds objects. The old selection is looked up
    // by its text, so a row that has moved is still followed.
    EXPECT_EQ(rows.refill(list, "rivers", true, false), 2);
    EXPECT_EQ(rows.refill(list, "roads", true, false), 1) << "the first of two layers of one name";
    EXPECT_EQ(rows.refill(list, "gone", true, false), 1) << "an empty live layer: the top layer";
    EXPECT_EQ(rows.refill({"Live layer"}, "", false, false), 0) << "only the live layer";
}

TEST(LayerRows, TheLiveRowIsTakenWhenItGainsObjectsAndDroppedWhenEmptied) {
    TlayerRows rows;
    const std::vector<std::string> list{"Live layer", "roads", "rivers"};
    // The order of these calls matters, because rows remembers between refills whether the live
    // layer was empty. The step from empty to filled overrides the wanted text; the next call has
    // the same arguments but sees no step, so it finds "rivers" at 2.
    EXPECT_EQ(rows.refill(list, "rivers", true, true), 0) << "first objects in the live layer";
    EXPECT_EQ(rows.refill(list, "rivers", true, true), 2) << "kept by text once it has objects";
    EXPECT_EQ(rows.refill(list, "Live layer", true, true), 0);
    EXPECT_EQ(rows.refill(list, "Live layer", true, false), 1) << "emptied: the top layer";
    EXPECT_TRUE(rows.lastLiveEmpty);
    rows.clear();
    EXPECT_EQ(rows.refill(list, "roads", true, true), 0);
}

TEST(LayerRows, AMultipleChoiceJoinsEachNameToItsFolder) {
    using V = std::vector<std::string>;
    // The part before the first bar is the folder. A separator is added only where the folder
    // lacks one, so "/maps/" and "/maps" both lead to /maps/a.dra.
    EXPECT_EQ(TlayerRows::pendingFiles("/maps/|a.dra|b.dra|c.dra"), (V{"/maps/a.dra", "/maps/b.dra", "/maps/c.dra"}));
    EXPECT_EQ(TlayerRows::pendingFiles("/maps|a.dra"), (V{"/maps/a.dra"}));
    EXPECT_EQ(TlayerRows::pendingFiles("/maps/one.shp"), (V{"/maps/one.shp"}));
    EXPECT_EQ(TlayerRows::pendingFiles(""), V{});
    // Empty parts between or after bars are dropped; otherwise the bare folder would be returned
    // as a file.
    EXPECT_EQ(TlayerRows::pendingFiles("/maps/||a.dra|"), (V{"/maps/a.dra"}));
}

TEST(LayerRows, OnlyAFirstLayerBeyondTwentyMebibytesIsCapped) {
    // 20 * 1024 * 1024 is 20971520, and that size itself is still uncapped. One byte more returns
    // the second argument as the cap; 0 means no cap.
    EXPECT_EQ(TlayerRows::firstViewCap(20971520, 50000), 0);
    EXPECT_EQ(TlayerRows::firstViewCap(20971521, 50000), 50000);
    EXPECT_EQ(TlayerRows::firstViewCap(0, 50000), 0);
}

TEST(LayerRows, EcwAndMrSidAreLayerTypesOnlyWithTheirLibraries) {
    using V = std::vector<int>;
    EXPECT_EQ(TlayerRows::layerTypes(false, false), (V{1, 2, 3, 4, 5, 125, 146, 186}));
    // The optional types are appended after the fixed ones, 14 before 131, so the positions of the
    // others do not depend on the libraries.
    EXPECT_EQ(TlayerRows::layerTypes(true, true), (V{1, 2, 3, 4, 5, 125, 146, 186, 14, 131}));
    EXPECT_EQ(TlayerRows::layerTypes(false, true).back(), 131);
}

}  // namespace
