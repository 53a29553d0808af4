// The style set numbers its styles by the band table of vector/: new numbers in each type's
// band, bare numbers typed by their band, ranges of a band, and the default numbers.
#include <gtest/gtest.h>

#include <string>

#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"
#include "vector/i_Dra_styleband.h"

namespace {

using StyleSetBands = StyleTest;

TEST_F(StyleSetBands, NewStylesAreNumberedInTheirTypesBand) {
    // Each band gets a set of its own because all types share one number counter: in a reused set
    // the second type would no longer be given start + 1.
    for (const styleBand::Trow& band : styleBand::rows) {
        Tstylesetrec set;
        EXPECT_EQ(set.add(band.obType)->uid, std::to_string(band.start + 1)) << band.obType;
    }
    Tstylesetrec other;
    EXPECT_EQ(other.add(16)->uid, std::to_string(styleBand::otherStart + 1));
}

TEST_F(StyleSetBands, ABareNumberMakesAStyleOfItsBandsType) {
    for (const styleBand::Trow& band : styleBand::rows) {
        Tstylesetrec set;
        // The set is still empty, so the number matches no record and setProperty has to make one.
        // For the line band, which starts at 10000, the number is 10005.
        const std::string number = std::to_string(band.start + 5);
        set.setProperty(number + ".name", "x");
        ASSERT_EQ(set.getcount(), 1);
        EXPECT_EQ(set.getrec(0)->obType, band.numberMakesType ? band.obType : styleBand::bareNumberType) << number;
    }
}

TEST_F(StyleSetBands, ARangeCoversTheNumbersOfItsTypesBand) {
    Tstylesetrec set;
    // All four are points, but only 20003 and 20004 have numbers in the point band. The other two
    // show that a range goes by number and not by type alone.
    load(set, "[styles]\r\n20003.type=point\r\n20004.type=point\r\n3.type=point\r\n30003.type=point\r\n");
    // Bounds count from the start of the band, so 3 means 20000 + 3 = 20003.
    set.setProperty("point,3,3.caption", "c");
    EXPECT_EQ(set.getrec(0)->a.text(), "caption=c\r\n");
    EXPECT_EQ(set.getrec(1)->a.count(), 0);
    EXPECT_EQ(set.getrec(2)->a.count(), 0);
    EXPECT_EQ(set.getrec(3)->a.count(), 0);
    // Without bounds the range is the whole band: 20004 takes the size, while the point numbered 3
    // stays outside.
    set.setProperty("point.size", "2");
    EXPECT_EQ(set.getrec(1)->a.text(), "size=2\r\n");
    EXPECT_EQ(set.getrec(2)->a.count(), 0);
}

TEST_F(StyleSetBands, TheDefaultNumbersAreTheUnclassifiedStyles) {
    Tstylesetrec set;
    load(set, "[styles]\r\n0.type=polygon\r\n10000.type=line\r\n20000.type=point\r\n30000.type=text\r\n"
              "40000.type=symbol\r\n");
    const std::pair<std::string*, int> defaults[] = {
        {&set.polystyleID, 6}, {&set.linestyleID, 2}, {&set.pointstyleID, 1}, {&set.textstyleID, 20}};
    for (const auto& [id, type] : defaults) {
        EXPECT_EQ(*id, std::to_string(styleBand::defaultNumber(type)));
        EXPECT_EQ(set.getname(set.IndexOf(styleBand::defaultNumber(type))), unclassifiedName(type));
    }
    // 40000 is no default number, so the nameless symbol is called by its position in the list.
    EXPECT_EQ(set.getname(4), "4");
    EXPECT_EQ(unclassifiedName(20), "unclassified text");
}

}  // namespace
