// Property modifiers: definitions read and written, sizes and colours by data.
#include "project/p_modRec.h"

#include <gtest/gtest.h>

#include <string>

#include "map_fixture.h"
#include "project/p_styleLink.h"
#include "style/i_colour_range.h"
#include "vector/i_Dra_layer.h"

namespace {

// Feeds definition texts to TmodRec and checks the sizes, colours, values and rewritten text that
// come back. Where object data counts, the order is fixed: setdef parses the text, prepareToDraw
// ties it to the array g, and then getSize, getColour or getValue reads one object. Tests of the
// parsed fields or of getdef stop after setdef. The fixture's link and g are shared by a test's
// modifiers, and the range test also points link at the map's styles. Colours keep red in the low
// byte, so 0x0000FF is red.
constexpr int kModRed = 0x0000FF, kModBlue = 0xFF0000;

class ModifierTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        g.addColumn("value", "", 1);
    }
    // Each call adds another point to g and puts the text in column 0, the "value" column that
    // SetUp made and the definitions name.
    Tgob& object(const std::string& value) {
        Tgob& ob = *g.getItem(g.addPoint(1, 1));
        ob.setcol(0, value);
        return ob;
    }
    TstyleLink link;
    TgobArray g;
};

TEST_F(ModifierTest, ASimpleSizeRunsFromItsMinToItsMaxAndHoldsTheEnds) {
    TmodRec size(&link, 5);
    size.setdef("simple,min size=1,min data=10,max size=3,max data=20,data=value");
    // g has columns but no objects yet, so preparing can depend on the columns alone; objects
    // added afterwards are still read.
    size.prepareToDraw(g);
    // 15 lies half-way from 10 to 20, so the size is 1 + (3 - 1) * 0.5 = 2. Text that is no number
    // ends at the minimum.
    for (const auto& [value, expected] : {std::pair{"15", 2.0}, {"5", 1.0}, {"30", 3.0}, {"not a number", 1.0}})
        EXPECT_DOUBLE_EQ(size.getSize(object(value)), expected) << value;
}

TEST_F(ModifierTest, ASimpleColourBlendsChannelByChannelAndHoldsTheEnds) {
    TmodRec colour(&link, 0);
    colour.setdef("simple,min colour=red,min data=10,max colour=blue,max data=20,data=value");
    colour.prepareToDraw(g);
    // Red falls from 255 to 0 while blue rises from 0 to 255; both are 127.5 at the middle and
    // become 128, which is 0x80.
    EXPECT_EQ(colour.getColour(object("15")), 0x800080) << "half-way, halves rounded up";
    EXPECT_EQ(colour.getColour(object("5")), kModRed);
    EXPECT_EQ(colour.getColour(object("30")), kModBlue);
    // The field is changed after prepareToDraw and takes effect without preparing again.
    colour.maxcolI = -1;
    EXPECT_EQ(colour.getColour(object("15")), -1) << "a max colour of none gives none";
}

TEST_F(ModifierTest, NoDataRangeGivesTheMinimum) {
    TmodRec size(&link, 3);
    // Equal data ends would make the blend divide by zero. The minimum is given even for 100,
    // which lies above both ends.
    size.setdef("simple,min size=2,min data=5,max size=9,max data=5,data=value");
    size.prepareToDraw(g);
    EXPECT_EQ(size.getSize(object("100")), 2);
}

