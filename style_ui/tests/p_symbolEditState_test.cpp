// The custom symbol editor's gestures: drawing with each tool, the hit codes over a box,
// moving, resizing and turning, vertices dragged, inserted and deleted, the anchor, and the
// definition written back into the style record.
#include "style_ui/p_symbolEditState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "style/i_styleset.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

const char* kSymbolSet = "[styles]\n40001.type=symbol\n40001.name=Mark\n40001.count=0\n";

// Keeps one editor open on the set's only symbol and counts its redraws and delete sounds. Mouse
// positions are in pixels, while the elements hold grid units.
class SymbolEditTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kSymbolSet);
        ed.setSsr(set.get());
        ed.onRedraw = [this] { ++redraws; };
        ed.onDeleteSound = [this] { ++sounds; };
        ed.setSr(set->getrec(0));
        // A side of 400 pixels gives two pixels to a grid unit, with the origin at pixel (200,
        // 200) and y growing upwards. Pixel (100, 100) is therefore (-50, 50), and the expected
        // values below follow from this.
        ed.setSide(400);
    }
    void drag(int tool, int x1, int y1, int x2, int y2) {
        ed.setTool(tool);
        ed.mouseDown(x1, y1, true);
        ed.mouseMove(x2, y2);
        ed.mouseUp(x2, y2);
    }
    // The Edit tool pressed where the hover finds something, moved and released.
    void editDrag(int x1, int y1, int x2, int y2) {
        ed.setTool(TsymbolEditState::kEditTool);
        // The hover sets boxhit, which decides whether the press that follows moves, resizes,
        // turns or edits a vertex.
        ed.mouseMove(x1, y1);
        ed.mouseDown(x1, y1, true);
        ed.mouseMove(x2, y2);
        ed.mouseUp(x2, y2);
    }
    void clickPolygon(const std::vector<std::pair<int, int>>& clicks) {
        ed.setTool(6);
        for (auto [x, y] : clicks) {
            ed.mouseDown(x, y, true);
            ed.mouseUp(x, y);
        }
        // The false argument makes this a right click, which ends the shape. It falls on the last
        // vertex and adds no further one.
        ed.mouseDown(clicks.back().first, clicks.back().second, false);
        ed.mouseUp(clicks.back().first, clicks.back().second);
    }
    std::string recordLine(const std::string& key) const {
        TStringList& a = set->getrec(0)->a;
        for (int i = 0; i < a.count(); ++i)
            if (a[i].rfind(key + "=", 0) == 0) return a[i].substr(key.size() + 1);
        return "<none>";
    }
    std::unique_ptr<Tstylesetrec> set;
    TsymbolEditState ed;
    int redraws = 0, sounds = 0;
};

TEST_F(SymbolEditTest, BoxToolsMakeTheirShapeFromTheDrag) {
    struct Case {
        int tool, kind;
        double width, height;
    };
    // The drag spans (-50, 50) to (50, 0), so the box is 100 by 50 about (0, 25). The circle and
    // the symbol take the longer side both ways.
    for (const Case c : {Case{5, Telement::kRectangle, 100, 50}, Case{9, Telement::kCircle, 100, 100},
                         Case{10, Telement::kEllipse, 100, 50}, Case{8, Telement::kSymbol, 100, 100}}) {
        drag(c.tool, 100, 100, 300, 200);
        Telement& e = ed.sy.element(ed.sy.getcount() - 1);
        EXPECT_EQ(e.obType, c.kind) << c.tool;
        EXPECT_DOUBLE_EQ(e.cx, 0) << c.tool;
        EXPECT_DOUBLE_EQ(e.cy, 25) << c.tool;
        EXPECT_DOUBLE_EQ(e.width, c.width) << c.tool;
        EXPECT_DOUBLE_EQ(e.height, c.height) << c.tool;
        // A finished shape becomes the selected element, and hit holds its index, the last in the
        // list.
        EXPECT_EQ(ed.fele, &e);
        EXPECT_EQ(ed.hit, ed.sy.getcount() - 1);
    }
    EXPECT_DOUBLE_EQ(ed.sy.element(3).size, 0.5);
    EXPECT_EQ(ed.sy.element(3).symbolName, "solid circle");
    EXPECT_EQ(recordLine("count"), "4");
    EXPECT_EQ(recordLine("element.0.type"), "rectangle");
}

