/*
 * Checks the table of state plane zones row by row: selecting a row with setIndex fills the public
 * parameters of the object, such as reflong and scaling, and calls onSelect. The expected numbers
 * are decimal degrees, while the rows hold degrees and minutes as "115.35". Tests look a row up by
 * state name and zone through zoneRow, so they do not depend on where a state stands in the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "geometry/i_LL_stateplane.h"

namespace {

// The row of a state's zone, counting the state's rows from 0.
int zoneRow(const TstatePlane& sp, const std::string& state, int zone) {
    int seen = 0;
    // The count goes up on rows of the state alone, because && skips seen++ on a name that
    // differs. With too few zones the result is -1, which setIndex accepts without selecting
    // anything.
    for (int row = 0; row < sp.count(); ++row)
        if (sp.stateName(row) == state && seen++ == zone) return row;
    return -1;
}

}  // namespace

TEST(TstatePlane, HoldsTheTransverseRowsThenTheLambertRows) {
    TstatePlane sp;
    ASSERT_EQ(sp.count(), 125);
    EXPECT_EQ(sp.index(), 0);
    for (int row = 0; row < sp.count(); ++row) {
        sp.setIndex(row);
        EXPECT_EQ(sp.isTransverse, row < 54) << row;
    }
}

TEST(TstatePlane, FirstAlabamaZoneIsATransverseMercator) {
    TstatePlane sp;
    int fired = 0;
    sp.onSelect = [&](TObject* sender) {
        EXPECT_EQ(sender, &sp);
        ++fired;
    };
    // A new object already stands at index 0, yet setting 0 again must still fire the handler.
    sp.setIndex(0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(sp.isTransverse);
    EXPECT_NEAR(sp.reflong, -85.8333, 1e-4);
    EXPECT_DOUBLE_EQ(sp.reflat, 30.5);
    EXPECT_DOUBLE_EQ(sp.refeasting, 200000);
    EXPECT_DOUBLE_EQ(sp.refnorthing, 0);
    EXPECT_DOUBLE_EQ(sp.scaling, 0.99996);
}

TEST(TstatePlane, ReadsTheOtherItemsOfTransverseRows) {
    TstatePlane sp;
    sp.setIndex(zoneRow(sp, "Nevada", 0));  // 115.35, 34.45, false northing 8000000
    EXPECT_NEAR(sp.reflong, -(115 + 35.0 / 60), 1e-12);
    EXPECT_NEAR(sp.reflat, 34.75, 1e-12);
    EXPECT_DOUBLE_EQ(sp.refnorthing, 8000000);
    EXPECT_DOUBLE_EQ(sp.scaling, 1 - 1.0 / 10000);
    sp.setIndex(zoneRow(sp, "Hawaii", 4));  // no scale reduction
    EXPECT_DOUBLE_EQ(sp.scaling, 1);
    EXPECT_NEAR(sp.reflong, -(160 + 10.0 / 60), 1e-12);
}

TEST(TstatePlane, FirstCaliforniaZoneIsALambertConic) {
    TstatePlane sp;
    sp.setIndex(zoneRow(sp, "California", 0));
    EXPECT_FALSE(sp.isTransverse);
    EXPECT_NEAR(sp.parallel2, 41.6667, 1e-4);
    EXPECT_DOUBLE_EQ(sp.parallel1, 40.0);
    EXPECT_NEAR(sp.reflat, 39.3333, 1e-4);
    EXPECT_DOUBLE_EQ(sp.reflong, -122);
    EXPECT_DOUBLE_EQ(sp.refeasting, 2000000);
    EXPECT_DOUBLE_EQ(sp.refnorthing, 500000);
}

TEST(TstatePlane, NegativeAnglesAndZeroMinutes) {
    TstatePlane sp;
    sp.setIndex(zoneRow(sp, "Samoa", 0));
    // The sign covers the minutes too: -(14 + 16/60) is -14.2667, whereas -14 + 16/60 would give
    // -13.7333.
    EXPECT_NEAR(sp.parallel1, -14.2667, 1e-4);
    EXPECT_NEAR(sp.parallel2, -14.2667, 1e-4);
    EXPECT_DOUBLE_EQ(sp.reflat, 0);
    EXPECT_DOUBLE_EQ(sp.reflong, -170);
    sp.setIndex(zoneRow(sp, "Michigan", 0));  // "47.05" is 47 degrees 5 minutes
    EXPECT_NEAR(sp.parallel2, 47 + 5.0 / 60, 1e-12);
}

TEST(TstatePlane, IndexesOutsideTheRowsSelectNothing) {
    TstatePlane sp;
    int fired = 0;
    sp.onSelect = [&](TObject*) { ++fired; };
    sp.setIndex(0);
    // count() is the first index past the end, so it catches a bound that is off by one.
    for (int outside : {-1, sp.count(), 1000}) {
        sp.setIndex(outside);
        EXPECT_EQ(sp.index(), outside);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(sp.refeasting, 200000);  // the last zone's parameters stay
}

TEST(TstatePlane, LouisianaIsSpelledRightAndTheOldSpellingStillResolves) {
    const TstatePlane sp;
    int louisiana = 0;
    for (int row = 0; row < sp.count(); ++row) {
        EXPECT_NE(sp.stateName(row), "Lousiana");
        if (sp.stateName(row) == "Louisiana") ++louisiana;
    }
    EXPECT_EQ(louisiana, 3);
    const int first = zoneRow(sp, "Louisiana", 0);
    EXPECT_NE(sp.usList[first].find(",92.30,30.30,"), std::string::npos);  // the northern zone
    EXPECT_EQ(sp.indexOfState("Lousiana"), first);
    EXPECT_EQ(sp.indexOfState("louisiana"), first);
    EXPECT_EQ(sp.indexOfState("Alabama"), 0);
    EXPECT_EQ(sp.indexOfState("Atlantis"), -1);
}
