// The style macro over style sets: properties set and removed, styles made in their band,
// deleted and copied, and the files it writes back.
#include <gtest/gtest.h>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_styleMacro.h"

namespace {

// Runs styleMacro on lists of text lines and checks the styles that result. The macro works on a
// style set handed to it, or, when the set is null, on the file named by a filename line at the
// head of the list. In the first way the tests read the set directly; in the second they open the
// written file again. A style's number lies in a band that goes with its object type, and
// correctID does that conversion.
class StyleMacroTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    static TStringList lines(std::initializer_list<const char*> texts) {
        TStringList list;
        for (const char* t : texts) list.add(t);
        return list;
    }
    // Gives null for a number the set lacks, so tests can check for absence.
    static const Tstylerec* style(Tstylesetrec& set, int number) {
        const int at = set.IndexOf(number);
        return at < 0 ? nullptr : set.getrec(at);
    }
    // Uses different texts for a missing key and a missing style, so a failed comparison tells
    // which of the two it was.
    static std::string property(Tstylesetrec& set, int number, const std::string& key) {
        const Tstylerec* rec = style(set, number);
        return rec ? Tos::ReadS(&rec->a, key, "<none>") : "<no style>";
    }
};

TEST_F(StyleMacroTest, LinesSetRemoveMakeDeleteAndCopyStyles) {
    Tstylesetrec set;
    set.setProperty("1.fill.colour", "red");
    set.setProperty("5.fill.colour", "blue");
    set.setProperty("10005.line.width", "3");
    set.setProperty("10012.line.width", "1");
    set.setProperty("7.name", "Gone");
    int redraws = 0;
    // The line without an equals sign must not make the macro fail. The redraw callback is
    // expected once for the whole list, not once per line.
    ASSERT_TRUE(styleMacro(lines({"1.fill.colour=default", "12=5", "10012=5", "25001.symbol.size=3", "7=delete",
                                  "55001.name=Range", "no equals sign"}),
                           &set, [&redraws] { ++redraws; }));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(property(set, 1, "fill.colour"), "<none>");
    EXPECT_EQ(style(set, 12), nullptr);                       // no style 12: the copy does nothing
    // The source number is moved to the band of the target: 5 becomes 10005, whose width 3
    // replaces the 1 that style 10012 had.
    EXPECT_EQ(property(set, 10012, "line.width"), "3");       // 5 taken in the line band: 10005
    ASSERT_NE(style(set, 25001), nullptr);
    EXPECT_EQ(style(set, 25001)->obType, 1);
    EXPECT_EQ(property(set, 25001, "symbol.size"), "3");
    EXPECT_EQ(style(set, 7), nullptr);
    ASSERT_NE(style(set, 55001), nullptr);
    EXPECT_EQ(style(set, 55001)->obType, 14);
}

TEST_F(StyleMacroTest, ADefaultForAStyleTheSetLacksMakesNoStyle) {
    Tstylesetrec set;
    // Also shows that the redraw callback may be null.
    styleMacro(lines({"3.fill.colour=default"}), &set, nullptr);
    EXPECT_EQ(style(set, 3), nullptr);
}

TEST_F(StyleMacroTest, CorrectIdPutsANumberInTheBandOfItsType) {
    struct Case {
        int id, obType, expected;
    } cases[] = {{5, 6, 5}, {5, 2, 10005}, {25001, 1, 25001}, {12, 20, 30012}, {3, 17, 40003},
                 {10007, 14, 50007}, {4, 16, 70004}, {20009, 6, 9}};
    // Each expected number is the id modulo 10000 plus the start of the type's band: 10007 with
    // type 14 gives 7 + 50000, and 20009 with type 6 gives 9 + 0.
    for (const Case& c : cases) EXPECT_EQ(correctID(c.id, c.obType), c.expected) << c.id << " " << c.obType;
}

TEST_F(StyleMacroTest, AStyleSetFileIsMadeAndADrawingsSetWrittenBack) {
    const std::string file = (root / "new.QVstyles").string();
    // The joined string is a temporary, but it lives until the end of the full expression, so the
    // pointer from c_str holds during the call.
    ASSERT_TRUE(styleMacro(lines({("filename=" + file).c_str(), "2.fill.colour=green"}), nullptr, nullptr));
    TQVini written(file, true);
    EXPECT_EQ(written.readString("styles", "2.fill.colour", ""), "green");

    TgobArray g;
    g.add(6, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    // The style goes into the drawing's own ini, so that the macro meets an existing set.
    g.getIni().writestring("styles", "1.name", "Woods");
    const std::string dra = (root / "woods.dra").string();
    ASSERT_TRUE(TwriteDra().write(g, dra));
    ASSERT_TRUE(styleMacro(lines({("filename=" + dra).c_str(), "1.fill.colour=olive"}), nullptr, nullptr));
    TreadDra reader;
    TgobArray back;
    ASSERT_TRUE(reader.read(back, dra));
    // Must hold before the next line, which dereferences the pointer.
    ASSERT_NE(reader.ini(), nullptr);
    Tstylesetrec set(*reader.ini(), true);
    EXPECT_EQ(property(set, 1, "fill.colour"), "olive");
    // The polygon must still be there: writing the styles back may not cost the drawing its
    // objects.
    EXPECT_EQ(back.getcount(), 1);
}

TEST_F(StyleMacroTest, AMissingDrawingOrAnotherTypeEndsTheMacro) {
    EXPECT_FALSE(styleMacro(lines({("filename=" + (root / "none.dra").string()).c_str(), "1.name=x"}), nullptr, nullptr));
    EXPECT_FALSE(styleMacro(lines({("filename=" + (root / "a.txt").string()).c_str(), "1.name=x"}), nullptr, nullptr));
    // Refusing the file type must also leave no file behind, unlike the style set file, which is
    // made when named.
    EXPECT_FALSE(os->FileExists((root / "a.txt").string()));
}

}  // namespace
