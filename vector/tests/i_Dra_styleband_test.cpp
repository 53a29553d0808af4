// The bands of style numbers: the table's numbers, and the drawing file's reader and writer
// keeping each type's style numbers in its band through the table.
#include <gtest/gtest.h>

#include <vector>

#include "dra_fixture.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_styleband.h"

namespace {

struct BandCase {
    int obType, start, defaultNumber;
};

// The numbers the table holds: band starts and default numbers of each type.
const BandCase kBands[] = {
    {1, 20000, 20000}, {2, 10000, 10000}, {6, 0, 0},      {14, 50000, -1},
    {15, 60000, -1},   {17, 40000, -1},   {20, 30000, 30000},
    {0, 70000, -1},    {16, 70000, -1},   {21, 70000, -1}, {22, 70000, -1}, {53, 70000, -1},
};

TEST(StyleBands, EachTypeHasItsBandStartAndDefaultNumber) {
    for (const BandCase& c : kBands) {
        SCOPED_TRACE(c.obType);
        EXPECT_EQ(styleBand::startOf(c.obType), c.start);
        EXPECT_EQ(styleBand::defaultNumber(c.obType), c.defaultNumber);
        EXPECT_EQ(styleBand::hasDefault(c.obType), c.defaultNumber >= 0);
    }
}

TEST(StyleBands, ABareNumberMakesTheTypeOfItsBandOrAPolygon) {
    const std::pair<int, int> cases[] = {{0, 6},      {9999, 6},  {10000, 2}, {19999, 2}, {20000, 1},
                                         {30001, 20}, {40012, 17}, {50001, 6}, {60001, 6}, {70001, 6},
                                         {99999, 6},  {-5, 6},     {-15000, 6}};
    for (const auto& [number, type] : cases) EXPECT_EQ(styleBand::typeOfNumber(number), type) << number;
}

TEST(StyleBands, ANumberKeepsItsPlaceInAnotherBand) {
    EXPECT_EQ(styleBand::placeOf(30300), 300);
    EXPECT_EQ(styleBand::placeOf(7), 7);
    EXPECT_EQ(styleBand::inBand(1, 10005), 20005);
    EXPECT_EQ(styleBand::inBand(6, 20017), 17);
    EXPECT_EQ(styleBand::inBand(20, 42), 30042);
}

// An object of the type with the style number, of one vertex, a line, a ring or a text.
int addObject(TgobArray& g, int obType, int styleNumber) {
    int i = 0;
    switch (obType) {
    case 1: i = g.addPoint(1, 2); break;
    case 2: i = g.add(2, Txyvalues{{0, 0}, {10, 5}}); break;
    case 6: i = g.add(6, TpolyXyValues{square(0, 0, 10)}); break;
    default: i = g.add(20, Txyvalues{{5, 5}}); break;
    }
    g.getItem(i)->styleNumber = styleNumber;
    return i;
}

// Old-format files keep only the geometry records, so the place in the band is all they hold
// of a style number: read back, each number lands in the band of its object's type, whichever
// band it was written from. (A text record holds the place in one byte, so the places stay small.)
TEST_F(DraTest, AFileWrittenAndReadBackKeepsEachTypesStyleNumbersInItsBand) {
    const int types[] = {1, 2, 6, 20};
    const int written[] = {17, 10005, 20017, 30042, 40003, 50011, 70042};
    std::vector<std::pair<int, int>> objects;  // type, number written
    for (int type : types)
        for (int number : written) {
            addObject(layer, type, number);
            objects.emplace_back(type, number);
        }
    TwriteDra writer;
    writer.qv3mode = true;
    ASSERT_TRUE(writer.write(layer, dra())) << writer.err();
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_TRUE(reader.isQV3);
    ASSERT_EQ(reader.getcount(), static_cast<int>(objects.size()));
    for (int i = 0; i < reader.getcount(); ++i) {
        const auto [type, number] = objects[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::to_string(type) + " " + std::to_string(number));
        const Tgob& gob = *reader.getItem(i);
        EXPECT_EQ(gob.obType(), type);
        EXPECT_EQ(gob.styleNumber / styleBand::size, styleBand::startOf(type) / styleBand::size);
        EXPECT_EQ(gob.styleNumber, styleBand::startOf(type) + number % styleBand::size);
    }
}

// New-format files hold the whole number in the attribute record as well, which wins.
TEST_F(DraTest, TheAttributeRecordKeepsAStyleNumberOfAnotherBand) {
    for (int type : {1, 2, 6, 20}) addObject(layer, type, 40003);
    saved(layer);
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(reader.getItem(i)->styleNumber, 40003) << i;
}

}  // namespace
