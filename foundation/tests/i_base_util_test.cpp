/*
 * Checks the list helpers of Tutil, which add, insert, sort, search, join and compare chains of
 * points and plain numbers, and its reading of colour names and codes. Most functions that add
 * return the index where the value now stands, or that of the equal one that kept it out. The
 * shared state is the flag allowduplicates, which starts false and which TallowDuplicatesGuard
 * changes for the length of a scope. Nearly all tests make their own Tutil, and only the last one
 * uses the shared util.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_util.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// Braces do not protect commas inside a macro argument, but the parentheses of this call do, so
// point lists can stand directly in EXPECT_EQ.
Txyvalues chain(std::initializer_list<xyrec> points) { return Txyvalues(points); }

}  // namespace

// The result alone does not tell whether a point was added: a refused point gives the index of the
// last one, so the size is checked as well. Only the last point is compared, not the whole chain.
TEST(UtilChains, AddingTheLastPointAgainFollowsTheDuplicateFlag) {
    struct Case {
        bool allow;
        std::size_t count;
        int result;
    } const cases[] = {{false, 2, 1}, {true, 3, 2}};
    for (const auto& c : cases) {
        Tutil u;
        u.allowduplicates = c.allow;
        Txyvalues xy = chain({{0, 0}, {5, 5}});
        EXPECT_EQ(u.add(xy, 5, 5), c.result) << c.allow;
        EXPECT_EQ(xy.size(), c.count) << c.allow;
    }
    Tutil u;
    Txyvalues xy;
    EXPECT_EQ(u.add(xy, xyrec{1, 1}), 0);       // an empty chain always takes the point
    EXPECT_EQ(u.add(xy, 1, 2), 1);              // only both coordinates equal count
    Tpoints pixels{{3, 4}};
    EXPECT_EQ(u.add(pixels, 3, 4), 0);
    Txyzvalues xyz{{1, 1, 1}};
    EXPECT_EQ(u.add(xyz, 1, 1, 2), 1);          // z takes part in the test
}

// The values 5.25 and 5.5 are exact in binary, so the second case lies precisely on the limit. A
// difference equal to the tolerance counts as a new point, while in indexOf a difference equal to
// the snap still matches.
TEST(UtilChains, ToleranceTestIsStrict) {
    Tutil u;
    Txyvalues near = chain({{5, 5.25}});
    EXPECT_EQ(u.add(near, 5, 5, 0.5), 0);
    EXPECT_EQ(near.size(), 1u);
    Txyvalues atLimit = chain({{5, 5.5}});
    EXPECT_EQ(u.add(atLimit, 5, 5, 0.5), 1);
    EXPECT_EQ(atLimit.size(), 2u);
}

// Adding to ring 2 of an empty list first creates the empty rings 0 and 1. The second call adds
// nothing, as the duplicate rule holds inside a ring. Asking for the count of a ring past the end
// gives 0 and does not fail.
TEST(UtilChains, AddingToARingLengthensTheList) {
    Tutil u;
    TpolyXyValues rings;
    u.add(rings, 2, 1, 1);
    u.add(rings, 2, 1, 1);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_TRUE(rings[0].empty());
    EXPECT_EQ(rings[2], chain({{1, 1}}));
    EXPECT_EQ(u.count(2, rings), 1);
    EXPECT_EQ(u.count(7, rings), 0);
}

// The new item goes after the given index, so -1 means the front and the last index means the end.
// At the end the duplicate rule applies, and (1,1) is refused. After index 0 the same point is
// taken, although its new neighbour is equal.
TEST(UtilChains, InsertingAtTheEndUsesTheAddingRule) {
    Tutil u;
    Txyvalues atEnd = chain({{0, 0}, {1, 1}});
    u.insert(atEnd, 1, 1, 1);
    EXPECT_EQ(atEnd, chain({{0, 0}, {1, 1}}));
    u.insert(atEnd, 0, 1, 1);
    EXPECT_EQ(atEnd, chain({{0, 0}, {1, 1}, {1, 1}}));
    u.insert(atEnd, -1, 9, 9);
    EXPECT_EQ(atEnd.front(), (xyrec{9, 9}));

    // Worked through: {1,3} becomes {0,1,3}, then 2 goes after index 1 and 4 after index 3.
    Tdlist numbers{1, 3};
    u.insert(numbers, -1, 0);
    u.insert(numbers, 1, 2);
    u.insert(numbers, 3, 4);
    EXPECT_EQ(numbers, (Tdlist{0, 1, 2, 3, 4}));
    u.insert(numbers, 99, 5);  // kept within the list
    u.insert(numbers, -7, -1);
    EXPECT_EQ(numbers, (Tdlist{-1, 0, 1, 2, 3, 4, 5}));
}

// An index equal to the size is already outside the list, so 3 does nothing for three items.
TEST(UtilLists, DeleteOutsideTheListChangesNothing) {
    Tutil u;
    TiList list{1, 2, 3};
    u.Delete(list, 3);
    u.Delete(list, -1);
    EXPECT_EQ(list, (TiList{1, 2, 3}));
    u.Delete(list, 0);
    EXPECT_EQ(list, (TiList{2, 3}));
    TpolyXyValues rings{chain({{1, 1}}), chain({{2, 2}})};
    u.Delete(rings, 0);
    EXPECT_EQ(rings, TpolyXyValues{chain({{2, 2}})});
}

TEST(UtilLists, CopiesAndSwapsAreDeep) {
    Tutil u;
    TpolyXyValues source{chain({{1, 1}}), chain({{2, 2}, {3, 3}})};
    TpolyXyValues target;
    u.copy(source, target);
    // Changing the source after the copy shows that the points were copied, not shared.
    source[0][0].x = 99;
    EXPECT_EQ(target[0], chain({{1, 1}}));

    TpolyXyValues rings;
    u.add(rings, source[1]);
    u.add(rings, source[1], true);
    source[1].clear();
    EXPECT_EQ(rings[0], chain({{2, 2}, {3, 3}}));
    EXPECT_EQ(rings[1], chain({{3, 3}, {2, 2}}));
    // Source and target are the same list here, so the number of rings to add has to be fixed
    // before the list grows. Two rings become four.
    u.add(rings, rings);  // every ring again, in order
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_EQ(rings[3], chain({{3, 3}, {2, 2}}));

    u.swap(rings, 0, 1);
    EXPECT_EQ(rings[0], chain({{3, 3}, {2, 2}}));
    u.swap(rings, 0, 9);  // outside the list: nothing
    EXPECT_EQ(rings[0], chain({{3, 3}, {2, 2}}));
    u.clear(rings);
    EXPECT_TRUE(rings.empty());
}

TEST(UtilLists, ReverseAndNumberSwap) {
    Tutil u;
    Ttlist times{1, 2, 3};
    u.reverse(times);
    EXPECT_EQ(times, (Ttlist{3, 2, 1}));
    double a = 1, b = 2;
    // This overload swaps two numbers, while the one for lists takes two indexes.
    u.swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// With duplicates allowed, an equal number goes after those already there, so 2 in {1,2,3} lands
// at index 2. Without them, the index of the equal one comes back and the list stays as it was.
// The order flag must match the order that the list already has.
TEST(UtilSorted, NumbersGoAfterEqualOnes) {
    struct Case {
        Tdlist list;
        double value;
        bool lowestFirst, allowDuplicates;
        Tdlist expected;
        int result;
    } const cases[] = {
        {{1, 2, 3}, 2, true, true, {1, 2, 2, 3}, 2},
        {{1, 2, 3}, 2, true, false, {1, 2, 3}, 1},
        {{1, 2, 3}, 3, true, false, {1, 2, 3}, 2},  // refused at the end too
        {{1, 2, 3}, 4, true, false, {1, 2, 3, 4}, 3},
        {{1, 2, 3}, 0, true, false, {0, 1, 2, 3}, 0},
        {{3, 2, 1}, 2.5, false, true, {3, 2.5, 2, 1}, 1},
        {{3, 2, 1}, 2, false, false, {3, 2, 1}, 1},
        {{}, 7, true, false, {7}, 0},
    };
    for (const auto& c : cases) {
        Tutil u;
        Tdlist list = c.list;
        EXPECT_EQ(u.addSorted(list, c.value, c.lowestFirst, c.allowDuplicates), c.result) << c.value;
        EXPECT_EQ(list, c.expected) << c.value;
    }
    Tutil u;
    Tdlist twice{1, 2};
    u.addSorted(twice, 2, true);  // the short form keeps duplicates
    EXPECT_EQ(twice, (Tdlist{1, 2, 2}));
    TiList ints{5, 1};
    EXPECT_EQ(u.addSorted(ints, 5, false), 1);
    EXPECT_EQ(ints, (TiList{5, 5, 1}));
}

// The last value of each point is the sort key. Between other points an equal key is enough to
// refuse a point, but at the end the whole point must be equal.
TEST(UtilSorted, PointsSortedByTheirSecondValue) {
    Tutil u;
    Txyvalues xu;
    u.addSorted(xu, 10, 3);
    u.addSorted(xu, 11, 1);
    u.addSorted(xu, 12, 2);
    EXPECT_EQ(u.addSorted(xu, 13, 2), 1);  // an equal u before a greater one is refused
    EXPECT_EQ(xu, chain({{11, 1}, {12, 2}, {10, 3}}));
    EXPECT_EQ(u.addSorted(xu, 14, 2, true), 2);
    EXPECT_EQ(xu[2], (xyrec{14, 2}));
    EXPECT_FALSE(u.allowduplicates);  // the flag is restored
    // With the flag set to true, the second (16,9) below is still refused, so the argument of the
    // call, false by default, replaces the flag while the call runs. The six points are the four
    // with keys 1 to 3 and the two with key 9.
    u.allowduplicates = true;
    u.addSorted(xu, 15, 9);
    EXPECT_TRUE(u.allowduplicates);
    // At the end the adding rule decides: only the same point is refused.
    u.addSorted(xu, 16, 9);
    EXPECT_EQ(xu.back(), (xyrec{16, 9}));
    u.addSorted(xu, 16, 9);
    EXPECT_EQ(xu.size(), 6u);

    Txyzvalues xyu;
    u.addSorted(xyu, 0, 0, 5);
    u.addSorted(xyu, 1, 1, 2);
    EXPECT_EQ(u.addSorted(xyu, 2, 2, 2), 0);  // equal z before a greater one
    EXPECT_EQ(xyu.size(), 2u);
    u.addSorted(xyu, 3, 3, 5);                 // equal z at the end: a different point
    EXPECT_EQ(xyu.size(), 3u);
}

// Each coordinate is compared on its own, so a point 0.9 away in both x and y matches a snap of 1
// although it lies about 1.27 away. Without a snap, only equal values match. Among equal items the
// first index is returned.
TEST(UtilSearch, SnapIsASquareWindow) {
    Tutil u;
    const double snap = 1;
    Txyvalues xy = chain({{0, 0}, {10, 10}});
    EXPECT_TRUE(u.inList(xy, 10 + 0.9 * snap, 10 + 0.9 * snap, snap));
    EXPECT_EQ(u.indexOf(xy, 10 + snap, 10 - snap, snap), 1);  // the limit matches
    EXPECT_FALSE(u.inList(xy, 10.5, 10));
    EXPECT_EQ(u.indexOf(xy, xyrec{10, 10}), 1);
    Txyzvalues xyz{{1, 1, 5}, {1, 1, 6}};
    EXPECT_EQ(u.indexOf(xyz, 1.5, 0.5, 6, 0.5), 1);
    EXPECT_EQ(u.indexOf(xyz, 1.5, 0.5, 7, 0.5), -1);
    EXPECT_TRUE(u.inList(Tdlist{1, 2}, 2.25, 0.25));
    EXPECT_FALSE(u.inList(Tdlist{1, 2}, 2.25));
    EXPECT_EQ(u.indexOf(TcList{7, 8, 8}, 8u), 1);
}

// Without a y, only the x of the pixels is compared, and the first match wins. Integer lists match
// as a whole, with the same length and order, so an empty list finds an empty one.
TEST(UtilSearch, PixelsAndIntegerLists) {
    Tutil u;
    Tpoints pixels{{1, 5}, {2, 6}, {2, 7}};
    EXPECT_EQ(u.indexOf(pixels, 2), 1);
    EXPECT_EQ(u.indexOf(pixels, 2, 7), 2);
    EXPECT_EQ(u.indexOf(pixels, 3), -1);
    TpolyIlist lists{{1, 2}, {}, {1, 2, 3}};
    EXPECT_EQ(u.indexOf(lists, TiList{1, 2, 3}), 2);
    EXPECT_EQ(u.indexOf(lists, TiList{}), 1);
    EXPECT_EQ(u.indexOf(lists, TiList{2, 1}), -1);
}

// The join test compares the last point of the list with the first one to be added, which in
// reverse is the last of the source. That is why the second case repeats (5,5) at its far end
// while the third drops it.
TEST(UtilAppend, SharedJoinPointIsNotRepeated) {
    struct Case {
        Txyvalues list, source;
        bool reverse;
        Txyvalues expected;
    } const cases[] = {
        {chain({{0, 0}, {5, 5}}), chain({{5, 5}, {6, 6}}), false, chain({{0, 0}, {5, 5}, {6, 6}})},
        {chain({{0, 0}, {5, 5}}), chain({{5, 5}, {6, 6}}), true, chain({{0, 0}, {5, 5}, {6, 6}, {5, 5}})},
        {chain({{0, 0}, {5, 5}}), chain({{6, 6}, {5, 5}}), true, chain({{0, 0}, {5, 5}, {6, 6}})},
        {chain({{0, 0}, {5, 5}}), chain({{5, 5}}), false, chain({{0, 0}, {5, 5}})},
        {chain({{0, 0}, {5, 5}}), chain({{5, 5}}), true, chain({{0, 0}, {5, 5}})},
        {chain({{0, 0}}), chain({}), false, chain({{0, 0}})},
        {chain({}), chain({{1, 1}, {2, 2}}), true, chain({{2, 2}, {1, 1}})},
    };
    for (const auto& c : cases) {
        Tutil u;
        Txyvalues list = c.list;
        EXPECT_EQ(u.append(list, c.source, c.reverse), c.expected);
    }
    Tutil u;
    u.allowduplicates = true;  // the join test ignores the flag
    Txyvalues list = chain({{0, 0}, {5, 5}});
    u.append(list, chain({{5, 5}, {6, 6}}));
    EXPECT_EQ(list, chain({{0, 0}, {5, 5}, {6, 6}}));
    Txyvalues loop = chain({{0, 0}, {1, 0}});
    // Read backwards, the chain starts with (1,0), its own last point, so only (0,0) is added. The
    // source must not be read from the list while it grows.
    u.append(loop, loop, true);  // a chain appended to itself
    EXPECT_EQ(loop, chain({{0, 0}, {1, 0}, {0, 0}}));
    TiList ints{1, 2};
    EXPECT_EQ(u.append(ints, TiList{2, 3}, false), (TiList{1, 2, 3}));
}

// The separator is written only when the text already holds something, so an empty item after
// others leaves a lone comma at the end.
TEST(UtilAppend, CommaTextQuotesItemsWithCommas) {
    Tutil u;
    std::string text;
    u.append(text, "a");
    EXPECT_EQ(text, "a");
    u.append(text, "b,c");
    EXPECT_EQ(text, "a,\"b,c\"");
    u.append(text, "");
    EXPECT_EQ(text, "a,\"b,c\",");
}

TEST(UtilDuplicate, SameOrReversedChains) {
    struct Case {
        Txyvalues a, b;
        bool duplicate, reverse;
    } const cases[] = {
        {chain({{0, 0}, {1, 1}}), chain({{0, 0}, {1, 1}}), true, false},
        {chain({{0, 0}, {1, 1}}), chain({{1, 1}, {0, 0}}), true, true},
        {chain({{0, 0}, {1, 1}}), chain({{0, 0}, {1, 1}, {1, 1}}), false, false},
        {chain({{0, 0}, {1, 1}}), chain({{0, 0}, {1, 1.0000001}}), false, false},
        {chain({}), chain({}), true, false},
    };
    for (const auto& c : cases) {
        Tutil u;
        // Starting from the opposite of the expected value proves that the call sets the flag in
        // each case, also when the chains differ.
        bool reverse = !c.reverse;
        EXPECT_EQ(u.duplicate(c.a, c.b, reverse), c.duplicate);
        EXPECT_EQ(reverse, c.reverse);
        EXPECT_EQ(u.duplicate(c.a, c.b), c.duplicate);
    }
}

// Each guard puts back the value it found, not a fixed one, so guards can be nested as long as
// they end in the reverse order of their start.
TEST(UtilGuard, RestoresTheFlagItFound) {
    Tutil u;
    {
        TallowDuplicatesGuard outer(u, true);
        {
            TallowDuplicatesGuard inner(u, false);
            EXPECT_FALSE(u.allowduplicates);
        }
        EXPECT_TRUE(u.allowduplicates);
    }
    EXPECT_FALSE(u.allowduplicates);
}

// A colour holds red in the lowest byte, then green, then blue. Codes outside the table give the
// light gray 220, 220, 220, and names or values without an entry give code 2004. Such a value gets
// its number as its name: 1 + 2 × 256 + 3 × 65536 = 197121.
TEST(UtilColours, NamesCodesAndValues) {
    Tutil u;
    EXPECT_EQ(u.colourCodeFromName("red"), 2021);
    EXPECT_EQ(u.colourCodeFromName("Red"), 2004);  // case counts
    EXPECT_EQ(u.colourFromCode(2023), 254 | 3 << 8 | 253 << 16);
    EXPECT_EQ(u.colourFromCode(1999), 220 | 220 << 8 | 220 << 16);
    EXPECT_EQ(u.colourNameFromCode(2001), "blue");
    EXPECT_EQ(u.colourNameFromCode(3000), "light gray");
    EXPECT_EQ(u.colourNameFromRGB(220 | 255 << 8 | 255 << 16), "pale blue");  // the last match wins
    EXPECT_EQ(u.colourCodeFromRGB(220 | 255 << 8 | 255 << 16), 2015);
    EXPECT_EQ(u.colourNameFromRGB(1 | 2 << 8 | 3 << 16), "197121");
    EXPECT_EQ(u.colourCodeFromRGB(1 | 2 << 8 | 3 << 16), 2004);
}

TEST(UtilColours, ColourTexts) {
    struct Case {
        const char* text;
        TColor colour;
        int tint;
        TColor tinted;
    } const cases[] = {
        {"none", -1, 100, -1},
        {"none:50", 220 | 220 << 8 | 220 << 16, 50, 238 | 238 << 8 | 238 << 16},
        {"red:50", 255, 50, 255 | 128 << 8 | 128 << 16},  // 127.5 rounds to even
        {"red", 255, 100, 255},
        {"12,300,4", 12 | 44 << 8 | 4 << 16, 100, 12 | 44 << 8 | 4 << 16},
        {"0, 0, 255:0", 255 << 16, 0, 0xFFFFFF},
        {"1,x", 1, 100, 1},
        {"12345", 12345, 100, 12345},
        {"$FF", 255, 100, 255},
        {"0x00FF00:75", 0xFF00, 75, 64 | 255 << 8 | 64 << 16},
        {"mauve", 220 | 220 << 8 | 220 << 16, 100, 220 | 220 << 8 | 220 << 16},
        {"blue:x", 255 << 16, 0, 0xFFFFFF},
        {"blue:150", 255 << 16, 150, 255 << 16},
        {"-5:50", -5, 50, -1},
    };
    for (const auto& c : cases) {
        Tutil u;
        TColor colour = 0;
        int tint = 0;
        EXPECT_TRUE(u.colourFromName(c.text, colour, tint)) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(tint, c.tint) << c.text;
        EXPECT_EQ(u.colourFromName(c.text), c.tinted) << c.text;
    }
}

// This guard gets no Tutil and works on the shared util, which it creates if there is none.
TEST_F(FoundationTest, UtilIsMadeByItsFirstUseWithoutOs) {
    util.reset();
    ASSERT_FALSE(util);
    Txyvalues xy = chain({{1, 1}});
    {
        TallowDuplicatesGuard duplicates(true);
        EXPECT_EQ(util->add(xy, 1, 1), 1);
    }
    EXPECT_FALSE(util->allowduplicates);
    // Again 1, but for another reason: before, the point was added at index 1, and now it is
    // refused and the index of the last point comes back.
    EXPECT_EQ(util->add(xy, 1, 1), 1);
    EXPECT_TRUE(util);
    EXPECT_EQ(os, nullptr);
}
