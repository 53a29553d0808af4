// The Rubber sheet page's state: presses that take or add nodes, a drag that bends the
// drawing and a release that counts as a change, "Clear changes" and the grid size, deletes,
// and control points loaded.
#include "raster_tools/p_rubberSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_gob.h"

namespace {

// The sheet holds a loaded drawing and its bent copy, ag. Tests press, drag and release in that
// order and then read the copy through vertex, comparing it with the coordinates set here.
class RubberSheetTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        drawing.add(2, Txyvalues{{0, 0}, {350, 340}, {700, 700}});
        // The bounds are brought up to date before load, which lays the first grid over the
        // drawing's box.
        drawing.updateBounds();
        ASSERT_TRUE(sheet.load(drawing));
        view = std::make_unique<Tview>();
        view->box = {0, 0, 800, 800};
        view->centrex = view->centrey = 350;
        // One map unit a pixel, with the drawing's centre in the middle of an 800 pixel view, so
        // the whole drawing is in sight.
        view->setmp(1);
    }
    xyrec vertex(int k) const { return sheet.ag.getItem(0)->xy[0][static_cast<std::size_t>(k)]; }
    TgobArray drawing;
    TrubberSheet sheet;
    std::unique_ptr<Tview> view;
};

TEST_F(RubberSheetTest, APressOnANodeTakesItAndElsewhereAddsOneThatMovesNothing) {
    const std::size_t nodes = sheet.tf.axy.size();
    const xyrec node = sheet.tf.tri.fxy[5];
    // The press is off by 2 each way, about 2.83 in a straight line, and so within the reach of 3.
    sheet.press(node.x + 2, node.y - 2, 3);
    EXPECT_EQ(sheet.hit, 5);
    EXPECT_EQ(sheet.tf.axy.size(), nodes);
    EXPECT_FALSE(sheet.changed);
    // No node is within 3 of this point, so one is added. It goes in at the place the sheet
    // already carries that point to, which is why the vertices stay where they were.
    sheet.press(351, 345, 3);
    EXPECT_EQ(sheet.tf.axy.size(), nodes + 1);
    EXPECT_TRUE(sheet.changed) << "the grid box is locked";
    EXPECT_EQ(sheet.tf.current, sheet.hit);
    sheet.release(*view);
    EXPECT_NEAR(vertex(1).x, 350, 1e-9);
    EXPECT_NEAR(vertex(1).y, 340, 1e-9);
}

TEST_F(RubberSheetTest, ADragBendsTheDrawingAndClearChangesPutsItBack) {
    sheet.press(351, 345, 3);
    sheet.drag(*view, 371, 345);
    sheet.release(*view);
    // The vertex at (350, 340) is about 5 from the new node, so it takes over more than half of
    // the node's shift of 20.
    EXPECT_GT(vertex(1).x, 360) << "the vertex next to the node follows it";
    EXPECT_NEAR(vertex(0).x, 0, 1e-9) << "far from the node nothing moves";
    sheet.clearChanges();
    EXPECT_FALSE(sheet.changed);
    EXPECT_NEAR(vertex(1).x, 350, 1e-9);
    sheet.chooseGrid(2);
    EXPECT_EQ(sheet.tf.axy.size(), 10u) << "3 rows of 3, 4 and 3 nodes";
    // Sizes above 20 are cut to 20, as small ones are raised to 2 by the grid's layout.
    sheet.chooseGrid(40);
    EXPECT_EQ(sheet.startGrid, 20);
}

TEST_F(RubberSheetTest, DeletingANodeCarriesTheWholeDrawingAgain) {
    sheet.press(351, 345, 3);
    sheet.drag(*view, 371, 345);
    sheet.release(*view);
    const std::size_t nodes = sheet.tf.axy.size();
    // The node is looked for where the drag left it, x = 371, and not where it was added.
    sheet.deleteAt(371, 345, 3);
    EXPECT_EQ(sheet.tf.axy.size(), nodes - 1);
    EXPECT_NEAR(vertex(1).x, 350, 1e-9) << "with the moved node gone the drawing is as loaded";
    // Nothing is within reach there, so the delete must leave the count alone.
    sheet.deleteAt(-5000, -5000, 3);
    EXPECT_EQ(sheet.tf.axy.size(), nodes - 1);
}

