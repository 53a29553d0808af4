// The finders' rows and boxes, and the coordinate page's forms of one point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL.h"
#include "settings_ui/p_gotoCoordState.h"
#include "settings_ui/p_gotoState.h"
#include "vector/i_Dra_layer.h"

namespace {

// Tests the finders' list and the zoom to its chosen rows on a small layer, without a dialog. A
// test adds objects, calls refresh with the type filters, the key and the find text, and then
// compares the resulting keys or asks for the box around some rows. Rows are sorted by key, so a
// row number is not an object's index, and rowOf leads from the object to its row. A second
// fixture below does the same for the coordinate page, where one point is kept as grid values,
// degrees and a grid reference.
class GotoTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    // Returns the new object's index in the layer.
    int point(double x, double y, const std::string& caption) {
        const int i = layer.addPoint(x, y);
        layer.getItem(i)->setCaption(caption);
        return i;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const TgotoRow& row : list.rows()) k.push_back(row.key);
        return k;
    }
    TgobArray layer;
    TgotoList list;
};

TEST_F(GotoTest, SerialNumbersSortAsText) {
    for (int i = 0; i < 12; ++i) point(i, i, "p");
    list.refresh(layer, true, true, true, gotoKeys::serial, "1");
    EXPECT_EQ(keys(), (std::vector<std::string>{"1", "10", "11"}));
    list.refresh(layer, true, true, true, gotoKeys::serial, "");
    EXPECT_EQ(keys()[0], "0");
    EXPECT_EQ(keys()[1], "1");
    // In text order 0, 1, 10 and 11 come before 2, which puts "2" at position 4.
    EXPECT_EQ(keys()[4], "2");
}

TEST_F(GotoTest, TheFindTextIsAStartWithCaseAndTheTypesFilter) {
    point(0, 0, "Castle");
    point(1, 1, "castle keep");
    layer.add(2, Txyvalues{{0, 0}, {5, 5}});
    layer.getItem(2)->setCaption("Canal");
    layer.add(4, Txyvalues{{0, 0}});  // a text: never listed
    layer.getItem(3)->setCaption("Caption text");
    struct Case {
        bool polygons, lines, points;
        std::string find;
        std::vector<std::string> keys;
    };
    // Capitals sort before small letters, so "Castle" precedes "castle keep", and "Ca" does not
    // match the latter.
    for (const Case& c : std::vector<Case>{{true, true, true, "Ca", {"Canal", "Castle"}},
                                           {true, true, true, "ca", {"castle keep"}},
                                           {true, true, false, "", {"Canal"}},
                                           {true, false, true, "", {"Castle", "castle keep"}},
                                           {true, true, true, "Mill", {}}}) {
        list.refresh(layer, c.polygons, c.lines, c.points, gotoKeys::caption, c.find);
        EXPECT_EQ(keys(), c.keys) << c.find;
    }
    // Asks whether the layer has an object of that type at all: there is a line, type 2, but no
    // polygon, type 6.
    EXPECT_TRUE(TgotoList::holds(layer, 2));
    EXPECT_FALSE(TgotoList::holds(layer, 6));
}

TEST_F(GotoTest, OptionsOfferTheOlderIdOnlyWithItsFlagAndColumnsByIndex) {
    layer.addColumn("town", "", 1);
    const int i = point(0, 0, "x");
    // The quotes belong to the stored column value and are dropped when it is used as a key.
    layer.getItem(i)->setcol(0, "\"Bath\"");
    layer.getItem(i)->setId("Q7");
    const std::vector<TgotoOption> without = gotoOptions(layer, false);
    ASSERT_EQ(without.size(), 4u);
    EXPECT_EQ(without[0].id, gotoKeys::serial);
    EXPECT_EQ(without[3].caption, "town");
    // A column's option carries its index as id, so 0 here means the first column, and gotoKey
    // reads it the same way.
    EXPECT_EQ(without[3].id, 0);
    // With the flag the older id takes position 3, ahead of the columns.
    EXPECT_EQ(gotoOptions(layer, true)[3].id, gotoKeys::qv3id);
    EXPECT_EQ(initialGotoOption(true), gotoKeys::qv3id);
    EXPECT_EQ(initialGotoOption(false), gotoKeys::caption);
    EXPECT_EQ(gotoKey(*layer.getItem(i), 0), "Bath");
    EXPECT_EQ(gotoKey(*layer.getItem(i), gotoKeys::qv3id), "Q7");
}

