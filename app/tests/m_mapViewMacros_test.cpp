// The map view's macro commands run through runMacro with the processor's item lists: the
// view's moves and when they redraw, markers, and what the live layer saves.
#include "app/tests/map_view_fixture.h"

#include <filesystem>

#include "app/p_macro.h"
#include "app/p_macroCommands.h"
#include "vector/i_Dra_read.h"

namespace {

class MapMacroTest : public MapViewTest {
protected:
    void run(const std::string& text) {
        // The command name becomes a code for runMacro, while the full item list goes with it,
        // since parameters such as x, caption or filename are read from the list.
        TStringList list;
        TMapMacro::splitItems(text, list);
        view->runMacro(getMacroCommand(TMapMacro::valueOf(list, "command")), list);
    }
    // A live-layer square of the caption around (x, y), 20 units a side.
    Tgob& liveSquare(const std::string& caption, double x, double y) {
        // The first corner is repeated at the end to close the ring. add returns the index that
        // getItem turns into the object, so a test can still change the square in the layer.
        Tgob& g = *live().getItem(live().add(6, {{x - 10, y - 10}, {x - 10, y + 10}, {x + 10, y + 10}, {x + 10, y - 10}, {x - 10, y - 10}}));
        g.setCaption(caption);
        return g;
    }
    Tmarkers& markers() const { return *live().markers; }
    std::vector<std::string> markerNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < markers().getcount(); ++i) names.push_back(markers().getItem(i)->caption());
        return names;
    }
};

// What a macro must leave behind when it starts from centre (1000, 1000) and the fixture's scale;
// redraws tells whether the map was drawn at least once.
struct ViewCase {
    const char* macro;
    double centrex, centrey, scale;
    bool redraws;
};

TEST_F(MapMacroTest, GotoZoomAndPanMoveTheViewAndRedrawOnlyWhenTheyMoveIt) {
    const double s = mapView().scale();
    // A pan is a percentage of the window, and one pixel is one unit here: 50 percent of 400
    // pixels moves the centre 200 units, from 1000 to 1200, and pan up 50 adds 150. A relative
    // zoom divides the scale by the factor, so 2 gives s / 2; a factor that is zero, negative, 1
    // or absent changes nothing. A goto with unreadable numbers still redraws, unlike one whose
    // caption finds nothing.
    const ViewCase cases[] = {
        {"command=goto,scale=5000", 1000, 1000, 5000, true},  // x and y default to the centre
        {"command=goto,x=1200,y=900", 1200, 900, s, true},
        {"command=zoom and goto,x=1200,min scale=0,scale=2500", 1200, 1000, 2500, true},
        {"command=goto,caption=Z", 1000, 1000, s, false},  // nothing found: no move, no redraw
        {"command=goto,caption=Z;A", 1100, 1300, s, true},
        {"command=goto,data=caption:A", 1100, 1300, s, true},
        {"command=goto,caption=A,min scale=100000,scale=7", 1100, 1300, 100000, true},  // the box, not below the minimum
        {"command=goto,layer=live,caption=B", 1000, 1000, s, false},
        {"command=goto,x=nan,y=inf,scale=abc", 1000, 1000, s, true},  // unreadable numbers keep their defaults
        {"command=zoom relative,factor=0", 1000, 1000, s, false},
        {"command=zoom relative,factor=1", 1000, 1000, s, false},
        {"command=zoom relative,factor=-2", 1000, 1000, s, false},
        {"command=zoom relative", 1000, 1000, s, false},
        {"command=zoom relative,factor=2", 1000, 1000, s / 2, true},
        {"command=zoom relative,factor=0.5", 1000, 1000, s * 2, true},
        {"command=pan right,pan=50", 1200, 1000, s, true},  // half of the 400-pixel width
        {"command=pan right,pan=-25", 900, 1000, s, true},
        {"command=pan up,pan=50", 1000, 1150, s, true},
        {"command=pan up", 1000, 1000, s, false},
        {"command=pan right,pan=1e308", 1000, 1000, s, false},  // a centre beyond the doubles
        {"command=redraw", 1000, 1000, s, true},
        {"command=tool,tool=pan", 1000, 1000, s, false},  // not the view's
    };
    liveSquare("A", 1100, 1300);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.macro);
        // A row must not inherit the move of the row before. The reset is drawn before mapDraws is
        // read, so that its own drawing is not counted as the macro's.
        mapView().centrex = mapView().centrey = 1000;
        mapView().setscale(s);
        view->doRedraw(nullptr);
        const int draws = mapDraws;
        run(c.macro);
        EXPECT_DOUBLE_EQ(mapView().centrex, c.centrex);
        EXPECT_DOUBLE_EQ(mapView().centrey, c.centrey);
        EXPECT_DOUBLE_EQ(mapView().scale(), c.scale);
        EXPECT_EQ(mapDraws > draws, c.redraws);
    }
}

