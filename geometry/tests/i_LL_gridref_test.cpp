/*
 * Checks the conversion between metre coordinates on the British national grid and their texts:
 * references read and written, and map tile names turned into boxes or south-west corners. Each
 * table row holds an input with its expected result, and a loop runs the rows through one call.
 * The expected coordinates are whole metres, so they are compared exactly. Reading also records
 * the figure count in lastFormat on the object, while writing and tile lookups work on const
 * objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/i_LL_gridref.h"

namespace {

// digits counts the figures of both halves together, and half of it sets the unit: "TQ 123 456"
// has three figures a side, so units of 100 m, which puts it 12300 and 45600 beyond the square's
// corner at (500000, 100000).
struct ReferenceCase {
    std::string ref;
    double x, y;
    int digits;
};

// An empty text stands for a figure count that OScoord refuses, such as 3 or 12.
struct TextCase {
    int figures;
    bool withsubref;
    std::string text;
};

struct BoxCase {
    std::string name;
    double x1, y1, x2, y2;
};

}  // namespace

TEST(TukGridRef, ReadsReferencesOfEveryLength) {
    const ReferenceCase cases[] = {
        {"TQ 123 456", 512300, 145600, 6},  {"SU1234", 412000, 134000, 4},
        {"SU", 400000, 100000, 0},          {"NN 12345 67890", 212345, 767890, 10},
        {"HP 40 90", 440000, 1290000, 4},   {"JA 1 2", 510000, 1420000, 2},
        {"OV 0101 0202", 501010, 502020, 8}, {"S.V.-1,2", 10000, 20000, 2},
    };
    for (const ReferenceCase& c : cases) {
        TukGridRef ref;
        // No row expects -1, so a read that succeeds without setting its outputs is caught.
        double x = -1, y = -1;
        ASSERT_TRUE(ref.GridReftoXY(c.ref, x, y)) << c.ref;
        EXPECT_EQ(x, c.x) << c.ref;
        EXPECT_EQ(y, c.y) << c.ref;
        EXPECT_EQ(ref.lastFormat, c.digits) << c.ref;
    }
}

TEST(TukGridRef, RejectsBrokenReferences) {
    // unknown first letter; lower case dropped so digits come first; odd digits; too many;
    // letters among the digits; one letter; nothing
    for (const std::string bad :
         {"XX 123 456", "su 123 456", "TQ 123 45", "TQ 123456 123456", "TQ 12A 345", "T", "T1 23", ""}) {
        TukGridRef ref;
        // 99 is a mark that a failed read must leave in place.
        ref.lastFormat = 99;
        double x = 0, y = 0;
        EXPECT_FALSE(ref.GridReftoXY(bad, x, y)) << bad;
        EXPECT_EQ(ref.lastFormat, 99) << bad;
    }
}

TEST(TukGridRef, WritesReferencesWithAndWithoutSubReference) {
    // The bracketed part is what the figures leave over: 412345 lies 12345 m into SU, so four
    // figures show 12 and leave 345, while eight show 1234 and leave 5. With ten figures nothing
    // is left and the flag just changes the separator.
    const TextCase cases[] = {
        {0, true, "SU 123345"},        {0, false, "SU 123 345"},
        {4, true, "SU 1234  (345, 567)"}, {4, false, "SU 12 34"},
        {6, true, "SU 123 345  (45, 67)"}, {6, false, "SU 123 345"},
        {8, true, "SU 1234 3456  (5, 7)"}, {8, false, "SU 1234 3456"},
        {10, true, "SU 12345, 34567"}, {10, false, "SU 12345 34567"},
        {3, true, ""},                 {12, false, ""},
    };
    const TukGridRef ref;
    for (const TextCase& c : cases)
        EXPECT_EQ(ref.OScoord(412345, 134567, c.figures, c.withsubref), c.text) << c.figures << c.withsubref;
    EXPECT_EQ(ref.OScoord(412345, 134567, 6), "SU 123 345  (45, 67)");
}

TEST(TukGridRef, WritesLeadingZerosAndFarSquares) {
    const TukGridRef ref;
    EXPECT_EQ(ref.OScoord(500123, 1000045, 10, false), "JV 00123 00045");
    // Fractions are cut, not rounded: rounding 99999.9 up would move the point into the next
    // square.
    EXPECT_EQ(ref.OScoord(99999.9, 599999, 10, false), "NV 99999 99999");
    EXPECT_EQ(ref.OScoord(-12345, 34567, 10, false), "SV -12345 34567");
    EXPECT_EQ(ref.OScoord(1e19, 0, 10, false), "TV 00000 00000");
    EXPECT_EQ(ref.OScoord(std::nan(""), 0, 10, false), "");  // a failed conversion has no square
}

TEST(TukGridRef, ReferencesReadBackToTheirMetre) {
    TukGridRef ref;
    // The steps give nine eastings and sixteen northings with varied figures and fractions. Ten
    // figures name a metre square and reading returns its south-west corner, hence the truncated
    // values below.
    for (double x = 3.7; x < 1000000; x += 123457.3)
        for (double y = 11.2; y < 1500000; y += 98765.4) {
            double rx = 0, ry = 0;
            const std::string text = ref.OScoord(x, y, 10, false);
            ASSERT_TRUE(ref.GridReftoXY(text, rx, ry)) << text;
            EXPECT_EQ(rx, std::trunc(x)) << text;
            EXPECT_EQ(ry, std::trunc(y)) << text;
        }
}

TEST(TukGridRef, BoxesOfTileNames) {
    // A quadrant halves the tile: SU14NE starts 5000 m east and north of SU14. One sub-tile digit
    // counts 0 to 3 as south-west, south-east, north-west, north-east. With two, the last picks
    // the 500 m square and the one before it the 250 m square: SU124521 goes to (412500, 145000)
    // for the 1, then 250 m north for the 2. Eight digits are two halves in units of 100 m.
    const BoxCase cases[] = {
        {"SU", 400000, 100000, 500000, 200000},
        {"SUNE", 450000, 150000, 500000, 200000},
        {"SU14", 410000, 140000, 420000, 150000},
        {"SU14NE", 415000, 145000, 420000, 150000},
        {"su14sw", 410000, 140000, 415000, 145000},
        {"SU1245", 412000, 145000, 413000, 146000},
        {"SU1245NE", 412500, 145500, 413000, 146000},
        {"SU1245nw", 412000, 145500, 412500, 146000},
        {"SU12450", 412000, 145000, 412500, 145500},
        {"SU12451", 412500, 145000, 413000, 145500},
        {"SU12452", 412000, 145500, 412500, 146000},
        {"SU12453", 412500, 145500, 413000, 146000},
        {"SU124521", 412500, 145250, 412750, 145500},
        {"TQ", 500000, 100000, 600000, 200000},
        {"NN", 200000, 700000, 300000, 800000},
        {"HP", 400000, 1200000, 500000, 1300000},
        {"41234567", 412300, 456700, 413300, 457700},
        {"SU1245.tif", 412000, 145000, 413000, 146000},
        {"C:\\maps\\SU14.tif", 410000, 140000, 420000, 150000},
        {"/maps/su12452.jpg", 412000, 145500, 412500, 146000},
    };
    const TukGridRef ref;
    for (const BoxCase& c : cases) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(ref.getTileBox(c.name, x1, y1, x2, y2)) << c.name;
        EXPECT_EQ(x1, c.x1) << c.name;
        EXPECT_EQ(y1, c.y1) << c.name;
        EXPECT_EQ(x2, c.x2) << c.name;
        EXPECT_EQ(y2, c.y2) << c.name;
    }
}

TEST(TukGridRef, RejectsBrokenTileNames) {
    // O and J squares have no tiles; lengths outside the forms; a bad quadrant; digits out
    // of place; sub-tiles other than 0-3; a sub-tile of a quadrant; eight-digit form broken
    for (const std::string bad : {"OV", "JA", "S", "SU1", "SU14X", "SU14NX", "SUEN", "SU1A", "SU14NEX", "SU1245NEX",
                                  "SU12A5", "SU12459", "SU124594", "SU1245N1", "SU14NE1", "4123456", "4123x567",
                                  "412345678", ""}) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_FALSE(TukGridRef().getTileBox(bad, x1, y1, x2, y2)) << bad;
    }
}

TEST(TukGridRef, SouthWestCornerOfAFileName) {
    const TukGridRef ref;
    for (const std::string path : {"C:\\maps\\SU1245.tif", "/data/maps/su1245.tif", "SU1245"}) {
        double x = 0, y = 0, width = 0;
        ASSERT_TRUE(ref.getTileSW(path, x, y, width)) << path;
        EXPECT_EQ(x, 412000) << path;
        EXPECT_EQ(y, 145000) << path;
        EXPECT_EQ(width, 1000) << path;
    }
    double x = 0, y = 0, width = 0;
    EXPECT_FALSE(ref.getTileSW("SU12452", x, y, width));  // the 500 m digit is for boxes only
    EXPECT_FALSE(ref.getTileSW("41234567", x, y, width));
}

TEST(TukGridRef, TenKilometreTilesTakeTheCellSize) {
    TukGridRef ref;
    // cell is the width given to tiles with two figures, which is 10000 m in the box table above;
    // both tile calls must follow the changed value.
    ref.cell = 5000;
    double x = 0, y = 0, width = 0;
    ASSERT_TRUE(ref.getTileSW("SU14", x, y, width));
    EXPECT_EQ(width, 5000);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(ref.getTileBox("SU14", x1, y1, x2, y2));
    EXPECT_EQ(x2 - x1, 5000);
}