TEST_F(SymbolEditTest, ATextIsTheLetterAStandingOnTheLowerEdge) {
    // Dragged upwards, from pixel row 200 to 100. The lower edge is still row 200, so cy is 0, and
    // the height of 100 pixels gives a font size of 50.
    drag(11, 100, 200, 300, 100);
    Telement& e = ed.sy.element(0);
    EXPECT_EQ(e.obType, Telement::kText);
    EXPECT_EQ(e.text, "A");
    EXPECT_DOUBLE_EQ(e.cy, 0);
    EXPECT_DOUBLE_EQ(e.fontsize, 50);
    EXPECT_EQ(recordLine("element.0.text"), "A");
}

TEST_F(SymbolEditTest, AnImageOpensItsFileChooser) {
    int opened = 0;
    ed.onOpenImage = [&] { ++opened; };
    drag(33, 100, 100, 300, 200);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ed.sy.element(0).obType, Telement::kImage);
}

TEST_F(SymbolEditTest, ADragUnderFourPixelsEitherWayMakesNothing) {
    // The drag is 50 pixels high but only 3 wide, so one short side is enough to discard it.
    for (int tool : {5, 9, 10, 8, 11, 33}) drag(tool, 100, 100, 103, 150);
    EXPECT_EQ(ed.sy.getcount(), 0);
}

TEST_F(SymbolEditTest, ClicksAndARightClickMakeAClosedPolygon) {
    clickPolygon({{100, 100}, {300, 100}, {200, 300}});
    ASSERT_EQ(ed.sy.getcount(), 1);
    const Txyvalues& ring = ed.sy.element(0).xy.at(0);
    // Three clicks give four points, because the ring ends with a copy of its first vertex.
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(ring.front() == ring.back());
    EXPECT_TRUE(ed.xy.empty());
}

TEST_F(SymbolEditTest, AClickOnTheFirstVertexClosesTheRing) {
    ed.setTool(7);
    // The last click is one pixel off the first vertex in each direction. It counts as a hit, and
    // the ring closes with the first vertex's exact position instead of the clicked one.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {300, 100}, {300, 300}, {101, 101}}) {
        ed.mouseDown(x, y, true);
        ed.mouseUp(x, y);
    }
    ASSERT_EQ(ed.sy.getcount(), 1);
    const Txyvalues& ring = ed.sy.element(0).xy.at(0);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(ring.front() == ring.back());
}

TEST_F(SymbolEditTest, OneVertexMakesNoLineAndBackspaceTakesTheLastVertex) {
    ed.setTool(7);
    ed.mouseDown(100, 100, true);
    ed.mouseUp(100, 100);
    ed.mouseDown(200, 100, true);
    ed.mouseUp(200, 100);
    ed.keyUp(TsymbolEditState::kKeyBackspace);
    EXPECT_EQ(ed.xy.size(), 1u);
    EXPECT_EQ(sounds, 1);
    // The right click ends a line that has one vertex left. No element is made, and the pending
    // vertex is dropped.
    ed.mouseDown(200, 100, false);
    EXPECT_EQ(ed.sy.getcount(), 0);
    EXPECT_TRUE(ed.xy.empty());
}

TEST_F(SymbolEditTest, TheHitCodesOfABoxAndTheirPointers) {
    drag(5, 100, 100, 300, 180);  // pixels 100..300 across, 100..180 down
    ed.setTool(TsymbolEditState::kEditTool);
    struct Case {
        int x, y, boxhit;
        const char* pointer;
    };
    // The edges are bits: 1 left, 2 top, 4 right, 8 bottom. A corner is the sum of its two edges,
    // so the top left is 1 + 2 = 3. The top right, 6, turns the shape instead of resizing it. 16
    // is the inside and 0 is a miss.
    for (const Case c : {Case{100, 150, 1, "size horizontal"}, Case{200, 100, 2, "size vertical"},
                         Case{300, 150, 4, "size horizontal"}, Case{200, 180, 8, "size vertical"},
                         Case{100, 100, 3, "size nwse"}, Case{300, 180, 12, "size nwse"},
                         Case{100, 180, 9, "size nesw"}, Case{300, 100, 6, "TOOL_ROTATE"},
                         Case{150, 130, 16, "hand"}, Case{20, 20, 0, "TOOL_EDIT"}}) {
        ed.mouseMove(c.x, c.y);
        EXPECT_EQ(ed.boxhit, c.boxhit) << c.x << "," << c.y;
        EXPECT_EQ(ed.pointerName(), c.pointer) << c.x << "," << c.y;
    }
}