TEST_F(RubberSheetTest, ControlPointsLoadedCarryTheDrawing) {
    sheet.press(351, 345, 3);
    sheet.drag(*view, 371, 345);
    sheet.release(*view);
    const std::string file = (root / "points.QVtri").string();
    ASSERT_TRUE(sheet.tf.savetofile(file));
    const xyrec bent = vertex(1);
    TrubberSheet other;
    // The second sheet gets the unbent drawing, so any bend it shows can come only from the points
    // in the file.
    ASSERT_TRUE(other.load(drawing));
    ASSERT_TRUE(other.loadControlPoints(file));
    EXPECT_NEAR(other.ag.getItem(0)->xy[0][1].x, bent.x, 1e-9);
    EXPECT_NEAR(other.ag.getItem(0)->xy[0][1].y, bent.y, 1e-9);
    EXPECT_FALSE(other.loadControlPoints((root / "none.QVtri").string()));
    TgobArray empty;
    EXPECT_FALSE(TrubberSheet().load(empty));
}

}  // namespace

namespace {

// Short lines along a row each, from the bottom up: which the middle node's drag can bend.
class RubberRowsTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        for (int row = 0; row < 8; ++row)
            drawing.add(2, Txyvalues{{10, 10 + row * 100.0}, {380, 15 + row * 100.0}, {790, 10 + row * 100.0}});
        drawing.updateBounds();
        ASSERT_TRUE(sheet.load(drawing));
        view = std::make_unique<Tview>();
        view->box = {0, 0, 1000, 1000};
        view->centrex = view->centrey = 400;
        // 1,000 pixels at 1.2 a pixel show 1,200 map units, from -200 to 1,000 both ways, which
        // leaves space around the rows.
        view->setmp(1.2);
    }
    TgobArray drawing;
    TrubberSheet sheet;
    std::unique_ptr<Tview> view;
};

TEST_F(RubberRowsTest, ADragBendsOnlyTheObjectsOfTheNodesTrianglesAsTheWholeUpdateWould) {
    // After load the current node is the middle one of the grid. Pressing exactly on it takes it
    // and adds none, so the triangles stay as laid.
    const xyrec node = sheet.tf.tri.fxy[static_cast<std::size_t>(sheet.tf.current)];
    sheet.press(node.x, node.y, 1);
    const std::vector<int> movable = sheet.movable();
    ASSERT_FALSE(movable.empty());
    EXPECT_LT(movable.size(), 8u) << "rows far from the node cannot bend";
    const TtriBox box = sheet.tf.oldBoxAround(sheet.hit);
    for (int i = 0; i < drawing.getcount(); ++i) {
        const bool listed = std::find(movable.begin(), movable.end(), i) != movable.end();
        // The list must match the test object by object: one missing would stay unbent during the
        // drag, and one too many would be work for nothing.
        EXPECT_EQ(listed, TtriFix::meets(*drawing.getItem(i), box)) << i;
    }

    sheet.drag(*view, node.x + 30, node.y + 12);
    sheet.release(*view);
    double moved = 0;
    for (int i = 0; i < drawing.getcount(); ++i)
        for (int k = 0; k < 3; ++k)
            moved = std::max(moved, std::fabs(sheet.ag.getItem(i)->xy[0][static_cast<std::size_t>(k)].x -
                                              drawing.getItem(i)->xy[0][static_cast<std::size_t>(k)].x));
    // Without a real bend the comparison below would hold even if the drag did nothing.
    EXPECT_GT(moved, 1) << "the drag bends the middle row";
    TgobArray whole;
    // The copy gives the update objects of the same shape to write into. The update then carries
    // every object from the loaded drawing, the measure for the drag's partial work.
    whole.copy(drawing);
    sheet.tf.update(drawing, whole);
    for (int i = 0; i < drawing.getcount(); ++i)
        for (int k = 0; k < 3; ++k) {
            const xyrec& local = sheet.ag.getItem(i)->xy[0][static_cast<std::size_t>(k)];
            const xyrec& full = whole.getItem(i)->xy[0][static_cast<std::size_t>(k)];
            EXPECT_NEAR(local.x, full.x, 1e-9) << i << "," << k;
            EXPECT_NEAR(local.y, full.y, 1e-9) << i << "," << k;
        }
}

}  // namespace
