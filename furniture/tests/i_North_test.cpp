/*
 * Checks the key=value lines that SaveToList writes for a north arrow and what loadfromList makes
 * of such lines. Saving is compared line for line, so order and omitted defaults count as much as
 * the values. Reading is checked through a second, fresh arrow or through single fields. Picture
 * files are made in the fixture's own folder, because a file name is taken up according to whether
 * the file exists.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_North.h"
#include "furniture/tests/key_lines.h"

namespace {

class NorthTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(NorthTest, FreshArrowSavesOnlyItsTypeAndHasTheNorthWords) {
    Tnorth north;
    TStringList list;
    north.SaveToList(list);
    EXPECT_EQ(texts(list), std::vector<std::string>{"north type=0"});
    EXPECT_EQ(north.northstring, "North");
    EXPECT_EQ(north.NESWstring, "NESW");
}

TEST_F(NorthTest, SymbolAndFileLinesBelongToTheirDesigns) {
    struct Case {
        int type, ch;
        const char* file;
        std::vector<std::string> lines;
    };
    // The symbol line needs design 14 and a code other than 71, and the file line needs design 15
    // or 16. The third case sets both fields on design 0, and neither is written.
    const Case cases[] = {
        {14, 71, "", {"north type=14"}},
        {14, 78, "", {"north type=14", "symbol=78"}},
        {0, 78, "/a.bmp", {"north type=0"}},
        {15, 71, "/a.bmp", {"north type=15", "filename=/a.bmp"}},
        {16, 71, "/b.emf", {"north type=16", "filename=/b.emf"}},
    };
    for (const Case& c : cases) {
        Tnorth north;
        north.northType = c.type;
        north.setch(c.ch);
        north.filename = c.file;
        TStringList list;
        north.SaveToList(list);
        EXPECT_EQ(texts(list), c.lines) << c.type;
    }
    Tnorth north;
    north.northType = 14;
    north.symbolFont = "DejaVu Sans";
    north.setch(78);
    TStringList list;
    north.SaveToList(list);
    Tnorth back;
    back.loadfromList(list);
    EXPECT_EQ(back.northType, 14);
    EXPECT_EQ(back.ch(), 78);
    EXPECT_EQ(back.symbolFont, "DejaVu Sans");
}

TEST_F(NorthTest, EveryStoredFieldReadsBack) {
    Tnorth north;
    north.northType = 9;
    north.fontname = "DejaVu Serif";
    north.bold = north.italic = true;
    north.colour = 255;
    north.colour1 = 65280;
    north.colour2 = 16711680;
    TStringList list;
    north.SaveToList(list);
    // The expected order is fixed by SaveToList, not by the order of the assignments above.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"north type=9", "font=DejaVu Serif", "bold=yes", "italic=yes",
                                                     "colour=255", "colour 1=65280", "colour 2=16711680"}));
    Tnorth back;
    back.loadfromList(list);
    TStringList again;
    back.SaveToList(again);
    EXPECT_EQ(texts(again), texts(list));
}

TEST_F(NorthTest, OlderKeysAndAnEmptyFont) {
    Tnorth north;
    // The older choice number is counted from 100, so 2 becomes design 102. The empty font value
    // ends as Arial, not as an empty name.
    north.loadfromList(lines({"north choice=2", "font colour=255", "font="}));
    EXPECT_EQ(north.northType, 102);
    EXPECT_EQ(north.colour, 255);
    EXPECT_EQ(north.fontname, "Arial");
}

TEST_F(NorthTest, FileNameIsTakenOnlyWhenTheFileExists) {
    const std::string path = (root / "arrow.bmp").string();
    std::ofstream(path) << "BM";
    Tnorth north;
    // The lists below carry no type line, so the design must be set first for the picture bytes to
    // be read.
    north.northType = 15;
    north.loadfromList(lines({"filename=/no/such/file.bmp"}));
    EXPECT_EQ(north.filename, "");
    north.loadfromList(lines({("filename=" + path).c_str()}));
    EXPECT_EQ(north.filename, path);
    EXPECT_EQ(north.picture, (std::vector<std::uint8_t>{'B', 'M'}));
    // A later file replaces the picture; a missing one leaves it; other designs read none.
    const std::string other = (root / "other.emf").string();
    std::ofstream(other) << "EMF";
    // Both lines are in one list: the first loads three bytes, and the second must not clear them.
    north.loadfromList(lines({("filename=" + other).c_str(), "filename=/no/such/file.emf"}));
    EXPECT_EQ(north.filename, other);
    EXPECT_EQ(north.picture.size(), 3u);
    Tnorth letter;
    // Design 4 keeps the name of the existing file but loads no bytes from it.
    letter.loadfromList(lines({"north type=4", ("filename=" + other).c_str()}));
    EXPECT_EQ(letter.filename, other);
    EXPECT_TRUE(letter.picture.empty());
}

}  // namespace