TEST_F(SymbolEditTest, MovingAShapeMovesItsCentre) {
    drag(5, 100, 100, 300, 200);
    // 20 pixels right and 20 up are 10 units each way, so the centre goes from (0, 25) to (10,
    // 35). The cached box must move too, its left side from -50 to -40.
    editDrag(150, 130, 170, 110);
    EXPECT_DOUBLE_EQ(ed.sy.element(0).cx, 10);
    EXPECT_DOUBLE_EQ(ed.sy.element(0).cy, 35);
    EXPECT_DOUBLE_EQ(ed.box[0].minx, -40);
}

TEST_F(SymbolEditTest, ACirclesLeftEdgeDraggedOutKeepsItRound) {
    drag(9, 100, 100, 300, 200);  // diameter 100 about (0, 25): pixels 100..300, 50..250
    editDrag(100, 150, 80, 150);  // 10 grid units out
    Telement& e = ed.sy.element(0);
    // The left edge goes from -50 to -60 while the right edge stays at 50. The diameter grows to
    // 110, and the centre moves by half the change, to -5.
    EXPECT_DOUBLE_EQ(e.width, 110);
    EXPECT_DOUBLE_EQ(e.cx, -5);
    EXPECT_DOUBLE_EQ(e.cy, 25);
}

TEST_F(SymbolEditTest, AQuarterTurnOfTheCornerEndsOnExactlyNinetyDegrees) {
    drag(5, 100, 100, 300, 300);  // a square about the origin, corner at (300, 100)
    ed.setTool(TsymbolEditState::kEditTool);
    ed.mouseMove(300, 100);
    ed.mouseDown(300, 100, true);
    // Round the centre (200, 200) to the bottom-right corner, and a little past it.
    for (int step = 1; step <= 18; ++step) {
        // Starts at 45 degrees, where the corner lies, and turns clockwise in 18 equal steps. The
        // extra 0.01 radian carries it about 0.6 degrees past the quarter turn, which the editor
        // must pull back to an exact right angle.
        const double a = M_PI / 4 - step * (M_PI / 2 + 0.01) / 18;
        // 141.42 is the distance from the centre to a corner 100 pixels away on each axis. The
        // sine is subtracted because pixel rows grow downwards.
        ed.mouseMove(int(std::lround(200 + 141.42 * std::cos(a))), int(std::lround(200 - 141.42 * std::sin(a))));
    }
    ed.mouseUp(ed.curpx, ed.curpy);
    const double degrees = ed.sy.element(0).rotationDegrees();
    // Either value is accepted, so the test does not depend on which direction counts as positive.
    EXPECT_TRUE(degrees == 90 || degrees == 270) << degrees;
}

TEST_F(SymbolEditTest, AFirstVertexTakesTheClosingVertexAlong) {
    clickPolygon({{100, 100}, {300, 100}, {200, 300}});
    ed.setTool(TsymbolEditState::kEditTool);
    ed.setele(&ed.sy.element(0));
    // Pixel 80 is grid -60. The closing point is a separate copy of the first, so both must be
    // moved or the ring would open.
    editDrag(100, 100, 80, 80);
    const Txyvalues& ring = ed.sy.element(0).xy.at(0);
    EXPECT_DOUBLE_EQ(ring.front().x, -60);
    EXPECT_TRUE(ring.front() == ring.back());
}