TEST_F(GotoTest, TheChosenBoxJoinsTheObjectsAndOnePointKeepsTheScale) {
    point(100, 200, "a");
    layer.add(2, Txyvalues{{0, 50}, {40, 300}});
    list.refresh(layer, true, true, true, gotoKeys::caption, "");
    double x1, y1, x2, y2;
    ASSERT_TRUE(list.boundsOf(layer, {0, 1}, x1, y1, x2, y2));
    // The point at 100, 200 and the line from 0, 50 to 40, 300 together span 0 to 100 and 50 to
    // 300.
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 50, 100, 300}));
    EXPECT_FALSE(list.boundsOf(layer, {}, x1, y1, x2, y2));

    Tview view;
    view.box = {0, 0, 500, 400};
    view.setmp(3);
    // The line has no caption and sorts first, so object 0 is not row 0 and has to be looked up.
    ASSERT_TRUE(list.boundsOf(layer, {list.rowOf(0)}, x1, y1, x2, y2));
    // A single point has no extent to fit, so only the centre moves and the scale of 3 stays.
    goToBox(view, x1, y1, x2, y2, true);
    EXPECT_EQ(view.centrex, 100);
    EXPECT_EQ(view.centrey, 200);
    EXPECT_EQ(view.mp(), 3);
    goToBox(view, 0, 0, 1000, 400, true);
    // 1000 units over 500 pixels need 2 a pixel and 400 over 400 need 1. The larger counts, with a
    // fifth added as margin: 2.4.
    EXPECT_DOUBLE_EQ(view.mp(), 1.2 * 2);
}

TEST_F(GotoTest, SelectingMarksTheChosenAndClearsTheRest) {
    for (int i = 0; i < 3; ++i) point(i, i, "p");
    // Selected beforehand, to show that select also clears what was chosen earlier.
    layer.getItem(2)->state = 3;
    TgotoList::select(layer, {1});
    EXPECT_EQ(layer.getItem(0)->state, 0);
    EXPECT_EQ(layer.getItem(1)->state, 3);
    EXPECT_EQ(layer.getItem(2)->state, 0);
}

// The pick image codes an index in a pixel's 24 bits; white is empty space, so objects from
// 16,777,215 on cannot be picked there (the list still lists them).
TEST_F(GotoTest, ThePickImageCodesIndicesBelowWhite) {
    EXPECT_EQ(pickColour(0), 0);
    // This is 0xFFFFFE, the last colour before white.
    EXPECT_EQ(pickColour(16777214), 16777214);
    EXPECT_EQ(pickColour(16777215), -1);
    EXPECT_EQ(pickedIndex(0x00123456), 0x123456);
    EXPECT_EQ(pickedIndex(0xFF123456), 0x123456);  // the alpha byte does not count
    EXPECT_EQ(pickedIndex(0x00FFFFFF), -1);
}

// Gives each test its own coordinate system and units in metres, which are passed to the state and
// have to outlive it. The coordinate system starts on the British grid; tests that need another
// one make their own and set its code.
class CoordTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        ownLL = std::make_unique<TlatLong>();
        ownUnits = std::make_unique<Tunits>();
        ownUnits->LinearUnits = 2;  // metres
    }
    std::unique_ptr<TlatLong> ownLL;
    std::unique_ptr<Tunits> ownUnits;
};