TEST_F(ModifierTest, DefinitionsWriteAtMostTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        int slot;
        std::string read, written;
    };
    // 1.005 is stored in binary as slightly less, so it is written as 1; 3.125 is an exact tie and
    // goes to the even 3.12. Numbers too large for a double become 0. In a simple definition the
    // items may come in another order, a bare colour counts as the minimum, and missing data ends
    // are written as 0. An unknown kind leaves an empty definition.
    for (const Case& c : {
             Case{3, "fixed,size=0.5000", "fixed,size=0.5"},
             Case{0, "fixed,colour=red", "fixed,colour=red"},
             Case{1, "simple,min size=1.005,min data=10,max size=3.125,max data=20.10",
                  "simple,min size=1,min data=10,max size=3.12,max data=20.1"},
             Case{2, "simple,max colour=blue,colour=red,data=default caption",
                  "simple,min colour=red,min data=0,max colour=blue,max data=0,data=default caption"},
             Case{4, "range,style=heights,data=external:height", "range,style=heights,data=external:height"},
             Case{0, "range,style=heights", "range,style=heights,data="},
             Case{2, "fixed,colour=\"200,10,10\"", "fixed,colour=\"200,10,10\""},
             Case{5, "hide edge", "hide edge"},
             Case{3, "simple,min size=-1e666,max size=1e999,max data=1", "simple,min size=0,min data=0,max size=0,max data=1"},
             Case{5, "bigger", ""},
             Case{5, "", ""},
         }) {
        TmodRec mod(&link, c.slot);
        mod.setdef(c.read);
        EXPECT_EQ(mod.getdef(), c.written) << c.read;
    }
}

TEST_F(ModifierTest, TheDataSourceComesFromTheDataItem) {
    TmodRec mod(&link, 5);
    mod.setdef("fixed,size=1,data=default caption");
    EXPECT_EQ(mod.datasource, TmodRec::captionSource);
    mod.setdef("fixed,size=1,data=external:height:m");
    EXPECT_EQ(mod.datasource, TmodRec::externalSource);
    // Only the leading "external:" is cut off; later colons belong to the field name.
    EXPECT_EQ(mod.dataField, "height:m");
    mod.setdef("fixed,size=1,data=height");
    EXPECT_EQ(mod.datasource, TmodRec::columnSource);
    // The same modifier is used again, so setdef has to clear the earlier source when no data item
    // is given.
    mod.setdef("fixed,size=1");
    EXPECT_EQ(mod.datasource, TmodRec::noSource);
}

TEST_F(ModifierTest, ValuesComeFromTheCaptionAColumnOrNothing) {
    Tgob& ob = object("7.5");
    ob.setCaption("12,5");
    TmodRec mod(&link, 5);
    mod.setdef("fixed,size=1,data=default caption");
    mod.prepareToDraw(g);
    EXPECT_EQ(mod.getValue(ob), 125) << "commas are dropped";
    mod.setdef("fixed,size=1,data=value");
    mod.prepareToDraw(g);
    EXPECT_EQ(mod.getValue(ob), 7.5);
    mod.setdef("fixed,size=1,data=missing");
    // The column is looked up here, so a new definition needs a new call before getValue; a name
    // that is not found leaves datacol at -1 and the value at 0.
    mod.prepareToDraw(g);
    EXPECT_EQ(mod.datacol, -1);
    EXPECT_EQ(mod.getValue(ob), 0);
    // The name matches a column holding 7.5, yet the result is 0: an external source does not fall
    // back on the columns.
    mod.setdef("fixed,size=1,data=external:value");
    mod.prepareToDraw(g);
    EXPECT_EQ(mod.getValue(ob), 0) << "no external data";
}

TEST_F(ModifierTest, ARangeTakesItsBandsFromTheRangeStyleOfThatName) {
    loadMapStyles({"50001.type=range", "50001.name=heights", "50001.top value=10",
                   "50001.band 0=mincolour=red,maxcolour=red,minsize=2,maxsize=2"});
    // The link only borrows the styles, which the map still owns.
    link.ssr = map->ssr.get();
    TmodRec colour(&link, 0);
    colour.setdef("range,style=heights,data=value");
    colour.prepareToDraw(g);
    EXPECT_EQ(colour.getColour(object("3")), kModRed);
    TmodRec size(&link, 5);
    // The same band serves both modifiers: one takes its colour, the other its size. The value 3
    // falls in it, below the top of 10.
    size.setdef("range,style=heights,data=value");
    size.prepareToDraw(g);
    EXPECT_EQ(size.getSize(object("3")), 2);
    TmodRec missing(&link, 0);
    missing.setdef("range,style=no such range,data=value");
    missing.prepareToDraw(g);
    // The expected colour comes from a newly built range, so the test does not fix what the
    // default colour is.
    EXPECT_EQ(missing.getColour(object("3")), TcolourRange().getColour(3)) << "the range keeps its default band";
}

}  // namespace