TEST_F(SymbolEditTest, DeletingTheFirstVertexKeepsTheRingClosed) {
    clickPolygon({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    ed.setTool(TsymbolEditState::kEditTool);
    ed.setele(&ed.sy.element(0));
    ed.mouseMove(100, 100);
    // 32 is the code for a vertex under the pointer, and it is this vertex that the Delete key
    // removes.
    ASSERT_EQ(ed.boxhit, 32);
    ed.keyUp(TsymbolEditState::kKeyDelete);
    const Txyvalues& ring = ed.sy.element(0).xy.at(0);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(ring.front() == ring.back());
    // The second vertex, at pixel 300, is now first. The closing copy has to be renewed from it,
    // which leaves four points of the original five.
    EXPECT_DOUBLE_EQ(ring.front().x, 50);
    EXPECT_EQ(sounds, 1);
}

TEST_F(SymbolEditTest, ADragFromAnEdgeInsertsAVertex) {
    clickPolygon({{100, 100}, {300, 100}, {200, 300}});
    ed.setTool(TsymbolEditState::kEditTool);
    ed.setele(&ed.sy.element(0));
    ed.mouseMove(200, 100);
    // 64 is the code for an edge away from its vertices, here the middle of the first side.
    ASSERT_EQ(ed.boxhit, 64);
    ed.mouseDown(200, 100, true);
    ed.mouseMove(200, 60);
    ed.mouseUp(200, 60);
    const Txyvalues& ring = ed.sy.element(0).xy.at(0);
    ASSERT_EQ(ring.size(), 5u);
    // The new vertex goes between the ends of the edge that was grabbed, at index 1, and follows
    // the drag to pixel (200, 60), which is (0, 70).
    EXPECT_DOUBLE_EQ(ring[1].x, 0);
    EXPECT_DOUBLE_EQ(ring[1].y, 70);
}

TEST_F(SymbolEditTest, TheAnchorIsGrabbedWhereItIsAndStored) {
    ed.sy.anchorx = 50, ed.sy.anchory = 50;  // pixel (300, 100)
    ed.setTool(TsymbolEditState::kEditTool);
    ed.mouseMove(20, 20);
    EXPECT_EQ(ed.boxhit, 0);
    // The press is one pixel off the anchor in each direction. That offset is not carried along:
    // the anchor ends exactly under the pointer, at (0, -50).
    editDrag(301, 99, 200, 300);
    EXPECT_DOUBLE_EQ(ed.sy.anchorx, 0);
    EXPECT_DOUBLE_EQ(ed.sy.anchory, -50);
    EXPECT_EQ(recordLine("cy"), "-50.00");
}

TEST_F(SymbolEditTest, OpeningASymbolLeavesItsRecordAsItIs) {
    drag(5, 100, 100, 300, 200);
    // Drawing marked the set as changed, so the flag is cleared to show that opening the symbol
    // does not set it again.
    set->changed = false;
    TsymbolEditState other;
    other.setSsr(set.get());
    other.setSr(set->getrec(0));
    EXPECT_FALSE(set->changed);
    EXPECT_EQ(other.sy.getcount(), 1);
    // Returns false when the definition matches what the record already holds.
    EXPECT_FALSE(other.storeDefinition());
}

TEST_F(SymbolEditTest, TheDrawingOrderAndCopies) {
    for (int i = 0; i < 4; ++i) drag(5, 100 + 10 * i, 100, 300, 200);
    Telement* first = &ed.sy.element(0);
    // Copied before the move, since the indexes mean other elements afterwards. The four widths
    // are 100, 95, 90 and 85.
    const double widths[] = {ed.sy.element(1).width, ed.sy.element(2).width, ed.sy.element(3).width};
    ed.moveEle(0, 3);
    // Reordering keeps each element at its address, so pointers held by the selection and the
    // boxes stay valid.
    EXPECT_EQ(&ed.sy.element(3), first);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(ed.sy.element(i).width, widths[i]);
    EXPECT_EQ(ed.fele, first);
    EXPECT_EQ(ed.box[3].el, first);
    ed.setele(&ed.sy.element(1));
    Telement* kept = ed.fele;
    // The copy is added at the end, exactly over the original, and the original stays selected.
    // The deletion below therefore removes the original, not the copy.
    ed.duplicateEle();
    EXPECT_EQ(ed.sy.getcount(), 5);
    EXPECT_EQ(ed.fele, kept);
    EXPECT_DOUBLE_EQ(ed.sy.element(4).width, kept->width);
    EXPECT_DOUBLE_EQ(ed.box[4].minx, ed.box[1].minx);
    ed.deleteEle();
    EXPECT_EQ(ed.sy.getcount(), 4);
    EXPECT_EQ(ed.fele, nullptr);
    EXPECT_EQ(ed.box.size(), 4u);
    // Boxes and elements are matched by index, so each box must still point to its own element
    // after the deletion.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ed.box[std::size_t(i)].el, &ed.sy.element(i));
}

TEST_F(SymbolEditTest, RingsOfAnXyValueReadApartAtTheSeparator) {
    Telement e;
    e.setproperty("type", "polygon");
    // The pair "999 999" splits the rings and is not kept as a point, so seven pairs give two
    // rings of three. Unlike a drawn polygon, a ring read here gets no closing point added.
    e.setproperty("xy", "10 10,20 10,20 20,999 999,12 12,18 12,18 18");
    ASSERT_EQ(e.xy.size(), 2u);
    EXPECT_EQ(e.xy[0].size(), 3u);
    EXPECT_EQ(e.xy[1].size(), 3u);
}

}  // namespace