TEST_F(MapMacroTest, AnUnmatchedCaptionLeavesTheViewAndItsPixelsAsTheyWere) {
    liveSquare("A", 1100, 1300);
    std::vector<int> before;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) before.push_back(top(x, y));
    const int draws = mapDraws;
    // With no match the whole command is dropped, so the rotation and the marker given along with
    // the caption must not take effect either.
    run("command=goto,caption=nothing,scale=100,rotation=30,marker=m");
    EXPECT_EQ(mapDraws, draws);
    EXPECT_DOUBLE_EQ(mapView().rotation, 0);
    EXPECT_EQ(markers().getcount(), 0);
    std::vector<int> after;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) after.push_back(top(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(MapMacroTest, GotoTurnsTheViewAndDropsItsMarkerAtTheNewCentre) {
    int arrows = 0;
    view->panels.redrawNorthArrow = [&] { ++arrows; };
    // The marker takes the centre after the move: dropped before it, it would lie at the old
    // centre instead of (1300, 700).
    run("command=goto,x=1300,y=700,scale=4000,rotation=15,marker=here");
    EXPECT_DOUBLE_EQ(mapView().rotation, 15);
    EXPECT_EQ(arrows, 1);
    ASSERT_EQ(markers().getcount(), 1);
    const Tgob& m = *markers().getItem(0);
    EXPECT_EQ(m.caption(), "here");
    EXPECT_DOUBLE_EQ(m.xy[0][0].x, 1300);
    EXPECT_DOUBLE_EQ(m.xy[0][0].y, 700);
    run("command=goto,rotation=15");
    EXPECT_EQ(arrows, 1) << "an unchanged rotation leaves the north arrow";
}

TEST_F(MapMacroTest, MarkersAreAddedRenamedAndCleared) {
    struct Step {
        const char* macro;
        std::vector<std::string> names;
    };
    // The rows run on one layer, each from the names the row before left. An unnamed marker is
    // called the count plus one, so after 1, 2 and b the next is 4. A rename without a current
    // name takes the last marker, an empty name is accepted, and the name delete removes the
    // marker: 1 goes and the rest move up.
    const Step steps[] = {
        {"command=clear markers,name=last", {}},  // none: nothing
        {"command=add marker", {"1"}},
        {"command=add marker", {"1", "2"}},
        {"command=add marker,name=b", {"1", "2", "b"}},
        {"command=add marker", {"1", "2", "b", "4"}},
        {"command=add marker", {"1", "2", "b", "4", "5"}},  // 4 markers: the new one is "5"
        {"command=rename marker,current name=none,name=x", {"1", "2", "b", "4", "5"}},
        {"command=rename marker,current name=b,name=c", {"1", "2", "c", "4", "5"}},
        {"command=rename marker,name=last", {"1", "2", "c", "4", "last"}},
        {"command=rename marker,current name=2,name=", {"1", "", "c", "4", "last"}},
        {"command=rename marker,current name=1,name=delete", {"", "c", "4", "last"}},
        {"command=clear markers,name=c", {"", "4", "last"}},
        {"command=clear markers,name=last", {"", "4"}},
        {"command=clear markers,name=zz", {"", "4"}},
        {"command=clear markers", {}},
    };
    for (const Step& s : steps) {
        run(s.macro);
        EXPECT_EQ(markerNames(), s.names) << s.macro;
    }
    // The last step left no markers, so the two added here have the indexes 0 and 1.
    run("command=add marker,x=10,y=20.5");
    EXPECT_DOUBLE_EQ(markers().getItem(0)->xy[0][0].x, 10);
    EXPECT_DOUBLE_EQ(markers().getItem(0)->xy[0][0].y, 20.5);
    run("command=add marker,x=,y=oops");
    EXPECT_DOUBLE_EQ(markers().getItem(1)->xy[0][0].x, 1000) << "the centre for missing numbers";
}

TEST_F(MapMacroTest, SaveLiveLayerWritesDrawingsAndTablesAndNothingElse) {
    liveSquare("A", 1000, 1000);
    // State 3 marks B as selected, which is what sets the file saved with only selected=yes apart
    // from the full one.
    liveSquare("B", 1100, 1000).state = 3;
    const std::string all = (root / "all.dra").string(), one = (root / "one.dra").string();
    run("command=save live layer,filename=" + one + ",only selected=yes");
    run("command=save live layer,filename=" + all);
    run("command=save live layer,filename=" + (root / "table.csv").string());
    // The extension decides: .dra and .csv are written, while these picture and text names must
    // leave no file at all.
    for (const char* other : {"picture.png", "picture.bmp", "text.txt"}) {
        run("command=save live layer,filename=" + (root / other).string());
        EXPECT_FALSE(std::filesystem::exists(root / other)) << other;
    }
    EXPECT_TRUE(std::filesystem::exists(root / "table.csv"));
    TreadDra reader;
    TgobArray whole, selected;
    ASSERT_TRUE(reader.read(whole, all));
    EXPECT_EQ(whole.getcount(), 2);
    ASSERT_TRUE(reader.read(selected, one));
    ASSERT_EQ(selected.getcount(), 1);
    EXPECT_EQ(selected.getItem(0)->caption(), "B");
}

TEST_F(MapMacroTest, SelectWithAFileGoesToTheUtilitiesAndLoadAppendsToTheLiveLayer) {
    std::vector<int> utilities;
    // The check of the filename runs only if the handler is called; the comparison of utilities
    // with mcSelect afterwards proves that it was, and exactly once.
    view->panels.runUtility = [&](int code, const TStringList& list) {
        utilities.push_back(code);
        EXPECT_EQ(TMapMacro::valueOf(list, "filename"), "x.dra");
    };
    run("command=select,filename=x.dra");
    EXPECT_EQ(utilities, std::vector<int>{mcSelect});
    liveSquare("A", 1000, 1000);
    const std::string file = (root / "saved.dra").string();
    run("command=save live layer,filename=" + file);
    // Loading the file that holds the one square puts it beside the square still there, 1 + 1 = 2;
    // a load that replaced the layer would leave 1.
    run("command=load live layer,filename=" + file);
    EXPECT_EQ(live().getcount(), 2);
    run("command=load live layer");
    run("command=clear live layer");
    EXPECT_EQ(live().getcount(), 0);
}

}  // namespace
