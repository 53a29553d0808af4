// The north arrow tab's rules: the designs offered, the controls each design enables, the
// picture file of designs 15 and 16, and the symbol font's character list.
#include "layout/p_northRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "furniture/i_North.h"

namespace {

// Runs the tab's rules on a bare Tnorth, with no dialog or controls. TnorthRules works on the
// arrow it is given: the choose and set calls write into it and bring the enabled and index
// fields, which stand for the controls, up to date. chooseDesign takes a row of the list and not a
// design number, and the two part after row 12. Picture files are written under the fixture's root
// directory.
class NorthRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    Tnorth north;
};

TEST_F(NorthRulesTest, SixteenDesignsLeaveOutThirteen) {
    const std::vector<int>& ids = TnorthRules::designIds();
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids[12], 12);
    // Row and design agree up to 12; from there the row is one less, so row 13 is design 14.
    EXPECT_EQ(ids[13], 14);
    EXPECT_EQ(ids[15], 16);
    EXPECT_EQ(TnorthRules::designText(14), "Text");
    EXPECT_EQ(TnorthRules::designText(16), "Metafile");
    EXPECT_EQ(TnorthRules::designText(3), "");
    for (int outside : {13, 100, 200}) {
        north.northType = outside;
        // The constructor looks the design up, so a new rules object is made for each number; one
        // that is not in the list selects no row.
        EXPECT_EQ(TnorthRules(north).listbox.index, -1) << outside;
    }
}

TEST_F(NorthRulesTest, EachDesignEnablesItsControls) {
    struct Case {
        int design;
        bool colour1, colour2, boldItalic, font, symbol;
    };
    // The designs are taken at the points where the controls change: 5 and 12 use one extra
    // colour, 6 and 10 use two, 14 swaps the font for the symbol font and its characters, and the
    // picture designs leave only the main colour.
    const Case cases[] = {{0, false, false, true, true, false},  {4, false, false, true, true, false},
                          {5, true, false, true, true, false},   {6, true, true, true, true, false},
                          {10, true, true, true, true, false},   {12, true, false, true, true, false},
                          {14, false, false, true, false, true}, {15, false, false, false, false, false},
                          {16, false, false, false, false, false}};
    TnorthRules rules(north);
    const auto& ids = TnorthRules::designIds();
    for (const Case& c : cases) {
        // The search turns the design number into its row, as 14 into 13.
        rules.chooseDesign(static_cast<int>(std::find(ids.begin(), ids.end(), c.design) - ids.begin()));
        EXPECT_EQ(north.northType, c.design);
        EXPECT_TRUE(rules.colBut.enabled);
        EXPECT_EQ(rules.colBut1.enabled, c.colour1) << c.design;
        EXPECT_EQ(rules.colBut2.enabled, c.colour2) << c.design;
        // Where false is expected, this holds as soon as one of the two boxes is disabled.
        EXPECT_EQ(rules.boldbox.enabled && rules.italicbox.enabled, c.boldItalic) << c.design;
        EXPECT_EQ(rules.fontPick.enabled, c.font) << c.design;
        EXPECT_EQ(rules.symbolfontPick.enabled && rules.charBox.enabled, c.symbol) << c.design;
    }
}

TEST_F(NorthRulesTest, APictureDesignTakesTheChosenFileAndKeepsItsOwnOtherwise) {
    EXPECT_EQ(TnorthRules::pictureFile(15).types, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(TnorthRules::pictureFile(16).defaultType, 18);
    // An empty type list marks a design that needs no file.
    EXPECT_TRUE(TnorthRules::pictureFile(14).types.empty());
    const std::string first = (root / "arrow.bmp").string(), second = (root / "other.bmp").string();
    writeFileBytes(first, "BM first");
    writeFileBytes(second, "BM second");
    // These are rows: 13 is design 14 and 14 is design 15.
    constexpr int text = 13, bitmap = 14;
    TnorthRules rules(north);
    rules.chooseDesign(text, first);  // a character design has no file
    EXPECT_TRUE(north.filename.empty());
    rules.chooseDesign(bitmap, first);
    EXPECT_EQ(north.northType, 15);
    EXPECT_EQ(north.filename, first);
    EXPECT_EQ(std::string(north.picture.begin(), north.picture.end()), "BM first");
    rules.chooseDesign(text);
    rules.chooseDesign(bitmap);  // cancelled: the design, with the picture it had
    EXPECT_EQ(north.northType, 15);
    EXPECT_EQ(north.filename, first);
    // A file that cannot be read changes neither the name nor the bytes; the 8 bytes checked below
    // are still "BM first".
    rules.chooseDesign(bitmap, (root / "gone.bmp").string());
    EXPECT_EQ(north.filename, first);
    EXPECT_EQ(north.picture.size(), 8u);
    rules.chooseDesign(bitmap, second);
    EXPECT_EQ(std::string(north.picture.begin(), north.picture.end()), "BM second");
}

TEST_F(NorthRulesTest, AWindowsMetafileIsTakenAndReportedOnce) {
    const std::string wmf = (root / "arrow.wmf").string(), emf = (root / "arrow.emf").string();
    writeFileBytes(wmf, "WMF bytes");
    writeFileBytes(emf, "EMF bytes");
    // Row 15 is design 16, the metafile.
    constexpr int metafile = 15;
    TnorthRules rules(north);
    TreportRecorder recorder;
    rules.chooseDesign(metafile, emf);
    EXPECT_TRUE(recorder.reports.empty());
    rules.chooseDesign(metafile, wmf);
    // The same file chosen again is taken without a second warning, so one report is expected for
    // the two calls.
    rules.chooseDesign(metafile, wmf);
    EXPECT_EQ(north.filename, wmf);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
}

TEST_F(NorthRulesTest, TheCharacterBoxSelectsTheArrowsCharacterElseTheFirst) {
    north.setch('G');
    TnorthRules rules(north);
    rules.setCharacters({U'A', U'G', U'\u2191'});
    // G is the second character given, hence index 1.
    EXPECT_EQ(rules.charBox.index, 1);
    rules.setSymbolFont("DejaVu Sans");
    // Neither arrow is the stored G, so the box falls back to the first entry.
    rules.setCharacters({U'\u2191', U'\u21D1'});
    EXPECT_EQ(north.symbolFont, "DejaVu Sans");
    EXPECT_EQ(rules.charBox.index, 0);
    EXPECT_EQ(north.ch(), 'G');  // kept until one is chosen
    rules.chooseCharacter(1);
    EXPECT_EQ(north.ch(), 0x21D1);
    rules.setCharacters({});
    EXPECT_EQ(rules.charBox.index, -1);
    // With an empty list there is no character at row 0, and the arrow keeps the last one chosen.
    rules.chooseCharacter(0);
    EXPECT_EQ(north.ch(), 0x21D1);
}

}  // namespace
