// The layer's attribute table as CSV.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "layer_fixture.h"

namespace {

class LayerCsvTest : public LayerTest {
protected:
    // Saves to a file and returns its raw bytes, so that line ends and quotes are compared
    // exactly.
    std::string saved(bool intrinsic, bool selected) {
        const std::string file = path("attributes.csv");
        EXPECT_TRUE(layer.SaveAttributes(file, intrinsic, selected));
        return readFileBytes(file);
    }
};

}  // namespace

TEST_F(LayerCsvTest, IntrinsicAttributesWithoutColumns) {
    // A square of side 3 gives area 9.00 and length 12.00. The line break in its caption is
    // written as a single bar, which keeps the record on one line.
    Tgob& polygon = item(layer.add(6, TpolyXyValues{square(0, 0, 3)}));
    polygon.setCaption("Big\r\nlake");
    polygon.styleNumber = 12;
    // The diagonal has length 1.41, the square root of 2 to two decimals. Its area is a plain 0,
    // without decimals.
    Tgob& line = item(layer.add(2, Txyvalues{{0, 0}, {1, 1}}));
    line.setCaption("say \"x\"");
    line.styleNumber = 10001;
    item(layer.addPoint(1, 1)).setCaption("p");
    item(layer.add(20, Txyvalues{{0, 0}})).setCaption("t");
    // Type 22 is written as unknown with an empty caption, so "lost" does not appear in the table.
    item(layer.add(22, Txyvalues{{0, 0}})).setCaption("lost");
    EXPECT_EQ(saved(true, false),
              "object type,caption,area,length,style number\r\n"
              "polygon,\"Big|lake\",9.00,12.00,12\r\n"
              "line,\"say \"\"x\"\"\",0,1.41,10001\r\n"
              "point,\"p\",0,0,0\r\n"
              "text,\"t\",0,0,0\r\n"
              "unknown,\"\",0,0,0\r\n");
}

TEST_F(LayerCsvTest, ColumnsQuoteTextValuesOnceAndOthersWhenTheyMust) {
    layer.getColumns().Add(1)->name = "name";
    layer.getColumns().Add(6)->name = "height \"m\"";
    Tgob& a = item(layer.addPoint(0, 0));
    a.setcol(0, "a,b");
    // The value belongs to the column of type 6 and is quoted only because it contains the
    // separator.
    a.setcol(1, "1,5");
    Tgob& b = item(layer.addPoint(0, 0));
    b.setcol(0, "say \"hi\"");
    // Leaves the object one value short. Its row still ends with the comma, so it has as many
    // fields as the heading.
    b.dataList.remove(1);
    // Selects this object for the second save, which must leave out the other row.
    b.state = 3;
    EXPECT_EQ(saved(false, false),
              "\"name\",\"height \"\"m\"\"\"\r\n"
              "\"a,b\",\"1,5\"\r\n"
              "\"say \"\"hi\"\"\",\r\n");
    EXPECT_EQ(saved(true, true),
              "object type,caption,area,length,style number,\"name\",\"height \"\"m\"\"\"\r\n"
              "point,\"\",0,0,0,\"say \"\"hi\"\"\",\r\n");
}

TEST_F(LayerCsvTest, NothingToWriteOrNowhereToWriteIsFalse) {
    const std::string file = path("attributes.csv");
    layer.addPoint(0, 0);
    // Without columns and without the intrinsic attributes there is nothing to write, and no empty
    // file may be left behind.
    EXPECT_FALSE(layer.SaveAttributes(file, false, false));
    EXPECT_FALSE(std::filesystem::exists(file));

    writeFileBytes(file, "kept");
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(layer.SaveAttributes(file, true, false));
    // A refused save must leave the old contents, so the file may not be emptied before it is
    // known to be writable.
    EXPECT_EQ(readFileBytes(file), "kept");
    EXPECT_FALSE(layer.SaveAttributes(path("no/such/folder/a.csv"), true, false));
    EXPECT_NE(layer.err().find("could not be created"), std::string::npos);
}