TEST_F(CoordTest, OnlyTheBritishGridShowsAReference) {
    TgotoCoordState uk(*ownLL, *ownUnits);
    uk.start(530000, 180000);
    EXPECT_TRUE(uk.showsGridRef());
    EXPECT_EQ(uk.gridRefText(), "TQ 300 800");
    EXPECT_EQ(uk.eastingText(), "530,000.00");
    TlatLong other;
    other.setcode(100);
    TgotoCoordState ll2(other, *ownUnits);
    ll2.start(2, 50);
    EXPECT_FALSE(ll2.showsGridRef());
    EXPECT_EQ(ll2.gridRefText(), "");
    // Outside the British grid even a well-formed reference is refused.
    EXPECT_FALSE(ll2.typeGridRef("TQ 300 800"));
}

TEST_F(CoordTest, TypingAnEastingMovesTheReferenceAndBadTextIsIgnored) {
    TgotoCoordState s(*ownLL, *ownUnits);
    s.start(530000, 180000);
    EXPECT_TRUE(s.typeEasting("531000"));
    EXPECT_EQ(s.x(), 531000);
    EXPECT_EQ(s.gridRefText(), "TQ 310 800");
    // The northing shows as "180,000.00", so typed text may hold the thousands comma.
    EXPECT_TRUE(s.typeEasting(s.northingText()));  // the shown form reads back
    EXPECT_EQ(s.x(), 180000);
    // Text that cannot be read returns false and leaves the point where it was, at 180000.
    EXPECT_FALSE(s.typeEasting("53a"));
    EXPECT_FALSE(s.typeGridRef("QQ"));
    EXPECT_EQ(s.x(), 180000);
    EXPECT_TRUE(s.typeGridRef("SU 123 456"));
    EXPECT_EQ(s.eastingText(), "412,300.00");
    EXPECT_EQ(s.northingText(), "145,600.00");
}

TEST_F(CoordTest, GridAndDegreesFollowEachOther) {
    TlatLong utm;
    utm.setcode(30);  // UTM zone 30 north
    TgotoCoordState s(utm, *ownUnits);
    // Easting 500000 is the central meridian of a UTM zone, which for zone 30 is 3 degrees west.
    s.start(500000, 5500000);
    EXPECT_NEAR(s.longitude(), -3, 1e-6);
    EXPECT_NEAR(s.latitude(), 49.65, 0.01);
    const double lat = s.latitude();
    EXPECT_TRUE(s.typeEasting("510000"));
    EXPECT_GT(s.longitude(), -3);
    // Latitude changes as well, because a line of equal northing does not follow a parallel away
    // from the central meridian.
    EXPECT_NE(s.latitude(), lat);
    // Each pick changes one of the two angles and keeps the other, so both are needed to return to
    // the starting point.
    s.pickLongitude(-3);
    s.pickLatitude(lat);
    EXPECT_NEAR(s.x(), 500000, 0.01);
    EXPECT_NEAR(s.y(), 5500000, 0.01);
}

TEST_F(CoordTest, DistancesAndDirections) {
    EXPECT_EQ(distanceText(12.5), "12.5");
    EXPECT_EQ(distanceText(100), "100");
    EXPECT_EQ(typedNumber("abc"), 0);
    EXPECT_EQ(typedNumber("7.25"), 7.25);
    struct Case {
        double direction, ex, ey;
    };
    // Directions are degrees clockwise from north: 90 is due east, -30 gives 100 times sin and cos
    // of -30, and 400 acts as 40.
    for (const Case& c : std::vector<Case>{{-30, -50, 86.6025}, {400, 64.2788, 76.6044}, {90, 100, 0}}) {
        double ex, ey;
        endPoint(0, 0, 100, c.direction, ex, ey);
        EXPECT_NEAR(ex, c.ex, 1e-3) << c.direction;
        EXPECT_NEAR(ey, c.ey, 1e-3) << c.direction;
    }
}

}  // namespace
